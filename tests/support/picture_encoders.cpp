/*
 * Encodes RGBA pictures as WebP, HEIF, AVIF, JPEG XL, PNG, JPEG and TIFF byte strings, and makes
 * colour profiles to embed in them. Pixels are 8-bit RGBA, row after row without padding; encoders
 * that store no alpha get them through Rgb. Apart from JPEG, the settings ask for lossless
 * storage, so decoded pixels can be compared with the input. Checked library failures go through
 * Require and reach the test as exceptions.
 */
#include "support/picture_encoders.h"

#include <jpeglib.h>
#include <jxl/encode.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace testenc {

namespace {

// Because it throws, the guards and unique_ptrs in the callers release their library objects on
// the way out.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("encoding failed: ") + what);
}

// Looks at the fourth byte of the pixels. A picture that is opaque throughout counts as having no
// alpha, so the HEIF and JPEG XL encoders store it with three channels.
bool HasAlpha(const RgbaPicture& p) {
  for (std::size_t i = 3; i < p.Pixels.size(); i += 4) {
    if (p.Pixels[i] != 255) return true;
  }
  return false;
}

// Drops the alpha byte without blending, so a transparent pixel keeps its colour: 10, 20, 30, 0
// becomes 10, 20, 30. The size of Pixels must be a multiple of four.
std::vector<std::uint8_t> Rgb(const RgbaPicture& p) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < p.Pixels.size(); i += 4) {
    rgb.insert(rgb.end(), p.Pixels.begin() + i, p.Pixels.begin() + i + 3);
  }
  return rgb;
}

// Holds libwebp's own copy of the pixels and frees it at the end of the scope, also when encoding
// throws.
struct WebPPictureGuard {
  WebPPicture Picture;
  explicit WebPPictureGuard(const RgbaPicture& p) {
    Require(WebPPictureInit(&Picture), "webp picture");
    // Must be set before the import, along with the size. It makes the import keep ARGB samples
    // instead of converting them to YUV, which would lose colour.
    Picture.use_argb = 1;
    Picture.width = p.Width;
    Picture.height = p.Height;
    Require(WebPPictureImportRGBA(&Picture, p.Pixels.data(), p.Width * 4), "webp import");
  }
  ~WebPPictureGuard() { WebPPictureFree(&Picture); }
};

WebPConfig LosslessConfig() {
  WebPConfig config;
  Require(WebPConfigInit(&config), "webp config");
  config.lossless = 1;
  // Keeps the colour of fully transparent pixels, which the encoder may otherwise change to
  // compress better.
  config.exact = 1;
  return config;
}

// The write callback for libheif; userdata is the std::string to fill. It appends, so output that
// arrives in several pieces is joined in order.
heif_error WriteToString(heif_context*, const void* data, size_t size, void* userdata) {
  static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A big-endian TIFF structure with one IFD holding only the orientation.
std::string ExifWithOrientation(int orientation) {
  // The orientation is narrowed to one byte, which is enough for the values 1 to 8 that Exif
  // defines.
  const unsigned char tiff[] = {
      'M',  'M',  0, 42, 0, 0, 0, 8, 0, 1,
      0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, static_cast<unsigned char>(orientation),
      0,    0,    0, 0,  0, 0};
  return std::string(reinterpret_cast<const char*>(tiff), sizeof tiff);
}

}  // namespace

// Takes one colour per pixel, row by row from the top. A 2 x 3 picture needs six entries, which
// make 24 bytes; any other number throws. The components should be 0 to 255, as the cast keeps
// only the low eight bits.
RgbaPicture MakePicture(int width, int height, const std::vector<std::array<int, 4>>& rgba) {
  RgbaPicture p{width, height, {}};
  for (const auto& c : rgba) {
    for (int v : c) p.Pixels.push_back(static_cast<std::uint8_t>(v));
  }
  Require(p.Pixels.size() == static_cast<std::size_t>(width) * height * 4, "picture size");
  return p;
}

// Encodes the picture into memory first. A profile cannot be given to that step, so a non-empty
// icc is added afterwards by taking the finished file into a mux and assembling it again.
std::string EncodeWebp(const RgbaPicture& picture, const std::string& icc) {
  WebPPictureGuard pic(picture);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  pic.Picture.writer = WebPMemoryWrite;
  pic.Picture.custom_ptr = &writer;
  const WebPConfig config = LosslessConfig();
  // The result is only checked after the writer's memory has been copied and cleared, because a
  // throw here would leave that memory behind.
  const bool encoded = WebPEncode(&config, &pic.Picture) != 0;
  std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  Require(encoded, "webp");
  if (icc.empty()) return bytes;
  const WebPData image{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  const WebPData profile{reinterpret_cast<const std::uint8_t*>(icc.data()), icc.size()};
  // The 1 makes the mux copy its input, so bytes can be overwritten below while the mux still
  // exists.
  std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&image, 1), WebPMuxDelete);
  WebPData assembled{};
  Require(mux && WebPMuxSetChunk(mux.get(), "ICCP", &profile, 1) == WEBP_MUX_OK &&
              WebPMuxAssemble(mux.get(), &assembled) == WEBP_MUX_OK,
          "webp profile");
  bytes.assign(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
  // The assembled buffer belongs to the caller, who must release it with WebPDataClear after
  // copying.
  WebPDataClear(&assembled);
  return bytes;
}

