#include <jxl/decode.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"

namespace codecs {

namespace {

// libjxl hands every stage of its work to a runner; this one runs it on the calling thread and
// stops it once the decode is out of time, which makes the decoder fail.
JxlParallelRetCode RunInTime(void*, void* jpegxlOpaque, JxlParallelRunInit init,
                             JxlParallelRunFunction func, std::uint32_t start, std::uint32_t end) {
  if (const JxlParallelRetCode failed = init(jpegxlOpaque, 1); failed != 0) return failed;
  for (std::uint32_t i = start; i < end; ++i) {
    if (DecodeTimeUp()) return JXL_PARALLEL_RET_RUNNER_ERROR;
    func(jpegxlOpaque, i, 0);
  }
  return 0;
}

struct DecoderDeleter {
  void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};

// Receives the first frame run by run: each run is turned to sRGB and laid onto the background
// in the picture, so no second picture-sized buffer is needed.
struct Receiver {
  raster::Bitmap24* Picture = nullptr;
  raster::Color Background = 0;
  std::unique_ptr<SrgbConversion> Conversion;
  std::vector<std::uint8_t> Run;
};

void ReceiveRun(void* opaque, std::size_t x, std::size_t y, std::size_t count, const void* pixels) {
  auto* r = static_cast<Receiver*>(opaque);
  raster::Bitmap24& picture = *r->Picture;
  if (y >= static_cast<std::size_t>(picture.Height()) ||
      x >= static_cast<std::size_t>(picture.Width()) || count > picture.Width() - x) {
    return;
  }
  r->Run.assign(static_cast<const std::uint8_t*>(pixels),
                static_cast<const std::uint8_t*>(pixels) + count * 4);
  if (r->Conversion) r->Conversion->Convert(r->Run.data(), static_cast<int>(count), 1, count * 4);
  std::uint8_t* dst = picture.Scanline(static_cast<int>(y)) + x * 3;
  for (std::size_t i = 0; i < count; ++i, dst += 3) {
    const std::uint8_t* p = r->Run.data() + i * 4;
    PutBlended(dst, p[0], p[1], p[2], p[3], r->Background);
  }
}

std::vector<std::uint8_t> PixelProfile(const JxlDecoder* decoder, const JxlPixelFormat& format) {
  std::size_t size = 0;
  if (JxlDecoderGetICCProfileSize(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
      JXL_DEC_SUCCESS) {
    return {};
  }
  std::vector<std::uint8_t> profile(size);
  if (JxlDecoderGetColorAsICCProfile(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                     profile.data(), profile.size()) != JXL_DEC_SUCCESS) {
    return {};
  }
  return profile;
}

}  // namespace

bool DecodeJxl(Bytes file, raster::Color background, raster::Bitmap24& out) {
  std::unique_ptr<JxlDecoder, DecoderDeleter> decoder(JxlDecoderCreate(nullptr));
  if (!decoder ||
      JxlDecoderSetParallelRunner(decoder.get(), RunInTime, nullptr) != JXL_DEC_SUCCESS ||
      JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                   JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), file.data(), file.size()) != JXL_DEC_SUCCESS) {
    return false;
  }
  JxlDecoderCloseInput(decoder.get());
  // Straight alpha, the stored orientation applied, animation frames drawn onto the canvas.
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  raster::Bitmap24 picture;
  Receiver receiver{&picture, background, nullptr, {}};
  for (;;) {
    if (DecodeTimeUp()) return false;
    switch (JxlDecoderProcessInput(decoder.get())) {
      case JXL_DEC_BASIC_INFO: {
        JxlBasicInfo info;
        if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) return false;
        const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
        if (!AllocatePicture(picture, turned ? info.ysize : info.xsize,
                             turned ? info.xsize : info.ysize)) {
          return false;
        }
        break;
      }
      case JXL_DEC_COLOR_ENCODING: {
        const std::vector<std::uint8_t> profile = PixelProfile(decoder.get(), format);
        auto conversion = std::make_unique<SrgbConversion>(Bytes(profile.data(), profile.size()),
                                                           PixelLayout::Rgba);
        if (conversion->Active()) receiver.Conversion = std::move(conversion);
        break;
      }
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
        if (picture.IsEmpty() || JxlDecoderSetImageOutCallback(decoder.get(), &format, ReceiveRun,
                                                               &receiver) != JXL_DEC_SUCCESS) {
          return false;
        }
        break;
      case JXL_DEC_FULL_IMAGE:  // the first frame is all that is shown
        out = std::move(picture);
        return true;
      default:  // an error, a file cut short, or one that ends without a frame
        return false;
    }
  }
}

}  // namespace codecs
