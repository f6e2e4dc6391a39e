#include <cctype>

#include "platform/os/system.h"
#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

std::string NamePart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string LongPath(const std::string& path) {
  DWORD size = GetLongPathNameA(path.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::string buffer(size, '\0');
  DWORD length = GetLongPathNameA(path.c_str(), buffer.data(), size);
  if (length == 0 || length >= size) return {};
  buffer.resize(length);
  return buffer;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string ShellDisplayName(const std::string& path) {
  std::string longName = NamePart(LongPath(path));
  SHFILEINFOA info{};
  std::string display;
  if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME)) {
    display = info.szDisplayName;
  }
  if (longName.empty()) return display.empty() ? path : display;
  // Explorer may hide known extensions; the long name is the same name with its extension, and
  // the extension is what lets the caller cut the base name the same way under either name.
  if (display.empty() || longName.compare(0, display.size(), display) == 0) return longName;
  return display;
}

bool ShellOpen(const std::string& address) {
  bool allowed = StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
                 StartsWithNoCase(address, "mailto:");
  if (!allowed) return false;
  for (unsigned char c : address) {
    if (c < 0x20) return false;
  }
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace os
