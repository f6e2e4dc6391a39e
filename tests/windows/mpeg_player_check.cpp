// Drives the saver's MPEG player component with the real decoder library under Windows, as the
// music does: the MPEG audio file (an MP3, or layer I or II) is played into a PCM file, and the
// sound there must be the tone the file was made from; the end comes through OnPlayEnd; the
// same file supplied through the stream events gives the same sound; files that cannot be
// played give the library's error codes.
//   mpeg_player_check LIBRARY_FOLDER MPEG_FILE PCM_FILE NOT_MP3 MISSING_FILE
// The MPEG file holds a 2-second stereo tone, 440 Hz on the left and 660 Hz on the right at half
// of full scale, as the Windows smoke test makes it. Prints "PASS name" or "FAIL name: detail" per
// check and a last line "mpeg player: N passed, M failed"; the exit status is 0 when all passed.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "check_report.h"
#include "music/mpeg_error.h"
#include "music/mpeg_player.h"
#include "platform/ui/application.h"

namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr double ToneSeconds = 2.0;
constexpr double Frequencies[Channels] = {440, 660};
// A sine at half of full scale.
constexpr double ToneRms = 0.5 * 32767 / 1.41421356;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one channel of 16-bit interleaved PCM holds between two times: its frequency from the
// rising zero crossings, and its RMS level.
struct ChannelSound {
  double Frequency = 0;
  double Rms = 0;
};

ChannelSound Measure(const std::string& pcm, int channel, double fromSeconds, double toSeconds) {
  const std::size_t frameBytes = 2 * Channels;
  const std::size_t frames = pcm.size() / frameBytes;
  const auto first = static_cast<std::size_t>(fromSeconds * SampleRate);
  const std::size_t last = std::min(frames, static_cast<std::size_t>(toSeconds * SampleRate));
  ChannelSound sound;
  if (last <= first + 1) return sound;
  auto sample = [&](std::size_t frame) {
    const std::size_t at = frame * frameBytes + static_cast<std::size_t>(channel) * 2;
    return static_cast<std::int16_t>(static_cast<unsigned char>(pcm[at]) |
                                     static_cast<unsigned char>(pcm[at + 1]) << 8);
  };
  int crossings = 0;
  double squares = 0;
  for (std::size_t frame = first; frame < last; ++frame) {
    const double value = sample(frame);
    squares += value * value;
    if (frame > first && sample(frame - 1) < 0 && value >= 0) ++crossings;
  }
  const double seconds = static_cast<double>(last - first) / SampleRate;
  sound.Frequency = crossings / seconds;
  sound.Rms = std::sqrt(squares / static_cast<double>(last - first));
  return sound;
}

std::string Text(double value) {
  return std::to_string(static_cast<long long>(std::lround(value)));
}

// The PCM is the tone: as long as the stream, each channel at its frequency and level away
// from the ends the encoder softens.
void CheckTone(const std::string& what, const std::string& pcm, int lengthMs) {
  const double seconds = static_cast<double>(pcm.size()) / (2 * Channels * SampleRate);
  Check(what + " lasts as long as the stream",
        std::abs(seconds * 1000 - lengthMs) <= 60 && seconds >= ToneSeconds,
        Text(seconds * 1000) + " ms of PCM, length " + std::to_string(lengthMs) + " ms");
  for (int channel = 0; channel < Channels; ++channel) {
    const ChannelSound sound = Measure(pcm, channel, 0.3, ToneSeconds - 0.1);
    const std::string side = channel == 0 ? "left" : "right";
    Check(what + ": the " + side + " channel is the " + Text(Frequencies[channel]) + " Hz tone",
          std::abs(sound.Frequency - Frequencies[channel]) <= Frequencies[channel] * 0.02,
          Text(sound.Frequency) + " Hz");
    Check(what + ": the " + side + " channel has the tone's level",
          std::abs(sound.Rms - ToneRms) <= ToneRms * 0.15, "RMS " + Text(sound.Rms));
  }
}

// The player as the music makes it, writing its sound to pcm.
void Prepare(TMPEGPlayer& player, const std::string& folder, const std::string& pcm) {
  player.SetPlayerPriority(TPlayPriority::Normal);
  player.UseTimer = true;
  player.SetTimerFreq(200);
  player.PathToDLL = folder;
  player.SetOutFilename(pcm);
  player.SetOutputDevice(TOutputDevice::pcmfile);
}

// The error an operation raised: its code, or -1 when it raised none.
int ErrorOf(const std::function<void()>& operation, std::string* message = nullptr) {
  try {
    operation();
  } catch (const TMPEGError& error) {
    if (message != nullptr) *message = error.what();
    return error.ErrorCode;
  }
  return -1;
}

// Serves the file's bytes to the player through its stream events, as an owner with the music
// in memory would.
struct MemoryStream {
  std::string Bytes;
  std::size_t At = 0;

