// The library's 19 exports: each runs one operation of the player and keeps its result for
// LastError.

#include <cstring>
#include <string>

#include "mpegdll/mpegdll_exports.h"
#include "mpegdll/player.h"

#if defined(_WIN32)
#define MPEGDLL_EXPORT  // the module definition file names the exports
#else
// Keeps these functions visible even when the library is built with hidden symbols by default.
#define MPEGDLL_EXPORT __attribute__((visibility("default")))
#endif

namespace {

using namespace mpegdll;

// One value for the whole process, replaced by each export except LastError itself.
std::int32_t lastError = NoError;

Player& ThePlayer() {
  // Built on first use, not by init, and shared by all exports, so there is one player per
  // process.
  static Player player;
  return player;
}

// The text of a zero-terminated name given in a buffer of the stated size; false when no
// terminator lies within it, so nothing past the buffer is ever read.
bool NameInBuffer(const char* buffer, std::size_t size, std::string& name) {
  // On either failure the caller's string is left as it was.
  if (buffer == nullptr) return false;
  const void* end = std::memchr(buffer, '\0', size);
  if (end == nullptr) return false;
  name.assign(buffer, static_cast<const char*>(end));
  return true;
}

// Hands the code back so that Play can store and return it in one step.
std::int32_t Report(std::int32_t code) {
  lastError = code;
  return code;
}

}  // namespace

extern "C" {

MPEGDLL_EXPORT std::uint8_t MPEGDLL_CALL init() {
  Report(NoError);
  return 1;
}

// Closes what is open but does not destroy the player object, which is static.
MPEGDLL_EXPORT void MPEGDLL_CALL deinit() { Report(ThePlayer().Close()); }

MPEGDLL_EXPORT void MPEGDLL_CALL Open(const char* name, std::int32_t fromStream,
                                      OpenCallback open, CloseCallback close,
                                      RestartCallback restart, ReadCallback read,
                                      SeekCallback seek, SizeCallback size, void* user) {
  // With a stream, the name is ignored and may be null.
  if (fromStream != 0) {
    Report(ThePlayer().OpenStream({open, close, restart, read, seek, size, user}));
    return;
  }
  std::string path;
  if (!NameInBuffer(name, OpenNameBufferSize, path) || path.empty()) {
    // A bad name still closes whatever was open. The result of that Close is dropped, so LastError
    // tells of the bad name instead.
    ThePlayer().Close();
    Report(InputStreamError);
    return;
  }
  Report(ThePlayer().OpenFile(path));
}

MPEGDLL_EXPORT void MPEGDLL_CALL Pause(std::int32_t resume) {
  // The argument is inverted: 0 pauses, and any other value resumes.
  Report(ThePlayer().Pause(resume == 0));
}

MPEGDLL_EXPORT void MPEGDLL_CALL Restart() { Report(ThePlayer().Restart()); }

MPEGDLL_EXPORT void MPEGDLL_CALL Stop() { Report(ThePlayer().Stop()); }

MPEGDLL_EXPORT void MPEGDLL_CALL SetPriority(std::int32_t priority) {
  ThePlayer().SetPriority(priority);
  Report(NoError);
}

MPEGDLL_EXPORT void MPEGDLL_CALL SetOutputDevice(std::int32_t device, const char* fileName) {
  std::string name;
  // The name is examined only for the PCM file device; for others it may be null and an empty name
  // is passed on. A bad name returns before SetOutput, so the player's output setting is not
  // touched.
  if (device == PcmFileDevice && !NameInBuffer(fileName, OutputNameBufferSize, name)) {
    Report(OutputDeviceFailure);
    return;
  }
  Report(ThePlayer().SetOutput(device, name));
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL Play(std::int32_t start, std::int32_t end,
                                              std::uint8_t* ended) {
  // The result is both returned and kept, so a caller may use either.
  return Report(ThePlayer().Play(start, end, ended));
}

MPEGDLL_EXPORT void MPEGDLL_CALL Close() { Report(ThePlayer().Close()); }

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetFrequency() {
  // With nothing open the player is still asked and its value returned; LastError is what tells
  // the caller that the number has no stream behind it. The other stream queries below follow the
  // same pattern.
  Report(ThePlayer().IsOpen() ? NoError : IncorrectMode);
  return ThePlayer().Frequency();
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetBitrate() {
  Report(ThePlayer().IsOpen() ? NoError : IncorrectMode);
  return ThePlayer().Bitrate();
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetLayer() {
  Report(ThePlayer().IsOpen() ? NoError : IncorrectMode);
  return ThePlayer().Layer();
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetPlayerMode() {
  // The mode can be asked for without an open stream, so this is not an error.
  Report(NoError);
  return ThePlayer().Mode();
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetCurrentPos() {
  Report(ThePlayer().IsOpen() ? NoError : IncorrectMode);
  return ThePlayer().PositionMs();
}

MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL GetLength() {
  Report(ThePlayer().IsOpen() ? NoError : IncorrectMode);
  return ThePlayer().LengthMs();
}

MPEGDLL_EXPORT void MPEGDLL_CALL ResetPlayerMode() {
  ThePlayer().ResetMode();
  Report(NoError);
}

MPEGDLL_EXPORT void MPEGDLL_CALL Seek(std::int32_t position) { Report(ThePlayer().Seek(position)); }

// Reading does not clear the value, so asking twice in a row gives the same answer.
MPEGDLL_EXPORT std::int32_t MPEGDLL_CALL LastError() { return lastError; }

}  // extern "C"
