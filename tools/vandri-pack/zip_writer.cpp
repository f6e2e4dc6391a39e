/*
 * Compresses each member straight into the output stream, then steps back to complete its local
 * header, because the checksum and sizes are known only once the data has passed through. Each
 * successful Add records an entry, and Finish turns those entries into the central directory, so
 * it must come last. Offsets are relative to the stream position at construction, which lets the
 * archive follow other data.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;
constexpr std::uint16_t VersionNeeded = 20;
constexpr std::uint16_t MethodDeflated = 8;

// Assembles a record in memory, low byte first as ZIP requires: U16(20) appends 14 00 in hex. Each
// call returns the object so that fields can be chained in file order.
class Bytes {
 public:
  Bytes& U16(std::uint16_t value) {
    text_ += static_cast<char>(value & 0xff);
    text_ += static_cast<char>(value >> 8);
    return *this;
  }
  // Takes 64 bits but stores the low 32, so Add compares its values with Max32 before writing
  // them.
  Bytes& U32(std::uint64_t value) {
    for (int shift = 0; shift < 32; shift += 8) text_ += static_cast<char>((value >> shift) & 0xff);
    return *this;
  }
  Bytes& Text(const std::string& text) {
    text_ += text;
    return *this;
  }
  const std::string& Str() const { return text_; }

 private:
  std::string text_;
};

constexpr std::uint64_t Max32 = std::numeric_limits<std::uint32_t>::max();

}  // namespace

ZipWriter::ZipWriter(std::ostream& out) : out_(out), base_(out.tellp()) {}

bool ZipWriter::Fail(const std::string& error) {
  error_ = error;
  return false;
}

// A failure can leave part of a member in the stream, but no entry for it.
bool ZipWriter::Add(const std::string& name, std::istream& data) {
  Entry entry;
  entry.Name = name;
  entry.Offset = static_cast<std::uint64_t>(out_.tellp() - base_);
  Bytes header;
  header.U32(0x04034b50).U16(VersionNeeded).U16(0).U16(MethodDeflated).U16(0).U16(0x21);
  // The three zeros hold the places of checksum, compressed size and size, filled in below.
  header.U32(0).U32(0).U32(0).U16(static_cast<std::uint16_t>(name.size())).U16(0).Text(name);
  out_.write(header.Str().data(), static_cast<std::streamsize>(header.Str().size()));
  if (!Deflate(data, entry)) return false;
  if (entry.Size > Max32 || entry.CompressedSize > Max32 || entry.Offset > Max32) {
    return Fail(name + ": larger than a ZIP archive without extensions can hold");
  }
  std::streamoff end = out_.tellp();
  Bytes sizes;
  sizes.U32(entry.Crc32).U32(entry.CompressedSize).U32(entry.Size);
  // The checksum follows the 4-byte signature and five 2-byte fields: 4 + 10 = 14.
  out_.seekp(base_ + static_cast<std::streamoff>(entry.Offset) + 14);
  out_.write(sizes.Str().data(), static_cast<std::streamsize>(sizes.Str().size()));
  // Back to the end, or the next record would overwrite this member's data.
  out_.seekp(end);
  if (!out_) return Fail(name + ": cannot write the archive");
  entries_.push_back(entry);
  return true;
}

bool ZipWriter::Deflate(std::istream& data, Entry& entry) {
  z_stream zs{};
  // Negative window bits give raw deflate data without zlib's own header and trailer, as ZIP
  // members need.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return Fail("zlib cannot start");
  }
  std::vector<char> input(ChunkSize);
  std::vector<char> output(ChunkSize);
  uLong crc = crc32(0, Z_NULL, 0);
  int flush = Z_NO_FLUSH;
  while (flush != Z_FINISH) {
    data.read(input.data(), static_cast<std::streamsize>(input.size()));
    auto got = static_cast<std::size_t>(data.gcount());
    // Leaves flush unset, which is how the read failure is recognised after zlib has been
    // released.
    if (data.bad()) break;
    // A short read marks the end. Data of exactly 131072 bytes fills two chunks, and a third,
    // empty read finishes the stream.
    if (got < input.size()) flush = Z_FINISH;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(input.data()), static_cast<uInt>(got));
    entry.Size += got;
    zs.next_in = reinterpret_cast<Bytef*>(input.data());
    zs.avail_in = static_cast<uInt>(got);
    // A full output buffer may mean more is waiting, so deflate runs again until space remains.
    do {
      zs.next_out = reinterpret_cast<Bytef*>(output.data());
      zs.avail_out = static_cast<uInt>(output.size());
      deflate(&zs, flush);
      std::size_t produced = output.size() - zs.avail_out;
      out_.write(output.data(), static_cast<std::streamsize>(produced));
      entry.CompressedSize += produced;
    } while (zs.avail_out == 0);
  }
  deflateEnd(&zs);
  entry.Crc32 = static_cast<std::uint32_t>(crc);
  if (flush != Z_FINISH) return Fail(entry.Name + ": cannot read the data");
  if (!out_) return Fail(entry.Name + ": cannot write the archive");
  return true;
}

bool ZipWriter::Finish() {
  std::streamoff directoryStart = out_.tellp();
  for (const Entry& entry : entries_) {
    Bytes record;
    record.U32(0x02014b50).U16(VersionNeeded).U16(VersionNeeded).U16(0).U16(MethodDeflated);
    record.U16(0).U16(0x21).U32(entry.Crc32).U32(entry.CompressedSize).U32(entry.Size);
    record.U16(static_cast<std::uint16_t>(entry.Name.size())).U16(0).U16(0).U16(0).U16(0);
    record.U32(0).U32(entry.Offset).Text(entry.Name);
    out_.write(record.Str().data(), static_cast<std::streamsize>(record.Str().size()));
  }
  std::streamoff directoryEnd = out_.tellp();
  Bytes end;
  end.U32(0x06054b50).U16(0).U16(0).U16(static_cast<std::uint16_t>(entries_.size()));
  end.U16(static_cast<std::uint16_t>(entries_.size()));
  end.U32(static_cast<std::uint64_t>(directoryEnd - directoryStart));
  // Counted from base_, like the member offsets.
  end.U32(static_cast<std::uint64_t>(directoryStart - base_)).U16(0);
  out_.write(end.Str().data(), static_cast<std::streamsize>(end.Str().size()));
  if (!out_) return Fail("cannot write the archive");
  return true;
}
