#pragma once

#include "platform/os/win32/windows_api.h"
#include "platform/ui/message.h"

namespace ui::win32 {

// The portable view of a native message, as the message hook sees it.
Message TranslateNativeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ui::win32
