#include "platform/ui/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/os/system.h"
#include "platform/ui/form.h"
#include "platform/ui/x11/event_loop.h"
#include "platform/ui/x11/ui_state.h"

namespace ui {

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Application() {
  x11::UiState& ui = x11::State();
  ui.windowThread = std::this_thread::get_id();
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    ui.wakeRead = fds[0];
    ui.wakeWrite = fds[1];
  }
  ui.available = x11::OpenConnection(ui.connection);
}

// Forms and timers that outlive this object find the display closed and leave it alone.
Application::~Application() { x11::CloseConnection(x11::State().connection); }

bool Application::Available() { return x11::State().available; }

void Application::Initialize() {}

void Application::SetMainForm(Form* form) { x11::State().mainForm = form; }

Form* Application::MainForm() const { return x11::State().mainForm; }

void Application::Run() {
  x11::UiState& ui = x11::State();
  while (ui.available && !ui.terminated && ui.mainForm != nullptr && ui.mainForm->Created()) {
    x11::WaitAndDispatch(-1);
    // Asked to stop, or the display went away: the main form closes as on a user's request, so
    // its own close sequence and the clean-up after the loop run as after any other end.
    if (os::StopRequested() || ui.connection.lost) ui.mainForm->Close();
  }
}

void Application::Terminate() {
  x11::State().terminated = true;
  x11::Wake();
}

bool Application::Terminated() const { return x11::State().terminated; }

void Application::ProcessMessages() { x11::WaitAndDispatch(0); }

void Application::HandleMessage(int timeoutMs) { x11::WaitAndDispatch(std::max(timeoutMs, 0)); }

void Application::SetMessageHook(MessageHook hook) { x11::State().hook = std::move(hook); }

// A full-screen unmanaged window has no taskbar entry on X.
void Application::HideTaskbarWindow() {}

void Application::Synchronize(const std::function<void()>& fn) {
  if (IsWindowThread()) {
    try {
      fn();
    } catch (...) {
      // Swallowed here as when the loop serves another thread's call.
    }
    return;
  }
  x11::UiState& ui = x11::State();
  x11::PendingCall call{&fn, false};
  std::unique_lock lock(ui.callMutex);
  ui.calls.push_back(&call);
  ui.callQueued.notify_all();
  x11::Wake();
  ui.callDone.wait(lock, [&call] { return call.done; });
}

void Application::CheckSynchronize(int timeoutMs) {
  if (!IsWindowThread()) return;
  x11::UiState& ui = x11::State();
  {
    std::unique_lock lock(ui.callMutex);
    ui.callQueued.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                           [&ui] { return !ui.calls.empty(); });
  }
  x11::ServeCalls();
}

bool Application::IsWindowThread() const {
  return std::this_thread::get_id() == x11::State().windowThread;
}

}  // namespace ui
