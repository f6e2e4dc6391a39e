/*
 * Checks the functions for the cursor count, monitors, foreground and topmost windows. The cursor
 * test runs without a fixture, while the ScreenTest cases stop in SetUp when DisplayAvailable() is
 * false. Windows are made through ui::Form and reach the functions by handle.
 */
#include "platform/ui/screen.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/Xlib.h>

#include "platform/ui/form.h"
#include "support/x_display.h"

namespace {

TEST(Screen, CursorCountStepsLikeTheSystemCount) {
  // The starting count is not assumed: a show returns the count after adding one, so subtracting
  // one gives the value before it, and the hide that follows must return to that.
  const int start = ui::ShowCursor(true) - 1;
  EXPECT_EQ(ui::ShowCursor(false), start);
  const struct {
    bool show;
    int delta;
  } steps[] = {{false, -1}, {false, -2}, {true, -1}, {true, 0}, {true, 1}, {false, 0}};
  for (const auto& s : steps) EXPECT_EQ(ui::ShowCursor(s.show), start + s.delta);
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
  }
};
DISPLAY_SUITE(ScreenTest);

TEST_F(ScreenTest, ThePrimaryMonitorIsTheScreen) {
  Display* d = XOpenDisplay(nullptr);
  const raster::Rect screen{0, 0, DisplayWidth(d, DefaultScreen(d)),
                            DisplayHeight(d, DefaultScreen(d))};
  XCloseDisplay(d);
  const auto monitors = ui::Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors.front(), screen);
}

TEST_F(ScreenTest, TheShownSaverWindowIsInTheForegroundAndCanBeLeftAndRegained) {
  ui::Form saver;
  saver.SetBorderless(true);
  saver.Maximize();
  saver.SetTopmost(true);
  saver.Show();
  EXPECT_EQ(ui::ForegroundWindow(), saver.Handle());

  ui::Form other;
  other.SetBounds({0, 0, 20, 20});
  other.Show();
  ui::SetForegroundWindow(other.Handle());
  EXPECT_EQ(ui::ForegroundWindow(), other.Handle());
  ui::SetForegroundWindow(saver.Handle());
  EXPECT_EQ(ui::ForegroundWindow(), saver.Handle());
}

TEST_F(ScreenTest, WindowsThatDoNotExistAreRefusedQuietly) {
  const ui::WindowHandle gone = 0x7FFFFFF0;
  EXPECT_FALSE(ui::SetWindowTopmost(gone, true));
  // There is no result to check. Xlib's default error handler ends the process, so reaching the
  // form below shows that the bad handle did not get that far.
  ui::SetForegroundWindow(gone);
  ui::Form form;
  form.SetBounds({0, 0, 10, 10});
  form.Show();
  EXPECT_TRUE(ui::SetWindowTopmost(form.Handle(), true));
  EXPECT_TRUE(form.Visible());
}

}  // namespace
