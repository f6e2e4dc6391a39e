/*
 * Turns a library name into the path of an existing regular file, trying an exact match before a
 * scan that ignores case. A name with a "/" is searched in that folder alone; a bare one goes to
 * the system folder first, so a file there wins over one beside the program.
 */
#include "platform/os/posix/library_search.h"

#include <strings.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/system.h"

namespace os::posix {

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         ::strcasecmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A regular file of folder whose name is one of the wanted names, ignoring case.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  std::string alias;
  // "mpegdll.dll" gives the alias "mpegdll.so"; other names leave it empty, and the loop skips it.
  if (EndsWithIgnoringCase(name, ".dll")) alias = name.substr(0, name.size() - 4) + ".so";
  for (const std::string& wanted : {name, alias}) {
    if (wanted.empty()) continue;
    std::string exact = (std::filesystem::path(folder) / wanted).string();
    if (IsRegularFile(exact)) return exact;
    std::error_code failure;
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
      std::string candidate = entry.path().filename().string();
      if (::strcasecmp(candidate.c_str(), wanted.c_str()) == 0 && IsRegularFile(entry.path())) {
        return entry.path().string();
      }
    }
  }
  return std::string();
}

}  // namespace

std::string FindLibraryFile(const std::string& name) {
  std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    // For "/x.dll" the part before the slash is empty, so the root is named outright.
    std::string folder = slash == 0 ? "/" : name.substr(0, slash);
    return FindInFolder(folder, name.substr(slash + 1));
  }
  std::string found = FindInFolder(SystemFolderPath(), name);
  if (found.empty()) {
    found = FindInFolder(std::filesystem::path(ProgramPath()).parent_path().string(), name);
  }
  return found;
}

}  // namespace os::posix
