#include "show/preview_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "package/package.h"
#include "platform/text/font.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "settings/saver_setting.h"
#include "show/commerce_preview_form.h"
#include "show/hosted_show_form.h"
#include "show/run_vandriscreen.h"
#include "support/bmp_file.h"
#include "support/show_globals.h"
#include "support/temp_env.h"
#include "support/x_display.h"
#include "util/run_state.h"

namespace {

DISPLAY_SUITE(PreviewFormTest);

constexpr raster::Color Black = 0x000000, Red = 0x0000FF, Green = 0x00FF00;
constexpr raster::Color Blue = 0xFF0000, Yellow = 0x00FFFF, White = 0xFFFFFF;
// The host window Windows gives a preview in its display settings.
constexpr int HostWidth = 152, HostHeight = 112;

std::vector<raster::Color> Solid(raster::Color color) {
  return std::vector<raster::Color>(static_cast<std::size_t>(HostWidth) * HostHeight, color);
}

// The host showing a picture over the area inside (window coordinates) on the background.
std::vector<raster::Color> PictureOn(const raster::Rect& inside, raster::Color picture,
                                     raster::Color background) {
  std::vector<raster::Color> colors;
  for (int y = 0; y < HostHeight; ++y) {
    for (int x = 0; x < HostWidth; ++x) {
      colors.push_back(inside.Contains(x, y) ? picture : background);
    }
  }
  return colors;
}

bool HostShows(const ForeignWindow& host, const std::vector<raster::Color>& expected,
               int timeoutMs = 3000) {
  return PumpUntil([&] { return ReadWindowColors(host.Id(), HostWidth, HostHeight) == expected; },
                   timeoutMs);
}

// Pictures of one colour in a private folder, shown at once (no effect) one second each, and a
// host window of another client, as the display settings make one.
class PreviewFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    SaverSetting.useeffects.reset();
    SaverSetting.ImageInterval = 1;
    SaverSetting.BackgroundColor = Blue;
    HostWindow = host_.Id();
  }
  void TearDown() override {
    HostWindow = 0;
  }

  std::string Picture(const std::string& name, raster::Color color, int width, int height) {
    const std::string path = env_.Path(name);
    EXPECT_TRUE(WriteSolidBmp(path, width, height, color));
    return path;
  }

  ScopedShowGlobals globals_;
  TempEnv env_;
  ForeignWindow host_{40, 30, HostWidth, HostHeight};
};

// The preview's client area covers the host with ten pixels to spare; pictures are fitted to
// that larger area, and the show goes on to the next picture. A picture of the area's
// proportions (162 x 122) is padded to 165 x 125 with the picture at (2, 2), and that is
// centred at (-1, -1): the background shows only in the host's first row and column.
TEST_F(PreviewFormTest, TheLivePreviewCoversItsHostAndShowsThePictures) {
  SaverSetting.PictureList = {Picture("red.bmp", Red, 324, 244),
                              Picture("green.bmp", Green, 162, 122)};
  TPreviewForm preview;
  preview.Create(HostWindow);
  ASSERT_TRUE(preview.Created());
  EXPECT_EQ(preview.ClientRect(), (raster::Rect{0, 0, HostWidth + 10, HostHeight + 10}));
  preview.Show();
  ASSERT_NE(preview.ShowDriver(), nullptr);
  EXPECT_TRUE(preview.ShowDriver()->IsPreview);
  const raster::Rect picture{1, 1, 163, 123};
  EXPECT_TRUE(HostShows(host_, PictureOn(picture, Red, Blue)));
  EXPECT_TRUE(HostShows(host_, PictureOn(picture, Green, Blue)));
  // A preview watches nothing: another client can still take the keyboard.
  EXPECT_TRUE(host_.CanGrabKeyboard());
  preview.Close();
}

// A picture of other proportions is fitted to the preview's own area and enlarged with a margin
// of the background colour, so no part of the host is left uncovered.
TEST_F(PreviewFormTest, AMarginOfTheBackgroundColourCoversWhatThePictureLeaves) {
  SaverSetting.PictureList = {Picture("tall.bmp", Red, 61, 122)};
  TPreviewForm preview;
  preview.Create(HostWindow);
  preview.Show();
  // Padded to 165 x 125 with the picture at (53, 2), centred at (-1, -1).
  EXPECT_TRUE(HostShows(host_, PictureOn({52, 1, 113, 123}, Red, Blue)));
  preview.Close();
}

