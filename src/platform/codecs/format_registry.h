#pragma once

#include <optional>
#include <string>

namespace codecs {

// Families of picture formats; each registered extension belongs to one. The last three are
// today's formats (HEIF for HEIC, HEIF and AVIF).
// clang-format off
enum class Format {
  Bmp, Ico, Wmf, Emf, Jpeg, Gif, Tga, Tiff, Eps, Pcx, Rla, Sgi, Psd, Pnm, Cel, Pcd, Cut, Psp, Png,
  Webp, Heif, Jxl
};
// clang-format on

// The family of an upper-cased extension with its dot (".JPE"); none for unregistered ones.
std::optional<Format> FormatOfExtension(const std::string& upperExtension);

}  // namespace codecs
