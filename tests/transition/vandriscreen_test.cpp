/*
 * Drives the control through whole transitions and checks which frames it composes, on which
 * thread, and how a run ends. Stage supplies a form with one control whose handlers log progress
 * values and count completions. A test sets step, style, direction and threading first, then calls
 * Show, then pumps messages until the completion arrives. Runs held with SetManual are moved by
 * SetProgress instead and raise no completion until they are released.
 */
#include "transition/vandriscreen.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "support/x_display.h"

namespace {

constexpr raster::Color Red = 0x0000FF;
constexpr raster::Color Blue = 0xFF0000;
constexpr raster::Color Green = 0x00FF00;
constexpr raster::Color White = 0xFFFFFF;

raster::Bitmap24 Solid(int width, int height, raster::Color color) {
  raster::Bitmap24 bitmap(width, height);
  bitmap.Fill(color);
  return bitmap;
}

// Every pixel differs from its neighbours, so a shifted or scaled copy shows.
raster::Bitmap24 Pattern(int width, int height, int seed) {
  // The low byte grows by 7 per column and the next one by 5 per row, both wrapping at 256. The
  // fixed 0x40 in the high byte keeps the pattern apart from the four solid colours above.
  raster::Bitmap24 bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.FillRect({x, y, x + 1, y + 1},
                      static_cast<raster::Color>((x * 7 + seed) & 0xFF) |
                          static_cast<raster::Color>((y * 5 + seed) & 0xFF) << 8 | 0x400000);
    }
  }
  return bitmap;
}

