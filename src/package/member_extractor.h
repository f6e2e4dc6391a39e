#pragma once

#include <cstdint>
#include <string>

#include "package/zip_reader.h"
#include "platform/os/files.h"

// Offset of the member's data behind its local header, checked to lie with all its bytes
// inside the file.
bool LocateMemberData(os::ReadStream& stream, std::int64_t fileSize,
                      const TArchiveReader::Member& member, std::int64_t& dataOffset);
// Writes one member's data to path. The bytes go to a temporary file beside path first and
// replace path only when they are complete, of the declared size and with the declared CRC,
// so a damaged member never leaves a file behind nor spoils an existing one.
bool ExtractMember(os::ReadStream& stream, std::int64_t fileSize,
                   const TArchiveReader::Member& member, const std::string& path);
