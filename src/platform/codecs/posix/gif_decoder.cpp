/*
 * Decodes the first image of an in-memory GIF with giflib, as a still picture on its logical
 * screen. The library pulls bytes through a callback that advances the position in Source.
 * DecodeGif walks the records in file order, lets extensions before the image set the transparent
 * index, then draws at the first image descriptor and stops. Source must outlive the GifFile,
 * since the library keeps a pointer to it.
 */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <gif_lib.h>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"

namespace codecs {

namespace {

struct Source {
  Bytes File;
  std::size_t Position = 0;
};

int ReadFromSource(GifFileType* gif, GifByteType* data, int length) {
  auto* src = static_cast<Source*>(gif->UserData);
  // Position never passes the end, so the subtraction cannot wrap. Near the end the count comes
  // out short, which giflib treats as a failed read.
  const std::size_t n = std::min<std::size_t>(length, src->File.size() - src->Position);
  std::memcpy(data, src->File.data() + src->Position, n);
  src->Position += n;
  return static_cast<int>(n);
}

// Owns the giflib handle and closes it on every return path. Copying is deleted because two owners
// would close it twice. A failed open leaves it null, so test Get() before use.
class GifFile {
 public:
  explicit GifFile(Source& src) {
    int error = 0;
    gif_ = DGifOpen(&src, ReadFromSource, &error);
  }
  ~GifFile() {
    int error = 0;
    if (gif_ != nullptr) DGifCloseFile(gif_, &error);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  GifFileType* operator->() const { return gif_; }
  GifFileType* Get() const { return gif_; }

 private:
  GifFileType* gif_ = nullptr;
};

// Reads one extension; a graphic control extension may name the transparent colour index.
bool ReadExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  bool ok = DGifGetExtension(gif, &code, &block) == GIF_OK;
  // The sub-blocks are read up to the terminator even when unused; otherwise the next record would
  // be looked for in the middle of this one.
  while (ok && block != nullptr) {
    // giflib puts the block's length in byte 0. Bit 0 of the flags says whether the index in byte
    // 4 counts.
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4 && (block[1] & 1)) transparent = block[4];
    // Clearing the code keeps later sub-blocks from being taken for control data.
    code = 0;
    ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
  }
  return ok;
}

// Draws the first image of the file onto the logical screen, which starts in the background
// colour: uncovered and transparent pixels both show it.
bool DrawFirstImage(GifFileType* gif, int transparent, raster::Color background,
                    raster::Bitmap24& out) {
  if (DGifGetImageDesc(gif) != GIF_OK) return false;
  const GifImageDesc& desc = gif->Image;
  // An image's own colour map takes precedence over the screen's.
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr || !SizeAllowed(desc.Width, desc.Height)) return false;
  // The picture grows to hold an image that reaches past the screen, so drawRow stays inside it: a
  // screen 100 wide with an image 20 wide at 90 gives 110.
  const long long width = std::max<long long>(gif->SWidth, desc.Left + desc.Width);
  const long long height = std::max<long long>(gif->SHeight, desc.Top + desc.Height);
  if (!AllocatePicture(out, width, height)) return false;
  out.Fill(background);
  std::vector<GifPixelType> line(desc.Width);
  auto drawRow = [&](int row) {
    std::uint8_t* dst = out.Scanline(desc.Top + row) + desc.Left * 3;
    for (int x = 0; x < desc.Width; ++x, dst += 3) {
      const int index = line[x];
      if (index == transparent) continue;
      if (index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        PutOpaque(dst, c.Red, c.Green, c.Blue);
      } else {
        PutOpaque(dst, 0, 0, 0);
      }
    }
  };
  if (desc.Interlace) {
    // Interlaced rows arrive in four passes. With 10 rows the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
        drawRow(row);
      }
    }
  } else {
    for (int row = 0; row < desc.Height; ++row) {
      if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
      drawRow(row);
    }
  }
  return true;
}

}  // namespace

bool DecodeGif(Bytes file, raster::Color background, raster::Bitmap24& out) {
  Source src{file, 0};
  GifFile gif(src);
  if (gif.Get() == nullptr) return false;
  // No colour index is negative, so -1 leaves every pixel opaque.
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.Get(), &type) != GIF_OK) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif.Get(), transparent)) return false;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      // Drawing into a local picture leaves out untouched when a line fails.
      raster::Bitmap24 picture;
      if (!DrawFirstImage(gif.Get(), transparent, background, picture)) return false;
      out = std::move(picture);
      return true;
    } else {
      return false;  // the file ends before its first image
    }
  }
}

}  // namespace codecs
