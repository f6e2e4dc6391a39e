#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The current user's registry: keys named by paths such as "\Software\Vandrisoft\Sunset.scr",
// values typed as 32-bit numbers or strings, the two never mixed.
namespace os {

enum class RegistryValueType { Missing, Dword, String, Other };

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  virtual RegistryValueType ValueType(const std::string& name) = 0;
  // False when the value is missing or of another type. The empty name is the default value.
  virtual bool ReadDword(const std::string& name, std::uint32_t& value) = 0;
  virtual bool ReadString(const std::string& name, std::string& value) = 0;
  // False when the value could not be stored.
  virtual bool WriteDword(const std::string& name, std::uint32_t value) = 0;
  virtual bool WriteString(const std::string& name, const std::string& value) = 0;
};

// Opens the key under the current user; with create, makes it when missing. Empty when the
// key does not exist (without create) or cannot be opened.
std::unique_ptr<RegistryKey> OpenRegistryKey(const std::string& path, bool create);

}  // namespace os
