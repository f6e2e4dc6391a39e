#pragma once

#include <functional>
#include <string>

#include "settings/saver_setting.h"
#include "util/files.h"

extern std::string ProgramFolder;
extern std::string SaverName;
extern std::string BuilderFolder;
extern TStringList CaptionNames;

// folder + name + the delimiter the folder ends with (the native one when it has none), so
// that a folder written the Windows way keeps its "\" on every platform.
std::string SubFolderOf(const std::string& folder, const std::string& name);

// The saver's name as the user knows it: the file name without folder and extension. A short
// 8.3 file name (it holds a "~") is replaced by the name the shell shows for the file, or by the
// path itself when the shell cannot tell.
std::string SaverDisplayName(
    const std::string& programPath,
    const std::function<std::string(const std::string&)>& shellDisplayName = ShellDisplayName);

// Lists cleared, folders and names computed, the settings document opened.
void InitSaverPaths();
