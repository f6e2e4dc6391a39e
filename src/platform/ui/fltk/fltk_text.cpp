#include "platform/ui/fltk/fltk_text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <map>
#include <vector>

#include "platform/text/text_encoding.h"

namespace ui::fltk {

namespace {

bool FamilyInstalled(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// The Windows dialog font is narrow; the font matcher's general fallback is much wider and
// would push the texts into their neighbours. Fonts with the same widths stand in for it.
std::string InstalledFamily(const std::string& family) {
  static const std::map<std::string, std::vector<std::string>> substitutes = {
      {"MS Sans Serif", {"Microsoft Sans Serif", "Arial", "Liberation Sans", "Arimo"}},
  };
  if (FamilyInstalled(family)) return family;
  auto found = substitutes.find(family);
  if (found != substitutes.end()) {
    for (const std::string& substitute : found->second) {
      if (FamilyInstalled(substitute)) return substitute;
    }
  }
  return family;
}

// Every family name gets a slot of its own after the toolkit's built-in fonts.
Fl_Font FontSlot(const std::string& family) {
  static std::map<std::string, Fl_Font> slots;
  static Fl_Font next = FL_FREE_FONT;
  auto found = slots.find(family);
  if (found != slots.end()) return found->second;
  // The leading space asks for the regular style; the font matcher picks a substitute for a
  // family the system does not have.
  static std::map<Fl_Font, std::string> names;
  names[next] = std::string(" ").append(InstalledFamily(family));
  Fl::set_font(next, names[next].c_str());
  slots[family] = next;
  return next++;
}

}  // namespace

Fl_Color ToFlColor(raster::Color color) {
  return fl_rgb_color(raster::RedOf(color), raster::GreenOf(color), raster::BlueOf(color));
}

std::string DisplayText(const std::string& text, int* underlineAt) {
  std::string plain;
  int underline = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && underline < 0) underline = static_cast<int>(plain.size());
    }
    plain += text[i];
  }
  if (underlineAt != nullptr) {
    // Counted in the converted bytes, where a character before it may have grown.
    *underlineAt =
        underline < 0 ? -1 : static_cast<int>(text::ToUtf8(plain.substr(0, underline)).size());
  }
  return text::ToUtf8(plain);
}

void UseFont(const ControlFont& font) { fl_font(FontSlot(font.Name), font.Height); }

int TextWidth(const std::string& displayed) {
  return static_cast<int>(fl_width(displayed.c_str()) + 0.5);
}

int LineHeight() { return fl_height(); }

void DrawText(const std::string& displayed, int x, int y, const ControlFont& font, Fl_Color color,
              int underlineAt) {
  fl_color(color);
  const int baseline = y + fl_height() - fl_descent();
  fl_draw(displayed.c_str(), x, baseline);
  const int lineY = baseline + 1;
  if (font.Underline) {
    fl_line(x, lineY, x + TextWidth(displayed) - 1, lineY);
  } else if (underlineAt >= 0 && underlineAt < static_cast<int>(displayed.size())) {
    const int length = fl_utf8len1(displayed[underlineAt]);
    const int from = x + static_cast<int>(fl_width(displayed.c_str(), underlineAt));
    const int width = static_cast<int>(fl_width(displayed.c_str() + underlineAt, length));
    fl_line(from, lineY, from + width - 1, lineY);
  }
}

}  // namespace ui::fltk
