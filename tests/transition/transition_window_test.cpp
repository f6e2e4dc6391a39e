#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "support/x_display.h"
#include "transition/vandriscreen.h"

namespace {

DISPLAY_SUITE(TransitionWindow);

constexpr raster::Color Red = 0x0000FF;
constexpr raster::Color Blue = 0xFF0000;
constexpr int Width = 161;
constexpr int Height = 97;

std::vector<raster::Color> Colors(const raster::Bitmap24& bitmap) {
  std::vector<raster::Color> colors;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) colors.push_back(bitmap.Pixel(x, y));
  }
  return colors;
}

// The server may still be drawing what was flushed a moment ago.
bool WindowShows(ui::WindowHandle window, const std::vector<raster::Color>& expected) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (ReadWindowColors(window, Width, Height) != expected) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A window runs a transition between two pictures on the timing thread: every frame is
// composed on the window thread while the thread runs, and what the window shows after each
// frame is that frame.
TEST(TransitionWindow, RunsAStyleFrameByFrameOnTheTimingThread) {
  ASSERT_TRUE(DisplayAvailable()) << "no display";
  for (int style : {1, 23, 57}) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    ui::Form form;
    form.SetBorderless(true);
    form.SetBounds({40, 40, 40 + Width, 40 + Height});
    form.Show();
    TVandriscreen control(&form);
    control.SetAlign(ui::ControlAlign::Client);
    control.SetDelay(1);

    raster::Bitmap24 red(Width, Height), blue(Width, Height);
    red.Fill(Red);
    blue.Fill(Blue);
    control.SetStyle(0);
    control.Picture().SetGraphic(red);
    control.Execute();
    ASSERT_TRUE(PumpUntil([&] { return !control.Busy(); }));
    form.Update();
    ASSERT_TRUE(WindowShows(form.Handle(), Colors(red)));

    std::vector<int> frames;
    int framesOffTheThread = 0, framesNotShown = 0, completions = 0;
    control.OnProgress = [&](TCustomVandriscreen& sender) {
      frames.push_back(sender.Progress());
      // Execute composes the old picture (progress 0) itself; the thread times the rest.
      const bool timed = frames.size() > 1;
      if (!ui::Application::Instance().IsWindowThread() ||
          sender.AnimationThreadRunning() != timed) {
        ++framesOffTheThread;
      }
      form.Update();
      if (!WindowShows(form.Handle(), Colors(sender.ScreenBitmap()))) ++framesNotShown;
    };
    control.OnComplete = [&](TCustomVandriscreen&) { ++completions; };
    control.SetStyle(static_cast<TShowStyle>(style));
    control.SetStep(10);
    control.Picture().SetGraphic(blue);
    control.Execute();
    ASSERT_TRUE(PumpUntil([&] { return completions == 1; }, 20000));
    EXPECT_EQ(frames, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(framesOffTheThread, 0);
    EXPECT_EQ(framesNotShown, 0);
    EXPECT_TRUE(WindowShows(form.Handle(), Colors(blue)));
    form.Close();
  }
}

}  // namespace
