/*
 * Joins the settings structure's own defaults with a table of help texts and value ranges into one
 * catalogue of keys, built on first use. That catalogue then serves lookups by name, a complete
 * commented settings document, and the checking of a document someone has edited. EntryOf makes
 * the entries, and FindSetting and DefaultSettingsDocument read them. CheckSettingsDocument
 * resolves each key through FindSetting and hands its value to CheckSettingValue. The checks only
 * return text for a person to read; they neither change nor reject the document.
 */
#include "settings_catalogue.h"

#include <map>
#include <variant>

#include "settings/ini_file.h"
#include "settings/saver_setting.h"
#include "settings/setting_field.h"
#include "util/strings.h"

namespace {

// The hand-written part of an entry; its section, kind and default come from elsewhere. Low and
// High both left at 0 mean that no range is given, and EntryOf then chooses one from the field's
// type.
struct Help {
  const char* Comment;
  int Low = 0;
  int High = 0;
};

// Upper bound for 32-bit settings without a range of their own; its negation, the lower bound,
// fits an int as well.
constexpr int MaxInt = 0x7FFFFFFF;

// One line per key; a range where the saver gives the numbers a meaning.
const std::map<std::string, Help>& Helps() {
  // Built once, on the first call, and never changed, so references into it stay valid for the
  // rest of the run. The names must be spelled exactly as in the key list: this lookup respects
  // letter case, unlike FindSetting, and a misspelt name silently loses its help text and range.
  static const std::map<std::string, Help> helps = {
      {"ImageSize",
       {"picture size: 0 fit to the screen, 1 original size, 2 stretch to the screen", 0, 2}},
      {"AllowReverseTransition", {"kept for the builder; no effect on the show"}},
      {"ClearOldImage", {"1: each transition starts from the background, not the last picture"}},
      {"ImageInterval", {"seconds each picture stays after its transition", 1, 86400}},
      {"BackgroundColor", {"colour around the pictures, 0xBBGGRR (0 black)"}},
      {"PicturePath", {"kept for the builder; no effect on the show"}},
      {"PlayMusic", {"1: play the [Music] list during the show"}},
      {"RandomMusic", {"1: songs in random order"}},
      {"LoopMusic", {"1: start the songs again after the last"}},
      {"MusicPath", {"kept for the builder; no effect on the show"}},
      {"EffectSpeed2", {"transition speed: 1 fastest .. 5 slowest", 1, 5}},
      {"useeffects", {"transitions to pick from: style numbers 1..172, each followed by a comma"}},
      {"ForceHide", {"1: no captions at all"}},
      {"Position",
       {"caption place: 0 none, 1 below the picture, 2 above it, 3 bottom of the "
        "screen, 4 top of the screen, 5 at X,Y",
        0, 5}},
      {"X", {"caption left edge for Position 5, in pixels"}},
      {"Y", {"caption top edge for Position 5, in pixels"}},
      {"FontName", {"caption font"}},
      {"FontSize", {"caption font size in points", 1, 500}},
      {"FontColor", {"caption colour, 0xBBGGRR (16777215 white)"}},
      {"FontBold", {"1: bold captions"}},
      {"FontItalic", {"1: italic captions"}},
      {"FontUnderline", {"1: underlined captions"}},
      {"FontStrikeout", {"1: struck-out captions"}},
      {"MouseMove", {"1: moving the mouse ends the show"}},
      {"MousePress", {"1: a mouse button ends the show"}},
      {"KeyboardPress", {"1: a key ends the show"}},
      {"ShowCursor", {"1: show the mouse pointer and ignore the mouse"}},
      {"OnlyEscKeyExit", {"1: only the Escape key ends the show"}},
      {"SteeringKeys",
       {"1: Right/Page Down and Left/Page Up step through the show, Space/Pause holds a "
        "picture"}},
      {"FlashSize", {"kept for the builder; no effect on the show"}},
      {"FlashQuality", {"kept for the builder; no effect on the show"}},
      {"FlashColor", {"kept for the builder; no effect on the show"}},
      {"FlashMute", {"kept for the builder; no effect on the show"}},
      {"FlashStopTime", {"kept for the builder; no effect on the show"}},
      {"FlashDownloadTime", {"kept for the builder; no effect on the show"}},
      {"FlashPreview", {"kept for the builder; no effect on the show"}},
      {"VideoSize", {"kept for the builder; no effect on the show"}},
      {"VideoMute", {"kept for the builder; no effect on the show"}},
      {"VideoDownloadTime", {"kept for the builder; no effect on the show"}},
      {"VideoShowStatus", {"kept for the builder; no effect on the show"}},
      {"VideoPreview", {"kept for the builder; no effect on the show"}},
      {"WebImage", {"kept for the builder; no effect on the show"}},
      {"WebSound", {"kept for the builder; no effect on the show"}},
      {"WebVideo", {"kept for the builder; no effect on the show"}},
      {"WebScript", {"kept for the builder; no effect on the show"}},
      {"WebActiveX", {"kept for the builder; no effect on the show"}},
      {"WebOffline", {"kept for the builder; no effect on the show"}},
      {"WebHideScrollBar", {"kept for the builder; no effect on the show"}},
      {"WebFlatBorder", {"kept for the builder; no effect on the show"}},
      {"WebStopPopup", {"kept for the builder; no effect on the show"}},
      {"WebInterval", {"kept for the builder; no effect on the show"}},
      {"WebMaxInterval", {"kept for the builder; no effect on the show"}},
      {"WebShowStatus", {"kept for the builder; no effect on the show"}},
      {"WebLastPage", {"kept for the builder; no effect on the show"}},
      {"ScrName", {"the saver's title in its settings dialog"}},
      {"RandomPosition", {"1: a picture smaller than the screen goes to a random place"}},
      {"resell", {"1: no builder credit line in the settings dialog"}},
      {"BuildName", {"kept for the builder; no effect on the show"}},
      {"BuildAuthor", {"kept for the builder; no effect on the show"}},
      {"BuildWebsite", {"kept for the builder; no effect on the show"}},
      {"BuildEmail", {"kept for the builder; no effect on the show"}},
      {"IconFile", {"kept for the builder; no effect on the show"}},
      {"ImageEncrypt", {"1: pictures beside a saver without package have every byte inverted"}},
      {"HideVandriText", {"1: no builder credit line in the settings dialog"}},
      {"Build_NotCreateIcons", {"kept for the builder; no effect on the show"}},
      {"Build_DisableSetupPrompt", {"kept for the builder; no effect on the show"}},
      {"NoUserSetting", {"1: the settings dialog hides its option pages"}},
      {"Back_Mode_UseColor", {"1: background colour; 0: the background picture"}},
      {"Back_Image_UseTiled", {"1: tile the background picture; 0: stretch it"}},
      {"Back_Image_Filename", {"background picture (an embedded file's name)"}},
      {"Back_Image_Path", {"kept for the builder; no effect on the show"}},
      {"Author", {"author shown in the settings dialog"}},
      {"Website", {"web address shown in the settings dialog"}},
      {"ScrEmail", {"e-mail address offered in the settings dialog"}},
      {"MediaPlayerMp3", {"1: MP3 songs through the media player, not the MPEG library"}},
      {"TransparentMode", {"1: leave out one colour when painting the show"}},
      {"TransparentModeColor", {"the colour left out, 0xBBGGRR"}},
      {"ShowSplash", {"1: show SplashImage first"}},
      {"SplashImage", {"first picture of the show (an embedded file's name)"}},
      {"ImageSameMonitor", {"1: several monitors show the same; 0: one show spans them"}},
      {"FlashSameMonitor", {"kept for the builder; no effect on the show"}},
      {"VideoSameMonitor", {"kept for the builder; no effect on the show"}},
      {"WebSameMonitor", {"kept for the builder; no effect on the show"}},
      {"ImageSequence",
       {"order: 0 in order, 1 a random picture each time, 2 all once in a "
        "random order",
        0, 2}},
      {"FlashSequence", {"kept for the builder; no effect on the show", 0, 2}},
      {"VideoSequence", {"kept for the builder; no effect on the show", 0, 2}},
      {"WebSequence", {"kept for the builder; no effect on the show", 0, 2}},
      {"Build_UseBanner", {"1: a banner picture in the settings dialog"}},
      {"Build_HideTitle", {"1: the banner covers the dialog's title"}},
      {"Build_BannerTips", {"hint of the banner"}},
      {"Build_BannerURL", {"address a click on the banner opens"}},
      {"Build_BannerImage", {"banner picture (an archive file's name)"}},
      {"Build_UseStaticPreview", {"1: the preview shows Build_StaticImage, not the show"}},
      {"Build_StaticImage", {"picture of the fixed preview (an embedded file's name)"}},
      {"Build_ShowInstallLicense", {"kept for the builder; no effect on the show"}},
      {"Build_ReadmeText", {"kept for the builder; no effect on the show"}},
      {"Build_LicenseText", {"kept for the builder; no effect on the show"}},
      {"Build_AddPassword", {"kept for the builder; no effect on the show"}},
      {"InstallPassword", {"kept for the builder; no effect on the show"}},
  };
  return helps;
}

// Merges one key with its help. Text and range come from Helps, while the kind and the default
// follow from the type and value of the TSaverSetting field the key points to, so a changed
// default in that structure shows up here without an edit.
SettingEntry EntryOf(const SettingKey& key, const TSaverSetting& defaults) {
  const auto& helps = Helps();
  const auto help = helps.find(key.Key);
  // A key without help still gets an entry, with an empty comment. Integer is only the starting
  // kind: the two integer branches below keep it and the others overwrite it.
  SettingEntry entry{key.Section, key.Key, "", help == helps.end() ? "" : help->second.Comment,
                     SettingEntry::Kind::Integer};
  if (help != helps.end()) {
    entry.Low = help->second.Low;
    entry.High = help->second.High;
  }
  // The type of the member pointer selects the branch, so a new field type in the key list needs a
  // branch here before this compiles.
  std::visit(Overloaded{
                 [&](bool TSaverSetting::*field) {
                   // Low and High play no part for this kind: CheckSettingValue only asks whether
                   // the value is a number.
                   entry.Type = SettingEntry::Kind::Boolean;
                   entry.Default = defaults.*field ? '1' : '0';
                 },
                 [&](std::uint8_t TSaverSetting::*field) {
                   entry.Default = std::to_string(defaults.*field);
                   // Without a range from the help table the whole byte is allowed, 0..255. A key
                   // listed with 0..2 keeps its High of 2.
                   if (entry.High == 0) entry.High = 255;
                 },
                 [&](std::int32_t TSaverSetting::*field) {
                   entry.Default = std::to_string(defaults.*field);
                   // Both ends are tested, so a range that ends at 0, such as -10..0, would be
                   // kept. With no range given, negative values pass too, which matters for pixel
                   // positions.
                   if (entry.Low == 0 && entry.High == 0) {
                     entry.Low = -MaxInt;
                     entry.High = MaxInt;
                   }
                 },
                 [&](TColor TSaverSetting::*field) {
                   entry.Type = SettingEntry::Kind::Colour;
                   entry.Default = std::to_string(defaults.*field);
                 },
                 [&](std::string TSaverSetting::*field) {
                   // Text has no range, and CheckSettingValue accepts whatever it holds.
                   entry.Type = SettingEntry::Kind::Text;
                   entry.Default = defaults.*field;
                 },
             },
             key.Field);
  return entry;
}

// The single number test for the numeric kinds and the style list, so they all accept the same
// spellings. Callers look at number only after this has returned true.
bool IsNumber(const std::string& value, int& number) { return TryStrToInt(value, number); }

// The sections a document may hold besides Set and Caption.
const char* const ListSections[] = {"Pictures", "Music",  "Flash",   "Video",     "Web",
                                    "zippos",   "notzip", "effects", "intervals", "captions"};

}  // namespace

