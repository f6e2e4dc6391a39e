// A saver file of any bytes: the package header found at its end, then what a run makes of it
// (archive unpacked, settings document read, every packaged item of the media lists extracted,
// the MPEG library put in place), all with the budget and records of a fresh run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "media/media_list.h"
#include "package/embedded.h"
#include "package/package.h"
#include "package/package_header.h"
#include "package/unpack_budget.h"
#include "platform/os/files.h"
#include "scratch_folder.h"
#include "settings/ini_file.h"
#include "settings/saver_setting.h"
#include "util/strings.h"
#include "util/work_folder.h"

namespace {

void CheckHeader(const std::string& window) {
  PackageHeader header = FindPackageHeader(window);
  std::size_t markerAt = window.find(PackageMarker());
  if (header.Found != (markerAt != std::string::npos)) Broken("marker found or missed");
  if (!header.HasSeparator) return;
  if (!header.Found) Broken("a separator without a marker");
  if (header.Name.find("**") != std::string::npos) Broken("the name holds the separator");
  if (window.substr(markerAt) != PackageMarker() + header.Name + "**" + header.Archive) {
    Broken("header and archive are not the window's bytes after the first marker");
  }
}

// Nothing of an earlier input may decide what this one writes.
void StartFresh() {
  ClearScratchFolder();
  WorkFolder = ScratchFolder() + "work/";
  SystemFolder = ScratchFolder() + "system/";
  std::filesystem::create_directory(WorkFolder);
  std::filesystem::create_directory(SystemFolder);
  PackageBudget = UnpackBudget(UnpackLimitFor(0));
  ForgetRequestedItems();
  SettingsIni.reset();
  SaverSetting = TSaverSetting();
}

void ResolveList(const char* section) {
  TStringList items;
  LoadMediaList(section, items);
  for (std::string& item : items) ResolveMediaItem(item);
}

// The MPEG library is unpacked alone into a folder of the working folder; nothing else may
// land there.
void CheckLibraryFolder() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder + "decoder/", error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() || entry.is_symlink() || !SameText(name, "MPEGDLL.DLL")) {
      Broken("written beside the MPEG library: " + name);
    }
  }
}

// Whatever the package holds, only files directly inside the working and system folders, and
// the library's own folder, are written.
void CheckRun(const std::string& bytes) {
  StartFresh();
  const std::string saver = ScratchFolder() + "saver.scr";
  os::WriteFileBytes(saver, bytes);
  OpenPackageFile(saver);
  if (!SettingsFileName.empty() &&
      (SettingsFileName.rfind(WorkFolder, 0) != 0 ||
       SettingsFileName.find('/', WorkFolder.size()) != std::string::npos)) {
    Broken("settings document outside the working folder: " + SettingsFileName);
  }
  if (PackagePresent && !SettingsFileName.empty()) {
    SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
    ReadSettings();
    for (const char* section : {"Pictures", "Music", "Flash", "Video", "Web"}) {
      ResolveList(section);
    }
    EnsureMpegLibrary();
  }
  PackageStream.reset();
  CheckWritesStayIn({"work/", "system/", "work/decoder/"}, {"saver.scr"});
  CheckLibraryFolder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckHeader(bytes);
  CheckRun(bytes);
  return 0;
}
