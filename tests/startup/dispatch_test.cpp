#include "startup/dispatch.h"

#include <gtest/gtest.h>

#include "package/package.h"
#include "platform/ui/application.h"
#include "platform/ui/x11/ui_state.h"
#include "startup/command_line.h"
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

}  // namespace