// The preview lives until its host goes; then its loop ends and its show stops.
TEST_F(PreviewFormTest, ThePreviewEndsWithItsHost) {
  SaverSetting.PictureList = {Picture("red.bmp", Red, 324, 244)};
  ui::Application& app = ui::Application::Instance();
  TPreviewForm preview;
  preview.Create(HostWindow);
  app.SetMainForm(&preview);
  preview.Show();
  ui::Timer destroyer;
  destroyer.SetInterval(300);
  destroyer.OnTimer = [&] {
    destroyer.SetEnabled(false);
    host_.Destroy();
  };
  destroyer.SetEnabled(true);
  app.Run();
  app.SetMainForm(nullptr);
  EXPECT_FALSE(preview.Created());
  preview.Close();
  EXPECT_EQ(preview.ShowDriver(), nullptr);
}

// A picture of four quadrants, stretched to 152 by 112 at (4, 4) without keeping its
// proportions; the host shows the black frame above and left of it and as much of the picture
// as fits in the host.
TEST_F(PreviewFormTest, TheStaticPreviewStretchesItsPictureAt4_4) {
  raster::Bitmap24 quadrants(2, 2);
  quadrants.FillRect({0, 0, 1, 1}, Red);
  quadrants.FillRect({1, 0, 2, 1}, Green);
  quadrants.FillRect({0, 1, 1, 2}, Yellow);
  quadrants.FillRect({1, 1, 2, 2}, White);
  std::ofstream(env_.Path("still.bmp"), std::ios::binary) << BmpBytes(quadrants);
  SaverSetting.Build_UseStaticPreview = true;
  SaverSetting.Build_StaticImage = env_.Path("still.bmp");
  ASSERT_TRUE(UseStaticPreview());

  TCommercePreviewForm preview;
  preview.Create(HostWindow);
  EXPECT_EQ(preview.ClientRect(), (raster::Rect{0, 0, HostWidth + 10, HostHeight + 10}));
  preview.Show();
  std::vector<raster::Color> expected;
  for (int y = 0; y < HostHeight; ++y) {
    for (int x = 0; x < HostWidth; ++x) {
      const bool left = x - 4 < 152 / 2, top = y - 4 < 112 / 2;
      expected.push_back(x < 4 || y < 4 ? Black
                         : top          ? (left ? Red : Green)
                                        : (left ? Yellow : White));
    }
  }
  EXPECT_TRUE(HostShows(host_, expected));
  preview.Close();
}

TEST_F(PreviewFormTest, AStaticPictureThatCannotBeLoadedLeavesThePreviewBlack) {
  std::ofstream(env_.Path("broken.bmp"), std::ios::binary) << "BM not a picture";
  SaverSetting.Build_UseStaticPreview = true;
  SaverSetting.Build_StaticImage = env_.Path("broken.bmp");
  ASSERT_TRUE(UseStaticPreview());
  TCommercePreviewForm preview;
  preview.Create(HostWindow);
  preview.Show();
  ASSERT_TRUE(PumpUntil([&preview] { return !preview.Loading(); }));
  EXPECT_TRUE(HostShows(host_, Solid(Black)));
  // The label takes the saver's name (here the test program's) but stays hidden.
  EXPECT_EQ(preview.Label1.Caption(), "unit_tests");
  EXPECT_FALSE(preview.Label1.Visible());
  preview.Close();
}

