/*
 * Moves the settings between the INI document and the shared model through tables of member
 * pointers. DocumentKeys ties a section and key to a field; ReadSettings walks all of it, then
 * overwrites the few fields that need more than a plain read. WriteSettings goes the other way
 * through WrittenByDialog, a list of key names, and looks up the row of each in DocumentKeys to
 * learn the field's type. Both work on SaverSetting and SettingsIni, so SettingsIni has to be set
 * first: without it a read yields defaults and a write does nothing.
 */
#include "settings/saver_setting.h"

#include <vector>

#include "media/saver_paths.h"
#include "music/player_choice.h"
#include "settings/setting_field.h"

// A pointer to a literal is set before any constructor runs, so SaverSetting can parse it while it
// is being built. Keep the comma at the end: ParseStyleList takes a number only at the comma after
// it, and without that one style 144 would drop out.
const char* const DefaultUseEffects =
    "59,58,70,69,82,83,81,80,84,85,6,5,23,22,7,8,14,15,31,32,113,112,111,110,114,115,116,65,66,"
    "76,77,100,102,101,103,106,107,104,105,67,68,78,79,108,109,86,88,87,89,93,91,92,90,96,97,94,"
    "95,98,99,16,17,33,34,123,124,125,126,60,61,71,72,63,62,73,74,75,64,11,12,28,29,53,54,55,57,"
    "24,25,45,44,46,43,117,118,127,129,128,133,132,131,130,135,134,142,143,144,";

// Starts with the defaults of its member initialisers and holds them until ReadSettings runs.
TSaverSetting SaverSetting;
// Null at start; ReadSettings and WriteSettings both test for that.
std::unique_ptr<TIniFile> SettingsIni;

