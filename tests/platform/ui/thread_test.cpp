#include "platform/ui/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/ui/application.h"
#include "support/x_display.h"

namespace {

// Hands the window thread calls until asked to end, then sleeps a long time unless woken.
class Worker : public ui::Thread {
 public:
  explicit Worker(std::function<void()> call) : call_(std::move(call)) {}
  ~Worker() override { TerminateAndWait(); }
  std::atomic<int> calls{0};
  std::atomic<bool> woke{false};

 protected:
  void Execute() override {
    while (!Terminated()) {
      Synchronize(call_);
      ++calls;
    }
    Sleep(600000);
    woke = true;
  }

 private:
  std::function<void()> call_;
};

// The window thread waits for a thread that keeps handing it calls: it serves them while it
// waits, the end notification runs on the window thread, and a sleep ends at Terminate.
TEST(Thread, WaitForServesTheThreadsCallsAndItsEndNotification) {
  ui::Application& app = ui::Application::Instance();
  int served = 0;
  Worker worker([&] {
    EXPECT_TRUE(app.IsWindowThread());
    ++served;
  });
  bool notifiedOnWindowThread = false;
  int servedAtEnd = -1;
  worker.OnTerminate = [&] {
    notifiedOnWindowThread = app.IsWindowThread();
    servedAtEnd = served;
  };
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return served >= 3; }));
  EXPECT_FALSE(worker.Finished());
  worker.Terminate();
  worker.WaitFor();
  EXPECT_TRUE(worker.Finished());
  EXPECT_TRUE(worker.woke);
  EXPECT_TRUE(notifiedOnWindowThread);
  EXPECT_EQ(servedAtEnd, served);
  EXPECT_EQ(worker.calls, served);
}

// Destroying a running thread ends it first, serving what it still asks for.
TEST(Thread, DestructorEndsARunningThread) {
  int served = 0;
  bool notified = false;
  {
    Worker worker([&] { ++served; });
    worker.OnTerminate = [&] { notified = true; };
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return served >= 1; }));
  }
  EXPECT_TRUE(notified);
}

}  // namespace
