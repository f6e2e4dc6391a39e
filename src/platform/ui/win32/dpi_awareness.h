#pragma once

#include "platform/os/win32/windows_api.h"

namespace ui::win32 {

// While one lives, the windows this thread creates are unaware of DPI: the system scales each
// as a whole, so a layout made in 96-DPI pixels keeps its size on a high-DPI monitor while the
// rest of the program works in device pixels. Where the system offers no thread DPI context
// (before Windows 10 1607) it does nothing, and such windows follow the program's manifest.
class DpiUnawareScope {
 public:
  DpiUnawareScope();
  ~DpiUnawareScope();
  DpiUnawareScope(const DpiUnawareScope&) = delete;
  DpiUnawareScope& operator=(const DpiUnawareScope&) = delete;

 private:
  DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

}  // namespace ui::win32
