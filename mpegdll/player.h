#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "mpegdll/decoder.h"
#include "mpegdll/input.h"
#include "mpegdll/mpegdll_exports.h"
#include "mpegdll/output.h"

namespace mpegdll {

// The one stream of the library and its playback thread. Every member but the thread's own
// runs on the caller's thread; each returns an ErrorCode. Positions are in milliseconds.
class Player {
 public:
  ~Player();

  std::int32_t OpenFile(const std::string& path);
  std::int32_t OpenStream(const StreamCallbacks& callbacks);
  std::int32_t Close();
  std::int32_t SetOutput(std::int32_t device, const std::string& fileName);
  void SetPriority(std::int32_t priority);
  std::int32_t Play(std::int32_t startMs, std::int32_t endMs, std::uint8_t* ended);
  std::int32_t Restart();
  std::int32_t Stop();
  std::int32_t Pause(bool pause);
  std::int32_t Seek(std::int32_t positionMs);

  PlayerMode Mode() const;
  void ResetMode();
  bool IsOpen() const { return decoder_ != nullptr; }
  std::int32_t PositionMs() const;
  std::int32_t LengthMs() const { return lengthMs_; }
  std::int32_t Frequency() const;
  std::int32_t Bitrate() const;
  std::int32_t Layer() const;

 private:
  // Plays from the sample on a new thread; a paused start waits for Pause(false) before it
  // plays anything.
  std::int32_t Start(std::int64_t fromSample, bool paused);
  std::int32_t OpenDecoder(std::unique_ptr<Input> input);
  void JoinThread();
  void Run();
  bool WaitWhilePaused();
  std::int64_t MsToSample(std::int64_t ms) const;

  std::unique_ptr<Input> input_;
  std::unique_ptr<Decoder> decoder_;
  std::unique_ptr<Output> output_;
  std::thread thread_;

  std::int32_t device_ = WaveMapperDevice;
  std::string outputName_;
  std::atomic<int> priority_{0};
  std::int32_t lengthMs_ = 0;
  int layer_ = 0;
  std::atomic<int> bitrate_{0};  // of the frame decoded last
  std::int64_t startSample_ = 0;
  std::int64_t endSample_ = -1;  // -1: to the end of the stream
  std::uint8_t* ended_ = nullptr;
  bool played_ = false;  // Play succeeded since the stream was opened
  bool fresh_ = false;   // the decoder has delivered nothing since it was opened

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopRequested_ = false;
  bool paused_ = false;
  bool running_ = false;  // the thread plays; false once it has finished or was stopped
  bool finished_ = false;  // played to the end
  std::atomic<std::int64_t> playedSample_{0};
};

}  // namespace mpegdll
