// vandri-frame: composes transition frames from two pictures exactly as the show does.
#include <cstdio>
#include <iostream>
#include <vector>

#include "effects/compose_frame.h"
#include "effects/effect_list.h"
#include "effects/transition_seed.h"
#include "frame_options.h"
#include "gif_animation.h"
#include "picture_files.h"
#include "util/random.h"

namespace {

constexpr const char* kUsage =
    "usage: vandri-frame --style N --progress P [--step S] [--seed V] OLD NEW OUT.png\n"
    "       vandri-frame --style N --progress all [--step S] [--seed V] OLD NEW OUT.gif\n"
    "       vandri-frame --list\n"
    "OLD and NEW are pictures of the same size in any format the saver shows. With --progress\n"
    "all the GIF shows the old picture, then every frame the show composes at the given step.\n";

// The show's frame pace: the control's default delay between frames.
constexpr int kFrameDelayMs = 30;
// Holds the finished picture for a second before the loop starts again.
constexpr int kLastFrameDelayMs = 1000;

// Draws one frame into screen and returns it. Run passes the same screen for every frame of a
// transition, so each step finds what the one before it left there.
raster::Bitmap24 Compose(int style, int progress, int step, const raster::Bitmap24& oldPicture,
                         const raster::Bitmap24& newPicture, raster::Bitmap24& screen) {
  FrameContext frame{.Style = style,
                     .Progress = progress,
                     .Step = step,
                     .OldBitmap = oldPicture,
                     .NewBitmap = newPicture,
                     .ScreenBitmap = screen};
  ComposeFrame(frame);
  return screen;
}

// Progress values the show composes going forward: one step after another, the last cut to
// 100. Style 0 without a handler ends at its first frame.
std::vector<int> TransitionProgresses(int style, int step) {
  std::vector<int> progresses;
  // Step 30 gives 30, 60, 90 and 100, and step 4 gives 25 values from 4 to 100. The step must be
  // at least 1 for the loop to end, which ParseFrameOptions ensures.
  for (int p = step;; p += step) {
    progresses.push_back(p < 100 ? p : 100);
    if (p >= 100 || style == 0) break;
  }
  return progresses;
}

int Run(const FrameOptions& options) {
  if (options.List) {
    for (int style = 1; style <= kLastStyle; ++style) {
      // Styles are numbered from 1 but the table from 0, hence the subtraction. Style 0 has no
      // entry here, although --style accepts it.
      std::cout << style << '\t' << EffectList[style - 1].Name << '\n';
    }
    return 0;
  }
  raster::Bitmap24 oldPicture, newPicture;
  if (!ReadPicture(options.OldPath, oldPicture)) {
    std::cerr << "vandri-frame: cannot read " << options.OldPath << '\n';
    return 1;
  }
  if (!ReadPicture(options.NewPath, newPicture)) {
    std::cerr << "vandri-frame: cannot read " << options.NewPath << '\n';
    return 1;
  }
  // The screen below takes its size from the new picture alone, so a difference has to be refused
  // before anything is composed.
  if (oldPicture.Width() != newPicture.Width() || oldPicture.Height() != newPicture.Height()) {
    std::cerr << "vandri-frame: the pictures differ in size\n";
    return 1;
  }
  Randomize();
  // The seed is settled once, before the first frame, and holds for all frames of the run. A given
  // seed is used as it is; otherwise each run takes a new one.
  if (options.Seed) {
    SetTransitionSeed(*options.Seed);
  } else {
    NewTransitionSeed();
  }
  raster::Bitmap24 screen(newPicture.Width(), newPicture.Height());
  bool written = false;
  // A negative progress stands for the whole transition and leads to a GIF; anything else is a
  // single PNG.
  if (options.Progress >= 0) {
    written = WritePng(options.OutPath, Compose(options.Style, options.Progress, options.Step,
                                                oldPicture, newPicture, screen));
  } else {
    // The untouched old picture comes first, so the GIF has one frame more than there are progress
    // values: 26 at step 4.
    std::vector<raster::Bitmap24> frames{oldPicture};
    for (int progress : TransitionProgresses(options.Style, options.Step)) {
      frames.push_back(
          Compose(options.Style, progress, options.Step, oldPicture, newPicture, screen));
    }
    written = WriteGifAnimation(options.OutPath, frames, kFrameDelayMs, kLastFrameDelayMs);
  }
  if (!written) {
    // A failed write may leave part of a file behind, so the output path is cleared and a broken
    // picture is not mistaken for a result.
    std::remove(options.OutPath.c_str());
    std::cerr << "vandri-frame: cannot write " << options.OutPath << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<FrameOptions> options = ParseFrameOptions(argc, argv, error);
  // Exit status 2 means a wrong command line; Run returns 1 when a picture cannot be read or
  // written, or the sizes differ.
  if (!options) {
    std::cerr << "vandri-frame: " << error << '\n' << kUsage;
    return 2;
  }
  return Run(*options);
}
