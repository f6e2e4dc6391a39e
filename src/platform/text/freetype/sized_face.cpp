/*
 * Finds an installed font file for a requested font through fontconfig, opens it with FreeType at
 * the wanted pixel size and lends it to a callback. Requests go through WithSizedFace to a single
 * cache; on a miss, Open picks and loads the file and Measure works out the line metrics before
 * the entry is stored. The FreeType library, the fontconfig configuration and the open faces are
 * shared by all callers under one mutex, which stays locked while the callback runs. A callback
 * must not keep the face, since a later request may evict and close it.
 */
#include "platform/text/freetype/sized_face.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace text {

namespace {

// Faces of the Windows interface that Linux desktops do not carry, with what to use in their
// place before fontconfig's own choice (which turns "Comic Sans MS" into a calligraphic
// italic).
std::vector<std::string> FallbackFamilies(const std::string& name) {
  // The comparison ignores case, so "MS SANS SERIF" finds its substitute too. An empty result
  // leaves the choice to fontconfig alone.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "comic sans ms") return {"Comic Neue", "sans-serif"};
  if (lower == "ms sans serif" || lower == "microsoft sans serif" || lower == "ms shell dlg" ||
      lower == "ms shell dlg 2" || lower == "system") {
    return {"sans-serif"};
  }
  return {};
}

// Font units times a 16.16 scale give 26.6 fixed point, 64 to the pixel. In a face of 2048 units
// per em at 16 pixels the scale is 0.5, so 150 units become 75, which RoundPixels turns into 1 and
// CeilPixels into 2.
FT_Pos Scaled(FT_Short units, FT_Fixed scale) { return FT_MulFix(units, scale); }
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Owns one open FreeType face and closes it when the cache drops the entry or Open gives up
// halfway.
struct FaceEntry {
  SizedFace Sized;
  ~FaceEntry() {
    if (Sized.Face) FT_Done_Face(Sized.Face);
  }
};

class FaceCache {
 public:
  ~FaceCache() {
    // The faces belong to the library, and FT_Done_FreeType would destroy them itself, so the
    // entries must close theirs first.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
    if (config_) FcConfigDestroy(config_);
  }

  bool With(const Font& font, const std::function<void(const SizedFace&)>& use) {
    // Held until use returns, because a face has a single glyph slot that each load overwrites.
    // The mutex is not recursive, so use must not ask for another face.
    std::lock_guard lock(mutex_);
    // Keyed by pixel size rather than points, so different point sizes and resolutions that give
    // the same em share a face. Colour, underline and strike-out do not affect the face and stay
    // out of the key.
    const Key key{font.Name, font.Bold, font.Italic, EmPixels(font.Size, font.PixelsPerInch)};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
      // A show uses one caption font; the bound only guards against unbounded growth.
      if (faces_.size() >= 16) faces_.clear();
      // A failed Open is stored as a null entry, so the same font is not searched for again until
      // the cache is emptied.
      found = faces_.emplace(key, Open(font, std::get<3>(key))).first;
    }
    if (!found->second) return false;
    use(found->second->Sized);
    return true;
  }

 private:
  using Key = std::tuple<std::string, bool, bool, int>;

  bool Initialise() {
    // Each half is set up on first need and tried again at the next Open if it failed before.
    if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    if (!config_) config_ = FcInitLoadConfigAndFonts();
    return library_ && config_;
  }

  std::unique_ptr<FaceEntry> Open(const Font& font, int emPixels) {
    if (!Initialise()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    // Added after the requested name, so they rank behind it and an installed face of that name
    // still wins.
    for (const std::string& family : FallbackFamilies(font.Name)) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, emPixels);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern, the
    // configuration's rules first and the defaults after them.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;

    auto entry = std::make_unique<FaceEntry>();
    // file and matrix will point into match, so match may be destroyed only after the face has
    // been opened and the slant read.
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    const bool haveFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    const bool slanted = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                         matrix && matrix->xy != 0;
    SizedFace& sized = entry->Sized;
    const bool opened = haveFile && FT_New_Face(library_, reinterpret_cast<const char*>(file),
                                                index, &sized.Face) == 0;
    FcPatternDestroy(match);
    if (!opened) {
      // Keeps the entry's destructor from closing a face that was never opened.
      sized.Face = nullptr;
      return nullptr;
    }
    // Styles are synthesised only when the caller asked for them and fontconfig reports that the
    // matched face needs it; a real bold or italic face is left as it is.
    sized.Embolden = font.Bold && embolden;
    sized.Oblique = font.Italic && slanted;
    if (FT_Set_Pixel_Sizes(sized.Face, 0, emPixels) != 0) return nullptr;
    Measure(sized);
    return entry;
  }

  // Line metrics as the Windows text metrics give them for TrueType faces: ascent and descent
  // from the OS/2 table's Windows values, rounded up to whole pixels.
  static void Measure(SizedFace& sized) {
    // Needs the pixel size to be set already, as the scale and size metrics depend on it.
    FT_Face face = sized.Face;
    const FT_Fixed scale = face->size->metrics.y_scale;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. With a scale of 0.5, a Windows
    // ascent of 1854 units is 927/64 pixels and rounds up to 15.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      sized.Ascent = CeilPixels(FT_MulFix(os2->usWinAscent, scale));
      sized.Descent = CeilPixels(FT_MulFix(os2->usWinDescent, scale));
    } else {
      // FreeType gives the descender as negative below the baseline, while Descent is a positive
      // distance.
      sized.Ascent = CeilPixels(face->size->metrics.ascender);
      sized.Descent = CeilPixels(-face->size->metrics.descender);
    }
    const int em = face->size->metrics.y_ppem;
    if (FT_IS_SCALABLE(face) && face->underline_thickness > 0) {
      sized.UnderlineThickness = std::max(1, RoundPixels(Scaled(face->underline_thickness, scale)));
      // Font positions grow upwards, hence the sign change. The position is the middle of the
      // line: -200 units at a scale of 0.5 give a centre 2 pixels below the baseline.
      const int centre = -RoundPixels(Scaled(face->underline_position, scale));
      sized.UnderlineTop = centre - sized.UnderlineThickness / 2;
    } else {
      sized.UnderlineThickness = std::max(1, em / 14);
      sized.UnderlineTop = std::max(1, em / 10);
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      sized.StrikeOutThickness = std::max(1, RoundPixels(Scaled(os2->yStrikeoutSize, scale)));
      sized.StrikeOutTop = -RoundPixels(Scaled(os2->yStrikeoutPosition, scale));
    } else {
      sized.StrikeOutThickness = sized.UnderlineThickness;
      sized.StrikeOutTop = -std::max(1, em * 3 / 10);
    }
    // Bold lines are thicker, as the platform draws them.
    if (sized.Embolden) {
      ++sized.UnderlineThickness;
      ++sized.StrikeOutThickness;
    }
    // Keeps the underline inside the cell that MeasureText reports: with a descent of 3 and a
    // thickness of 1, it starts at 2 at the lowest.
    sized.UnderlineTop = std::min(sized.UnderlineTop, sized.Descent - sized.UnderlineThickness);
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<Key, std::unique_ptr<FaceEntry>> faces_;
};

}  // namespace

bool WithSizedFace(const Font& font, const std::function<void(const SizedFace&)>& use) {
  static FaceCache cache;
  return cache.With(font, use);
}

}  // namespace text