// At (8, 8) in white bold 13-pixel "MS Sans Serif", sized to its text; hidden from the start,
// with nothing in it while the picture shows.
TEST_F(PreviewFormTest, TheStaticPreviewsLabelIsHiddenAndEmptyWhileThePictureShows) {
  SaverSetting.Build_UseStaticPreview = true;
  SaverSetting.Build_StaticImage = Picture("still.bmp", Red, 4, 4);
  TCommercePreviewForm preview;
  EXPECT_FALSE(preview.Label1.Visible());
  EXPECT_EQ(preview.Label1.Left(), 8);
  EXPECT_EQ(preview.Label1.Top(), 8);
  const text::Font& font = preview.Label1.Font();
  EXPECT_EQ(font.Name, "MS Sans Serif");
  EXPECT_EQ(text::EmPixels(font.Size), 13);
  EXPECT_EQ(font.Color, White);
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic || font.Underline || font.StrikeOut);
  preview.Create(HostWindow);
  preview.Show();
  EXPECT_TRUE(HostShows(host_, PictureOn({4, 4, HostWidth, HostHeight}, Red, Black)));
  EXPECT_EQ(preview.Label1.Caption(), "");
  // Shown, it paints white text on black over the picture, sized to its text.
  preview.Label1.SetCaption("Harbour");
  preview.Label1.SetVisible(true);
  const text::TextExtent extent = text::MeasureText(font, "Harbour");
  const raster::Rect label{8, 8, 8 + extent.Width, 8 + extent.Height};
  EXPECT_EQ(preview.Label1.BoundsRect(), label);
  EXPECT_TRUE(PumpUntil(
      [&] {
        const std::vector<raster::Color> colors =
            ReadWindowColors(host_.Id(), HostWidth, HostHeight);
        bool white = false, red = false;
        for (int y = label.Top; y < label.Bottom; ++y) {
          for (int x = label.Left; x < label.Right; ++x) {
            const raster::Color c = colors[static_cast<std::size_t>(y) * HostWidth + x];
            white = white || c == White;
            red = red || c == Red;
          }
        }
        return white && !red && colors[static_cast<std::size_t>(label.Bottom) * HostWidth] == Black &&
               colors[static_cast<std::size_t>(label.Bottom) * HostWidth + 8] == Red;
      },
      3000));
  preview.Close();
}

TEST_F(PreviewFormTest, TheStaticPreviewIsChosenOnlyWithItsSwitchAndAnExistingPicture) {
  const std::string still = Picture("still.bmp", Red, 4, 4);
  const struct {
    const char* Name;
    bool Switch;
    std::string Image;
    bool Static;
  } cases[] = {
      {"switch off", false, still, false},
      {"picture missing: the live preview", true, env_.Path("gone.bmp"), false},
      {"a folder is no picture", true, env_.Root(), false},
      {"no picture named", true, "", false},
      {"switch and picture", true, still, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SaverSetting.Build_UseStaticPreview = c.Switch;
    SaverSetting.Build_StaticImage = c.Image;
    EXPECT_EQ(UseStaticPreview(), c.Static);
  }
}

TEST_F(PreviewFormTest, WithoutAHostThePreviewsAreWindowsOfTheirDesignSize) {
  HostWindow = 0;
  TPreviewForm live;
  live.Create();
  EXPECT_EQ(live.ClientRect(), (raster::Rect{0, 0, 517, 392}));
  TCommercePreviewForm still;
  still.Create();
  EXPECT_EQ(still.ClientRect(), (raster::Rect{0, 0, 696, 480}));
}

// A show in a window a screen-saver host hands over: it fills that window and follows its size,
// runs the full show rather than the preview's, and leaves the input to the host.
TEST_F(PreviewFormTest, AHostedShowFillsTheHandedWindowAndGrabsNothing) {
  HostWindow = 0;
  SaverSetting.PictureList = {Picture("red.bmp", Red, 324, 244)};
  THostedShowForm show;
  show.Create(host_.Id());
  ASSERT_TRUE(show.Created());
  EXPECT_EQ(show.ClientRect(), (raster::Rect{0, 0, HostWidth, HostHeight}));
  show.Show();
  ASSERT_NE(show.ShowDriver(), nullptr);
  EXPECT_FALSE(show.ShowDriver()->IsPreview);
  // 324 x 244 fitted into 152 x 112: 148 x 112 in the middle, background colour beside it.
  EXPECT_TRUE(HostShows(host_, PictureOn({2, 0, 150, 112}, Red, Blue)));
  EXPECT_TRUE(host_.CanGrabKeyboard());
  show.Close();
}

}  // namespace
