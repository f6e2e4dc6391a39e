#pragma once

#include "platform/os/win32/windows_api.h"
#include "platform/ui/message.h"
#include "platform/ui/mouse.h"

namespace ui::win32 {

// The portable view of a native message, as the message hook sees it.
Message TranslateNativeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window's mouse message as a form passes it on; false for any other message.
bool TranslateMouseMessage(UINT message, LPARAM lParam, MouseEvent& mouse);

}  // namespace ui::win32
