#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Position in Values of every name, by its upper-case form.
  std::unordered_map<std::string, std::size_t> ValueIndex;
};

// Keys and values are found through indexes, so reading a store of any size takes time in
// proportion to its length.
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
  // Position in keys_ of every key, by its upper-case path.
  std::unordered_map<std::string, std::size_t> keyIndex_;
  // The upper-case path of every key and of every key above one.
  std::unordered_set<std::string> paths_;
};

}  // namespace os::posix
