#include "package/member_name.h"

namespace {

bool IsDelimiter(char c) { return c == '/' || c == '\\'; }

// True when some component between delimiters is exactly "..": only such a component climbs
// out of a folder; ".." inside a name ("sun..set.jpg") is an ordinary name.
bool HasParentComponent(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsDelimiter(path[end])) ++end;
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::string SafeMemberFileName(const std::string& storedName) {
  if (storedName.empty() || IsDelimiter(storedName.front())) return "";
  if (HasParentComponent(storedName)) return "";
  if (storedName.find(':') != std::string::npos) return "";
  if (storedName.find('\0') != std::string::npos) return "";
  std::string bare = storedName.substr(storedName.find_last_of("/\\") + 1);
  return IsBareFileName(bare) ? bare : "";
}
