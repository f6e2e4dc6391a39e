#pragma once

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/codecs.h"
#include "platform/codecs/format_registry.h"
#include "platform/raster/bitmap24.h"

// Decoders each target provides from its own libraries: posix/ on the codec libraries,
// win32/ on the Windows Imaging Component. Each takes the whole file and fills out, or
// answers false for a file it cannot read.
namespace codecs {

bool DecodeJpeg(Bytes file, raster::Bitmap24& out);  // EXIF orientation applied
// The same, scaled as it is decoded where the decoder can and the picture is upright; scaled
// tells which (see DecodeScaled).
bool DecodeJpegScaled(Bytes file, const ScaleWhileDecoding& scale, raster::Bitmap24& out,
                      bool& scaled);
bool DecodeGif(Bytes file, raster::Color background, raster::Bitmap24& out);  // first image
bool DecodePng(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodeTiff(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodeWebp(Bytes file, raster::Color background, raster::Bitmap24& out);  // first frame
// HEIC, HEIF and AVIF: the primary image, turned upright.
bool DecodeHeif(Bytes file, raster::Color background, raster::Bitmap24& out);
bool DecodeJxl(Bytes file, raster::Color background, raster::Bitmap24& out);  // first frame

// The formats only a general imaging library reads (metafiles, RLA, Photo-CD, Dr. Halo, Paint
// Shop Pro); UnknownFormat when this target has no decoder for the family.
DecodeResult DecodeWithImagingLibrary(Format format, Bytes file, raster::Color background,
                                      raster::Bitmap24& out);

}  // namespace codecs
