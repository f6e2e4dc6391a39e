/*
 * Treats no path as rooted on this platform, whatever its text.
 */
#include "platform/os/files.h"

namespace os {

bool IsRootedPath(const std::string&) { return false; }

}  // namespace os
