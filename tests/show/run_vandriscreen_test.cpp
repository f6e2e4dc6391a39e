#include "show/run_vandriscreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/media_list.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "settings/saver_setting.h"
#include "support/bmp_file.h"
#include "support/crafted_jpeg.h"
#include "support/show_globals.h"
#include "support/temp_env.h"
#include "support/x_display.h"
#include "util/random.h"

namespace {

DISPLAY_SUITE(RunVandriscreenTest);

constexpr raster::Color kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr raster::Color kYellow = 0x00FFFF;

// A show window of 320x240 with pictures of one colour each in a private folder. The component
// runs its transitions in a loop on this thread, so a tick has finished its transition when
// Tick returns; no test waits for a clock.
class RunVandriscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    SaverSetting.useeffects.reset();  // effect 0: every picture is shown at once
    SaverSetting.Position = 0;
    SaverSetting.ImageSequence = 0;
    SaverSetting.EffectSpeed2 = 1;  // ten frames of at least a millisecond
    window_.Create();
    window_.SetBounds({0, 0, 320, 240});
  }
  void TearDown() override {
    if (IsSkipped()) return;
    driver_.reset();
    display_.reset();
    window_.Close();
  }

  std::string Picture(const std::string& name, raster::Color color, int width = 160,
                      int height = 120) {
    const std::string path = env_.Path(name);
    EXPECT_TRUE(WriteSolidBmp(path, width, height, color));
    return path;
  }

  void Document(const std::string& text) { SettingsIni->LoadFromText(text); }

  TRunVandriscreen& Start(bool isPreview = false) {
    driver_ = std::make_unique<TRunVandriscreen>(window_, display_, false, 1, false, isPreview);
    display_->SetThreaded(false);
    return *driver_;
  }

  // One tick to its end: its picture is decoded on a worker, and the loop finishes the tick
  // when the picture is ready.
  void Tick() {
    driver_->TimerTick();
    ASSERT_TRUE(PumpUntil([this] { return !driver_->Loading(); }, 20000));
  }

  // Waits until the picture ahead has been loaded, as it is by the end of an interval.
  void WaitForPrefetch() {
    for (int wait = 0; wait < 1000 && !driver_->Prefetch.Ready(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(driver_->Prefetch.Ready());
  }

  // Writes a picture of the same size over the file, its time of last write moved on by
  // `later` (zero: as if the file had not been written at all).
  void Rewrite(const std::string& path, const std::string& bytes,
               std::chrono::seconds later = std::chrono::seconds(1)) {
    const auto written = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(path, written + later);
  }

  // The colour the component shows in the middle of the window.
  raster::Color Shown() const {
    const raster::Bitmap24& frame = display_->ScreenBitmap();
    return frame.IsEmpty() ? 0xFFFFFFFF : frame.Pixel(frame.Width() / 2, frame.Height() / 2);
  }

  ScopedShowGlobals globals_;
  TempEnv env_;
  ui::Form window_;
  std::unique_ptr<TVandriscreen> display_;
  std::unique_ptr<TRunVandriscreen> driver_;
};

}  // namespace

TEST(EffectTimingTest, SpeedsGiveStepAndDelay) {
  const struct {
    int Speed, Step, Delay;
  } cases[] = {{1, 10, 1}, {2, 6, 20}, {3, 4, 30}, {4, 2, 30}, {5, 1, 30}, {0, 4, 30}, {9, 4, 30}};
  for (const auto& c : cases) {
    EXPECT_EQ(EffectTimingOf(c.Speed).Step, c.Step) << c.Speed;
    EXPECT_EQ(EffectTimingOf(c.Speed).Delay, c.Delay) << c.Speed;
  }
}

TEST_F(RunVandriscreenTest, InOrderShowsEveryPictureInTurnAndWaitsItsIntervalAfterTheTransition) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen),
                              Picture("c.bmp", kBlue)};
  SaverSetting.ImageSequence = 0;
  SaverSetting.ImageInterval = 4;
  TRunVandriscreen& driver = Start();
  EXPECT_EQ(driver.IntervalTimer.Interval(), 100u);
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
  EXPECT_TRUE(driver.FirstTick);

  const raster::Color colours[] = {kRed, kGreen, kBlue};
  for (int tick = 0; tick < 6; ++tick) {
    Tick();
    EXPECT_EQ(driver.CurrentIndex, tick % 3);
    EXPECT_EQ(Shown(), colours[tick % 3]) << tick;
    // The transition has ended: the timer runs again, for the picture's interval.
    EXPECT_TRUE(driver.IntervalTimer.Enabled());
    EXPECT_EQ(driver.IntervalTimer.Interval(), 4000u);
    EXPECT_FALSE(driver.FirstTick);
  }
}

