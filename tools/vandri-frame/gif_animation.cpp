/*
 * Writes a list of bitmaps as a looping GIF through giflib. WriteGifAnimation opens the file,
 * writes the screen description and the loop extension, then hands each bitmap to PutFrame, which
 * reduces it to 256 colours and writes it with its delay. The order of the calls is the order of
 * the blocks in the file.
 */
#include "gif_animation.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// Closes the file on every early return. After closing it itself, WriteGifAnimation sets gif to
// null so that it is not closed twice.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif) EGifCloseFile(gif, &error);
  }
};

bool PutLoopForever(GifFileType* gif) {
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop[] = {1, 0, 0};  // sub-block 1: repeat count 0, for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const raster::Bitmap24& frame, int delayMs) {
  const int w = frame.Width(), h = frame.Height();
  const std::size_t count = static_cast<std::size_t>(w) * h;
  // The quantizer wants one plane per colour, so the BGR pixels are split up first.
  std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* p = frame.Scanline(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      blue[at] = p[0];
      green[at] = p[1];
      red[at] = p[2];
    }
  }
  int colours = 256;
  GifColorType palette[256] = {};
  if (GifQuantizeBuffer(w, h, &colours, red.data(), green.data(), blue.data(), indices.data(),
                        palette) != GIF_OK) {
    return false;
  }
  // The map is made with 256 entries whatever number the quantizer needed, since giflib accepts
  // only powers of two; unused entries stay black.
  ColorMapObject* map = GifMakeMapObject(256, palette);
  if (!map) return false;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  // GIF counts delays in hundredths of a second, so the value is rounded: 30 ms gives 3 and 1000
  // ms gives 100.
  control.DelayTime = (delayMs + 5) / 10;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType controlBytes[4];
  EGifGCBToExtension(&control, controlBytes);
  // The control block applies to the image that follows it, so it has to be written first.
  bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, controlBytes) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) {
    ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * w, w) == GIF_OK;
  }
  GifFreeMapObject(map);
  return ok;
}

}  // namespace

bool WriteGifAnimation(const std::string& path, const std::vector<raster::Bitmap24>& frames,
                       int frameDelayMs, int lastFrameDelayMs) {
  if (frames.empty()) return false;
  int error = 0;
  GifCloser file{EGifOpenFileName(path.c_str(), false, &error)};
  if (!file.gif) return false;
  // Extensions such as the loop and the delays need the GIF89 version, which is set before the
  // screen description writes the header.
  EGifSetGifVersion(file.gif, true);
  if (EGifPutScreenDesc(file.gif, frames[0].Width(), frames[0].Height(), 8, 0, nullptr) != GIF_OK ||
      !PutLoopForever(file.gif)) {
    return false;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int delay = i + 1 == frames.size() ? lastFrameDelayMs : frameDelayMs;
    if (!PutFrame(file.gif, frames[i], delay)) return false;
  }
  // Closed here and not by the destructor, because closing can fail too and its result decides
  // whether the file counts as written.
  const int closed = EGifCloseFile(file.gif, &error);
  file.gif = nullptr;
  return closed == GIF_OK;
}
