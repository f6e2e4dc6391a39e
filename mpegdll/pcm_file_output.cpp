/*
 * Writes raw PCM to a file without a header, so the rate and channel count given to Start are not
 * recorded.
 */
#include <cstdio>

#include "mpegdll/output.h"

namespace mpegdll {
namespace {

class PcmFileOutput : public Output {
 public:
  explicit PcmFileOutput(std::FILE* file) : file_(file) {}
  ~PcmFileOutput() override { std::fclose(file_); }

  bool Start(long, int) override { return true; }
  bool Write(const unsigned char* data, std::size_t size) override {
    return std::fwrite(data, 1, size, file_) == size;
  }
  // Nothing to do: the playback thread stops writing while paused.
  void Pause() override {}
  void Resume() override {}
  // Pushes stdio's buffer out before the player reports the end.
  void Drain() override { std::fflush(file_); }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<Output> OpenPcmFileOutput(const std::string& path, bool append) {
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<PcmFileOutput>(file);
}

}  // namespace mpegdll