// The order of the entries matters: DefaultSettingsDocument writes them as they come and starts a
// section whenever the name changes, so keys of one section must stand together.
const std::vector<SettingEntry>& SettingsCatalogue() {
  // The lambda runs on the first call only, and the vector is not modified afterwards, so callers
  // may keep the reference.
  static const std::vector<SettingEntry> catalogue = [] {
    std::vector<SettingEntry> entries;
    // A default-constructed structure is the source of the defaults, so they are not repeated in
    // this table.
    const TSaverSetting defaults;
    for (const SettingKey& key : DocumentSettingKeys()) {
      entries.push_back(EntryOf(key, defaults));
      // The style list follows the speed, as the saver's own documents have it.
      if (std::string(key.Key) == "EffectSpeed2") {
        // This key is added by hand because its default is DefaultUseEffects and not a field of
        // the structure. It depends on EffectSpeed2 being in the key list: without that key,
        // useeffects would be missing here and CheckSettingsDocument would call it unknown. The
        // at() throws if the help line is removed, where EntryOf would carry on with an empty
        // comment.
        entries.push_back({"Set", "useeffects", DefaultUseEffects, Helps().at("useeffects").Comment,
                           SettingEntry::Kind::StyleList});
      }
    }
    return entries;
  }();
  return catalogue;
}

