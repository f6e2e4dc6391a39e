#include "package/package.h"

#include "package/embedded.h"
#include "package/member_name.h"
#include "package/package_header.h"
#include "package/unpack_budget.h"
#include "platform/os/system.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/work_folder.h"

const std::string& PackageMarker() {
  static const std::string marker = [] {
    // Volatile, so the compiler cannot fold the reversal back into the marker bytes.
    volatile char reversed[] = "#irdnav#";
    std::string text;
    for (std::size_t i = sizeof reversed - 1; i-- > 0;) text += reversed[i];
    return text;
  }();
  return marker;
}

bool PackagePresent = false;
bool DirectRun = false;
std::string SettingsFileName;
std::unique_ptr<os::ReadStream> PackageStream;

namespace {

// The last PackageWindowSize bytes of the file, or all of it when it is shorter.
bool ReadPackageWindow(os::ReadStream& stream, std::string& window) {
  std::int64_t size = stream.Size();
  if (size < 0) return false;
  std::int64_t start = size > PackageWindowSize ? size - PackageWindowSize : 0;
  window.assign(static_cast<std::size_t>(size - start), '\0');
  if (!stream.Seek(start)) return false;
  std::size_t filled = 0;
  while (filled < window.size()) {
    std::size_t got = stream.Read(window.data() + filled, window.size() - filled);
    if (got == 0) return false;
    filled += got;
  }
  return true;
}

}  // namespace

void OpenPackage() { OpenPackageFile(os::ProgramPath()); }

void OpenPackageFile(const std::string& saverPath) {
  PackagePresent = false;
  DirectRun = false;
  SettingsFileName.clear();
  PackageStream = os::OpenReadStream(saverPath);
  std::string window;
  if (!PackageStream || !ReadPackageWindow(*PackageStream, window)) {
    PackageStream.reset();
    return;
  }
  PackageHeader header = FindPackageHeader(window);
  window.clear();
  if (!header.Found) {
    PackageStream.reset();
    return;
  }
  PackagePresent = true;
  DirectRun = UpperCase(ExtractFileExt(saverPath)) == ".EXE";
  PackageBudget = UnpackBudget(UnpackLimitFor(PackageStream->Size()));
  ForgetRequestedItems();
  // A name that is missing or would lead out of WorkFolder gives a package without a
  // settings document: every setting keeps its default.
  if (!header.HasSeparator || !IsBareFileName(header.Name) || WorkFolder.empty()) return;
  std::string archiveCopy = WorkFolder + header.Name + "~";
  os::DeleteFile(archiveCopy);
  if (!header.Archive.empty() &&
      PackageBudget.Take(header.Archive.size(), WorkFolder, "the package archive")) {
    WriteStringToFile(header.Archive, archiveCopy);
    ExtractArchive(archiveCopy, WorkFolder);
  }
  SettingsFileName = WorkFolder + header.Name;
}