// The first frame sets the canvas size, so frames must not be empty and the others should have the
// same size.
std::string EncodeAnimatedWebp(const std::vector<RgbaPicture>& frames) {
  WebPAnimEncoderOptions options;
  Require(WebPAnimEncoderOptionsInit(&options), "webp animation options");
  std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> encoder(
      WebPAnimEncoderNew(frames[0].Width, frames[0].Height, &options), WebPAnimEncoderDelete);
  Require(encoder != nullptr, "webp animation");
  const WebPConfig config = LosslessConfig();
  int timestamp = 0;
  for (const RgbaPicture& frame : frames) {
    WebPPictureGuard pic(frame);
    Require(WebPAnimEncoderAdd(encoder.get(), &pic.Picture, timestamp, &config), "webp frame");
    // Timestamps are start times in milliseconds: three frames start at 0, 100 and 200.
    timestamp += 100;
  }
  // The null frame ends the animation. Its timestamp gives the last frame its length: with three
  // frames it is 300, so the third also lasts 100 ms.
  Require(WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr), "webp end");
  WebPData data{};
  Require(WebPAnimEncoderAssemble(encoder.get(), &data), "webp assemble");
  std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  return bytes;
}

// Goes from pixels to file in a fixed order: pick the encoder, fill an interleaved image, attach
// the profile, encode, add Exif to the encoded image, write the container. HeifCodec::Hevc selects
// HEVC, and any other value AV1.
std::string EncodeHeif(HeifCodec codec, const RgbaPicture& picture, const HeifOptions& options) {
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                 heif_context_free);
  heif_encoder* rawEncoder = nullptr;
  Require(heif_context_get_encoder_for_format(
              context.get(),
              codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1, &rawEncoder)
                  .code == heif_error_Ok,
          "heif encoder");
  std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoder(rawEncoder, heif_encoder_release);
  // Lossless: full chroma, and the planes hold R, G, B themselves.
  heif_encoder_set_lossless(encoder.get(), 1);
  // Without this, colour could be stored at reduced resolution, and neighbouring pixels would no
  // longer come back as given.
  heif_encoder_set_parameter_string(encoder.get(), "chroma", "444");
  const bool alpha = HasAlpha(picture);
  heif_image* rawImage = nullptr;
  Require(heif_image_create(picture.Width, picture.Height, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            &rawImage)
                  .code == heif_error_Ok,
          "heif image");
  std::unique_ptr<heif_image, void (*)(const heif_image*)> image(rawImage, heif_image_release);
  Require(
      heif_image_add_plane(image.get(), heif_channel_interleaved, picture.Width, picture.Height, 8)
              .code == heif_error_Ok,
      "heif plane");
  int stride = 0;
  // The library chooses the distance between rows, and it may be larger than the pixels need. Rows
  // are therefore copied one at a time, reading at width times channels and writing at stride.
  std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  const std::vector<std::uint8_t> rgb = Rgb(picture);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < picture.Height; ++y) {
    const std::uint8_t* src =
        (alpha ? picture.Pixels.data() : rgb.data()) + y * picture.Width * channels;
    std::copy(src, src + picture.Width * channels, plane + y * stride);
  }
  if (!options.Icc.empty()) {
    Require(heif_image_set_raw_color_profile(image.get(), "prof", options.Icc.data(),
                                             options.Icc.size())
                    .code == heif_error_Ok,
            "heif profile");
  }
  // Describes the samples as full-range sRGB with the identity matrix, so that R, G and B are
  // stored without a conversion to YCbCr, which would round them. The encoding options keep only a
  // pointer to it, so it has to live until the encode call is done.
  std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> nclx(
      heif_nclx_color_profile_alloc(), heif_nclx_color_profile_free);
  nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
  nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
  nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
  nclx->full_range_flag = 1;
  std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> encoding(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  encoding->output_nclx_profile = nclx.get();
  // Keeps the ICC profile and the nclx description side by side in the file when both are present.
  encoding->save_two_colr_boxes_when_ICC_and_nclx_available = 1;
  // This turn is recorded by the container and is independent of the Exif orientation below, so a
  // file can carry either, both, or two that disagree.
  encoding->image_orientation = static_cast<heif_orientation>(options.TurnProperty);
  heif_image_handle* handle = nullptr;
  Require(
      heif_context_encode_image(context.get(), image.get(), encoder.get(), encoding.get(), &handle)
              .code == heif_error_Ok,
      "heif encode");
  // Ready-made Exif bytes win over ExifOrientation. With neither given, the file gets no Exif at
  // all. The data is tied to the image's handle, so it can only be added after encoding and must
  // be in the context before the file is written.
  if (options.ExifOrientation != 0 || !options.Exif.empty()) {
    const std::string exif =
        options.Exif.empty() ? ExifWithOrientation(options.ExifOrientation) : options.Exif;
    Require(heif_context_add_exif_metadata(context.get(), handle, exif.data(),
                                           static_cast<int>(exif.size()))
                    .code == heif_error_Ok,
            "heif exif");
  }
  heif_image_handle_release(handle);
  std::string bytes;
  // The address of bytes is handed to WriteToString as its userdata, so the file collects there.
  heif_writer writer{1, WriteToString};
  Require(heif_context_write(context.get(), &writer, &bytes).code == heif_error_Ok, "heif write");
  return bytes;
}

