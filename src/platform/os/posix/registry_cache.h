#pragma once

#include <cstdint>
#include <string>

#include "platform/os/posix/registry_store.h"

namespace os::posix {

// The registry store file as last read. A start-up asks for many values; the file is read
// again only when it has changed since (a write by this or another process), or when the
// store's place has moved.
class RegistryCache {
 public:
  const RegistryStore& Store(const std::string& file);
  // How often the file has been read: once per change, not once per value.
  std::uint64_t Reads() const { return reads_; }

 private:
  struct Stamp {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0, ChangedNanoseconds = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& file);

  bool loaded_ = false;
  std::string file_;
  Stamp stamp_;
  RegistryStore store_;
  std::uint64_t reads_ = 0;
};

// The one cache of the process.
RegistryCache& ProcessRegistryCache();

// The store in the file; a missing file, or anything but a regular file, is an empty store.
RegistryStore ReadRegistryStore(const std::string& file);

}  // namespace os::posix
