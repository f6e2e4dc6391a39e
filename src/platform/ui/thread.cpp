#include "platform/ui/thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/ui/application.h"

namespace ui {

// Shared with the running thread, so the thread never touches the object after its end
// notification: the object may be gone by then.
struct Thread::State {
  std::mutex lock;
  std::condition_variable changed;
  bool terminated = false;
  bool finished = false;
  bool notifying = false;  // OnTerminate is running on the window thread
};

namespace {

constexpr int WaitSliceMs = 50;

}  // namespace

Thread::Thread() : state_(std::make_shared<State>()) {}

Thread::~Thread() {
  if (!thread_.joinable()) return;
  bool notifying;
  {
    std::lock_guard guard(state_->lock);
    notifying = state_->notifying;
  }
  if (notifying) {
    // Destroyed from inside its own end notification: the thread is blocked until that call
    // returns and touches nothing of this object afterwards.
    thread_.detach();
    return;
  }
  TerminateAndWait();
  thread_.join();
}

void Thread::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this, state = state_] {
    try {
      Execute();
    } catch (...) {
      // A failing thread ends like one that returned.
    }
    Application::Instance().Synchronize([this, &state] {
      {
        std::lock_guard guard(state->lock);
        state->notifying = true;
      }
      try {
        if (OnTerminate) OnTerminate();
      } catch (...) {
        // The thread ends whatever its notification ran into.
      }
      std::lock_guard guard(state->lock);
      state->notifying = false;
      state->finished = true;
      state->changed.notify_all();
    });
  });
}

void Thread::Terminate() {
  std::lock_guard guard(state_->lock);
  state_->terminated = true;
  state_->changed.notify_all();
}

bool Thread::Terminated() const {
  std::lock_guard guard(state_->lock);
  return state_->terminated;
}

bool Thread::Finished() const {
  std::lock_guard guard(state_->lock);
  return state_->finished;
}

void Thread::WaitFor() {
  if (!thread_.joinable()) return;
  {
    // Inside its own end notification there is nothing left to wait for.
    std::lock_guard guard(state_->lock);
    if (state_->notifying) return;
  }
  Application& application = Application::Instance();
  if (application.IsWindowThread()) {
    while (!Finished()) application.CheckSynchronize(WaitSliceMs);
  } else {
    std::unique_lock guard(state_->lock);
    state_->changed.wait(guard, [this] { return state_->finished; });
  }
}

void Thread::TerminateAndWait() {
  Terminate();
  WaitFor();
}

void Thread::Synchronize(const std::function<void()>& fn) {
  Application::Instance().Synchronize(fn);
}

void Thread::Sleep(unsigned milliseconds) {
  std::unique_lock guard(state_->lock);
  state_->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                           [this] { return state_->terminated; });
}

}  // namespace ui
