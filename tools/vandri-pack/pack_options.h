#pragma once

#include <string>
#include <vector>

struct EmbeddedFile {
  std::string Path;
  bool Plain = true;  // copied as it is; otherwise wrapped in a ZIP holding that one file
};

struct PackOptions {
  std::string Runtime;  // the release runtime built with the packer when not given
  std::string Out;
  std::string Settings;
  std::string Name;  // the settings document's name in the package; the file's own by default
  std::vector<std::string> ArchiveFiles;
  std::vector<EmbeddedFile> Embedded;
  bool Help = false;  // --help or -h: only the usage is wanted
};

// False (with a message in error) when the command line is incomplete or unknown.
bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error);
extern const char* const PackUsage;
