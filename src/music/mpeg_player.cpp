/*
 * Plays MPEG audio through a decoder library loaded at run time and called through a table of
 * entry points. LoadDecoder has to succeed first; then a stream is opened, played, paused, stopped
 * or restarted, and the flags opened_, playing_ and paused_ decide which of these steps is
 * allowed. Library errors are fetched after a call and thrown as TMPEGError. The library reports
 * the end of playback by writing the byte ended_, which TimerTick polls. With FromStream set, the
 * library gets its data through the static callbacks, which forward to the player's events.
 */
#include "music/mpeg_player.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "platform/ui/timer.h"
#include "util/guarded.h"

namespace {

// A TPlayPriority value is used directly as an index here, and PlayerPriority searches the table
// the other way, so its order and length must match the enum.
constexpr std::array<std::int32_t, 7> PriorityNumbers = {-15, -2, -1, 0, 1, 2, 15};
constexpr char LibraryFileName[] = "mpegdll.dll";

// A zero-terminated copy in a buffer of the library's fixed size; a name that does not fit is
// refused rather than cut short, since a cut name would open some other file.
std::vector<char> FixedBuffer(const std::string& text, std::size_t size, const char* tooLong) {
  // One byte is kept for the terminator: a buffer of 8 takes at most 7 characters. The vector
  // starts zero-filled, so the copied text is always terminated.
  if (text.size() >= size) throw TMPEGError(tooLong, 0);
  std::vector<char> buffer(size, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  return buffer;
}

// The pointer is the one OpenStream hands to the library, so the player must stay at the same
// address while a stream is open.
TMPEGPlayer& PlayerOf(void* user) { return *static_cast<TMPEGPlayer*>(user); }

}  // namespace

TMPEGPlayer::TMPEGPlayer() = default;

// Closes what is still open, so the library's playback thread never outlives the byte it
// writes, then unloads the library.
TMPEGPlayer::~TMPEGPlayer() {
  if (!library_) return;
  try {
    // The entry points are called directly because StopStream and CloseStream turn library errors
    // into exceptions, and a throw while stopping would skip the close.
    if (playing_) Entry<mpegdll::StopFn>(mpegdll::Stop)();
    if (opened_) Entry<mpegdll::CloseFn>(mpegdll::Close)();
  } catch (...) {
    // A destructor reports nothing.
  }
}

TPlayPriority TMPEGPlayer::PlayerPriority() const {
  for (std::size_t i = 0; i < PriorityNumbers.size(); ++i) {
    if (PriorityNumbers[i] == priorityValue_) return static_cast<TPlayPriority>(i);
  }
  return TPlayPriority::Normal;
}

void TMPEGPlayer::SetPlayerPriority(TPlayPriority priority) {
  // The number is stored even without a library; PlayStream passes it on before the first
  // playback.
  priorityValue_ = PriorityNumbers[static_cast<std::size_t>(priority)];
  if (!library_) return;
  Entry<mpegdll::SetPriorityFn>(mpegdll::SetPriority)(priorityValue_);
  CheckLibrary();
}

void TMPEGPlayer::SetTimerFreq(int milliseconds) {
  timerFreq_ = milliseconds;
  // Zero also switches the timer use off, and a later non-zero value does not switch it on again.
  if (milliseconds == 0) UseTimer = false;
}

void TMPEGPlayer::SetStreamName(const std::string& name) {
  streamName_ = name;
  // An open stream belongs to the old name, so it is closed; the next PlayStream opens the new
  // one.
  if (opened_) CloseStream();
}

TOutputDevice TMPEGPlayer::OutputDevice() const {
  return deviceCode_ != 0 ? TOutputDevice::pcmfile : TOutputDevice::wavemapper;
}

// The file must be named first: pcmfile without a name stays on the wave mapper.
void TMPEGPlayer::SetOutputDevice(TOutputDevice device) {
  deviceCode_ = device == TOutputDevice::pcmfile && !outFilename_.empty()
                    ? mpegdll::PcmFileDevice
                    : mpegdll::WaveMapperDevice;
}

void TMPEGPlayer::RequireLibrary() const {
  if (!library_) throw MPEGErrorOfCode(0);
}

void TMPEGPlayer::CheckLibrary() {
  lastCode_ = LastErrorCode();
  // Only positive codes are errors. This must directly follow the call it checks, since the
  // library is asked for its last error.
  if (lastCode_ > 0) throw MPEGErrorOfCode(lastCode_);
}

bool TMPEGPlayer::EndedSet() const {
  // The library's playback thread may write this byte at the same time, hence the atomic access;
  // the cast is there because the method is const.
  return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(ended_)).load() != 0;
}

