#pragma once

// The interface of the MPEG decoder library: the types of its 19 exports and of the six
// stream callbacks, their names in the order a player resolves them, and the codes LastError
// answers. Both the library and the players that load it build against this header.

#include <array>
#include <cstddef>
#include <cstdint>

// Every export and callback is stdcall on 32-bit Windows; other targets have one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define MPEGDLL_CALL __stdcall
#else
#define MPEGDLL_CALL
#endif

namespace mpegdll {

// Stream callbacks, called by the library while it plays a supplied stream. user is the
// pointer given to Open; Boolean flags and results are single bytes (nonzero: true).
// open: the stream is opened; says whether it cannot seek and hands out a context.
using OpenCallback = void(MPEGDLL_CALL*)(void* user, std::uint8_t* nonseekable, void** context);
using CloseCallback = void(MPEGDLL_CALL*)(void* user, void* context);
// restart: back to the stream's first byte; result false when that is impossible.
using RestartCallback = void(MPEGDLL_CALL*)(void* user, void* context, std::uint8_t* result);
using ReadCallback = void(MPEGDLL_CALL*)(void* user, void* context, void* buffer,
                                         std::int32_t toRead, std::int32_t* read,
                                         std::uint8_t* result);
// seek: moveMethod 0 from the start, 1 from the current position, 2 from the end; result is
// the new position, or -1 on failure.
using SeekCallback = void(MPEGDLL_CALL*)(void* user, void* context, std::int32_t distance,
                                         std::int32_t moveMethod, std::int32_t* result);
// size: the stream's length in bytes, or -1 when it is unknown.
using SizeCallback = void(MPEGDLL_CALL*)(void* user, void* context, std::int32_t* result);

// The exports. Positions and lengths are in milliseconds.
// init: nonzero low byte when the library is ready.
using InitFn = std::uint8_t(MPEGDLL_CALL*)();
using DeinitFn = void(MPEGDLL_CALL*)();
// Open: a file (name zero-terminated, at most OpenNameBufferSize bytes with the terminator;
// fromStream 0 and every callback null) or a supplied stream (name null, fromStream 1).
using OpenFn = void(MPEGDLL_CALL*)(const char* name, std::int32_t fromStream, OpenCallback open,
                                   CloseCallback close, RestartCallback restart,
                                   ReadCallback read, SeekCallback seek, SizeCallback size,
                                   void* user);
// Pause: 0 pauses, 1 resumes.
using PauseFn = void(MPEGDLL_CALL*)(std::int32_t resume);
using RestartFn = void(MPEGDLL_CALL*)();
using StopFn = void(MPEGDLL_CALL*)();
// SetPriority: a Windows thread priority number, -15 (idle) to 15 (time critical).
using SetPriorityFn = void(MPEGDLL_CALL*)(std::int32_t priority);
// SetOutputDevice: WaveMapperDevice, or PcmFileDevice with the file's name zero-terminated in
// at most OutputNameBufferSize bytes.
using SetOutputDeviceFn = void(MPEGDLL_CALL*)(std::int32_t device, const char* fileName);
// Play: returns 0 when playback has started on the library's own thread; that thread sets
// *ended nonzero when playback has finished. end 0 plays to the end of the stream.
using PlayFn = std::int32_t(MPEGDLL_CALL*)(std::int32_t start, std::int32_t end,
                                           std::uint8_t* ended);
using CloseFn = void(MPEGDLL_CALL*)();
using QueryFn = std::int32_t(MPEGDLL_CALL*)();  // GetFrequency ... GetLength, LastError
using ResetPlayerModeFn = void(MPEGDLL_CALL*)();
using SeekFn = void(MPEGDLL_CALL*)(std::int32_t position);

// The exports in the order a player resolves them; a library lacking any one is refused.
enum Export : std::size_t {
  Init, Deinit, Open, Pause, Restart, Stop, SetPriority, SetOutputDevice, Play, Close,
  GetFrequency, GetBitrate, GetLayer, GetPlayerMode, GetCurrentPos, GetLength, ResetPlayerMode,
  Seek, LastError, ExportCount
};

constexpr std::array<const char*, ExportCount> ExportNames = {
    "init",         "deinit",     "Open",     "Pause",         "Restart",
    "Stop",         "SetPriority", "SetOutputDevice", "Play",   "Close",
    "GetFrequency", "GetBitrate", "GetLayer", "GetPlayerMode", "GetCurrentPos",
    "GetLength",    "ResetPlayerMode", "Seek", "LastError",
};

// Sizes of the name buffers, terminator included; a name that does not end within them is
// refused.
constexpr std::size_t OpenNameBufferSize = 512;
constexpr std::size_t OutputNameBufferSize = 260;

// Output devices.
constexpr std::int32_t WaveMapperDevice = 0;
constexpr std::int32_t PcmFileDevice = 2;

// GetPlayerMode's answers.
enum PlayerMode : std::int32_t {
  ModeClosed = 0,   // no stream open
  ModeStopped = 1,  // open, not playing
  ModePaused = 2,
  ModePlaying = 3,
  ModeEnded = 4,    // played to its end; ResetPlayerMode makes it stopped again
};

// LastError's answers.
enum ErrorCode : std::int32_t {
  NoError = 0,
  InternalDecoderError = 1,
  IncorrectMode = 2,
  InputStreamError = 3,
  InputStreamNonSeekable = 4,
  OutputDeviceFailure = 5,
};

}  // namespace mpegdll
