#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/byte_reader.h"

// Pictures are shown as sRGB: a picture that carries an ICC profile of another colour space is
// converted when it is loaded, with lcms2. One conversion serves each decoder.
namespace codecs {

// Byte order of the pixels handed to the conversion; alpha bytes pass through unchanged.
enum class PixelLayout { Rgb, Bgr, Rgba, Bgra };

class SrgbConversion {
 public:
  // Nothing to do (Active() false) for an empty profile, one that describes sRGB already, one
  // that is not for RGB pixels, or one lcms2 cannot read: a damaged profile is ignored.
  SrgbConversion(Bytes iccProfile, PixelLayout layout);
  ~SrgbConversion();
  SrgbConversion(const SrgbConversion&) = delete;
  SrgbConversion& operator=(const SrgbConversion&) = delete;

  bool Active() const { return transform_ != nullptr; }

  // Converts rows of width pixels in place; rows are stride bytes apart.
  void Convert(std::uint8_t* pixels, int width, int height, std::size_t stride) const;

 private:
  void* transform_ = nullptr;
};

}  // namespace codecs
