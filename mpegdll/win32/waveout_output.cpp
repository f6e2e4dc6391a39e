// The system's sound output through the wave mapper.
#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <vector>

#include "mpegdll/output.h"

namespace mpegdll {
namespace {

constexpr std::size_t BufferCount = 4;
// Four blocks of 32 KB hold about 0.74 s of 16-bit stereo at 44,100 Hz, which uses 176,400 bytes a
// second.
constexpr std::size_t BufferBytes = 32 * 1024;

class WaveOutOutput : public Output {
 public:
  // The event resets itself, so one signal ends one wait. The blocks get their full size here and
  // keep it, so lpData stays valid while the device plays.
  WaveOutOutput() : done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    for (Block& block : blocks_) block.Data.resize(BufferBytes);
  }

  ~WaveOutOutput() override {
    if (device_ != nullptr) {
      // The reset hands back every queued block as done, so that each can be unprepared; the
      // device would refuse to close with blocks still queued. The event is closed last because
      // the device signals it.
      waveOutReset(device_);
      for (Block& block : blocks_) {
        if (block.Header.dwFlags & WHDR_PREPARED) {
          waveOutUnprepareHeader(device_, &block.Header, sizeof block.Header);
        }
      }
      waveOutClose(device_);
    }
    if (done_ != nullptr) CloseHandle(done_);
  }

  bool Start(long rate, int channels) override {
    if (done_ == nullptr) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_), 0,
                       CALLBACK_EVENT) == MMSYSERR_NOERROR;
  }

  // The data is copied, so the caller may reuse it on return. 70,000 bytes go out as 32,768,
  // 32,768 and 4,464, and the call waits whenever all four blocks are playing.
  bool Write(const unsigned char* data, std::size_t size) override {
    while (size > 0) {
      Block* block = FreeBlock();
      if (block == nullptr) return false;
      std::size_t count = std::min(size, BufferBytes);
      std::copy(data, data + count, block->Data.begin());
      // A fresh header drops the done flag of the last use; FreeBlock has to unprepare the old one
      // before this.
      block->Header = WAVEHDR{};
      block->Header.lpData = reinterpret_cast<LPSTR>(block->Data.data());
      block->Header.dwBufferLength = static_cast<DWORD>(count);
      if (waveOutPrepareHeader(device_, &block->Header, sizeof block->Header) != MMSYSERR_NOERROR ||
          waveOutWrite(device_, &block->Header, sizeof block->Header) != MMSYSERR_NOERROR) {
        return false;
      }
      data += count;
      size -= count;
    }
    return true;
  }

  void Pause() override { waveOutPause(device_); }
  void Resume() override { waveOutRestart(device_); }

  void Drain() override {
    // Blocks that finish together can leave a single signal, so the 100 ms limit makes sure the
    // flags are read again.
    for (Block& block : blocks_) {
      while (InUse(block)) WaitForSingleObject(done_, 100);
    }
  }

 private:
  struct Block {
    WAVEHDR Header{};
    std::vector<unsigned char> Data;
  };

  static bool InUse(const Block& block) {
    // A block never queued, or unprepared since, lacks the prepared flag and counts as free.
    return (block.Header.dwFlags & WHDR_PREPARED) && !(block.Header.dwFlags & WHDR_DONE);
  }

  // A block the device has finished with, unprepared; waits while all are playing.
  Block* FreeBlock() {
    while (true) {
      for (Block& block : blocks_) {
        if (InUse(block)) continue;
        if (block.Header.dwFlags & WHDR_PREPARED) {
          waveOutUnprepareHeader(device_, &block.Header, sizeof block.Header);
        }
        return &block;
      }
      // A timeout only leads to another look at the flags; a failed wait ends the search.
      if (WaitForSingleObject(done_, 1000) == WAIT_FAILED) return nullptr;
    }
  }

  HANDLE done_;
  HWAVEOUT device_ = nullptr;
  std::array<Block, BufferCount> blocks_;
};

}  // namespace

// The wave mapper plays to the system's default device; the choice names no other here.
std::unique_ptr<Output> OpenDeviceOutput(const std::string&) {
  return std::make_unique<WaveOutOutput>();
}

}  // namespace mpegdll
