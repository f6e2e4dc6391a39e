/*
 * Turns one archive member, already described by its directory record, into a file on disk.
 * ExtractMember turns away what it cannot decode, finds the data through LocateMemberData, then
 * lets CopyStored or Inflate push chunks into a MemberSink. The sink stands between decoder and
 * output file, so both methods share one size bound and one running checksum. The stream's
 * position is shared too: the copy loops read on from where the seek left it.
 */
#include "package/member_extractor.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "package/byte_io.h"

namespace {

constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::uint16_t EncryptedFlag = 1;
constexpr std::uint16_t MethodStored = 0;
constexpr std::uint16_t MethodDeflated = 8;

// Counts, checks and writes what the member produces; refuses anything past the declared size.
class MemberSink {
 public:
  MemberSink(os::WriteStream& out, std::uint64_t declaredSize)
      : out_(out), declaredSize_(declaredSize) {}

  bool Put(const unsigned char* data, std::size_t count) {
    // written_ never passes declaredSize_, so the subtraction cannot wrap. With 100 bytes declared
    // and 90 written, 10 more pass and 11 are refused.
    if (count > declaredSize_ - written_) return false;
    written_ += count;
    crc_ = crc32(crc_, data, static_cast<uInt>(count));
    return out_.Write(data, count);
  }
  // Put stops only an excess; data that ends too early shows up here.
  bool Complete(std::uint32_t declaredCrc) const {
    return written_ == declaredSize_ && crc_ == declaredCrc;
  }

 private:
  os::WriteStream& out_;
  std::uint64_t declaredSize_;
  std::uint64_t written_ = 0;
  uLong crc_ = crc32(0, Z_NULL, 0);
};

bool CopyStored(os::ReadStream& stream, std::uint64_t size, MemberSink& sink) {
  std::vector<unsigned char> buffer(CopyChunkSize);
  while (size > 0) {
    std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
    if (!ReadExactly(stream, buffer.data(), chunk) || !sink.Put(buffer.data(), chunk)) return false;
    size -= chunk;
  }
  return true;
}

bool Inflate(os::ReadStream& stream, std::uint64_t compressedSize, MemberSink& sink) {
  std::vector<unsigned char> input(CopyChunkSize);
  std::vector<unsigned char> output(CopyChunkSize);
  z_stream zs{};
  // Negative window bits make zlib expect raw deflate data, as ZIP members hold it, without a zlib
  // header or trailer.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
  int status = Z_OK;
  bool ok = true;
  while (ok && status != Z_STREAM_END) {
    // Input may be used up while output is still pending: only feed more when there is more.
    if (zs.avail_in == 0 && compressedSize > 0) {
      std::size_t chunk =
          static_cast<std::size_t>(std::min<std::uint64_t>(compressedSize, input.size()));
      if (!ReadExactly(stream, input.data(), chunk)) {
        // Leaves by break, not by return, so that inflateEnd still frees zlib's state.
        ok = false;
        break;
      }
      compressedSize -= chunk;
      zs.next_in = input.data();
      zs.avail_in = static_cast<uInt>(chunk);
    }
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    // Without input and without progress inflate answers Z_BUF_ERROR: a cut-off stream.
    status = inflate(&zs, Z_NO_FLUSH);
    ok = (status == Z_OK || status == Z_STREAM_END) &&
         sink.Put(output.data(), output.size() - zs.avail_out);
  }
  inflateEnd(&zs);
  return ok;
}

}  // namespace

bool LocateMemberData(os::ReadStream& stream, std::int64_t fileSize,
                      const TArchiveReader::Member& member, std::int64_t& dataOffset) {
  unsigned char header[LocalHeaderSize];
  auto headerOffset = static_cast<std::int64_t>(member.LocalHeaderOffset);
  if (!ReadAt(stream, headerOffset, header, sizeof header)) return false;
  if (Le32(header) != LocalSignature) return false;
  // The lengths of name and extra field come from the local header, as they may differ from the
  // directory's. A header at 100 with an 8-byte name and 4 extra bytes puts the data at 142.
  dataOffset = headerOffset + static_cast<std::int64_t>(LocalHeaderSize) + Le16(header + 26) +
               Le16(header + 28);
  // The first test keeps the difference from going negative, which the cast would turn into a huge
  // size.
  return dataOffset <= fileSize &&
         member.CompressedSize <= static_cast<std::uint64_t>(fileSize - dataOffset);
}

bool ExtractMember(os::ReadStream& stream, std::int64_t fileSize,
                   const TArchiveReader::Member& member, const std::string& path) {
  if ((member.Flags & EncryptedFlag) != 0) return false;
  if (member.Method != MethodStored && member.Method != MethodDeflated) return false;
  // LocateMemberData checks CompressedSize against the file while CopyStored reads Size bytes, so
  // the two must agree.
  if (member.Method == MethodStored && member.CompressedSize != member.Size) return false;
  std::int64_t dataOffset = 0;
  if (!LocateMemberData(stream, fileSize, member, dataOffset) || !stream.Seek(dataOffset)) {
    return false;
  }

  std::string partial = path + ".unzipping";
  auto out = os::CreateWriteStream(partial);
  if (!out) return false;
  MemberSink sink(*out, member.Size);
  bool ok = member.Method == MethodStored ? CopyStored(stream, member.Size, sink)
                                          : Inflate(stream, member.CompressedSize, sink);
  // Close stands first so that it runs even after a failed copy; its own failure counts as well.
  ok = out->Close() && ok && sink.Complete(member.Crc32);
  out.reset();
  if (ok) ok = os::ReplaceFile(partial, path);
  if (!ok) os::DeleteFile(partial);
  return ok;
}
