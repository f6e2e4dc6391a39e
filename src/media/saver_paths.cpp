/*
 * Works out at start-up where the saver runs from, what it is called and where the builder is
 * installed, and keeps the answers in globals that media lookup reads later. InitSaverPaths fills
 * them in a fixed order, because each step builds on the one before: the program path gives folder
 * and name, and the name then selects both the settings file and the builder's registry key.
 */
#include "media/saver_paths.h"

#include "package/package.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "platform/os/system.h"
#include "show/fullscreen_form.h"
#include "util/files.h"
#include "util/strings.h"

std::string ProgramFolder;
std::string SaverName;
std::string BuilderFolder;
TStringList CaptionNames;

namespace {

const char* const VandrisoftKey = "\\Software\\Vandrisoft\\";
const char* const ProEditionKey = "\\Software\\Vandrisoft\\VandriPro";
// The builder's default install folders, as the builder writes them on every platform.
const char* const ProEditionFolder = "C:\\Program Files\\Vandri\\Screensaver Pro\\";
const char* const StandardEditionFolder = "C:\\Program Files\\Vandri\\Screensaver\\";
constexpr std::size_t ShortestBuilderFolder = 3;
const char* const SettingsExtension = ".002";

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// The key's default value as a folder; false when the key does not open.
bool ReadBuilderFolder(const std::string& keyPath, std::string& folder) {
  // The folder changes only when the key opens. A key with no default value still counts as found
  // and yields a lone delimiter, which FindBuilderFolder then rejects as too short.
  std::unique_ptr<os::RegistryKey> key = os::OpenRegistryKey(keyPath, false);
  if (!key) return false;
  std::string value;
  if (!key->ReadString("", value)) value.clear();
  folder = value + os::PathDelim();
  return true;
}

std::string FindBuilderFolder() {
  std::string folder;
  if (!ReadBuilderFolder(VandrisoftKey + SaverName, folder))
    ReadBuilderFolder(ProEditionKey, folder);
  // A usable folder has at least three characters, as "C:" plus the delimiter does. An empty
  // registry value gives one character and no key at all gives none, so both end at the default
  // folders.
  if (folder.size() < ShortestBuilderFolder) {
    folder = os::DirectoryExists(ProEditionFolder) ? ProEditionFolder : StandardEditionFolder;
  }
  return folder;
}

}  // namespace

std::string SubFolderOf(const std::string& folder, const std::string& name) {
  char delimiter = !folder.empty() && IsDelimiter(folder.back()) ? folder.back() : os::PathDelim();
  return folder + name + delimiter;
}

std::string SaverDisplayName(
    const std::string& programPath,
    const std::function<std::string(const std::string&)>& shellDisplayName) {
  // A short 8.3 name holds a "~": the long name keeps the saver's identity the same.
  if (ExtractFileName(programPath).find('~') == std::string::npos) return FileBaseName(programPath);
  std::string shown = shellDisplayName(programPath);
  return FileBaseName(shown.empty() ? programPath : shown);
}

void InitSaverPaths() {
  MouseMoveCount = MouseMoveAllowance;
  for (TStringList* list :
       {&CaptionNames, &SaverSetting.PictureList, &SaverSetting.MusicList, &SaverSetting.FlashList,
        &SaverSetting.VideoList, &SaverSetting.WebList}) {
    list->clear();
  }

  const std::string programPath = os::ProgramPath();
  ProgramFolder = ProgramFolderOf(programPath);
  SaverName = SaverDisplayName(programPath);

  // With a package present, SettingsFileName stays as it was set before this call.
  if (!PackagePresent) SettingsFileName = ProgramFolder + SaverName + SettingsExtension;
  BuilderFolder = FindBuilderFolder();
  SaverSetting.TempImageFile = ProgramFolder + "tempimagefile";
  // A settings document that is already open is kept, so a repeated call does not replace it.
  if (!SettingsIni) SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
}
