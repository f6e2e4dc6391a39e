/*
 * Turns control descriptions into GDI calls on a device context that the caller supplies, and
 * measures their text. PaintGraphicControl chooses the drawing by the control's kind and
 * PaintColorEntry draws one list entry; both write text through PaintText, which converts the
 * string with Wide and takes its font from the caller's FontCache. MeasureText uses the same
 * cache, so text is measured and painted in the same font. The cache owns its fonts and has to
 * outlive the windows and device contexts that use them.
 */
#include "platform/ui/win32/dialog_drawing.h"

#include "platform/text/text_encoding.h"

namespace ui::win32 {

namespace {

constexpr int SwatchWidth = 12;

// A COLORREF needs a zero top byte, so the mask drops it: 0xFF8F8F8F becomes 0x8F8F8F, the number
// of FlatBorder.
COLORREF ToColorRef(raster::Color color) { return color & 0xFFFFFF; }

RECT ToRect(const raster::Rect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void FrameRectangle(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

void PaintPicture(HDC dc, const raster::Bitmap24& picture, const raster::Rect& place) {
  if (picture.IsEmpty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.Width();
  // Rows run top-down, each padded to 4 bytes: the layout of a DIB.
  info.bmiHeader.biHeight = -picture.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // When the picture shrinks, this mode drops surplus rows and columns; the default mode would
  // combine them bitwise and spoil the colours.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, place.Left, place.Top, place.Width(), place.Height(), 0, 0, picture.Width(),
                picture.Height(), picture.Scanline(0), &info, DIB_RGB_COLORS, SRCCOPY);
}

void PaintText(HDC dc, FontCache& fonts, const ControlFont& font, const std::string& text,
               RECT rect, UINT format, COLORREF color) {
  const std::wstring wide = Wide(text);
  HGDIOBJ old = SelectObject(dc, fonts.Get(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, format | DT_SINGLELINE);
  // The cache owns the font, so it must not stay selected in a device context that outlives this
  // call.
  SelectObject(dc, old);
}

}  // namespace

std::wstring Wide(const std::string& bytes) {
  const std::string utf8 = text::ToUtf8(bytes);
  if (utf8.empty()) return {};
  // The first call only counts. With the size given there is no terminating zero in the count: the
  // two UTF-8 bytes of an accented letter give a length of 1.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::Get(const ControlFont& font) {
  // The colour is not part of the key: fonts that differ only in colour share one handle, and
  // PaintText sets the colour.
  const auto key = std::make_tuple(font.Name, font.Height, font.Underline);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // A negative height asks for the character height without the internal leading.
  HFONT made = CreateFontW(-font.Height, 0, 0, 0, FW_NORMAL, FALSE, font.Underline ? TRUE : FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
  fonts_[key] = made;
  return made;
}

SIZE MeasureText(FontCache& fonts, const ControlFont& font, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, fonts.Get(font));
  const std::wstring wide = Wide(text);
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The height comes from the font and not from the rectangle, so an empty text has width 0 but
  // still a full line height.
  return {rect.right - rect.left, metrics.tmHeight};
}

void PaintGraphicControl(HDC dc, FontCache& fonts, const DialogControl& control,
                         const raster::Rect& place, bool enabled) {
  RECT rect = ToRect(place);
  switch (control.Kind) {
    case ControlKind::Frame:
      FrameRectangle(dc, rect, ToColorRef(control.PenColor));
      return;
    case ControlKind::Picture:
      if (control.Picture) PaintPicture(dc, *control.Picture, place);
      return;
    case ControlKind::GroupBox: {
      const SIZE caption = MeasureText(fonts, control.Font, control.Text);
      RECT frame = rect;
      // Lowers the top border to the middle of the caption: a caption 13 high moves it down by 6.
      frame.top += caption.cy / 2;
      FrameRectangle(dc, frame, FlatBorder);
      if (!control.Text.empty()) {
        // Clears the border behind the caption with one pixel to spare on both sides: a caption 40
        // wide is drawn from 8 to 48 and the gap runs from 7 to 49. The border has to be drawn
        // before this and the text after it.
        RECT back{rect.left + 7, rect.top, rect.left + 9 + caption.cx, rect.top + caption.cy};
        FillRect(dc, &back, GetSysColorBrush(COLOR_BTNFACE));
        RECT text{rect.left + 8, rect.top, rect.right, rect.top + caption.cy};
        PaintText(dc, fonts, control.Font, control.Text, text, DT_LEFT, GetSysColor(COLOR_BTNTEXT));
      }
      return;
    }
    case ControlKind::Label: {
      if (!control.Transparent) FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
      const UINT align = control.Align == TextAlign::Right ? DT_RIGHT : DT_LEFT;
      const COLORREF color = enabled ? ToColorRef(control.Font.Color) : GetSysColor(COLOR_GRAYTEXT);
      PaintText(dc, fonts, control.Font, control.Text, rect, align | DT_NOCLIP, color);
      return;
    }
    default:
      return;
  }
}

void PaintPanelFrame(HDC dc, const RECT& rect) {
  RECT outer = rect;
  DrawEdge(dc, &outer, BDR_RAISEDOUTER, BF_RECT);
  RECT inner{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
  DrawEdge(dc, &inner, BDR_SUNKENINNER, BF_RECT);
}

void PaintColorEntry(const DRAWITEMSTRUCT& item, FontCache& fonts, const ControlFont& font) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list asks for item -1, which has no colour to read; the background is all it gets.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const auto color = static_cast<raster::Color>(item.itemData);
  // In an entry 16 high the box is 12 by 12: from 2 to 14 both ways, with the name starting at 18.
  RECT swatch{rect.left + 2, rect.top + 2, rect.left + 2 + SwatchWidth, rect.bottom - 2};
  HBRUSH fill = CreateSolidBrush(ToColorRef(color));
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  FrameRectangle(dc, swatch, RGB(0, 0, 0));
  RECT text{swatch.right + 4, rect.top, rect.right, rect.bottom};
  PaintText(dc, fonts, font, ColorName(color), text, DT_LEFT | DT_VCENTER | DT_NOPREFIX,
            GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

}  // namespace ui::win32
