#include "platform/ui/win32/dpi_awareness.h"

namespace ui::win32 {
namespace {

using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

// Looked up rather than linked, so the saver still starts on systems without it.
SetThreadContext SetThreadDpiContext() {
  static const auto function = reinterpret_cast<SetThreadContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  return function;
}

}  // namespace

DpiUnawareScope::DpiUnawareScope() {
  if (SetThreadContext set = SetThreadDpiContext()) previous_ = set(DPI_AWARENESS_CONTEXT_UNAWARE);
}

DpiUnawareScope::~DpiUnawareScope() {
  if (previous_ != nullptr) SetThreadDpiContext()(previous_);
}

}  // namespace ui::win32
