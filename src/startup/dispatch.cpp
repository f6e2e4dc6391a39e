#include "startup/dispatch.h"

#include <memory>

#include "dialogs/saver_password.h"
#include "package/package.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "show/fullscreen_form.h"
#include "util/run_state.h"

namespace {

constexpr std::int32_t ShowMode = 3;
constexpr std::int32_t PasswordMode = 5;

void RunShow() {
  ui::Application& app = ui::Application::Instance();
  if (!app.Available()) return;
  auto form = std::make_unique<TFullscreenForm>();
  form->Create();
  app.SetMainForm(form.get());
  form->Show();
  app.Run();
  app.SetMainForm(nullptr);
}

}  // namespace

void DispatchRole() {
  if (DirectRun) {
    // The direct show is full screen, never inside a host window: a handle that came with the
    // command line would make every exit request fail and lock the user out.
    HostWindow = 0;
    RunShow();
    return;
  }
  // The password change runs the system's dialog and no window of its own; its answer changes
  // nothing here.
  if (RunMode == PasswordMode && HostWindow != 0) {
    ChangeSaverPassword();
    return;
  }

  ui::Application& app = ui::Application::Instance();
  if (!app.Available()) return;
  app.Initialize();
  // The settings dialog and the preview are separate roles still to come; their requests
  // end without a window, as a role with no window does.
  if (RunMode == ShowMode) RunShow();
  if (RunMode == ShowMode && PreviousForeground != 0) ui::SetForegroundWindow(PreviousForeground);
}
