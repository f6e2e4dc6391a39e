#pragma once

#include <string>
#include <vector>

#include "pack_options.h"

// A saver made from folders: every picture (and song) found is embedded under a name of its own
// and listed in a settings document the packer writes, with settings a new user would want: five
// seconds a picture, every transition, a random picture each time, no captions.
struct FolderSaver {
  std::string Document;
  std::vector<EmbeddedFile> Files;
};

// False, with the reason in error, when a folder cannot be read or holds nothing to show.
bool MakeFolderSaver(const std::string& picturesFolder, const std::string& musicFolder,
                     const std::string& title, FolderSaver& saver, std::string& error);

// Applies KEY=VALUE (or SECTION.KEY=VALUE) to the document; false for a key the saver does not
// have or a line without "=".
bool ApplySetting(std::string& document, const std::string& assignment, std::string& error);
