#include "transition/frame_rate_readout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/form.h"
#include "support/x_display.h"
#include "transition/vandriscreen.h"

namespace {

constexpr int Width = 480;
constexpr int Height = 200;

raster::Bitmap24 Pattern(int width, int height, int seed) {
  raster::Bitmap24 bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.FillRect({x, y, x + 1, y + 1},
                      static_cast<raster::Color>((x * 7 + seed) & 0xFF) |
                          static_cast<raster::Color>((y * 5 + seed) & 0xFF) << 8 | 0x400000);
    }
  }
  return bitmap;
}

bool SamePixels(const raster::Bitmap24& a, const raster::Bitmap24& b, const raster::Rect& area) {
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

// A never shown form with one control that runs a picture at once and then a transition of
// style 1 in ten frames, recording the progress of every composed frame.
struct Show {
  ui::Form form;
  TVandriscreen control{&form};
  std::vector<int> frames;
  int completions = 0;

  explicit Show(bool readout) {
    form.SetBounds({0, 0, Width, Height});
    control.SetAlign(ui::ControlAlign::Client);
    control.SetColor(0x808080);
    control.SetCenter(true);
    control.SetThreaded(false);
    control.SetDelay(0);
    control.SetFrameRateReadout(readout);
    control.OnProgress = [this](TCustomVandriscreen& c) { frames.push_back(c.Progress()); };
    control.OnComplete = [this](TCustomVandriscreen&) { ++completions; };
    Run(0, Pattern(400, 180, 1));
    Run(1, Pattern(440, 190, 2));
  }

  void Run(int style, const raster::Bitmap24& picture) {
    control.SetStyle(static_cast<TShowStyle>(style));
    control.SetStep(10);
    control.Picture().SetGraphic(picture);
    control.Execute();
    form.Update();
  }
};

// The readout lies over what the control paints and nowhere else: the composed frames and the
// paint buffer (the next transition's old picture) are those of a show without it.
TEST(FrameRateReadout, DrawsOverThePaintedOutputOnly) {
  Show with(true), without(false);
  ASSERT_EQ(with.completions, 2);
  EXPECT_EQ(with.frames, without.frames);
  const raster::Rect client{0, 0, Width, Height};
  EXPECT_TRUE(SamePixels(with.control.ScreenBitmap(), without.control.ScreenBitmap(),
                         with.control.ScreenBitmap().BoundsRect()));
  EXPECT_TRUE(SamePixels(with.control.PaintBuffer(), without.control.PaintBuffer(), client));

  // Lower left corner, clear of the edges.
  const raster::Rect place = with.control.FrameRate()->Place();
  EXPECT_EQ(place.Left, 8);
  EXPECT_EQ(place.Bottom, Height - 8);
  EXPECT_GT(place.Width(), 100);
  EXPECT_GT(place.Height(), 20);
  const raster::Bitmap24& shown = with.form.Surface();
  for (const raster::Rect& outside :
       {raster::Rect{0, 0, Width, place.Top}, raster::Rect{0, place.Bottom, Width, Height},
        raster::Rect{0, 0, place.Left, Height}, raster::Rect{place.Right, 0, Width, Height}}) {
    EXPECT_TRUE(SamePixels(shown, without.form.Surface(), outside));
  }
  // Light text on a black box over the picture.
  int black = 0, light = 0;
  for (int y = place.Top; y < place.Bottom; ++y) {
    for (int x = place.Left; x < place.Right; ++x) {
      const raster::Color c = shown.Pixel(x, y);
      black += c == 0;
      light += raster::RedOf(c) > 0xC0 && raster::GreenOf(c) > 0xC0 && raster::BlueOf(c) > 0xC0;
    }
  }
  EXPECT_GT(black, place.Width() * place.Height() / 2);
  EXPECT_GT(light, 50);
}

TEST(FrameRateReadout, TellsTheLastTransitionsStyleAndFrames) {
  Show show(true);
  const FrameRateReadout& readout = *show.control.FrameRate();
  ASSERT_TRUE(readout.Meter().LastTransition().has_value());
  EXPECT_EQ(readout.Meter().LastTransition()->Style, 1);
  EXPECT_EQ(readout.Meter().LastTransition()->Frames, 10);
  ASSERT_EQ(readout.Lines().size(), 2u);
  EXPECT_EQ(readout.Lines()[1].rfind("style 1: 10 frames, ", 0), 0u) << readout.Lines()[1];
}

}  // namespace
