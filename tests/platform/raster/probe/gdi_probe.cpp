// Dumps what GDI answers for the cases the raster tests pin: region rectangles of the shape
// builders and the source pixel each destination pixel of a stretch receives.
//   gdi_probe regions | gdi_probe stretch | gdi_probe maps
// Cross-built with mingw-w64 and run under wine64 by regenerate.sh; its output is data.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string RegionText(HRGN rgn) {
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  GetRegionData(rgn, size, data);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::string text;
  char item[64];
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    std::snprintf(item, sizeof item, " %ld,%ld,%ld,%ld", rects[i].left, rects[i].top,
                  rects[i].right, rects[i].bottom);
    text += item;
  }
  DeleteObject(rgn);
  return text;
}

void PrintRegion(HRGN rgn) { std::printf("%s\n", RegionText(rgn).c_str()); }

// Wine's shape regions leave some rows of very narrow shapes unset, so they hold whatever the
// memory held before. Such a shape, made again 500 pixels to the right and 300 down, is not the
// first one moved; it is marked so the tests pass it by.
template <typename Make>
void PrintShape(const char* label, Make make) {
  const std::string first = RegionText(make(0, 0));
  HRGN moved = make(500, 300);
  OffsetRgn(moved, -500, -300);
  const std::string second = RegionText(moved);
  std::printf("%s%s :%s\n", first == second ? "" : "# wine leaves rows unset: ", label,
              first.c_str());
}

void Ellipse(int l, int t, int r, int b) {
  char label[96];
  std::snprintf(label, sizeof label, "ellipse %d %d %d %d", l, t, r, b);
  PrintShape(label,
             [&](int dx, int dy) { return CreateEllipticRgn(l + dx, t + dy, r + dx, b + dy); });
}

void RoundRect(int l, int t, int r, int b, int w, int h) {
  char label[96];
  std::snprintf(label, sizeof label, "roundrect %d %d %d %d %d %d", l, t, r, b, w, h);
  PrintShape(label, [&](int dx, int dy) {
    return CreateRoundRectRgn(l + dx, t + dy, r + dx, b + dy, w, h);
  });
}

void Polygon(const std::vector<POINT>& points) {
  for (int mode : {ALTERNATE, WINDING}) {
    std::printf("polygon %s", mode == ALTERNATE ? "alternate" : "winding");
    for (const POINT& p : points) std::printf(" %ld %ld", p.x, p.y);
    std::printf(" :");
    PrintRegion(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode));
  }
}

