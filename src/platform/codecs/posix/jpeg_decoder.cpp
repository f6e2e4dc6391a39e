#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <libexif/exif-data.h>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"
#include "platform/raster/resample.h"

namespace codecs {

namespace {

// A progressive file may hold any number of scans, and each one is a pass over the whole
// picture: real ones have a few dozen at most. The budget bounds the passes over all pixels,
// so that a small file cannot ask for a thousand passes over a hundred million pixels.
constexpr int kMaxScans = 1000;
constexpr long long kMaxScanPixels = 3'000'000'000LL;
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Escape;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->Escape, 1);
}

// Warnings stay quiet, except that a file cut short fails instead of showing grey rows.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  if (DecodeTimeUp()) OnError(cinfo);
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (!d->is_decompressor) return;
  const long long pixels = static_cast<long long>(d->image_width) * d->image_height;
  if (d->input_scan_number > kMaxScans || d->input_scan_number * pixels > kMaxScanPixels) {
    OnError(cinfo);
  }
}

int ExifOrientation(j_decompress_ptr cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_APP0 + 1 || m->data_length < 6) continue;
    ExifData* exif = exif_data_new_from_data(m->data, m->data_length);
    if (exif == nullptr) continue;
    int orientation = 1;
    if (ExifEntry* e = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
        e != nullptr && e->format == EXIF_FORMAT_SHORT && e->components >= 1) {
      orientation = exif_get_short(e->data, exif_data_get_byte_order(exif));
    }
    exif_data_unref(exif);
    return orientation;
  }
  return 1;
}

// Adobe writes CMYK inverted (0 = full ink); the colour is then simply C*K, M*K, Y*K.
void PutCmykRow(const JSAMPLE* src, std::uint8_t* dst, int width, bool inverted) {
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    int c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    PutOpaque(dst, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
  }
}

// The ICC profile, which the file may spread over several APP2 markers.
void ReadProfile(j_decompress_ptr cinfo, std::vector<std::uint8_t>& profile) {
  JOCTET* data = nullptr;
  unsigned int length = 0;
  if (!jpeg_read_icc_profile(cinfo, &data, &length)) return;
  profile.assign(data, data + length);
  std::free(data);
}

// Where the decoded rows go: the whole picture, or a scaler that keeps only a few rows.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The picture's size, EXIF orientation and ICC profile, before any row.
  virtual void Start(int width, int height, int orientation, Bytes profile) = 0;
  // Room for row y: width pixels and 16 spare bytes.
  virtual std::uint8_t* Row(int y) = 0;
  virtual void RowDone() = 0;
};

class WholePicture : public RowSink {
 public:
  explicit WholePicture(raster::Bitmap24& out) : out_(out) {}
  void Start(int width, int height, int, Bytes) override { out_.SetSize(width, height); }
  std::uint8_t* Row(int y) override { return out_.Scanline(y); }
  void RowDone() override {}

 private:
  raster::Bitmap24& out_;
};

// Kept apart from DecodeJpeg so no object with a destructor lives across the setjmp.
bool DecodeInto(jpeg_decompress_struct& cinfo, ErrorManager& errors, Bytes file,
                jpeg_progress_mgr& progress, RowSink& sink, int& orientation,
                std::vector<std::uint8_t>& profile) {
  if (setjmp(errors.Escape)) return false;
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
  ReadProfile(&cinfo, profile);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width);
  sink.Start(width, static_cast<int>(cinfo.output_height), ExifOrientation(&cinfo),
             Bytes(profile.data(), profile.size()));
  JSAMPLE* cmykRow = nullptr;
  if (cmyk) {
    cmykRow = static_cast<JSAMPLE*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                  static_cast<std::size_t>(cinfo.output_width) * 4));
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* dst = sink.Row(static_cast<int>(cinfo.output_scanline));
    JSAMPROW row = cmyk ? cmykRow : dst;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
    if (cmyk) PutCmykRow(cmykRow, dst, width, cinfo.saw_Adobe_marker);
    sink.RowDone();
  }
  orientation = ExifOrientation(&cinfo);
  jpeg_finish_decompress(&cinfo);
  return true;
}

