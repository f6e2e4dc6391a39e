#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Writes a self-contained ZIP archive of deflated members at the stream's current position;
// offsets inside the archive count from there. Members are compressed as they are read, in
// chunks, and each local header is completed afterwards, so the stream must be seekable.
class ZipWriter {
 public:
  explicit ZipWriter(std::ostream& out);

  // False (with Error() set) when the data cannot be read or written or exceeds 4 GB.
  bool Add(const std::string& name, std::istream& data);
  // The central directory and end record; the archive is complete afterwards.
  bool Finish();
  const std::string& Error() const { return error_; }

 private:
  struct Entry {
    std::string Name;
    std::uint32_t Crc32 = 0;
    std::uint64_t CompressedSize = 0;
    std::uint64_t Size = 0;
    std::uint64_t Offset = 0;
  };
  bool Deflate(std::istream& data, Entry& entry);
  bool Fail(const std::string& error);

  std::ostream& out_;
  std::streamoff base_;
  std::vector<Entry> entries_;
  std::string error_;
};
