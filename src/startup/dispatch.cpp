#include "startup/dispatch.h"

#include <memory>

#include "dialogs/distribute_config_form.h"
#include "package/package.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "show/fullscreen_form.h"
#include "util/run_state.h"

namespace {

constexpr std::int32_t PlainSettingsMode = 1;
constexpr std::int32_t SettingsMode = 2;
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

void RunSettingsDialog() {
  TDistributeConfigForm form;
  form.Execute();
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
  // The password change runs without a window; it is not available on this build yet, so
  // the request ends here as it would with the system's dialog missing.
  if (RunMode == PasswordMode && HostWindow != 0) return;

  ui::Application& app = ui::Application::Instance();
  if (!app.Available()) return;
  app.Initialize();
  // The preview is a role still to come; its request ends without a window, as a role with
  // no window does.
  if (RunMode == PlainSettingsMode || RunMode == SettingsMode) RunSettingsDialog();
  if (RunMode == ShowMode) RunShow();
  if (RunMode == ShowMode && PreviousForeground != 0) ui::SetForegroundWindow(PreviousForeground);
}
