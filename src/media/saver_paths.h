#pragma once

#include <string>

#include "settings/saver_setting.h"

extern std::string ProgramFolder;
extern std::string SaverName;
extern std::string BuilderFolder;
extern TStringList CaptionNames;

// Lists cleared, folders and names computed, the settings document opened.
void InitSaverPaths();
