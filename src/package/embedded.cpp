#include "package/embedded.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "package/byte_io.h"
#include "package/member_name.h"
#include "package/package.h"
#include "package/unpack_budget.h"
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

void ExtractEmbeddedItem(const std::string& key, const std::string& target,
                         const std::string& destFolder) {
  if (!SettingsIni || !PackageStream) return;
  // Callers build target as a folder + the item's name; a name that is not a bare file name
  // would write outside that folder.
  if (!IsBareFileName(key) || !IsBareFileName(ExtractFileName(target))) return;
  ItemRange range;
  if (!FindItemRange(key, PackageStream->Size(), range)) return;
  if (!requestedItems.emplace(key, target, destFolder, range.Start, range.End).second) return;
  const auto size = static_cast<std::uint64_t>(range.End - range.Start);
  const std::string folder = ExtractFilePath(target);
  const std::string what = "embedded item \"" + key + "\"";
  std::string copy = target + "~";
  if (!PackageBudget.Take(size, folder, what) || !CopyRange(*PackageStream, range, copy)) return;
  if (SettingsIni->ReadBool("notzip", key, false)) {
    if (PackageBudget.Take(size, folder, what)) os::CopyFile(copy, target);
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

void EnsureMpegLibrary() {
  if (!PackagePresent) return;
  if (os::FileExists(SystemFolder + "MPEGDLL.DLL")) return;
  ExtractEmbeddedItem("MPEGDLL.DLL", WorkFolder + "MPEGDLL.DLL", SystemFolder);
}
