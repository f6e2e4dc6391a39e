/*
 * Builds ZIP archives in memory and supplies repeatable filler data. BuildZip goes through the
 * members once, writing each local header with its data to the archive and the matching entry to a
 * separate directory, which it appends at the end together with the end record. Values that a
 * member overrides replace the computed ones in these headers while the data stay as they are,
 * which is how an archive comes to contradict itself.
 */
#pragma once

// Hand-made ZIP archives for tests, with every field under the test's control so that
// damaged archives can be described member by member.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FixtureMember {
  std::string Name = "";
  std::string Data = "";  // the member's uncompressed bytes
  // 8 deflates the data and 0 stores them. Any other number is declared as given, but the data are
  // stored as they are.
  std::uint16_t Method = 8;
  bool DataDescriptor = false;  // sizes and CRC only after the data and in the directory
  std::uint16_t Flags = 0;
  // Overrides of what the directory declares, to damage a member.
  std::optional<std::uint32_t> Crc = std::nullopt;
  // This, the CRC and the compressed size also go into the local header, or into the data
  // descriptor if there is one, so both places declare the same false value.
  std::optional<std::uint32_t> Size = std::nullopt;
  std::optional<std::uint32_t> CompressedSize = std::nullopt;
  // Goes into the directory only; the member's own header and data are still written in their
  // usual place.
  std::optional<std::uint32_t> LocalOffset = std::nullopt;
  // The declared compressed size stays that of the full data, so the member claims more bytes than
  // it has.
  std::optional<std::size_t> KeepCompressedBytes =
      std::nullopt;  // cut the stored data after this many bytes
};

inline std::string RawDeflate(const std::string& data) {
  z_stream zs{};
  // Negative window bits leave out zlib's own header and checksum, since a ZIP member holds the
  // bare deflate stream.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // A buffer of the size deflateBound gives is large enough for the single call with Z_FINISH to
  // complete the stream; it is trimmed to the real length afterwards.
  std::string out(deflateBound(&zs, data.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

inline void PutLe(std::string& out, std::uint64_t value, int bytes) {
  // The lowest byte comes first: 0x04034b50 in 4 bytes becomes 50 4b 03 04, the "PK" that starts a
  // member. Higher bytes that do not fit are dropped.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline std::string BuildZip(const std::vector<FixtureMember>& members,
                            const std::string& comment = "") {
  std::string archive;
  std::string directory;
  for (const FixtureMember& member : members) {
    std::string stored = member.Method == 8 ? RawDeflate(member.Data) : member.Data;
    // The CRC covers the uncompressed data, as the format demands, not the bytes stored.
    std::uint32_t crc = member.Crc.value_or(
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.Data.data()),
                                         static_cast<uInt>(member.Data.size()))));
    std::uint32_t size = member.Size.value_or(static_cast<std::uint32_t>(member.Data.size()));
    std::uint32_t compressed =
        member.CompressedSize.value_or(static_cast<std::uint32_t>(stored.size()));
    // The cut comes after the compressed size was taken, otherwise the headers would agree with
    // the shortened data.
    if (member.KeepCompressedBytes) stored.resize(*member.KeepCompressedBytes);
    // Bit 3, value 8, tells a reader that the sizes and CRC follow the data.
    std::uint16_t flags = member.Flags | (member.DataDescriptor ? 8 : 0);
    std::uint32_t offset = member.LocalOffset.value_or(static_cast<std::uint32_t>(archive.size()));

    // The local header takes 30 bytes before the name.
    PutLe(archive, 0x04034b50, 4);
    PutLe(archive, 20, 2);
    PutLe(archive, flags, 2);
    PutLe(archive, member.Method, 2);
    PutLe(archive, 0, 4);
    PutLe(archive, member.DataDescriptor ? 0 : crc, 4);
    PutLe(archive, member.DataDescriptor ? 0 : compressed, 4);
    PutLe(archive, member.DataDescriptor ? 0 : size, 4);
    PutLe(archive, member.Name.size(), 2);
    PutLe(archive, 0, 2);
    archive += member.Name;
    archive += stored;
    if (member.DataDescriptor) {
      PutLe(archive, 0x08074b50, 4);
      PutLe(archive, crc, 4);
      PutLe(archive, compressed, 4);
      PutLe(archive, size, 4);
    }

    PutLe(directory, 0x02014b50, 4);
    PutLe(directory, 20, 2);
    PutLe(directory, 20, 2);
    PutLe(directory, flags, 2);
    PutLe(directory, member.Method, 2);
    PutLe(directory, 0, 4);
    PutLe(directory, crc, 4);
    PutLe(directory, compressed, 4);
    PutLe(directory, size, 4);
    PutLe(directory, member.Name.size(), 2);
    PutLe(directory, 0, 2);
    PutLe(directory, 0, 2);
    PutLe(directory, 0, 2);
    PutLe(directory, 0, 2);
    PutLe(directory, 0, 4);
    PutLe(directory, offset, 4);
    directory += member.Name;
  }
  // Has to be taken before the directory is appended, as the end record gives the offset where the
  // directory starts.
  std::size_t directoryOffset = archive.size();
  archive += directory;
  // Without a comment the end record is exactly 22 bytes and closes the file. Tests rely on this
  // when they cut it off or patch it from the end.
  PutLe(archive, 0x06054b50, 4);
  PutLe(archive, 0, 4);
  PutLe(archive, members.size(), 2);
  PutLe(archive, members.size(), 2);
  PutLe(archive, directory.size(), 4);
  PutLe(archive, directoryOffset, 4);
  PutLe(archive, comment.size(), 2);
  archive += comment;
  return archive;
}

// Bytes that look random and never contain '#', so they cannot form a package marker.
inline std::string FillerBytes(std::size_t count, std::uint32_t seed = 1) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the byte is taken from bits
    // 16 to 23. The same seed gives the same bytes each time.
    byte = static_cast<char>((seed >> 16) & 0xff);
    if (byte == '#') byte = 'x';
  }
  return bytes;
}
