/*
 * Fills whole buffers from streams that may deliver less per call, and assembles integers
 * independently of the host's byte order.
 */
#include "package/byte_io.h"

bool ReadAt(os::ReadStream& stream, std::int64_t offset, void* buffer, std::size_t count) {
  return offset >= 0 && stream.Seek(offset) && ReadExactly(stream, buffer, count);
}

bool ReadExactly(os::ReadStream& stream, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    std::size_t got = stream.Read(bytes, count);
    // On failure the buffer keeps the bytes already read and the stream stays advanced.
    if (got == 0) return false;
    bytes += got;
    count -= got;
  }
  return true;
}

std::uint16_t Le16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Widening before the shift keeps a high bytes[3] out of int's sign bit.
std::uint32_t Le32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}
