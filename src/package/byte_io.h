#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/files.h"

// Chunk size of every copy and inflate: memory stays bounded whatever a file declares.
constexpr std::size_t CopyChunkSize = 64 * 1024;

// Reads exactly count bytes at offset; false when the file ends earlier or cannot be read.
bool ReadAt(os::ReadStream& stream, std::int64_t offset, void* buffer, std::size_t count);
// Reads exactly count bytes at the current position.
bool ReadExactly(os::ReadStream& stream, void* buffer, std::size_t count);

// Little-endian fields of ZIP records.
std::uint16_t Le16(const unsigned char* bytes);
std::uint32_t Le32(const unsigned char* bytes);
