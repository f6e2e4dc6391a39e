#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/codecs/backend.h"
#include "platform/codecs/exif_orientation.h"
#include "platform/codecs/image_support.h"

// The Windows Imaging Component decodes the library formats on Windows.
namespace codecs {

namespace {

// Owns one COM interface pointer.
template <class T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_ != nullptr) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread for as long as the object lives, unless the thread has it already.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

int QueryUShort(IWICMetadataQueryReader* reader, const wchar_t* name, int fallback) {
  if (reader == nullptr) return fallback;
  PROPVARIANT value;
  PropVariantInit(&value);
  int result = fallback;
  if (SUCCEEDED(reader->GetMetadataByName(name, &value)) && value.vt == VT_UI2) result = value.uiVal;
  PropVariantClear(&value);
  return result;
}

struct Placement {
  int Left = 0, Top = 0;
  int CanvasWidth = 0, CanvasHeight = 0;
};

// container null: whichever installed codec knows the file's contents decodes it.
bool DecodeWith(const GUID* container, Bytes file, raster::Color background, raster::Bitmap24& out,
                bool gifScreen, bool exifOrientation) {
  ComScope com;
  Com<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())))) {
    return false;
  }
  Com<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size())))) {
    return false;
  }
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
  const bool created =
      container != nullptr
          ? SUCCEEDED(factory->CreateDecoder(*container, nullptr, decoder.Out())) &&
                SUCCEEDED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand))
          : SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                       WICDecodeMetadataCacheOnDemand, decoder.Out()));
  if (!created ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height)) ||
      !SizeAllowed(width, height)) {
    return false;
  }
  Placement place{0, 0, static_cast<int>(width), static_cast<int>(height)};
  if (gifScreen) {  // the first image sits on the logical screen at its own offset
    Com<IWICMetadataQueryReader> screen, image;
    decoder->GetMetadataQueryReader(screen.Out());
    frame->GetMetadataQueryReader(image.Out());
    place.Left = QueryUShort(image.Get(), L"/imgdesc/Left", 0);
    place.Top = QueryUShort(image.Get(), L"/imgdesc/Top", 0);
    place.CanvasWidth = std::max<int>(QueryUShort(screen.Get(), L"/logscrdesc/Width", 0), place.Left + width);
    place.CanvasHeight = std::max<int>(QueryUShort(screen.Get(), L"/logscrdesc/Height", 0), place.Top + height);
  }
  Com<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, place.CanvasWidth, place.CanvasHeight)) return false;
  picture.Fill(background);
  std::vector<BYTE> row(static_cast<std::size_t>(width) * 4);
  for (UINT y = 0; y < height; ++y) {
    const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    if (FAILED(converter->CopyPixels(&rect, width * 4, static_cast<UINT>(row.size()), row.data()))) {
      return false;
    }
    std::uint8_t* dst = picture.Scanline(place.Top + y) + place.Left * 3;
    for (UINT x = 0; x < width; ++x, dst += 3) {
      const BYTE* p = row.data() + x * 4;
      PutBlended(dst, p[2], p[1], p[0], p[3], background);
    }
  }
  if (exifOrientation) ApplyOrientation(picture, JpegExifOrientation(file));
  out = std::move(picture);
  return true;
}

}  // namespace

bool DecodeJpeg(Bytes file, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatJpeg, file, 0, out, false, true);
}

// The Imaging Component hands over the whole picture; the caller scales it.
bool DecodeJpegScaled(Bytes file, const ScaleWhileDecoding&, raster::Bitmap24& out, bool& scaled) {
  scaled = false;
  return DecodeJpeg(file, out);
}

bool DecodeGif(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatGif, file, background, out, true, false);
}

bool DecodePng(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatPng, file, background, out, false, false);
}

bool DecodeTiff(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatTiff, file, background, out, false, false);
}

// Today's formats decode where Windows has their codecs installed (the WebP, HEIF, AV1 and
// JPEG XL image extensions); elsewhere, wine among them, they fail like a damaged file.
bool DecodeWebp(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatWebp, file, background, out, false, false);
}

// AVIF too: the AV1 extension decodes through the HEIF container's codec.
bool DecodeHeif(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(&GUID_ContainerFormatHeif, file, background, out, false, false);
}

// The headers we build with name no JPEG XL container, so the codec is found by the contents.
bool DecodeJxl(Bytes file, raster::Color background, raster::Bitmap24& out) {
  return DecodeWith(nullptr, file, background, out, false, false);
}

DecodeResult DecodeWithImagingLibrary(Format, Bytes, raster::Color, raster::Bitmap24&) {
  return DecodeResult::UnknownFormat;
}

}  // namespace codecs
