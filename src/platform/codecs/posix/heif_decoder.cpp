#include <libheif/heif.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/codecs/backend.h"
#include "platform/codecs/exif_orientation.h"
#include "platform/codecs/heif_boxes.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"

// HEIC and AVIF: both are HEIF files, told apart by libheif from their contents.
namespace codecs {

namespace {

// The widest or tallest image (a whole picture or one tile of it) libheif may take on.
constexpr int kMaxSide = 32768;

struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

std::vector<std::uint8_t> IccProfile(const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return {};
  std::vector<std::uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
  if (profile.empty() ||
      heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
    return {};
  }
  return profile;
}

// An Exif item starts with the offset from its fifth byte to the TIFF structure.
int ExifOrientation(const heif_image_handle* handle) {
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) return 1;
  std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
  if (block.size() < 4 ||
      heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) {
    return 1;
  }
  ByteReader in(Bytes(block.data(), block.size()));
  const std::uint32_t offset = in.U32BE();
  if (offset > block.size() - 4) return 1;
  return ExifBlockOrientation(Bytes(block.data() + 4 + offset, block.size() - 4 - offset));
}

bool CopyPixels(heif_image* image, bool alpha, Bytes profile, raster::Color background,
                raster::Bitmap24& out) {
  if (heif_image_get_width(image, heif_channel_interleaved) != out.Width() ||
      heif_image_get_height(image, heif_channel_interleaved) != out.Height()) {
    return false;
  }
  int stride = 0;
  std::uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  if (pixels == nullptr || stride < out.Width() * (alpha ? 4 : 3)) return false;
  SrgbConversion(profile, alpha ? PixelLayout::Rgba : PixelLayout::Rgb)
      .Convert(pixels, out.Width(), out.Height(), stride);
  if (alpha) {
    PutBlendedRows(pixels, stride, background, out);
    return true;
  }
  for (int y = 0; y < out.Height(); ++y) {
    const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
    std::uint8_t* dst = out.Scanline(y);
    for (int x = 0; x < out.Width(); ++x, src += 3, dst += 3)
      PutOpaque(dst, src[0], src[1], src[2]);
  }
  return true;
}

}  // namespace

bool DecodeHeif(Bytes file, raster::Color background, raster::Bitmap24& out) {
  // libheif registers its decoders once, before any thread uses them; they stay for the run.
  static std::once_flag initialized;
  std::call_once(initialized, [] { heif_init(nullptr); });
  std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
  if (!context) return false;
  heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
  heif_image_handle* primary = nullptr;
  if (heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr)
              .code != heif_error_Ok ||
      heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
    return false;
  }
  std::unique_ptr<heif_image_handle, HandleDeleter> handle(primary);
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, heif_image_handle_get_width(handle.get()),
                       heif_image_handle_get_height(handle.get()))) {
    return false;
  }
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
  if (!options) return false;
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  // libheif applies the file's own turns and mirrors (irot, imir) and its crop.
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                        options.get())
          .code != heif_error_Ok) {
    return false;
  }
  std::unique_ptr<heif_image, ImageDeleter> image(decoded);
  const std::vector<std::uint8_t> profile = IccProfile(handle.get());
  if (!CopyPixels(image.get(), alpha, Bytes(profile.data(), profile.size()), background, picture)) {
    return false;
  }
  image.reset();
  // Writers that know no irot or imir leave the camera's turn in the EXIF block, as in a JPEG.
  if (!HeifHasTransformProperties(file)) ApplyOrientation(picture, ExifOrientation(handle.get()));
  out = std::move(picture);
  return true;
}

}  // namespace codecs
