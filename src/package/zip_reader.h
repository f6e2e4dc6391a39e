#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UnpackBudget;

// Our ZIP reader on zlib: stored and deflated members of one-volume archives without
// encryption. Members are written under their bare file name into the destination folder.
class TArchiveReader {
 public:
  struct Member {
    std::string Name;  // as stored in the archive
    std::uint32_t Crc32 = 0;
    std::uint64_t CompressedSize = 0;
    std::uint64_t Size = 0;
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint64_t LocalHeaderOffset = 0;
  };

  // The central directory of the ZIP file; false when it is not a readable archive.
  bool List(const std::string& zipPath, std::vector<Member>& members);
  // Unpacks every member that is safe to write, replacing existing files; returns how many.
  // Members whose data overlap one unpacked before are refused, and the members together may
  // write no more than the budget allows (without one: the bound of an archive of this size).
  // With onlyName, just the members of that file name (letters compared without case).
  int Unpack(const std::string& zipPath, const std::string& destFolder);
  int Unpack(const std::string& zipPath, const std::string& destFolder, UnpackBudget& budget,
             const std::string& onlyName = {});
};
