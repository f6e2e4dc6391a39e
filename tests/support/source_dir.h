#pragma once

#include <string>

// The source tree the build was configured from ($VANDRI_SOURCE_DIR when set, else read from
// the build folder's CMake cache), where tests find their fixture files.
std::string SourceDir();

// The text of a fixture file below the source tree; empty when it cannot be read.
std::string ReadSourceFile(const std::string& relativePath);
