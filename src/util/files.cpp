/*
 * Lists the files of a folder by wildcard mask, writes byte strings to files and passes path and
 * display-name questions on to the string helpers and the os layer. For a listing, the os layer
 * supplies the entries, folders are dropped, and a name is kept if it fits the mask either as
 * given or with a trailing ".*" cut off.
 */
#include "util/files.h"

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "util/strings.h"

namespace {

// "*" matches any run of characters, "?" any one; letters compare without case, like the
// file system the masks come from.
bool MatchesWildcards(const std::string& name, const std::string& mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string::npos, starName = 0;
  std::string upperName = UpperCase(name), upperMask = UpperCase(mask);
  while (n < upperName.size()) {
    if (m < upperMask.size() && (upperMask[m] == '?' || upperMask[m] == upperName[n])) {
      ++n;
      ++m;
    } else if (m < upperMask.size() && upperMask[m] == '*') {
      // The star first matches nothing; its place is kept so that a later mismatch can return to
      // it.
      starMask = m++;
      starName = n;
    } else if (starMask != std::string::npos) {
      // The star takes one more character and matching restarts behind it. With "*b" and "abb" it
      // takes "", then "a", then "ab", and the last "b" fits.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < upperMask.size() && upperMask[m] == '*') ++m;
  return m == upperMask.size();
}

// A trailing ".*" also matches names without an extension, so "*.*" matches every name.
bool MatchesMask(const std::string& name, const std::string& mask) {
  if (MatchesWildcards(name, mask)) return true;
  return EndsWith(mask, ".*") && MatchesWildcards(name, mask.substr(0, mask.size() - 2));
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> names;
  for (const os::DirEntry& entry : os::ListDirectory(folder)) {
    if (!entry.IsDirectory && MatchesMask(entry.Name, mask)) names.push_back(entry.Name);
  }
  return names;
}

void WriteStringToFile(const std::string& bytes, const std::string& path) {
  // An existing file at the path therefore keeps its old content.
  if (bytes.empty()) return;
  os::WriteFileBytes(path, bytes);
}

std::string ProgramFolderOf(const std::string& programPath) { return ExtractFilePath(programPath); }

std::string ShellDisplayName(const std::string& path) { return os::ShellDisplayName(path); }
