/*
 * Serves a regular file on disk as a byte stream through C stdio. OpenFileInput checks the path,
 * opens it and hands the FILE to an object that closes it when destroyed. Reading, seeking and
 * measuring share one file position.
 */
#include <sys/stat.h>

#include <cstdio>

#include "mpegdll/input.h"

namespace mpegdll {
namespace {

class FileInput : public Input {
 public:
  explicit FileInput(std::FILE* file) : file_(file) {}
  ~FileInput() override { std::fclose(file_); }

  long Read(void* buffer, std::size_t size) override {
    std::size_t got = std::fread(buffer, 1, size, file_);
    // fread gives 0 at the end and on an error alike, so ferror decides; bytes got before an error
    // are still delivered.
    if (got == 0 && std::ferror(file_)) return -1;
    return static_cast<long>(got);
  }

  long Seek(long offset, int whence) override {
    if (std::fseek(file_, offset, whence) != 0) return -1;
    return std::ftell(file_);
  }

  long Size() override {
    long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file_);
    // Without this the next Read would start at the end.
    std::fseek(file_, here, SEEK_SET);
    return size;
  }

  bool Seekable() const override { return true; }
  bool Rewind() override { return std::fseek(file_, 0, SEEK_SET) == 0; }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<Input> OpenFileInput(const std::string& path) {
  // Only a file with data on a disk: opening a pipe or a device could wait for good.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<FileInput>(file);
}

}  // namespace mpegdll
