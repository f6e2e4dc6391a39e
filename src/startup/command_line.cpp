#include "startup/command_line.h"

#include "platform/os/system.h"
#include "platform/ui/screen.h"
#include "util/run_state.h"
#include "util/strings.h"

namespace {

std::uint8_t ContentKindOf(const std::string& programPath) {
  static const char* const kinds[] = {"flash", "video", "web"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    if (PosText(kinds[i], programPath) > 0) return i + 1;
  }
  return 0;
}

ui::WindowHandle ReadHostWindow(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) return 0;
  // A handle travels as a signed 32-bit number; widen it the way the system does.
  return static_cast<ui::WindowHandle>(static_cast<std::intptr_t>(value));
}

}  // namespace

void ParseCommandLine(const std::string& programPath, const std::vector<std::string>& args) {
  ContentKind = ContentKindOf(programPath);
  RunMode = 1;
  if (args.empty()) return;
  // The first character is dropped whatever it is ("/", "-" or anything else); an argument
  // of one character leaves no letter, and the settings dialog is the harmless answer.
  const std::string first = UpperCase(args[0]);
  if (first.size() < 2) return;
  const bool hasHandle = args.size() >= 2;
  switch (first[1]) {
    case 'A':
      if (hasHandle) {
        RunMode = 5;
        HostWindow = ReadHostWindow(args[1]);
      }
      break;
    case 'C':
      RunMode = 2;
      PreviousForeground = ui::ForegroundWindow();
      break;
    case 'P':
      if (hasHandle) {
        RunMode = 4;
        HostWindow = ReadHostWindow(args[1]);
      }
      break;
    default:
      RunMode = 3;
      PreviousForeground = ui::ForegroundWindow();
      break;
  }
}

void ParseCommandLine() { ParseCommandLine(os::ProgramPath(), os::Arguments()); }
