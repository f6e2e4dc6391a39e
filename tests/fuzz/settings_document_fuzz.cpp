// The settings document: the INI reader, the settings model read from it, and what the
// settings dialog writes back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "scratch_folder.h"
#include "settings/ini_file.h"
#include "settings/saver_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SettingsIni = std::make_unique<TIniFile>();
  SettingsIni->LoadFromText(text);
  for (const std::string& section : SettingsIni->ReadSections()) {
    if (SettingsIni->ReadSection(section).size() != SettingsIni->ReadSectionValues(section).size()) {
      Broken("keys and values of [" + section + "] differ in number");
    }
  }

  // A saved document reads back as the same document.
  const std::string saved = SettingsIni->Text();
  TIniFile reread;
  reread.LoadFromText(saved);
  if (reread.Text() != saved) Broken("a saved document reads back differently");

  // What the dialog writes back (the document has no file, so nothing is saved) reads back as
  // the same settings.
  SaverSetting = TSaverSetting();
  ReadSettings();
  const TSaverSetting first = SaverSetting;
  WriteSettings();
  SaverSetting = TSaverSetting();
  ReadSettings();
  if (!(SaverSetting == first)) Broken("written settings read back differently");
  SettingsIni.reset();
  return 0;
}
