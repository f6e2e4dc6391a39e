/*
 * Declares the settings model, the one shared instance of it and the document it is loaded from.
 * The member initialisers are the defaults: ReadSettings builds a fresh TSaverSetting and falls
 * back on its fields where the document has no key. ReadSettings has to run before
 * ReadUserPreferences, which lays registry values over the same fields and would otherwise be
 * overwritten. A new stored field also needs a row in DocumentKeys, and a name in WrittenByDialog
 * if the dialog may change it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "settings/ini_file.h"
#include "settings/style_list.h"

using TStringList = std::vector<std::string>;
using TColor = raster::Color;

// The default of useeffects, exactly as the builder writes it.
extern const char* const DefaultUseEffects;

// The settings model; each field bears the name of its key.
struct TSaverSetting {
  // Like the music, Flash, video and web lists, it has no key in the table, so ReadSettings leaves
  // its contents alone.
  TStringList PictureList;
  // Holds 8 bits: 256 in the document or the registry arrives as 0.
  std::uint8_t ImageSize = 0;
  bool AllowReverseTransition = false;
  bool ClearOldImage = false;
  std::int32_t ImageInterval = 3;
  TColor BackgroundColor = 0;
  std::string PicturePath;
  TStringList MusicList;
  bool PlayMusic = true;
  bool RandomMusic = false;
  bool LoopMusic = true;
  std::string MusicPath;
  std::int32_t EffectSpeed2 = 3;
  // Parsed again for each new TSaverSetting. It has no row in DocumentKeys because a style set is
  // not one of the SettingField types; ReadSettings reads it separately.
  StyleSet useeffects = ParseStyleList(DefaultUseEffects);
  // The registry stores the opposite under CaptionForceHide: 1 there means false here.
  bool ForceHide = false;
  // After ReadSettings this is 1 to 5, or 0 for a missing or out-of-range value.
  std::uint8_t Position = 0;
  std::int32_t X = 10;
  std::int32_t Y = 10;
  std::string FontName = "MS Sans Serif";
  std::int32_t FontSize = 9;
  // 0xFFFFFF, white.
  TColor FontColor = 16777215;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeout = false;
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  bool SteeringKeys = false;  // arrows, pages, Space and Pause steer the show
  TStringList FlashList;
  std::int32_t FlashSize = 0;
  std::int32_t FlashQuality = 1;
  // A plain integer and not a TColor, so it takes the std::int32_t branch when read and written.
  std::int32_t FlashColor = 0;
  bool FlashMute = false;
  std::int32_t FlashStopTime = 10;
  std::int32_t FlashDownloadTime = 20;
  bool FlashPreview = true;
  TStringList VideoList;
  std::int32_t VideoSize = 0;
  bool VideoMute = false;
  std::int32_t VideoDownloadTime = 20;
  bool VideoShowStatus = true;
  bool VideoPreview = false;
  TStringList WebList;
  bool WebImage = true;
  bool WebSound = true;
  bool WebVideo = true;
  bool WebScript = true;
  bool WebActiveX = true;
  bool WebOffline = false;
  bool WebHideScrollBar = true;
  bool WebFlatBorder = true;
  bool WebStopPopup = true;
  std::int32_t WebInterval = 10;
  std::int32_t WebMaxInterval = 20;
  bool WebShowStatus = true;
  bool WebLastPage = false;
  std::string ScrName = "Screensaver Setting";
  bool RandomPosition = false;
  bool resell = false;
  std::string BuildName;
  std::string BuildAuthor;
  std::string BuildWebsite;
  std::string BuildEmail;
  std::string IconFile;
  bool ImageEncrypt = false;
  bool HideVandriText = false;
  bool Build_NotCreateIcons = false;
  bool Build_DisableSetupPrompt = false;
  bool NoUserSetting = false;
  // Has no key in the document; ReadSettings does not touch it.
  std::string TempImageFile;
  bool Back_Mode_UseColor = true;
  bool Back_Image_UseTiled = true;
  std::string Back_Image_Filename;
  // Empty only until ReadSettings, which falls back on the "background" folder under
  // BuilderFolder.
  std::string Back_Image_Path;
  std::string Author;
  std::string Website;
  std::string ScrEmail;
  // ReadSettings also copies it to UseMciForMp3.
  bool MediaPlayerMp3 = false;
  bool TransparentMode = false;
  TColor TransparentModeColor = 0;
  bool ShowSplash = false;
  std::string SplashImage;
  bool ImageSameMonitor = true;
  bool FlashSameMonitor = true;
  bool VideoSameMonitor = true;
  bool WebSameMonitor = true;
  // The only one of the four sequence fields that does not start at 0.
  std::uint8_t ImageSequence = 1;
  std::uint8_t FlashSequence = 0;
  std::uint8_t VideoSequence = 0;
  std::uint8_t WebSequence = 0;
  bool Build_UseBanner = false;
  bool Build_HideTitle = false;
  std::string Build_BannerTips;
  std::string Build_BannerURL;
  std::string Build_BannerImage = "vandribanner.jpg";
  bool Build_UseStaticPreview = false;
  std::string Build_StaticImage;
  bool Build_ShowInstallLicense = false;
  std::string Build_ReadmeText;
  std::string Build_LicenseText;
  bool Build_AddPassword = false;
  std::string InstallPassword;

  // Compares every member, so two models also differ when only a list or TempImageFile differs,
  // although neither is stored in the document.
  bool operator==(const TSaverSetting&) const = default;
};

extern TSaverSetting SaverSetting;
// The settings document, open for the whole run once InitSaverPaths has made it.
extern std::unique_ptr<TIniFile> SettingsIni;

// Every field but the lists and TempImageFile from SettingsIni, defaults where keys are missing.
void ReadSettings();
// The dialog's fields into SettingsIni, then the whole document saved; failures are silent.
void WriteSettings();
