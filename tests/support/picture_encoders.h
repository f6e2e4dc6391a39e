#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Test pictures in today's formats and classic ones with an ICC profile, written with the
// formats' own libraries (never with the decoders under test).
namespace testenc {

// Straight (not premultiplied) RGBA, rows top-down.
struct RgbaPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
};

RgbaPicture MakePicture(int width, int height, const std::vector<std::array<int, 4>>& rgba);

// Lossless unless said otherwise; icc empty for none.
std::string EncodeWebp(const RgbaPicture& picture, const std::string& icc = {});
// Frames of one size, 100 ms each.
std::string EncodeAnimatedWebp(const std::vector<RgbaPicture>& frames);

enum class HeifCodec { Hevc, Av1 };
struct HeifOptions {
  std::string Icc;
  int TurnProperty = 1;     // an orientation (1..8) written as irot/imir properties
  int ExifOrientation = 0;  // an EXIF block with this orientation, none for 0
  std::string Exif;         // an EXIF block (its TIFF structure) written as it is, if not empty
};
std::string EncodeHeif(HeifCodec codec, const RgbaPicture& picture,
                       const HeifOptions& options = {});

// One frame is a still picture; more make an animation.
std::string EncodeJxl(const std::vector<RgbaPicture>& frames, const std::string& icc = {});

// Opaque pictures (alpha ignored) carrying the profile.
std::string EncodePng(const RgbaPicture& picture, const std::string& icc);
std::string EncodeJpeg(const RgbaPicture& picture, const std::string& icc);  // quality 100
std::string EncodeTiff(const RgbaPicture& picture, const std::string& icc);

// A Display P3 profile (P3 primaries, D65, the sRGB tone curve) made with lcms2.
std::string DisplayP3Profile();

// lcms2's own sRGB profile.
std::string SrgbProfile();

// What lcms2 makes of 8-bit RGB in the profile's space as sRGB, perceptual intent.
std::array<int, 3> ProfileToSrgb(const std::string& icc, const std::array<int, 3>& rgb);

}  // namespace testenc
