#pragma once

#include <cstdint>
#include <string>

// The runtime must not carry the marker in its last window of bytes: a saver without a
// package would take its own bytes for one.
bool CheckRuntimeTail(const std::string& runtimePath, std::string& error);
// The finished saver: header and archive lie in the window at the end, and the first marker
// in that window is the header's own.
bool CheckSaverLayout(const std::string& saverPath, std::int64_t headerOffset, std::string& error);