// Searches from the front and returns a copy of the first match, so a bare name that occurred in
// two sections would yield the earlier entry. Nullopt means the key is not in the catalogue.
std::optional<SettingEntry> FindSetting(const std::string& name) {
  std::string section, key = name;
  // Splits at the first dot only: "Caption.X" gives section Caption and key X, while "Set.a.b"
  // gives key "a.b". CheckSettingsDocument relies on this when it joins a section and a key that
  // may itself contain a dot.
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) {
    section = name.substr(0, dot);
    key = name.substr(dot + 1);
  }
  for (const SettingEntry& entry : SettingsCatalogue()) {
    // An empty section matches every section, which is how a name without a dot is found.
    if (SameText(entry.Key, key) && (section.empty() || SameText(entry.Section, section))) {
      return entry;
    }
  }
  return std::nullopt;
}

// Comments are written as lines starting with a semicolon, so help texts must stay on one line; a
// line break in one would put its remainder into the document as if it were a setting.
std::string DefaultSettingsDocument() {
  std::string text =
      "; A settings document for vandri-pack --settings. Each key has its default; the line\n"
      "; above it says what it does. [Pictures] and [Music] list the embedded files.\n";
  std::string section;
  for (const SettingEntry& entry : SettingsCatalogue()) {
    // A heading is written only when the section differs from that of the previous entry. The
    // first entry always gets one, as section starts out empty.
    if (entry.Section != section) {
      text += (section.empty() ? "\n[" : "\n[") + entry.Section + "]\n";
      section = entry.Section;
    }
    text += "; " + entry.Comment + "\n" + entry.Key + "=" + entry.Default + "\n";
  }
  // The file lists have no catalogue entries, so their headings and instructions are added as
  // fixed text, without any sample line.
  text +=
      "\n[Pictures]\n; one line per picture: its file name=1 (0 leaves it out)\n"
      "\n[Music]\n; one line per song: its file name=1\n";
  return text;
}

