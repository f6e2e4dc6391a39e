#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/posix/private_folder.h"
#include "platform/os/system.h"

namespace os {

namespace {

class LockFileMutex : public NamedMutex {
 public:
  explicit LockFileMutex(int fd) : fd_(fd) {}
  ~LockFileMutex() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_;
};

// The per-user folder for lock files; empty when no safe one exists. Never a name in a shared
// temporary folder: another user could make it first and so take the guard away.
std::string LockFolder() {
  std::string runtime = posix::UsableRuntimeDir();
  if (!runtime.empty()) return runtime;
  std::string folder = posix::UserConfigFolder();
  return !folder.empty() && PreparePrivateFolder(folder) ? folder : "";
}

std::string LockFileName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';
  }
  return safe + ".lock";
}

}  // namespace

std::unique_ptr<NamedMutex> CreateNamedMutex(const std::string& name, bool& alreadyExists) {
  alreadyExists = false;
  // An unnamed mutex is private to its creator and never meets another.
  if (name.empty()) return std::make_unique<LockFileMutex>(-1);
  std::string folder = LockFolder();
  if (folder.empty()) return nullptr;
  std::string path = posix::JoinPath(folder, LockFileName(name));
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    alreadyExists = errno == EWOULDBLOCK;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LockFileMutex>(fd);
}

}  // namespace os