void TMPEGPlayer::ClearEnded() { std::atomic_ref<std::uint8_t>(ended_).store(0); }

int TMPEGPlayer::LastErrorCode() {
  if (!library_ || entries_[mpegdll::LastError] == nullptr) return 0;
  return Entry<mpegdll::QueryFn>(mpegdll::LastError)();
}

void TMPEGPlayer::LoadDecoder() {
  std::string name = PathToDLL;
  const char last = name.empty() ? '\\' : name.back();
  // A delimiter is added only where one is needed: "D:\codec" gains one, "D:" and "D:\codec\" do
  // not, and an empty path leaves the bare file name.
  if (!name.empty() && last != '\\' && last != ':' && last != os::PathDelim()) {
    name += os::PathDelim();
  }
  name += LibraryFileName;
  std::unique_ptr<os::DynamicLibrary> library = os::LoadDynamicLibrary(name);
  if (!library) throw TMPEGError("Can't load MPEG library", 0);

  // The addresses are gathered in a local table first, so entries_ is never left half filled.
  std::array<void*, mpegdll::ExportCount> entries{};
  for (std::size_t i = 0; i < mpegdll::ExportCount; ++i) {
    entries[i] = library->Symbol(mpegdll::ExportNames[i]);
    // A library without every entry point is not the one we know how to drive.
    if (entries[i] == nullptr) {
      library_.reset();
      entries_ = {};
      throw MPEGErrorOfCode(0);
    }
  }
  // The members are set before Init runs, because LastErrorCode answers 0 while library_ is empty.
  library_ = std::move(library);
  entries_ = entries;

  // Only the low byte of the answer counts: 0x0100 is a failure, 0x0101 a success.
  if ((Entry<mpegdll::InitFn>(mpegdll::Init)() & 0xFF) == 0) {
    // The code has to be read before the library is released; afterwards it could no longer be
    // asked.
    lastCode_ = LastErrorCode();
    library_.reset();
    entries_ = {};
    throw MPEGErrorOfCode(lastCode_);
  }

  positionTimer_ = std::make_unique<ui::Timer>();
  positionTimer_->SetEnabled(false);
  positionTimer_->OnTimer = [this] { TimerTick(); };
  // An interval of 0 never fires; later changes of TimerFreq do not reach the timer.
  positionTimer_->SetInterval(UseTimer && timerFreq_ > 0 ? static_cast<unsigned>(timerFreq_) : 0);
  streamLength_ = 0;
}