// Reports one problem at most, the first found, as a sentence without the key's name;
// CheckSettingsDocument puts the section and key in front.
std::string CheckSettingValue(const SettingEntry& entry, const std::string& value) {
  int number = 0;
  switch (entry.Type) {
    case SettingEntry::Kind::Text:
      return "";
    case SettingEntry::Kind::StyleList: {
      std::size_t start = 0;
      // Only text that ends in a comma counts as a style. For "5,12," the tokens are "5" and "12",
      // and start ends at 5, the length of the value, so nothing is left over.
      for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos;
           start = comma + 1) {
        const std::string token = value.substr(start, comma - start);
        // The number is compared only if the conversion succeeded, thanks to the order of the
        // tests. The first bad token ends the check, so later ones are not mentioned.
        if (!IsNumber(token, number) || number < 0 || number > 172) {
          return "\"" + token + "\" is not a style number 0..172 and is skipped";
        }
      }
      // Text after the last comma is left over: for "5,12" start is 2 and "12" is reported. With
      // "7" no comma was found, start is still 0, and the longer message applies.
      if (start < value.size()) {
        const std::string ignored = std::string("\"")
                                        .append(value, start)
                                        .append("\" has no comma after it and is ignored");
        // A list without any comma is empty: worth saying, as it is easily read as a default.
        return start == 0 ? ignored +
                                ": no style is left, so the pictures change without a "
                                "transition"
                          : ignored;
      }
      return "";
    }
    case SettingEntry::Kind::Boolean:
      // Any number passes, not just 0 and 1; only text that is no number falls back to the
      // default.
      return IsNumber(value, number)
                 ? ""
                 : "\"" + value + "\" is not a number: the saver takes " + entry.Default;
    case SettingEntry::Kind::Colour:
      if (!IsNumber(value, number)) {
        return "\"" + value + "\" is not a colour number: the saver takes " + entry.Default;
      }
      // The limit is three full colour bytes: 16777215 passes, 16777216 is reported, and so is any
      // negative number.
      return number < 0 || number > 0xFFFFFF ? "colour " + value + " is beyond 0xFFFFFF" : "";
    case SettingEntry::Kind::Integer:
      if (!IsNumber(value, number)) {
        return "\"" + value + "\" is not a whole number: the saver takes " + entry.Default;
      }
      // Both ends belong to the range. For ImageInterval with 1..86400, 86400 passes and 0 gives
      // "0 is out of range 1..86400".
      if (number < entry.Low || number > entry.High) {
        return value + " is out of range " + std::to_string(entry.Low) + ".." +
               std::to_string(entry.High);
      }
      return "";
  }
  return "";
}

