#include "platform/raster/region.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/pictures.h"
#include "support/source_dir.h"

namespace {

using raster::Point;
using raster::PolygonFill;
using raster::Rect;
using raster::Region;
using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const std::vector<Rect>& rects) {
  Pixels pixels;
  for (const Rect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.insert({x, y});
  return pixels;
}

// Region's invariant, checked from the outside: ordered bands of equal height, ordered spans
// that neither overlap nor touch, and no two touching bands alike.
::testing::AssertionResult IsBanded(const Region& region) {
  const std::vector<Rect>& rects = region.Rects();
  std::vector<std::pair<int, std::vector<std::pair<int, int>>>> bands;  // bottom, spans
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const Rect& r = rects[k];
    if (r.IsEmpty()) return ::testing::AssertionFailure() << "empty rectangle " << k;
    if (k > 0 && rects[k - 1].Top == r.Top) {
      const Rect& p = rects[k - 1];
      if (p.Bottom != r.Bottom) return ::testing::AssertionFailure() << "ragged band at " << k;
      if (p.Right >= r.Left)
        return ::testing::AssertionFailure() << "spans overlap or touch at " << k;
      bands.back().second.push_back({r.Left, r.Right});
      continue;
    }
    if (k > 0 && rects[k - 1].Bottom > r.Top)
      return ::testing::AssertionFailure() << "bands overlap at " << k;
    if (!bands.empty() && bands.back().first == r.Top) {
      // The band above touches this one: they must differ.
      std::vector<std::pair<int, int>> spans;
      for (std::size_t j = k; j < rects.size() && rects[j].Top == r.Top; ++j)
        spans.push_back({rects[j].Left, rects[j].Right});
      if (spans == bands.back().second)
        return ::testing::AssertionFailure() << "unmerged equal bands at " << k;
    }
    bands.push_back({r.Bottom, {{r.Left, r.Right}}});
  }
  return ::testing::AssertionSuccess();
}

std::vector<int> Numbers(std::istringstream& in) {
  std::vector<int> numbers;
  for (std::string word; in >> word && word != ":";) numbers.push_back(std::stoi(word));
  return numbers;
}

std::vector<Rect> RectsAfterColon(std::istringstream& in) {
  std::vector<Rect> rects;
  for (std::string word; in >> word;) {
    Rect r;
    char comma;
    std::istringstream(word) >> r.Left >> comma >> r.Top >> comma >> r.Right >> comma >> r.Bottom;
    rects.push_back(r);
  }
  return rects;
}

// gdi_regions.txt: "shape arguments : GDI's rectangles". GDI does not always merge equal
// bands of its shapes, so shapes are compared pixel for pixel; rectangle lists come back in
// GDI's banded form, compared rectangle for rectangle. Lines marked "#" are very narrow
// ellipses where wine leaves rows unset; there the tips keep the last width reached.
TEST(RegionTest, ShapesAndRectangleListsMatchGdi) {
  std::istringstream file(ReadSourceFile("tests/platform/raster/fixtures/gdi_regions.txt"));
  int cases = 0;
  for (std::string line; std::getline(file, line); ++cases) {
    if (line.starts_with("#")) continue;  // wine's answer there was left to chance
    std::istringstream in(line);
    std::string shape;
    in >> shape;
    Region ours;
    if (shape == "polygon") {
      std::string mode;
      in >> mode;
      const std::vector<int> n = Numbers(in);
      std::vector<Point> points;
      for (std::size_t k = 0; k + 1 < n.size(); k += 2) points.push_back({n[k], n[k + 1]});
      ours = Region::Polygon(points,
                             mode == "winding" ? PolygonFill::Winding : PolygonFill::Alternate);
    } else {
      const std::vector<int> n = Numbers(in);
      if (shape == "ellipse") ours = Region::Ellipse(n[0], n[1], n[2], n[3]);
      if (shape == "roundrect") ours = Region::RoundRect(n[0], n[1], n[2], n[3], n[4], n[5]);
      if (shape == "rects") {
        std::vector<Rect> list;
        for (std::size_t k = 0; k + 3 < n.size(); k += 4)
          list.push_back({n[k], n[k + 1], n[k + 2], n[k + 3]});
        ours = Region::FromRects(list);
      }
    }
    const std::vector<Rect> gdi = RectsAfterColon(in);
    EXPECT_TRUE(IsBanded(ours)) << line;
    if (shape == "rects")
      EXPECT_EQ(ours.Rects(), gdi) << line;
    else
      EXPECT_EQ(PixelsOf(ours.Rects()), PixelsOf(gdi)) << line;
  }
  EXPECT_GT(cases, 0) << "fixture gdi_regions.txt missing";
}