TEST_F(RunVandriscreenTest, ShuffleRepeatsOnePictureAndAlternatesTwo) {
  SaverSetting.ImageSequence = 1;
  SaverSetting.PictureList = {Picture("only.bmp", kRed)};
  TRunVandriscreen& driver = Start();
  SetRandomState(11);
  for (int tick = 0; tick < 5; ++tick) {
    Tick();
    EXPECT_EQ(driver.CurrentIndex, 0);
  }
  SaverSetting.PictureList.push_back(Picture("other.bmp", kGreen));
  int previous = driver.CurrentIndex;
  for (int tick = 0; tick < 20; ++tick) {
    Tick();
    EXPECT_NE(driver.CurrentIndex, previous) << tick;
    previous = driver.CurrentIndex;
  }
}

TEST_F(RunVandriscreenTest, IntelligentRandomFollowsTheShuffledListAndRepeatsItsOrder) {
  for (int i = 0; i < 5; ++i) {
    SaverSetting.PictureList.push_back(Picture("p" + std::to_string(i) + ".bmp", 0x101010 * i));
  }
  SaverSetting.ImageSequence = 2;
  SetRandomState(5);
  ShuffleList(SaverSetting.PictureList);
  TRunVandriscreen& driver = Start();
  std::vector<std::string> shown;
  for (int tick = 0; tick < 10; ++tick) {
    Tick();
    shown.push_back(driver.CurrentFile);
  }
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 5).size(), 5u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
            std::vector<std::string>(shown.begin() + 5, shown.end()));
}

TEST_F(RunVandriscreenTest, PerPictureKeysDropBracketsForEffectsAndIntervalsButNotCaptions) {
  SaverSetting.PictureList = {Picture("photo[1].bmp", kRed)};
  SaverSetting.Position = 1;
  SaverSetting.useeffects = ParseStyleList("7,");
  Document(
      "[effects]\nphoto1.bmp=0,\n[intervals]\nPHOTO1.BMP=7\n[captions]\nphoto[1].bmp=Harbour\n");
  TRunVandriscreen& driver = Start();
  Tick();
  EXPECT_EQ(driver.Display->Style(), 0);
  EXPECT_EQ(driver.IntervalTimer.Interval(), 7000u);
  EXPECT_EQ(driver.Display->CaptionText, "Harbour");
}

TEST_F(RunVandriscreenTest, EffectsComeFromTheAllowedSetOnly) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen)};
  SaverSetting.ImageSequence = 1;
  SaverSetting.useeffects = ParseStyleList("3,9,");
  Document("[effects]\nb.bmp=0,\n");
  TRunVandriscreen& driver = Start();
  std::set<int> fromDefault, fromEntry;
  for (int tick = 0; tick < 40; ++tick) {
    Tick();
    (driver.CurrentIndex == 0 ? fromDefault : fromEntry).insert(driver.Display->Style());
  }
  EXPECT_EQ(fromDefault, (std::set<int>{3, 9}));
  EXPECT_EQ(fromEntry, std::set<int>{0});
}

TEST_F(RunVandriscreenTest, ABadIntervalCountsAsTheImageInterval) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen)};
  SaverSetting.ImageInterval = 5;
  Document("[intervals]\na.bmp=soon\nb.bmp=0\n");
  TRunVandriscreen& driver = Start();
  Tick();
  EXPECT_EQ(driver.IntervalTimer.Interval(), 5000u);
  Tick();
  EXPECT_EQ(driver.IntervalTimer.Interval(), 0u);
}

