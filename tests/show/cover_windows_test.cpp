#include <gtest/gtest.h>

#include "platform/ui/screen.h"
#include "settings/saver_setting.h"
#include "show/fullscreen_form.h"
#include "show/multi_screen_form.h"
#include "show/run_vandriscreen.h"
#include "transition/vandriscreen.h"
#include "util/run_state.h"
#include "support/x_display.h"

// Runs on a display with two monitors: a 400x300 primary monitor and an 800x600 second one, both
// at the origin, as Xvfb places them (the private display of these tests, and the one
// tests/integration/multi_monitor_test.sh makes). A display of the caller with one monitor
// skips them.
namespace {

constexpr raster::Color Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF;

// Quadrant colour of a picture of the given size: the show's pattern, and a scaled copy of it.
raster::Color QuadrantColor(int x, int y, int width, int height) {
  const bool right = 2 * x >= width, bottom = 2 * y >= height;
  return bottom ? (right ? White : Blue) : (right ? Green : Red);
}

// The show window with a known picture in place of a show.
class PatternedShow : public TFullscreenForm {
 public:
  // The show's picture control would paint over the pattern: these tests look at the window.
  void HidePictures() {
    if (ShowDriver() && ShowDriver()->Display) ShowDriver()->Display->SetVisible(false);
    Invalidate();
  }

 protected:
  void OnPaint(raster::Bitmap24& surface, const raster::Rect& area) override {
    for (int y = area.Top; y < area.Bottom; ++y) {
      for (int x = area.Left; x < area.Right; ++x) {
        surface.FillRect({x, y, x + 1, y + 1},
                         QuadrantColor(x, y, surface.Width(), surface.Height()));
      }
    }
  }
};

bool ShowsQuadrants(const raster::Bitmap24& picture) {
  if (picture.IsEmpty()) return false;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != QuadrantColor(x, y, picture.Width(), picture.Height())) {
        return false;
      }
    }
  }
  return true;
}

DISPLAY_SUITE(CoverWindowsTest, DisplayLayout::TwoMonitors);

class CoverWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    if (ui::Monitors().size() < 2) GTEST_SKIP() << "needs two monitors";
    saved_ = SaverSetting;
    HostWindow = 0;
  }
  void TearDown() override {
    FreeCoverWindows();
    SaverSetting = saved_;
  }

  TSaverSetting saved_;
};

TEST_F(CoverWindowsTest, MirrorEveryFurtherMonitorScaledAndGoWithTheShow) {
  SaverSetting.ImageSameMonitor = true;
  const std::vector<raster::Rect> monitors = ui::Monitors();
  PatternedShow show;
  show.Create();
  show.Show();
  show.HidePictures();
  EXPECT_EQ(show.BoundsRect(), monitors[0]);
  ASSERT_EQ(CoverWindows.size(), monitors.size() - 1);
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    EXPECT_EQ(CoverWindows[i - 1]->BoundsRect(), monitors[i]);
  }

  TMultiScreenForm& cover = *CoverWindows[0];
  EXPECT_TRUE(PumpUntil([&] { return ShowsQuadrants(cover.Surface()); }));
  // On screen: the part of the larger second monitor that the primary's show window leaves
  // free holds the right half of the scaled copy.
  const raster::Rect primary = monitors[0], second = monitors[1];
  if (second.Width() > primary.Width()) {
    std::vector<raster::Color> shown;
    PumpUntil([&] {
      shown = ReadWindowColors(cover.Handle(), second.Width(), second.Height());
      return !shown.empty() && shown.back() == White;
    });
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(second.Width() * second.Height()));
    int wrong = 0;
    for (int y = 0; y < second.Height(); ++y) {
      for (int x = primary.Right - second.Left; x < second.Width(); ++x) {
        if (shown[y * second.Width() + x] != QuadrantColor(x, y, second.Width(), second.Height())) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the cover window that differ from the scaled show";
  }

  show.Close();
  EXPECT_TRUE(CoverWindows.empty());
  EXPECT_EQ(TheShowWindow, nullptr);
}

TEST_F(CoverWindowsTest, WithoutMirroringOneWindowSpansAllMonitors) {
  SaverSetting.ImageSameMonitor = false;
  const std::vector<raster::Rect> monitors = ui::Monitors();
  int width = 0;
  for (const raster::Rect& monitor : monitors) width += monitor.Right - monitor.Left;
  TFullscreenForm show;
  show.Create();
  show.Show();
  EXPECT_EQ(show.BoundsRect(), (raster::Rect{0, 0, width, monitors[0].Bottom - monitors[0].Top}));
  EXPECT_TRUE(CoverWindows.empty());
  EXPECT_EQ(TheShowWindow, nullptr);
  show.Close();
}

}  // namespace
