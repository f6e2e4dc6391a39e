#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/pictures.h"
#include "platform/raster/row_bands.h"
#include "support/source_dir.h"

namespace {

using raster::Bitmap24;
using raster_test::CodedPicture;
using raster_test::SourceOf;

std::string Fixture(const char* name) {
  return ReadSourceFile(std::string("tests/platform/raster/fixtures/") + name);
}

// gdi_stretch.txt: a line "stretch dstW dstH dx dy dw dh srcW srcH sx sy sw sh" and then one
// line per destination row naming the source pixel of every destination pixel.
TEST(StretchCopyTest, MatchesGdiPixelForPixel) {
  std::istringstream in(Fixture("gdi_stretch.txt"));
  int cases = 0;
  for (std::string word; in >> word;) {
    ASSERT_EQ(word, "stretch");
    int dstW, dstH, dx, dy, dw, dh, srcW, srcH, sx, sy, sw, sh;
    in >> dstW >> dstH >> dx >> dy >> dw >> dh >> srcW >> srcH >> sx >> sy >> sw >> sh;
    Bitmap24 dst(dstW, dstH);
    raster::StretchCopy(dst, dx, dy, dw, dh, CodedPicture(srcW, srcH), sx, sy, sw, sh);
    for (int y = 0; y < dstH; ++y)
      for (int x = 0; x < dstW; ++x) {
        std::string expected;
        in >> expected;
        EXPECT_EQ(SourceOf(dst, x, y), expected)
            << "at " << x << "," << y << " of stretch " << dx << " " << dy << " " << dw << " " << dh
            << " <- " << sx << " " << sy << " " << sw << " " << sh;
      }
    ++cases;
  }
  EXPECT_GT(cases, 0) << "fixture gdi_stretch.txt missing";
}

// gdi_maps.txt: one axis at a time, "h|v dstLen d dn srcLen s sn : source of each position".
// Mirrored copies that read past the source bitmap are left out: GDI's answers there are
// irregular, and nothing draws that way.
TEST(StretchCopyTest, MapsEachAxisAsGdi) {
  std::istringstream in(Fixture("gdi_maps.txt"));
  int cases = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    char axis;
    int dstLen, d, dn, srcLen, s, sn;
    std::string colon;
    fields >> axis >> dstLen >> d >> dn >> srcLen >> s >> sn >> colon;
    const int srcLow = sn > 0 ? s : s + sn + 1;
    const bool srcInside = srcLow >= 0 && srcLow + std::abs(sn) <= srcLen;
    if ((dn < 0 || sn < 0) && !srcInside) continue;
    const bool vertical = axis == 'v';
    Bitmap24 dst(vertical ? 2 : dstLen, vertical ? dstLen : 2);
    const Bitmap24 src = CodedPicture(vertical ? 2 : srcLen, vertical ? srcLen : 2);
    if (vertical)
      raster::StretchCopy(dst, 0, d, 2, dn, src, 0, s, 2, sn);
    else
      raster::StretchCopy(dst, d, 0, dn, 2, src, s, 0, sn, 2);
    std::string got;
    for (int i = 0; i < dstLen; ++i) {
      // Only the stretched axis's coordinate: the other one is copied one to one.
      const std::string p = vertical ? SourceOf(dst, 0, i) : SourceOf(dst, i, 0);
      const std::size_t comma = p.find(',');
      got += " " + (p == "." ? p : vertical ? p.substr(comma + 1) : p.substr(0, comma));
    }
    std::string expected;
    std::getline(fields, expected);
    EXPECT_EQ(got, expected) << line;
    ++cases;
  }
  EXPECT_GT(cases, 0) << "fixture gdi_maps.txt missing";
}

TEST(StretchCopyTest, RectangleFormPassesRightMinusLeftAsExtent) {
  // A reversed rectangle mirrors: (12, 0, 3, 5) is the extent -9 at x 12.
  const Bitmap24 src = CodedPicture(6, 5);
  Bitmap24 byRect(14, 5), byExtents(14, 5);
  raster::StretchCopy(byRect, raster::Rect{12, 0, 3, 5}, src, raster::Rect{0, 0, 6, 5});
  raster::StretchCopy(byExtents, 12, 0, -9, 5, src, 0, 0, 6, 5);
  for (int x = 0; x < 14; ++x) EXPECT_EQ(SourceOf(byRect, x, 2), SourceOf(byExtents, x, 2)) << x;
  EXPECT_EQ(SourceOf(byRect, 4, 0), "5,0");
  EXPECT_EQ(SourceOf(byRect, 12, 0), "0,0");
  EXPECT_EQ(SourceOf(byRect, 13, 0), ".");
}

