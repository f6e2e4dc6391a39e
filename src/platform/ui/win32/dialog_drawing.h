#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/os/win32/windows_api.h"
#include "platform/raster/rect.h"
#include "platform/ui/dialog.h"

// Drawing for the Win32 settings dialog: its fonts and the windowless controls (frames,
// pictures, labels, group boxes) that the window beneath them paints.
namespace ui::win32 {

// The border of the flat controls (RGB 143,143,143).
constexpr COLORREF FlatBorder = 9408399;

// The text as UTF-16; bytes that are not UTF-8 are read as Windows-1252.
std::wstring Wide(const std::string& bytes);

// One GDI font per look, made when first asked for and deleted with the cache.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  HFONT Get(const ControlFont& font);

 private:
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

// Size of a control's text in the font, "&" marks taken out as the controls show them.
SIZE MeasureText(FontCache& fonts, const ControlFont& font, const std::string& text);

// Paints a windowless control at place (in the coordinates of dc).
void PaintGraphicControl(HDC dc, FontCache& fonts, const DialogControl& control,
                         const raster::Rect& place, bool enabled);

// A panel's raised outer and lowered inner bevel around its border of 2.
void PaintPanelFrame(HDC dc, const RECT& rect);

// One entry of the colour box: the colour's box and its name.
void PaintColorEntry(const DRAWITEMSTRUCT& item, FontCache& fonts, const ControlFont& font);

}  // namespace ui::win32
