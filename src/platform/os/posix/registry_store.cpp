/*
 * Turns registry text into keys and values and back. Parse splits the text into lines, unescapes
 * them and passes the results to AddKey and SetValue, which keep the vectors and their indexes in
 * step. Serialize walks the vectors, so the output keeps the order of insertion. Lookups go
 * through upper-case index names, while the spelling stored first is the one written out.
 */
#include "platform/os/posix/registry_store.h"

#include <cstdlib>

namespace os::posix {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compare without regard to case, like Windows: indexes hold this form.
std::string IndexName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

std::string Escape(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string result;
  // The byte is taken as unsigned: a negative char would pass the test for control bytes and give
  // an index outside hex.
  for (unsigned char c : text) {
    // These bytes would otherwise be taken for line structure or for an escape; a newline (10)
    // becomes "%0A". Bytes from 0x80 up pass unchanged.
    if (c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '[' || c == ']') {
      result += '%';
      result += hex[c >> 4];
      result += hex[c & 15];
    } else {
      result += static_cast<char>(c);
    }
  }
  return result;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& text, std::string& result) {
  result.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    // Both digits must lie inside the text: in "a%4" the "%" is at 1, and 1 + 2 reaches the size
    // 3, so the text is refused.
    if (i + 2 >= text.size()) return false;
    int high = HexDigit(text[i + 1]);
    int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    result += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseDword(const std::string& text, std::uint32_t& value) {
  // Ten digits are enough for 4294967295, the largest 32-bit number, and the limit keeps the
  // 64-bit sum from overflowing. 4294967296 also has ten digits and falls to the range test after
  // the loop.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number > 0xFFFFFFFFull) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool ParseValueLine(const std::string& line, RegistryValue& value) {
  if (line.size() < 3 || line[1] != ' ') return false;
  // The first "=" ends the name, since Escape writes one inside a name as "%3D". In "d Size=10" it
  // is found at 6, so the name is the 4 characters from 2 and the data is "10".
  std::size_t equals = line.find('=', 2);
  if (equals == std::string::npos || !Unescape(line.substr(2, equals - 2), value.Name)) {
    return false;
  }
  std::string data = line.substr(equals + 1);
  if (line[0] == 'd') {
    value.Type = RegistryValueType::Dword;
    return ParseDword(data, value.Dword);
  }
  if (line[0] == 's') {
    value.Type = RegistryValueType::String;
    return Unescape(data, value.Text);
  }
  return false;
}

}  // namespace

std::string RegistryStore::NormalizeKeyPath(const std::string& path) {
  // Only the ends are trimmed: "\Software\X\" becomes "Software\X", and repeated delimiters inside
  // the path stay. A path of nothing but delimiters becomes empty, which stands for the root.
  std::size_t first = path.find_first_not_of('\\');
  if (first == std::string::npos) return "";
  std::size_t last = path.find_last_not_of('\\');
  return path.substr(first, last - first + 1);
}

RegistryStore RegistryStore::Parse(const std::string& text) {
  RegistryStore store;
  RegistryKeyData* current = nullptr;
  std::size_t start = 0;
  std::string line;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line.assign(text, start, end - start);
    start = end + 1;
    // Text with CR LF line ends parses like text with LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // Values after a header that does not parse belong to no known key.
      std::string path;
      bool header =
          line.size() >= 2 && line.back() == ']' && Unescape(line.substr(1, line.size() - 2), path);
      // AddKey may move the elements of keys_ when it grows, so the pointer is taken anew at each
      // header and never used across one. A repeated header leads back to the key already there,
      // and its values are merged.
      current = header ? &store.AddKey(NormalizeKeyPath(path)) : nullptr;
      continue;
    }
    RegistryValue value;
    if (current != nullptr && ParseValueLine(line, value)) SetValue(*current, value);
  }
  return store;
}

std::string RegistryStore::Serialize() const {
  std::string text;
  for (const RegistryKeyData& key : keys_) {
    text.append("[").append(Escape(key.Path)).append("]\n");
    for (const RegistryValue& value : key.Values) {
      // Values of type Missing or Other are left out, as the format has lines only for numbers and
      // strings.
      if (value.Type == RegistryValueType::Dword) {
        text.append("d ").append(Escape(value.Name)).append("=");
        text.append(std::to_string(value.Dword)).append("\n");
      } else if (value.Type == RegistryValueType::String) {
        text.append("s ").append(Escape(value.Name)).append("=");
        text.append(Escape(value.Text)).append("\n");
      }
    }
  }
  return text;
}

bool RegistryStore::KeyExists(const std::string& path) const {
  std::string wanted = NormalizeKeyPath(path);
  // The root always exists. A parent known only through a key below it is in paths_ but not in
  // keyIndex_, so FindKey can return null for a path that passes here.
  return wanted.empty() || paths_.count(IndexName(wanted)) > 0;
}

const RegistryKeyData* RegistryStore::FindKey(const std::string& path) const {
  auto found = keyIndex_.find(IndexName(NormalizeKeyPath(path)));
  return found == keyIndex_.end() ? nullptr : &keys_[found->second];
}

RegistryKeyData& RegistryStore::AddKey(const std::string& path) {
  std::string wanted = NormalizeKeyPath(path);
  std::string upper = IndexName(wanted);
  // The index records the position the new key is about to take, so the key must be appended
  // before keys_ changes in any other way. The reference returned holds only until the next key is
  // added.
  auto [found, added] = keyIndex_.try_emplace(upper, keys_.size());
  if (!added) return keys_[found->second];
  keys_.push_back({wanted, {}, {}});
  // The key and every key above it now exist.
  for (std::size_t cut = upper.size(); cut != std::string::npos && cut > 0;
       cut = upper.rfind('\\', cut - 1)) {
    // For "A\B\C" the cuts 5, 3 and 1 insert "A\B\C", "A\B" and "A". A path already in the set was
    // inserted together with those above it, so the walk can stop there.
    if (!paths_.insert(upper.substr(0, cut)).second) break;
  }
  return keys_.back();
}

const RegistryValue* RegistryStore::FindValue(const RegistryKeyData& key, const std::string& name) {
  auto found = key.ValueIndex.find(IndexName(name));
  return found == key.ValueIndex.end() ? nullptr : &key.Values[found->second];
}

void RegistryStore::SetValue(RegistryKeyData& key, const RegistryValue& value) {
  auto [found, added] = key.ValueIndex.try_emplace(IndexName(value.Name), key.Values.size());
  if (added) {
    key.Values.push_back(value);
    return;
  }
  RegistryValue& existing = key.Values[found->second];
  // An overwrite takes the new type and data but keeps the position and the first spelling: "size"
  // stored over "Size" stays "Size", and ValueIndex needs no change.
  std::string keptName = existing.Name;
  existing = value;
  existing.Name = keptName;
}

}  // namespace os::posix