  void Attach(TMPEGPlayer& player) {
    player.FromStream = true;
    player.OnOpenStream = [this](bool& nonseekable, void*& context) {
      nonseekable = false;
      context = this;
      At = 0;
    };
    player.OnCloseStream = [](void*) {};
    player.OnRestartStream = [this](void*, bool& res) {
      At = 0;
      res = true;
    };
    player.OnReadStream = [this](void*, void* buffer, int wanted, int& read, bool& res) {
      const std::size_t count = std::min(Bytes.size() - At, static_cast<std::size_t>(wanted));
      std::memcpy(buffer, Bytes.data() + At, count);
      At += count;
      read = static_cast<int>(count);
      res = true;
    };
    player.OnSeekStream = [this](void*, int distance, int method, int& res) {
      const long long base = method == 0   ? 0
                             : method == 1 ? static_cast<long long>(At)
                                           : static_cast<long long>(Bytes.size());
      const long long target = base + distance;
      if (target < 0 || target > static_cast<long long>(Bytes.size())) {
        res = -1;
        return;
      }
      At = static_cast<std::size_t>(target);
      res = static_cast<int>(target);
    };
    player.OnGetStreamSize = [this](void*, int& res) { res = static_cast<int>(Bytes.size()); };
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(
        stderr,
        "usage: mpeg_player_check LIBRARY_FOLDER MPEG_FILE PCM_FILE NOT_MP3 MISSING_FILE\n");
    return 2;
  }
  const std::string folder = argv[1], mpeg = argv[2], pcm = argv[3], notMp3 = argv[4],
                    missing = argv[5];

  {
    TMPEGPlayer absent;
    absent.PathToDLL = folder + "\\no such folder";
    std::string message;
    Check("a folder without the library cannot be loaded from",
          ErrorOf([&] { absent.LoadDecoder(); }, &message) == 0 &&
              message == "Can't load MPEG library",
          message);
  }

  TMPEGPlayer player;
  Prepare(player, folder, pcm);
  int ends = 0;
  player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };
  if (ErrorOf([&] { player.LoadDecoder(); }) != -1) {
    Check("the library loads", false);
    std::printf("mpeg player: %d passed, %d failed\n", passed, failed);
    return 1;
  }

  player.SetStreamName(mpeg);
  const int opened = ErrorOf([&] { player.OpenStream(); });
  Check("the MPEG file opens", opened == -1, "error " + std::to_string(opened));
  const int lengthMs = opened == -1 ? player.GetLength() : 0;
  Check("its length is the tone's, with the encoder's few frames",
        lengthMs >= ToneSeconds * 1000 && lengthMs <= ToneSeconds * 1000 + 200,
        std::to_string(lengthMs) + " ms");

  const int played = ErrorOf([&] { player.PlayStream(); });
  Check("it plays into the PCM file", played == -1 && player.PlayedXTimes() == 2,
        "error " + std::to_string(played));
  const bool ended = RunLoopUntil([&] { return ends > 0; }, std::chrono::seconds(30));
  Check("OnPlayEnd reports the end once", ended && ends == 1 && !player.Playing(),
        std::to_string(ends) + " ends");
  const std::string first = ReadFile(pcm);
  CheckTone("the sound", first, lengthMs);

  // After the end the same stream starts again from its start.
  player.PlayStream();
  RunLoopUntil([&] { return ends > 1; }, std::chrono::seconds(30));
  Check("played again after its end, the same sound again", ends == 2 && ReadFile(pcm) == first,
        std::to_string(ends) + " ends");
  player.CloseStream();

  // The same file from memory through the stream events.
  {
    TMPEGPlayer streamed;
    Prepare(streamed, folder, pcm);
    int streamEnds = 0;
    streamed.OnPlayEnd = [&](TMPEGPlayer&) { ++streamEnds; };
    MemoryStream memory{ReadFile(mpeg)};
    memory.Attach(streamed);
    const int error = ErrorOf([&] {
      streamed.LoadDecoder();
      streamed.OpenStream();
      streamed.PlayStream();
    });
    RunLoopUntil([&] { return streamEnds > 0; }, std::chrono::seconds(30));
    Check("the file supplied through the stream events gives the same sound",
          error == -1 && streamEnds == 1 && ReadFile(pcm) == first,
          "error " + std::to_string(error) + ", " + std::to_string(streamEnds) + " ends");
  }

  // What cannot be played is refused with the library's codes.
  std::string message;
  player.SetStreamName(missing);
  Check("a missing file is an input stream error",
        ErrorOf([&] { player.OpenStream(); }, &message) == 3 && message == "Input stream error",
        message);
  player.SetStreamName(notMp3);
  message.clear();
  Check("a file that is no MP3 is an input stream error",
        ErrorOf([&] { player.OpenStream(); }, &message) == 3 && !player.Opened(), message);
  player.SetStreamName(mpeg);
  player.SetOutFilename(pcm + "\\no such folder\\sound.pcm");
  player.SetOutputDevice(TOutputDevice::pcmfile);
  message.clear();
  Check("an output file that cannot be written is an output device failure",
        ErrorOf([&] { player.PlayStream(); }, &message) == 5 &&
            message == "Output device failure" && !player.Playing(),
        message);

  std::printf("mpeg player: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
