// Writes a picture in one of today's formats with that format's own encoder, losslessly, for
// the scripts that need such files: encode_picture webp|heic|avif|jxl IN.ppm OUT. The input is
// a binary PPM (P6, maxval 255) as ImageMagick writes it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/picture_encoders.h"

namespace {

bool ReadPpm(const char* path, testenc::RgbaPicture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.Width >> picture.Height >> maxval;
  in.get();
  if (!in || magic != "P6" || maxval != 255 || picture.Width <= 0 || picture.Height <= 0)
    return false;
  const std::string rgb((std::istreambuf_iterator<char>(in)), {});
  if (rgb.size() < static_cast<std::size_t>(picture.Width) * picture.Height * 3) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(picture.Width) * picture.Height; ++i) {
    picture.Pixels.insert(picture.Pixels.end(), rgb.begin() + i * 3, rgb.begin() + i * 3 + 3);
    picture.Pixels.push_back(255);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  testenc::RgbaPicture picture;
  if (argc != 4 || !ReadPpm(argv[2], picture)) {
    std::fprintf(stderr, "usage: encode_picture webp|heic|avif|jxl IN.ppm OUT\n");
    return 2;
  }
  const std::string format = argv[1];
  std::string bytes;
  if (format == "webp") {
    bytes = testenc::EncodeWebp(picture);
  } else if (format == "heic") {
    bytes = testenc::EncodeHeif(testenc::HeifCodec::Hevc, picture);
  } else if (format == "avif") {
    bytes = testenc::EncodeHeif(testenc::HeifCodec::Av1, picture);
  } else if (format == "jxl") {
    bytes = testenc::EncodeJxl({picture});
  } else {
    std::fprintf(stderr, "unknown format %s\n", argv[1]);
    return 2;
  }
  std::ofstream(argv[3], std::ios::binary) << bytes;
  return 0;
}