TEST(RegionTest, NarrowEllipsesKeepEveryRowUpToTheirTips) {
  // Where wine leaves rows unset: every row of the box holds one centred span, the same
  // above and below the middle, narrowing toward the tips.
  for (int w : {3, 4})
    for (int h = 4; h <= 14; ++h) {
      const Region e = Region::Ellipse(0, 0, w, h);
      EXPECT_TRUE(IsBanded(e));
      std::vector<std::pair<int, int>> rows;
      for (int y = 0; y < h - 1; ++y) {
        std::vector<int> xs;
        for (int x = -1; x <= w; ++x)
          if (e.Contains(x, y)) xs.push_back(x);
        ASSERT_FALSE(xs.empty()) << w << "x" << h << " row " << y;
        EXPECT_EQ(xs.back() - xs.front() + 1, static_cast<int>(xs.size())) << w << "x" << h;
        EXPECT_GE(xs.front(), 0);
        EXPECT_LE(xs.back(), w - 2);
        rows.push_back({xs.front(), xs.back()});
      }
      for (int y = 0; y < h - 1; ++y) {
        EXPECT_EQ(rows[y], rows[h - 2 - y]) << w << "x" << h << " row " << y;
        if (y > 0 && y <= (h - 1) / 2) {
          EXPECT_LE(rows[y].first, rows[y - 1].first) << w << "x" << h << " row " << y;
        }
      }
      EXPECT_FALSE(e.Contains(0, h - 1));
    }
}

// Regions drawn as pictures: letters mark the pixels in the region.
Region FromPicture(const std::vector<std::string>& rows) {
  std::vector<Rect> rects;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      if (rows[y][x] != '.') rects.push_back({x, y, x + 1, y + 1});
  return Region::FromRects(rects);
}