bool Decode(Bytes file, RowSink& sink, int& orientation, std::vector<std::uint8_t>& profile) {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.Base);
  errors.Base.error_exit = OnError;
  errors.Base.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  bool decoded = false;
  try {
    decoded = DecodeInto(cinfo, errors, file, progress, sink, orientation, profile);
  } catch (...) {  // out of memory for the picture
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  return decoded;
}

// Scales the rows as they come when the picture is upright and the caller wants it scaled;
// otherwise keeps the whole picture.
class ScaledPicture : public RowSink {
 public:
  ScaledPicture(const ScaleWhileDecoding& scale, raster::Bitmap24& out)
      : scale_(scale), out_(out), whole_(out) {}

  bool Scaled() const { return resampler_.has_value(); }
  int Orientation() const { return orientation_; }

  void Start(int width, int height, int orientation, Bytes profile) override {
    orientation_ = orientation;
    // A turned picture is scaled after it is turned, and the turn needs all of it.
    const std::optional<DecodeScale> size =
        orientation >= 2 && orientation <= 8 ? std::nullopt : scale_(width, height);
    if (!size) {
      whole_.Start(width, height, orientation, profile);
      return;
    }
    // CMYK pictures carry CMYK profiles, which the conversion leaves alone.
    conversion_.emplace(profile, PixelLayout::Bgr);
    row_.SetSize(width, 1);
    out_.SetSize(size->Width, size->Height);
    resampler_.emplace(width, height, out_);
  }
  std::uint8_t* Row(int y) override { return Scaled() ? row_.Scanline(0) : whole_.Row(y); }
  void RowDone() override {
    if (!Scaled()) return;
    conversion_->Convert(row_.Scanline(0), row_.Width(), 1, row_.Pitch());
    resampler_->AddRow(row_.Scanline(0));
  }

 private:
  const ScaleWhileDecoding& scale_;
  raster::Bitmap24& out_;
  WholePicture whole_;
  int orientation_ = 1;
  raster::Bitmap24 row_;
  std::optional<raster::RowResampler> resampler_;
  std::optional<SrgbConversion> conversion_;
};

// A picture decoded whole is converted to sRGB and turned upright afterwards.
void FinishWhole(raster::Bitmap24& picture, int orientation,
                 const std::vector<std::uint8_t>& profile) {
  // CMYK pictures carry CMYK profiles, which the conversion leaves alone.
  SrgbConversion(Bytes(profile.data(), profile.size()), PixelLayout::Bgr)
      .Convert(picture.Scanline(0), picture.Width(), picture.Height(), picture.Pitch());
  ApplyOrientation(picture, orientation);
}

}  // namespace

bool DecodeJpeg(Bytes file, raster::Bitmap24& out) {
  raster::Bitmap24 picture;
  WholePicture sink(picture);
  int orientation = 1;
  std::vector<std::uint8_t> profile;
  if (!Decode(file, sink, orientation, profile)) return false;
  FinishWhole(picture, orientation, profile);
  out = std::move(picture);
  return true;
}

bool DecodeJpegScaled(Bytes file, const ScaleWhileDecoding& scale, raster::Bitmap24& out,
                      bool& scaled) {
  raster::Bitmap24 picture;
  ScaledPicture sink(scale, picture);
  int orientation = 1;
  std::vector<std::uint8_t> profile;
  if (!Decode(file, sink, orientation, profile)) return false;
  if (!sink.Scaled()) {
    FinishWhole(picture, orientation, profile);
  } else if (orientation != sink.Orientation()) {
    // An orientation that appeared only after the first scan turns the picture after all.
    scaled = false;
    return DecodeJpeg(file, out);
  }
  scaled = sink.Scaled();
  out = std::move(picture);
  return true;
}

}  // namespace codecs
