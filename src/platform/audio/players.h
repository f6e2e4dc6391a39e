#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// The platform's media players the music plays through besides the MPEG player: the MCI
// player for local files and the two ActiveX controls for web addresses. Each member stands
// for the one the music uses; a failure throws PlayerError.
namespace audio {

class PlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// The MCI media player. Position and Length are in the device's time format.
class TMediaPlayer {
 public:
  virtual ~TMediaPlayer() = default;
  virtual void SetFileName(const std::string& fileName) = 0;
  // Opens FileName with the device chosen by the file's type.
  virtual void Open() = 0;
  // Starts playing; OnNotify follows, on the window thread, when the play command completes
  // (the end of the track, or its failure).
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual TMPModes Mode() = 0;
  virtual std::int64_t Position() = 0;
  virtual std::int64_t Length() = 0;

  std::function<void()> OnNotify;
};

// The Windows Media Player control, hidden and without size. Addresses are 8-bit text in the
// system code page; the backend hands the control its wide form.
class TMediaPlayer2 {
 public:
  virtual ~TMediaPlayer2() = default;
  virtual void SetShowControls(bool show) = 0;    // dispatch identifier 23
  virtual void Open(const std::string& url) = 0;  // the method in slot 175
  virtual double Duration() = 0;                  // dispatch identifier 1003, seconds
  virtual double CurrentPosition() = 0;           // dispatch identifier 1027, seconds
  virtual std::int32_t Property1068() = 0;        // 0 once the track is over
  virtual std::int32_t Property1061() = 0;        // 0 once the track is over
};

// The RealAudio control, hidden and without size.
class TRealAudio {
 public:
  virtual ~TRealAudio() = default;
  virtual void SetAutoGotoURL(bool value) = 0;         // dispatch identifier 107
  virtual void SetSource(const std::string& url) = 0;  // dispatch identifier 102
  virtual void DoPlay() = 0;                           // slot 66
  virtual std::int32_t GetPosition() = 0;              // slot 68, milliseconds
  virtual std::int32_t GetPlayState() = 0;  // slot 69: 0 stopped, 3 playing, others preparing
  virtual std::int32_t GetLength() = 0;     // slot 70, milliseconds; 0 for a live stream
};

std::unique_ptr<TMediaPlayer> CreateMediaPlayer();
// Empty when the control is not available on this system.
std::unique_ptr<TMediaPlayer2> CreateMediaPlayer2();
std::unique_ptr<TRealAudio> CreateRealAudio();

}  // namespace audio
