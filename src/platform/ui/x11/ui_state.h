#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/message.h"
#include "platform/ui/x11/connection.h"

namespace ui {
class Form;
struct FormNative;
struct TimerNative;
}  // namespace ui

namespace ui::x11 {

// A call handed to the window thread by Synchronize; the caller waits until done.
struct PendingCall {
  const std::function<void()>* fn = nullptr;
  bool done = false;
};

// Everything the application, forms and timers of this backend share. It is made once and
// never destroyed, so forms and timers that outlive the application object at process exit
// still find it (with the display closed).
struct UiState {
  Connection connection;
  bool available = false;
  std::thread::id windowThread;
  int wakeRead = -1;
  int wakeWrite = -1;
  std::atomic<bool> terminated{false};
  Form* mainForm = nullptr;
  MessageHook hook;

  std::mutex callMutex;
  std::condition_variable callDone;
  std::condition_variable callQueued;
  std::deque<PendingCall*> calls;

  std::vector<FormNative*> forms;
  std::vector<TimerNative*> timers;
  std::uint64_t nextSerial = 1;

  int cursorCount = 0;
  bool saverRunning = false;
};

// The state as it is; the application object fills it when it is made.
UiState& State();
// The state, with the application made first (it opens the display on the window thread).
UiState& Ui();
// The open display, or null when there is none or it has been closed.
Display* LiveDisplay();
// Wakes the window thread from its wait.
void Wake();

}  // namespace ui::x11
