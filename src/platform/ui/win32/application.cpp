/*
 * Runs the window thread's message loop on Win32 and lets other threads run functions on that
 * thread. Run and ProcessMessages take messages from the queue and pass them to Dispatch, which
 * offers each to the hook before its window procedure. Synchronize queues a call, posts a message
 * to a message-only utility window and blocks until RunPendingCalls has marked the call done. The
 * thread that first calls Application::Instance becomes the window thread, so that call has to
 * come before a worker's.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/ui/form.h"
#include "platform/ui/win32/message_translation.h"
#include "platform/ui/win32/window_thread.h"

namespace ui {
namespace {

constexpr UINT kRunPendingCalls = WM_APP + 1;
constexpr char kUtilityClass[] = "VandriUtilityWindow";

// Lives on the stack of the thread waiting in Synchronize, and Fn points at that caller's
// function. Done is read and written under CallLock.
struct PendingCall {
  const std::function<void()>* Fn = nullptr;
  bool Done = false;
};

struct AppState {
  DWORD ThreadId = 0;
  HWND Utility = nullptr;
  Form* MainForm = nullptr;
  bool Terminated = false;
  MessageHook Hook;
  // The queued message being dispatched; its hook has run already.
  const MSG* Dispatching = nullptr;
  std::mutex CallLock;
  std::condition_variable CallDone;
  std::condition_variable CallQueued;
  std::deque<PendingCall*> Calls;
};

AppState& State() {
  static AppState state;
  return state;
}

// Takes one call at a time and runs it without the lock, so other threads can queue more
// meanwhile; it returns once it finds the queue empty.
void RunPendingCalls() {
  AppState& state = State();
  for (;;) {
    PendingCall* call;
    {
      std::lock_guard lock(state.CallLock);
      if (state.Calls.empty()) return;
      call = state.Calls.front();
      state.Calls.pop_front();
    }
    try {
      (*call->Fn)();
    } catch (...) {
      // The caller only waits for the call to have run.
    }
    {
      std::lock_guard lock(state.CallLock);
      // From here the waiting thread may return and its PendingCall vanish, so call must not be
      // touched after the lock is released.
      call->Done = true;
    }
    state.CallDone.notify_all();
  }
}

LRESULT CALLBACK UtilityProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception may cross the window procedure back into the system.
  try {
    if (message == kRunPendingCalls) {
      RunPendingCalls();
      return 0;
    }
    if (message == WM_TIMER) {
      win32::FireTimer(wParam);
      return 0;
    }
  } catch (...) {
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RunHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AppState& state = State();
  if (!state.Hook) return false;
  // A copy, so a hook that replaces itself finishes on the old one.
  MessageHook hook = state.Hook;
  Message translated = win32::TranslateNativeMessage(window, message, wParam, lParam);
  bool handled = false;
  hook(translated, handled);
  return handled;
}

void Dispatch(MSG& msg) {
  AppState& state = State();
  bool handled = false;
  try {
    handled = RunHook(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  } catch (...) {
    handled = false;
  }
  if (handled) return;
  // A window procedure may itself call ProcessMessages, so dispatches nest. Putting the outer
  // message back lets HookSentMessage still recognise it after the inner one ends.
  const MSG* outer = state.Dispatching;
  state.Dispatching = &msg;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  state.Dispatching = outer;
}

}  // namespace

namespace win32 {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

HWND UtilityWindow() {
  // Called for its effect: the constructor creates the utility window on first use.
  Application::Instance();
  return State().Utility;
}

// Offers the hook a message that reached a window procedure without passing through Dispatch. One
// equal in all four values to the message being dispatched is skipped, or the hook would see it
// twice. True means the hook handled it.
bool HookSentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG* queued = State().Dispatching;
  if (queued && queued->hwnd == window && queued->message == message && queued->wParam == wParam &&
      queued->lParam == lParam) {
    return false;
  }
  try {
    return RunHook(window, message, wParam, lParam);
  } catch (...) {
    return false;
  }
}

}  // namespace win32

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Application() {
  AppState& state = State();
  state.ThreadId = GetCurrentThreadId();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = UtilityProc;
  windowClass.hInstance = win32::Instance();
  windowClass.lpszClassName = kUtilityClass;
  RegisterClassA(&windowClass);
  state.Utility = CreateWindowExA(0, kUtilityClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  win32::Instance(), nullptr);
}

Application::~Application() = default;

bool Application::Available() { return true; }

void Application::Initialize() { OleInitialize(nullptr); }

void Application::SetMainForm(Form* form) { State().MainForm = form; }

Form* Application::MainForm() const { return State().MainForm; }

void Application::Run() {
  AppState& state = State();
  MSG msg;
  // A main form that is closed or released ends the loop as surely as a quit message.
  while (!state.Terminated && state.MainForm && state.MainForm->Created()) {
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      state.Terminated = true;
      break;
    }
    Dispatch(msg);
  }
}

void Application::Terminate() {
  AppState& state = State();
  state.Terminated = true;
  // PostQuitMessage reaches only the calling thread's own queue, so another thread has to post
  // WM_QUIT to the window thread.
  if (IsWindowThread()) {
    PostQuitMessage(0);
  } else {
    PostThreadMessageA(state.ThreadId, WM_QUIT, 0, 0);
  }
}

bool Application::Terminated() const { return State().Terminated; }

void Application::ProcessMessages() {
  AppState& state = State();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is now off the queue, so the flag has to carry it to an outer Run.
      state.Terminated = true;
      return;
    }
    Dispatch(msg);
  }
}

void Application::HandleMessage(int timeoutMs) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    // Without the clamp a timeout of -1 would turn into INFINITE; as it is, a negative value means
    // no wait.
    DWORD timeout = static_cast<DWORD>(std::max(timeoutMs, 0));
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  ProcessMessages();
}

void Application::SetMessageHook(MessageHook hook) { State().Hook = std::move(hook); }

void Application::HideTaskbarWindow() {
  // Our forms have no hidden owner window; a tool window simply gets no taskbar button.
  Form* form = State().MainForm;
  if (!form || !form->Created()) return;
  HWND window = win32::ToHwnd(form->Handle());
  if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) return;
  LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (exStyle & WS_EX_TOOLWINDOW) return;
  bool visible = IsWindowVisible(window);
  // The taskbar takes up the changed style when the window is shown again, hence the hiding first.
  // SW_SHOWNA brings it back without activating it.
  if (visible) ShowWindow(window, SW_HIDE);
  SetWindowLongPtrA(window, GWL_EXSTYLE, (exStyle | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
  if (visible) ShowWindow(window, SW_SHOWNA);
}

void Application::Synchronize(const std::function<void()>& fn) {
  // Queueing from the window thread would wait for a call that only this thread can run.
  if (IsWindowThread()) {
    try {
      fn();
    } catch (...) {
      // Swallowed here as when the loop serves another thread's call.
    }
    return;
  }
  AppState& state = State();
  PendingCall call;
  call.Fn = &fn;
  {
    std::lock_guard lock(state.CallLock);
    state.Calls.push_back(&call);
  }
  // Wakes a window thread waiting in CheckSynchronize, while the message posted next wakes one in
  // its message loop. Whichever comes second finds the queue empty and does nothing.
  state.CallQueued.notify_all();
  if (!PostMessageA(state.Utility, kRunPendingCalls, 0, 0)) {
    // Nobody will serve the call: take it back rather than wait for ever.
    std::lock_guard lock(state.CallLock);
    // If the call is no longer queued, the window thread has already taken it, so the code goes on
    // to wait for Done: fn and call must outlive the run.
    for (auto it = state.Calls.begin(); it != state.Calls.end(); ++it) {
      if (*it == &call) {
        state.Calls.erase(it);
        return;
      }
    }
  }
  std::unique_lock lock(state.CallLock);
  state.CallDone.wait(lock, [&] { return call.Done; });
}

// Serves queued calls without dispatching window messages, which lets Thread::WaitFor block the
// window thread and still run the worker's calls. It waits up to timeoutMs for a first call and
// does nothing on other threads.
void Application::CheckSynchronize(int timeoutMs) {
  if (!IsWindowThread()) return;
  AppState& state = State();
  {
    std::unique_lock lock(state.CallLock);
    state.CallQueued.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                              [&state] { return !state.Calls.empty(); });
  }
  RunPendingCalls();
}

bool Application::IsWindowThread() const { return GetCurrentThreadId() == State().ThreadId; }

}  // namespace ui
