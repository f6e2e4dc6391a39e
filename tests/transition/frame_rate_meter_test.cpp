#include "transition/frame_rate_meter.h"

#include <gtest/gtest.h>

namespace {

using Ms = std::chrono::milliseconds;
using TimePoint = FrameRateMeter::TimePoint;

TimePoint At(int ms) { return TimePoint{} + Ms(ms); }

// Frames every 30 ms from 10 ms after the start: composing takes `compose` ms, reaching the
// screen `paint` ms more. Frame i (from 0) composes `slowCompose` ms long when i is `slowFrame`.
void RunFrames(FrameRateMeter& meter, int count, int compose, int paint, int slowFrame = -1,
               int slowCompose = 0) {
  for (int i = 0; i < count; ++i) {
    const int begin = 10 + 30 * i;
    const int composed = begin + (i == slowFrame ? slowCompose : compose);
    meter.FrameComposing(At(begin));
    meter.FrameComposed(At(composed));
    // The composer's own repaint ended the frame; the later call changes nothing.
    meter.FrameComposed(At(composed + paint));
    EXPECT_FALSE(meter.FramePresented(At(composed + paint)));
  }
}

TEST(FrameRateMeter, ReportsFramesDurationAndTheSlowestFrame) {
  FrameRateMeter meter;
  meter.TransitionStarted(At(0), 119, 3840, 2160, 30);
  RunFrames(meter, 100, 4, 6, 40, 21);
  EXPECT_FALSE(meter.LastTransition().has_value());
  ASSERT_TRUE(meter.TransitionEnded());
  const TransitionPace& pace = *meter.LastTransition();
  EXPECT_EQ(pace.Style, 119);
  EXPECT_EQ(pace.Width, 3840);
  EXPECT_EQ(pace.Height, 2160);
  EXPECT_EQ(pace.Frames, 100);
  // The last frame began at 10 + 99 x 30 and was on screen 10 ms later.
  EXPECT_DOUBLE_EQ(pace.DurationMs, 10 + 99 * 30 + 10);
  EXPECT_DOUBLE_EQ(pace.NominalMs, 99 * 30);
  EXPECT_DOUBLE_EQ(pace.SlowestComposeMs, 21);
  EXPECT_DOUBLE_EQ(pace.SlowestPaintMs, 6);
}

// The end comes on the window thread before or after the last frame reaches the screen; the
// report always waits for that frame.
TEST(FrameRateMeter, TheReportWaitsForTheLastFrameOnScreen) {
  FrameRateMeter meter;
  meter.TransitionStarted(At(0), 5, 640, 480, 20);
  RunFrames(meter, 16, 2, 3);
  meter.FrameComposing(At(500));
  meter.FrameComposed(At(505));
  EXPECT_FALSE(meter.TransitionEnded());
  EXPECT_FALSE(meter.LastTransition().has_value());
  EXPECT_TRUE(meter.FramePresented(At(530)));
  ASSERT_TRUE(meter.LastTransition().has_value());
  EXPECT_EQ(meter.LastTransition()->Frames, 17);
  EXPECT_DOUBLE_EQ(meter.LastTransition()->DurationMs, 530);
  EXPECT_DOUBLE_EQ(meter.LastTransition()->NominalMs, 16 * 20);
  EXPECT_DOUBLE_EQ(meter.LastTransition()->SlowestPaintMs, 25);
}

TEST(FrameRateMeter, AStoppedTransitionIsNotReported) {
  FrameRateMeter meter;
  meter.TransitionStarted(At(0), 7, 100, 100, 30);
  RunFrames(meter, 25, 1, 1);
  ASSERT_TRUE(meter.TransitionEnded());
  meter.TransitionStarted(At(2000), 8, 100, 100, 30);
  RunFrames(meter, 3, 1, 1);
  meter.TransitionStopped();
  EXPECT_FALSE(meter.TransitionEnded());
  EXPECT_EQ(meter.LastTransition()->Style, 7);
  EXPECT_EQ(meter.LastTransition()->Frames, 25);
}

TEST(FrameRateMeter, FramesPerSecondCountsTheFramesOnScreenWithinTheLastSecond) {
  FrameRateMeter meter;
  meter.TransitionStarted(At(0), 1, 100, 100, 30);
  RunFrames(meter, 50, 1, 1);                      // on screen at 12, 42, ..., 1482
  EXPECT_EQ(meter.FramesPerSecond(At(1482)), 34);  // 492 .. 1482
  EXPECT_EQ(meter.FramesPerSecond(At(2000)), 17);  // 1002 .. 1482
  EXPECT_EQ(meter.FramesPerSecond(At(2482)), 0);
}

TEST(FrameRateMeter, TheLineNamesStyleSizeFramesDurationsAndTheSlowestFrame) {
  const TransitionPace pace{.Style = 119,
                            .Width = 3840,
                            .Height = 2160,
                            .Frames = 100,
                            .DurationMs = 3118.5,
                            .NominalMs = 2970,
                            .SlowestComposeMs = 12.34,
                            .SlowestPaintMs = 7.06};
  EXPECT_EQ(PaceLine(pace),
            "fps: style 119 (Fade) 3840x2160: 100 frames in 3.119 s, nominal 2.970 s (+5.0%); "
            "slowest frame: compose 12.3 ms, paint 7.1 ms");
}

}  // namespace
