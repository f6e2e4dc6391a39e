/*
 * Turns the command line into a FrameOptions or an error message. One pass sorts the arguments
 * into --list, options with a value and file names; the rules about what must or must not appear
 * together are applied after it, so the order of the options does not matter.
 */
#include "frame_options.h"

#include <charconv>
#include <vector>

namespace {

// Accepts only a decimal number that fills the whole text and lies within both bounds, so "12x",
// "+5", an empty text and an overflowing number all fail. Use value only after a true result.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [at, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

std::optional<FrameOptions> ParseFrameOptions(int argc, const char* const* argv,
                                              std::string& error) {
  FrameOptions options;
  std::vector<std::string> files;
  bool styleGiven = false, progressGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--list") {
      options.List = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      files.push_back(arg);
      continue;
    }
    // From here on every option takes a value, so this test comes before the name is looked at.
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    const std::string value = argv[++i];
    long long number = 0;
    if (arg == "--style" && ParseNumber(value, 0, 172, number)) {
      options.Style = static_cast<int>(number);
      styleGiven = true;
    } else if (arg == "--progress" && value == "all") {
      // The -1 cannot collide with a typed number, because the branch below accepts 0 to 100 only.
      options.Progress = -1;
      progressGiven = true;
    } else if (arg == "--progress" && ParseNumber(value, 0, 100, number)) {
      options.Progress = static_cast<int>(number);
      progressGiven = true;
    } else if (arg == "--step" && ParseNumber(value, 1, 100, number)) {
      options.Step = static_cast<int>(number);
    } else if (arg == "--seed" && ParseNumber(value, 0, 0xFFFFFFFFll, number)) {
      options.Seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--style" || arg == "--progress" || arg == "--step" || arg == "--seed") {
      // Reached when the name is known but its value passed none of the tests above.
      error = "bad value for " + arg + ": " + value;
      return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.List) {
    if (styleGiven || progressGiven || !files.empty()) {
      error = "--list takes no other arguments";
      return std::nullopt;
    }
    return options;
  }
  if (!styleGiven || !progressGiven || files.size() != 3) {
    error = "expected --style N --progress P|all and the files OLD NEW OUT";
    return std::nullopt;
  }
  options.OldPath = files[0];
  options.NewPath = files[1];
  options.OutPath = files[2];
  return options;
}
