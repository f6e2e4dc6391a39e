#include "startup/dispatch.h"

#include <memory>

#include "dialogs/distribute_config_form.h"
#include "dialogs/saver_password.h"
#include "package/package.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "show/commerce_preview_form.h"
#include "show/fullscreen_form.h"
#include "show/hosted_show_form.h"
#include "show/preview_form.h"
#include "util/run_state.h"

namespace {

constexpr std::int32_t PlainSettingsMode = 1;
constexpr std::int32_t SettingsMode = 2;
constexpr std::int32_t ShowMode = 3;
constexpr std::int32_t PreviewMode = 4;
constexpr std::int32_t PasswordMode = 5;

// Runs the form as the main window, inside the parent window when one is given, until it
// closes (or its parent goes).
void RunMainForm(ui::Form& form, ui::WindowHandle parent) {
  ui::Application& app = ui::Application::Instance();
  form.Create(parent);
  // A handle that names no window leaves nothing to show in.
  if (parent != 0 && !form.Created()) return;
  app.SetMainForm(&form);
  form.Show();
  app.Run();
  app.SetMainForm(nullptr);
}

void RunSettingsDialog() {
  TDistributeConfigForm form;
  form.Execute();
}

void RunShow() {
  if (!ui::Application::Instance().Available()) return;
  TFullscreenForm form;
  RunMainForm(form, 0);
}

void RunHostedShow() {
  if (HostedShowWindow == 0) return;
  THostedShowForm form;
  RunMainForm(form, HostedShowWindow);
}

void RunPreview() {
  if (UseStaticPreview()) {
    TCommercePreviewForm form;
    RunMainForm(form, HostWindow);
  } else {
    TPreviewForm form;
    RunMainForm(form, HostWindow);
  }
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
  if (RunMode == PlainSettingsMode || RunMode == SettingsMode) {
    RunSettingsDialog();
  } else if (RunMode == ShowMode && HostedShow) {
    RunHostedShow();
  } else if (RunMode == ShowMode) {
    RunShow();
  } else if (RunMode == PreviewMode) {
    RunPreview();
  }
  if (RunMode == ShowMode && PreviousForeground != 0) ui::SetForegroundWindow(PreviousForeground);
}
