#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/registry.h"

// The text form of the current user's registry: one "[key]" line per key, then one line per
// value, "d name=number" or "s name=text". Names and texts escape "%", "=", "[", "]" and control
// bytes as "%" and two hex digits, so any byte survives. Lines that do not parse are ignored.
namespace os::posix {

struct RegistryValue {
  std::string Name;
  RegistryValueType Type = RegistryValueType::Missing;
  std::uint32_t Dword = 0;
  std::string Text;
};

struct RegistryKeyData {
  std::string Path;  // normalised: no leading or trailing "\"
  std::vector<RegistryValue> Values;
};

class RegistryStore {
 public:
  static RegistryStore Parse(const std::string& text);
  std::string Serialize() const;

  // Key paths and value names compare without regard to case, like Windows.
  static std::string NormalizeKeyPath(const std::string& path);
  // True when the key, or a key below it, exists.
  bool KeyExists(const std::string& path) const;
  const RegistryKeyData* FindKey(const std::string& path) const;
  RegistryKeyData& AddKey(const std::string& path);
  static const RegistryValue* FindValue(const RegistryKeyData& key, const std::string& name);
  static void SetValue(RegistryKeyData& key, const RegistryValue& value);

 private:
  std::vector<RegistryKeyData> keys_;
};

}  // namespace os::posix
