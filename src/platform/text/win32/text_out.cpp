/*
 * Measures and draws one line of caption text with GDI. Both functions widen the bytes to UTF-16
 * and hold a FontContext, a memory device context with the requested font selected, for the length
 * of the call. PaintText copies the affected rows of the target into a temporary bitmap, lets GDI
 * draw over them and copies them back, so pixels without text keep their colour. Underline and
 * strike-out come from the font itself. If a GDI object cannot be created, measuring returns zeros
 * and painting leaves the target as it was.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/os/win32/windows_api.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"

namespace text {

namespace {

std::wstring Widen(std::string_view bytes, UINT codePage) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (bytes.empty()) return {};
  // The first call asks for the length and the second converts. As the byte count is passed
  // explicitly, no terminator is counted. A failed first call gives an empty string.
  const int length =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        length);
  }
  return wide;
}

// UTF-8 when the bytes are valid UTF-8, else the system's 8-bit code page.
std::wstring CaptionChars(std::string_view bytes) {
  return Widen(bytes, IsValidUtf8(bytes) ? CP_UTF8 : CP_ACP);
}

bool IsInterfaceFace(const std::string& name) {
  for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
                           "MS Shell Dlg 2", "System", "Comic Sans MS"}) {
    // Ignores case, as Windows does with face names.
    if (lstrcmpiA(name.c_str(), face) == 0) return true;
  }
  return false;
}

// Owns a font selected into a memory device context for the time of one call.
class FontContext {
 public:
  explicit FontContext(const Font& font) : dc_(CreateCompatibleDC(nullptr)) {
    LOGFONTW logFont{};
    // A negative height asks for the em height; a positive one would mean the whole cell and give
    // smaller letters.
    logFont.lfHeight = -EmPixels(font.Size, font.PixelsPerInch);
    logFont.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.Italic;
    logFont.lfUnderline = font.Underline;
    logFont.lfStrikeOut = font.StrikeOut;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    // When one of these faces is missing, the font mapper is steered to a plain sans-serif.
    logFont.lfPitchAndFamily =
        static_cast<BYTE>(DEFAULT_PITCH | (IsInterfaceFace(font.Name) ? FF_SWISS : FF_DONTCARE));
    const std::wstring face = Widen(font.Name, CP_ACP);
    // Copies at most LF_FACESIZE - 1 characters, so the last one stays the zero set by the
    // initialiser and a long name is cut but terminated.
    std::wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logFont);
    // Stays null when the context, the font or the selection fails, which is what Dc() reports to
    // callers.
    if (dc_ && font_) previous_ = SelectObject(dc_, font_);
  }
  ~FontContext() {
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // context.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (font_) DeleteObject(font_);
    if (dc_) DeleteDC(dc_);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  HDC Dc() const { return previous_ ? dc_ : nullptr; }

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

TextExtent MeasureText(const Font& font, std::string_view bytes) {
  FontContext context(font);
  if (!context.Dc()) return {};
  const std::wstring chars = CaptionChars(bytes);
  TEXTMETRICW metrics{};
  // Taken from the font rather than the text, so empty text still has a line's height.
  GetTextMetricsW(context.Dc(), &metrics);
  SIZE size{};
  if (!chars.empty()) {
    GetTextExtentPoint32W(context.Dc(), chars.c_str(), static_cast<int>(chars.size()), &size);
  }
  return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

void PaintText(raster::Bitmap24& target, int x, int y, const Font& font, std::string_view bytes) {
  const std::wstring chars = CaptionChars(bytes);
  if (target.IsEmpty() || chars.empty()) return;
  FontContext context(font);
  if (!context.Dc()) return;
  TEXTMETRICW metrics{};
  GetTextMetricsW(context.Dc(), &metrics);
  // Only the rows the text can touch go through a device-independent bitmap of the target's
  // layout; the band reaches a little beyond the cell for overhanging glyphs.
  const int cellHeight = static_cast<int>(metrics.tmHeight);
  const int margin = cellHeight / 2 + 2;
  // For y = 40 and a cell height of 16, margin is 10 and the band covers rows 30 to 65. Text
  // wholly outside the target leaves an empty band and nothing is drawn.
  const int top = std::clamp(y - margin, 0, target.Height());
  const int bottom = std::clamp(y + cellHeight + margin, 0, target.Height());
  if (bottom <= top) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = target.Width();
  // A negative height makes the bitmap top-down, so band row 0 matches target row top.
  info.bmiHeader.biHeight = -(bottom - top);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP band = CreateDIBSection(context.Dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!band || !bits) {
    if (band) DeleteObject(band);
    return;
  }
  auto* bandBytes = static_cast<std::uint8_t*>(bits);
  // The copies rely on the target's pitch being equal to the bitmap's row size, which GDI pads to
  // four bytes: 5 pixels take 15 bytes and occupy 16.
  const std::size_t pitch = static_cast<std::size_t>(target.Pitch());
  for (int row = top; row < bottom; ++row) {
    // The existing pixels must be there before drawing, as the smoothed glyph edges are mixed with
    // them.
    std::memcpy(bandBytes + (row - top) * pitch, target.Scanline(row), pitch);
  }
  HGDIOBJ previousBitmap = SelectObject(context.Dc(), band);
  SetBkMode(context.Dc(), TRANSPARENT);
  SetTextAlign(context.Dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // The mask clears the top byte, which in a COLORREF would change how the value is read.
  SetTextColor(context.Dc(), font.Color & 0xFFFFFF);
  // y is relative to the band: at y = 40 with top = 30 the text starts at row 10. It may be
  // negative when the text begins above the target.
  TextOutW(context.Dc(), x, y - top, chars.c_str(), static_cast<int>(chars.size()));
  // GDI may queue drawing calls, so they must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  for (int row = top; row < bottom; ++row) {
    std::memcpy(target.Scanline(row), bandBytes + (row - top) * pitch, pitch);
  }
  // The band has to be deselected before it can be deleted.
  SelectObject(context.Dc(), previousBitmap);
  DeleteObject(band);
}

}  // namespace text