TEST_F(RunVandriscreenTest, TheSplashComesFirstWithoutEffectAndTheListFollows) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed)};
  SaverSetting.useeffects = ParseStyleList("12,");
  SaverSetting.ShowSplash = true;
  SaverSetting.SplashImage = Picture("splash.bmp", kYellow);
  TRunVandriscreen& driver = Start();
  Tick();
  EXPECT_EQ(driver.CurrentIndex, -1);
  EXPECT_EQ(driver.Display->Style(), 0);
  EXPECT_EQ(Shown(), kYellow);
  EXPECT_FALSE(driver.FirstTick);
  Tick();
  EXPECT_EQ(driver.CurrentIndex, 0);
  EXPECT_EQ(driver.Display->Style(), 12);
}

TEST_F(RunVandriscreenTest, CaptionsFallBackToTheFileNameWithoutExtension) {
  SaverSetting.PictureList = {Picture("Sunset.beach.bmp", kRed)};
  SaverSetting.Position = 3;
  TRunVandriscreen& driver = Start();
  Tick();
  EXPECT_EQ(driver.Display->CaptionText, "Sunset.beach");

  SaverSetting.ForceHide = true;
  Tick();
  EXPECT_EQ(driver.Display->CaptionText, "");
}

TEST_F(RunVandriscreenTest, NoCaptionsInThePreview) {
  SaverSetting.PictureList = {Picture("Sunset.bmp", kRed)};
  SaverSetting.Position = 3;
  TRunVandriscreen& driver = Start(true);
  EXPECT_TRUE(driver.Display->PreviewMode);
  Tick();
  EXPECT_EQ(driver.Display->CaptionText, "");
}

TEST_F(RunVandriscreenTest, ScrambledPicturesAreShownAndTheirPlainCopyRemoved) {
  raster::Bitmap24 green(80, 60);
  green.Fill(kGreen);
  std::string bytes = BmpBytes(green);
  for (char& b : bytes) b = static_cast<char>(255 - static_cast<unsigned char>(b));
  const std::string stored = env_.Path("secret.bmp");
  std::ofstream(stored, std::ios::binary) << bytes;
  SaverSetting.PictureList = {stored};
  SaverSetting.ImageEncrypt = true;
  Start();
  SaverSetting.TempImageFile = env_.Path("tempimagefile");
  Tick();
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_FALSE(os::FileExists(env_.Path("tempimagefile.bmp")));
}

TEST_F(RunVandriscreenTest, AnUnreadablePictureShowsThePreviousOneAgainAndTheShowGoesOn) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed), env_.Path("gone.bmp")};
  TRunVandriscreen& driver = Start();
  Tick();
  Tick();
  EXPECT_EQ(driver.CurrentIndex, 1);
  EXPECT_EQ(Shown(), kRed);
  EXPECT_TRUE(driver.IntervalTimer.Enabled());
}

TEST_F(RunVandriscreenTest, AnEmptyListStartsNothing) {
  TRunVandriscreen& driver = Start();
  Tick();
  EXPECT_TRUE(driver.FirstTick);
  EXPECT_FALSE(driver.IntervalTimer.Enabled());
  EXPECT_TRUE(driver.Display->ScreenBitmap().IsEmpty());
}

