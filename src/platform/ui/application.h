#pragma once

#include <functional>

#include "platform/ui/message.h"

namespace ui {

class Form;

// The one application object of the process: owns the connection to the window system and
// runs the single message loop on the window thread (the thread that first used it).
class Application {
 public:
  static Application& Instance();

  // False when no window system can be reached (no display).
  bool Available();
  // The platform's application-initialisation step (COM on Windows).
  void Initialize();
  // Closing the main form ends Run().
  void SetMainForm(Form* form);
  Form* MainForm() const;
  // The message loop; returns at once when there is no main form.
  void Run();
  void Terminate();
  bool Terminated() const;
  // Dispatches everything pending without waiting.
  void ProcessMessages();
  // Waits for one message or timer (at most timeoutMs), dispatches what is pending.
  void HandleMessage(int timeoutMs);
  void SetMessageHook(MessageHook hook);
  void HideTaskbarWindow();
  // Runs fn on the window thread and returns when it has run. Called on the window thread it
  // runs fn at once. Other threads block until the loop serves the call. A failure inside fn is
  // swallowed: the caller only learns that it has run.
  void Synchronize(const std::function<void()>& fn);
  // Window thread only: runs the calls other threads are waiting on and nothing else (no
  // input, timers or paints); when none is waiting, first waits up to timeoutMs for one.
  void CheckSynchronize(int timeoutMs);
  bool IsWindowThread() const;

 private:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
};

}  // namespace ui
