/*
 * Does file and folder work through POSIX calls and reports failure as false, -1, an empty list or
 * a null stream. Whole-file reads, plain writes and copies run through two stream classes, which
 * own their descriptor and receive it only after fstat has shown a regular file. WriteFileAtomic
 * goes its own way: it fills a temporary file and renames it over the target. Questions about a
 * path mostly follow links through stat, while steps that delete or replace a name look at the
 * name itself through lstat.
 */
#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace os {

namespace {

// Follows links, so a dangling link counts as missing. The info is filled in only when this
// returns true.
bool StatPath(const std::string& path, struct stat& info) {
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// A file its owner made read-only is never replaced, as on Windows; on POSIX a rename or an
// administrator's open would otherwise go over it.
bool ReadOnlyFile(const std::string& path) {
  struct stat info;
  // Looks at the name itself, so a link is never read-only here, whatever it points to. A missing
  // file gives false too, which lets new files be created.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & S_IWUSR) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    // One call may take fewer bytes than asked: if 60 of 100 are written, data moves on by 60 and
    // count drops to 40 for the next round.
    ssize_t written = ::write(fd, data, count);
    if (written < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

std::size_t ReadUpTo(int fd, char* buffer, std::size_t count) {
  std::size_t total = 0;
  while (total < count) {
    ssize_t got = ::read(fd, buffer + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file and a negative result an error; both stop the loop, and the
    // bytes gathered so far are still returned.
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "/tmp/a.txt" gives "/tmp".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The creation mask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
  FILE* status = std::fopen("/proc/self/status", "re");
  // Stands when the status file cannot be opened or has no such line; a new file then gets 0666 &
  // ~022 = 0644.
  mode_t mask = 022;
  if (status == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value = 0;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value);
      break;
    }
  }
  std::fclose(status);
  return mask;
}

// Owns the descriptor and closes it once, so it must not be copied. Seek and Read share the
// descriptor's file offset: a read starts where the last call left it.
class FdReadStream : public ReadStream {
 public:
  explicit FdReadStream(int fd) : fd_(fd) {}
  ~FdReadStream() override { ::close(fd_); }
  std::int64_t Size() override {
    struct stat info;
    return ::fstat(fd_, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
  }
  bool Seek(std::int64_t offset) override {
    // A position past the end is accepted; the next Read there returns 0.
    return offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
  }
  std::size_t Read(void* buffer, std::size_t count) override {
    return ReadUpTo(fd_, static_cast<char*>(buffer), count);
  }

 private:
  int fd_;
};

// Owns the descriptor until Close sets it to -1; after that Write and a second Close return false
// and the destructor does nothing more. The destructor drops the result of closing, so a caller
// who must know whether the data went out calls Close itself.
class FdWriteStream : public WriteStream {
 public:
  explicit FdWriteStream(int fd) : fd_(fd) {}
  ~FdWriteStream() override { Close(); }
  bool Write(const void* data, std::size_t count) override {
    return fd_ >= 0 && WriteAll(fd_, static_cast<const char*>(data), count);
  }
  bool Close() override {
    if (fd_ < 0) return false;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

}  // namespace

char PathDelim() { return '/'; }

bool FileExists(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool IsSymlink(const std::string& path) {
  // With a trailing "/" lstat would follow the link and report the folder behind it. The root
  // keeps its single slash.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  struct stat info;
  return !trimmed.empty() && ::lstat(trimmed.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // The folder's existence decides, not the error code, so a folder that was already there counts
  // as success.
  return DirectoryExists(path);
}

bool DeleteFile(const std::string& path) {
  struct stat info;
  // A link is deleted itself, even when it points to a folder; its target stays.
  if (path.empty() || ::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info;
  // The slashes are trimmed first so that a link to a folder shows up as a link and is refused. A
  // folder with entries is left to rmdir, which fails on it.
  if (folder.empty() || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return ::rmdir(folder.c_str()) == 0;
}

bool ClearFileAttributes(const std::string& path) {
  struct stat info;
  if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
  // A link has no attributes of its own; changing its target's would reach outside.
  if (S_ISLNK(info.st_mode)) return true;
  if (info.st_mode & S_IWUSR) return true;
  // The mask 07777 drops the file type and keeps all permission bits: 0444 becomes 0644.
  return ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool SetReadOnly(const std::string& path) {
  struct stat info;
  if (!StatPath(path, info)) return false;
  // Takes the write bit from owner, group and others: 0664 becomes 0444.
  return ::chmod(path.c_str(), info.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
  struct stat fromInfo, toInfo;
  // Truncating the target would destroy the source when both are one file.
  if (StatPath(from, fromInfo) && StatPath(to, toInfo) && fromInfo.st_dev == toInfo.st_dev &&
      fromInfo.st_ino == toInfo.st_ino) {
    return false;
  }
  auto source = OpenReadStream(from);
  if (!source) return false;
  auto target = CreateWriteStream(to);
  if (!target) return false;
  char buffer[65536];
  bool ok = true;
  while (std::size_t got = source->Read(buffer, sizeof buffer)) {
    if (!(ok = target->Write(buffer, got))) break;
  }
  // Close stands first so that it runs even after a failed write, and its own failure makes the
  // copy fail too.
  return target->Close() && ok;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  // A rename works only within one file system; across two it fails and both files stay as they
  // were.
  return !from.empty() && !to.empty() && !ReadOnlyFile(to) &&
         std::rename(from.c_str(), to.c_str()) == 0;
}

std::int64_t FileSize(const std::string& path) {
  struct stat info;
  if (!StatPath(path, info) || S_ISDIR(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

FileStamp StampOf(const std::string& path) {
  struct stat info;
  // The default stamp has Size -1, which no existing file can have.
  if (!StatPath(path, info) || S_ISDIR(info.st_mode)) return {};
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2,000,000,005.
  const std::int64_t nanoseconds =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return {static_cast<std::int64_t>(info.st_size), nanoseconds};
}

std::int64_t FreeDiskSpace(const std::string& folder) {
  struct statvfs info;
  if (folder.empty() || ::statvfs(folder.c_str(), &info) != 0) return -1;
  // Counts the blocks open to ordinary users, in units of f_frsize: 1,000 blocks of 4,096 bytes
  // give 4,096,000.
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::vector<DirEntry> ListDirectory(const std::string& folder) {
  std::vector<DirEntry> entries;
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  int dirFd = ::dirfd(dir);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    // Some file systems do not give the type with the name, so it is looked up, without following
    // a link: a link to a folder stays a file.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info;
      isDirectory =
          ::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back({name, isDirectory});
  }
  ::closedir(dir);
  return entries;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  auto stream = OpenReadStream(path);
  if (!stream) return false;
  std::string result;
  char buffer[65536];
  while (std::size_t got = stream->Read(buffer, sizeof buffer)) result.append(buffer, got);
  // Assigned only here, so the caller's string is untouched when the file cannot be opened.
  bytes = std::move(result);
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  auto stream = CreateWriteStream(path);
  if (!stream) return false;
  bool written = stream->Write(bytes.data(), bytes.size());
  return stream->Close() && written;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  if (path.empty() || path.back() == '/' || ReadOnlyFile(path)) return false;
  // Lies in the target's own folder, so that the rename stays within one file system. The call
  // below overwrites the X's in place with the name it chose.
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat existing;
  // The temporary file starts out as 0600, so the mode is set by hand: an existing target's 0640
  // is kept, and a new file gets what a plain open would give, such as 0644 under mask 022.
  mode_t mode = StatPath(path, existing) ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // On failure the old target is still whole, and only the temporary file is removed.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  // The new content is already in place, so a folder that cannot be synced does not count as
  // failure.
  return true;
}

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  if (path.empty()) return nullptr;
  // Without waiting: opening a pipe would block until some writer comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Only a regular file has an end: a pipe can hang the reader, a device can feed it forever.
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdReadStream>(fd);
}

std::unique_ptr<WriteStream> CreateWriteStream(const std::string& path) {
  if (path.empty() || ReadOnlyFile(path)) return nullptr;
  // Whatever else lies under the name (a link, a second name of another file, a pipe) is
  // replaced, never written through: writing through it would put our bytes elsewhere.
  struct stat existing;
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode) &&
      (!S_ISREG(existing.st_mode) || existing.st_nlink > 1)) {
    ::unlink(path.c_str());
  }
  // Truncation is left out of the flags on purpose: the file is emptied only after the check below
  // has passed, so a file that fails it keeps its content. O_NOFOLLOW makes the open fail on a
  // link put there meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Checked again on the open file: the name may have changed since the look above.
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1 ||
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdWriteStream>(fd);
}

}  // namespace os