void Rects(const std::vector<RECT>& rects) {
  std::vector<char> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = 0;
  data->rdh.rcBound = {0, 0, 0, 0};
  std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  std::printf("rects");
  for (const RECT& r : rects) std::printf(" %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
  std::printf(" :");
  PrintRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
}

void DumpRegions() {
  for (auto [l, t, r, b] : std::vector<RECT>{{0, 0, 10, 7},
                                             {0, 0, 11, 11},
                                             {3, 2, 20, 9},
                                             {0, 0, 1, 1},
                                             {0, 0, 2, 2},
                                             {0, 0, 3, 3},
                                             {-5, -3, 17, 14},
                                             {20, 12, 4, 2},
                                             {0, 0, 40, 25},
                                             {5, 5, 5, 10}})
    Ellipse(l, t, r, b);
  RoundRect(0, 0, 20, 15, 6, 4);
  RoundRect(0, 0, 21, 13, 7, 5);
  RoundRect(0, 0, 30, 20, 40, 40);
  RoundRect(0, 0, 12, 9, 0, 0);
  RoundRect(2, 1, 17, 12, 1, 1);
  RoundRect(0, 0, 16, 10, 3, 3);
  RoundRect(15, 12, 1, 2, 5, 4);
  RoundRect(-80, -5, 30, 35, 80, 80);   // a sweeping edge: far left, reaching in
  RoundRect(10, -5, 120, 35, 80, 80);   // the same from the right
  RoundRect(-80, -60, 30, 20, 80, 60);  // a corner sweep
  RoundRect(10, 7, 30, 23, 18, 14);     // a growing rounded rectangle from the middle
  RoundRect(-10, -7, 50, 37, 36, 27);
  Polygon({{0, 0}, {12, 0}, {0, 9}});
  Polygon({{20, 15}, {8, 15}, {20, 3}});
  Polygon({{0, 0}, {30, 0}, {0, 11}});
  Polygon({{20, 15}, {20, 0}, {13, 0}});
  Polygon({{10, 7}, {0, 15}, {0, 9}});
  Polygon({{0, 0}, {0, 0}, {0, 0}});
  Polygon({{0, 0}, {14, 0}, {0, 0}});
  Polygon({{-5, -3}, {40, 0}, {0, 50}});
  Polygon({{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}});  // a star crosses itself
  Polygon({{0, 0}, {20, 0}, {20, 20}, {5, 20}, {5, 5}, {15, 5}, {15, 15}, {0, 15}});
  Polygon({{3, 1}, {17, 4}, {9, 18}, {1, 11}});
  // Every small ellipse, a spread of corner sizes, and triangles of many slopes.
  for (int w = 1; w <= 12; ++w)
    for (int h = 1; h <= 12; ++h) Ellipse(0, 0, w, h);
  for (int ew = 0; ew <= 24; ew += 3)
    for (int eh = 1; eh <= 24; eh += 4) RoundRect(1, 2, 19, 15, ew, eh);
  for (int k = 0; k < 8; ++k) {
    Polygon({{0, 0}, {3 * k + 1, 0}, {0, 2 * k + 3}});
    Polygon({{k, 17}, {19, 2 * k}, {3, k + 1}});
    Polygon({{20 - k, 3}, {2, 5 + k}, {11, 19 - k}});
  }
  Rects({{0, 0, 10, 10}, {5, 5, 15, 15}});
  Rects({{0, 0, 4, 4}, {4, 0, 8, 4}, {0, 4, 8, 8}});
  Rects({{10, 0, 20, 5}, {0, 2, 5, 8}, {3, 3, 12, 4}, {0, 0, 0, 0}});
}

// Source pixel (x, y) carries red x + 1, green y + 1 and blue 171, so every destination pixel
// names the source pixel it received; pixels left untouched stay black.
struct Dib {
  HDC dc;
  HBITMAP bitmap;
  unsigned char* bits;
  int width, height, pitch;
};

Dib MakeDib(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Dib d{CreateCompatibleDC(nullptr), nullptr, nullptr, width, height, (width * 3 + 3) & ~3};
  d.bitmap = CreateDIBSection(d.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  d.bits = static_cast<unsigned char*>(bits);
  SelectObject(d.dc, d.bitmap);
  std::memset(d.bits, 0, static_cast<size_t>(d.pitch) * height);
  return d;
}

void FreeDib(Dib& d) {
  DeleteDC(d.dc);
  DeleteObject(d.bitmap);
}

void Stretch(int dstW, int dstH, int dx, int dy, int dw, int dh, int srcW, int srcH, int sx, int sy,
             int sw, int sh) {
  Dib src = MakeDib(srcW, srcH), dst = MakeDib(dstW, dstH);
  for (int y = 0; y < srcH; ++y)
    for (int x = 0; x < srcW; ++x) {
      unsigned char* p = src.bits + y * src.pitch + x * 3;
      p[0] = 171;
      p[1] = static_cast<unsigned char>(y + 1);
      p[2] = static_cast<unsigned char>(x + 1);
    }
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, dx, dy, dw, dh, src.dc, sx, sy, sw, sh, SRCCOPY);
  GdiFlush();
  std::printf("stretch %d %d %d %d %d %d %d %d %d %d %d %d\n", dstW, dstH, dx, dy, dw, dh, srcW,
              srcH, sx, sy, sw, sh);
  for (int y = 0; y < dstH; ++y) {
    for (int x = 0; x < dstW; ++x) {
      const unsigned char* p = dst.bits + y * dst.pitch + x * 3;
      if (p[0] == 171)
        std::printf(" %d,%d", p[2] - 1, p[1] - 1);
      else
        std::printf(" .");
    }
    std::printf("\n");
  }
  FreeDib(src);
  FreeDib(dst);
}

void DumpStretches() {
  Stretch(12, 5, 0, 0, 12, 5, 12, 5, 0, 0, 12, 5);     // same size
  Stretch(17, 9, 0, 0, 17, 9, 5, 3, 0, 0, 5, 3);       // enlarging, odd factors
  Stretch(7, 4, 0, 0, 7, 4, 19, 11, 0, 0, 19, 11);     // shrinking
  Stretch(9, 6, 1, 1, 7, 4, 13, 7, 2, 1, 9, 5);        // offsets both sides
  Stretch(10, 6, 0, 0, -10, 6, 10, 6, 0, 0, 10, 6);    // negative width at the left edge
  Stretch(10, 6, 10, 0, -10, 6, 10, 6, 0, 0, 10, 6);   // mirrored across the bitmap
  Stretch(10, 6, 9, 5, -9, -5, 4, 3, 0, 0, 4, 3);      // mirrored both ways, enlarging
  Stretch(14, 5, 12, 0, -9, 5, 6, 5, 0, 0, 6, 5);      // the curl: mirrored and enlarged
  Stretch(14, 5, 11, 0, -8, 5, 13, 5, 2, 0, 5, 5);     // the curl from a narrow strip
  Stretch(11, 7, 0, 0, 11, 7, 11, 7, 10, 6, -11, -7);  // negative source extents
  Stretch(11, 7, 0, 0, 11, 7, 6, 4, 5, 3, -6, -4);
  Stretch(12, 6, -5, 0, 23, 6, 9, 6, 0, 0, 9, 6);     // destination reaching out
  Stretch(12, 6, -12, -2, 40, 10, 8, 6, 2, 1, 4, 3);  // blown up, reaching out on both sides
  Stretch(12, 6, 0, 0, 12, 6, 10, 6, 6, 0, 8, 6);     // source reaching past the bitmap
  Stretch(12, 6, 0, 0, 12, 6, 10, 6, -3, -1, 9, 6);   // source starting before the bitmap
  Stretch(8, 5, 2, 1, 0, 3, 8, 5, 0, 0, 8, 5);        // empty destination
  Stretch(13, 1, 0, 0, 13, 1, 1, 1, 0, 0, 1, 1);      // one pixel spread
  Stretch(3, 2, 0, 0, 3, 2, 31, 17, 0, 0, 31, 17);    // strong shrink
  // Source rectangles partly outside the source bitmap, shrinking and enlarging.
  Stretch(10, 3, 0, 0, 10, 1, 10, 6, 0, -4, 10, 5);    // above, five rows into one
  Stretch(10, 6, 0, 0, 10, 3, 10, 6, 0, -4, 10, 9);    // above, shrinking
  Stretch(10, 6, 0, 1, 10, 4, 10, 6, 0, -3, 10, 12);   // above and below, shrinking
  Stretch(10, 6, 0, 0, 10, 2, 10, 6, 0, 3, 10, 7);     // below, shrinking
  Stretch(10, 3, 0, 2, 10, 1, 10, 6, 0, 5, 10, 4);     // below, four rows into one
  Stretch(8, 6, 0, 0, 3, 6, 10, 6, -5, 0, 9, 6);       // left, shrinking
  Stretch(8, 6, 0, 0, 1, 6, 10, 6, -4, 0, 5, 6);       // left, five columns into one
  Stretch(8, 6, 2, 0, 3, 6, 10, 6, 4, 0, 9, 6);        // right, shrinking
  Stretch(8, 12, 0, 0, 8, 11, 8, 6, 0, -2, 8, 5);      // above, enlarging
  Stretch(8, 12, 0, 1, 8, 11, 8, 6, 0, 3, 8, 5);       // below, enlarging
  Stretch(12, 5, 0, 0, 11, 5, 6, 5, -2, 0, 5, 5);      // left, enlarging
  Stretch(12, 5, 1, 0, 11, 5, 6, 5, 3, 0, 5, 5);       // right, enlarging
  Stretch(20, 10, 0, 0, 20, 1, 20, 10, 0, -4, 20, 5);  // an expanding piece's last step
}

// One axis at a time: the other axis copies two pixels one to one, so each line shows how
// GDI maps destination positions to source positions, clipping on both sides included.
void Map(bool vertical, int dstLen, int d, int dn, int srcLen, int s, int sn) {
  const int dw = vertical ? 2 : dstLen, dh = vertical ? dstLen : 2;
  const int sW = vertical ? 2 : srcLen, sH = vertical ? srcLen : 2;
  Dib src = MakeDib(sW, sH), dst = MakeDib(dw, dh);
  for (int y = 0; y < sH; ++y)
    for (int x = 0; x < sW; ++x) {
      unsigned char* p = src.bits + y * src.pitch + x * 3;
      p[0] = 171;
      p[1] = static_cast<unsigned char>(y + 1);
      p[2] = static_cast<unsigned char>(x + 1);
    }
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  if (vertical)
    StretchBlt(dst.dc, 0, d, 2, dn, src.dc, 0, s, 2, sn, SRCCOPY);
  else
    StretchBlt(dst.dc, d, 0, dn, 2, src.dc, s, 0, sn, 2, SRCCOPY);
  GdiFlush();
  std::printf("%c %d %d %d %d %d %d :", vertical ? 'v' : 'h', dstLen, d, dn, srcLen, s, sn);
  for (int i = 0; i < dstLen; ++i) {
    const unsigned char* p = vertical ? dst.bits + i * dst.pitch : dst.bits + i * 3;
    if (p[0] == 171)
      std::printf(" %d", (vertical ? p[1] : p[2]) - 1);
    else
      std::printf(" .");
  }
  std::printf("\n");
  FreeDib(src);
  FreeDib(dst);
}

void DumpMaps() {
  for (bool vertical : {false, true}) {
    for (int sn = 1; sn <= 12; ++sn)
      for (int dn = 1; dn <= 12; ++dn)
        for (int mirror = 0; mirror < 4; ++mirror) {
          const bool md = mirror & 1, ms = mirror & 2;
          Map(vertical, dn + 2, md ? dn : 1, md ? -dn : dn, sn, ms ? sn - 1 : 0, ms ? -sn : sn);
        }
    unsigned seed = 12345;
    auto next = [&seed](int lo, int hi) {
      seed = seed * 1103515245u + 12345u;
      return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
    };
    for (int i = 0; i < 300; ++i) {
      const int dstLen = next(1, 14), srcLen = next(1, 12);
      int dn = next(1, 26), sn = next(1, 20);
      if (next(0, 2) == 0) dn = -dn;
      if (next(0, 3) == 0) sn = -sn;
      Map(vertical, dstLen, next(-14, 16), dn, srcLen, next(-10, 14), sn);
    }
    // Runs shrunk to a single pixel from sources that reach past either end of the bitmap.
    for (int sn = 2; sn <= 6; ++sn)
      for (int s = 1 - sn; s < 4; ++s) Map(vertical, 3, 1, 1, 4, s, sn);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "regions") == 0) DumpRegions();
  if (argc > 1 && std::strcmp(argv[1], "stretch") == 0) DumpStretches();
  if (argc > 1 && std::strcmp(argv[1], "maps") == 0) DumpMaps();
  return 0;
}
