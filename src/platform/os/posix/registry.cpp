#include "platform/os/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/posix/private_folder.h"
#include "platform/os/posix/registry_cache.h"
#include "platform/os/posix/registry_store.h"

namespace os {

namespace {

using posix::RegistryKeyData;
using posix::RegistryStore;
using posix::RegistryValue;

std::string StoreFolder() { return posix::UserConfigFolder(); }

std::string StoreFile() {
  std::string folder = StoreFolder();
  return folder.empty() ? "" : posix::JoinPath(folder, "registry");
}

// The store as it is now, read again only when the file has changed.
const RegistryStore& CurrentStore() { return posix::ProcessRegistryCache().Store(StoreFile()); }

// Holds the side lock file for one read-modify-write of the store, so that two processes never
// lose each other's changes.
class StoreLock {
 public:
  StoreLock() {
    std::string folder = StoreFolder();
    if (folder.empty() || !ForceDirectories(folder)) return;
    fd_ = ::open(posix::JoinPath(folder, "registry.lock").c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Applies one change to the store on disk under the lock; false when it could not be saved.
template <typename Change>
bool UpdateStore(const std::string& keyPath, Change change) {
  StoreLock lock;
  if (!lock.Held()) return false;
  // Read afresh under the lock, so that no other process's change is lost.
  RegistryStore store = posix::ReadRegistryStore(StoreFile());
  change(store.AddKey(keyPath));
  return WriteFileAtomic(StoreFile(), store.Serialize());
}

class FileRegistryKey : public RegistryKey {
 public:
  explicit FileRegistryKey(std::string path) : path_(std::move(path)) {}

  RegistryValueType ValueType(const std::string& name) override {
    RegistryValue value;
    return Lookup(name, value) ? value.Type : RegistryValueType::Missing;
  }
  bool ReadDword(const std::string& name, std::uint32_t& result) override {
    RegistryValue value;
    if (!Lookup(name, value) || value.Type != RegistryValueType::Dword) return false;
    result = value.Dword;
    return true;
  }
  bool ReadString(const std::string& name, std::string& result) override {
    RegistryValue value;
    if (!Lookup(name, value) || value.Type != RegistryValueType::String) return false;
    result = value.Text;
    return true;
  }
  bool WriteDword(const std::string& name, std::uint32_t number) override {
    return UpdateStore(path_, [&](RegistryKeyData& key) {
      RegistryStore::SetValue(key, {name, RegistryValueType::Dword, number, ""});
    });
  }
  bool WriteString(const std::string& name, const std::string& text) override {
    return UpdateStore(path_, [&](RegistryKeyData& key) {
      RegistryStore::SetValue(key, {name, RegistryValueType::String, 0, text});
    });
  }

 private:
  // Values written by another process meanwhile are seen: the file has changed, so it is read.
  bool Lookup(const std::string& name, RegistryValue& value) const {
    const RegistryStore& store = CurrentStore();
    const RegistryKeyData* key = store.FindKey(path_);
    const RegistryValue* found = key ? RegistryStore::FindValue(*key, name) : nullptr;
    if (found == nullptr) return false;
    value = *found;
    return true;
  }

  std::string path_;
};

}  // namespace

std::unique_ptr<RegistryKey> OpenRegistryKey(const std::string& path, bool create) {
  std::string keyPath = RegistryStore::NormalizeKeyPath(path);
  if (!CurrentStore().KeyExists(keyPath)) {
    if (!create || !UpdateStore(keyPath, [](RegistryKeyData&) {})) return nullptr;
  }
  return std::make_unique<FileRegistryKey>(keyPath);
}

}  // namespace os