namespace {

// Each field bears the name of its key, so the key is spelt once.
#define SET_KEY(name) \
  { "Set", #name, &TSaverSetting::name }
// The key text comes from the field's identifier, so renaming a field also renames its key, and a
// value stored under the old name is then no longer found.
#define CAPTION_KEY(name) \
  { "Caption", #name, &TSaverSetting::name }

// A field without a row here is not read by the loop in ReadSettings, and its name in
// WrittenByDialog would have no effect because FindKey finds nothing. Keys have to be unique over
// both sections, since FindKey compares the key alone.
const SettingKey DocumentKeys[] = {
    SET_KEY(ImageSize),
    SET_KEY(AllowReverseTransition),
    SET_KEY(ClearOldImage),
    SET_KEY(ImageInterval),
    SET_KEY(BackgroundColor),
    SET_KEY(PicturePath),
    SET_KEY(PlayMusic),
    SET_KEY(RandomMusic),
    SET_KEY(LoopMusic),
    SET_KEY(MusicPath),
    SET_KEY(EffectSpeed2),
    CAPTION_KEY(ForceHide),
    CAPTION_KEY(Position),
    CAPTION_KEY(X),
    CAPTION_KEY(Y),
    CAPTION_KEY(FontName),
    CAPTION_KEY(FontSize),
    CAPTION_KEY(FontColor),
    CAPTION_KEY(FontBold),
    CAPTION_KEY(FontItalic),
    CAPTION_KEY(FontUnderline),
    CAPTION_KEY(FontStrikeout),
    SET_KEY(MouseMove),
    SET_KEY(MousePress),
    SET_KEY(KeyboardPress),
    SET_KEY(ShowCursor),
    SET_KEY(OnlyEscKeyExit),
    SET_KEY(SteeringKeys),
    SET_KEY(FlashSize),
    SET_KEY(FlashQuality),
    SET_KEY(FlashColor),
    SET_KEY(FlashMute),
    SET_KEY(FlashStopTime),
    SET_KEY(FlashDownloadTime),
    SET_KEY(FlashPreview),
    SET_KEY(VideoSize),
    SET_KEY(VideoMute),
    SET_KEY(VideoDownloadTime),
    SET_KEY(VideoShowStatus),
    SET_KEY(VideoPreview),
    SET_KEY(WebImage),
    SET_KEY(WebSound),
    SET_KEY(WebVideo),
    SET_KEY(WebScript),
    SET_KEY(WebActiveX),
    SET_KEY(WebOffline),
    SET_KEY(WebHideScrollBar),
    SET_KEY(WebFlatBorder),
    SET_KEY(WebStopPopup),
    SET_KEY(WebInterval),
    SET_KEY(WebMaxInterval),
    SET_KEY(WebShowStatus),
    SET_KEY(WebLastPage),
    SET_KEY(ScrName),
    SET_KEY(RandomPosition),
    SET_KEY(resell),
    SET_KEY(BuildName),
    SET_KEY(BuildAuthor),
    SET_KEY(BuildWebsite),
    SET_KEY(BuildEmail),
    SET_KEY(IconFile),
    SET_KEY(ImageEncrypt),
    SET_KEY(HideVandriText),
    SET_KEY(Build_NotCreateIcons),
    SET_KEY(Build_DisableSetupPrompt),
    SET_KEY(NoUserSetting),
    SET_KEY(Back_Mode_UseColor),
    SET_KEY(Back_Image_UseTiled),
    SET_KEY(Back_Image_Filename),
    SET_KEY(Back_Image_Path),
    SET_KEY(Author),
    SET_KEY(Website),
    SET_KEY(ScrEmail),
    SET_KEY(MediaPlayerMp3),
    SET_KEY(TransparentMode),
    SET_KEY(TransparentModeColor),
    SET_KEY(ShowSplash),
    SET_KEY(SplashImage),
    SET_KEY(ImageSameMonitor),
    SET_KEY(FlashSameMonitor),
    SET_KEY(VideoSameMonitor),
    SET_KEY(WebSameMonitor),
    SET_KEY(ImageSequence),
    SET_KEY(FlashSequence),
    SET_KEY(VideoSequence),
    SET_KEY(WebSequence),
    SET_KEY(Build_UseBanner),
    SET_KEY(Build_HideTitle),
    SET_KEY(Build_BannerTips),
    SET_KEY(Build_BannerURL),
    SET_KEY(Build_BannerImage),
    SET_KEY(Build_UseStaticPreview),
    SET_KEY(Build_StaticImage),
    SET_KEY(Build_ShowInstallLicense),
    SET_KEY(Build_ReadmeText),
    SET_KEY(Build_LicenseText),
    SET_KEY(Build_AddPassword),
    SET_KEY(InstallPassword),
};

#undef SET_KEY
#undef CAPTION_KEY

// What the settings dialog may have changed, in the order it is written back.
struct WrittenKeys {
  // Passed to WriteField in place of the row's own section, so it must agree with the section in
  // DocumentKeys; otherwise the value lands where ReadSettings does not look.
  const char* Section;
  // Spelt exactly as in DocumentKeys, case included.
  std::vector<const char*> Keys;
};

// Keys missing here, such as SteeringKeys or Author, are read but never written by WriteSettings,
// so their lines in the document stay as they were. "Set" comes twice because the caption keys are
// written between its two groups.
const WrittenKeys WrittenByDialog[] = {
    {"Set",
     {"ImageSize", "ImageSequence", "FlashSequence", "VideoSequence", "WebSequence",
      "AllowReverseTransition", "ClearOldImage", "PlayMusic", "RandomMusic", "LoopMusic",
      "ImageInterval", "BackgroundColor", "EffectSpeed2", "PicturePath", "MusicPath"}},
    {"Caption",
     {"ForceHide", "Position", "X", "Y", "FontName", "FontSize", "FontColor", "FontBold",
      "FontItalic", "FontUnderline", "FontStrikeout"}},
    {"Set",
     {"MouseMove",
      "MousePress",
      "KeyboardPress",
      "ShowCursor",
      "OnlyEscKeyExit",
      "FlashMute",
      "FlashSize",
      "FlashQuality",
      "FlashColor",
      "FlashStopTime",
      "FlashDownloadTime",
      "VideoMute",
      "VideoSize",
      "VideoDownloadTime",
      "VideoShowStatus",
      "VideoPreview",
      "FlashPreview",
      "WebImage",
      "WebSound",
      "WebVideo",
      "WebScript",
      "WebActiveX",
      "WebOffline",
      "WebHideScrollBar",
      "WebFlatBorder",
      "WebStopPopup",
      "WebInterval",
      "WebMaxInterval",
      "WebShowStatus",
      "WebLastPage",
      "RandomPosition",
      "ScrName",
      "BuildName",
      "BuildAuthor",
      "BuildWebsite",
      "BuildEmail",
      "IconFile",
      "ImageEncrypt",
      "HideVandriText",
      "Build_NotCreateIcons",
      "Build_DisableSetupPrompt",
      "Build_AddPassword",
      "NoUserSetting",
      "InstallPassword",
      "Build_ReadmeText",
      "Back_Mode_UseColor",
      "Back_Image_UseTiled",
      "Back_Image_Filename",
      "Back_Image_Path",
      "MediaPlayerMp3",
      "TransparentMode",
      "TransparentModeColor",
      "ShowSplash",
      "SplashImage",
      "ImageSameMonitor",
      "FlashSameMonitor",
      "VideoSameMonitor",
      "WebSameMonitor"}},
};

// A stored position outside 1 to 5 becomes 0 in ReadSettings.
constexpr int LowestPosition = 1;
constexpr int HighestPosition = 5;

// The type of the member pointer held in row.Field selects the lambda, and with it the read call
// and the conversion. The fallback comes from defaults and not from model, so a second read does
// not keep an old value for a key that has since gone: a missing ImageInterval gives 3 again.
void ReadField(const TIniFile& ini, const SettingKey& row, const TSaverSetting& defaults,
               TSaverSetting& model) {
  // The lambdas must cover every alternative of SettingField; a type added there without a lambda
  // here and in WriteField does not compile.
  std::visit(Overloaded{
                 [&](bool TSaverSetting::*field) {
                   model.*field = ini.ReadBool(row.Section, row.Key, defaults.*field);
                 },
                 [&](std::uint8_t TSaverSetting::*field) {
                   // An 8-bit field keeps the low 8 bits of the integer read.
                   model.*field = static_cast<std::uint8_t>(
                       ini.ReadInteger(row.Section, row.Key, defaults.*field));
                 },
                 [&](std::int32_t TSaverSetting::*field) {
                   model.*field = ini.ReadInteger(row.Section, row.Key, defaults.*field);
                 },
                 [&](TColor TSaverSetting::*field) {
                   // Colours travel through the document as plain integers, so white is read as
                   // 16777215; the default is cast to int for the call and the result back to
                   // TColor.
                   model.*field = static_cast<TColor>(
                       ini.ReadInteger(row.Section, row.Key, static_cast<int>(defaults.*field)));
                 },
                 [&](std::string TSaverSetting::*field) {
                   model.*field = ini.ReadString(row.Section, row.Key, defaults.*field);
                 },
             },
             row.Field);
}

// The mirror of ReadField: the field's type selects the write call. It changes only the document
// in memory; WriteSettings saves it afterwards.
void WriteField(TIniFile& ini, const char* section, const SettingKey& row,
                const TSaverSetting& model) {
  std::visit(Overloaded{
                 [&](bool TSaverSetting::*field) { ini.WriteBool(section, row.Key, model.*field); },
                 [&](std::uint8_t TSaverSetting::*field) {
                   ini.WriteInteger(section, row.Key, model.*field);
                 },
                 [&](std::int32_t TSaverSetting::*field) {
                   ini.WriteInteger(section, row.Key, model.*field);
                 },
                 [&](TColor TSaverSetting::*field) {
                   ini.WriteInteger(section, row.Key, static_cast<int>(model.*field));
                 },
                 [&](std::string TSaverSetting::*field) {
                   // WriteString keeps an entry on one line, so a text with line breaks, for
                   // instance in Build_ReadmeText, comes back with spaces in their place at the
                   // next ReadSettings.
                   ini.WriteString(section, row.Key, model.*field);
                 },
             },
             row.Field);
}

// Compares with case, unlike the lookup inside the document. The pointer leads into the static
// table, so it stays valid and the caller must not free it; null means that no row has this key.
const SettingKey* FindKey(const std::string& key) {
  for (const SettingKey& row : DocumentKeys) {
    if (key == row.Key) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const SettingKey> DocumentSettingKeys() { return DocumentKeys; }

// Can be called again at any time after SettingsIni changes: each table field is set anew, from
// the document or from the defaults.
void ReadSettings() {
  // Stands in for a document that is not open. Every key is missing in it, so the same code path
  // yields the defaults.
  const TIniFile empty;
  const TIniFile& ini = SettingsIni ? *SettingsIni : empty;
  const TSaverSetting defaults;
  TSaverSetting& model = SaverSetting;

  for (const SettingKey& row : DocumentKeys) ReadField(ini, row, defaults, model);

  // The cases the table cannot say: they overwrite what it read.
  model.useeffects = ParseStyleList(ini.ReadString("set", "useeffects", DefaultUseEffects));
  // Read a second time as a full int, because ReadField has already cut the value to 8 bits: a
  // stored 257 would have become 1 and passed as valid, while here it is out of range and gives 0.
  int position = ini.ReadInteger("Caption", "Position", 0);
  model.Position = position >= LowestPosition && position <= HighestPosition
                       ? static_cast<std::uint8_t>(position)
                       : 0;
  // The fallback depends on BuilderFolder, which is known only at run time, so it cannot be a
  // member initialiser. BuilderFolder must therefore be set before this call.
  model.Back_Image_Path =
      ini.ReadString("Set", "Back_Image_Path", SubFolderOf(BuilderFolder, "background"));
  // A copy for the music code, taken after the loop has filled the field; a later change to
  // MediaPlayerMp3 does not reach it by itself.
  UseMciForMp3 = model.MediaPlayerMp3;
}

void WriteSettings() {
  // With no document there is nothing to write into, and the model stays unchanged.
  if (!SettingsIni) return;
  for (const WrittenKeys& group : WrittenByDialog) {
    for (const char* key : group.Keys) {
      // A name without a row is passed over silently, so a misspelt key in WrittenByDialog shows
      // only as a value that is not saved.
      if (const SettingKey* row = FindKey(key))
        WriteField(*SettingsIni, group.Section, *row, SaverSetting);
    }
  }
  // A failed save is not reported: the model keeps the new values for the rest of the run.
  SettingsIni->UpdateFile();
}
