#pragma once

#include <optional>
#include <string>

namespace codecs {

// Families of picture formats; each registered extension belongs to one.
enum class Format {
  Bmp, Ico, Wmf, Emf, Jpeg, Gif, Tga, Tiff, Eps, Pcx, Rla, Sgi, Psd, Pnm, Cel, Pcd, Cut, Psp, Png,
  Webp, Heif, Jxl  // today's formats, beside the classic ones
};

// The family of an upper-cased extension with its dot (".JPE"); none for unregistered ones.
std::optional<Format> FormatOfExtension(const std::string& upperExtension);

}  // namespace codecs
