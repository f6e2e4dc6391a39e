#pragma once

#include <string>
#include <vector>

// Names of every file (never a folder) in the folder that match the mask ("*" and "?"),
// in the order the file system lists them; hidden and system files included.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask);
// Creates or replaces the file with exactly these bytes; does nothing for empty bytes.
void WriteStringToFile(const std::string& bytes, const std::string& path);
// The folder part, ending with the delimiter, of the running saver file's full path.
std::string ProgramFolderOf(const std::string& programPath);
std::string ShellDisplayName(const std::string& path);
