/*
 * Plays one stream from input through decoder to output on its own thread, while the caller's
 * thread controls it. Play and Restart go through Start, which positions the decoder, opens an
 * output if needed and launches Run; Run reads, writes and counts samples until the end or a stop.
 * The mutex guards the flags both threads use. The caller moves or releases the decoder and output
 * only after JoinThread has returned.
 */
#include "mpegdll/player.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "mpegdll/thread_priority.h"

namespace mpegdll {

namespace {

constexpr std::size_t ChunkBytes = 16 * 1024;

std::int32_t ClampToInt32(std::int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < 0 ? 0 : static_cast<std::int32_t>(value);
}

}  // namespace

Player::~Player() { Close(); }

std::int32_t Player::OpenFile(const std::string& path) {
  // Closing first means a failed open leaves the player closed, not on the old stream.
  Close();
  std::unique_ptr<Input> input = OpenFileInput(path);
  if (!input) return InputStreamError;
  return OpenDecoder(std::move(input));
}

std::int32_t Player::OpenStream(const StreamCallbacks& callbacks) {
  Close();
  std::unique_ptr<Input> input = OpenCallbackInput(callbacks);
  if (!input) return InputStreamError;
  return OpenDecoder(std::move(input));
}

std::int32_t Player::OpenDecoder(std::unique_ptr<Input> input) {
  std::unique_ptr<Decoder> decoder = CreateDecoder();
  if (!decoder) return InternalDecoderError;
  std::int32_t result = decoder->Open(*input);
  if (result != NoError) return result;
  std::int64_t samples = decoder->Length();
  // 1323000 samples at 44100 Hz make 30000 ms; an unknown length is reported as 0.
  lengthMs_ = samples < 0 ? 0 : ClampToInt32(samples * 1000 / decoder->Rate());
  // The decoder was opened on this object; moving the pointer leaves the object where it is.
  // Members change only once the open has succeeded.
  input_ = std::move(input);
  decoder_ = std::move(decoder);
  bitrate_ = decoder_->Bitrate();
  layer_ = decoder_->Layer();
  startSample_ = 0;
  endSample_ = -1;
  ended_ = nullptr;
  played_ = false;
  fresh_ = true;
  finished_ = false;
  playedSample_ = 0;
  return NoError;
}

std::int32_t Player::Close() {
  JoinThread();
  output_.reset();
  // The decoder reads through the input, so it goes first.
  decoder_.reset();
  input_.reset();
  lengthMs_ = 0;
  played_ = false;
  finished_ = false;
  playedSample_ = 0;
  return NoError;
}

std::int32_t Player::SetOutput(std::int32_t device, const std::string& fileName) {
  if (device != WaveMapperDevice && device != PcmFileDevice) return OutputDeviceFailure;
  if (device == PcmFileDevice && fileName.empty()) return OutputDeviceFailure;
  // Used when Start next opens an output; one already open is kept.
  device_ = device;
  outputName_ = fileName;
  return NoError;
}

void Player::SetPriority(std::int32_t priority) { priority_ = priority; }

std::int32_t Player::Play(std::int32_t startMs, std::int32_t endMs, std::uint8_t* ended) {
  if (!decoder_ || Mode() == ModePlaying || Mode() == ModePaused) return IncorrectMode;
  // A thread that ended by itself must still be joined before thread_ can be assigned again.
  JoinThread();
  output_.reset();
  startSample_ = MsToSample(startMs < 0 ? 0 : startMs);
  // An end not after the start means play to the end of the stream.
  endSample_ = endMs > startMs ? MsToSample(endMs) : -1;
  ended_ = ended;
  std::int32_t result = Start(startSample_, false);
  if (result == NoError) played_ = true;
  return result;
}

std::int32_t Player::Restart() {
  if (!decoder_ || !played_) return IncorrectMode;
  // A paused stream goes back to its start and stays paused there.
  bool wasPaused = Mode() == ModePaused;
  JoinThread();
  output_.reset();
  // Cleared before the new thread exists, so its own store cannot be overwritten; atomic because
  // the caller may be polling the byte.
  if (ended_ != nullptr) std::atomic_ref<std::uint8_t>(*ended_).store(0);
  return Start(startSample_, wasPaused);
}

// Opens the output and plays from the given sample on a new thread.
std::int32_t Player::Start(std::int64_t fromSample, bool paused) {
  // A newly opened decoder already stands at sample 0, so a stream that cannot seek can still
  // start.
  bool inPlace = fresh_ && fromSample == 0;
  if (!inPlace && !decoder_->SeekSample(fromSample)) {
    // A stream that cannot seek may still go back to its start and be decoded afresh.
    if (fromSample != 0 || !input_->Rewind() || decoder_->Open(*input_) != NoError) {
      return InputStreamNonSeekable;
    }
  }
  playedSample_ = fromSample;
  // Seek leaves the output open: the device carries on, and a PCM file is not truncated by being
  // opened again.
  if (!output_) {
    output_ = device_ == PcmFileDevice ? OpenPcmFileOutput(outputName_, false) : OpenSystemOutput();
    if (!output_ || !output_->Start(decoder_->Rate(), decoder_->Channels())) {
      output_.reset();
      return OutputDeviceFailure;
    }
  }
  {
    // Set before the thread starts, since Run checks these flags first; a paused start therefore
    // writes nothing.
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
    paused_ = paused;
    running_ = true;
    finished_ = false;
  }
  fresh_ = false;
  thread_ = std::thread([this] { Run(); });
  return NoError;
}

std::int32_t Player::Stop() {
  if (!decoder_) return IncorrectMode;
  JoinThread();
  output_.reset();
  return NoError;
}

std::int32_t Player::Pause(bool pause) {
  std::lock_guard lock(mutex_);
  if (!running_) return IncorrectMode;
  // Only flips the flag; the thread acts on it between chunks, after finishing the one in hand.
  paused_ = pause;
  wake_.notify_all();
  return NoError;
}

std::int32_t Player::Seek(std::int32_t positionMs) {
  if (!decoder_) return IncorrectMode;
  // Taken before JoinThread, which clears the flags Mode reads.
  bool wasRunning = Mode() == ModePlaying || Mode() == ModePaused;
  bool wasPaused = Mode() == ModePaused;
  JoinThread();
  std::int64_t sample = MsToSample(positionMs < 0 ? 0 : positionMs);
  if (!wasRunning) {
    if (!decoder_->SeekSample(sample)) return InputStreamNonSeekable;
    // Otherwise a later start at 0 would skip the seek and play from here.
    fresh_ = false;
    playedSample_ = sample;
    finished_ = false;
    return NoError;
  }
  return Start(sample, wasPaused);
}

PlayerMode Player::Mode() const {
  if (!decoder_) return ModeClosed;
  std::lock_guard lock(mutex_);
  if (running_) return paused_ ? ModePaused : ModePlaying;
  return finished_ ? ModeEnded : ModeStopped;
}

void Player::ResetMode() {
  std::lock_guard lock(mutex_);
  finished_ = false;
}

std::int32_t Player::PositionMs() const {
  if (!decoder_) return 0;
  return ClampToInt32(playedSample_.load() * 1000 / decoder_->Rate());
}

std::int32_t Player::Frequency() const {
  return decoder_ ? static_cast<std::int32_t>(decoder_->Rate()) : 0;
}

std::int32_t Player::Bitrate() const { return decoder_ ? bitrate_.load() : 0; }

std::int32_t Player::Layer() const { return decoder_ ? layer_ : 0; }

// 1500 ms at 44100 Hz is sample 66150.
std::int64_t Player::MsToSample(std::int64_t ms) const { return ms * decoder_->Rate() / 1000; }

// Asks the thread to end, wakes it if paused and waits for it. Never call this with mutex_ held:
// Run needs the lock to finish.
void Player::JoinThread() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wake_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  running_ = false;
  paused_ = false;
}

