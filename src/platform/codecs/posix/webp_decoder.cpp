/*
 * Decodes a WebP file with libwebp into a 24-bit bitmap over a background colour. The demuxer
 * supplies the canvas size, the ICC profile and the animation flag, and the flag selects the path:
 * a still is decoded whole, an animation gives only its first frame. On both paths opaque pixels
 * go straight into the bitmap, while pixels with alpha pass through an RGBA buffer. Profile
 * conversion comes before blending, so the background keeps its own colour.
 */
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"

namespace codecs {

namespace {

struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct IteratorReleaser {
  void operator()(WebPIterator* iterator) const { WebPDemuxReleaseIterator(iterator); }
};

// The profile stays valid while the demuxer lives.
Bytes IccProfile(const WebPDemuxer* demux) {
  WebPChunkIterator chunk;
  // Chunks are counted from 1. Without a profile the empty result makes SrgbConversion do nothing.
  if (!WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) return {};
  const Bytes profile(chunk.chunk.bytes, chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return profile;
}

// The first frame as the animation starts: the frame at its place on a transparent canvas. It
// is decoded on its own, straight onto the picture, so that the canvas costs no more than the
// picture does: a file of a few bytes may declare a large canvas, and the other frames are
// never looked at.
bool DecodeFirstFrame(const WebPDemuxer* demux, Bytes profile, raster::Color background,
                      raster::Bitmap24& out) {
  WebPIterator frame;
  // Frame numbers start at 1; to libwebp, 0 would mean the last frame.
  if (!WebPDemuxGetFrame(demux, 1, &frame)) return false;
  // Takes over only after the frame was found, so each return below releases the iterator.
  std::unique_ptr<WebPIterator, IteratorReleaser> release(&frame);
  const int width = frame.width, height = frame.height;
  // The frame has to lie inside the canvas because libwebp writes directly at its corner.
  // Subtracting the offset avoids overflow in a sum: on a canvas 100 wide with offset 40, width 60
  // passes and 61 is refused.
  if (frame.x_offset < 0 || frame.y_offset < 0 || width <= 0 || height <= 0 ||
      width > out.Width() - frame.x_offset || height > out.Height() - frame.y_offset) {
    return false;
  }
  // Fills the whole canvas first, since the frame may cover only part of it.
  out.Fill(background);
  const std::size_t pitch = static_cast<std::size_t>(out.Pitch());
  std::uint8_t* corner =
      out.Scanline(frame.y_offset) + static_cast<std::size_t>(frame.x_offset) * 3;
  if (!frame.has_alpha) {
    // The last row counts without the rest of its pitch, so the size given to libwebp stops at the
    // frame's last pixel. With pitch 300, width 10 and height 5 that is 4 * 300 + 30 = 1230 bytes.
    const std::size_t size = pitch * (height - 1) + static_cast<std::size_t>(width) * 3;
    if (!WebPDecodeBGRInto(frame.fragment.bytes, frame.fragment.size, corner, size, out.Pitch())) {
      return false;
    }
    // Touches only the frame's rectangle; the filled background around it is left alone.
    SrgbConversion(profile, PixelLayout::Bgr).Convert(corner, width, height, pitch);
    return true;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> rgba(stride * height);
  if (!WebPDecodeRGBAInto(frame.fragment.bytes, frame.fragment.size, rgba.data(), rgba.size(),
                          static_cast<int>(stride))) {
    return false;
  }
  // The colours here are not multiplied by alpha, so they can be converted as they are and blended
  // afterwards.
  SrgbConversion(profile, PixelLayout::Rgba).Convert(rgba.data(), width, height, stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgba.data() + y * stride;
    std::uint8_t* dst = corner + y * pitch;
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
      PutBlended(dst, src[0], src[1], src[2], src[3], background);
    }
  }
  return true;
}

bool DecodeStill(const WebPData& data, Bytes profile, raster::Color background,
                 raster::Bitmap24& out) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(data.bytes, data.size, &config.input) != VP8_STATUS_OK) {
    return false;
  }
  // The bitmap was sized from the demuxer's canvas, and the buffer sizes below come from it, so
  // the bitstream has to agree on both dimensions.
  if (config.input.width != out.Width() || config.input.height != out.Height()) return false;
  WebPRGBABuffer& buffer = config.output.u.RGBA;
  // libwebp writes into memory owned by this function or the bitmap and does not free it, so the
  // output buffer needs no release on any return.
  config.output.is_external_memory = 1;
  // Stays empty for an opaque picture, which saves a second copy of the pixels.
  std::vector<std::uint8_t> rgba;
  if (config.input.has_alpha) {
    rgba.resize(static_cast<std::size_t>(out.Width()) * 4 * out.Height());
    config.output.colorspace = MODE_RGBA;
    buffer.rgba = rgba.data();
    buffer.stride = out.Width() * 4;
    buffer.size = rgba.size();
  } else {  // straight into the picture
    config.output.colorspace = MODE_BGR;
    buffer.rgba = out.Scanline(0);
    buffer.stride = out.Pitch();
    buffer.size = static_cast<std::size_t>(out.Pitch()) * out.Height();
  }
  if (WebPDecode(data.bytes, data.size, &config) != VP8_STATUS_OK) return false;
  if (config.input.has_alpha) {
    // The conversion lives just for this statement. The alpha bytes pass through it unchanged and
    // are used by the blending that follows.
    SrgbConversion(profile, PixelLayout::Rgba)
        .Convert(rgba.data(), out.Width(), out.Height(), buffer.stride);
    PutBlendedRows(rgba.data(), buffer.stride, background, out);
  } else {
    SrgbConversion(profile, PixelLayout::Bgr)
        .Convert(out.Scanline(0), out.Width(), out.Height(), out.Pitch());
  }
  return true;
}

}  // namespace

bool DecodeWebp(Bytes file, raster::Color background, raster::Bitmap24& out) {
  // Only a view: the file's bytes have to outlive the demuxer, which reads from them without
  // copying.
  const WebPData data{file.data(), file.size()};
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
  if (!demux) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
                       WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT))) {
    return false;
  }
  // Borrowed from the demuxer's data, hence used only while demux is alive.
  const Bytes profile = IccProfile(demux.get());
  const bool animated = (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
  if (!(animated ? DecodeFirstFrame(demux.get(), profile, background, picture)
                 : DecodeStill(data, profile, background, picture))) {
    return false;
  }
  // Reached only after a complete decode, so a failure leaves the caller's bitmap as it was.
  out = std::move(picture);
  return true;
}

}  // namespace codecs
