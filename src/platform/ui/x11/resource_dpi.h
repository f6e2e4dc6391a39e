#pragma once

namespace ui::x11 {

// The dots per inch a desktop asks fonts to be drawn at: the Xft.dpi entry of the server's
// resource string (as XResourceManagerString gives it), rounded; 96 when there is none or it
// is no plausible resolution.
int ResourceDpi(const char* resources);

}  // namespace ui::x11
