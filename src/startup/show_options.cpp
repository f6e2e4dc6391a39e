/*
 * Reads the show's command-line options into a ShowOptions and later lays them over the saver's
 * settings. ParseShowOptions walks the arguments once, hands each option that takes a value to
 * ReadOption, and stops at help or at the first refusal. An option not given leaves its optional
 * field empty, which tells ApplyShowOptions to leave the matching setting alone.
 */
#include "startup/show_options.h"

#include <charconv>

#include "platform/os/files.h"

ShowOptions GivenShowOptions;

const char* const ShowOptionsUsage =
    "usage: vandrisaver [ROLE] [OPTION]...\n"
    "Roles: no argument or /c  the settings dialog\n"
    "       /s                 the full-screen show\n"
    "       /p HANDLE          the preview inside the window HANDLE\n"
    "       /a HANDLE          the password change\n"
    "       --root             the show for an X screen-saver host (its window, else the root)\n"
    "       --window-id ID     the show inside the X window ID\n"
    "Options of the show, for this run only (the saver's settings are not changed):\n"
    "  --interval SECONDS   how long each picture stays, 1..86400\n"
    "  --speed N            transition speed, 1 (fastest) .. 5 (slowest)\n"
    "  --effects LIST       the transitions to pick from: all, none, or style numbers and\n"
    "                       ranges of 1..172, such as 1-20,45,60-70\n"
    "  --order ORDER        in-order, shuffle (a random picture each time) or random (all\n"
    "                       pictures once in a random order, then that order again)\n"
    "  --captions           the file name of each picture as its caption\n"
    "  --no-captions        no captions\n"
    "  --steer              Right/Page Down: the next picture, Left/Page Up: the previous\n"
    "                       one, Space/Pause: hold the picture (again: go on); Escape ends\n"
    "  --folder DIR         every picture in DIR and its subfolders instead of the saver's own\n"
    "  --fps, -fps          the frame rate in the lower left corner, and each transition's\n"
    "                       pace on standard error\n"
    "  --help               print this text\n"
    "A bad option or value ends the program with exit code 2.\n";

namespace {

// Comes to 86400, which the usage text and the refusal message spell out by hand; change them
// together.
constexpr int MaxInterval = 24 * 60 * 60;
constexpr int EffectCount = 172;
// Where file-name captions go when the document places none: the bottom of the window.
constexpr std::uint8_t BottomOfWindow = 3;

// from_chars skips no blanks and takes no plus sign, and last == end refuses trailing text, so
// "30" is a number but " 30", "+30" and "30s" are not. A number too large for int is refused as
// well.
bool ReadNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [last, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc() && last == end && !text.empty();
}

// value may be overwritten even when the range check fails, so use it only after true.
bool ReadNumberIn(const std::string& text, int low, int high, int& value) {
  return ReadNumber(text, value) && value >= low && value <= high;
}

// "all", "none", or a comma list of style numbers and ranges ("1-20,45,").
bool ReadEffects(const std::string& text, StyleSet& effects) {
  effects.reset();
  if (text == "all") {
    for (int style = 1; style <= EffectCount; ++style) effects.set(style);
    return true;
  }
  // An explicit "none" succeeds with an empty set, unlike an empty text, which ends with any still
  // false.
  if (text == "none") return true;
  std::size_t start = 0;
  bool any = false;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    // After the last item start becomes size() + 1, which ends the loop.
    start = comma + 1;
    if (item.empty()) continue;
    // The search starts at the second character, so "-5" counts as a single number and is refused
    // for being below 1.
    const std::size_t dash = item.find('-', 1);
    // The first number is the lower bound of the second: "60-70" sets eleven styles, "70-60" is
    // refused, and "45" becomes a range of one.
    int first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!ReadNumberIn(item, 1, EffectCount, first)) return false;
      last = first;
    } else if (!ReadNumberIn(item.substr(0, dash), 1, EffectCount, first) ||
               !ReadNumberIn(item.substr(dash + 1), first, EffectCount, last)) {
      return false;
    }
    for (int style = first; style <= last; ++style) effects.set(style);
    any = true;
  }
  return any;
}

bool ReadOrder(const std::string& text, std::uint8_t& order) {
  // The place in this array is the value stored in ImageSequence: 0, 1 or 2. LoadSaver shuffles
  // the list once for 2, so the order of the names matters.
  static const char* const names[] = {"in-order", "shuffle", "random"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    if (text == names[i]) {
      order = i;
      return true;
    }
  }
  return false;
}

