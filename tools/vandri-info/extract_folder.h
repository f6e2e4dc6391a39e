#pragma once

#include <filesystem>
#include <string>

// A new folder below parent that only the user may enter, named so that no extracted file
// can take its name; empty when none could be made.
std::filesystem::path MakeScratchFolder(const std::filesystem::path& parent);

// Moves every file of scratch into folder. Without replace nothing moves while any of them
// would take the place of an entry already there (files, links and folders alike, hidden ones
// too); error then names them. A link in folder is replaced, never followed.
bool MoveIntoFolder(const std::filesystem::path& scratch, const std::filesystem::path& folder,
                    bool replace, std::string& error);
