/*
 * Checks how a form paints, aligns and releases the windowless controls placed on it. Patch fills
 * its clip with its colour and records each clip and resize, so the tests can read both the
 * surface and the calls. The forms are never shown; Update paints straight into their surface.
 */
#include "platform/ui/graphic_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/form.h"

namespace {

constexpr raster::Color Red = 0x0000FF;

// Fills what it is asked to paint with its colour and notes each paint and resize.
class Patch : public ui::GraphicControl {
 public:
  std::vector<raster::Rect> clips;
  int resizes = 0;

 protected:
  void Paint(ui::ControlCanvas& canvas) override {
    clips.push_back(canvas.Clip);
    canvas.Surface.FillRect(canvas.Clip, Color());
  }
  void HandleSize() override { ++resizes; }
};

TEST(GraphicControl, PaintsOnItsFormInOrderInsideTheInvalidArea) {
  ui::Form form;
  form.SetBounds({0, 0, 30, 20});
  form.SetColor(Red);
  Patch below, above;
  below.SetColor(0x111111);
  above.SetColor(0x222222);
  below.SetBounds({0, 0, 20, 20});
  above.SetBounds({10, 5, 40, 15});
  below.SetParent(&form);
  above.SetParent(&form);
  form.Update();
  EXPECT_EQ(above.clips.back(), (raster::Rect{10, 5, 30, 15}));  // cut to the form
  EXPECT_EQ(form.Surface().Pixel(5, 5), 0x111111u);
  // This point lies in both controls, and the one given its parent later is painted last.
  EXPECT_EQ(form.Surface().Pixel(15, 10), 0x222222u);
  EXPECT_EQ(form.Surface().Pixel(25, 2), Red);

  // Dropping the earlier clips leaves just those of the next paint. The invalid corner ends at x =
  // 5 and the upper control starts at x = 10, so that control must not be painted.
  below.clips.clear();
  above.clips.clear();
  form.Invalidate({0, 0, 5, 5});
  form.Update();
  EXPECT_EQ(below.clips, std::vector<raster::Rect>{(raster::Rect{0, 0, 5, 5})});
  EXPECT_TRUE(above.clips.empty());
}

TEST(GraphicControl, ClientAlignedControlFollowsItsForm) {
  ui::Form form;
  form.SetBounds({0, 0, 30, 20});
  Patch patch;
  patch.SetParent(&form);
  patch.SetAlign(ui::ControlAlign::Client);
  EXPECT_EQ(patch.BoundsRect(), (raster::Rect{0, 0, 30, 20}));
  // Counted after the alignment has made its own resize, so one change of the form must add
  // exactly one.
  const int resizes = patch.resizes;
  form.SetBounds({0, 0, 50, 40});
  form.Update();
  EXPECT_EQ(patch.BoundsRect(), (raster::Rect{0, 0, 50, 40}));
  EXPECT_EQ(patch.resizes, resizes + 1);
}

TEST(GraphicControl, AFormGoneFirstLeavesItsControlsParentless) {
  Patch patch;
  {
    ui::Form form;
    patch.SetParent(&form);
  }
  // The form's destructor has to clear this pointer, or the Invalidate below would reach a
  // destroyed form.
  EXPECT_EQ(patch.Parent(), nullptr);
  patch.Invalidate();
}

}  // namespace
