/*
 * Runs the full-screen window of the saver. Showing it installs an application-wide message hook,
 * covers the monitors, starts the music and creates the show driver; from then on the hook turns
 * input messages into steering steps or exit requests. An exit request goes through TryExit, which
 * asks for the password before it closes the window, and closing runs the teardown in FormClose.
 * MouseMoveCount is used up by the hook and refilled by MouseTimer. The cursor's show count
 * changes one step at a time, so hiding and showing must stay in balance.
 */
#include "show/fullscreen_form.h"

#include "dialogs/saver_password.h"
#include "music/music_player.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "settings/saver_setting.h"
#include "show/multi_screen_form.h"
#include "show/run_vandriscreen.h"
#include "util/random.h"
#include "util/run_state.h"
#include "util/windows.h"

int MouseMoveCount = MouseMoveAllowance;

namespace {

constexpr unsigned MouseTimerIntervalMs = 3000;
constexpr raster::Color Black = 0;

// Runs one step of the close sequence; a failure ends nothing but that step's successors.
template <typename Step>
bool TryStep(Step step) {
  // Turns an exception into false, which is what stops the && chain in FormClose.
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void SetScreenSaverRunning(bool stop, bool cursor) {
  if (stop || HostWindow != 0) {
    ui::SetScreenSaverRunning(false);
    if (cursor) ui::ShowCursor(true);
  } else {
    ui::SetScreenSaverRunning(true);
    if (cursor) ui::ShowCursor(false);
  }
}

TFullscreenForm::TFullscreenForm() {
  SetColor(Black);
  MouseTimer.SetInterval(MouseTimerIntervalMs);
  MouseTimer.OnTimer = [this] { MouseTimerTimer(); };
  MouseTimer.SetEnabled(true);
}

TFullscreenForm::~TFullscreenForm() {
  // The hook captures this window and FormClose leaves it installed, so it has to go before the
  // window does.
  ui::Application::Instance().SetMessageHook(nullptr);
  if (TheShowWindow == this) TheShowWindow = nullptr;
}

void TFullscreenForm::FormCreate() {
  Randomize();
  MouseMoveCount = MouseMoveAllowance;
}

// Adds up widths only: monitors 1920 and 1280 wide give 3200, wherever they are placed.
int TFullscreenForm::TotalMonitorWidth() {
  int width = 0;
  for (const raster::Rect& monitor : ui::Monitors()) width += monitor.Width();
  return width;
}

void TFullscreenForm::FormShow() {
  ui::Application& app = ui::Application::Instance();
  app.SetMessageHook(
      [this](ui::Message& message, bool& handled) { ApplicationEvents1Message(message, handled); });
  app.HideTaskbarWindow();
  SetScreenSaverRunning(false, !SaverSetting.ShowCursor);

  const std::vector<raster::Rect> monitors = ui::Monitors();
  SetBorderless(true);
  // One monitor, or the same image on each, needs a maximized window, plus mirrors for further
  // monitors. Otherwise one window spans them all, with the height of the first monitor listed.
  if (monitors.size() <= 1 || SaverSetting.ImageSameMonitor) {
    Maximize();
    if (monitors.size() > 1) {
      // Set before the cover windows are shown, because without a show window they paint black.
      TheShowWindow = this;
      CreateCoverWindows();
    }
  } else {
    // Monitors side by side from (0, 0): one window spans them all.
    SetBounds({0, 0, TotalMonitorWidth(), monitors.front().Height()});
  }
  ::SetTopmost(Handle(), true);
  StartMusic();
  // A driver that is still there comes from an earlier showing that was not closed; its current
  // transition is run again instead of starting a new show.
  if (showDriver_) {
    TryStep([this] {
      if (showDriver_->Display) showDriver_->Display->Execute();
    });
  } else {
    // The show starts with the driver's first tick, 100 ms from now.
    showDriver_ = std::make_unique<TRunVandriscreen>(*this, vandriscreen_, false, 1, false, false);
  }
  Invalidate();
  Update();
}

bool TFullscreenForm::NoExitConditionSet() {
  return !SaverSetting.MouseMove && !SaverSetting.MousePress && !SaverSetting.KeyboardPress &&
         !SaverSetting.OnlyEscKeyExit;
}

void TFullscreenForm::ApplicationEvents1Message(ui::Message& message, bool& handled) {
  if (!Visible()) return;
  const TSaverSetting& s = SaverSetting;
  const bool mouseIgnored = s.ShowCursor || s.OnlyEscKeyExit;
  switch (message.Kind) {
    case ui::MessageKind::KeyDown:
    case ui::MessageKind::SysKeyDown:
      // Steering comes before the exit tests, so with SteeringKeys on, Space holds the picture
      // even where other keys end the show.
      if (SteerShow(message.KeyCode)) break;
      if (s.OnlyEscKeyExit) {
        if (message.KeyCode == ui::KeyEscape) TryExit();
      } else if (s.ShowCursor || s.KeyboardPress || NoExitConditionSet()) {
        TryExit();
      }
      break;
    case ui::MessageKind::SysCommandScreenSave:
      handled = true;
      break;
    case ui::MessageKind::MouseMove:
      if (mouseIgnored || !s.MouseMove) break;
      // With an allowance of 20, the first 20 moves only count down and the 21st asks to exit,
      // unless MouseTimer refills the count in between, which it does every 3 seconds.
      if (MouseMoveCount > 0) {
        --MouseMoveCount;
      } else {
        TryExit();
      }
      break;
    case ui::MessageKind::LButtonDown:
    case ui::MessageKind::RButtonDown:
      if (mouseIgnored || !s.MousePress) break;
      TryExit();
      handled = true;
      break;
    default:
      break;
  }
}

bool TFullscreenForm::SteerShow(int keyCode) {
  if (!showDriver_ || !(SaverSetting.OnlyEscKeyExit || SaverSetting.SteeringKeys)) return false;
  switch (keyCode) {
    case ui::KeyRight:
    case ui::KeyPageDown:
      showDriver_->StepNext();
      return true;
    case ui::KeyLeft:
    case ui::KeyPageUp:
      showDriver_->StepPrevious();
      return true;
    case ui::KeySpace:
    case ui::KeyPause:
      showDriver_->TogglePause();
      // TogglePause does nothing before the first picture, so the mark follows the driver's state
      // rather than the key press.
      if (showDriver_->Paused()) {
        pauseMark_.Show(*this);
      } else {
        pauseMark_.Hide();
      }
      return true;
    default:
      return false;
  }
}

void TFullscreenForm::MouseTimerTimer() { MouseMoveCount = MouseMoveAllowance; }

// With ShowCursor the show never hid the cursor, so it neither shows it here nor when closing:
// every step of the system's show count is taken back and the count ends where it started.
void TFullscreenForm::TryExit() {
  // Read once, so that both cursor steps below follow the same setting whatever happens in
  // between.
  const bool cursorHidden = !SaverSetting.ShowCursor;
  ::SetTopmost(Handle(), false);
  if (cursorHidden) ui::ShowCursor(true);
  if (VerifySaverPassword(Handle())) {
    Close();
  } else {
    ::SetTopmost(Handle(), true);
  }
  // Undoes the step made for the password dialog, whether or not the window closed. Counted from
  // 0, the cursor is at -1 during the show, 0 at the dialog, 1 once FormClose has added its step,
  // and 0 again here.
  if (cursorHidden) ui::ShowCursor(false);
  MouseMoveCount = MouseMoveAllowance;
}

// No further picture starts, and a running transition ends at its current frame.
void TFullscreenForm::StopShow() {
  if (!showDriver_) return;
  // Both timers go off before the display stops, since a tick of either could start another
  // transition.
  showDriver_->IntervalTimer.SetEnabled(false);
  showDriver_->LoadTimer.SetEnabled(false);
  if (showDriver_->Display) showDriver_->Display->Stop();
}

void TFullscreenForm::FormClose() {
  const bool cursorHidden = !SaverSetting.ShowCursor;
  // Each step runs only if the one before it did not throw. The driver goes last because StopShow
  // still needs it. The two lines after the chain run in either case.
  TryStep([cursorHidden] { SetScreenSaverRunning(true, cursorHidden); }) &&
      TryStep([this] { Hide(); }) && TryStep([] { StopMusic(); }) &&
      TryStep([this] { StopShow(); }) &&
      TryStep([] { FreeCoverWindows(); }) && TryStep([this] { showDriver_.reset(); });
  TheShowWindow = nullptr;
  MouseTimer.SetEnabled(false);
}
