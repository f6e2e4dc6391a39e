#pragma once

#include <string>

#include "pack_options.h"

// Writes options.Out: the runtime, the embedded items (with the MPEG decoder library as the
// ZIP item MPEGDLL.DLL when the saver has music or the library was named), then the package
// header and archive, with the items' zippos/notzip entries added to the settings document. Refuses (false, with
// a message in error, and no file left) any layout the saver's reader would not accept.
bool PackSaver(const PackOptions& options, std::string& error);
