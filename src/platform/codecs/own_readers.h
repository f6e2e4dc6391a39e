#pragma once

#include "platform/codecs/byte_reader.h"
#include "platform/raster/bitmap24.h"

// Readers of the simpler formats, written here so both targets decode them alike. Each takes
// the whole file and fills out, or answers false for a file it cannot read.
namespace codecs {

bool DecodeBmp(Bytes file, raster::Bitmap24& out);  // BMP, DIB, RLE: opaque
bool DecodeIco(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodeTga(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodePcx(Bytes file, raster::Bitmap24& out);
bool DecodeSgi(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodePnm(Bytes file, raster::Bitmap24& out);
bool DecodePsd(Bytes file, raster::Color background, raster::Bitmap24& out);  // composite image
bool DecodeCel(Bytes file, raster::Bitmap24& out);  // Autodesk Animator CEL/PIC
bool DecodeEpsPreview(Bytes file, raster::Color background, raster::Bitmap24& out);

}  // namespace codecs
