#pragma once

#include <string>

#include "settings/saver_setting.h"

extern std::string ProgramFolder;
extern std::string SaverName;
extern std::string BuilderFolder;
extern TStringList CaptionNames;

// folder + name + the delimiter the folder ends with (the native one when it has none), so
// that a folder written the Windows way keeps its "\" on every platform.
std::string SubFolderOf(const std::string& folder, const std::string& name);

// Lists cleared, folders and names computed, the settings document opened.
void InitSaverPaths();
