/*
 * Casts a raw export address to a plain function pointer and calls it at once; proc is not tested
 * first, so the caller must rule out null.
 */
#include "platform/os/export_calls.h"

namespace os {

std::int32_t CallWindowExport(void* proc, std::uintptr_t window) {
  using Export = std::int32_t (*)(std::uintptr_t);
  return reinterpret_cast<Export>(proc)(window);
}

std::int32_t CallNamedWindowExport(void* proc, const char* name, std::uintptr_t window,
                                   std::uint32_t reserved1, std::uint32_t reserved2) {
  using Export = std::int32_t (*)(const char*, std::uintptr_t, std::uint32_t, std::uint32_t);
  return reinterpret_cast<Export>(proc)(name, window, reserved1, reserved2);
}

}  // namespace os
