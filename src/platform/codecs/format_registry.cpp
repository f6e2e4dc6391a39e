/*
 * Maps a file extension to its format family by searching one constant table from the top. The
 * comparison is exact and nothing is normalised here, so ".jpg" and "JPG" both find nothing while
 * ".JPG" gives Jpeg. The answer rests on the name alone; no file content is looked at.
 */
#include "platform/codecs/format_registry.h"

#include <array>
#include <string_view>

namespace codecs {

namespace {

// Extension only views its text. The table fills it from string literals, which live as long as
// the program, so no row owns memory.
struct Registration {
  std::string_view Extension;
  Format Family;
};

// The array's size is deduced from the rows, so adding one needs no count. Keep each extension
// unique: the first match wins, and a second row with the same text would never be reached.
constexpr std::array kRegistrations = {
    Registration{".BMP", Format::Bmp},   Registration{".DIB", Format::Bmp},
    Registration{".RLE", Format::Bmp},   Registration{".ICO", Format::Ico},
    Registration{".WMF", Format::Wmf},   Registration{".EMF", Format::Emf},
    Registration{".JPG", Format::Jpeg},  Registration{".JPEG", Format::Jpeg},
    Registration{".JPE", Format::Jpeg},  Registration{".JFIF", Format::Jpeg},
    Registration{".GIF", Format::Gif},   Registration{".TGA", Format::Tga},
    Registration{".VDA", Format::Tga},   Registration{".ICB", Format::Tga},
    Registration{".VST", Format::Tga},   Registration{".WIN", Format::Tga},
    Registration{".TIF", Format::Tiff},  Registration{".TIFF", Format::Tiff},
    Registration{".FAX", Format::Tiff},  Registration{".EPS", Format::Eps},
    Registration{".PCX", Format::Pcx},   Registration{".PCC", Format::Pcx},
    Registration{".SCR", Format::Pcx},   Registration{".RLA", Format::Rla},
    Registration{".RPF", Format::Rla},   Registration{".SGI", Format::Sgi},
    Registration{".RGB", Format::Sgi},   Registration{".RGBA", Format::Sgi},
    Registration{".BW", Format::Sgi},    Registration{".PSD", Format::Psd},
    Registration{".PDD", Format::Psd},   Registration{".PPM", Format::Pnm},
    Registration{".PGM", Format::Pnm},   Registration{".PBM", Format::Pnm},
    Registration{".CEL", Format::Cel},   Registration{".PIC", Format::Cel},
    Registration{".PCD", Format::Pcd},   Registration{".CUT", Format::Cut},
    Registration{".PSP", Format::Psp},   Registration{".PNG", Format::Png},
    Registration{".WEBP", Format::Webp}, Registration{".HEIC", Format::Heif},
    Registration{".HEIF", Format::Heif}, Registration{".AVIF", Format::Heif},
    Registration{".JXL", Format::Jxl},
};

}  // namespace

// The whole text has to match, so ".TIF" does not catch ".TIFF", and an empty string finds no row.
std::optional<Format> FormatOfExtension(const std::string& upperExtension) {
  for (const Registration& r : kRegistrations) {
    if (r.Extension == upperExtension) return r.Family;
  }
  return std::nullopt;
}

}  // namespace codecs
