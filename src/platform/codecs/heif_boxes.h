#pragma once

#include "platform/codecs/byte_reader.h"

namespace codecs {

// True when a HEIF file (HEIC, AVIF) turns or mirrors its picture with irot or imir
// properties: a decoder that applies them has shown the picture upright, and an EXIF
// orientation in the same file must not turn it a second time.
bool HeifHasTransformProperties(Bytes file);

}  // namespace codecs
