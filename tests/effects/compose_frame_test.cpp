/*
 * Checks what ComposeFrame leaves in the screen bitmap and in which order it calls the handlers of
 * its frame context. The fixture holds an old picture, a new one and the screen; MakeFrame ties
 * them to handlers that log into one Recorder, and the tests then compare pixels, log or Progress.
 * Both ends of the transition are tried over styles 1 to 172, while the order of calls is pinned
 * down on single styles.
 */
#include "effects/compose_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/frame_fixture.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  std::vector<raster::Rect> invalidated;
};

// The handlers capture the recorder by reference, so it must outlive the frame. OnCustomDraw stays
// unassigned here; a test that wants it sets it afterwards.
FrameContext MakeFrame(int style, int progress, const raster::Bitmap24& oldPicture,
                       const raster::Bitmap24& newPicture, raster::Bitmap24& screen,
                       Recorder& recorder) {
  FrameContext frame{.Style = style,
                     .Progress = progress,
                     .OldBitmap = oldPicture,
                     .NewBitmap = newPicture,
                     .ScreenBitmap = screen};
  frame.InvalidatePictureRect = [&recorder](const raster::Rect& r) {
    recorder.calls.push_back("invalidate");
    recorder.invalidated.push_back(r);
  };
  frame.RepaintNow = [&recorder] { recorder.calls.push_back("repaint"); };
  frame.OnBeforeNewFrame = [&recorder](const raster::Bitmap24&, raster::Bitmap24&) {
    recorder.calls.push_back("before");
  };
  frame.OnAfterNewFrame = [&recorder](const raster::Bitmap24&, raster::Bitmap24&) {
    recorder.calls.push_back("after");
  };
  return frame;
}

class ComposeFrameTest : public ::testing::Test {
 protected:
  // The two pictures differ in their last argument so that SamePixels can tell them apart. The
  // size 37 x 23 is repeated in the rectangles the tests expect, so change them together.
  raster::Bitmap24 oldPicture = PositionPicture(37, 23, 0x40);
  raster::Bitmap24 newPicture = PositionPicture(37, 23, 0x80);
  raster::Bitmap24 screen{37, 23};
  Recorder recorder;
};

TEST_F(ComposeFrameTest, EndsOfTheTransitionShowOnePictureWholeForEveryStyle) {
  for (int style = 1; style <= 172; ++style) {
    SCOPED_TRACE(style);
    // Multi-piece styles draw their earlier pieces whatever the progress; all others leave the
    // old picture alone at 0.
    const bool earlierPieces = (style >= 12 && style <= 17) || (style >= 29 && style <= 34) ||
                               (style >= 54 && style <= 57);
    if (!earlierPieces) {
      // The screen is shared by all passes: from style 2 on it arrives holding the new picture of
      // the pass before, so progress 0 only matches if the old picture is written back.
      FrameContext start = MakeFrame(style, 0, oldPicture, newPicture, screen, recorder);
      ComposeFrame(start);
      EXPECT_TRUE(SamePixels(screen, oldPicture));
    }
    FrameContext end = MakeFrame(style, 100, oldPicture, newPicture, screen, recorder);
    ComposeFrame(end);
    EXPECT_TRUE(SamePixels(screen, newPicture));
  }
}

TEST_F(ComposeFrameTest, StyleZeroWithoutHandlerEndsAtTheFirstFrame) {
  FrameContext frame = MakeFrame(0, 4, oldPicture, newPicture, screen, recorder);
  ComposeFrame(frame);
  // ComposeFrame changes the caller's context: Progress goes in as 4 and comes out as 100.
  EXPECT_EQ(frame.Progress, 100);
  EXPECT_TRUE(SamePixels(screen, newPicture));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"before", "invalidate", "after", "repaint"}));
  EXPECT_EQ(recorder.invalidated.back(), (raster::Rect{0, 0, 37, 23}));
}

TEST_F(ComposeFrameTest, StyleZeroWithHandlerLeavesTheFrameToTheHandler) {
  FrameContext frame = MakeFrame(0, 40, oldPicture, newPicture, screen, recorder);
  frame.OnCustomDraw = [this](const raster::Bitmap24& picture, raster::Bitmap24& target) {
    recorder.calls.push_back("custom");
    // Compares addresses, so a copy with equal pixels would fail.
    EXPECT_EQ(&picture, &newPicture);
    target.FillRect({0, 0, 5, 5}, 0x123456);
  };
  ComposeFrame(frame);
  EXPECT_EQ(frame.Progress, 40);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"before", "custom", "invalidate", "after", "repaint"}));
  // The handler paints only a 5 x 5 corner, so the rest shows that the screen already held the old
  // picture when it ran.
  raster::Bitmap24 expected = oldPicture;
  expected.FillRect({0, 0, 5, 5}, 0x123456);
  EXPECT_TRUE(SamePixels(screen, expected));
}

TEST_F(ComposeFrameTest, CataloguePathInvalidatesTheWholePictureAndLeavesPaintingToTheWindow) {
  FrameContext frame = MakeFrame(150, 30, oldPicture, newPicture, screen, recorder);
  ComposeFrame(frame);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"before", "invalidate", "after"}));
  EXPECT_EQ(recorder.invalidated.back(), (raster::Rect{0, 0, 37, 23}));
}

TEST_F(ComposeFrameTest, NoImmediateRepaintWhileTheControlPaints) {
  FrameContext frame = MakeFrame(5, 30, oldPicture, newPicture, screen, recorder);
  frame.Painting = true;
  ComposeFrame(frame);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"before", "invalidate", "after"}));
}

TEST_F(ComposeFrameTest, UnassignedEventsAreSkipped) {
  // Built by hand because MakeFrame would assign the handlers.
  FrameContext frame{.Style = 7,
                     .Progress = 50,
                     .OldBitmap = oldPicture,
                     .NewBitmap = newPicture,
                     .ScreenBitmap = screen};
  ComposeFrame(frame);
  EXPECT_EQ(frame.Progress, 50);
}

}  // namespace
