#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "package/package.h"
#include "settings/saver_setting.h"
#include "show/fullscreen_form.h"
#include "show/run_vandriscreen.h"
#include "show/show_history.h"
#include "support/bmp_file.h"
#include "support/show_globals.h"
#include "support/temp_env.h"
#include "support/x_display.h"
#include "util/random.h"
#include "util/run_state.h"

namespace {

TEST(ShowHistoryTest, KeepsTheLatestFiftyAndWalksBackAndForth) {
  ShowHistory history;
  EXPECT_FALSE(history.Back());
  for (int i = 0; i < 60; ++i) history.Drawn({i, "p" + std::to_string(i)});
  EXPECT_EQ(history.LatestIndex(-1), 59);
  EXPECT_FALSE(history.Forward());
  std::vector<int> back;
  while (const auto entry = history.Back()) back.push_back(entry->Index);
  ASSERT_EQ(back.size(), ShowHistory::Capacity - 1);
  EXPECT_EQ(back.front(), 58);
  EXPECT_EQ(back.back(), 10);
  ASSERT_NE(history.PeekForward(), nullptr);
  EXPECT_EQ(history.PeekForward()->Index, 11);
  EXPECT_EQ(history.Forward()->File, "p11");
  // A picture drawn while standing inside the history still joins at the end.
  history.Drawn({7, "p7"});
  EXPECT_EQ(history.Back()->Index, 59);
}

// A 320x240 show of four pictures of one colour each. Pictures are decoded on a worker and the
// loop finishes a tick or step when its picture is ready; the component runs its transitions on
// this thread. The interval timer never fires by itself: the tests call its tick.
class ShowSteeringTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    SaverSetting.useeffects.reset();
    SaverSetting.useeffects.set(1);  // a transition of ten frames
    SaverSetting.Position = 0;
    SaverSetting.ImageSequence = 0;
    SaverSetting.EffectSpeed2 = 1;
    SaverSetting.ImageInterval = 4;
    for (std::size_t i = 0; i < std::size(Colours); ++i) {
      const std::string path = env_.Path("p" + std::to_string(i) + ".bmp");
      ASSERT_TRUE(WriteSolidBmp(path, 320, 240, Colours[i]));
      SaverSetting.PictureList.push_back(path);
    }
    window_.Create();
    window_.SetBounds({0, 0, 320, 240});
  }
  void TearDown() override {
    if (IsSkipped()) return;
    driver_.reset();
    display_.reset();
    window_.Close();
  }

  TRunVandriscreen& Start() {
    driver_ = std::make_unique<TRunVandriscreen>(window_, display_, false, 1, false, false);
    display_->SetThreaded(false);
    return *driver_;
  }

  // A tick, or a step by key, to the end of its transition.
  void Settled() { ASSERT_TRUE(PumpUntil([this] { return !driver_->Loading(); }, 20000)); }
  void Tick() {
    driver_->TimerTick();
    Settled();
  }
  void Next() {
    driver_->StepNext();
    Settled();
  }
  void Previous() {
    driver_->StepPrevious();
    Settled();
  }

  // The index of the picture on screen, read from the middle of the component's frame.
  int Shown() const {
    const raster::Bitmap24& frame = display_->ScreenBitmap();
    if (frame.IsEmpty()) return -1;
    const raster::Color colour = frame.Pixel(frame.Width() / 2, frame.Height() / 2);
    for (std::size_t i = 0; i < std::size(Colours); ++i) {
      if (Colours[i] == colour) return static_cast<int>(i);
    }
    return -2;
  }

  static constexpr raster::Color Colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
  ScopedShowGlobals globals_;
  TempEnv env_;
  ui::Form window_;
  std::unique_ptr<TVandriscreen> display_;
  std::unique_ptr<TRunVandriscreen> driver_;
};

DISPLAY_SUITE(ShowSteeringTest);

// Whatever the order, stepping back shows the pictures before in reverse, stepping on (by key
// or by the timer) returns along them, and the pictures drawn after that follow the same order
// as a show nobody steered.
TEST_P(ShowSteeringTest, StepsWalkTheHistoryAndLeaveTheOrderAlone) {
  SaverSetting.ImageSequence = static_cast<std::uint8_t>(GetParam());
  // No effect to draw: the random numbers all go to the order.
  SaverSetting.useeffects.reset();
  std::vector<int> unsteered;
  {
    ScopedRandomSeed seed(1234);
    Start();
    for (int tick = 0; tick < 8; ++tick) {
      Tick();
      unsteered.push_back(Shown());
    }
    driver_.reset();
  }
  ScopedRandomSeed seed(1234);
  TRunVandriscreen& driver = Start();
  std::vector<int> drawn;
  for (int tick = 0; tick < 3; ++tick) {
    Tick();
    drawn.push_back(Shown());
  }
  Previous();
  EXPECT_EQ(Shown(), drawn[1]);
  EXPECT_EQ(driver.IntervalTimer.Interval(), 4000u);
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
  Previous();
  EXPECT_EQ(Shown(), drawn[0]);
  Previous();  // nothing before the first picture
  EXPECT_EQ(Shown(), drawn[0]);
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
  Next();
  EXPECT_EQ(Shown(), drawn[1]);
  Tick();
  EXPECT_EQ(Shown(), drawn[2]);
  for (int step = 3; step < 8; ++step) {
    if (step % 2) {
      Next();
    } else {
      Tick();
    }
    drawn.push_back(Shown());
  }
  EXPECT_EQ(drawn, unsteered);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ShowSteeringTest, ::testing::Values(0, 1, 2));