// Writes a still picture for one frame and an animation for several. The first frame sets the
// size, so frames must not be empty and the others must match it.
std::string EncodeJxl(const std::vector<RgbaPicture>& frames, const std::string& icc) {
  std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr),
                                                             JxlEncoderDestroy);
  const RgbaPicture& first = frames[0];
  bool alpha = false;
  // The channel layout is declared once for the whole file, so a single frame with transparency
  // makes the opaque ones carry alpha too.
  for (const RgbaPicture& f : frames) alpha = alpha || HasAlpha(f);
  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = first.Width;
  info.ysize = first.Height;
  info.bits_per_sample = 8;
  info.num_color_channels = 3;
  info.alpha_bits = alpha ? 8 : 0;
  info.num_extra_channels = alpha ? 1 : 0;
  // Lossless coding needs this; otherwise the encoder converts the colours to its own XYB space.
  info.uses_original_profile = JXL_TRUE;
  if (frames.size() > 1) {
    info.have_animation = JXL_TRUE;
    // Ten ticks per second, so the duration of 1 set for the frames below is 100 ms, the same pace
    // as in the animated WebP.
    info.animation.tps_numerator = 10;
    info.animation.tps_denominator = 1;
  }
  Require(JxlEncoderSetBasicInfo(encoder.get(), &info) == JXL_ENC_SUCCESS, "jxl info");
  if (alpha) {
    JxlExtraChannelInfo channel;
    JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_ALPHA, &channel);
    channel.bits_per_sample = 8;
    Require(JxlEncoderSetExtraChannelInfo(encoder.get(), 0, &channel) == JXL_ENC_SUCCESS,
            "jxl alpha");
  }
  // The colour description comes after the basic info and before the first frame. Without a
  // profile the file is declared as sRGB.
  if (icc.empty()) {
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    Require(JxlEncoderSetColorEncoding(encoder.get(), &srgb) == JXL_ENC_SUCCESS, "jxl colour");
  } else {
    Require(
        JxlEncoderSetICCProfile(encoder.get(), reinterpret_cast<const std::uint8_t*>(icc.data()),
                                icc.size()) == JXL_ENC_SUCCESS,
        "jxl profile");
  }
  JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
  Require(JxlEncoderSetFrameLossless(settings, JXL_TRUE) == JXL_ENC_SUCCESS, "jxl lossless");
  // The last 0 asks for no row alignment, which matches the tightly packed pixels.
  const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  for (const RgbaPicture& frame : frames) {
    if (frames.size() > 1) {
      JxlFrameHeader header;
      JxlEncoderInitFrameHeader(&header);
      header.duration = 1;
      Require(JxlEncoderSetFrameHeader(settings, &header) == JXL_ENC_SUCCESS, "jxl frame header");
    }
    const std::vector<std::uint8_t> rgb = Rgb(frame);
    const std::vector<std::uint8_t>& pixels = alpha ? frame.Pixels : rgb;
    Require(
        JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()) == JXL_ENC_SUCCESS,
        "jxl frame");
  }
  // Tells the encoder that no more frames follow. It has to come before the output loop, which
  // waits for the file to be complete.
  JxlEncoderCloseInput(encoder.get());
  std::string bytes(4096, '\0');
  std::size_t used = 0;
  for (;;) {
    // Worked out again on each pass, since resize may move the buffer; used remembers how far the
    // output has got. When the 4096 bytes are full, the buffer grows to 8192 and writing goes on
    // at the same offset.
    std::uint8_t* next = reinterpret_cast<std::uint8_t*>(bytes.data()) + used;
    std::size_t available = bytes.size() - used;
    const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
    used = next - reinterpret_cast<std::uint8_t*>(bytes.data());
    if (status == JXL_ENC_SUCCESS) break;
    Require(status == JXL_ENC_NEED_MORE_OUTPUT, "jxl output");
    bytes.resize(bytes.size() * 2);
  }
  // Cuts off the part of the buffer that was never filled.
  bytes.resize(used);
  return bytes;
}

