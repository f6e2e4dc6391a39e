#pragma once

#include <optional>
#include <string>
#include <vector>

// What the packer knows of each key of the sections "Set" and "Caption": its section, its
// default as the saver reads it, what it does in one line, and the values that make sense.
struct SettingEntry {
  std::string Section;
  std::string Key;
  std::string Default;  // as written in a document
  std::string Comment;
  enum class Kind { Boolean, Integer, Colour, Text, StyleList } Type;
  int Low = 0;  // Integer: the values the saver uses
  int High = 0;
};

// Every key, useeffects included, in document order.
const std::vector<SettingEntry>& SettingsCatalogue();
// The entry of a key, by its name alone (its section found for it) or as SECTION.KEY; the
// names match without regard to letter case.
std::optional<SettingEntry> FindSetting(const std::string& name);

// A complete document: every key with its default after a comment line, ready to edit.
std::string DefaultSettingsDocument();

// What the saver would do differently from what the value says, or "" for a sound value: not a
// number where one is wanted, out of range, or a style list the saver reads otherwise.
std::string CheckSettingValue(const SettingEntry& entry, const std::string& value);

// The warnings of a whole document: unknown sections and keys, and values CheckSettingValue
// reports, each naming the section and key.
std::vector<std::string> CheckSettingsDocument(const std::string& text);
