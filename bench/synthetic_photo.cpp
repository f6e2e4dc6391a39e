/*
 * Generates a picture row by row and hands each row to libjpeg, so only one row of pixels is held
 * here whatever the height. Colour ramps give the broad shapes and a small number generator seeded
 * from the tint adds grain, so the same arguments give the same pixels.
 */
#include "synthetic_photo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
// clang-format off
#include <jpeglib.h>
// clang-format on

void WriteSyntheticPhoto(const std::string& path, int width, int height, int tint) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal libjpeg error, which is why no later call is
  // checked. It must be set before the compressor is created.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Reads the input colour space set above and resets the quality, so it belongs between the two.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  std::uint32_t grain = 12345u + static_cast<std::uint32_t>(tint);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      grain = grain * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the noise runs from -8 to 7.
      const int noise = static_cast<int>(grain >> 28) - 8;
      const auto channel = [noise](int v) {
        return static_cast<JSAMPLE>(std::clamp(v + noise, 0, 255));
      };
      // The tint wraps before the noise is clamped: at the middle column a tint of 60 gives 127 +
      // 60 = 187, while a ramp value of 255 becomes 59.
      row[x * 3] = channel((x * 255 / width + tint) % 256);
      row[x * 3 + 1] = channel(y * 255 / height);
      row[x * 3 + 2] = channel(((x + y) / 24 + tint) % 256);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}
