#pragma once

#include <optional>
#include <string>
#include <vector>

struct EmbeddedFile {
  std::string Path;
  bool Plain = true;  // copied as it is; otherwise wrapped in a ZIP holding that one file
  std::string Name;   // its key and member name; the file's own name when empty
};

struct PackOptions {
  std::string Runtime;  // the release runtime built with the packer when not given
  std::string Out;
  std::string Settings;
  // A saver from folders: the packer writes the settings document itself.
  std::string PicturesFolder;
  std::string MusicFolder;
  std::vector<std::string> Assignments;  // --set KEY=VALUE, in order
  bool PrintSettings = false;
  // The document to pack when the packer has composed it; else the file Settings is read.
  std::optional<std::string> Document;
  std::string Name;  // the settings document's name in the package; the file's own by default
  std::vector<std::string> ArchiveFiles;
  std::vector<EmbeddedFile> Embedded;
  // The decoder library embedded when the saver has music: the one built with the packer
  // unless given; MpegLibraryGiven when it was named on the command line.
  std::string MpegLibrary;
  bool MpegLibraryGiven = false;
  bool Help = false;  // --help or -h: only the usage is wanted
};

// False (with a message in error) when the command line is incomplete or unknown.
bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error);
extern const char* const PackUsage;
