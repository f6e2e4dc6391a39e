/*
 * Holds an INI document in memory as sections with their raw lines, and splits a line into key and
 * value only when it is read. Loading replaces the whole document, lookups search it from the top,
 * writes change it in memory only, and UpdateFile puts it on disk. The order of sections and lines
 * is kept, but blank lines, comments and lines before the first section are dropped on loading,
 * and so vanish from the file once it is written back.
 */
#include "settings/ini_file.h"

#include <utility>

#include "platform/os/files.h"
#include "util/strings.h"

namespace {

const char* const LineBreak = "\r\n";

bool IsSectionLine(const std::string& line) {
  // The size test comes first because front() and back() need a non-empty line.
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The text before the first "="; a line without "=" has an empty key.
std::string KeyOf(const std::string& line) {
  std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

// Nothing is trimmed and only the first "=" splits: "a = b=c" has the key "a " and the value "
// b=c".
std::string ValueOf(const std::string& line) {
  std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

// Letters outside ASCII stay as they are, so keys that differ in the case of such a letter do not
// match, whatever the locale.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares in place: lookups run over every line of long media sections.
bool KeyMatches(const std::string& line, const std::string& key) {
  std::size_t equals = line.find('=');
  std::size_t keyLength = equals == std::string::npos ? 0 : equals;
  if (keyLength != key.size()) return false;
  for (std::size_t i = 0; i < keyLength; ++i) {
    if (UpperAscii(line[i]) != UpperAscii(key[i])) return false;
  }
  return true;
}

// What one line of the document can hold: each line break (CR LF, CR or LF) becomes a space and
// a NUL is dropped, so no written text adds lines or cuts the document short on reading.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, so the pair becomes one space, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += ' ';
      continue;
    }
    line += c;
  }
  return line;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {
  std::string bytes;
  // A file that cannot be read leaves the document empty; the name is kept, so UpdateFile still
  // has a target.
  if (os::ReadFileBytes(fileName, bytes)) LoadFromText(bytes);
}

void TIniFile::LoadFromText(const std::string& text) {
  sections_.clear();
  // Text from the first NUL on is ignored.
  std::size_t end = text.find('\0');
  if (end == std::string::npos) end = text.size();

  Section* current = nullptr;
  std::size_t start = 0;
  while (start < end) {
    std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string::npos || stop > end) stop = end;
    std::string line = text.substr(start, stop - start);
    start = stop + 1;
    // Steps over the LF of a CR LF pair: for "a", CR, LF, "b", stop is 1 and start goes from 2 to
    // 3. A lone CR or LF ends a line too.
    if (stop < end && text[stop] == '\r' && start < end && text[start] == '\n') ++start;

    if (line.empty() || line.front() == ';') continue;
    if (IsSectionLine(line)) {
      sections_.push_back({line.substr(1, line.size() - 2), {}});
      current = &sections_.back();
    } else if (current != nullptr) {
      current->Lines.push_back(std::move(line));
    }
  }
}

const TIniFile::Section* TIniFile::FindSection(const std::string& name) const {
  // When a section name occurs twice, the first one is found; the later section keeps its lines in
  // Text, but lookups by name do not reach them.
  for (const Section& section : sections_) {
    if (SameText(section.Name, name)) return &section;
  }
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(const std::string& name) {
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

bool TIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return false;
  for (const std::string& line : found->Lines) {
    if (KeyMatches(line, key)) return true;
  }
  return false;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* found = FindSection(section)) {
    keys.reserve(found->Lines.size());
    // A key that occurs twice is listed twice, and a line without "=" gives an empty key.
    for (const std::string& line : found->Lines) keys.push_back(KeyOf(line));
  }
  return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> values;
  if (const Section* found = FindSection(section)) {
    values.reserve(found->Lines.size());
    for (const std::string& line : found->Lines) values.emplace_back(KeyOf(line), ValueOf(line));
  }
  return values;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) names.push_back(section.Name);
  return names;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  if (const Section* found = FindSection(section)) {
    for (const std::string& line : found->Lines) {
      if (KeyMatches(line, key)) return ValueOf(line);
    }
  }
  return defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  int value = 0;
  // Text that TryStrToInt refuses counts as no value, so the default comes back and no error is
  // reported.
  return TryStrToInt(ReadString(section, key, ""), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
  // Any number but 0 counts as true, so 2 and -1 do as well as 1.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  // The lookup uses the cleaned name, the form in which the line is stored; a raw key with a line
  // break would miss it and add another line on each write.
  const std::string name = OneLine(key);
  std::string line = name + "=" + OneLine(value);
  Section* found = FindSection(OneLine(section));
  if (found == nullptr) {
    sections_.push_back({OneLine(section), {std::move(line)}});
    return;
  }
  for (std::string& existing : found->Lines) {
    if (KeyMatches(existing, name)) {
      // The whole line is replaced where it stands, so it keeps its position but takes the key's
      // spelling from this call.
      existing = std::move(line);
      return;
    }
  }
  found->Lines.push_back(std::move(line));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Each section ends with a blank line, which LoadFromText skips. A section A holding k=1 gives
// "[A]", "k=1" and an empty line, each ended by CR LF.
std::string TIniFile::Text() const {
  std::string text;
  for (const Section& section : sections_) {
    text += "[" + section.Name + "]" + LineBreak;
    for (const std::string& line : section.Lines) text += line + LineBreak;
    text += LineBreak;
  }
  return text;
}

bool TIniFile::UpdateFile() const {
  // Without a file name nothing is written and the result is false.
  return !fileName_.empty() && os::WriteFileAtomic(fileName_, Text());
}
