#pragma once

#include <string>

namespace os::posix {

// Where a library named as Windows names it ("mpegdll.dll") lies here. A bare name is looked
// for in the system folder, then beside the program; a path in its own folder. In each folder
// the name matches without regard to case, as on Windows, and a "NAME.dll" is also found as
// this system's "NAME.so". Empty when no such file is there.
std::string FindLibraryFile(const std::string& name);

}  // namespace os::posix
