#pragma once

#include <string>

// The one working folder of every saver and the system folder; computed once at start.
extern std::string WorkFolder;
extern std::string SystemFolder;

// Program initialisation: computes both folders and creates WorkFolder + "tmp".
void PrepareWorkFolder();
// Moves this run to a new folder of its own, shared with no other run; used when the guard
// against a second instance cannot be taken.
void UseOwnWorkFolder();
// Program finalisation: empties WorkFolder, then WorkFolder + "tmp"; never follows links. A
// folder of this run's own is removed as well.
void CleanWorkFolder();
