/*
 * Makes a plain progressive JPEG with libjpeg, then lengthens it by copying its last scan.
 * SlowJpeg combines both steps.
 */
#include "support/crafted_jpeg.h"

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace crafted {

std::string ProgressiveJpeg(int width, int height) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and leaves it to the caller, so it is freed below once its bytes
  // are copied.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 128);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

std::string WithRepeatedLastScan(const std::string& jpeg, int repeats) {
  // Searching for the marker is reliable, since JPEG puts a zero byte after any 0xFF inside scan
  // data. The original scan stays in, so 170 repeats make 171 copies.
  const std::size_t lastScan = jpeg.rfind("\xFF\xDA");
  const std::size_t end = jpeg.rfind("\xFF\xD9");
  const std::string scan = jpeg.substr(lastScan, end - lastScan);
  std::string crafted = jpeg.substr(0, end);
  for (int i = 0; i < repeats; ++i) crafted += scan;
  return crafted + "\xFF\xD9";
}

std::string SlowJpeg() { return WithRepeatedLastScan(ProgressiveJpeg(4000, 4000), 170); }

}  // namespace crafted
