/*
 * Reads and writes whole files as raw bytes and lists folder trees for the tests; ReadAll gives an
 * empty string for a file it cannot open, just as for an empty one.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names of everything below root, relative to it ("sub/file"), folders included.
inline std::set<std::string> TreeOf(const std::string& root) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // relative() resolves links, so a link is listed under its target's path.
    names.insert(std::filesystem::relative(entry.path(), root).generic_string());
  }
  return names;
}
