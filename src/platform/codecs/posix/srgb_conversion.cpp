/*
 * Turns an embedded RGB profile into an lcms2 transform to sRGB and runs it over pixel rows in
 * place. The constructor does the deciding: each early return leaves transform_ null, the one
 * state that Convert and the destructor test, so a picture without a usable or needed conversion
 * passes through unchanged. Both profiles are needed only while the transform is built and are
 * closed when the constructor ends.
 */
#include "platform/codecs/posix/srgb_conversion.h"

#include <lcms2.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace codecs {

namespace {

// A profile larger than this is refused: real RGB profiles take a few kilobytes, and lcms2
// would otherwise build whatever tables a hostile one declares.
constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// With the messages dropped, a profile lcms2 cannot read shows only as a null result, which the
// constructor tests.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}

cmsUInt32Number FormatOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgb:
      return TYPE_RGB_8;
    case PixelLayout::Bgr:
      return TYPE_BGR_8;
    case PixelLayout::Rgba:
      return TYPE_RGBA_8;
    case PixelLayout::Bgra:
      return TYPE_BGRA_8;
  }
  return TYPE_RGB_8;
}

// A tag missing from either profile counts as a difference, so the picture is converted. The
// tolerance absorbs rounding in stored values: 0.4360 against 0.4375 matches, 0.4360 against
// 0.4385 does not.
bool SameColorant(cmsHPROFILE a, cmsHPROFILE b, cmsTagSignature tag) {
  const auto* x = static_cast<const cmsCIEXYZ*>(cmsReadTag(a, tag));
  const auto* y = static_cast<const cmsCIEXYZ*>(cmsReadTag(b, tag));
  return x != nullptr && y != nullptr && std::fabs(x->X - y->X) < 0.002 &&
         std::fabs(x->Y - y->Y) < 0.002 && std::fabs(x->Z - y->Z) < 0.002;
}

bool SameCurve(cmsHPROFILE a, cmsHPROFILE b, cmsTagSignature tag) {
  const auto* x = static_cast<const cmsToneCurve*>(cmsReadTag(a, tag));
  const auto* y = static_cast<const cmsToneCurve*>(cmsReadTag(b, tag));
  if (x == nullptr || y == nullptr) return false;
  // Compares at 17 points from 0 to 1. Sixteenths are exact in a float, so the last step lands on
  // 1.0 and is tested too. The limit of 0.002 is about half a step of an 8-bit value.
  for (float v = 0; v <= 1.0f; v += 1.0f / 16) {
    if (std::fabs(cmsEvalToneCurveFloat(x, v) - cmsEvalToneCurveFloat(y, v)) > 0.002f) return false;
  }
  return true;
}

// Cameras and editors mostly embed sRGB itself: such pictures skip the conversion, which
// would only cost time and rounding.
bool DescribesSrgb(cmsHPROFILE profile, cmsHPROFILE srgb) {
  if (!cmsIsMatrixShaper(profile)) return false;
  return SameColorant(profile, srgb, cmsSigRedColorantTag) &&
         SameColorant(profile, srgb, cmsSigGreenColorantTag) &&
         SameColorant(profile, srgb, cmsSigBlueColorantTag) &&
         SameCurve(profile, srgb, cmsSigRedTRCTag) && SameCurve(profile, srgb, cmsSigGreenTRCTag) &&
         SameCurve(profile, srgb, cmsSigBlueTRCTag);
}

}  // namespace

SrgbConversion::SrgbConversion(Bytes iccProfile, PixelLayout layout) {
  if (iccProfile.empty() || iccProfile.size() > kMaxProfileBytes) return;
  static std::once_flag quiet;
  // The handler belongs to the default context that all lcms2 calls here share, so one setting
  // serves the whole process and call_once keeps threads from racing on it.
  std::call_once(quiet, [] { cmsSetLogErrorHandler(Quiet); });
  Profile source(
      cmsOpenProfileFromMem(iccProfile.data(), static_cast<cmsUInt32Number>(iccProfile.size())));
  if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData) return;
  // A device link already holds a complete transform between two devices and cannot act as the
  // source half of a pair.
  if (cmsGetDeviceClass(source.get()) == cmsSigLinkClass) return;
  Profile srgb(cmsCreate_sRGBProfile());
  if (!srgb || DescribesSrgb(source.get(), srgb.get())) return;
  const cmsUInt32Number format = FormatOf(layout);
  // One format for both ends is what lets Convert write over its own input. If creation fails,
  // transform_ stays null and the picture keeps its colours.
  transform_ = cmsCreateTransform(source.get(), format, srgb.get(), format, INTENT_PERCEPTUAL,
                                  cmsFLAGS_COPY_ALPHA);
}

SrgbConversion::~SrgbConversion() {
  if (transform_ != nullptr) cmsDeleteTransform(transform_);
}

void SrgbConversion::Convert(std::uint8_t* pixels, int width, int height,
                             std::size_t stride) const {
  if (transform_ == nullptr || width <= 0 || height <= 0) return;
  cmsDoTransformLineStride(transform_, pixels, pixels, static_cast<cmsUInt32Number>(width),
                           static_cast<cmsUInt32Number>(height),
                           static_cast<cmsUInt32Number>(stride),
                           static_cast<cmsUInt32Number>(stride), 0, 0);
}

}  // namespace codecs
