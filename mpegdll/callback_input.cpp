/*
 * Lets a decoder read from a caller's own stream by turning six C callbacks into an Input.
 * Construction opens the stream and destruction closes it; the context received on opening is
 * passed to each call between. Failures reported by the callbacks come back as -1 or false.
 */
#include <climits>
#include <cstdio>

#include "mpegdll/input.h"

namespace mpegdll {
namespace {

class CallbackInput : public Input {
 public:
  explicit CallbackInput(const StreamCallbacks& callbacks) : callbacks_(callbacks) {
    // Stays 0 if the callback leaves it alone, so a stream counts as seekable unless it says
    // otherwise.
    std::uint8_t nonseekable = 0;
    callbacks_.Open(callbacks_.User, &nonseekable, &context_);
    seekable_ = nonseekable == 0;
  }
  ~CallbackInput() override { callbacks_.Close(callbacks_.User, context_); }

  long Read(void* buffer, std::size_t size) override {
    // The callback counts in 32 bits.
    auto wanted = static_cast<std::int32_t>(size < INT32_MAX ? size : INT32_MAX);
    std::int32_t got = 0;
    // Preset to failure, so a callback that sets nothing yields -1 rather than an apparent end of
    // stream.
    std::uint8_t ok = 0;
    callbacks_.Read(callbacks_.User, context_, buffer, wanted, &got, &ok);
    if (ok == 0) return -1;
    // A count outside what was asked for cannot be trusted: nothing beyond the buffer is used.
    if (got < 0 || got > wanted) return -1;
    return got;
  }

  long Seek(long offset, int whence) override {
    // The callback takes a 32-bit offset while long may be wider; larger values are refused rather
    // than cut short.
    if (!seekable_ || offset < INT32_MIN || offset > INT32_MAX) return -1;
    // The move methods are those of the Windows file API, which match SEEK_SET/CUR/END.
    std::int32_t method = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    std::int32_t result = -1;
    callbacks_.Seek(callbacks_.User, context_, static_cast<std::int32_t>(offset), method, &result);
    return result < 0 ? -1 : result;
  }

  long Size() override {
    std::int32_t result = -1;
    callbacks_.Size(callbacks_.User, context_, &result);
    return result < 0 ? -1 : result;
  }

  bool Seekable() const override { return seekable_; }

  bool Rewind() override {
    std::uint8_t ok = 0;
    // The caller's own restart is tried first, as it may work on a stream that cannot seek;
    // seeking to 0 is the fallback.
    callbacks_.Restart(callbacks_.User, context_, &ok);
    if (ok != 0) return true;
    return seekable_ && Seek(0, SEEK_SET) == 0;
  }

 private:
  // A copy, so the caller's struct may go away, but what User points to must last until Close has
  // run.
  StreamCallbacks callbacks_;
  void* context_ = nullptr;
  bool seekable_ = true;
};

}  // namespace

std::unique_ptr<Input> OpenCallbackInput(const StreamCallbacks& callbacks) {
  // The class calls all six without checking them, so a missing one is refused here; User may be
  // null.
  if (!callbacks.Open || !callbacks.Close || !callbacks.Restart || !callbacks.Read ||
      !callbacks.Seek || !callbacks.Size) {
    return nullptr;
  }
  return std::make_unique<CallbackInput>(callbacks);
}

}  // namespace mpegdll
