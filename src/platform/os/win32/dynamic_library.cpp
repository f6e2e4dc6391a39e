/*
 * Loads a DLL and looks up its exports by name. The returned object owns the module and frees it
 * when destroyed, so pointers obtained from Symbol must not be used after that.
 */
#include "platform/os/system.h"
#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

class Win32DynamicLibrary : public DynamicLibrary {
 public:
  explicit Win32DynamicLibrary(HMODULE module) : module_(module) {}
  ~Win32DynamicLibrary() override { FreeLibrary(module_); }

  void* Symbol(const std::string& name) override {
    return reinterpret_cast<void*>(GetProcAddress(module_, name.c_str()));
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<DynamicLibrary> LoadDynamicLibrary(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return nullptr;
  return std::make_unique<Win32DynamicLibrary>(module);
}

}  // namespace os
