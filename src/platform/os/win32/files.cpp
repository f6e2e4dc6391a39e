/*
 * Examines paths and changes files and folders through the ANSI Win32 calls. The attribute tests
 * see a link itself and not its target. Testing, creating and removing folders starts by stripping
 * trailing delimiters. Failures come back as false, -1, an empty stamp or an empty list, with no
 * reason given.
 */
#include "platform/os/files.h"

#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

constexpr DWORD kMissing = INVALID_FILE_ATTRIBUTES;

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// "C:\folder\" -> "C:\folder"; a root such as "C:\" or "\" keeps its delimiter.
std::string WithoutTrailingDelimiter(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && IsDelimiter(result.back()) && result[result.size() - 2] != ':') {
    result.pop_back();
  }
  return result;
}

}  // namespace

char PathDelim() { return '\\'; }

bool FileExists(const std::string& path) {
  DWORD attributes = Attributes(path);
  // A link to a file counts even when its target is gone, because the attributes are those of the
  // link.
  return attributes != kMissing && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Names in the device namespace ("\\.\") and the old device names (NUL, COM1) are no files;
// opened without access rights, the handle tells a disk file from a pipe or a device.
bool IsRegularFile(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return false;
  const DWORD attributes = Attributes(path);
  if (attributes == kMissing || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    return false;
  }
  // Sharing everything lets the open succeed beside programs that use the file. A link is followed
  // here, so the type of its target decides.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk;
}

bool DirectoryExists(const std::string& path) {
  DWORD attributes = Attributes(WithoutTrailingDelimiter(path));
  return attributes != kMissing && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSymlink(const std::string& path) {
  DWORD attributes = Attributes(WithoutTrailingDelimiter(path));
  // Junctions carry this attribute too, so they count as links here.
  return attributes != kMissing && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool ForceDirectories(const std::string& path) {
  std::string folder = WithoutTrailingDelimiter(path);
  if (folder.empty()) return false;
  if (DirectoryExists(folder)) return true;
  std::size_t cut = folder.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0) {
    std::string parent = folder.substr(0, cut);
    // The recursion stops at a drive: "C:\a\b" leads to "C:\a", whose parent "C:" is not created.
    // For "\a" the delimiter is at 0 and there is no parent to make.
    bool isDrive = parent.size() == 2 && parent[1] == ':';
    if (!isDrive && !ForceDirectories(parent)) return false;
  }
  // The second test covers a folder that another process created in the meantime.
  return CreateDirectoryA(folder.c_str(), nullptr) || DirectoryExists(folder);
}

bool DeleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool RemoveEmptyFolder(const std::string& path) {
  std::string folder = WithoutTrailingDelimiter(path);
  DWORD attributes = Attributes(folder);
  // A link to a folder is refused, since RemoveDirectoryA would remove the link itself. A folder
  // that still has entries makes that call fail.
  if (attributes == kMissing || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  return RemoveDirectoryA(folder.c_str()) != 0;
}

bool ClearFileAttributes(const std::string& path) {
  // This replaces the whole set, so read-only, hidden and system are dropped together.
  return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool SetReadOnly(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes == kMissing) return false;
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it goes before read-only is added; other
  // attributes such as hidden are kept.
  attributes &= ~FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY) != 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
  // FALSE lets the copy overwrite an existing target.
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  // Copying is not allowed as a fallback, so a move to another volume fails. Write-through makes
  // the call return only after the move has reached the disk.
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  // The two halves form one 64-bit size: high 1 and low 5 give 4294967301.
  return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileStamp StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // A missing file and a folder give the same empty stamp. Otherwise the stamp joins the size with
  // the last write time, so a change that keeps both goes unnoticed.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {};
  const auto join = [](DWORD h, DWORD l) { return (static_cast<std::int64_t>(h) << 32) | l; };
  return {join(data.nFileSizeHigh, data.nFileSizeLow),
          join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

std::int64_t FreeDiskSpace(const std::string& folder) {
  ULARGE_INTEGER available;
  // This is the space open to the calling user, which a quota can make smaller than the free space
  // of the disk.
  if (folder.empty() || !GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr)) {
    return -1;
  }
  return static_cast<std::int64_t>(available.QuadPart);
}

std::vector<DirEntry> ListDirectory(const std::string& folder) {
  std::vector<DirEntry> entries;
  std::string pattern = folder;
  // "C:\x" and "C:\x\" both become "C:\x\*"; an empty folder name gives "*", which lists the
  // current directory.
  if (!pattern.empty() && !IsDelimiter(pattern.back())) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  // A folder that cannot be listed looks the same to the caller as an empty one.
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    // In a do loop, continue goes to the condition, so FindNextFileA still moves on to the next
    // entry.
    if (name == "." || name == "..") continue;
    // A junction or link is reported as a file so that nobody walks into it.
    bool isLink = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink;
    entries.push_back({name, isDirectory});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

}  // namespace os
