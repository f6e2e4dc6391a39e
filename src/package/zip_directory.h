#pragma once

#include <cstdint>

#include "package/zip_reader.h"
#include "platform/os/files.h"

// Walks the central directory of a one-volume ZIP archive, one record at a time, so that
// memory stays bounded however many members the archive claims.
class ZipDirectory {
 public:
  explicit ZipDirectory(os::ReadStream& stream) : stream_(stream) {}

  // Finds the end record (searching back over the comment); false when there is none that
  // points at a directory inside the file.
  bool Open();
  // The next record; false at the end of the directory or at the first damaged record.
  bool Next(TArchiveReader::Member& member);
  std::int64_t FileSize() const { return fileSize_; }

 private:
  bool ReadEndRecord(const unsigned char* record, std::int64_t recordOffset,
                     std::int64_t bytesAfter);

  os::ReadStream& stream_;
  std::int64_t fileSize_ = 0;
  std::int64_t position_ = 0;
  std::int64_t end_ = 0;
};
