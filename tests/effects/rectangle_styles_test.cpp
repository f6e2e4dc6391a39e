#include <gtest/gtest.h>

#include "effects/frame_fixture.h"
#include "effects/frame_geometry.h"
#include "effects/piece_table_reference.h"
#include "platform/raster/bitmap24.h"

namespace {

// The frame drawn from the reference table: the old picture, then every piece in order, the
// last one only between the ends of the transition.
raster::Bitmap24 GoldenFrame(const Pictures& p, int style, int progress) {
  const int w = p.newPicture.Width(), h = p.newPicture.Height();
  const FrameGeometry g = ComputeFrameGeometry(w, h, progress, 4);
  raster::Bitmap24 frame = p.oldPicture;
  const std::vector<ReferencePiece> pieces = ReferencePieces(style, w, h, g.X, g.Y);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    if (!last || (progress > 0 && progress < 100)) {
      raster::StretchCopy(frame, pieces[i].Dest, p.newPicture, pieces[i].Source);
    }
  }
  if (progress == 100) frame = p.newPicture;
  return frame;
}

bool IsUnroll(int style) { return style == 14 || style == 15 || style == 31 || style == 32; }

TEST(RectangleStyles, FramesMatchThePieceTableAtOddSizes) {
  const int sizes[][2] = {{161, 97}, {97, 203}, {200, 100}, {201, 81}, {7, 5}};
  const int progresses[] = {0, 1, 13, 33, 50, 77, 99, 100};
  for (const auto& size : sizes) {
    Pictures p(size[0], size[1]);
    for (int style = 1; style <= 57; ++style) {
      if (IsUnroll(style)) continue;  // their mirrored strip has tests of its own
      for (int progress : progresses) {
        SCOPED_TRACE(testing::Message() << "style " << style << " at " << progress << " on "
                                        << size[0] << "x" << size[1]);
        const raster::Bitmap24 golden = GoldenFrame(p, style, progress);
        EXPECT_TRUE(SamePixels(p.Compose(style, progress), golden));
      }
    }
  }
}

TEST(RectangleStyles, SlideAndContractPlaceThePictureOutsideTheFrame) {
  Pictures p(200, 100);  // X 100, Y 50 at progress 50
  p.Compose(3, 50);      // the whole picture on (100, 0, 300, 100)
  for (int x : {0, 99}) EXPECT_EQ(p.NewX(x, 40), -1) << x;
  for (int x : {100, 150, 199}) EXPECT_EQ(p.NewX(x, 40), x - 100) << x;

  p.Compose(9, 50);  // (50, 0, 150, 100) blown up four times onto (-100, 0, 300, 100)
  for (int x : {0, 1, 3, 4, 100, 199}) {
    EXPECT_EQ(p.NewX(x, 40), 50 + (x + 100) / 4) << x;
    EXPECT_EQ(p.NewY(x, 40), 40);
  }
}

TEST(RectangleStyles, RevealFromTheSidesShowsOneColumnEachSideAtTheStart) {
  Pictures p(40, 20);  // progress 1: X = 0.4 rounds to 0, yet hx + 1 = 1
  p.Compose(12, 1);
  for (int y : {0, 19}) {
    EXPECT_EQ(p.NewX(0, y), 0);
    EXPECT_EQ(p.NewX(39, y), 39);
    for (int x = 1; x < 39; ++x) EXPECT_EQ(p.NewX(x, y), -1) << x;
  }
}

TEST(RectangleStyles, QuartersSlideTruncatesTowardZeroAtOddWidths) {
  Pictures p(201, 51);  // at progress 0, (X - W) / 2 is -100, not -101
  p.Compose(57, 0);
  // The top-left quarter, 101 columns wide, starts 100 columns left of the frame.
  EXPECT_EQ(p.NewX(0, 0), 100);
  EXPECT_EQ(p.NewX(1, 0), -1);
}

}  // namespace
