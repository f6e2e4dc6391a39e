/*
 * Finds a host's request to show inside its window and leaves the answer in the shared run state.
 * It reads RunMode, so the role must be parsed first.
 */
#include "startup/host_options.h"

#include "platform/os/system.h"
#include "platform/ui/screen.h"
#include "util/run_state.h"
#include "util/strings.h"

namespace {

constexpr std::int32_t ShowMode = 3;

bool IsOption(const std::string& arg, const char* name) {
  return arg == std::string("--") + name || arg == std::string("-") + name;
}

// X window ids are below 2^29; anything else names no window.
ui::WindowHandle ReadWindowId(const std::string& text) {
  int value = 0;
  // Text that is no number, zero and negatives all give 0, meaning no window.
  if (!TryStrToInt(text, value) || value <= 0) return 0;
  return static_cast<ui::WindowHandle>(value);
}

}  // namespace

void ParseHostOptions(const std::vector<std::string>& args) {
  HostedShow = false;
  HostedShowWindow = 0;
  if (RunMode != ShowMode) return;
  bool root = false, windowId = false;
  ui::WindowHandle given = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (IsOption(args[i], "root")) root = true;
    // As the last argument the option has no ID and is ignored; otherwise ++i steps over the ID.
    if (IsOption(args[i], "window-id") && i + 1 < args.size()) {
      // Set even when the ID is unreadable, so HostedShowWindow is then 0 and not the root.
      windowId = true;
      given = ReadWindowId(args[++i]);
    }
  }
  if (!root && !windowId) return;
  HostedShow = true;
  // A window named outright wins over the root.
  HostedShowWindow = windowId ? given : ui::SaverRootWindow();
  PreviousForeground = 0;
}

void ParseHostOptions() { ParseHostOptions(os::Arguments()); }
