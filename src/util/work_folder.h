#pragma once

#include <string>

// The one working folder of every saver and the system folder; computed once at start.
extern std::string WorkFolder;
extern std::string SystemFolder;

// Program initialisation: computes both folders and creates WorkFolder + "tmp".
void PrepareWorkFolder();
// Program finalisation: empties WorkFolder, then WorkFolder + "tmp"; never follows links.
void CleanWorkFolder();
