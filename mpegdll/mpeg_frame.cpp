/*
 * Turns a four-byte MPEG audio header into numbers and measures an ID3v2 tag from its first ten
 * bytes. Both functions keep no state and check no length, so the caller must supply enough bytes.
 */
#include "mpegdll/mpeg_frame.h"

namespace mpegdll {

namespace {

// Kbit/s by [MPEG 1 or not][layer - 1][index]; index 0 (free format) and 15 are invalid.
constexpr int Bitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

constexpr int Mpeg1Rates[3] = {44100, 48000, 32000};

}  // namespace

// A rejected header leaves the output struct untouched.
bool ParseFrameHeader(const std::uint8_t* bytes, FrameHeader& header) {
  if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
  int versionBits = (bytes[1] >> 3) & 3;
  int layerBits = (bytes[1] >> 1) & 3;
  int bitrateIndex = bytes[2] >> 4;
  int rateIndex = (bytes[2] >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return false;
  }
  header.Version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
  // The layer bits count backwards: 3 is layer I, 1 is layer III.
  header.Layer = 4 - layerBits;
  bool mpeg1 = header.Version == 10;
  header.BitrateKbps = Bitrates[mpeg1 ? 0 : 1][header.Layer - 1][bitrateIndex];
  // MPEG 2 halves the rate and 2.5 quarters it: 44100, 22050, 11025.
  int divisor = header.Version == 10 ? 1 : header.Version == 20 ? 2 : 4;
  header.SampleRate = Mpeg1Rates[rateIndex] / divisor;
  header.Padding = ((bytes[2] >> 1) & 1) != 0;
  header.Channels = (bytes[3] >> 6) == 3 ? 1 : 2;
  int padding = header.Padding ? 1 : 0;
  long bitsPerSecond = header.BitrateKbps * 1000L;
  if (header.Layer == 1) {
    header.SamplesPerFrame = 384;
    header.FrameBytes = static_cast<std::size_t>((12 * bitsPerSecond / header.SampleRate + padding) * 4);
  } else {
    header.SamplesPerFrame = header.Layer == 3 && !mpeg1 ? 576 : 1152;
    // Layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, 418 padded.
    long slots = header.SamplesPerFrame / 8 * bitsPerSecond / header.SampleRate;
    header.FrameBytes = static_cast<std::size_t>(slots + padding);
  }
  return true;
}

std::size_t Id3v2TagBytes(const std::uint8_t* bytes) {
  if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
  std::size_t size = 0;
  for (int i = 6; i < 10; ++i) {
    if ((bytes[i] & 0x80) != 0) return 0;  // a size byte keeps its top bit clear
    // Seven bits per byte: 00 00 02 01 is 2 * 128 + 1 = 257, so the tag takes 267 bytes without a
    // footer.
    size = (size << 7) | bytes[i];
  }
  bool footer = (bytes[5] & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

}  // namespace mpegdll
