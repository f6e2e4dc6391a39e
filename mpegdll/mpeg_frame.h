#pragma once

#include <cstddef>
#include <cstdint>

namespace mpegdll {

// One MPEG audio frame header (MPEG 1, 2 and 2.5; layers I to III), as the decoders that are
// handed whole frames need it.
struct FrameHeader {
  int Version = 0;  // 10 for MPEG 1, 20 for MPEG 2, 25 for MPEG 2.5
  int Layer = 0;
  int BitrateKbps = 0;
  int SampleRate = 0;
  int Channels = 0;
  bool Padding = false;
  std::size_t FrameBytes = 0;  // the whole frame, header included
  int SamplesPerFrame = 0;     // per channel
};

constexpr std::size_t FrameHeaderBytes = 4;

// Reads the four bytes at bytes; false when they are no valid header (free-format bitrates
// included: their frame length is not in the header).
bool ParseFrameHeader(const std::uint8_t* bytes, FrameHeader& header);

// The length of the ID3v2 tag that starts at bytes (10 bytes available), 0 when there is none.
std::size_t Id3v2TagBytes(const std::uint8_t* bytes);

}  // namespace mpegdll
