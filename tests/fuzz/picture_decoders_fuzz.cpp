// Every picture decoder of this build on any file. An input is an upper-cased extension with
// its dot, a line feed, then the file's bytes (".PNG\n\x89PNG..."), so one target reaches each
// decoder through the same entry the show uses. The families left to the general imaging
// library are skipped: that library is fuzzed on its own, and its decoders are slow enough to
// starve the others here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/codecs/codecs.h"
#include "platform/codecs/format_registry.h"
#include "platform/os/files.h"
#include "scratch_folder.h"

namespace {

bool LeftToImagingLibrary(codecs::Format format) {
  switch (format) {
    case codecs::Format::Wmf:
    case codecs::Format::Emf:
    case codecs::Format::Rla:
    case codecs::Format::Pcd:
    case codecs::Format::Cut:
    case codecs::Format::Psp:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string::npos) return 0;
  const std::string extension = input.substr(0, lineEnd);
  const auto format = codecs::FormatOfExtension(extension);
  if (!format || LeftToImagingLibrary(*format)) return 0;

  const std::string path = ScratchFolder() + "picture" + extension;
  os::WriteFileBytes(path, input.substr(lineEnd + 1));
  raster::Bitmap24 picture;
  if (codecs::Decode(path, extension, 0x808080, picture) == codecs::DecodeResult::Decoded) {
    const long long pixels = static_cast<long long>(picture.Width()) * picture.Height();
    if (picture.Width() <= 0 || picture.Height() <= 0) Broken("decoded an empty picture");
    if (pixels > codecs::kMaxPixels) Broken("decoded a picture over the size bound");
  }

  // The same file again, scaled while it decodes to a size of another shape, as a show fits it.
  std::optional<codecs::DecodeScale> asked;
  const codecs::ScaleWhileDecoding scale = [&asked](int width, int height) {
    asked = codecs::DecodeScale{width / 3 + 1, height * 2 / 5 + 1};
    return asked;
  };
  raster::Bitmap24 fitted;
  bool scaled = false;
  if (codecs::DecodeScaled(path, extension, 0x808080, scale, fitted, scaled) ==
          codecs::DecodeResult::Decoded &&
      scaled && (!asked || fitted.Width() != asked->Width || fitted.Height() != asked->Height)) {
    Broken("scaled a picture to another size than asked");
  }
  return 0;
}
