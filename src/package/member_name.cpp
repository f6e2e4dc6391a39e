#include "package/member_name.h"

bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find("..") == std::string::npos &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::string SafeMemberFileName(const std::string& storedName) {
  if (storedName.empty() || storedName.front() == '/' || storedName.front() == '\\') return "";
  if (storedName.find("..") != std::string::npos) return "";
  if (storedName.find(':') != std::string::npos) return "";
  if (storedName.find('\0') != std::string::npos) return "";
  std::string bare = storedName.substr(storedName.find_last_of("/\\") + 1);
  return IsBareFileName(bare) ? bare : "";
}
