/*
 * Turns a settings model into readable text for the info tool. Small helpers format one kind of
 * value each and hand back a string, and Line puts that string after its name, so the layout of a
 * row is decided in one place. PrintSettings walks the model field by field in a fixed order,
 * while PrintList handles the string lists that PrintSettings leaves out. Nothing is kept between
 * calls, and output goes straight to the caller's stream.
 */
#include "settings_printer.h"

#include <iomanip>
#include <sstream>

namespace {

// Prints 1 or 0, not words. An integer passed here converts silently to bool, so a field holding 7
// would print as 1; numeric fields belong in Number.
std::string Flag(bool value) { return value ? "1" : "0"; }
// The 64-bit parameter lets narrower signed fields share this helper without losing digits, and a
// negative value keeps its minus sign.
std::string Number(std::int64_t value) { return std::to_string(value); }
// The quotes make an empty value and leading or trailing spaces visible. The content is not
// escaped, so a quote or line break inside the value is printed as it is.
std::string Text(const std::string& value) { return "\"" + value + "\""; }

// Shows a colour in decimal and in hexadecimal, since the hex digits keep its bytes apart: 255
// becomes "255 ($000000FF)". A stream of its own is used because hex, uppercase and the fill
// character stay set on a stream and would otherwise change later numbers in the caller's output.
std::string Colour(TColor value) {
  std::ostringstream text;
  // The width holds for the next output only, so it must stand directly before the second value;
  // the zero fill then pads short values to eight digits.
  text << value << " ($" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value
       << ")";
  return text.str();
}

// Lists the index of each style that is set, then the count. With styles 1 and 5 set the result is
// "1,5, (2 styles)"; with none it is " (0 styles)".
std::string Styles(const StyleSet& styles) {
  std::string text;
  for (std::size_t style = 0; style < styles.size(); ++style) {
    // The comma follows every number, the last one included, which is the same form the packer
    // writes for its list of effects.
    if (styles[style]) text += std::to_string(style) + ",";
  }
  return text + " (" + std::to_string(styles.count()) + " styles)";
}

// The two leading spaces set rows apart from headings such as the ones PrintList writes. The value
// arrives already formatted, so a new kind of value needs a helper, not a change here.
void Line(std::ostream& out, const char* name, const std::string& value) {
  out << "  " << name << " = " << value << "\n";
}

}  // namespace