TEST(RegionTest, CombinationsAgreeWithPixelLogic) {
  const std::vector<std::vector<std::string>> shapes = {
      {"######..", "######..", "..####..", "........", "..######"},
      {"........", "...#####", "...#####", "...#####", "#.#.#.#."},
      {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."},
      {"........", "........", "........", "........", "........"},
      {"########", "########", "########", "########", "########"},
      {"..##....", "..##....", "..##....", "........", "..##...."},
  };
  const std::vector<std::pair<const char*, std::function<bool(bool, bool)>>> ops = {
      {"union", [](bool a, bool b) { return a || b; }},
      {"intersection", [](bool a, bool b) { return a && b; }},
      {"xor", [](bool a, bool b) { return a != b; }},
      {"difference", [](bool a, bool b) { return a && !b; }},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = 0; j < shapes.size(); ++j) {
      const Region a = FromPicture(shapes[i]), b = FromPicture(shapes[j]);
      const Region results[] = {a.United(b), a.Intersected(b), a.Xored(b), a.Subtracted(b)};
      for (std::size_t k = 0; k < ops.size(); ++k) {
        std::vector<std::string> expected = shapes[i];
        for (std::size_t y = 0; y < expected.size(); ++y)
          for (std::size_t x = 0; x < expected[y].size(); ++x)
            expected[y][x] =
                ops[k].second(shapes[i][y][x] != '.', shapes[j][y][x] != '.') ? '#' : '.';
        EXPECT_EQ(results[k], FromPicture(expected))
            << ops[k].first << " of shapes " << i << " and " << j;
        EXPECT_EQ(PixelsOf(results[k].Rects()), PixelsOf(FromPicture(expected).Rects()))
            << ops[k].first << " of shapes " << i << " and " << j;
        EXPECT_TRUE(IsBanded(results[k])) << ops[k].first << " of shapes " << i << " and " << j;
      }
    }
}

TEST(RegionTest, KeepsOneBandedFormWhateverTheOrderOfBuilding) {
  // Two halves that meet become one rectangle; a hole splits bands; xor with itself is empty.
  const Region top = Region::FromRect({0, 0, 8, 3}), bottom = Region::FromRect({0, 3, 8, 6});
  EXPECT_EQ(top.United(bottom).Rects(), (std::vector<Rect>{{0, 0, 8, 6}}));
  const Region holed = top.United(bottom).Subtracted(Region::FromRect({2, 2, 5, 4}));
  EXPECT_EQ(holed.Rects(),
            (std::vector<Rect>{{0, 0, 8, 2}, {0, 2, 2, 4}, {5, 2, 8, 4}, {0, 4, 8, 6}}));
  EXPECT_EQ(holed.United(Region::FromRect({2, 2, 5, 4})), top.United(bottom));
  EXPECT_TRUE(holed.Xored(holed).IsEmpty());
  const Rect pieces[] = {{5, 2, 8, 4}, {0, 4, 8, 6}, {0, 0, 8, 2},
                         {0, 2, 2, 4}, {1, 4, 3, 5}, {4, 4, 4, 9}};
  EXPECT_EQ(Region::FromRects(pieces), holed);
  EXPECT_EQ(Region::FromRect({8, 6, 0, 0}), top.United(bottom));  // edges in either order
}

// Rectangle lists and shapes made into one region at once are the region their one-by-one
// union makes: heaps of overlapping, touching, stacked, empty and reversed rectangles.
TEST(RegionTest, ManyPiecesMadeAtOnceEqualTheirUnionOneByOne) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    const int count = 1 + static_cast<int>(random() % 40), span = 4 + round % 30;
    std::vector<Rect> rects;
    std::vector<Region> shapes;
    Region united, unitedShapes;
    for (int k = 0; k < count; ++k) {
      const int left = static_cast<int>(random() % span) - 2,
                top = static_cast<int>(random() % span) - 2;
      // Short rectangles, as shapes are made of, and tall ones, which take another way.
      const int tallest = round % 2 ? 9 : 300;
      const Rect r{left, top, left + static_cast<int>(random() % 9) - 1,
                   top + static_cast<int>(random() % tallest) - 1};
      rects.push_back(r);
      if (!r.IsEmpty()) united = united.United(Region::FromRect(r));
      shapes.push_back(k % 2 ? Region::Ellipse(r.Left, r.Top, r.Right + 3, r.Bottom + 4)
                             : Region::FromRect(r));
      unitedShapes = unitedShapes.United(shapes.back());
    }
    ASSERT_EQ(Region::FromRects(rects), united) << "round " << round;
    ASSERT_EQ(Region::FromRegions(shapes), unitedShapes) << "round " << round;
  }
}

TEST(RegionTest, OffsetBoundsAndContains) {
  Region r = Region::Polygon(std::vector<Point>{{0, 0}, {12, 0}, {0, 9}}, PolygonFill::Winding);
  EXPECT_EQ(r.Bounds(), (Rect{0, 0, 12, 9}));
  r.Offset(-3, 5);
  EXPECT_EQ(r.Bounds(), (Rect{-3, 5, 9, 14}));
  EXPECT_TRUE(r.Contains(-3, 5));
  EXPECT_TRUE(r.Contains(8, 5));
  EXPECT_FALSE(r.Contains(9, 5));
  EXPECT_TRUE(r.Contains(-2, 13));  // last row: 0..1 before the offset
  EXPECT_FALSE(r.Contains(-1, 13));
  EXPECT_FALSE(r.Contains(-3, 14));
  EXPECT_FALSE(r.Contains(-4, 8));
  EXPECT_TRUE(Region().IsEmpty());
  EXPECT_EQ(Region().Bounds(), (Rect{}));
  EXPECT_FALSE(Region().Contains(0, 0));
}

TEST(DrawThroughRegionTest, CopiesOnlyInsideTheRegionInDestinationCoordinates) {
  raster::Bitmap24 dst = raster_test::Picture({"xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"});
  const raster::Bitmap24 src = raster_test::Picture({"abcd", "efgh", "ijkl"});
  // The region reaches past the picture and past the bitmap; only its overlap with both draws.
  const Region region =
      FromPicture({"..##..", ".####.", "######", "..#..."}).United(Region::FromRect({5, 0, 9, 9}));
  raster::DrawThroughRegion(dst, 1, 1, src, region);
  EXPECT_EQ(raster_test::Rows(dst),
            (std::vector<std::string>{"xxxxxx", "xabcdx", "xefghx", "xxjxxx", "xxxxxx"}));

  raster::Bitmap24 shifted = raster_test::Picture({"xxx", "xxx"});
  raster::DrawThroughRegion(shifted, -2, -1, src, Region::FromRect({0, 0, 3, 2}));
  EXPECT_EQ(raster_test::Rows(shifted), (std::vector<std::string>{"ghx", "klx"}));
}

