#include <mpg123.h>

#include <mutex>

#include "mpegdll/decoder.h"

namespace mpegdll {
namespace {

mpg123_ssize_t ReadInput(void* handle, void* buffer, size_t size) {
  return static_cast<Input*>(handle)->Read(buffer, size);
}

off_t SeekInput(void* handle, off_t offset, int whence) {
  return static_cast<Input*>(handle)->Seek(static_cast<long>(offset), whence);
}

class Mpg123Decoder : public Decoder {
 public:
  explicit Mpg123Decoder(mpg123_handle* handle) : handle_(handle) {}
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  std::int32_t Open(Input& input) override {
    mpg123_close(handle_);
    if (mpg123_replace_reader_handle(handle_, ReadInput, SeekInput, nullptr) != MPG123_OK) {
      return InternalDecoderError;
    }
    // Tags are never shown, and parsing one costs time that grows with the square of its
    // frames: a crafted tag would hold up the caller for minutes. They are skipped by their size.
    long flags = MPG123_QUIET | MPG123_SKIP_ID3V2;
    // A stream that cannot seek is read once, front to back: no peeking at its end.
    if (!input.Seekable()) flags |= MPG123_NO_PEEK_END;
    mpg123_param(handle_, MPG123_ADD_FLAGS, flags, 0);
    if (mpg123_open_handle(handle_, &input) != MPG123_OK) return InputStreamError;
    long size = input.Size();
    if (size > 0) mpg123_set_filesize(handle_, size);
    // Every rate and channel count, always as 16-bit samples.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate_, &channels_, &encoding) != MPG123_OK) {
      return InputStreamError;
    }
    if (input.Seekable()) mpg123_scan(handle_);
    return NoError;
  }

  long Rate() const override { return rate_; }
  int Channels() const override { return channels_; }

  int Bitrate() override {
    mpg123_frameinfo info{};
    return mpg123_info(handle_, &info) == MPG123_OK ? info.bitrate : 0;
  }

  int Layer() override {
    mpg123_frameinfo info{};
    return mpg123_info(handle_, &info) == MPG123_OK ? info.layer : 0;
  }

  std::int64_t Length() override {
    off_t length = mpg123_length(handle_);
    return length < 0 ? -1 : length;
  }

  long Read(unsigned char* buffer, std::size_t size) override {
    // The format is fixed at open; a stream that announces a new one is read on regardless.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::size_t done = 0;
      int result = mpg123_read(handle_, buffer, size, &done);
      if (done > 0) return static_cast<long>(done);
      if (result == MPG123_DONE) return 0;
      if (result != MPG123_NEW_FORMAT && result != MPG123_OK) return -1;
    }
    return -1;
  }

  bool SeekSample(std::int64_t sample) override {
    return mpg123_seek(handle_, static_cast<off_t>(sample), SEEK_SET) >= 0;
  }

 private:
  mpg123_handle* handle_;
  long rate_ = 0;
  int channels_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> CreateDecoder() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (handle == nullptr) return nullptr;
  return std::make_unique<Mpg123Decoder>(handle);
}

}  // namespace mpegdll
