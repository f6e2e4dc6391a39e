/*
 * Reads and writes files through Win32 handles, each owned by a stream object that closes it on
 * destruction. The whole-file functions are built on the same streams. WriteFileAtomic writes a
 * temporary file beside the target, flushes and closes it, and only then moves it over the target,
 * which keeps its old content until that point.
 */
#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

// ReadFile and WriteFile take 32-bit counts.
constexpr std::size_t kChunk = 1u << 30;

class Win32ReadStream : public ReadStream {
 public:
  explicit Win32ReadStream(HANDLE file) : file_(file) {}
  ~Win32ReadStream() override { CloseHandle(file_); }

  std::int64_t Size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(file_, &size) ? size.QuadPart : -1;
  }

  bool Seek(std::int64_t offset) override {
    if (offset < 0) return false;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(file_, distance, nullptr, FILE_BEGIN) != 0;
  }

  // The count returned falls short of the request at the end of the file and after an error alike,
  // so a caller that needs all the bytes must compare the two.
  std::size_t Read(void* buffer, std::size_t count) override {
    auto* out = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
      // A request for 2.5 GiB becomes reads of 1, 1 and 0.5 GiB, each of which fits a DWORD.
      DWORD wanted = static_cast<DWORD>(std::min(count - total, kChunk));
      DWORD got = 0;
      if (!ReadFile(file_, out + total, wanted, &got, nullptr) || got == 0) break;
      total += got;
    }
    return total;
  }

 private:
  HANDLE file_;
};

class Win32WriteStream : public WriteStream {
 public:
  explicit Win32WriteStream(HANDLE file) : file_(file) {}
  ~Win32WriteStream() override { Close(); }

  bool Write(const void* data, std::size_t count) override {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    const auto* in = static_cast<const char*>(data);
    while (count > 0) {
      DWORD wanted = static_cast<DWORD>(std::min(count, kChunk));
      DWORD written = 0;
      // A short write counts as a failure; what was written before it stays in the file.
      if (!WriteFile(file_, in, wanted, &written, nullptr) || written != wanted) return false;
      in += written;
      count -= written;
    }
    return true;
  }

  bool Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    bool closed = CloseHandle(file_) != 0;
    // Marking the handle invalid keeps the destructor from closing it twice, and makes later
    // writes and a second Close return false.
    file_ = INVALID_HANDLE_VALUE;
    return closed;
  }

  // Makes the bytes durable before a rename publishes them.
  bool Flush() { return file_ != INVALID_HANDLE_VALUE && FlushFileBuffers(file_) != 0; }

 private:
  HANDLE file_;
};

std::unique_ptr<Win32WriteStream> CreateFileForWriting(const std::string& path) {
  // A link under the name is replaced, never written through: its target may lie anywhere.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileA(path.c_str());
  }
  // An existing file is emptied at once, and the share mode 0 keeps others from opening it until
  // the stream is closed.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32WriteStream>(file);
}

}  // namespace

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  // Others may write to the file while it is being read, so its size can change between Size and
  // Read.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // Only a file on a disk has an end: a pipe or a device may block or never stop.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32ReadStream>(file);
}

std::unique_ptr<WriteStream> CreateWriteStream(const std::string& path) {
  return CreateFileForWriting(path);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  auto stream = OpenReadStream(path);
  if (!stream) return false;
  std::int64_t size = stream->Size();
  if (size < 0) return false;
  std::string content(static_cast<std::size_t>(size), '\0');
  // A file that shrank after its size was taken is a failure, and bytes is assigned only after a
  // complete read, so the caller's string survives an error.
  if (stream->Read(content.data(), content.size()) != content.size()) return false;
  bytes = std::move(content);
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  auto stream = CreateFileForWriting(path);
  if (!stream) return false;
  bool written = stream->Write(bytes.data(), bytes.size());
  // Close stands first so that it runs even after a failed write.
  return stream->Close() && written;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  // The process id keeps two processes writing the same target apart: "a.txt" in process 42 goes
  // through "a.txt.42.tmp". Staying in the target's folder lets the last step be a plain rename.
  std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  auto stream = CreateFileForWriting(temporary);
  if (!stream) return false;
  bool written = stream->Write(bytes.data(), bytes.size()) && stream->Flush();
  // The handle must be closed before the move, since it was opened without sharing.
  written = stream->Close() && written;
  if (written && ReplaceFile(temporary, path)) return true;
  DeleteFileA(temporary.c_str());
  return false;
}

}  // namespace os