bool SamePixels(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  // Comparing the sizes first also keeps the reads of b within its bounds.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

// A form (never shown: its surface is painted all the same) with one control on it that
// records every frame it composes.
struct Stage {
  // The form must stay ahead of the control: members are built in this order and destroyed in
  // reverse, so the form exists whenever the control does.
  ui::Form form;
  TVandriscreen control{&form};
  std::vector<int> frames;
  int completions = 0;

  // The handlers capture this, so a Stage must stay where it was built and not be copied or moved.
  // The style keeps the control's default unless a test sets one.
  explicit Stage(int width = 40, int height = 30) {
    form.SetBounds({0, 0, width, height});
    control.SetAlign(ui::ControlAlign::Client);
    control.SetDelay(0);
    // A test that assigns its own OnProgress replaces this recorder, and frames then stays empty
    // unless the new handler fills it.
    control.OnProgress = [this](TCustomVandriscreen& sender) {
      frames.push_back(sender.Progress());
    };
    control.OnComplete = [this](TCustomVandriscreen&) { ++completions; };
  }

  // With threading on, this returns while the run is still going and the frames arrive as the
  // caller pumps. With it off, the whole run happens inside Execute, unless it is held.
  void Show(const raster::Bitmap24& picture) {
    control.Picture().SetGraphic(picture);
    control.Execute();
  }

  bool WaitForCompletions(int count) {
    // Frames of a threaded run are composed on the window thread, so the wait has to pump instead
    // of blocking. Reaching more than count also ends it, which is why tests that care compare
    // completions exactly.
    return PumpUntil([&] { return completions >= count; }, 10000);
  }
};

std::vector<int> Ramp(int from, int step, int count) {
  std::vector<int> values;
  // The cap reproduces a last step that overshoots: from 30 in steps of 30, the fourth value is
  // 100 and not 120.
  for (int i = 0; i < count; ++i) values.push_back(std::min(from + step * i, 100));
  return values;
}

TEST(Vandriscreen, StartsWithTheDocumentedValues) {
  TVandriscreen control;
  EXPECT_EQ(control.Style(), 101);
  EXPECT_EQ(control.Step(), 4);
  EXPECT_EQ(control.Delay(), 30);
  EXPECT_EQ(control.BgMode(), bmTiled);
  EXPECT_TRUE(control.AutoSize());
  EXPECT_TRUE(control.Threaded());
  EXPECT_FALSE(control.Center() || control.Stretch() || control.StretchFine() ||
               control.Reverse() || control.Manual() || control.Busy());
  EXPECT_EQ(control.Width(), 100);
  EXPECT_EQ(control.Height(), 100);
  EXPECT_TRUE(control.ScreenBitmap().IsEmpty());
  EXPECT_TRUE(control.PaintBuffer().IsEmpty());
}

TEST(Vandriscreen, StepStaysWithinOneToHundred) {
  TVandriscreen control;
  // Both ends are clamped. A step of 0 becomes 1, since a run that advances by nothing would never
  // finish.
  const std::pair<int, int> cases[] = {{0, 1},     {1, 1},     {37, 37},
                                       {100, 100}, {101, 100}, {250, 100}};
  for (auto [given, read] : cases) {
    control.SetStep(static_cast<std::uint16_t>(given));
    EXPECT_EQ(control.Step(), read) << given;
  }
}

// A forward run takes the ceiling of 100 / Step frames, on the timing thread and in the loop
// alike; a reverse one the same frames backwards.
TEST(Vandriscreen, FramesOfATransitionInOrder) {
  struct Case {
    int step;
    bool reverse;
    bool threaded;
    std::vector<int> frames;
  };
  // Going back, preparing composes the new picture whole first.
  std::vector<int> backwardsBy10;
  for (int p = 100; p >= 0; p -= 10) backwardsBy10.push_back(p);
  // Step 30 doesn't divide 100, so the last advance is cut short: 90 + 30 is held at 100 going
  // forward, and 10 - 30 at 0 going back. The forward runs have no frame 0, because a fresh stage
  // has no old picture to compose.
  const Case cases[] = {
      {4, false, true, Ramp(4, 4, 25)},        {10, false, true, Ramp(10, 10, 10)},
      {4, false, false, Ramp(4, 4, 25)},       {10, false, false, Ramp(10, 10, 10)},
      {30, false, true, {30, 60, 90, 100}},    {10, true, true, backwardsBy10},
      {30, true, false, {100, 70, 40, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "step " << c.step << " reverse " << c.reverse << " threaded " << c.threaded);
    Stage stage;
    stage.control.SetStep(static_cast<std::uint16_t>(c.step));
    stage.control.SetReverse(c.reverse);
    stage.control.SetThreaded(c.threaded);
    stage.control.SetStyle(1);
    stage.Show(Solid(40, 30, Red));
    // For the loop cases the completion has already happened when Show returns, so this succeeds
    // at once.
    ASSERT_TRUE(stage.WaitForCompletions(1));
    EXPECT_EQ(stage.frames, c.frames);
    EXPECT_EQ(stage.completions, 1);
    EXPECT_FALSE(stage.control.Busy());
    EXPECT_FALSE(stage.control.AnimationThreadRunning());
  }
}

TEST(Vandriscreen, FramesAreComposedOnTheWindowThread) {
  Stage stage;
  std::vector<bool> onWindowThread;
  stage.control.OnProgress = [&](TCustomVandriscreen&) {
    onWindowThread.push_back(ui::Application::Instance().IsWindowThread());
  };
  stage.control.SetStep(25);
  stage.Show(Solid(40, 30, Red));
  ASSERT_TRUE(stage.WaitForCompletions(1));
  // Step 25 makes four frames, so this checks their number as well as their thread.
  EXPECT_EQ(onWindowThread, std::vector<bool>(4, true));
}

// The run ends on the new picture going forward and on the old snapshot going back.
TEST(Vandriscreen, LastFrameIsTheNewPictureOrWithReverseTheOldOne) {
  for (bool reverse : {false, true}) {
    Stage stage(40, 30);
    stage.control.SetStep(20);
    stage.control.SetColor(Green);
    // Painting before the run puts the control's Green into the paint buffer. That becomes the old
    // picture, which the reverse run must end on.
    stage.form.Update();
    stage.control.SetReverse(reverse);
    const raster::Bitmap24 picture = Pattern(40, 30, 3);
    stage.Show(picture);
    ASSERT_TRUE(stage.WaitForCompletions(1));
    EXPECT_TRUE(SamePixels(stage.control.ScreenBitmap(), reverse ? Solid(40, 30, Green) : picture))
        << "reverse " << reverse;
  }
}

TEST(Vandriscreen, TheFirstTransitionComposesNothingUntilTheFirstStep) {
  Stage stage;
  stage.control.SetManual(true);
  stage.Show(Solid(40, 30, Red));
  // The run counts as busy although no frame exists yet: neither a paint nor an earlier run came
  // before it, so there is no old picture to compose.
  EXPECT_TRUE(stage.control.Busy());
  EXPECT_EQ(stage.control.Progress(), 0);
  EXPECT_TRUE(stage.frames.empty());
}

TEST(Vandriscreen, SetProgressAboveHundredShowsTheWholeNewPicture) {
  Stage stage;
  stage.control.SetManual(true);
  stage.control.SetStyle(1);
  const raster::Bitmap24 picture = Pattern(40, 30, 9);
  stage.Show(picture);
  // The value is held at 100 and composed as a single frame, without the steps in between.
  stage.control.SetProgress(150);
  EXPECT_EQ(stage.control.Progress(), 100);
  EXPECT_EQ(stage.frames, std::vector<int>{100});
  EXPECT_TRUE(SamePixels(stage.control.ScreenBitmap(), picture));
  // Held: the caller drives it, nothing ends it but Stop.
  EXPECT_TRUE(stage.control.Busy());
  EXPECT_EQ(stage.completions, 0);
}

TEST(Vandriscreen, ExecuteWhileBusyIsIgnored) {
  Stage stage;
  stage.control.SetStep(10);
  stage.control.SetDelay(5);
  stage.Show(Solid(40, 30, Red));
  // The first run can't have finished here, because its frames need the window thread and nothing
  // has pumped since Show. The new graphic is accepted, but the run keeps composing from the
  // picture it took at Execute.
  stage.control.Picture().SetGraphic(Solid(40, 30, Blue));
  stage.control.Execute();
  ASSERT_TRUE(stage.WaitForCompletions(1));
  // The condition never holds, so this simply pumps for the full time and gives a wrongly started
  // second run the chance to show itself.
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(stage.frames, Ramp(10, 10, 10));
  EXPECT_EQ(stage.completions, 1);
  // The frames came from the first picture, not the second.
  EXPECT_EQ(stage.control.ScreenBitmap().Pixel(0, 0), Red);
}

TEST(Vandriscreen, ExecuteWithoutAPictureDoesNothing) {
  Stage stage;
  stage.control.Execute();
  EXPECT_FALSE(stage.control.Busy());
  EXPECT_FALSE(stage.control.AnimationThreadRunning());
}

TEST(Vandriscreen, StopEndsTheThreadWithoutCompletionAndTheNextRunWorks) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "loop");
    Stage stage;
    // A step of 1 means 100 frames, so the run is still far from its end when it is stopped around
    // the fifth.
    stage.control.SetStep(1);
    stage.control.SetDelay(10);
    stage.control.SetThreaded(threaded);
    if (!threaded) {
      // The loop runs inside Execute: stop it from a frame, as a window handler would.
      stage.control.OnProgress = [&](TCustomVandriscreen& sender) {
        stage.frames.push_back(sender.Progress());
        if (sender.Progress() == 5) sender.Stop();
      };
    }
    stage.Show(Solid(40, 30, Red));
    if (threaded) {
      // In threaded mode the stop comes from outside a frame, once some have been composed; more
      // than five may have arrived by then.
      ASSERT_TRUE(PumpUntil([&] { return stage.frames.size() >= 5; }));
      stage.control.Stop();
    }
    EXPECT_FALSE(stage.control.Busy());
    EXPECT_FALSE(stage.control.Stopping());
    EXPECT_FALSE(stage.control.AnimationThreadRunning());
    // Taken after Stop and compared again after pumping, to prove that no frame left in the queue
    // is composed late.
    const std::size_t framesAtStop = stage.frames.size();
    const int progressAtStop = stage.control.Progress();
    EXPECT_LT(progressAtStop, 100);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(stage.frames.size(), framesAtStop);
    EXPECT_EQ(stage.control.Progress(), progressAtStop);
    EXPECT_EQ(stage.completions, 0);

    stage.control.OnProgress = [&](TCustomVandriscreen& sender) {
      stage.frames.push_back(sender.Progress());
    };
    stage.control.SetStep(50);
    stage.control.SetDelay(0);
    stage.frames.clear();
    stage.Show(Solid(40, 30, Blue));
    ASSERT_TRUE(stage.WaitForCompletions(1));
    // Unlike a first run, this one begins with 0: the stopped run left a picture, which Execute
    // composes as the old one before the first step.
    EXPECT_EQ(stage.frames, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(stage.control.ScreenBitmap().Pixel(0, 0), Blue);
  }
}

