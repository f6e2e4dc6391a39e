#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace ui {

// A worker thread as a window class library has one: Execute runs on its own thread, hands
// work to the window thread with Synchronize, and OnTerminate runs on the window thread once
// Execute has returned. A derived class ends the thread in its own destructor
// (TerminateAndWait), since the base destructor runs after the derived part is gone.
class Thread {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  void Start();
  // Asks Execute to end; wakes a Sleep.
  void Terminate();
  bool Terminated() const;
  // Execute has returned and OnTerminate has run.
  bool Finished() const;
  // Returns when the thread has finished. On the window thread it serves the thread's
  // synchronous calls (OnTerminate among them) while it waits, so the two never deadlock.
  void WaitFor();
  void TerminateAndWait();

  // Runs on the window thread after Execute returned; it must not destroy this object.
  std::function<void()> OnTerminate;

 protected:
  virtual void Execute() = 0;
  // Runs fn on the window thread; returns when it has run.
  void Synchronize(const std::function<void()>& fn);
  // Sleeps for the given time, or until Terminate is called.
  void Sleep(unsigned milliseconds);

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace ui
