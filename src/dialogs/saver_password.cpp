#include "dialogs/saver_password.h"

#include <memory>
#include <string>

#include "platform/os/export_calls.h"
#include "platform/os/registry.h"
#include "platform/os/system.h"
#include "platform/ui/screen.h"
#include "util/run_state.h"

namespace {

constexpr char DesktopKey[] = "\\Control Panel\\desktop";
constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";
constexpr char PasswordLibrary[] = "PASSWORD.CPL";
constexpr char VerifyExport[] = "VerifyScreenSavePwd";
constexpr char ChangeLibrary[] = "MPR.DLL";
constexpr char ChangeExport[] = "PwdChangePasswordA";
constexpr char SaverProvider[] = "SCRSAVE";

bool PasswordInUse() {
  std::unique_ptr<os::RegistryKey> key = os::OpenRegistryKey(DesktopKey, false);
  std::uint32_t value = 0;
  // A value of another type is an error on the way, and errors let the show end.
  return key && key->ReadDword(UsePasswordValue, value) && value != 0;
}

// The system's answer; true when its library or the export is missing.
bool AskSystem(ui::WindowHandle window) {
  std::unique_ptr<os::DynamicLibrary> library =
      os::LoadDynamicLibrary(os::SystemFolderPath() + PasswordLibrary);
  if (!library) return true;
  void* verify = library->Symbol(VerifyExport);
  if (verify == nullptr) return true;
  return os::CallWindowExport(verify, window) != 0;
}

// Shows the cursor for the system's prompt and hides it again however the prompt ended, so the
// show's cursor count stays balanced.
class CursorShownForPrompt {
 public:
  CursorShownForPrompt() { ui::ShowCursor(true); }
  ~CursorShownForPrompt() { ui::ShowCursor(false); }
  CursorShownForPrompt(const CursorShownForPrompt&) = delete;
  CursorShownForPrompt& operator=(const CursorShownForPrompt&) = delete;
};

}  // namespace

bool VerifySaverPassword(ui::WindowHandle window) {
  // A saver running inside another window (preview, password change) never ends on input.
  if (HostWindow != 0) return false;
  try {
    if (!PasswordInUse()) return true;
    CursorShownForPrompt cursor;
    return AskSystem(window);
  } catch (...) {
    return true;
  }
}

std::int32_t ChangeSaverPassword() {
  try {
    std::unique_ptr<os::DynamicLibrary> library =
        os::LoadDynamicLibrary(os::SystemFolderPath() + ChangeLibrary);
    if (!library) return -1;
    void* change = library->Symbol(ChangeExport);
    if (change == nullptr) return -1;
    return os::CallNamedWindowExport(change, SaverProvider, HostWindow, 0, 0);
  } catch (...) {
    return -1;
  }
}