// Regions of every kind the frame styles make: dense bars and jittered columns (blended through
// a mask), a few wide pieces (copied span by span), whole rows, and pieces reaching past the
// picture on every side.
std::vector<Region> AcrossRegions(int w, int h) {
  std::mt19937 rng(static_cast<unsigned>(w * 7919 + h));
  auto below = [&](int n) {
    return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0;
  };
  std::vector<Region> regions = {Region(), Region::FromRect({0, 0, w, h}),
                                 Region::FromRect({-3, -2, w + 4, h / 2}),
                                 Region::FromRect({w / 3, -5, w + 9, h + 9})};
  for (int period : {2, 3, 10}) {
    std::vector<Rect> bars;
    for (int x = -1; x < w + 1; x += period)
      bars.push_back({x, below(h + 2) - 1, x + 1 + below(period), h + 1});
    for (int y = 0; y < h; y += 2 * period) bars.push_back({-2, y, below(w + 4), y + period});
    regions.push_back(Region::FromRects(bars));
  }
  std::vector<Rect> few;
  for (int i = 0; i < 4; ++i) {
    const int left = below(w + 6) - 3, top = below(h + 6) - 3;
    few.push_back({left, top, left + 1 + below(w), top + 1 + below(h)});
  }
  regions.push_back(Region::FromRects(few));
  return regions;
}

// Large drawings go in two bands of rows, one on another thread; small ones, and those within
// one bitmap, in one pass. Every pixel inside the region and the placed picture comes from
// the picture, every other one stays.
TEST(DrawThroughRegionTest, DrawsEveryRegionOfTheFrameStylesAtAnyPlace) {
  const int sizes[][2] = {{5, 3}, {37, 23}, {613, 431}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const raster::Bitmap24 src = raster_test::CodedPicture(w, h);
    const std::vector<Region> regions = AcrossRegions(w, h);
    for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{-3, 2}, std::pair{w / 3, -h / 4}}) {
      for (std::size_t k = 0; k < regions.size(); ++k) {
        SCOPED_TRACE(testing::Message()
                     << w << "x" << h << " at " << ox << "," << oy << " region " << k);
        raster::Bitmap24 dst(w, h);
        dst.Fill(0xFEDCBA);
        raster::DrawThroughRegion(dst, ox, oy, src, regions[k]);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool onPicture = x - ox >= 0 && x - ox < w && y - oy >= 0 && y - oy < h;
            const raster::Color want = regions[k].Contains(x, y) && onPicture
                                           ? src.Pixel(x - ox, y - oy)
                                           : raster::Color{0xFEDCBA};
            ASSERT_EQ(dst.Pixel(x, y), want) << x << "," << y;
          }
      }
    }
  }
}

TEST(DrawAcrossRegionTest, EveryPixelFromInsideInTheRegionAndFromOutsideElsewhere) {
  // Rows shorter than one vector step, just longer, and long; frames big enough to be drawn in
  // two bands of rows.
  const int sizes[][2] = {{1, 1}, {5, 3}, {6, 4}, {16, 2}, {37, 23}, {203, 61}, {613, 431}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const raster::Bitmap24 inside = raster_test::CodedPicture(w, h);
    raster::Bitmap24 outside(w, h);
    outside.Fill(0x123456);
    const std::vector<Region> regions = AcrossRegions(w, h);
    for (std::size_t k = 0; k < regions.size(); ++k) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " region " << k);
      raster::Bitmap24 dst(w, h);
      dst.Fill(0xFEDCBA);  // neither source: a pixel left undrawn shows
      raster::DrawAcrossRegion(dst, outside, inside, regions[k]);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const raster::Color want =
              regions[k].Contains(x, y) ? inside.Pixel(x, y) : outside.Pixel(x, y);
          ASSERT_EQ(dst.Pixel(x, y), want) << x << "," << y;
        }
    }
  }
}

}  // namespace
