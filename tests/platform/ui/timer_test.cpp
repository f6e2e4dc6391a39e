/*
 * Checks when ui::Timer handlers run and what they may do to their own timer. Handlers run while
 * the test pumps, through ProcessMessages or PumpUntil, and not during a plain sleep. Tests that
 * expect no further ticks pump for a fixed time with a predicate that is never true.
 */
#include "platform/ui/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/application.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Timers run from the loop, so these tests need no display.

TEST(Timer, DueTimersFireEarliestFirst) {
  std::string order;
  ui::Timer slow, fast, middle;
  const auto arm = [&order](ui::Timer& timer, unsigned ms, char name) {
    timer.SetEnabled(false);
    timer.SetInterval(ms);
    timer.OnTimer = [&order, &timer, name] {
      order += name;
      // Without this the 20 ms timer could add its letter again, as its period passes several
      // times within the 80 ms sleep.
      timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
  };
  // The arming order differs from the due order, so it could not produce FMS by itself.
  arm(slow, 60, 'S');
  arm(fast, 20, 'F');
  arm(middle, 40, 'M');
  // All three are due by the time the loop looks.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  ui::Application::Instance().ProcessMessages();
  EXPECT_EQ(order, "FMS");
}

TEST(Timer, ATimerDisabledInItsOwnHandlerStops) {
  int ticks = 0;
  ui::Timer timer;
  timer.SetInterval(5);
  timer.OnTimer = [&] {
    ++ticks;
    timer.SetEnabled(false);
  };
  PumpUntil([] { return false; }, 80);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, ATimerDestroyedInItsOwnHandlerLeavesTheOthersRunning) {
  auto doomed = std::make_unique<ui::Timer>();
  int doomedTicks = 0, otherTicks = 0;
  doomed->SetInterval(5);
  doomed->OnTimer = [&] {
    ++doomedTicks;
    // Destroys the timer and its OnTimer member while the handler is still running, so it comes
    // last in the handler.
    doomed.reset();
  };
  ui::Timer other;
  other.SetInterval(5);
  other.OnTimer = [&] { ++otherTicks; };
  EXPECT_TRUE(PumpUntil([&] { return otherTicks >= 3; }));
  EXPECT_EQ(doomedTicks, 1);
  EXPECT_EQ(doomed, nullptr);
}

TEST(Timer, RunsPeriodicallyAndAChangedIntervalStartsThePeriodAgain) {
  std::vector<Clock::time_point> ticks;
  ui::Timer timer;
  timer.SetInterval(15);
  timer.OnTimer = [&] { ticks.push_back(Clock::now()); };
  EXPECT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }));
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    // A tick handled a little late shortens the gap to the next one, so 1 ms of slack is allowed
    // under the 15 ms interval.
    EXPECT_GE(ticks[i] - ticks[i - 1], std::chrono::milliseconds(14));
  }

  ticks.clear();
  // Taken before SetInterval, so the measured wait cannot come out shorter than the real one. A
  // tick left over from the 15 ms period would fail the 120 ms check.
  const Clock::time_point changed = Clock::now();
  timer.SetInterval(120);
  EXPECT_TRUE(PumpUntil([&] { return !ticks.empty(); }));
  EXPECT_GE(ticks.front() - changed, std::chrono::milliseconds(120));
}

TEST(Timer, AnIntervalOfZeroNeverFires) {
  int ticks = 0;
  ui::Timer timer;
  timer.SetInterval(0);
  timer.OnTimer = [&] { ++ticks; };
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.Enabled());
}

}  // namespace
