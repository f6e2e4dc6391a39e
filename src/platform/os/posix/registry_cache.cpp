/*
 * Holds one parsed registry store and reads the file again only when its path or its stat data
 * differ from those of the last read. A request takes a stamp, compares it with the held one and
 * returns either the store in memory or a fresh parse.
 */
#include "platform/os/posix/registry_cache.h"

#include <sys/stat.h>

#include "platform/os/files.h"

namespace os::posix {

RegistryCache::Stamp RegistryCache::StampOf(const std::string& file) {
  struct stat info;
  Stamp stamp;
  // An empty name or a failed stat gives the default stamp, so repeated requests for an absent
  // file compare equal and do not read again.
  if (file.empty() || ::stat(file.c_str(), &info) != 0) return stamp;
  stamp.Exists = true;
  stamp.Device = static_cast<std::uint64_t>(info.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.Size = static_cast<std::uint64_t>(info.st_size);
  stamp.ModifiedSeconds = info.st_mtim.tv_sec;
  stamp.ModifiedNanoseconds = info.st_mtim.tv_nsec;
  stamp.ChangedSeconds = info.st_ctim.tv_sec;
  stamp.ChangedNanoseconds = info.st_ctim.tv_nsec;
  return stamp;
}

const RegistryStore& RegistryCache::Store(const std::string& file) {
  // Stamped before reading: a change made during the read shows at the next request.
  Stamp now = StampOf(file);
  // The first request must read even when the file is missing, because the stamp of a missing file
  // equals the initial stamp_; loaded_ tells the two apart.
  if (!loaded_ || file != file_ || !(now == stamp_)) {
    store_ = ReadRegistryStore(file);
    file_ = file;
    stamp_ = now;
    loaded_ = true;
    ++reads_;
  }
  // This refers to the cache's own store, which a later call may overwrite, so pointers to its
  // keys or values must not be kept across calls.
  return store_;
}

RegistryCache& ProcessRegistryCache() {
  static RegistryCache cache;
  return cache;
}

RegistryStore ReadRegistryStore(const std::string& file) {
  std::string text;
  if (!file.empty()) ReadFileBytes(file, text);
  return RegistryStore::Parse(text);
}

}  // namespace os::posix
