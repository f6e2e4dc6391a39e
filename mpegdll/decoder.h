#pragma once

#include <cstdint>
#include <memory>

#include "mpegdll/input.h"

namespace mpegdll {

// Decodes one MPEG audio stream to 16-bit signed little-endian PCM, channels interleaved.
class Decoder {
 public:
  virtual ~Decoder() = default;
  // Starts on input (which outlives the decoder); an ErrorCode, NoError when the stream's
  // format is known.
  virtual std::int32_t Open(Input& input) = 0;
  virtual long Rate() const = 0;
  virtual int Channels() const = 0;
  virtual int Bitrate() = 0;  // kbit/s of the current frame
  virtual int Layer() = 0;
  // Total samples per channel, -1 when unknown.
  virtual std::int64_t Length() = 0;
  // Bytes of PCM decoded into buffer; 0 at the end of the stream, -1 on a failure.
  virtual long Read(unsigned char* buffer, std::size_t size) = 0;
  // Continues at the given sample (per channel); false when the stream cannot go there.
  virtual bool SeekSample(std::int64_t sample) = 0;
};

std::unique_ptr<Decoder> CreateDecoder();

}  // namespace mpegdll