// Names are literals typed beside each field, so nothing ties them to the struct: a new field
// stays out of the output until a row is added here, and a renamed one keeps its old label. Pick
// the helper by the field's meaning, because Flag and Number both accept bools and integers
// without complaint.
void PrintSettings(std::ostream& out, const TSaverSetting& s) {
  Line(out, "ImageSize", Number(s.ImageSize));
  Line(out, "AllowReverseTransition", Flag(s.AllowReverseTransition));
  Line(out, "ClearOldImage", Flag(s.ClearOldImage));
  Line(out, "ImageInterval", Number(s.ImageInterval));
  Line(out, "BackgroundColor", Colour(s.BackgroundColor));
  Line(out, "PicturePath", Text(s.PicturePath));
  Line(out, "PlayMusic", Flag(s.PlayMusic));
  Line(out, "RandomMusic", Flag(s.RandomMusic));
  Line(out, "LoopMusic", Flag(s.LoopMusic));
  Line(out, "MusicPath", Text(s.MusicPath));
  Line(out, "EffectSpeed2", Number(s.EffectSpeed2));
  // Printed as style indices rather than as raw bits, so the row can be compared with the
  // comma-separated list in a settings document.
  Line(out, "useeffects", Styles(s.useeffects));
  Line(out, "ForceHide", Flag(s.ForceHide));
  Line(out, "Position", Number(s.Position));
  Line(out, "X", Number(s.X));
  Line(out, "Y", Number(s.Y));
  Line(out, "FontName", Text(s.FontName));
  Line(out, "FontSize", Number(s.FontSize));
  Line(out, "FontColor", Colour(s.FontColor));
  Line(out, "FontBold", Flag(s.FontBold));
  Line(out, "FontItalic", Flag(s.FontItalic));
  Line(out, "FontUnderline", Flag(s.FontUnderline));
  Line(out, "FontStrikeout", Flag(s.FontStrikeout));
  Line(out, "MouseMove", Flag(s.MouseMove));
  Line(out, "MousePress", Flag(s.MousePress));
  Line(out, "KeyboardPress", Flag(s.KeyboardPress));
  Line(out, "ShowCursor", Flag(s.ShowCursor));
  Line(out, "OnlyEscKeyExit", Flag(s.OnlyEscKeyExit));
  Line(out, "SteeringKeys", Flag(s.SteeringKeys));
  Line(out, "FlashSize", Number(s.FlashSize));
  Line(out, "FlashQuality", Number(s.FlashQuality));
  // Goes through Number and so appears in decimal only, unlike BackgroundColor, FontColor and
  // TransparentModeColor, which also get a hex form.
  Line(out, "FlashColor", Number(s.FlashColor));
  Line(out, "FlashMute", Flag(s.FlashMute));
  Line(out, "FlashStopTime", Number(s.FlashStopTime));
  Line(out, "FlashDownloadTime", Number(s.FlashDownloadTime));
  Line(out, "FlashPreview", Flag(s.FlashPreview));
  Line(out, "VideoSize", Number(s.VideoSize));
  Line(out, "VideoMute", Flag(s.VideoMute));
  Line(out, "VideoDownloadTime", Number(s.VideoDownloadTime));
  Line(out, "VideoShowStatus", Flag(s.VideoShowStatus));
  Line(out, "VideoPreview", Flag(s.VideoPreview));
  Line(out, "WebImage", Flag(s.WebImage));
  Line(out, "WebSound", Flag(s.WebSound));
  Line(out, "WebVideo", Flag(s.WebVideo));
  Line(out, "WebScript", Flag(s.WebScript));
  Line(out, "WebActiveX", Flag(s.WebActiveX));
  Line(out, "WebOffline", Flag(s.WebOffline));
  Line(out, "WebHideScrollBar", Flag(s.WebHideScrollBar));
  Line(out, "WebFlatBorder", Flag(s.WebFlatBorder));
  Line(out, "WebStopPopup", Flag(s.WebStopPopup));
  Line(out, "WebInterval", Number(s.WebInterval));
  Line(out, "WebMaxInterval", Number(s.WebMaxInterval));
  Line(out, "WebShowStatus", Flag(s.WebShowStatus));
  Line(out, "WebLastPage", Flag(s.WebLastPage));
  Line(out, "ScrName", Text(s.ScrName));
  Line(out, "RandomPosition", Flag(s.RandomPosition));
  Line(out, "resell", Flag(s.resell));
  Line(out, "BuildName", Text(s.BuildName));
  Line(out, "BuildAuthor", Text(s.BuildAuthor));
  Line(out, "BuildWebsite", Text(s.BuildWebsite));
  Line(out, "BuildEmail", Text(s.BuildEmail));
  Line(out, "IconFile", Text(s.IconFile));
  Line(out, "ImageEncrypt", Flag(s.ImageEncrypt));
  Line(out, "HideVandriText", Flag(s.HideVandriText));
  Line(out, "Build_NotCreateIcons", Flag(s.Build_NotCreateIcons));
  Line(out, "Build_DisableSetupPrompt", Flag(s.Build_DisableSetupPrompt));
  Line(out, "NoUserSetting", Flag(s.NoUserSetting));
  Line(out, "TempImageFile", Text(s.TempImageFile));
  Line(out, "Back_Mode_UseColor", Flag(s.Back_Mode_UseColor));
  Line(out, "Back_Image_UseTiled", Flag(s.Back_Image_UseTiled));
  Line(out, "Back_Image_Filename", Text(s.Back_Image_Filename));
  Line(out, "Back_Image_Path", Text(s.Back_Image_Path));
  Line(out, "Author", Text(s.Author));
  Line(out, "Website", Text(s.Website));
  Line(out, "ScrEmail", Text(s.ScrEmail));
  Line(out, "MediaPlayerMp3", Flag(s.MediaPlayerMp3));
  Line(out, "TransparentMode", Flag(s.TransparentMode));
  Line(out, "TransparentModeColor", Colour(s.TransparentModeColor));
  Line(out, "ShowSplash", Flag(s.ShowSplash));
  Line(out, "SplashImage", Text(s.SplashImage));
  Line(out, "ImageSameMonitor", Flag(s.ImageSameMonitor));
  Line(out, "FlashSameMonitor", Flag(s.FlashSameMonitor));
  Line(out, "VideoSameMonitor", Flag(s.VideoSameMonitor));
  Line(out, "WebSameMonitor", Flag(s.WebSameMonitor));
  Line(out, "ImageSequence", Number(s.ImageSequence));
  Line(out, "FlashSequence", Number(s.FlashSequence));
  Line(out, "VideoSequence", Number(s.VideoSequence));
  Line(out, "WebSequence", Number(s.WebSequence));
  Line(out, "Build_UseBanner", Flag(s.Build_UseBanner));
  Line(out, "Build_HideTitle", Flag(s.Build_HideTitle));
  Line(out, "Build_BannerTips", Text(s.Build_BannerTips));
  Line(out, "Build_BannerURL", Text(s.Build_BannerURL));
  Line(out, "Build_BannerImage", Text(s.Build_BannerImage));
  Line(out, "Build_UseStaticPreview", Flag(s.Build_UseStaticPreview));
  Line(out, "Build_StaticImage", Text(s.Build_StaticImage));
  Line(out, "Build_ShowInstallLicense", Flag(s.Build_ShowInstallLicense));
  Line(out, "Build_ReadmeText", Text(s.Build_ReadmeText));
  Line(out, "Build_LicenseText", Text(s.Build_LicenseText));
  Line(out, "Build_AddPassword", Flag(s.Build_AddPassword));
  Line(out, "InstallPassword", Text(s.InstallPassword));
}

// The heading carries the item count, so an empty list still shows as "name (0):" with nothing
// below it. Items come out in list order, one per row and without quotes.
void PrintList(std::ostream& out, const char* name, const TStringList& list) {
  out << name << " (" << list.size() << "):\n";
  for (const std::string& item : list) out << "  " << item << "\n";
}
