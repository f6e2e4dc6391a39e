#include "package/embedded.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "package/byte_io.h"
#include "package/member_name.h"
#include "package/package.h"
#include "package/unpack_budget.h"
#include "platform/os/files.h"
#include "settings/saver_setting.h"
#include "util/strings.h"
#include "util/work_folder.h"

std::unique_ptr<TArchiveReader> ArchiveReader;

namespace {

struct ItemRange {
  std::int64_t Start = 0;
  std::int64_t End = 0;
};

// Every request made of the running package: a document may name one item thousands of times,
// and each copy would cost the whole item again.
using ItemRequest = std::tuple<std::string, std::string, std::string, std::int64_t, std::int64_t>;
std::set<ItemRequest> requestedItems;

// The item's range from section zippos; false when it is missing or not wholly inside the file.
bool FindItemRange(const std::string& key, std::int64_t fileSize, ItemRange& range) {
  range.Start = SettingsIni->ReadInteger("zippos", key + "_1", 0);
  range.End = SettingsIni->ReadInteger("zippos", key + "_2", 0);
  if (range.Start == 0 || range.End == 0) return false;
  return range.Start > 0 && range.End > range.Start && range.End <= fileSize;
}

// Copies the range to path in bounded chunks; a short copy leaves no file behind.
bool CopyRange(os::ReadStream& stream, const ItemRange& range, const std::string& path) {
  auto out = os::CreateWriteStream(path);
  if (!out) return false;
  bool ok = stream.Seek(range.Start);
  std::vector<unsigned char> buffer(CopyChunkSize);
  for (std::int64_t left = range.End - range.Start; ok && left > 0;) {
    std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size()));
    ok = ReadExactly(stream, buffer.data(), chunk) && out->Write(buffer.data(), chunk);
    left -= static_cast<std::int64_t>(chunk);
  }
  ok = out->Close() && ok;
  if (!ok) os::DeleteFile(path);
  return ok;
}

}  // namespace

void ForgetRequestedItems() { requestedItems.clear(); }

namespace {

constexpr char MpegLibraryName[] = "MPEGDLL.DLL";
// A folder of the working folder that only this run writes.
constexpr char MpegLibraryFolderName[] = "decoder";

// Steps 1 to 3 of an extraction: the item's bytes copied to target + "~", whose path copy
// receives. False when there is no such item, the same request was carried out before, or
// the copy failed.
bool CopyOutItem(const std::string& key, const std::string& target, const std::string& destFolder,
                 std::string& copy) {
  if (!SettingsIni || !PackageStream) return false;
  // Callers build target as a folder + the item's name; a name that is not a bare file name
  // would write outside that folder.
  if (!IsBareFileName(key) || !IsBareFileName(ExtractFileName(target))) return false;
  ItemRange range;
  if (!FindItemRange(key, PackageStream->Size(), range)) return false;
  if (!requestedItems.emplace(key, target, destFolder, range.Start, range.End).second) return false;
  const auto size = static_cast<std::uint64_t>(range.End - range.Start);
  copy = target + "~";
  return PackageBudget.Take(size, ExtractFilePath(target), "embedded item \"" + key + "\"") &&
         CopyRange(*PackageStream, range, copy);
}

// The file of folder named as the library, in any letter case; empty when there is none.
std::string FindMpegLibrary(const std::string& folder) {
  for (const os::DirEntry& entry : os::ListDirectory(folder)) {
    if (!entry.IsDirectory && SameText(entry.Name, MpegLibraryName)) return folder + entry.Name;
  }
  return {};
}

// The system folder holds the library a saver carries: a different file there is replaced.
void PlaceInSystemFolder(const std::string& library) {
  const std::string target = SystemFolder + MpegLibraryName;
  const std::int64_t size = os::FileSize(library);
  std::string carried, installed;
  if (size < 0 || !os::ReadFileBytes(library, carried)) return;
  if (os::FileSize(target) == size && os::ReadFileBytes(target, installed) &&
      installed == carried) {
    return;
  }
  if (!PackageBudget.Take(static_cast<std::uint64_t>(size), SystemFolder, "the MPEG library")) {
    return;
  }
  os::ForceDirectories(SystemFolder);
  os::WriteFileAtomic(target, carried);
}

}  // namespace

void ExtractEmbeddedItem(const std::string& key, const std::string& target,
                         const std::string& destFolder) {
  std::string copy;
  if (!CopyOutItem(key, target, destFolder, copy)) return;
  if (SettingsIni->ReadBool("notzip", key, false)) {
    const auto size = static_cast<std::uint64_t>(os::FileSize(copy));
    if (PackageBudget.Take(size, ExtractFilePath(target), "embedded item \"" + key + "\"")) {
      os::CopyFile(copy, target);
    }
  } else {
    ExtractArchive(copy, destFolder);
  }
}

void ExtractArchive(const std::string& zipPath, const std::string& destFolder) {
  if (!ArchiveReader) ArchiveReader = std::make_unique<TArchiveReader>();
  const std::string& folder = destFolder.empty() ? WorkFolder : destFolder;
  if (folder.empty()) return;
  ArchiveReader->Unpack(zipPath, folder, PackageBudget);
}

std::string EnsureMpegLibrary() {
  if (!PackagePresent || WorkFolder.empty()) return {};
  const std::string folder = WorkFolder + MpegLibraryFolderName + os::PathDelim();
  std::string copy;
  if (CopyOutItem(MpegLibraryName, WorkFolder + MpegLibraryName, folder, copy)) {
    os::ForceDirectories(folder);
    if (SettingsIni->ReadBool("notzip", MpegLibraryName, false)) {
      os::CopyFile(copy, folder + MpegLibraryName);
    } else {
      // Only the library: no other member of its archive lands anywhere.
      if (!ArchiveReader) ArchiveReader = std::make_unique<TArchiveReader>();
      ArchiveReader->Unpack(copy, folder, PackageBudget, MpegLibraryName);
    }
    const std::string library = FindMpegLibrary(folder);
    if (!library.empty()) PlaceInSystemFolder(library);
  }
  return FindMpegLibrary(folder).empty() ? std::string() : folder;
}