// Stores R, G and B only. The profile is passed to libpng without a check for emptiness, so
// callers must supply a real one.
std::string EncodePng(const RgbaPicture& picture, const std::string& icc) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string bytes;
  std::vector<std::uint8_t> rgb = Rgb(picture);
  // libpng reports errors by jumping back to this point, where the structures are freed before the
  // exception is thrown. Both bytes and rgb are made above it, so the jump does not skip the
  // construction of either.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Require(false, "png");
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))
            ->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, picture.Width, picture.Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Must be set before png_write_info, which writes the chunks that precede the pixels.
  png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE,
               reinterpret_cast<png_const_bytep>(icc.data()), static_cast<png_uint_32>(icc.size()));
  png_write_info(png, info);
  for (int y = 0; y < picture.Height; ++y) png_write_row(png, rgb.data() + y * picture.Width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// JPEG stays lossy even at quality 100, so decoded values may differ slightly from the input and
// need a tolerance.
std::string EncodeJpeg(const RgbaPicture& picture, const std::string& icc) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The standard handler prints the message and ends the process on a fatal error, so such
  // failures do not arrive as exceptions.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = picture.Width;
  cinfo.image_height = picture.Height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;  // no shared chroma
  jpeg_start_compress(&cinfo, TRUE);
  // libjpeg accepts the profile only after jpeg_start_compress and before the first row.
  if (!icc.empty()) {
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.data()),
                           static_cast<unsigned int>(icc.size()));
  }
  std::vector<std::uint8_t> rgb = Rgb(picture);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, which therefore serves as both row index and
    // loop counter.
    JSAMPROW row = rgb.data() + cinfo.next_scanline * picture.Width * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// Goes through a temporary file, which is read back and then deleted. The profile is written in
// any case, so icc should not be empty.
std::string EncodeTiff(const RgbaPicture& picture, const std::string& icc) {
  char path[] = "/tmp/encode-tiff-XXXXXX";
  const int fd = mkstemp(path);
  Require(fd >= 0, "tiff temporary file");
  // mkstemp has created the file and so reserved its name; libtiff opens it again by path.
  close(fd);
  TIFF* tif = TIFFOpen(path, "w");
  Require(tif != nullptr, "tiff open");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, picture.Width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, picture.Height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Puts the whole picture into a single strip.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, picture.Height);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(icc.size()), icc.data());
  std::vector<std::uint8_t> rgb = Rgb(picture);
  for (int y = 0; y < picture.Height; ++y)
    TIFFWriteScanline(tif, rgb.data() + y * picture.Width * 3, y, 0);
  // Closing writes out the remaining data and the directory, so the file must not be read before
  // this.
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  unlink(path);
  return bytes;
}

namespace {

// Takes over the profile and closes it, so the caller must not use it again. The first save call
// has no buffer and only reports the size; the second fills the string.
std::string Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace

std::string SrgbProfile() { return Saved(cmsCreate_sRGBProfile()); }

std::string DisplayP3Profile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  // The sRGB curve as exponent, scale, offset, slope and threshold. Below 0.04045 the input is
  // divided by 12.92; from there on it is scaled, shifted and raised to 2.4, so 0.5 becomes about
  // 0.214.
  const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
  // The three channels share one curve, so it is freed only once.
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  return Saved(profile);
}

// Works out with Little CMS which sRGB colour a pixel in the given profile should become, as a
// reference for decoders. Input components should be 0 to 255, and the result is rounded to 8
// bits.
std::array<int, 3> ProfileToSrgb(const std::string& icc, const std::array<int, 3>& rgb) {
  cmsHPROFILE source = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform =
      cmsCreateTransform(source, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  Require(transform != nullptr, "profile transform");
  const std::uint8_t in[3] = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                              static_cast<std::uint8_t>(rgb[2])};
  std::uint8_t out[3] = {};
  cmsDoTransform(transform, in, out, 1);
  cmsDeleteTransform(transform);
  cmsCloseProfile(srgb);
  cmsCloseProfile(source);
  return {out[0], out[1], out[2]};
}

}  // namespace testenc