// Within one bitmap the rows are stretched in an order that reads each before it is overwritten
// (or from a copy of the row), so the result must be that of stretching a copy: squeezes toward
// either side and end, enlargements, mirrors, and overlaps no order can serve.
TEST(StretchCopyTest, WithinOneBitmapDrawsAsFromACopy) {
  struct Case {
    int Dx, Dy, Dw, Dh, Sx, Sy, Sw, Sh;
  };
  for (const auto& size : {std::pair{61, 37}, std::pair{203, 117}}) {
    const int w = size.first, h = size.second;
    const Case cases[] = {
        {w / 3, 0, w - w / 3, h, 0, 0, w, h},
        {0, 0, w - w / 3, h, 0, 0, w, h},
        {0, h / 4, w, h - h / 4, 0, 0, w, h},
        {0, 0, w, h - h / 4, 0, 0, w, h},
        {w - 2, 0, 2, h, 0, 0, w, h},
        {0, h - 1, w, 1, 0, 0, w, h},
        {0, 0, w, h, w / 4, h / 5, w / 2, h / 2},
        {0, 0, w, h, w - 1, h - 1, -w, -h},
        {w / 2, h / 2, w, h, 0, 0, w / 3, h / 3},
        {3, 5, w - 7, h - 9, 4, 2, w - 2, h - 3},
        {w / 5, 0, w / 2, h, w / 4, 0, w / 2, h},
        {0, 0, w, h, 0, h / 3, w, h / 3},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << w << "x" << h << " to " << c.Dx << "," << c.Dy << " " << c.Dw << "x" << c.Dh
                   << " from " << c.Sx << "," << c.Sy << " " << c.Sw << "x" << c.Sh);
      Bitmap24 inPlace = CodedPicture(w, h);
      Bitmap24 fromCopy = inPlace;
      const Bitmap24 copy = inPlace;
      raster::StretchCopy(inPlace, c.Dx, c.Dy, c.Dw, c.Dh, inPlace, c.Sx, c.Sy, c.Sw, c.Sh);
      raster::StretchCopy(fromCopy, c.Dx, c.Dy, c.Dw, c.Dh, copy, c.Sx, c.Sy, c.Sw, c.Sh);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(SourceOf(inPlace, x, y), SourceOf(fromCopy, x, y)) << x << "," << y;
    }
  }
}

// A picture of up to 4096 x 4096 whose pixels name themselves in 24 bits: 12 of x, 12 of y.
Bitmap24 WidePositionPicture(int width, int height) {
  Bitmap24 b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.FillRect({x, y, x + 1, y + 1}, static_cast<raster::Color>(x | (y << 12)));
  return b;
}

// Where each position along one axis reads from, by a stretch of a strip two pixels thin: -1
// where nothing is drawn.
std::vector<int> AxisSources(bool vertical, int dstLen, int d, int dn, int srcLen, int s, int sn) {
  Bitmap24 dst(vertical ? 2 : dstLen, vertical ? dstLen : 2);
  dst.Fill(0xFFFFFF);
  const Bitmap24 src = WidePositionPicture(vertical ? 2 : srcLen, vertical ? srcLen : 2);
  if (vertical)
    raster::StretchCopy(dst, 0, d, 2, dn, src, 0, s, 2, sn);
  else
    raster::StretchCopy(dst, d, 0, dn, 2, src, s, 0, sn, 2);
  std::vector<int> sources;
  for (int i = 0; i < dstLen; ++i) {
    const raster::Color c = vertical ? dst.Pixel(0, i) : dst.Pixel(i, 0);
    sources.push_back(c == 0xFFFFFF ? -1
                      : vertical    ? static_cast<int>(c >> 12)
                                    : static_cast<int>(c & 0xFFF));
  }
  return sources;
}

// Frames this large are stretched in two bands of rows, one on another thread. Every pixel
// must still come from where the two axes' maps send it: enlarged (repeated rows across the
// cut), shrunk, mirrored, clipped, and copied straight.
TEST(StretchCopyTest, LargeStretchesDrawnInBandsFollowBothAxes) {
  struct Case {
    int DstW, DstH, Dx, Dy, Dw, Dh, SrcW, SrcH, Sx, Sy, Sw, Sh;
  };
  const Case cases[] = {
      {701, 433, 0, 0, 701, 433, 251, 97, 0, 0, 251, 97},
      {613, 431, 0, 0, 613, 431, 1201, 977, 0, 0, 1201, 977},
      {613, 431, 612, 430, -613, -431, 800, 600, 0, 0, 800, 600},
      {640, 480, -37, -91, 700, 600, 640, 480, 0, 0, 640, 480},
      {640, 480, 0, 0, 640, 480, 900, 700, 130, 77, 640, 480},
      {599, 601, 5, 3, 590, 597, 1999, 333, 7, 11, 1900, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.DstW << "x" << c.DstH << " to " << c.Dx << "," << c.Dy << " " << c.Dw << "x"
                 << c.Dh << " from " << c.Sx << "," << c.Sy << " " << c.Sw << "x" << c.Sh);
    ASSERT_GE(static_cast<long long>(c.DstW) * c.DstH, raster::kSplitPixels);
    Bitmap24 dst(c.DstW, c.DstH);
    dst.Fill(0xFFFFFF);
    const Bitmap24 src = WidePositionPicture(c.SrcW, c.SrcH);
    raster::StretchCopy(dst, c.Dx, c.Dy, c.Dw, c.Dh, src, c.Sx, c.Sy, c.Sw, c.Sh);
    const std::vector<int> columns = AxisSources(false, c.DstW, c.Dx, c.Dw, c.SrcW, c.Sx, c.Sw);
    const std::vector<int> rows = AxisSources(true, c.DstH, c.Dy, c.Dh, c.SrcH, c.Sy, c.Sh);
    for (int y = 0; y < c.DstH; ++y)
      for (int x = 0; x < c.DstW; ++x) {
        const int sx = columns[static_cast<std::size_t>(x)], sy = rows[static_cast<std::size_t>(y)];
        const raster::Color expected =
            sx < 0 || sy < 0 ? 0xFFFFFF : static_cast<raster::Color>(sx | (sy << 12));
        ASSERT_EQ(dst.Pixel(x, y), expected) << "at " << x << "," << y;
      }
  }
}

}  // namespace
