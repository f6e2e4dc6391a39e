/*
 * Checks that a search for the package marker in the last bytes of a file finds what it should:
 * nothing in a bare runtime, the real header in a finished saver. Both checks share one search and
 * differ in how they judge its result.
 */
#include "layout_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "package/package.h"

namespace {

// Offset of the first marker in the file's last window, or -1 when there is none.
std::int64_t FirstMarkerInWindow(const std::string& path, std::int64_t& size) {
  std::error_code failure;
  size = static_cast<std::int64_t>(std::filesystem::file_size(path, failure));
  if (failure) return -1;
  // A file shorter than the window is searched from its start.
  std::int64_t windowStart = std::max<std::int64_t>(0, size - PackageWindowSize);
  std::string window(static_cast<std::size_t>(size - windowStart), '\0');
  std::ifstream in(path, std::ios::binary);
  in.seekg(windowStart);
  in.read(window.data(), static_cast<std::streamsize>(window.size()));
  std::size_t at = window.find(PackageMarker());
  // The match is relative to the window, so the window's start is added to get a file offset.
  return at == std::string::npos ? -1 : windowStart + static_cast<std::int64_t>(at);
}

}  // namespace

bool CheckRuntimeTail(const std::string& runtimePath, std::string& error) {
  std::int64_t size = 0;
  std::int64_t at = FirstMarkerInWindow(runtimePath, size);
  if (at < 0) return true;
  error = runtimePath + " carries the package marker at offset " + std::to_string(at) +
          ", within its last " + std::to_string(PackageWindowSize) + " bytes";
  return false;
}

bool CheckSaverLayout(const std::string& saverPath, std::int64_t headerOffset, std::string& error) {
  std::int64_t size = 0;
  std::int64_t at = FirstMarkerInWindow(saverPath, size);
  // Tested first: a header lying before the window cannot be found by the search, and the message
  // about an embedded item would then mislead.
  if (size - headerOffset > PackageWindowSize) {
    error = "the package header and archive take " + std::to_string(size - headerOffset) +
            " bytes; at most " + std::to_string(PackageWindowSize) + " fit";
    return false;
  }
  if (at != headerOffset) {
    error = "the package marker occurs at offset " + std::to_string(at) +
            " in an embedded item, before the package header at " + std::to_string(headerOffset) +
            "; the saver would read the wrong package";
    return false;
  }
  return true;
}
