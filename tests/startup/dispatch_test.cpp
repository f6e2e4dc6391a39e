#include "startup/dispatch.h"

#include <gtest/gtest.h>

#include "package/package.h"
#include "platform/ui/application.h"
#include "platform/ui/x11/ui_state.h"
#include "startup/command_line.h"
#include "startup/host_options.h"
#include "support/x_display.h"
#include "util/run_state.h"

namespace {

DISPLAY_SUITE(DispatchTest);

// A password request whose handle is 0 or no number has nothing to serve: it ends at once,
// without making any window (or timer) and without a message loop.
TEST(DispatchTest, PasswordRequestWithoutAHandleEndsWithNoWindow) {
  ASSERT_TRUE(DisplayAvailable()) << "no display";
  for (const char* handle : {"0", "abc"}) {
    SCOPED_TRACE(handle);
    DirectRun = false;
    ParseCommandLine("/opt/savers/Sunset.scr", {"/a", handle});
    ASSERT_EQ(RunMode, 5);
    ASSERT_EQ(HostWindow, 0u);
    const std::uint64_t made = ui::x11::State().nextSerial;
    DispatchRole();
    EXPECT_EQ(ui::x11::State().nextSerial, made);
    EXPECT_TRUE(ui::x11::State().forms.empty());
    EXPECT_EQ(ui::Application::Instance().MainForm(), nullptr);
  }
  RunMode = 1;
}

// A preview or a hosted show for a handle that names no window has nowhere to show: it ends
// at once instead of running a loop with no window.
TEST(DispatchTest, AWindowHandleThatNamesNoWindowEndsTheRunAtOnce) {
  ASSERT_TRUE(DisplayAvailable()) << "no display";
  const std::vector<std::vector<std::string>> lines = {
      {"/p", "0x7FFFFF0"}, {"--window-id", "0x7FFFFF0"}, {"--window-id", "0"}};
  for (const auto& args : lines) {
    SCOPED_TRACE(args[0]);
    DirectRun = false;
    ParseCommandLine("/opt/savers/Sunset.scr", args);
    ParseHostOptions(args);
    DispatchRole();
    EXPECT_EQ(ui::Application::Instance().MainForm(), nullptr);
    EXPECT_TRUE(ui::x11::State().forms.empty());
  }
  RunMode = 1;
  HostWindow = 0;
  HostedShow = false;
  HostedShowWindow = 0;
}

}  // namespace
