#pragma once

#include <string>
#include <vector>

// Fills ContentKind, RunMode, HostWindow and PreviousForeground from the program's own path
// and its arguments (argument 0 excluded).
void ParseCommandLine(const std::string& programPath, const std::vector<std::string>& args);
// The same for the running process.
void ParseCommandLine();
