/*
 * Reads SGI pictures, plain or run-length coded, with 8 or 16 bits per value. After the header,
 * the declared rows are checked against the file's size before the bitmap is allocated. ReadRow
 * then delivers one row of one channel at a time, found through the row table or by calculation,
 * and the main loop spreads it into the bitmap, turning the bottom-up order around. Alpha is
 * stored last, so it is collected separately and blended over the background at the end.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

struct Header {
  bool Rle = false;
  int BytesPerValue = 1;
  int Width = 0, Height = 0, Channels = 1;
};

// One row of one channel, values reduced to 8 bits.
bool ReadRow(Bytes file, const Header& h, std::size_t offset, std::size_t length,
             std::vector<std::uint8_t>& row) {
  ByteReader in(file, offset);
  // Values are big-endian, so the reduction keeps the high byte: 0xABCD becomes 0xAB.
  auto value = [&]() -> int { return h.BytesPerValue == 2 ? in.U16BE() >> 8 : in.U8(); };
  if (!h.Rle) {
    for (int x = 0; x < h.Width; ++x) row[x] = static_cast<std::uint8_t>(value());
    return in.Ok();
  }
  // Only the run-length path uses length; plain rows are measured by the width.
  const std::size_t end = offset + length;
  int x = 0;
  while (in.Ok() && in.Position() < end) {
    // The head is as wide as a value, but only its low byte carries the flag and the count.
    const int head = h.BytesPerValue == 2 ? in.U16BE() : in.U8();
    const int count = head & 0x7F;
    // A zero count ends the row. The final test still requires the full width, so a row that ends
    // early fails.
    if (count == 0) break;
    // Tested before anything is written, as row has exactly Width entries.
    if (x + count > h.Width) return false;
    // A set high bit means separate values follow, a clear one that a single value repeats: 0x83
    // is followed by three values, 0x03 by one used three times.
    if (head & 0x80) {
      for (int i = 0; i < count; ++i) row[x++] = static_cast<std::uint8_t>(value());
    } else {
      const std::uint8_t v = static_cast<std::uint8_t>(value());
      for (int i = 0; i < count; ++i) row[x++] = v;
    }
  }
  return in.Ok() && x == h.Width;
}

}  // namespace

bool DecodeSgi(Bytes file, raster::Color background, raster::Bitmap24& out) {
  ByteReader in(file);
  Header h;
  const int magic = in.U16BE();
  h.Rle = in.U8() == 1;
  h.BytesPerValue = in.U8();
  const int dimension = in.U16BE();
  h.Width = in.U16BE();
  // The field is read even when the dimension makes it meaningless, so that the fields after it
  // are found at their places.
  h.Height = dimension >= 2 ? in.U16BE() : (in.U16BE(), 1);
  h.Channels = dimension >= 3 ? in.U16BE() : (in.U16BE(), 1);
  // These 92 bytes are not used; passing over them puts the reader at offset 104 for the colormap
  // field.
  in.Skip(12 + 80);
  const std::uint32_t colormap = in.U32BE();
  if (!in.Ok() || magic != 474 || (h.BytesPerValue != 1 && h.BytesPerValue != 2) ||
      dimension < 1 || dimension > 3 || colormap != 0 || h.Channels < 1) {
    return false;
  }
  if (!SizeAllowed(h.Width, h.Height)) return false;
  // One channel is grey, two are grey and alpha, three are RGB and four add alpha. Further
  // channels are ignored.
  const int used = h.Channels >= 3 ? std::min(h.Channels, 4) : std::min(h.Channels, 2);
  const bool hasAlpha = used == 2 || used == 4;
  // The file must hold the rows it declares before the picture's memory is taken: all of them
  // uncompressed; with run-length coding the row table, and for every row used a place inside
  // the file long enough for its width (a run gives at most 127 values).
  const std::size_t usedRows = static_cast<std::size_t>(used) * h.Height;
  std::vector<std::uint32_t> starts, lengths;
  if (h.Rle) {
    // All starts come before all lengths, four bytes each. The table therefore has to be read for
    // every channel, although only the used rows are checked.
    const std::size_t tableSize = static_cast<std::size_t>(h.Height) * h.Channels;
    ByteReader table(file, 512);
    if (table.Remaining() / 8 < tableSize) return false;
    starts.resize(tableSize);
    lengths.resize(tableSize);
    for (auto& s : starts) s = table.U32BE();
    for (auto& l : lengths) l = table.U32BE();
    // At width 300, (300 + 126) / 127 = 3 runs, each a head and a value: 6 bytes, or 12 with
    // 16-bit values.
    const std::size_t leastRowBytes = (h.Width + 126) / 127 * 2 * h.BytesPerValue;
    for (std::size_t i = 0; i < usedRows; ++i) {
      // The start is compared first so that the subtraction after it cannot wrap.
      if (lengths[i] < leastRowBytes || starts[i] > file.size() ||
          lengths[i] > file.size() - starts[i]) {
        return false;
      }
    }
  } else if ((file.size() - std::min<std::size_t>(file.size(), 512)) / h.BytesPerValue / usedRows <
             static_cast<std::size_t>(h.Width)) {
    return false;
  }
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, h.Width, h.Height)) return false;
  std::vector<std::uint8_t> alpha(hasAlpha ? static_cast<std::size_t>(h.Width) * h.Height : 0);
  std::vector<std::uint8_t> row(h.Width);
  for (int c = 0; c < used; ++c) {
    for (int r = 0; r < h.Height; ++r) {
      // Rows are grouped by channel: at height 100, row 5 of channel 2 has index 205.
      const std::size_t index = static_cast<std::size_t>(c) * h.Height + r;
      const std::size_t offset = h.Rle ? starts[index]
                                       : 512 + index * h.Width * h.BytesPerValue;
      if (!ReadRow(file, h, offset, h.Rle ? lengths[index] : 0, row)) return false;
      const int y = h.Height - 1 - r;  // rows are stored bottom-up
      std::uint8_t* dst = picture.Scanline(y);
      const bool isAlpha = hasAlpha && c == used - 1;
      for (int x = 0; x < h.Width; ++x) {
        // Indexed by the flipped y, so that alpha lines up with the bitmap's rows.
        if (isAlpha) alpha[static_cast<std::size_t>(y) * h.Width + x] = row[x];
        else if (used <= 2) dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = row[x];
        else dst[x * 3 + 2 - c] = row[x];
      }
    }
  }
  if (hasAlpha) {
    for (int y = 0; y < h.Height; ++y) {
      std::uint8_t* p = picture.Scanline(y);
      for (int x = 0; x < h.Width; ++x, p += 3) {
        // The bitmap holds blue, green, red, so the bytes are passed in reverse and overwritten
        // with the blended colour.
        PutBlended(p, p[2], p[1], p[0], alpha[static_cast<std::size_t>(y) * h.Width + x], background);
      }
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
