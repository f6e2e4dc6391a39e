#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mpegdll/mpegdll_exports.h"
#include "music/mpeg_error.h"

namespace os {
class DynamicLibrary;
}
namespace ui {
class Timer;
}

enum class TPlayPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
enum class TOutputDevice { wavemapper, pcmfile };

class TMPEGPlayer;

using TOpenStreamEvent = std::function<void(bool& Nonseekable, void*& Context)>;
using TCloseStreamEvent = std::function<void(void* Context)>;
using TRestartStreamEvent = std::function<void(void* Context, bool& res)>;
using TReadStreamEvent =
    std::function<void(void* Context, void* read_buffer, int nNumberOfBytesToRead,
                       int& nNumberOfBytesRead, bool& res)>;
using TSeekStreamEvent = std::function<void(void* Context, int numbytes, int MoveMethod, int& res)>;
using TGetStreamSizeEvent = std::function<void(void* Context, int& res)>;
using TPosUpdateEvent = std::function<void(int Pos, int Len)>;
using TNotifyEvent = std::function<void(TMPEGPlayer& Sender)>;

// Plays MPEG audio through the decoder library "mpegdll.dll", loaded at run time: a named file
// or a stream supplied through the stream events. Every operation reports failure by throwing
// TMPEGError and catches nothing; the end of playback is noticed by polling the library with a
// timer on the window thread and reported through OnPlayEnd.
class TMPEGPlayer {
 public:
  TMPEGPlayer();
  ~TMPEGPlayer();
  TMPEGPlayer(const TMPEGPlayer&) = delete;
  TMPEGPlayer& operator=(const TMPEGPlayer&) = delete;

  // Published properties kept as plain fields.
  bool Seekable = false;  // stored only
  bool FromStream = false;
  bool UseTimer = false;
  bool AutoPlay = false;
  std::string PathToDLL;
  int StartPos = 0;
  int EndPos = 0;

  TPlayPriority PlayerPriority() const;
  void SetPlayerPriority(TPlayPriority priority);
  int TimerFreq() const { return timerFreq_; }
  void SetTimerFreq(int milliseconds);
  const std::string& StreamName() const { return streamName_; }
  void SetStreamName(const std::string& name);
  TOutputDevice OutputDevice() const;
  void SetOutputDevice(TOutputDevice device);
  const std::string& OutFilename() const { return outFilename_; }
  void SetOutFilename(const std::string& name) { outFilename_ = name; }
  int PlayedXTimes() const { return playedXTimes_; }

  TOpenStreamEvent OnOpenStream;
  TCloseStreamEvent OnCloseStream;
  TRestartStreamEvent OnRestartStream;
  TGetStreamSizeEvent OnGetStreamSize;
  TSeekStreamEvent OnSeekStream;
  TReadStreamEvent OnReadStream;
  TPosUpdateEvent OnPosUpdate;
  TNotifyEvent OnPlayEnd;

  void LoadDecoder();
  void OpenStream();
  void PlayStream();
  void SetPaused(bool pause);
  void StopStream();
  void RestartStream();
  void CloseStream();
  int GetPlayerMode();
  int GetCurrentPos();
  int GetLength();
  // The library's LastError; 0 when that entry point is absent.
  int LastErrorCode();
  // The handler of the position timer.
  virtual void TimerTick();

  bool Loaded() const { return library_ != nullptr; }
  bool Opened() const { return opened_; }
  bool Playing() const { return playing_; }
  bool Paused() const { return paused_; }
  // The position timer, once LoadDecoder has made it.
  ui::Timer* PositionTimer() const { return positionTimer_.get(); }

 private:
  void RequireLibrary() const;
  void CheckLibrary();
  void StartPositionTimer();
  bool EndedSet() const;
  void ClearEnded();
  template <typename Fn>
  Fn Entry(mpegdll::Export which) const {
    return reinterpret_cast<Fn>(entries_[which]);
  }

  static void MPEGDLL_CALL StreamOpen(void* user, std::uint8_t* nonseekable, void** context);
  static void MPEGDLL_CALL StreamClose(void* user, void* context);
  static void MPEGDLL_CALL StreamRestart(void* user, void* context, std::uint8_t* result);
  static void MPEGDLL_CALL StreamRead(void* user, void* context, void* buffer, std::int32_t toRead,
                                      std::int32_t* read, std::uint8_t* result);
  static void MPEGDLL_CALL StreamSeek(void* user, void* context, std::int32_t distance,
                                      std::int32_t moveMethod, std::int32_t* result);
  static void MPEGDLL_CALL StreamSize(void* user, void* context, std::int32_t* result);

  std::unique_ptr<os::DynamicLibrary> library_;
  std::array<void*, mpegdll::ExportCount> entries_{};
  std::unique_ptr<ui::Timer> positionTimer_;
  int timerFreq_ = 0;
  std::string streamName_;
  std::string outFilename_;
  int playedXTimes_ = 0;
  std::int32_t deviceCode_ = 0;
  bool opened_ = false;
  bool playing_ = false;
  bool paused_ = false;
  // Set by the library's playback thread when the track has ended; read through atomic_ref.
  std::uint8_t ended_ = 0;
  std::int32_t priorityValue_ = 0;
  std::int32_t streamLength_ = 0;
  std::int32_t lastCode_ = 0;
};