// The window ID is listed in both spellings so that the walk steps over its value instead of
// reading it as an option.
bool TakesValue(const std::string& option) {
  return option == "--interval" || option == "--speed" || option == "--effects" ||
         option == "--order" || option == "--folder" || option == "--window-id" ||
         option == "-window-id";
}

// Reads one option with its value; false, with the message in error, when it is refused.
bool ReadOption(const std::string& option, const std::string& value, ShowOptions& options,
                std::string& error) {
  int number = 0;
  if (option == "--interval") {
    if (!ReadNumberIn(value, 1, MaxInterval, number)) {
      error = "--interval takes whole seconds from 1 to 86400, not \"" + value + "\"";
      return false;
    }
    options.Interval = number;
  } else if (option == "--speed") {
    if (!ReadNumberIn(value, 1, 5, number)) {
      error = "--speed takes 1 (fastest) to 5 (slowest), not \"" + value + "\"";
      return false;
    }
    options.Speed = number;
  } else if (option == "--effects") {
    // Read into a local set, so a list refused halfway, such as "1-20,300", leaves options.Effects
    // untouched.
    StyleSet effects;
    if (!ReadEffects(value, effects)) {
      error =
          "--effects takes all, none, or style numbers and ranges of 1..172 such as "
          "1-20,45, not \"" +
          value + "\"";
      return false;
    }
    options.Effects = effects;
  } else if (option == "--order") {
    std::uint8_t order = 0;
    if (!ReadOrder(value, order)) {
      error = "--order takes in-order, shuffle or random, not \"" + value + "\"";
      return false;
    }
    options.Order = order;
  } else if (option == "--folder") {
    if (!os::DirectoryExists(value)) {
      error = "--folder: \"" + value + "\" is not a folder";
      return false;
    }
    options.Folder = value;
  }
  // --window-id also ends here, unchecked, as ParseHostOptions reads its value.
  return true;
}

}  // namespace

ShowOptionsResult ParseShowOptions(const std::vector<std::string>& args, ShowOptions& options,
                                   std::string& error) {
  // Clears what an earlier parse left. After a refusal, the options read before the bad one remain
  // set.
  options = ShowOptions();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Ends the walk at once: a bad option after --help goes unnoticed, while one before it is
    // refused first.
    if (arg == "--help") {
      options.Help = true;
      return ShowOptionsResult::Help;
    }
    if (arg == "--fps" || arg == "-fps") {
      options.FrameRate = true;
    } else if (arg == "--captions" || arg == "--no-captions") {
      // The later of the two wins when both are given.
      options.Captions = arg == "--captions";
    } else if (arg == "--steer") {
      options.Steer = true;
    } else if (TakesValue(arg)) {
      // Only the presence of a next argument is checked, so in "--interval --steer" the second
      // word is taken as the value and refused as no number.
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return ShowOptionsResult::Refused;
      }
      if (!ReadOption(arg, args[++i], options, error)) return ShowOptionsResult::Refused;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0 && arg != "--root") {
      // Single-dash words stay the role's ("-s", "-root"); two dashes are always ours.
      error = "unknown option " + arg;
      return ShowOptionsResult::Refused;
    }
  }
  return ShowOptionsResult::Run;
}

// Has to run after the settings and user preferences are read, which would otherwise replace these
// values, and before LoadSaver shuffles by ImageSequence.
void ApplyShowOptions(const ShowOptions& options, TSaverSetting& setting) {
  if (options.Interval) setting.ImageInterval = *options.Interval;
  if (options.Speed) setting.EffectSpeed2 = *options.Speed;
  if (options.Effects) setting.useeffects = *options.Effects;
  if (options.Order) setting.ImageSequence = *options.Order;
  // The option can only switch the keys on; without it the stored setting stands.
  if (options.Steer) setting.SteeringKeys = true;
  if (options.Captions) {
    // --captions lifts ForceHide and fills in a position only where it is 0, so a place chosen in
    // the settings is kept. --no-captions sets ForceHide and leaves Position as it was.
    setting.ForceHide = !*options.Captions;
    if (*options.Captions && setting.Position == 0) setting.Position = BottomOfWindow;
  }
}
