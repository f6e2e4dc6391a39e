/*
 * Hands a window's topmost request to the ui layer.
 */
#include "util/windows.h"

#include "platform/ui/screen.h"

bool SetTopmost(ui::WindowHandle window, bool topmost) {
  return ui::SetWindowTopmost(window, topmost);
}
