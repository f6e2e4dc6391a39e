#pragma once

#include <string>
#include <utility>
#include <vector>

// An INI document held in memory, read and written by the settings document's rules: lines
// split at CR LF, CR or LF; a NUL ends the text; lines are not trimmed; sections and keys
// match without case and the first match wins.
class TIniFile {
 public:
  TIniFile() = default;
  // Reads the file at once; a missing file is an empty document.
  explicit TIniFile(const std::string& fileName);

  const std::string& FileName() const { return fileName_; }
  void LoadFromText(const std::string& text);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Keys of the section in document order (duplicates kept).
  std::vector<std::string> ReadSection(const std::string& section) const;
  std::vector<std::string> ReadSections() const;
  // Key and value of every line of the section, in document order; one pass for long lists.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  // A line break in the section, key or value becomes a space and a NUL is dropped: a written
  // entry is always one line.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // The whole document as saved: each section's name in brackets, its lines, one empty line.
  std::string Text() const;
  // Saves to FileName() through a temporary file renamed over it; false on failure, and the
  // old file is then whole.
  bool UpdateFile() const;

 private:
  struct Section {
    std::string Name;
    std::vector<std::string> Lines;
  };
  const Section* FindSection(const std::string& name) const;
  Section* FindSection(const std::string& name);

  std::string fileName_;
  std::vector<Section> sections_;
};
