#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <magick/api.h>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"

// GraphicsMagick reads the formats no smaller library covers.
namespace codecs {

namespace {

const char* CoderOf(Format format) {
  switch (format) {
    case Format::Wmf: return "WMF";
    case Format::Rla: return "RLA";
    case Format::Pcd: return "PCD";
    case Format::Cut: return "CUT";
    default: return nullptr;  // EMF and Paint Shop Pro have no decoder here
  }
}

// No picture may start a program (GraphicsMagick's delegates, such as Ghostscript) or fetch
// an address; reading its own configuration and fonts stays allowed.
MagickPassFail ConfirmAccess(const ConfirmAccessMode mode, const char*, ExceptionInfo*) {
  return mode == FileReadConfirmAccessMode || mode == FileWriteConfirmAccessMode ? MagickPass
                                                                                 : MagickFail;
}

// A metafile of a few hundred bytes may ask for a canvas of any size and for any amount of
// drawing on it: GraphicsMagick's work is bounded in memory (no pixel cache spilling to disk),
// threads and time, and a picture that passes a bound fails as damaged.
constexpr magick_int64_t kMaxMemoryBytes = 1024LL * 1024 * 1024;
constexpr magick_int64_t kMaxReadBytes = 512LL * 1024 * 1024;

MagickPassFail StopWhenOutOfTime(const char*, const magick_int64_t, const magick_uint64_t,
                                 ExceptionInfo* exception) {
  if (!DecodeTimeUp()) return MagickPass;
  ThrowException(exception, ResourceLimitError, "decoding takes too long", nullptr);
  return MagickFail;
}

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitializeMagick(nullptr);
    SetMagickResourceLimit(PixelsResource, kMaxPixels);
    MagickSetConfirmAccessHandler(ConfirmAccess);
    SetMagickResourceLimit(MemoryResource, kMaxMemoryBytes);
    SetMagickResourceLimit(MapResource, kMaxMemoryBytes);
    SetMagickResourceLimit(DiskResource, 0);
    SetMagickResourceLimit(ReadResource, kMaxReadBytes);
    SetMagickResourceLimit(ThreadsResource, 1);
    SetMonitorHandler(StopWhenOutOfTime);
  });
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct ImageDeleter {
  void operator()(Image* image) const { DestroyImageList(image); }
};
struct InfoDeleter {
  void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};

}  // namespace

DecodeResult DecodeWithImagingLibrary(Format format, Bytes file, raster::Color background,
                                      raster::Bitmap24& out) {
  const char* coder = CoderOf(format);
  if (coder == nullptr) return DecodeResult::UnknownFormat;
  InitializeOnce();
  ExceptionInfo exception;
  GetExceptionInfo(&exception);
  // The coder's own reader is called on a stream of the bytes: going through a file name lets
  // GraphicsMagick guess the format from the content (a "WMF:picture" it finds in the working
  // folder is a file, not a prefix) and hand a PostScript picture to Ghostscript.
  const MagickInfo* reader = GetMagickInfo(coder, &exception);
  std::unique_ptr<std::FILE, FileCloser> stream(
      file.empty() ? nullptr : fmemopen(const_cast<std::uint8_t*>(file.data()), file.size(), "rb"));
  std::unique_ptr<ImageInfo, InfoDeleter> info(CloneImageInfo(nullptr));
  std::unique_ptr<Image, ImageDeleter> image;
  if (reader != nullptr && reader->decoder != nullptr && stream && info) {
    std::snprintf(info->magick, sizeof info->magick, "%s", coder);
    std::snprintf(info->filename, sizeof info->filename, "picture");
    info->affirm = MagickTrue;
    info->file = stream.get();
    info->subimage = 0;
    info->subrange = 1;
    image.reset(reader->decoder(info.get(), &exception));
  }
  bool decoded = image != nullptr && exception.severity < ErrorException &&
                 AllocatePicture(out, image->columns, image->rows);
  if (decoded) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image->columns) * 4);
    for (unsigned long y = 0; decoded && y < image->rows; ++y) {
      decoded = DispatchImage(image.get(), 0, static_cast<long>(y), image->columns, 1, "RGBA",
                              CharPixel, row.data(), &exception) == MagickPass;
      std::uint8_t* dst = out.Scanline(static_cast<int>(y));
      for (unsigned long x = 0; decoded && x < image->columns; ++x) {
        const std::uint8_t* p = row.data() + x * 4;
        PutBlended(dst + x * 3, p[0], p[1], p[2], image->matte ? p[3] : 255, background);
      }
    }
  }
  DestroyExceptionInfo(&exception);
  return decoded ? DecodeResult::Decoded : DecodeResult::Damaged;
}

}  // namespace codecs
