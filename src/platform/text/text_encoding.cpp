/*
 * Decides whether caption bytes are UTF-8 or Windows-1252 and converts them to code points or to
 * UTF-8. NextUtf8 is the strict decoder beneath it all: IsValidUtf8 runs it over the whole text,
 * and a single bad sequence makes DecodeText read all the bytes as Windows-1252. ToUtf8 re-encodes
 * that second case and returns valid input unchanged.
 */
#include "platform/text/text_encoding.h"

#include <array>
#include <cstdint>

namespace text {

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their own value, as the platform
// maps them.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at bytes[i]; advances i. False for a malformed, overlong or
// surrogate sequence or a value beyond U+10FFFF.
bool NextUtf8(std::string_view bytes, std::size_t& i, char32_t& out) {
  // The caller guarantees i < bytes.size(). On failure neither i nor out changes. Leads 0xC0 and
  // 0xC1 are refused because they could start only overlong forms.
  const auto lead = static_cast<std::uint8_t>(bytes[i]);
  int length;
  char32_t value;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return false;
  }
  if (i + length > bytes.size()) return false;
  for (int k = 1; k < length; ++k) {
    const auto cont = static_cast<std::uint8_t>(bytes[i + k]);
    if ((cont & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (cont & 0x3F);
  }
  // Indexed by sequence length, the smallest value that needs that many bytes: E0 80 80 decodes to
  // 0, below 0x800, and is refused.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  out = value;
  i += length;
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  // Empty and pure ASCII text count as valid.
  char32_t ignored;
  for (std::size_t i = 0; i < bytes.size();) {
    if (!NextUtf8(bytes, i, ignored)) return false;
  }
  return true;
}

std::u32string DecodeText(std::string_view bytes) {
  std::u32string result;
  // Enough in both cases, as no character takes less than one byte.
  result.reserve(bytes.size());
  if (IsValidUtf8(bytes)) {
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      // The result can be ignored because the whole text has just been validated; otherwise a
      // failure would leave i standing still and the loop endless.
      NextUtf8(bytes, i, c);
      result.push_back(c);
    }
    return result;
  }
  for (char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    // Outside 0x80..0x9F, Windows-1252 values equal the Unicode code points.
    result.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
  }
  return result;
}

std::string ToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string result;
  result.reserve(bytes.size() * 2);
  for (char32_t c : DecodeText(bytes)) {
    // Windows-1252 reaches no further than U+2122: one to three bytes.
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else if (c < 0x800) {
      result += static_cast<char>(0xC0 | (c >> 6));
      result += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // For example U+2122 becomes E2 84 A2.
      result += static_cast<char>(0xE0 | (c >> 12));
      result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return result;
}

}  // namespace text
