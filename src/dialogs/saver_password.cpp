#include "dialogs/saver_password.h"

#include "util/run_state.h"

bool VerifySaverPassword(ui::WindowHandle) {
  // A saver running inside another window (preview, password change) never ends on input.
  // The system's password check itself is not wired in yet, so the show may always end.
  return HostWindow == 0;
}
