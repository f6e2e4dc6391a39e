// Decodes the picture files named on the command line through the saver's decoders and
// prints, per file, its name, size and the colours (0xBBGGRR) of its four corners; a file
// that does not decode prints "failed". The Windows smoke test compares the lines.
#include <cstdio>
#include <string>

#include "platform/codecs/codecs.h"

namespace {

std::string UpperExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  for (char& c : ext) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return ext;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    raster::Bitmap24 picture;
    if (codecs::Decode(path, UpperExtension(path), 0xFFFFFF, picture) != codecs::DecodeResult::Decoded) {
      std::printf("%s failed\n", name.c_str());
      ++failures;
      continue;
    }
    const int r = picture.Width() - 1, b = picture.Height() - 1;
    std::printf("%s %dx%d %06X %06X %06X %06X\n", name.c_str(), picture.Width(), picture.Height(),
                picture.Pixel(0, 0), picture.Pixel(r, 0), picture.Pixel(0, b), picture.Pixel(r, b));
  }
  return failures == 0 ? 0 : 1;
}
