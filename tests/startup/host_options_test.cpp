/*
 * Runs ParseCommandLine and then ParseHostOptions on the same arguments and checks which window a
 * hosted show is given. The rows vary the options and XSCREENSAVER_WINDOW together, because the
 * result depends on both. The outcome is read from globals, which are put back at the end.
 */
#include "startup/host_options.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "support/temp_env.h"
#include "support/x_display.h"
#include "util/run_state.h"

namespace {

DISPLAY_SUITE(HostOptionsTest);

// The root window belongs to the X server, so its id stays good after this connection closes.
// XOpenDisplay must succeed here, hence the DisplayAvailable check before the call.
ui::WindowHandle ScreenRoot() {
  Display* display = XOpenDisplay(nullptr);
  const ui::WindowHandle root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

TEST(HostOptionsTest, TheHostsOptionsChooseTheWindowOfTheShow) {
  ASSERT_TRUE(DisplayAvailable()) << "no display";
  const ui::WindowHandle root = ScreenRoot();
  const ui::WindowHandle none = 0;
  // An explicit window id wins over --root, and the variable counts only together with --root.
  // Text that is no number falls back to the root window when it comes from the variable, but
  // gives window 0 when it follows --window-id.
  const struct {
    std::vector<std::string> Args;
    std::optional<std::string> HandedWindow;  // XSCREENSAVER_WINDOW
    bool Hosted;
    ui::WindowHandle Window;
  } cases[] = {
      {{"--root"}, std::nullopt, true, root},
      {{"-root"}, std::nullopt, true, root},
      {{"--root"}, "0x2C00007", true, 0x2C00007},
      {{"--root"}, "46137351", true, 46137351},
      {{"--root"}, "garbage", true, root},
      {{"--window-id", "0x1A00005"}, std::nullopt, true, 0x1A00005},
      {{"-window-id", "27262981"}, "0x2C00007", true, 27262981},
      {{"--root", "--window-id", "0x1A00005"}, "0x2C00007", true, 0x1A00005},
      {{"--window-id", "nothing"}, std::nullopt, true, none},
      {{"--window-id"}, std::nullopt, false, none},
      {{"/s"}, "0x2C00007", false, none},
      {{"/p", "0x1A00005", "--root"}, std::nullopt, false, none},
      {{"/c", "--window-id", "0x1A00005"}, std::nullopt, false, none},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& arg : c.Args) line += arg + " ";
    SCOPED_TRACE(line + "with XSCREENSAVER_WINDOW " + c.HandedWindow.value_or("unset"));
    TempEnv env;
    env.Set("XSCREENSAVER_WINDOW", c.HandedWindow);
    ParseCommandLine("/opt/savers/Sunset.scr", c.Args);
    ParseHostOptions(c.Args);
    EXPECT_EQ(HostedShow, c.Hosted);
    EXPECT_EQ(HostedShowWindow, c.Window);
    // A hosted run must end up in the same mode as "/s".
    if (c.Hosted) {
      EXPECT_EQ(RunMode, 3);
      EXPECT_EQ(PreviousForeground, 0u);
    }
  }
  RunMode = 1;
  HostWindow = 0;
  HostedShow = false;
  HostedShowWindow = 0;
}

}  // namespace
