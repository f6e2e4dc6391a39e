/*
 * Text helpers for caseless comparison and search, path splitting, replacement and integer
 * parsing. The caseless functions fold both texts with UpperCase, which changes only a to z, so
 * other bytes must be equal; StartsWith, EndsWith and ReplaceAll compare exactly. The path
 * functions share one notion of where the file name begins, so folder part and file name joined
 * give the path back.
 */
#include "util/strings.h"

#include <cstdint>

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsPathDelimiter(char c) { return c == '\\' || c == '/' || c == ':'; }

// Index just behind the last delimiter: 5 for "C:\a\b.scr". It is 0 when there is none, so callers
// need no special case.
std::size_t AfterLastDelimiter(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathDelimiter(path[i - 1])) return i;
  }
  return 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int PosText(const std::string& substr, const std::string& text) {
  std::size_t found = UpperCase(text).find(UpperCase(substr));
  // npos becomes 0, and the shift by one keeps a match at the very start apart from it.
  return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

std::string RemoveChars(const std::string& text, const std::string& chars) {
  std::string result;
  for (char c : text) {
    if (chars.find(c) == std::string::npos) result += c;
  }
  return result;
}

std::string FileBaseName(const std::string& path) {
  std::string name = ExtractFileName(path);
  std::string extension = ExtractFileExt(path);
  if (extension.empty()) return name;
  return name.substr(0, name.find(extension));
}

std::string ExtractFileName(const std::string& path) {
  return path.substr(AfterLastDelimiter(path));
}

std::string ExtractFilePath(const std::string& path) {
  return path.substr(0, AfterLastDelimiter(path));
}

std::string ExtractFileExt(const std::string& path) {
  std::size_t dot = path.rfind('.');
  // A dot in front of the file name belongs to a folder: in "a.b/c" the dot is at 1 and the name
  // starts at 4.
  if (dot == std::string::npos || dot < AfterLastDelimiter(path)) return "";
  return path.substr(dot);
}

std::string UpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = UpperAscii(c);
  return result;
}

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty search text would be found without moving start forward, and the loop would never
  // end.
  if (from.empty()) return text;
  std::string result;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
       start = found + from.size()) {
    // The search goes on in the source text, so inserted text is not searched again: "a" to "aa"
    // turns "aba" into "aabaa".
    result.append(text, start, found - start);
    result += to;
  }
  result.append(text, start, std::string::npos);
  return result;
}

bool TryStrToInt(const std::string& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects texts with no digits, such as "", "-" and "$".
  if (i == text.size()) return false;
  // Decimal must fit a signed 32-bit number; hexadecimal may use all 32 bits, so $FFFFFFFF is -1.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    int digit =
        base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    // Testing after each digit keeps the 64-bit value from wrapping, however long the text is.
    if (magnitude > limit) return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  // Negating as unsigned avoids signed overflow for -2147483648, whose magnitude 0x80000000 has no
  // positive int.
  if (negative) bits = 0u - bits;
  value = static_cast<int>(bits);
  return true;
}

int StrToIntDef(const std::string& text, int defaultValue) {
  int value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}