namespace {

// What one tick shows: the picture, its effect and caption, its interval and the frame.
struct TickRecord {
  std::string File;
  int Style;
  std::string Caption;
  unsigned Interval;
  raster::Bitmap24 Frame;
};

bool SameFrames(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

// Pictures of several sizes, placed at random, captioned, with random effects: every random
// draw of a tick happens in the same order whether the picture was loaded ahead or not.
TEST_F(RunVandriscreenTest, EveryOrderShowsTheSameWithAndWithoutLoadingAhead) {
  const std::vector<std::string> pictures = {
      Picture("a.bmp", kRed, 400, 300), Picture("b.bmp", kGreen, 100, 200),
      Picture("c.bmp", kBlue, 160, 120), Picture("d.bmp", kYellow, 320, 100)};
  SaverSetting.useeffects = ParseStyleList("3,53,128,150,");
  SaverSetting.RandomPosition = true;
  SaverSetting.Position = 1;
  SaverSetting.ShowSplash = true;
  Document("[captions]\nc.bmp=Harbour\n[intervals]\nd.bmp=9\n");
  for (int order : {0, 1, 2}) {
    TStringList list = pictures;
    if (order == 2) ShuffleList(list);
    std::vector<TickRecord> runs[2];
    for (bool ahead : {true, false}) {
      SaverSetting.ImageSequence = order;
      SaverSetting.PictureList = list;
      SaverSetting.SplashImage = Picture("splash.bmp", 0x808080, 120, 90);
      SetRandomState(1234);
      driver_.reset();
      display_.reset();
      TRunVandriscreen& driver = Start();
      driver.LoadAhead = ahead;
      for (int tick = 0; tick < 10; ++tick) {
        Tick();
        runs[ahead].push_back({driver.CurrentFile, driver.Display->Style(),
                               driver.Display->CaptionText, driver.IntervalTimer.Interval(),
                               driver.Display->ScreenBitmap()});
      }
    }
    for (std::size_t tick = 0; tick < runs[0].size(); ++tick) {
      const TickRecord &with = runs[1][tick], &without = runs[0][tick];
      EXPECT_EQ(with.File, without.File) << order << " " << tick;
      EXPECT_EQ(with.Style, without.Style) << order << " " << tick;
      EXPECT_EQ(with.Caption, without.Caption) << order << " " << tick;
      EXPECT_EQ(with.Interval, without.Interval) << order << " " << tick;
      EXPECT_TRUE(SameFrames(with.Frame, without.Frame)) << order << " " << tick;
    }
  }
}

TEST_F(RunVandriscreenTest, TheNextPictureIsLoadedDuringTheIntervalAndShownByItsTick) {
  const std::string b = Picture("b.bmp", kGreen);
  SaverSetting.PictureList = {Picture("a.bmp", kRed), b};
  Start();
  Tick();
  WaitForPrefetch();
  // Other pixels behind an unchanged size and time of last write: only a picture loaded ahead
  // can still be green.
  raster::Bitmap24 blue(160, 120);
  blue.Fill(kBlue);
  Rewrite(b, BmpBytes(blue), std::chrono::seconds(0));
  Tick();
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(RunVandriscreenTest, AFileReplacedDuringTheIntervalShowsItsNewContent) {
  const std::string b = Picture("b.bmp", kGreen);
  SaverSetting.PictureList = {Picture("a.bmp", kRed), b};
  Start();
  Tick();
  WaitForPrefetch();
  raster::Bitmap24 blue(160, 120);
  blue.Fill(kBlue);
  Rewrite(b, BmpBytes(blue));
  Tick();
  EXPECT_EQ(Shown(), kBlue);
}

TEST_F(RunVandriscreenTest, APictureThatFailedAheadIsLoadedAgainAtItsTick) {
  raster::Bitmap24 green(160, 120);
  green.Fill(kGreen);
  const std::string good = BmpBytes(green);
  // The same number of bytes, none of them a bitmap.
  const std::string b = env_.Path("b.bmp");
  std::ofstream(b, std::ios::binary) << std::string(good.size(), 'x');
  SaverSetting.PictureList = {Picture("a.bmp", kRed), b};
  Start();
  Tick();
  WaitForPrefetch();
  // Mended behind the same size and time of last write: the tick must read it itself.
  Rewrite(b, good, std::chrono::seconds(0));
  Tick();
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(RunVandriscreenTest, AResizedWindowGetsThePictureFittedToItsNewSize) {
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen, 640, 480)};
  TRunVandriscreen& driver = Start();
  Tick();
  WaitForPrefetch();
  window_.SetBounds({0, 0, 200, 150});
  // The component follows the window when the loop hands it the new size.
  ASSERT_TRUE(PumpUntil([&driver] { return driver.Display->Width() == 200; }));
  Tick();
  EXPECT_EQ(driver.Display->Picture().Width(), 200);
  EXPECT_EQ(driver.Display->Picture().Height(), 150);
}

TEST_F(RunVandriscreenTest, EveryEdgeOfTheAllowedSetReachesTheTransition) {
  struct Case {
    const char* What;
    const char* Default;  // useeffects
    const char* Entry;    // the picture's "effects" entry; nullptr for none
    bool GlobalOnly;
    std::set<int> Styles;  // every style the ticks may give, each of them seen
  };
  const Case cases[] = {
      {"the first style alone", "1,", nullptr, false, {1}},
      {"the last style alone", "172,", nullptr, false, {172}},
      {"the first and the last", "1,172,", nullptr, false, {1, 172}},
      {"an entry of the first style", "50,", "1,", false, {1}},
      {"an entry of the last style", "50,", "172,", false, {172}},
      {"an entry ignored for the global set", "50,", "172,", true, {50}},
      {"an empty default", "", nullptr, false, {0}},
      {"an entry of style 0 only", "50,", "0,", false, {0}},
      {"an entry past the last style", "50,", "173,175,", false, {0}},
      {"an entry of no numbers", "50,", "fade,", false, {0}},
  };
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SaverSetting.useeffects = ParseStyleList(c.Default);
    SettingsIni = std::make_unique<TIniFile>();
    if (c.Entry) Document(std::string("[effects]\na.bmp=") + c.Entry + "\nb.bmp=" + c.Entry + "\n");
    driver_.reset();
    display_.reset();
    driver_ = std::make_unique<TRunVandriscreen>(window_, display_, c.GlobalOnly, 1, false, false);
    display_->SetThreaded(false);
    std::set<int> styles;
    for (int tick = 0; tick < 30; ++tick) {
      Tick();
      styles.insert(driver_->Display->Style());
    }
    EXPECT_EQ(styles, c.Styles);
  }
}

// The old picture of a transition, held before its first frame: what the tick starts from.
TEST_F(RunVandriscreenTest, ClearOldImageDecidesWhetherATransitionStartsFromThePreviousPicture) {
  constexpr raster::Color kBackground = 0x603010;
  SaverSetting.PictureList = {Picture("a.bmp", kRed), Picture("b.bmp", kGreen)};
  SaverSetting.BackgroundColor = kBackground;
  SaverSetting.useeffects = ParseStyleList("5,");
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "ClearOldImage" : "without ClearOldImage");
    SaverSetting.ClearOldImage = clear;
    driver_.reset();
    display_.reset();
    TRunVandriscreen& driver = Start();
    Tick();
    ASSERT_EQ(Shown(), kRed);
    driver.Display->SetManual(true);
    Tick();
    const raster::Bitmap24& start = driver.Display->ScreenBitmap();
    ASSERT_EQ(start.Width(), 160);
    ASSERT_EQ(start.Height(), 120);
    int red = 0, background = 0;
    for (int y = 0; y < start.Height(); ++y) {
      for (int x = 0; x < start.Width(); ++x) {
        red += start.Pixel(x, y) == kRed;
        background += start.Pixel(x, y) == kBackground;
      }
    }
    EXPECT_EQ(red, clear ? 0 : 160 * 120);
    EXPECT_EQ(background, clear ? 160 * 120 : 0);
  }
}

