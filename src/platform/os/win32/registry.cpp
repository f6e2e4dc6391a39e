/*
 * Opens keys below HKEY_CURRENT_USER and reads or writes their number and string values.
 * OpenRegistryKey passes an opened key to a Win32RegistryKey, which owns it and closes it when
 * destroyed. The two read methods check the stored type and leave the caller's output untouched
 * when they return false.
 */
#include "platform/os/registry.h"

#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { RegCloseKey(key_); }

  RegistryValueType ValueType(const std::string& name) override {
    DWORD type = 0;
    // Without a data buffer the call reports just the type; any failure, not only an absent value,
    // comes back as Missing.
    if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) {
      return RegistryValueType::Missing;
    }
    if (type == REG_DWORD) return RegistryValueType::Dword;
    if (type == REG_SZ || type == REG_EXPAND_SZ) return RegistryValueType::String;
    return RegistryValueType::Other;
  }

  bool ReadDword(const std::string& name, std::uint32_t& value) override {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    LONG status =
        RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // A value longer than data already fails in the call; the size test catches a shorter one,
    // which would fill data only in part.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return false;
    value = data;
    return true;
  }

  bool ReadString(const std::string& name, std::string& value) override {
    DWORD type = 0;
    DWORD size = 0;
    // This first query fetches the type and the size in bytes, which counts a terminator if one
    // was stored.
    if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The value may change between the two queries; a larger one fails and counts as unread.
    std::string buffer(size + 1, '\0');
    // Goes in as the room offered and comes back as the bytes really written, which may be fewer
    // than size.
    DWORD got = size;
    LONG status = RegQueryValueExA(key_, name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // The registry does not guarantee a terminator, so zeros are trimmed rather than one byte cut:
    // "abc" stored in 4 bytes ends as 3 characters, and so does "abc" stored in 3.
    buffer.resize(got);
    while (!buffer.empty() && buffer.back() == '\0') buffer.pop_back();
    value = buffer;
    return true;
  }

  bool WriteDword(const std::string& name, std::uint32_t value) override {
    DWORD data = value;
    return RegSetValueExA(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof data) == ERROR_SUCCESS;
  }

  bool WriteString(const std::string& name, const std::string& value) override {
    // The size must count the terminator: "abc" is written as 4 bytes.
    return RegSetValueExA(key_, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> OpenRegistryKey(const std::string& path, bool create) {
  // Subkey names may not begin with a backslash, so leading ones are dropped: \Software\Test opens
  // Software\Test.
  std::size_t start = path.find_first_not_of('\\');
  std::string subKey = start == std::string::npos ? std::string() : path.substr(start);
  HKEY key = nullptr;
  LONG status;
  if (create) {
    status = RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                             nullptr, &key, nullptr);
  } else {
    status = RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    // A key the user may read but not change still serves its values.
    if (status == ERROR_ACCESS_DENIED) {
      // Through a key opened this way the write methods return false.
      status = RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key);
    }
  }
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32RegistryKey>(key);
}

}  // namespace os
