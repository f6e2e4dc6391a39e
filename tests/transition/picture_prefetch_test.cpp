/*
 * Checks loading the next picture ahead of time on a worker thread. A key made of the file, its
 * stamp, the window, the size mode and the colour goes to Start; once Ready reports true, Take
 * hands the fitted picture over if its key still matches. Any Take empties the store, whether or
 * not the key matched, so each further attempt needs a new Start. The tests poll for the worker
 * with a time limit, since its speed is not fixed.
 */
#include "transition/picture_prefetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/bmp_file.h"
#include "support/temp_env.h"

namespace {

constexpr raster::Color kRed = 0x0000FF;
constexpr WindowSize kWindow{200, 100};

class PicturePrefetchTest : public ::testing::Test {
 protected:
  // A 400 x 300 red picture: Optimization shrinks it to 133 x 100 for the window.
  std::string RedPicture() {
    const std::string path = env_.Path("red.bmp");
    EXPECT_TRUE(WriteSolidBmp(path, 400, 300, kRed));
    return path;
  }

  PrefetchKey Key(const std::string& path) { return KeyOfFile(path, kWindow, smOptimization, 0); }

  // The worker's picture, once it has one: nothing here waits for the worker but the test.
  std::optional<raster::Bitmap24> TakeWhenReady(const PrefetchKey& key) {
    // Waits at most 2000 x 10 ms, about 20 seconds, so a stuck worker fails the test instead of
    // hanging it.
    for (int wait = 0; wait < 2000 && !prefetch_.Ready(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(prefetch_.Ready());
    return prefetch_.Take(key);
  }

  // Declared before the prefetch, so it is destroyed after it: members go in reverse order.
  TempEnv env_;
  PicturePrefetch prefetch_;
};

bool AllOf(const raster::Bitmap24& bitmap, raster::Color color) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) != color) return false;
    }
  }
  return true;
}

}  // namespace

TEST_F(PicturePrefetchTest, HandsOverThePictureFittedToTheWindowOnceForTheSameKey) {
  const PrefetchKey key = Key(RedPicture());
  prefetch_.Start(key);
  EXPECT_TRUE(prefetch_.Holds(key));
  const std::optional<raster::Bitmap24> fitted = TakeWhenReady(key);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->Width(), 133);
  EXPECT_EQ(fitted->Height(), 100);
  EXPECT_TRUE(AllOf(*fitted, kRed));
  // Nothing is kept ahead once it has been taken.
  EXPECT_FALSE(prefetch_.Take(key));
}

TEST_F(PicturePrefetchTest, AnyChangeOfFileWindowOrSettingsDropsThePicture) {
  const std::string path = RedPicture();
  const PrefetchKey key = Key(path);
  const std::string other = env_.Path("other.bmp");
  ASSERT_TRUE(WriteSolidBmp(other, 400, 300, kRed));
  PrefetchKey rewritten = key, regrown = key, wider = key, higher = key, otherMode = key,
              otherColour = key;
  // Only the key is altered, not the file on disk, and by the smallest step, so the stamps have to
  // be compared exactly.
  rewritten.Stamp.ModifiedTime += 1;
  regrown.Stamp.Size += 1;
  // At 300 x 100 the picture would still come out as 133 x 100. It is refused all the same,
  // because keys are compared and not the resulting pixels.
  wider.Window = {300, 100};
  higher.Window = {200, 150};
  otherMode.SizeMode = smStretchToScreen;
  otherColour.Color = 0x123456;
  const struct {
    const char* What;
    PrefetchKey AtTick;
  } cases[] = {{"another file", Key(other)},
               {"the file rewritten at another time", rewritten},
               {"the file rewritten at another size", regrown},
               {"the window wider", wider},
               {"the window higher", higher},
               {"another size mode", otherMode},
               {"another colour", otherColour}};
  for (const auto& c : cases) {
    // Started again for every case, since the mismatched Take of the previous one emptied the
    // store.
    prefetch_.Start(key);
    EXPECT_FALSE(prefetch_.Holds(c.AtTick)) << c.What;
    EXPECT_FALSE(TakeWhenReady(c.AtTick)) << c.What;
    // The picture is gone, not kept for a later tick.
    EXPECT_FALSE(prefetch_.Take(key)) << c.What;
  }
}

TEST_F(PicturePrefetchTest, NothingIsAheadForAFileThatFails) {
  const std::string damaged = env_.Path("damaged.bmp");
  std::ofstream(damaged, std::ios::binary) << "BM this is no bitmap";
  prefetch_.Start(Key(damaged));
  // A failed load still becomes ready, with nothing to take; otherwise this wait would run to its
  // limit and fail.
  EXPECT_FALSE(TakeWhenReady(Key(damaged)));
  prefetch_.Start(Key(damaged));
  // Waits without taking, because Holds is to be asked about the finished failure. Right after
  // Start it can still be true, as the first test shows.
  for (int wait = 0; wait < 2000 && !prefetch_.Ready(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(prefetch_.Holds(Key(damaged))) << "a failed load is made again at the tick";

  const std::string missing = env_.Path("missing.jpg");
  prefetch_.Start(Key(missing));
  EXPECT_FALSE(prefetch_.Started()) << "no worker for a file that is not there";
  EXPECT_FALSE(prefetch_.Take(Key(missing)));
}

TEST_F(PicturePrefetchTest, GoesAwayCleanlyWhileItsWorkerIsLoading) {
  const std::string path = env_.Path("large.bmp");
  ASSERT_TRUE(WriteSolidBmp(path, 3000, 2000, kRed));
  {
    // Destroyed straight after the start, with a picture of 6 million pixels chosen so that the
    // worker is likely still busy.
    PicturePrefetch prefetch;
    prefetch.Start(Key(path));
  }
  // A cancelled start leaves nothing behind for the next one.
  prefetch_.Start(Key(path));
  prefetch_.Cancel();
  EXPECT_FALSE(prefetch_.Started());
  EXPECT_FALSE(prefetch_.Take(Key(path)));
  // The abandoned workers end on their own.
  for (int wait = 0; wait < 2000 && PictureWorkersRunning() > 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The count covers the workers of both the destroyed and the cancelled prefetch. Waiting for
  // zero keeps them from outliving the test.
  EXPECT_EQ(PictureWorkersRunning(), 0);
}
