#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace codecs {

using Bytes = std::span<const std::uint8_t>;

// Reads numbers from a byte range without ever leaving it: a read past the end yields zeros
// and marks the reader failed, so a decoder checks Ok() once after a block of reads.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes, std::size_t position = 0) : bytes_(bytes), pos_(position) {
    if (pos_ > bytes_.size()) failed_ = true;
  }

  bool Ok() const { return !failed_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
  void Seek(std::size_t position) {
    if (position > bytes_.size()) failed_ = true;
    else pos_ = position;
  }
  void Skip(std::size_t count) {
    if (count > Remaining()) failed_ = true;
    else pos_ += count;
  }

  std::uint8_t U8() { return Have(1) ? bytes_[pos_++] : 0; }
  std::uint16_t U16LE() {
    if (!Have(2)) return 0;
    std::uint16_t v = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint16_t U16BE() {
    if (!Have(2)) return 0;
    std::uint16_t v = (bytes_[pos_] << 8) | bytes_[pos_ + 1];
    pos_ += 2;
    return v;
  }
  std::uint32_t U32LE() {
    std::uint32_t lo = U16LE();
    return lo | (static_cast<std::uint32_t>(U16LE()) << 16);
  }
  std::uint32_t U32BE() {
    std::uint32_t hi = U16BE();
    return (hi << 16) | U16BE();
  }
  // The next count bytes, or an empty span (and failure) when fewer remain.
  Bytes Take(std::size_t count) {
    if (!Have(count)) return {};
    Bytes part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
  }

 private:
  bool Have(std::size_t count) {
    if (failed_ || count > bytes_.size() - pos_) {
      failed_ = true;
      return false;
    }
    return true;
  }

  Bytes bytes_;
  std::size_t pos_;
  bool failed_ = false;
};

}  // namespace codecs