void TMPEGPlayer::OpenStream() {
  RequireLibrary();
  if (opened_) CloseStream();
  opened_ = false;
  if (FromStream) {
    Entry<mpegdll::OpenFn>(mpegdll::Open)(nullptr, 1, &StreamOpen, &StreamClose, &StreamRestart,
                                          &StreamRead, &StreamSeek, &StreamSize, this);
    lastCode_ = LastErrorCode();
  } else {
    if (streamName_.empty()) throw MPEGErrorOfCode(UnnamedStreamCode);
    std::vector<char> buffer =
        FixedBuffer(streamName_, mpegdll::OpenNameBufferSize, "Stream name too long");
    Entry<mpegdll::OpenFn>(mpegdll::Open)(buffer.data(), 0, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
    lastCode_ = LastErrorCode();
  }
  if (lastCode_ > 0) throw MPEGErrorOfCode(lastCode_);
  opened_ = true;
  // The count starts at 1 for a stream that is open but not yet played. The first playback raises
  // it to 2, which tells PlayStream to restart from then on.
  playedXTimes_ = 1;
  streamLength_ = GetLength();
  if (AutoPlay) PlayStream();
}

void TMPEGPlayer::PlayStream() {
  RequireLibrary();
  // A paused stream still has playing_ set, so resuming must be tried before the test for a
  // running playback.
  if (paused_) {
    SetPaused(false);
    return;
  }
  if (playing_) return;
  if (!opened_) OpenStream();
  if (!opened_) return;
  if (playedXTimes_ > 1) {
    RestartStream();
    return;
  }
  Entry<mpegdll::SetPriorityFn>(mpegdll::SetPriority)(priorityValue_);
  CheckLibrary();
  std::vector<char> buffer =
      FixedBuffer(outFilename_, mpegdll::OutputNameBufferSize, "Output file name too long");
  Entry<mpegdll::SetOutputDeviceFn>(mpegdll::SetOutputDevice)(deviceCode_, buffer.data());
  CheckLibrary();
  // The library keeps the address of ended_ during playback, so the byte must outlive it.
  const std::int32_t result = Entry<mpegdll::PlayFn>(mpegdll::Play)(StartPos, EndPos, &ended_);
  lastCode_ = LastErrorCode();
  if (lastCode_ > 0 || result != 0) throw MPEGErrorOfCode(lastCode_);
  playing_ = true;
  ++playedXTimes_;
  StartPositionTimer();
}

void TMPEGPlayer::RestartStream() {
  RequireLibrary();
  if (!opened_) throw MPEGErrorOfCode(2);
  // A mark left by the previous playback would make the next TimerTick end the new one at once.
  ClearEnded();
  Entry<mpegdll::RestartFn>(mpegdll::Restart)();
  CheckLibrary();
  playing_ = true;
  ++playedXTimes_;
  StartPositionTimer();
}

void TMPEGPlayer::StartPositionTimer() {
  if (!UseTimer || positionTimer_->Interval() == 0) return;
  positionTimer_->SetEnabled(true);
  // The first position is reported right away instead of after one interval.
  TimerTick();
}

void TMPEGPlayer::SetPaused(bool pause) {
  RequireLibrary();
  // With nothing playing, a request to resume just clears the flag, while a request to pause is
  // refused with code 2, "Incorrect mode".
  if (!playing_ || EndedSet()) {
    paused_ = false;
    if (pause) throw MPEGErrorOfCode(2);
    return;
  }
  // The library's argument runs the other way round: 0 pauses and 1 resumes. The flag follows only
  // after the library has accepted the call.
  Entry<mpegdll::PauseFn>(mpegdll::Pause)(pause ? 0 : 1);
  CheckLibrary();
  paused_ = pause;
}

void TMPEGPlayer::StopStream() {
  if (!playing_ || EndedSet()) throw MPEGErrorOfCode(2);
  RequireLibrary();
  Entry<mpegdll::StopFn>(mpegdll::Stop)();
  CheckLibrary();
  // The stream stays open, so a later PlayStream can restart it.
  playing_ = false;
  paused_ = false;
}

void TMPEGPlayer::CloseStream() {
  RequireLibrary();
  // The state is reset before the library is called, so the player counts as closed even when
  // closing reports an error.
  opened_ = false;
  paused_ = false;
  playing_ = false;
  playedXTimes_ = 0;
  Entry<mpegdll::CloseFn>(mpegdll::Close)();
  CheckLibrary();
}

int TMPEGPlayer::GetPlayerMode() {
  RequireLibrary();
  const std::int32_t mode = Entry<mpegdll::QueryFn>(mpegdll::GetPlayerMode)();
  CheckLibrary();
  return mode;
}

int TMPEGPlayer::GetCurrentPos() {
  RequireLibrary();
  const std::int32_t position = Entry<mpegdll::QueryFn>(mpegdll::GetCurrentPos)();
  CheckLibrary();
  return position;
}

int TMPEGPlayer::GetLength() {
  RequireLibrary();
  const std::int32_t length = Entry<mpegdll::QueryFn>(mpegdll::GetLength)();
  CheckLibrary();
  return length;
}

void TMPEGPlayer::TimerTick() {
  if (!opened_ || !playing_) {
    if (positionTimer_) positionTimer_->SetEnabled(false);
    return;
  }
  int position = GetCurrentPos();
  // A position past the end is reported as 0: with a length of 5000, position 5003 becomes 0.
  if (position > streamLength_) position = 0;
  if (OnPosUpdate) OnPosUpdate(position, streamLength_);
  if (EndedSet()) {
    positionTimer_->SetEnabled(false);
    // The timer and playing_ are reset before the handler runs, so it can start the next playback
    // itself; ended_ is cleared first because that playback uses the same byte.
    playing_ = false;
    if (OnPlayEnd) {
      ClearEnded();
      OnPlayEnd(*this);
    }
  }
}

// The library's stream callbacks: each hands its call to the matching event, or answers the
// fixed value of a player without one.
void MPEGDLL_CALL TMPEGPlayer::StreamOpen(void* user, std::uint8_t* nonseekable, void** context) {
  TMPEGPlayer& player = PlayerOf(user);
  if (!player.OnOpenStream) {
    *context = nullptr;
    return;
  }
  // If the handler throws, the assignment after it is skipped and the library's own flag stays
  // unchanged.
  Guarded([&] {
    bool flag = *nonseekable != 0;
    player.OnOpenStream(flag, *context);
    *nonseekable = flag ? 1 : 0;
  });
}

void MPEGDLL_CALL TMPEGPlayer::StreamClose(void* user, void* context) {
  TMPEGPlayer& player = PlayerOf(user);
  if (player.OnCloseStream) Guarded([&] { player.OnCloseStream(context); });
}

void MPEGDLL_CALL TMPEGPlayer::StreamRestart(void* user, void* context, std::uint8_t* result) {
  TMPEGPlayer& player = PlayerOf(user);
  bool res = false;
  if (player.OnRestartStream) {
    // The library's current value is the handler's starting value, so a handler that leaves it
    // alone keeps it. A failed handler answers false.
    res = *result != 0;
    if (!Guarded([&] { player.OnRestartStream(context, res); })) res = false;
  }
  *result = res ? 1 : 0;
}

void MPEGDLL_CALL TMPEGPlayer::StreamRead(void* user, void* context, void* buffer,
                                          std::int32_t toRead, std::int32_t* read,
                                          std::uint8_t* result) {
  TMPEGPlayer& player = PlayerOf(user);
  bool res = false;
  if (player.OnReadStream) {
    res = *result != 0;
    // The handler works on a copy of the count, which is written back even when it fails; the
    // false result then marks the read as failed.
    int count = *read;
    if (!Guarded([&] { player.OnReadStream(context, buffer, toRead, count, res); })) res = false;
    *read = count;
  }
  *result = res ? 1 : 0;
}

void MPEGDLL_CALL TMPEGPlayer::StreamSeek(void* user, void* context, std::int32_t distance,
                                          std::int32_t moveMethod, std::int32_t* result) {
  TMPEGPlayer& player = PlayerOf(user);
  // The answer is -1 without a handler or after a failed one; StreamSize does the same.
  int res = -1;
  if (player.OnSeekStream) {
    res = *result;
    if (!Guarded([&] { player.OnSeekStream(context, distance, moveMethod, res); })) res = -1;
  }
  *result = res;
}

void MPEGDLL_CALL TMPEGPlayer::StreamSize(void* user, void* context, std::int32_t* result) {
  TMPEGPlayer& player = PlayerOf(user);
  int res = -1;
  if (player.OnGetStreamSize) {
    res = *result;
    if (!Guarded([&] { player.OnGetStreamSize(context, res); })) res = -1;
  }
  *result = res;
}