// A smaller next picture gets a margin, so its transition starts from all of the previous one
// and replaces all of it.
TEST_F(RunVandriscreenTest, TheTransitionCoversAPreviousPictureLargerOnEitherSide) {
  constexpr raster::Color kBackground = 0x603010;
  SaverSetting.BackgroundColor = kBackground;
  SaverSetting.useeffects = ParseStyleList("5,");
  const struct {
    const char* What;
    int Width, Height;
  } cases[] = {{"narrower", 100, 120},
               {"lower", 160, 80},
               {"both", 100, 80},
               {"narrower but higher", 100, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    SaverSetting.PictureList = {Picture("a.bmp", kRed),
                                Picture("b.bmp", kGreen, c.Width, c.Height)};
    driver_.reset();
    display_.reset();
    TRunVandriscreen& driver = Start();
    Tick();
    driver.Display->SetManual(true);
    Tick();
    // Held before its first frame: the old picture is there whole.
    const raster::Bitmap24& start = driver.Display->ScreenBitmap();
    int red = 0;
    for (int y = 0; y < start.Height(); ++y) {
      for (int x = 0; x < start.Width(); ++x) red += start.Pixel(x, y) == kRed;
    }
    EXPECT_EQ(red, 160 * 120);
    // The new picture's place holds all of the old one's, so its last frame replaces it.
    const raster::Rect place = driver.Display->PictureRect();
    const raster::Rect old{80, 60, 240, 180};
    EXPECT_EQ(place.United(old), place);
  }
}

// Each thing the picture loaded ahead was made from, changed on its own during the interval,
// makes the tick load the file again. The file's pixels change behind an unchanged size and
// time, so the picture shows whether it was loaded again.
TEST_F(RunVandriscreenTest, EachChangeOfWhatThePictureAheadWasMadeFromLoadsItAgain) {
  raster::Bitmap24 blue(160, 120);
  blue.Fill(kBlue);
  raster::Bitmap24 smallBlue(120, 90);
  smallBlue.Fill(kBlue);
  const struct {
    const char* What;
    std::function<void(const std::string&)> Change;
    raster::Color Expected;
  } cases[] = {
      {"nothing", [&](const std::string& b) { Rewrite(b, BmpBytes(blue), {}); }, kGreen},
      {"the file's size", [&](const std::string& b) { Rewrite(b, BmpBytes(smallBlue), {}); },
       kBlue},
      {"the file's time", [&](const std::string& b) { Rewrite(b, BmpBytes(blue)); }, kBlue},
      {"the window's width",
       [&](const std::string& b) {
         Rewrite(b, BmpBytes(blue), {});
         window_.SetBounds({0, 0, 300, 240});
         ASSERT_TRUE(PumpUntil([this] { return display_->Width() == 300; }));
       },
       kBlue},
      {"the window's height",
       [&](const std::string& b) {
         Rewrite(b, BmpBytes(blue), {});
         window_.SetBounds({0, 0, 320, 200});
         ASSERT_TRUE(PumpUntil([this] { return display_->Height() == 200; }));
       },
       kBlue},
      {"the size mode",
       [&](const std::string& b) {
         Rewrite(b, BmpBytes(blue), {});
         display_->SizeMode = smStretchToScreen;
       },
       kBlue},
      {"the background colour",
       [&](const std::string& b) {
         Rewrite(b, BmpBytes(blue), {});
         display_->SetColor(0x102030);
       },
       kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    window_.SetBounds({0, 0, 320, 240});
    driver_.reset();
    display_.reset();
    const std::string b = Picture("b.bmp", kGreen);
    SaverSetting.PictureList = {Picture("a.bmp", kRed), b};
    Start();
    ASSERT_TRUE(
        PumpUntil([this] { return display_->Width() == 320 && display_->Height() == 240; }));
    Tick();
    WaitForPrefetch();
    c.Change(b);
    Tick();
    EXPECT_EQ(Shown(), c.Expected);
  }
}

// A crafted picture within every bound that still takes seconds to decode: its tick returns at
// once, the window goes on serving, and the show ends without waiting for the decode, which the
// worker finishes on its own.
TEST_F(RunVandriscreenTest, APictureStillDecodingHoldsNeitherTheTickNorTheEnd) {
  const std::string slow = env_.Path("slow.jpg");
  std::ofstream(slow, std::ios::binary) << crafted::SlowJpeg();
  for (int order : {0, 1}) {
    SaverSetting.ImageSequence = order;
    // In order, the slow picture is read ahead during the red picture's interval; shuffled, at
    // its tick (which must then take the other picture than the red one).
    SaverSetting.PictureList = {Picture("a.bmp", kRed)};
    if (order == 0) SaverSetting.PictureList.push_back(slow);
    TRunVandriscreen& driver = Start();
    Tick();
    ASSERT_EQ(Shown(), kRed) << order;
    if (order == 1) SaverSetting.PictureList.push_back(slow);
    driver.TimerTick();
    EXPECT_EQ(driver.CurrentIndex, 1) << order;
    EXPECT_TRUE(driver.Loading()) << order;
    bool served = false;
    ui::Timer other;
    other.OnTimer = [&served] { served = true; };
    other.SetInterval(20);
    other.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&served] { return served; })) << order;
    EXPECT_EQ(Shown(), kRed) << order;
    EXPECT_TRUE(driver.Loading()) << order;
    driver_.reset();
    display_.reset();
    // Gone without waiting: the decode is still under way.
    EXPECT_GT(PictureWorkersRunning(), 0) << order;
    for (int wait = 0; wait < 6000 && PictureWorkersRunning() > 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(PictureWorkersRunning(), 0) << order;
  }
}
