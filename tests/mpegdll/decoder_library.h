/*
 * Lets tests call the decoder library through its exported symbols and gives them audio to compare
 * with. DecoderLibrary::Get loads the module once and fills a table of entry points; the small
 * wrappers cast an entry to its function type and call it, so Complete has to hold before any of
 * them is used. On the audio side a generated WAV is encoded to MP3 by one external program and
 * decoded by another, and the resulting PCM serves as the reference.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "mpegdll/mpegdll_exports.h"
#include "package/file_fixture.h"
#include "platform/os/system.h"
#include "support/build_dir.h"

// The decoder library built beside the programs, loaded as a player loads it, with its 19
// exports resolved.
struct DecoderLibrary {
  std::unique_ptr<os::DynamicLibrary> Module;
  // Indexed by mpegdll::Export; an entry stays null when the module or that symbol was not found.
  void* Entry[mpegdll::ExportCount] = {};

  static DecoderLibrary& Get();
  bool Complete() const;

  template <typename Fn>
  Fn As(mpegdll::Export which) const {
    // Nothing is checked here: Fn must be the real signature of the export, calling convention
    // included, and the entry must not be null.
    return reinterpret_cast<Fn>(Entry[which]);
  }
  void OpenFile(const char* name) const {
    As<mpegdll::OpenFn>(mpegdll::Open)(name, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
  }
  std::int32_t Query(mpegdll::Export which) const { return As<mpegdll::QueryFn>(which)(); }
  std::int32_t LastError() const { return Query(mpegdll::LastError); }
  std::int32_t Mode() const { return Query(mpegdll::GetPlayerMode); }
  // Only for exports that take no arguments and whose result is not needed.
  void Call(mpegdll::Export which) const { As<void(MPEGDLL_CALL*)()>(which)(); }
  void SetOutput(std::int32_t device, const char* name) const {
    As<mpegdll::SetOutputDeviceFn>(mpegdll::SetOutputDevice)(device, name);
  }
  std::int32_t Play(std::uint8_t* ended) const {
    return As<mpegdll::PlayFn>(mpegdll::Play)(0, 0, ended);
  }
  void Pause(std::int32_t resume) const { As<mpegdll::PauseFn>(mpegdll::Pause)(resume); }
};

// Polls until the condition holds or the time is up; whether it held.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 20000) {
  std::uint32_t start = os::TickCount();
  while (!condition()) {
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32. The condition is tested before the time, so one that already holds succeeds even with a
    // limit of 0.
    if (os::TickCount() - start > static_cast<std::uint32_t>(milliseconds)) return false;
    os::Sleep(2);
  }
  return true;
}

// MP3 files made for a test: a sine tone (left and right at their own pitch) encoded by lame,
// and the PCM the mpg123 program decodes from it, as the reference. Empty strings when a tool
// is missing.
std::string MakeMp3(const std::string& folder, const std::string& name, int seconds,
                    int channels);
std::string ReferencePcm(const std::string& mp3);
namespace mp3_fixture {

inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first, whatever the machine's own order: 44100 is 0xAC44 and goes out in four
  // bytes as 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string SineWav(int seconds, int channels) {
  const int rate = 44100;
  std::string samples;
  for (int i = 0; i < rate * seconds; ++i) {
    for (int c = 0; c < channels; ++c) {
      double pitch = c == 0 ? 440.0 : 660.0;
      auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * pitch * i / rate));
      PutLe(samples, static_cast<std::uint16_t>(value), 2);
    }
  }
  std::string wav = "RIFF";
  // The size field counts what follows it: the 44-byte header less its first 8 bytes, plus the
  // samples. One second of stereo has 44100 * 2 * 2 = 176400 sample bytes, so 176436 is written.
  PutLe(wav, 36 + samples.size(), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);
  PutLe(wav, channels, 2);
  PutLe(wav, rate, 4);
  PutLe(wav, rate * channels * 2, 4);
  PutLe(wav, channels * 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, samples.size(), 4);
  return wav + samples;
}

}  // namespace mp3_fixture

inline DecoderLibrary& DecoderLibrary::Get() {
  // Built on the first call and kept until the process ends, so all callers share one module and
  // whatever state the decoder holds.
  static DecoderLibrary library = [] {
    DecoderLibrary loaded;
    loaded.Module = os::LoadDynamicLibrary(BuildDir() + "/mpegdll.so");
    if (loaded.Module) {
      for (std::size_t i = 0; i < mpegdll::ExportCount; ++i) {
        loaded.Entry[i] = loaded.Module->Symbol(mpegdll::ExportNames[i]);
      }
    }
    return loaded;
  }();
  return library;
}

inline bool DecoderLibrary::Complete() const {
  if (!Module) return false;
  for (void* entry : Entry) {
    if (entry == nullptr) return false;
  }
  return true;
}

inline std::string MakeMp3(const std::string& folder, const std::string& name, int seconds,
                    int channels) {
  // The name brings its own extension, so tone.mp3 is encoded from tone.mp3.wav and the two files
  // never collide.
  std::string wav = folder + "/" + name + ".wav";
  std::string mp3 = folder + "/" + name;
  WriteAll(wav, mp3_fixture::SineWav(seconds, channels));
  std::string command = "lame --quiet -b 128 " + mp3_fixture::Quote(wav) + " " + mp3_fixture::Quote(mp3);
  // The shell also returns non-zero when it cannot find the program, so a missing tool and a
  // failed encoding look the same to the caller.
  return std::system(command.c_str()) == 0 ? mp3 : std::string();
}

inline std::string ReferencePcm(const std::string& mp3) {
  std::string pcm = mp3 + ".reference.pcm";
  // The samples go to standard output and the shell redirects them into the file, which is why
  // both names have to be quoted.
  std::string command = "mpg123 -q -s " + mp3_fixture::Quote(mp3) + " >" + mp3_fixture::Quote(pcm);
  return std::system(command.c_str()) == 0 ? ReadAll(pcm) : std::string();
}
