/*
 * Calls library exports held as untyped pointers by casting them to fixed WINAPI signatures. The
 * pointer must be non-null and lead to a function of exactly that signature, because the cast
 * checks nothing.
 */
#include "platform/os/export_calls.h"

#include "platform/os/win32/windows_api.h"

namespace os {

std::int32_t CallWindowExport(void* proc, std::uintptr_t window) {
  using Export = BOOL(WINAPI*)(HWND);
  return reinterpret_cast<Export>(proc)(reinterpret_cast<HWND>(window));
}

std::int32_t CallNamedWindowExport(void* proc, const char* name, std::uintptr_t window,
                                   std::uint32_t reserved1, std::uint32_t reserved2) {
  using Export = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
  return static_cast<std::int32_t>(reinterpret_cast<Export>(proc)(
      name, reinterpret_cast<HWND>(window), reserved1, reserved2));
}

}  // namespace os
