/*
 * Prints a report on a saver file and unpacks its contents into a work folder on the way.
 * ReportSaver opens the package, lists the archive with the settings document, then reads settings
 * and media lists and finally goes through the embedded items. The steps share the globals
 * WorkFolder, PackageStream, SettingsFileName, SettingsIni and SaverSetting, so their order
 * matters.
 */
#include "saver_report.h"

#include <filesystem>
#include <vector>

#include "media/media_list.h"
#include "package/embedded.h"
#include "package/member_name.h"
#include "package/package.h"
#include "package/package_header.h"
#include "package/zip_reader.h"
#include "platform/os/files.h"
#include "settings/saver_setting.h"
#include "settings_printer.h"
#include "util/strings.h"
#include "util/work_folder.h"

namespace {

// Finds the name in the package header by searching the last PackageWindowSize bytes of the file,
// or all of a shorter one. Gives an empty name when the file cannot be opened or positioned.
std::string HeaderName(const std::string& saverPath) {
  auto stream = os::OpenReadStream(saverPath);
  if (!stream) return "";
  std::int64_t size = stream->Size();
  std::int64_t start = size > PackageWindowSize ? size - PackageWindowSize : 0;
  std::string window(static_cast<std::size_t>(size - start), '\0');
  if (!stream->Seek(start)) return "";
  std::size_t filled = 0;
  // A read may deliver less than was asked for, so it is repeated until the window is full or
  // nothing more comes.
  while (filled < window.size()) {
    std::size_t got = stream->Read(window.data() + filled, window.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  return FindPackageHeader(window).Name;
}

const char* MethodName(std::uint16_t method) {
  switch (method) {
    case 0:
      return "stored";
    case 8:
      return "deflated";
    default:
      return "unsupported";
  }
}

// Only lists the archive and extracts nothing; an unreadable one gives a single line in the report
// and does not stop it.
void PrintMembers(std::ostream& out, const std::string& zipPath, const char* indent) {
  std::vector<TArchiveReader::Member> members;
  TArchiveReader reader;
  if (!reader.List(zipPath, members)) {
    out << indent << "(not a readable ZIP archive)\n";
    return;
  }
  for (const TArchiveReader::Member& member : members) {
    out << indent << member.Name << "  " << member.Size << " bytes, " << MethodName(member.Method)
        << " (" << member.CompressedSize << ")";
    // Bit 0 of a ZIP member's flags marks it as encrypted.
    if ((member.Flags & 1) != 0) out << ", encrypted";
    if (SafeMemberFileName(member.Name).empty()) out << ", skipped: unsafe name";
    out << "\n";
  }
}

void ReportEmbeddedItems(std::ostream& out, bool keepOnlyContents) {
  out << "embedded items:\n";
  // Without an open package the size is 0, so every item fails the range test below.
  std::int64_t fileSize = PackageStream ? PackageStream->Size() : 0;
  for (const std::string& entry : SettingsIni->ReadSection("zippos")) {
    // An item has two entries, its start under _1 and its end under _2. Going by _1 alone reports
    // it once: "a.jpg_1" gives the key "a.jpg".
    if (!EndsWith(entry, "_1")) continue;
    std::string key = entry.substr(0, entry.size() - 2);
    // Wide enough for the length of any two 32-bit offsets.
    std::int64_t start = SettingsIni->ReadInteger("zippos", key + "_1", 0);
    std::int64_t end = SettingsIni->ReadInteger("zippos", key + "_2", 0);
    bool plain = SettingsIni->ReadBool("notzip", key, false);
    out << "  " << key << "  " << start << ".." << end << " (" << (end - start) << " bytes), "
        << (plain ? "plain" : "zip");
    // The saver's own test of a key: any other name would reach outside the folder.
    if (!IsBareFileName(key)) {
      out << ", unsafe name: not extracted\n";
      continue;
    }
    // The end is exclusive: 100..250 is 150 bytes long and fits a file of 250 bytes. Empty and
    // reversed ranges are refused as well.
    if (start <= 0 || end <= start || end > fileSize) {
      out << ", outside the file: not extracted\n";
      continue;
    }
    out << "\n";
    // An equals sign would end the key in an INI file, so the key carries ** in its place and the
    // file name gets the sign back.
    std::string target = WorkFolder + ReplaceAll(key, "**", "=");
    ExtractEmbeddedItem(key, target, "");
    if (!plain) PrintMembers(out, target + "~", "    ");
    // The packed copy with the ~ goes only after its members have been listed, so that just the
    // contents remain.
    if (keepOnlyContents) os::DeleteFile(target + "~");
  }
}

}  // namespace

// The workFolder must end with a separator, because file names are appended to it directly.
void ReportSaver(std::ostream& out, const std::string& saverPath, const std::string& workFolder,
                 bool keepOnlyContents) {
  // Set before the package is opened, since the paths used from here on are built from it.
  WorkFolder = workFolder;
  out << "file: " << saverPath << " (" << os::FileSize(saverPath) << " bytes)\n";
  OpenPackageFile(saverPath);
  // Without a package there is nothing to unpack or list, and the report ends here.
  if (!PackagePresent) {
    out << "package: none (the saver reads the settings document beside it)\n";
    return;
  }
  std::string name = HeaderName(saverPath);
  out << "package: present\n";
  out << "header name: \"" << name << "\"\n";
  out << "direct run: " << (DirectRun ? "yes" : "no") << "\n";
  if (SettingsFileName.empty()) {
    out << "settings document: none (the header names no usable document)\n";
  } else {
    out << "settings document: " << name
        << (os::FileExists(SettingsFileName) ? "" : " (missing from the archive)") << "\n";
    out << "archive members:\n";
    PrintMembers(out, WorkFolder + name + "~", "  ");
    if (keepOnlyContents) os::DeleteFile(WorkFolder + name + "~");
  }
  // Has to follow OpenPackageFile and precede ReportEmbeddedItems, which takes the positions of
  // the items from this document.
  SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
  ReadSettings();
  out << "settings:\n";
  PrintSettings(out, SaverSetting);
  LoadMediaList("Pictures", SaverSetting.PictureList);
  LoadMediaList("Music", SaverSetting.MusicList);
  LoadMediaList("Flash", SaverSetting.FlashList);
  LoadMediaList("Video", SaverSetting.VideoList);
  LoadMediaList("Web", SaverSetting.WebList);
  PrintList(out, "pictures", SaverSetting.PictureList);
  PrintList(out, "music", SaverSetting.MusicList);
  PrintList(out, "flash", SaverSetting.FlashList);
  PrintList(out, "video", SaverSetting.VideoList);
  PrintList(out, "web", SaverSetting.WebList);
  ReportEmbeddedItems(out, keepOnlyContents);
}