TEST_F(ShowSteeringTest, KeysBeforeTheFirstPictureDoNothing) {
  TRunVandriscreen& driver = Start();
  Next();
  Previous();
  driver.TogglePause();
  EXPECT_EQ(Shown(), -1);
  EXPECT_FALSE(driver.Paused());
  EXPECT_EQ(driver.IntervalTimer.Interval(), 100u);
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
}

TEST_F(ShowSteeringTest, PauseHoldsThePictureUntilPressedAgain) {
  TRunVandriscreen& driver = Start();
  Tick();
  driver.TogglePause();
  EXPECT_TRUE(driver.Paused());
  EXPECT_FALSE(driver.IntervalTimer.Enabled());
  // Stepping while held shows the next picture, and that one is held too.
  Next();
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(driver.IntervalTimer.Enabled());
  Previous();
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(driver.IntervalTimer.Enabled());
  driver.TogglePause();
  EXPECT_FALSE(driver.Paused());
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
  EXPECT_EQ(driver.IntervalTimer.Interval(), 4000u);
}

// Keys pressed while a transition runs: it runs to its last frame, then one step follows.
TEST_F(ShowSteeringTest, PressesDuringATransitionMakeOneStepAfterIt) {
  const struct {
    const char* Name;
    std::vector<int> Keys;  // +1 next, -1 previous, 0 pause
    int ShownAfter;
    bool Paused;
  } cases[] = {
      {"three nexts", {1, 1, 1}, 3, false},
      {"next then previous", {1, -1}, 1, false},
      {"previous then pause", {-1, 0}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRunVandriscreen& driver = Start();
    Tick();
    Tick();
    int frames = 0;
    bool busyAtPress = false;
    display_->OnProgress = [&](TCustomVandriscreen&) {
      if (++frames != 3) return;
      busyAtPress = display_->Busy();
      for (int key : c.Keys) {
        if (key > 0) driver.StepNext();
        if (key < 0) driver.StepPrevious();
        if (key == 0) driver.TogglePause();
      }
    };
    Tick();  // the third picture, with keys pressed on its third frame
    display_->OnProgress = nullptr;
    EXPECT_TRUE(busyAtPress) << "the keys came after the transition";
    EXPECT_EQ(Shown(), 2) << "the transition ran to its end";
    EXPECT_EQ(driver.IntervalTimer.Interval(), 10u);
    ASSERT_TRUE(driver.IntervalTimer.Enabled());
    Tick();  // the step, soon after
    EXPECT_EQ(Shown(), c.ShownAfter);
    EXPECT_EQ(driver.Paused(), c.Paused);
    EXPECT_EQ(driver.IntervalTimer.Enabled(), !c.Paused);
    EXPECT_EQ(driver.IntervalTimer.Interval(), 4000u);
    driver_.reset();
  }
}

// The show window with steering on: Space holds the show and puts the mark over the picture's
// corner; it goes after its time and the corner shows the picture again, and a second Space
// lets the show run on.
TEST_F(ShowSteeringTest, SpaceHoldsTheShowAndItsMarkGoesAfterItsTime) {
  SaverSetting.SteeringKeys = true;
  SaverSetting.ImageSize = 2;  // the picture fills the screen, corners too
  HostWindow = 0;
  TFullscreenForm form;
  form.Create();
  form.Show();
  TRunVandriscreen& driver = *form.ShowDriver();
  driver.Display->SetThreaded(false);
  driver.TimerTick();
  ASSERT_TRUE(PumpUntil([&driver] { return !driver.Loading(); }, 20000));
  form.Update();
  const raster::Rect corner{0, 0, 200, 80};
  auto cornerPixels = [&form, &corner] {
    std::vector<raster::Color> pixels;
    for (int y = corner.Top; y < corner.Bottom; ++y) {
      for (int x = corner.Left; x < corner.Right; ++x) pixels.push_back(form.Surface().Pixel(x, y));
    }
    return pixels;
  };
  const std::vector<raster::Color> before = cornerPixels();
  auto press = [&form](int key) {
    ui::Message message{ui::MessageKind::KeyDown, key, 0, 0, form.Handle()};
    bool handled = false;
    form.ApplicationEvents1Message(message, handled);
  };

  press(ui::KeySpace);
  form.Update();
  EXPECT_TRUE(driver.Paused());
  EXPECT_FALSE(driver.IntervalTimer.Enabled());
  ASSERT_TRUE(form.PausedMark().Visible());
  EXPECT_TRUE(form.PausedMark().HideTimer.Enabled());
  const std::vector<raster::Color> marked = cornerPixels();
  EXPECT_NE(std::count(marked.begin(), marked.end(), 0xFFFFFFu), 0) << "no text in the corner";
  EXPECT_NE(marked, before);

  form.PausedMark().HideTimer.OnTimer();
  form.Update();
  EXPECT_FALSE(form.PausedMark().Visible());
  EXPECT_EQ(cornerPixels(), before);
  EXPECT_TRUE(driver.Paused()) << "the mark goes, the hold stays";

  press(ui::KeySpace);
  EXPECT_FALSE(driver.Paused());
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
  form.Close();
}

}  // namespace
