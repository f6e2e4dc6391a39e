/*
 * Claims a system-wide name: the caller gets an owning object only when the name was new, and that
 * object's handle stays open until its destruction.
 */
#include "platform/os/system.h"
#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

class Win32NamedMutex : public NamedMutex {
 public:
  explicit Win32NamedMutex(HANDLE handle) : handle_(handle) {}
  ~Win32NamedMutex() override { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<NamedMutex> CreateNamedMutex(const std::string& name, bool& alreadyExists) {
  alreadyExists = false;
  HANDLE handle = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!handle) return nullptr;
  // CreateMutexA returns a valid handle for an existing name too, so only the last error tells the
  // cases apart, and it must be read before another call replaces it.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(handle);
    alreadyExists = true;
    return nullptr;
  }
  return std::make_unique<Win32NamedMutex>(handle);
}

}  // namespace os
