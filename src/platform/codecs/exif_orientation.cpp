/*
 * Finds the orientation by stepping through a JPEG's marker segments to the Exif one and handing
 * what follows its six-byte prefix to the TIFF walk, which scans one directory in the block's own
 * byte order. A missing block or entry gives 1, the upright value.
 */
#include "platform/codecs/exif_orientation.h"

#include <cstring>

namespace codecs {

namespace {

constexpr int kOrientationTag = 0x0112;
constexpr int kShortType = 3;

}  // namespace

// Reads IFD0 of the TIFF structure for the orientation entry.
int ExifBlockOrientation(Bytes tiff) {
  if (tiff.size() < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  ByteReader in(tiff, 4);
  auto u16 = [&] { return little ? in.U16LE() : in.U16BE(); };
  auto u32 = [&] { return little ? in.U32LE() : in.U32BE(); };
  // The offset counts from the start of the TIFF block, so callers must cut off any prefix first.
  in.Seek(u32());
  const int count = u16();
  for (int i = 0; i < count && in.Ok(); ++i) {
    const int tag = u16(), type = u16();
    u32();  // count
    const int value = u16();
    // A short fills the first half of the four-byte value field in either byte order; skipping the
    // rest completes the 12-byte entry.
    in.Skip(2);
    if (in.Ok() && tag == kOrientationTag && type == kShortType) return value;
  }
  return 1;
}

int JpegExifOrientation(Bytes jpeg) {
  ByteReader in(jpeg);
  if (in.U8() != 0xFF || in.U8() != 0xD8) return 1;
  while (in.Ok()) {
    if (in.U8() != 0xFF) return 1;
    const int marker = in.U8();
    if (marker == 0xD9 || marker == 0xDA) return 1;  // no EXIF block before the picture data
    // The length counts its own two bytes: 16 leaves 14 of payload.
    const int length = in.U16BE();
    if (length < 2) return 1;
    Bytes segment = in.Take(length - 2);
    if (marker == 0xE1 && segment.size() >= 6 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
      return ExifBlockOrientation(segment.subspan(6));
    }
  }
  return 1;
}

}  // namespace codecs
