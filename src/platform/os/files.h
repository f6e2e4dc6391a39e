#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Files and folders. Paths are 8-bit strings in the system code page; folder strings that the
// domain builds end with PathDelim().
namespace os {

// '\\' on Windows, '/' on POSIX.
char PathDelim();

// True for a path that names its place from the root on POSIX ("/..."). Windows answers false:
// there a path with a drive (":") is the absolute one, which the caller tests itself.
bool IsRootedPath(const std::string& path);

bool FileExists(const std::string& path);  // a file, not a folder
// A file that holds data on a disk: not a folder, pipe, socket or device, which a reader
// could wait on for good.
bool IsRegularFile(const std::string& path);
bool DirectoryExists(const std::string& path);  // a folder (a trailing delimiter is allowed)
bool IsSymlink(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
// Removes an empty folder; never a link, never a folder that still holds anything.
bool RemoveEmptyFolder(const std::string& path);
// Clears read-only, hidden, system and archive: afterwards the file can be written and deleted.
bool ClearFileAttributes(const std::string& path);
bool SetReadOnly(const std::string& path);
// Copies, replacing an existing target.
bool CopyFile(const std::string& from, const std::string& to);
// Renames over an existing target in one step (the atomic half of a safe save).
bool ReplaceFile(const std::string& from, const std::string& to);
std::int64_t FileSize(const std::string& path);  // -1 when missing

// What tells one version of a file from the next: its size and the time of its last write, as
// finely as the file system keeps it. Two stamps that differ mean the file was rewritten.
struct FileStamp {
  std::int64_t Size = -1;
  std::int64_t ModifiedTime = 0;  // in the system's own units; only compared
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a file (not a folder); Size -1 when there is none.
FileStamp StampOf(const std::string& path);
// Bytes this user may still write on the disk that holds the folder; -1 when unknown.
std::int64_t FreeDiskSpace(const std::string& folder);

struct DirEntry {
  std::string Name;
  bool IsDirectory = false;
};
// Every entry of the folder in the order the file system gives them, without "." and "..";
// hidden and system entries included; links are reported as files and never followed.
std::vector<DirEntry> ListDirectory(const std::string& folder);

// Reads the whole file; false when it cannot be read or is not a regular file.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Creates or replaces the file with exactly these bytes.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Writes to a temporary file beside the target, then renames it over the target.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

// A regular file opened for reading that others may read and write meanwhile. Pipes, devices
// and folders are not opened: they may never end.
class ReadStream {
 public:
  virtual ~ReadStream() = default;
  virtual std::int64_t Size() = 0;
  virtual bool Seek(std::int64_t offset) = 0;
  // Reads up to count bytes; returns the number read (0 at the end or on failure).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
};
std::unique_ptr<ReadStream> OpenReadStream(const std::string& path);

// A file created (or truncated) for writing. A link or any other non-file under the name is
// replaced by a new file, never written through.
class WriteStream {
 public:
  virtual ~WriteStream() = default;
  virtual bool Write(const void* data, std::size_t count) = 0;
  virtual bool Close() = 0;
};
std::unique_ptr<WriteStream> CreateWriteStream(const std::string& path);

}  // namespace os
