/*
 * Tests the first character alone; an empty path is not rooted.
 */
#include "platform/os/files.h"

namespace os {

bool IsRootedPath(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace os
