/*
 * Paints pictures, backgrounds and transitions onto small forms and compares the result pixel by
 * pixel with a formula for each position. A typical test sets up one control on a form, puts a
 * patterned picture through ShowNow and hands PixelsAre a lambda that works out the expected
 * colour. The forms are never shown, and form.Update() has to come between a change and a look at
 * the form's surface. FitRect, which needs no control, is tested on plain rectangles.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/form.h"
#include "transition/fit_rect.h"
#include "transition/vandriscreen.h"

namespace {

constexpr raster::Color Red = 0x0000FF;
constexpr raster::Color Blue = 0xFF0000;
constexpr raster::Color Green = 0x00FF00;

// The low byte follows the column and the next one the row, so a shifted or wrongly scaled copy
// gives different colours. With seed 1, pixel (0, 0) is 0x800101 and (1, 0) is 0x80010C. The fixed
// high byte 0x80 keeps each pixel distinct from Red, Blue and Green, so picture and surroundings
// can't be confused.
raster::Bitmap24 Pattern(int width, int height, int seed) {
  raster::Bitmap24 bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.FillRect({x, y, x + 1, y + 1},
                      static_cast<raster::Color>((x * 11 + seed) & 0xFF) |
                          static_cast<raster::Color>((y * 13 + seed) & 0xFF) << 8 | 0x800000);
    }
  }
  return bitmap;
}

// Compares every pixel of the area with what expected(x, y) says, naming the first miss.
testing::AssertionResult PixelsAre(const raster::Bitmap24& bitmap, const raster::Rect& area,
                                   const std::function<raster::Color(int, int)>& expected) {
  // Right and Bottom are exclusive. The area must lie inside the bitmap, and an empty area
  // succeeds without comparing anything.
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (bitmap.Pixel(x, y) != expected(x, y)) {
        return testing::AssertionFailure()
               << "at (" << x << ", " << y << ") " << std::hex << bitmap.Pixel(x, y)
               << " instead of " << expected(x, y);
      }
    }
  }
  return testing::AssertionSuccess();
}

// Shows a picture at once (style 0) and paints the form.
void ShowNow(ui::Form& form, TVandriscreen& control, const raster::Bitmap24& picture) {
  // Style 0 jumps to the whole picture, and without the thread the run finishes inside Execute, so
  // the Update below paints the final state. Both settings stay on the control: a test that wants
  // a real transition afterwards must set another style.
  control.SetStyle(0);
  control.SetThreaded(false);
  control.Picture().SetGraphic(picture);
  control.Execute();
  form.Update();
}

TEST(FitRect, ScalesIntoTheTargetKeepingTheAspectAndCentres) {
  struct Case {
    raster::Rect source, target, fitted;
  };
  // The smaller of the two scales wins. In the first case that is min(200 / 100, 200 / 50) = 2,
  // giving 200x100 with a margin of (200 - 100) / 2 = 50 above. In the last one 21x21 leaves 9
  // columns over, and half of that is cut to 4.
  const Case cases[] = {
      {{0, 0, 100, 50}, {0, 0, 200, 200}, {0, 50, 200, 150}},
      {{0, 0, 50, 100}, {0, 0, 200, 100}, {75, 0, 125, 100}},
      {{0, 0, 3, 2}, {0, 0, 10, 10}, {0, 1, 10, 8}},         // 20/3 rounds to 7
      {{5, 5, 25, 15}, {10, 20, 50, 40}, {10, 20, 50, 40}},  // same aspect: the target
      {{0, 0, 40, 40}, {0, 0, 30, 21}, {4, 0, 25, 21}},      // odd margin: truncated half
  };
  for (const Case& c : cases) EXPECT_EQ(FitRect(c.source, c.target), c.fitted);
}

// The old picture of a transition is what the last paint put where the new picture goes:
// the control's colour around the previous, smaller picture.
TEST(VandriscreenPaint, OldPictureComesFromThePaintBuffer) {
  ui::Form form;
  form.SetBounds({0, 0, 40, 40});
  TVandriscreen control(&form);
  control.SetAlign(ui::ControlAlign::Client);
  control.SetColor(Blue);
  control.SetCenter(true);
  const raster::Bitmap24 first = Pattern(20, 10, 1);
  ShowNow(form, control, first);
  ASSERT_EQ(control.PictureRect(), (raster::Rect{10, 15, 30, 25}));

  // Holding the run keeps it at its starting point after Execute, so the old picture can be
  // inspected before a frame replaces it. The style has to change too, because ShowNow left it at
  // 0.
  control.SetManual(true);
  control.SetStyle(1);
  control.Picture().SetGraphic(Pattern(30, 30, 2));
  control.Execute();
  ASSERT_EQ(control.PictureRect(), (raster::Rect{5, 5, 35, 35}));
  // Until its first frame the transition shows its old picture.
  ASSERT_EQ(control.Progress(), 0);
  EXPECT_TRUE(PixelsAre(control.ScreenBitmap(), {0, 0, 30, 30}, [&](int x, int y) {
    // The screen bitmap starts at the new picture's corner, (5, 5) in the client. Its pixel (5,
    // 10) is therefore client pixel (10, 15), the first picture's (0, 0), while (4, 10) falls left
    // of that picture and is Blue.
    const int cx = x + 5, cy = y + 5;
    if (cx >= 10 && cx < 30 && cy >= 15 && cy < 25) return first.Pixel(cx - 10, cy - 15);
    return Blue;
  }));
}

TEST(VandriscreenPaint, BackgroundModes) {
  // Whole multiples of the tile, so stretching repeats each pixel evenly.
  const raster::Bitmap24 tile = Pattern(5, 3, 5);
  struct Case {
    TBackgroundMode mode;
    std::function<raster::Color(int, int)> expected;  // client coordinates of a 10x9 control
  };
  const Case cases[] = {
      {bmNone, [](int, int) { return Green; }},
      {bmTiled, [&](int x, int y) { return tile.Pixel(x % 5, y % 3); }},
      {bmStretched, [&](int x, int y) { return tile.Pixel(x / 2, y / 3); }},
      {bmCentered,
       [&](int x, int y) {
         // The margins are (10 - 5) / 2, cut to 2, and (9 - 3) / 2 = 3.
         return x >= 2 && x < 7 && y >= 3 && y < 6 ? tile.Pixel(x - 2, y - 3) : Green;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ui::Form form;
    form.SetBounds({0, 0, 20, 20});
    form.SetColor(Red);
    TVandriscreen control(&form);
    control.SetBounds({5, 6, 15, 15});
    control.SetColor(Green);
    control.SetBgMode(c.mode);
    // No picture is set and Execute is never called: painting the form is enough to draw the
    // background.
    control.BgPicture().SetGraphic(tile);
    form.Update();
    EXPECT_TRUE(PixelsAre(control.PaintBuffer(), {0, 0, 10, 9}, c.expected));
    // On the form: the control at its place, the form's own colour around it.
    EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 20, 20}, [&](int x, int y) {
      return x >= 5 && x < 15 && y >= 6 && y < 15 ? c.expected(x - 5, y - 6) : Red;
    }));
  }
}

TEST(VandriscreenPaint, StretchFillsTheClientAndStretchFineLetterboxes) {
  const raster::Bitmap24 picture = Pattern(20, 10, 7);
  for (bool fine : {false, true}) {
    SCOPED_TRACE(fine ? "fine" : "fill");
    ui::Form form;
    form.SetBounds({0, 0, 40, 40});
    TVandriscreen control(&form);
    control.SetAlign(ui::ControlAlign::Client);
    control.SetColor(Green);
    control.SetStretch(true);
    control.SetStretchFine(fine);
    ShowNow(form, control, picture);
    EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 40, 40}, [&](int x, int y) {
      // Integer division repeats each source pixel over 2 columns and 4 rows, since 20x10 is
      // stretched to 40x40 without regard to its aspect.
      if (!fine) return picture.Pixel(x * 20 / 40, y * 10 / 40);
      // Keeping the aspect limits the scale to 2, so the picture becomes 40x20 and leaves 10 rows
      // of the control's colour above and below.
      return y >= 10 && y < 30 ? picture.Pixel(x / 2, (y - 10) / 2) : Green;
    }));
  }
}

TEST(VandriscreenPaint, TransparentColourLetsTheFormShowThrough) {
  ui::Form form;
  form.SetBounds({0, 0, 30, 20});
  form.SetColor(Red);
  TVandriscreen control(&form);
  control.SetAlign(ui::ControlAlign::Client);
  control.SetColor(Green);
  control.SetCenter(true);
  // The transparent colour equals the control's own colour, so the margin around the picture drops
  // out and the form's Red shows there. The pattern never contains Green and stays complete.
  control.SetTransparentColor(Green);
  control.SetTransparentMode(true);
  const raster::Bitmap24 picture = Pattern(10, 10, 3);
  ShowNow(form, control, picture);
  EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 30, 20}, [&](int x, int y) {
    return x >= 10 && x < 20 && y >= 5 && y < 15 ? picture.Pixel(x - 10, y - 5) : Red;
  }));
}

TEST(VandriscreenPaint, CentredPictureLargerThanTheClientStartsAtNegativeEdges) {
  ui::Form form;
  form.SetBounds({0, 0, 20, 20});
  TVandriscreen control(&form);
  control.SetAlign(ui::ControlAlign::Client);
  control.SetCenter(true);
  const raster::Bitmap24 picture = Pattern(31, 40, 4);
  ShowNow(form, control, picture);
  // (20 - 31) / 2 is cut towards zero to -5, where rounding down would give -6. The visible part
  // therefore begins at picture pixel (5, 10).
  EXPECT_EQ(control.PictureRect(), (raster::Rect{-5, -10, 26, 30}));
  EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 20, 20},
                        [&](int x, int y) { return picture.Pixel(x + 5, y + 10); }));
}

TEST(VandriscreenPaint, AutoSizeFitsTheControlToThePicture) {
  TVandriscreen control;
  int changes = 0;
  // The handler already sees the new width, so the control is resized before OnChange runs. It
  // stays attached for the second picture, whose 5 columns must leave the width at 31 once
  // AutoSize is off.
  control.OnChange = [&](TCustomVandriscreen& sender) {
    ++changes;
    EXPECT_EQ(sender.Width(), 31);
  };
  control.Picture().SetGraphic(Pattern(31, 17, 0));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(control.Height(), 17);
  control.SetAutoSize(false);
  control.Picture().SetGraphic(Pattern(5, 5, 0));
  EXPECT_EQ(control.Width(), 31);
}

TEST(VandriscreenPaint, ClearLeavesColourAndBackgroundOnly) {
  ui::Form form;
  form.SetBounds({0, 0, 12, 12});
  TVandriscreen control(&form);
  control.SetAlign(ui::ControlAlign::Client);
  control.SetColor(Blue);
  // ShowNow returns with the run over, which matters because Clear has no effect during a
  // transition.
  ShowNow(form, control, Pattern(12, 12, 8));
  control.Clear();
  form.Update();
  EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 12, 12}, [](int, int) { return Blue; }));
}

// Frames repaint only what they changed; after every paint the buffer and the window still hold
// the whole picture: the colour around it and the frame where it is.
TEST(VandriscreenPaint, EveryFramesPartialPaintLeavesTheWholePictureInTheBuffer) {
  ui::Form form;
  form.SetBounds({0, 0, 50, 40});
  TVandriscreen control(&form);
  control.SetAlign(ui::ControlAlign::Client);
  control.SetColor(Blue);
  control.SetCenter(true);
  // Without the thread, each Execute below returns after its last frame, so the picture is not
  // replaced while a run still uses it.
  control.SetThreaded(false);
  control.SetDelay(0);
  ShowNow(form, control, Pattern(30, 20, 1));
  int checked = 0;
  control.OnProgress = [&](TCustomVandriscreen& c) {
    // Painting inside the handler makes each frame's partial repaint happen by itself, before the
    // next frame can cover up a region that was missed.
    form.Update();
    const raster::Rect place = c.PictureRect();
    const auto expected = [&](int x, int y) {
      return place.Contains(x, y) ? c.ScreenBitmap().Pixel(x - place.Left, y - place.Top) : Blue;
    };
    EXPECT_TRUE(PixelsAre(c.PaintBuffer(), {0, 0, 50, 40}, expected))
        << "progress " << int(c.Progress());
    EXPECT_TRUE(PixelsAre(form.Surface(), {0, 0, 50, 40}, expected))
        << "progress " << int(c.Progress());
    ++checked;
  };
  // Each picture larger than the one before, so it covers all of it, as the show's are.
  int size = 0;
  for (const int style : {1, 18, 35}) {
    // The pictures grow to 32x22, 34x24 and 36x26, which all still fit in the 50x40 client with a
    // Blue border around them.
    size += 2;
    control.SetStyle(static_cast<TShowStyle>(style));
    control.SetStep(10);
    control.Picture().SetGraphic(Pattern(30 + size, 20 + size, style));
    control.Execute();
  }
  // Three runs at step 10 give at least ten frames each. The count also catches a handler that is
  // never called, which would otherwise pass unnoticed.
  EXPECT_GE(checked, 30);
}

}  // namespace
