#pragma once

#include <cstdint>

// Calls into exports of the system's own libraries, found with DynamicLibrary::Symbol, in the
// calling convention the system uses for them (stdcall on 32-bit Windows).
namespace os {

// An export taking a window handle and answering a BOOL, as the password check does.
std::int32_t CallWindowExport(void* proc, std::uintptr_t window);

// An export taking a name, a window handle and two reserved numbers and answering a 32-bit
// value, as the password change does.
std::int32_t CallNamedWindowExport(void* proc, const char* name, std::uintptr_t window,
                                   std::uint32_t reserved1, std::uint32_t reserved2);

}  // namespace os
