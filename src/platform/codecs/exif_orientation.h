#pragma once

#include "platform/codecs/byte_reader.h"

namespace codecs {

// The orientation (1..8) a JPEG file's EXIF block gives, read without a library for targets
// whose decoder does not report it; 1 when the file has none.
int JpegExifOrientation(Bytes jpeg);

// The orientation (1..8) an EXIF block's TIFF structure ("II*\0" or "MM\0*" first) gives; 1
// when it gives none.
int ExifBlockOrientation(Bytes tiff);

}  // namespace codecs
