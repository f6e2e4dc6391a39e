/*
 * Finds a ZIP's directory from the back of the file and hands out its records in order. Open scans
 * the tail, ReadEndRecord vets each candidate and sets the range from position_ to end_, and Next
 * moves through that range, so Next yields nothing until Open has succeeded. Next reads at its own
 * position_, which lets callers move the shared stream between two calls.
 */
#include "package/zip_directory.h"

#include <algorithm>
#include <vector>

#include "package/byte_io.h"

namespace {

constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::int64_t EndRecordSize = 22;
constexpr std::int64_t MaxCommentSize = 65535;
constexpr std::size_t CentralRecordSize = 46;

}  // namespace

bool ZipDirectory::Open() {
  fileSize_ = stream_.Size();
  if (fileSize_ < EndRecordSize) return false;
  // A 22-byte record plus the longest comment makes 65557 bytes, so the search never loads more
  // than that.
  std::int64_t tailSize = std::min(fileSize_, EndRecordSize + MaxCommentSize);
  std::int64_t tailStart = fileSize_ - tailSize;
  std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
  if (!ReadAt(stream_, tailStart, tail.data(), tail.size())) return false;
  for (std::int64_t i = tailSize - EndRecordSize; i >= 0; --i) {
    const unsigned char* record = tail.data() + i;
    if (Le32(record) != EndSignature) continue;
    // The signature can also turn up by chance inside the comment, so a rejected match only moves
    // the search further back.
    if (ReadEndRecord(record, tailStart + i, tailSize - i - EndRecordSize)) return true;
  }
  return false;
}

bool ZipDirectory::ReadEndRecord(const unsigned char* record, std::int64_t recordOffset,
                                 std::int64_t bytesAfter) {
  std::uint16_t disk = Le16(record + 4);
  std::uint16_t directoryDisk = Le16(record + 6);
  // Held in 64 bits so that adding two 32-bit values below cannot overflow.
  std::int64_t directorySize = Le32(record + 12);
  std::int64_t directoryOffset = Le32(record + 16);
  std::int64_t commentSize = Le16(record + 20);
  if (disk != 0 || directoryDisk != 0 || commentSize > bytesAfter) return false;
  if (directoryOffset + directorySize > recordOffset) return false;
  position_ = directoryOffset;
  end_ = directoryOffset + directorySize;
  return true;
}

bool ZipDirectory::Next(TArchiveReader::Member& member) {
  if (position_ + static_cast<std::int64_t>(CentralRecordSize) > end_) return false;
  unsigned char record[CentralRecordSize];
  if (!ReadAt(stream_, position_, record, sizeof record)) return false;
  if (Le32(record) != CentralSignature) return false;
  std::size_t nameSize = Le16(record + 28);
  std::int64_t recordEnd = position_ + static_cast<std::int64_t>(CentralRecordSize + nameSize) +
                           Le16(record + 30) + Le16(record + 32);
  // The whole record must fit in the directory before its name is read; with an 8-byte name and
  // nothing else variable it takes 54 bytes.
  if (recordEnd > end_) return false;
  member.Name.assign(nameSize, '\0');
  if (!ReadExactly(stream_, member.Name.data(), nameSize)) return false;
  member.Flags = Le16(record + 8);
  member.Method = Le16(record + 10);
  member.Crc32 = Le32(record + 16);
  member.CompressedSize = Le32(record + 20);
  member.Size = Le32(record + 24);
  member.LocalHeaderOffset = Le32(record + 42);
  position_ = recordEnd;
  return true;
}
