#include <gtest/gtest.h>

#include <set>

#include "effects/frame_fixture.h"

namespace {

// The strip an unroll frame shows beyond its edge: along the strip, from `from` to `to`, the
// columns (or rows) of the new picture it shows. The platform's mirrored stretch may reach one
// pixel past either end of the strip, so the checks leave the end pixels some play.
struct Curl {
  int style, progress;
  int from, to;                 // the strip in the frame
  int sourceFirst, sourceLast;  // the part of the picture it mirrors
};

void ExpectMirroredStrip(const Pictures& p, const Curl& c, bool horizontal) {
  std::set<int> seen;
  int previous = c.sourceLast + 1;
  for (int i = c.from; i <= c.to; ++i) {
    const int x = horizontal ? i : 10, y = horizontal ? 10 : i;
    const int source = horizontal ? p.NewX(x, y) : p.NewY(x, y);
    const bool inner = i > c.from && i < c.to;
    if (!p.ShowsNew(x, y) || source < c.sourceFirst || source > c.sourceLast) {
      EXPECT_FALSE(inner) << i << " shows " << source;
      continue;
    }
    EXPECT_LE(source, previous) << i;  // mirrored: the source falls across the strip
    previous = source;
    seen.insert(source);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_LE(*seen.begin(), c.sourceFirst + 1);
  EXPECT_GE(*seen.rbegin(), c.sourceLast - 1);
  EXPECT_GE(static_cast<int>(seen.size()), c.sourceLast - c.sourceFirst - 1);
}

TEST(RectangleStyles, UnrollCarriesAMirroredStripOfTheCurlWidth) {
  // 200 x 60: X = 2 * progress; the curl is 15 wide at X 30 (hx), 20 at X 100 (W / 10) and 10
  // at X 180 ((W - X) / 2).
  const Curl cases[] = {
      {14, 15, 30, 45, 45, 59},
      {14, 50, 100, 120, 120, 139},
      {14, 90, 180, 190, 190, 199},
      // From the right the strip mirrors 140..154 onto 155..171, and the revealed part from
      // W - X = 170 on covers the first two of those columns.
      {15, 15, 155, 169, 142, 154},
  };
  for (const Curl& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << c.progress);
    Pictures p(200, 60);
    p.Compose(c.style, c.progress);
    ExpectMirroredStrip(p, c, true);
    for (int x = 0; x < c.from && c.style == 14; x += 7) EXPECT_EQ(p.NewX(x, 10), x);
  }
}

TEST(RectangleStyles, VerticalUnrollMirrorsRows) {
  Pictures p(60, 200);  // Y = 2 * progress; at Y 100 the curl is 20 rows
  p.Compose(31, 50);
  ExpectMirroredStrip(p, {31, 50, 100, 120, 120, 139}, false);
  for (int y = 0; y < 100; y += 33) EXPECT_EQ(p.NewY(10, y), y);  // the revealed part
  p.Compose(32, 50);  // from the bottom: rows 60..79 onto 80..101, of which 100 on are revealed
  ExpectMirroredStrip(p, {32, 50, 80, 99, 62, 79}, false);
}

}  // namespace
