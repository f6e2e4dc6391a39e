#pragma once

#include <ostream>
#include <string>

// Prints what the saver file carries, reading it with the saver's own code. Every file the
// package unpacks lands in workFolder (which must end with a folder delimiter); with
// keepOnlyContents the intermediate "~" copies are removed, so only the carried files remain.
void ReportSaver(std::ostream& out, const std::string& saverPath, const std::string& workFolder,
                 bool keepOnlyContents);
