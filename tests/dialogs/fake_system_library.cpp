// A stand-in for one of the system's password libraries, built once per answer it gives. Each
// call is noted as a line in the file named by FAKE_SYSTEM_CALLS, so a test sees what it was
// asked with.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] void Note(const char* line) {
  const char* path = std::getenv("FAKE_SYSTEM_CALLS");
  if (path == nullptr) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fputs(line, file);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

}  // namespace

#ifdef FAKE_VERIFY_ANSWER
FAKE_EXPORT std::int32_t VerifyScreenSavePwd(std::uintptr_t window) {
  char line[64];
  std::snprintf(line, sizeof line, "verify %" PRIuPTR, window);
  Note(line);
  return FAKE_VERIFY_ANSWER;
}
#endif

#ifdef FAKE_CHANGE_ANSWER
FAKE_EXPORT std::int32_t PwdChangePasswordA(const char* name, std::uintptr_t window,
                                            std::uint32_t reserved1, std::uint32_t reserved2) {
  char line[128];
  std::snprintf(line, sizeof line, "change %s %" PRIuPTR " %" PRIu32 " %" PRIu32, name, window,
                reserved1, reserved2);
  Note(line);
  return FAKE_CHANGE_ANSWER;
}
#endif

// A library must export something; this one is no password function.
FAKE_EXPORT int FakeSystemLibrary() { return 1; }