TEST(Vandriscreen, StopWhileIdleDoesNothing) {
  Stage stage;
  // Stop must not report a completion when there was no run to end.
  stage.control.Stop();
  EXPECT_FALSE(stage.control.Busy());
  EXPECT_EQ(stage.completions, 0);
}

TEST(Vandriscreen, StyleZeroShowsTheNewPictureAtTheFirstFrameAndEnds) {
  Stage stage;
  stage.control.SetStyle(0);
  const raster::Bitmap24 picture = Pattern(40, 30, 1);
  stage.Show(picture);
  ASSERT_TRUE(stage.WaitForCompletions(1));
  EXPECT_EQ(stage.frames, std::vector<int>{100});
  EXPECT_TRUE(SamePixels(stage.control.ScreenBitmap(), picture));
}

// A reverse run never reaches 0 when every frame jumps to the end; it ends at the first
// advance instead.
TEST(Vandriscreen, StyleZeroInReverseEndsAtTheFirstAdvance) {
  Stage stage;
  stage.control.SetStyle(0);
  stage.control.SetReverse(true);
  stage.Show(Solid(40, 30, Red));
  ASSERT_TRUE(stage.WaitForCompletions(1));
  // The first 100 comes from preparing, which composes the new picture whole, and the second from
  // the first advance, which style 0 sends to the end again.
  EXPECT_EQ(stage.frames, (std::vector<int>{100, 100}));
  EXPECT_EQ(stage.completions, 1);
}

TEST(Vandriscreen, ManualHoldsTheRunAndReleasingItGoesOn) {
  Stage stage;
  stage.control.SetStep(25);
  stage.control.SetManual(true);
  stage.Show(Solid(40, 30, Red));
  // While the run is held, each SetProgress composes one frame at the given value.
  stage.control.SetProgress(50);
  EXPECT_EQ(stage.frames, std::vector<int>{50});
  // The run resumes from the 50 set by hand, not from the start, so two steps of 25 remain.
  stage.control.SetManual(false);
  ASSERT_TRUE(stage.WaitForCompletions(1));
  EXPECT_EQ(stage.frames, (std::vector<int>{50, 75, 100}));
}

TEST(Vandriscreen, ClearForgetsTheShownPictureOnlyWhenIdle) {
  Stage stage;
  stage.control.SetManual(true);
  stage.Show(Solid(40, 30, Red));
  // A held run is still busy, so this call leaves the bitmap alone. After Stop the same call
  // empties it.
  stage.control.Clear();
  EXPECT_FALSE(stage.control.ScreenBitmap().IsEmpty());
  stage.control.Stop();
  stage.control.Clear();
  EXPECT_TRUE(stage.control.ScreenBitmap().IsEmpty());
}

}  // namespace
