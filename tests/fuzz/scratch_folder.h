#pragma once

#include <string>
#include <vector>

// A private folder for one fuzzing process, removed when the process ends. Ends with "/".
const std::string& ScratchFolder();
// Empties the folder (and creates it again), so every input starts from the same state.
void ClearScratchFolder();
// Stops the run unless the scratch folder holds only the given entries and plain files directly
// inside the given subfolders (each named with a trailing "/"): nothing written elsewhere, no
// folders made, no links.
void CheckWritesStayIn(const std::vector<std::string>& subfolders,
                       const std::vector<std::string>& others);

// Stops the run with the message: the input broke a rule the parser promises.
[[noreturn]] void Broken(const std::string& what);

// The parsers say on standard error what they refuse; over millions of inputs that is noise.
void SilenceReports();