// Collects every warning instead of stopping at the first, so one run shows all that needs
// attention. An empty result means there was nothing to report.
std::vector<std::string> CheckSettingsDocument(const std::string& text) {
  std::vector<std::string> warnings;
  TIniFile document;
  document.LoadFromText(text);
  for (const std::string& section : document.ReadSections()) {
    bool known = SameText(section, "Set") || SameText(section, "Caption");
    for (const char* list : ListSections) known = known || SameText(section, list);
    if (!known) {
      // One warning covers the whole section; its keys are not examined one by one.
      warnings.push_back("[" + section + "]: unknown section, the saver ignores it");
      continue;
    }
    // The list sections are known but hold file names and the like as keys, which the catalogue
    // cannot judge, so only Set and Caption are checked further.
    if (!SameText(section, "Set") && !SameText(section, "Caption")) continue;
    for (const auto& [key, value] : document.ReadSectionValues(section)) {
      // The section is passed along so that a key placed in the wrong section counts as unknown,
      // even though its bare name would be found.
      const std::optional<SettingEntry> entry = FindSetting(section + "." + key);
      if (!entry) {
        warnings.push_back("[" + section + "] " + key + ": unknown key, the saver ignores it");
        continue;
      }
      const std::string problem = CheckSettingValue(*entry, value);
      if (!problem.empty()) warnings.push_back("[" + section + "] " + key + ": " + problem);
    }
  }
  return warnings;
}