// Holds the thread while paused; false when a stop was requested.
bool Player::WaitWhilePaused() {
  std::unique_lock lock(mutex_);
  if (paused_ && !stopRequested_) {
    // Unlocked around the device call, so Mode and Pause on the caller's thread do not wait for
    // the device.
    lock.unlock();
    output_->Pause();
    lock.lock();
    wake_.wait(lock, [this] { return !paused_ || stopRequested_; });
    if (!stopRequested_) {
      lock.unlock();
      output_->Resume();
      lock.lock();
    }
  }
  return !stopRequested_;
}

void Player::Run() {
  std::vector<unsigned char> buffer(ChunkBytes);
  // Stereo takes 4 bytes per sample, so a full chunk holds 4096 samples, about 93 ms at 44100 Hz.
  const std::int64_t frameBytes = 2 * decoder_->Channels();
  int applied = INT_MIN;
  bool completed = false;
  while (WaitWhilePaused()) {
    int wanted = priority_;
    if (wanted != applied) {
      // Applied here because it acts on the calling thread.
      ApplyThreadPriority(wanted);
      applied = wanted;
    }
    long got = decoder_->Read(buffer.data(), buffer.size());
    // A stream that breaks off ends the track as its end would, so the music goes on; unless
    // the read failed because playback is being stopped.
    if (got <= 0) {
      std::lock_guard lock(mutex_);
      completed = !stopRequested_;
      break;
    }
    bitrate_ = decoder_->Bitrate();
    std::int64_t samples = got / frameBytes;
    std::int64_t at = playedSample_;
    // Cuts the last chunk at the end mark: at 4000 with 4096 samples and an end of 5000, 1000 are
    // written.
    if (endSample_ >= 0 && at + samples >= endSample_) {
      samples = endSample_ > at ? endSample_ - at : 0;
      completed = true;
    }
    if (samples > 0 && !output_->Write(buffer.data(), static_cast<std::size_t>(samples * frameBytes))) {
      // A failed write ends the track too, so the caller still sees it finish.
      completed = true;
      break;
    }
    playedSample_ = at + samples;
    if (completed) break;
  }
  // Drained before the flags change and without the lock, so Mode reports playing until the sound
  // is out; a stop skips it.
  if (completed) output_->Drain();
  std::lock_guard lock(mutex_);
  running_ = false;
  paused_ = false;
  finished_ = completed;
  // Stored last, so a caller who sees it set finds running_ already false.
  if (completed && ended_ != nullptr) std::atomic_ref<std::uint8_t>(*ended_).store(1);
}

}  // namespace mpegdll
