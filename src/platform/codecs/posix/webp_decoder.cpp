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
struct AnimationDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The profile stays valid while the demuxer lives.
Bytes IccProfile(const WebPDemuxer* demux) {
  WebPChunkIterator chunk;
  if (!WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) return {};
  const Bytes profile(chunk.chunk.bytes, chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return profile;
}

// The first frame drawn on the transparent canvas, as the animation starts.
bool DecodeFirstFrame(const WebPData& data, Bytes profile, raster::Color background,
                      raster::Bitmap24& out) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimationDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) return false;
  const std::size_t stride = static_cast<std::size_t>(out.Width()) * 4;
  SrgbConversion(profile, PixelLayout::Rgba).Convert(canvas, out.Width(), out.Height(), stride);
  PutBlendedRows(canvas, stride, background, out);
  return true;
}

bool DecodeStill(const WebPData& data, Bytes profile, raster::Color background,
                 raster::Bitmap24& out) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(data.bytes, data.size, &config.input) != VP8_STATUS_OK) {
    return false;
  }
  if (config.input.width != out.Width() || config.input.height != out.Height()) return false;
  WebPRGBABuffer& buffer = config.output.u.RGBA;
  config.output.is_external_memory = 1;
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
  const WebPData data{file.data(), file.size()};
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
  if (!demux) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
                       WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT))) {
    return false;
  }
  const Bytes profile = IccProfile(demux.get());
  const bool animated = (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
  if (!(animated ? DecodeFirstFrame(data, profile, background, picture)
                 : DecodeStill(data, profile, background, picture))) {
    return false;
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
