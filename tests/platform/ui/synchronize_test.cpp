/*
 * Checks that calls a worker hands to Application::Synchronize run on the window thread while the
 * worker blocks until its call has finished. The window thread has to handle messages for that, so
 * tests with workers pump first and join afterwards; joining first would leave each side waiting
 * for the other.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/ui/application.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;

TEST(Synchronize, RunsOnTheWindowThreadAndReturnsAfterIt) {
  ui::Application& app = ui::Application::Instance();
  ASSERT_TRUE(app.IsWindowThread());
  const std::thread::id windowThread = std::this_thread::get_id();
  std::thread::id ranOn;
  bool finished = false;
  std::atomic<bool> sawFinished{false}, done{false};
  std::thread worker([&] {
    EXPECT_FALSE(app.IsWindowThread());
    app.Synchronize([&] {
      // The pause gives a Synchronize that returned too early time to let the worker read finished
      // while it is still false.
      std::this_thread::sleep_for(20ms);
      ranOn = std::this_thread::get_id();
      finished = true;
    });
    sawFinished = finished;
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ranOn, windowThread);
  EXPECT_TRUE(sawFinished);
}

TEST(Synchronize, OnTheWindowThreadRunsAtOnce) {
  bool ran = false;
  ui::Application::Instance().Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(Synchronize, AFailingCallIsSwallowedAndTheCallerGoesOn) {
  ui::Application& app = ui::Application::Instance();
  std::atomic<int> calls{0};
  std::thread worker([&] {
    app.Synchronize([] { throw std::runtime_error("frame failed"); });
    // Reached only if the exception stayed out of the worker; the second call then shows that the
    // window thread still serves after a failure.
    ++calls;
    app.Synchronize([&] { ++calls; });
  });
  EXPECT_TRUE(PumpUntil([&] { return calls.load() == 2; }));
  worker.join();
  EXPECT_NO_THROW(app.Synchronize([] { throw std::runtime_error("here too"); }));
}

// The window thread waits for a worker while the worker keeps asking it for calls, as a
// transition is stopped while its timing thread still hands over frames.
TEST(Synchronize, AWindowThreadWaitingInAMessageLoopServesTheCalls) {
  ui::Application& app = ui::Application::Instance();
  int frames = 0;
  std::atomic<bool> stop{false}, ended{false};
  std::thread worker([&] {
    while (!stop) {
      app.Synchronize([&] { ++frames; });
      std::this_thread::sleep_for(1ms);
    }
    // One more call after stop is seen, so the window thread must keep serving while the worker
    // ends: five frames before the stop plus this one give the six checked below.
    app.Synchronize([&] { ++frames; });
    ended = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return frames >= 5; }));
  stop = true;
  while (!ended) app.HandleMessage(10);
  worker.join();
  EXPECT_GE(frames, 6);
}

// Several threads at once, each blocked until its own call has run.
TEST(Synchronize, CallsFromManyThreadsAllRun) {
  ui::Application& app = ui::Application::Instance();
  int total = 0;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      // The plain int is enough because the increments run on the window thread; 4 workers times
      // 25 calls give 100.
      for (int i = 0; i < 25; ++i) app.Synchronize([&] { ++total; });
      ++finished;
    });
  }
  EXPECT_TRUE(PumpUntil([&] { return finished.load() == 4; }, 5000));
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(total, 100);
}

}  // namespace
