#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/effect_list.h"
#include "effects/frame_fixture.h"
#include "effects/transition_seed.h"
#include "platform/raster/mul_div.h"
#include "util/random.h"

namespace {

// Wider than high and every pixel its own, so neither a mirror nor a turn of a frame can pass
// for another style's frame.
constexpr int kW = 60, kH = 40;

// A frame drawn again exactly: styles that draw with random numbers get the same ones each time.
const raster::Bitmap24& Draw(Pictures& pictures, int style, int progress) {
  SetTransitionSeed(7);
  ScopedRandomSeed seed(11);
  return pictures.Compose(style, progress);
}

// 127 draws the random squares through the region path, as 128 does through its procedure.
bool DrawnAlike(int a, int b) { return (a == 127 && b == 128) || (a == 128 && b == 127); }

// Frames at a quarter, half way and three quarters: bars first grow from one side and then from
// either, so styles that share their first half part in the second.
TEST(StyleNamesTest, StylesWithDifferentNamesDrawDifferentFrames) {
  Pictures pictures(kW, kH);
  std::vector<std::vector<raster::Bitmap24>> frames;
  for (int style = 1; style <= kLastStyle; ++style) {
    frames.push_back(
        {Draw(pictures, style, 25), Draw(pictures, style, 50), Draw(pictures, style, 75)});
  }
  auto same = [](const std::vector<raster::Bitmap24>& a, const std::vector<raster::Bitmap24>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!SamePixels(a[i], b[i])) return false;
    }
    return true;
  };
  for (int a = 1; a <= kLastStyle; ++a) {
    for (int b = a + 1; b <= kLastStyle; ++b) {
      if (std::string(EffectList[a - 1].Name) == EffectList[b - 1].Name || DrawnAlike(a, b)) {
        continue;
      }
      EXPECT_FALSE(same(frames[a - 1], frames[b - 1]))
          << a << " \"" << EffectList[a - 1].Name << "\" and " << b << " \""
          << EffectList[b - 1].Name << "\"";
    }
  }
}

enum class Motion {
  Reveal,   // the new picture uncovered where it stands, the old one stays
  Slide,    // the new picture moves in over the old one, which stays
  Push,     // the new picture moves in and pushes the old one out
  Squeeze,  // the new picture moves in and the old one shrinks into what is left
};

// Which edge or corner the new picture comes from: -1 left or top, 1 right or bottom.
struct Directional {
  int Style;
  int Dx, Dy;
  Motion How;
};

// The point on the side given by d (-1, 0, 1) along a length.
int Side(int d, int length) { return d < 0 ? 0 : d > 0 ? length - 1 : length / 2; }

TEST(StyleNamesTest, DirectionalStylesMoveTheWayTheirNamesSay) {
  const Directional cases[] = {
      {3, 1, 0, Motion::Slide},     {4, -1, 0, Motion::Slide},     {20, 0, 1, Motion::Slide},
      {21, 0, -1, Motion::Slide},   {39, 1, 1, Motion::Slide},     {40, 1, -1, Motion::Slide},
      {41, -1, -1, Motion::Slide},  {42, -1, 1, Motion::Slide},    {5, -1, 0, Motion::Reveal},
      {6, 1, 0, Motion::Reveal},    {22, 0, -1, Motion::Reveal},   {23, 0, 1, Motion::Reveal},
      {43, -1, -1, Motion::Reveal}, {44, -1, 1, Motion::Reveal},   {45, 1, 1, Motion::Reveal},
      {46, 1, -1, Motion::Reveal},  {129, -1, 0, Motion::Push},    {130, 1, 0, Motion::Push},
      {133, 0, -1, Motion::Push},   {134, 0, 1, Motion::Push},     {131, -1, 0, Motion::Squeeze},
      {132, 1, 0, Motion::Squeeze}, {135, 0, -1, Motion::Squeeze}, {136, 0, 1, Motion::Squeeze},
  };
  Pictures pictures(kW, kH);
  const int x = raster::MulDiv(kW, 25, 100), y = raster::MulDiv(x, kH, kW);
  for (const Directional& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Style << " \"" << EffectList[c.Style - 1].Name << "\"");
    const raster::Bitmap24& frame = Draw(pictures, c.Style, 25);
    // The new picture has come in at its edge or corner; the opposite one still shows the old.
    const int ex = Side(c.Dx, kW), ey = Side(c.Dy, kH);
    ASSERT_TRUE(pictures.ShowsNew(ex, ey));
    EXPECT_FALSE(pictures.ShowsNew(Side(-c.Dx, kW), Side(-c.Dy, kH)));
    // What shows at that edge: a picture moving in shows its far side first.
    if (c.How == Motion::Reveal) {
      EXPECT_EQ(pictures.NewX(ex, ey), ex);
      EXPECT_EQ(pictures.NewY(ex, ey), ey);
    } else {
      if (c.Dx != 0) {
        EXPECT_EQ(pictures.NewX(ex, ey) < kW / 2, c.Dx > 0);
      }
      if (c.Dy != 0) {
        EXPECT_EQ(pictures.NewY(ex, ey) < kH / 2, c.Dy > 0);
      }
    }
    // The middle of what is left of the old picture: moved away from the new one, or not at all.
    const int mx = c.Dx < 0 ? (x + kW) / 2 : c.Dx > 0 ? (kW - x) / 2 : kW / 2;
    const int my = c.Dy < 0 ? (y + kH) / 2 : c.Dy > 0 ? (kH - y) / 2 : kH / 2;
    const raster::Color old = frame.Pixel(mx, my);
    ASSERT_EQ(PositionTag(old), 0x40);
    const bool moves = c.How == Motion::Push || c.How == Motion::Squeeze;
    const int shiftX = PositionX(old) - mx, shiftY = PositionY(old) - my;
    EXPECT_EQ(shiftX < 0, moves && c.Dx < 0) << shiftX;
    EXPECT_EQ(shiftX > 0, moves && c.Dx > 0) << shiftX;
    EXPECT_EQ(shiftY < 0, moves && c.Dy < 0) << shiftY;
    EXPECT_EQ(shiftY > 0, moves && c.Dy > 0) << shiftY;
  }
}

// The pivots swing the new picture in about a point just outside one corner, a quarter turn
// at the start and none at the end; the frames are worked out here pixel by pixel.
TEST(StyleNamesTest, PivotsSwingInAboutTheirCorners) {
  const struct {
    int Style;
    int Px, Py;
  } pivots[] = {{119, -1, -1}, {120, -1, kH}, {121, kW, -1}, {122, kW, kH}};
  Pictures pictures(kW, kH);
  for (const auto& pivot : pivots) {
    for (int progress : {30, 70}) {
      SCOPED_TRACE(testing::Message() << pivot.Style << " at " << progress);
      const raster::Bitmap24& frame = Draw(pictures, pivot.Style, progress);
      const long double angle = (100 - progress) * 3.14159265358979323846264338327950288L / 200;
      const long double c = std::cos(angle), s = std::sin(angle);
      int wrong = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int dx = x - pivot.Px, dy = y - pivot.Py;
          const int sx = pivot.Px + static_cast<int>(std::nearbyint(dx * c - dy * s));
          const int sy = pivot.Py + static_cast<int>(std::nearbyint(dx * s + dy * c));
          const bool inside = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
          const raster::Color expected =
              inside ? pictures.newPicture.Pixel(sx, sy) : pictures.oldPicture.Pixel(x, y);
          if (frame.Pixel(x, y) != expected && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
