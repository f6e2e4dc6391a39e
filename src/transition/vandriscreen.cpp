/*
 * Runs the transition from the picture on screen to the next one. Execute marks the control busy
 * and PrepareTransition takes the old picture from the paint buffer and a copy of the new one.
 * Animate then drives AdvanceFrame from a timing thread or a message loop, unless Manual leaves
 * the progress to the caller. Each step goes through SetProgress to ComposeFrame, which draws into
 * screenBitmap_. TransitionDone frees both pictures and clears busy_, whether the run reached its
 * end or was stopped; the two bitmaps exist only in between.
 */
#include "transition/vandriscreen.h"

#include <algorithm>
#include <utility>

#include "effects/compose_frame.h"
#include "effects/transition_seed.h"
#include "platform/os/system.h"
#include "platform/ui/application.h"
#include "transition/animate_thread.h"

TCustomVandriscreen::TCustomVandriscreen(ui::Form* parent) {
  picture_.OnChange = [this] { PictureChanged(); };
  bgPicture_.OnChange = [this] { BgPictureChanged(); };
  SetParent(parent);
}

TCustomVandriscreen::~TCustomVandriscreen() {
  destroying_ = true;
  // Its end notification still runs (TransitionDone), but fires nothing.
  if (thread_) thread_->TerminateAndWait();
  // If the end notification ran, RetireThread has already moved the thread to retired_; this reset
  // then finds nothing and the clear below destroys it.
  thread_.reset();
  retired_.clear();
  SetParent(nullptr);
}

void TCustomVandriscreen::SetBgMode(TBackgroundMode mode) {
  if (mode == bgMode_) return;
  bgMode_ = mode;
  if (bgPicture_.HasGraphic() && !painting_) Invalidate();
}

void TCustomVandriscreen::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  if (autoSize_) AdjustSizeToPicture();
}

void TCustomVandriscreen::SetCenter(bool center) {
  if (center == center_) return;
  center_ = center;
  if (picture_.HasGraphic()) UpdatePlacement();
  if (!screenBitmap_.IsEmpty() && !painting_) Invalidate();
}

void TCustomVandriscreen::SetStretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  if (!screenBitmap_.IsEmpty() && !painting_) Invalidate();
}

void TCustomVandriscreen::SetStretchFine(bool stretchFine) {
  if (stretchFine == stretchFine_) return;
  stretchFine_ = stretchFine;
  if (!screenBitmap_.IsEmpty() && !painting_) Invalidate();
}

void TCustomVandriscreen::SetStep(std::uint16_t step) {
  // A step of 0 would leave the progress where it is and the run would never end, so 0 becomes 1.
  // The upper limit keeps the sum in AdvanceFrame at 200 or less.
  step_ = std::clamp<std::uint16_t>(step, 1, 100);
}

// When idle, this puts the progress at the start of a run. During a run, switching Manual on lets
// the loop or thread end while busy_ stays set, and switching it off resumes from the current
// progress.
void TCustomVandriscreen::SetManual(bool manual) {
  if (manual == manual_) return;
  manual_ = manual;
  if (!busy_) {
    progress_ = reverse_ ? 100 : 0;
  } else if (!manual_) {
    Animate();
  }
}

void TCustomVandriscreen::SetTransparentMode(bool transparent) {
  if (transparent == transparentMode_) return;
  transparentMode_ = transparent;
  Invalidate();
}

void TCustomVandriscreen::SetTransparentColor(raster::Color color) {
  if (color == transparentColor_) return;
  transparentColor_ = color;
  if (transparentMode_) Invalidate();
}

void TCustomVandriscreen::Execute() {
  if (busy_ || !picture_.HasGraphic()) return;
  // Set before PrepareTransition, because SetProgress ignores calls while the control is not busy.
  busy_ = true;
  const FrameRateMeter::TimePoint start =
      frameRate_ ? FrameRateMeter::Clock::now() : FrameRateMeter::TimePoint{};
  try {
    PrepareTransition();
    if (frameRate_) {
      frameRate_->Meter().TransitionStarted(start, style_, screenBitmap_.Width(),
                                            screenBitmap_.Height(), delay_);
    }
    if (!manual_) Animate();
  } catch (...) {
    // A failed start must leave the control idle, or every later Execute would return at once.
    oldBitmap_.reset();
    newBitmap_.reset();
    busy_ = false;
    throw;
  }
}

void TCustomVandriscreen::PrepareTransition() {
  const raster::Bitmap24& graphic = picture_.Graphic();
  // The size comes first: UpdatePlacement derives pictureRect_ from the bounds of screenBitmap_.
  if (screenBitmap_.Width() != graphic.Width() || screenBitmap_.Height() != graphic.Height()) {
    screenBitmap_.SetSize(graphic.Width(), graphic.Height());
  }
  UpdatePlacement();

  raster::Rect source = pictureRect_;
  if (stretch_) source = StretchTarget();
  oldBitmap_ = std::make_unique<raster::Bitmap24>(screenBitmap_.Width(), screenBitmap_.Height());
  // Where the buffer has no pixels (never painted, or a picture reaching past the client
  // area) the old picture is the control's colour.
  oldBitmap_->Fill(Color());
  raster::StretchCopy(*oldBitmap_, oldBitmap_->BoundsRect(), paintBuffer_, source);
  // Until the first frame is composed a paint shows just what is on screen already.
  screenBitmap_ = *oldBitmap_;

  // A copy, so that assigning another picture during the run does not change the frames still to
  // come.
  newBitmap_ = std::make_unique<raster::Bitmap24>(graphic);
  // Styles that draw random cells keep them for every frame of this transition only.
  NewTransitionSeed();
  // Cleared before SetProgress, which may compose the first frame and set it again.
  finishedAtOnce_ = false;
  SetProgress(reverse_ ? 100 : 0);
}

void TCustomVandriscreen::SetProgress(std::uint8_t value) {
  value = std::min<std::uint8_t>(value, 100);
  if (!busy_ || value == progress_) return;
  // Going back, for example from 100 to 96, asks for the whole picture to be repainted, whatever
  // area the composer itself invalidates.
  if (value < progress_ && !painting_) {
    InvalidatePictureRect({0, 0, screenBitmap_.Width(), screenBitmap_.Height()});
  }
  progress_ = value;
  ComposeFrame();
  if (!destroying_ && OnProgress) OnProgress(*this);
}

void TCustomVandriscreen::ComposeFrame() {
  if (!oldBitmap_ || !newBitmap_) return;
  // An unassigned event becomes an empty function, so the composer can tell that there is no
  // handler. The wrapper refers to the control's own event member, which outlives the frame.
  auto drawEvent = [this](const TCustomDrawEvent& event) -> FrameContext::CustomDrawEvent {
    if (!event) return {};
    return [this, &event](const raster::Bitmap24& picture, raster::Bitmap24& screen) {
      event(*this, picture, screen);
    };
  };
  // Kept apart from frame.Progress, which the composer may change; the comparison after the call
  // shows whether it jumped to 100 by itself.
  const int requested = progress_;
  FrameContext frame{
      .Style = style_,
      .Progress = requested,
      .Step = step_,
      .OldBitmap = *oldBitmap_,
      .NewBitmap = *newBitmap_,
      .ScreenBitmap = screenBitmap_,
      .Painting = painting_,
      .OnBeforeNewFrame = drawEvent(OnBeforeNewFrame),
      .OnAfterNewFrame = drawEvent(OnAfterNewFrame),
      .OnCustomDraw = drawEvent(OnCustomDraw),
      .InvalidatePictureRect = [this](const raster::Rect& r) { InvalidatePictureRect(r); },
      .RepaintNow =
          [this] {
            // The composer ends a frame by painting it: composing ends where painting begins.
            if (frameRate_) frameRate_->Meter().FrameComposed(FrameRateMeter::Clock::now());
            Update();
          }};
  // Handlers run during composing may call Clear, which must not replace the bitmap being drawn.
  // The flag is also reset when composing throws, or Clear would stay blocked.
  composing_ = true;
  try {
    ::ComposeFrame(frame);
  } catch (...) {
    composing_ = false;
    throw;
  }
  composing_ = false;
  progress_ = static_cast<std::uint8_t>(std::clamp(frame.Progress, 0, 100));
  if (progress_ == 100 && requested != 100) finishedAtOnce_ = true;
}

bool TCustomVandriscreen::AdvanceFrame() {
  if (frameRate_) frameRate_->Meter().FrameComposing(FrameRateMeter::Clock::now());
  const int progress = progress_;
  if (reverse_) {
    // Tested before subtracting so that the value cannot go below zero: progress 3 with step 4
    // gives 0.
    SetProgress(static_cast<std::uint8_t>(progress < step_ ? 0 : progress - step_));
  } else {
    // Progress 98 with step 4 gives 102, which SetProgress cuts to 100. The sum is formed as an
    // int and still fits the 8-bit argument.
    SetProgress(static_cast<std::uint8_t>(std::min(progress + step_, 200)));
  }
  if (frameRate_) {
    // A frame the composer did not paint itself is painted now, so its paint is timed too.
    frameRate_->Meter().FrameComposed(FrameRateMeter::Clock::now());
    Update();
    frameRate_->FramePresented();
  }
  return TransitionEnded();
}

// A reverse run also ends when the composer finished it at once: it would set the progress
// back to 100 on every frame and never reach 0.
bool TCustomVandriscreen::TransitionEnded() const {
  return reverse_ ? progress_ == 0 || finishedAtOnce_ : progress_ == 100;
}

void TCustomVandriscreen::Animate() {
  if (!threaded_) {
    AnimateInLoop();
    return;
  }
  ReapThreads();
  // A thread still on its way out (Manual set and cleared at once) must not time this run too;
  // its end notification then finds itself forgotten and does nothing.
  if (thread_) {
    thread_->Terminate();
    retired_.push_back(std::move(thread_));
  }
  thread_ = std::make_unique<TAnimateThread>(*this);
  TAnimateThread* thread = thread_.get();
  // Set before Start, so that even a thread that ends immediately reports its end. Comparing
  // pointers lets only the current thread finish the transition.
  thread->OnTerminate = [this, thread] {
    if (thread_.get() == thread) TransitionDone();
  };
  thread->Start();
}

void TCustomVandriscreen::AnimateInLoop() {
  ui::Application& application = ui::Application::Instance();
  bool ended = false;
  while (!ended && busy_ && !manual_ && !stopping_) {
    const std::uint32_t start = os::TickCount();
    ended = AdvanceFrame();
    if (ended) break;
    // Waits out the rest of the frame's delay while handling messages. With a delay of 30 and 10
    // elapsed it passes 21. Handlers may stop the run or switch to Manual meanwhile, so the flags
    // are tested on each pass. The unsigned difference stays right when the tick count wraps.
    for (;;) {
      const std::uint32_t elapsed = os::TickCount() - start;
      if (elapsed > delay_ || !busy_ || manual_ || stopping_) break;
      application.HandleMessage(static_cast<int>(delay_ - elapsed + 1));
    }
  }
  // Leaving the loop for Manual keeps the transition open; after a Stop, TransitionDone has
  // already been called from there.
  if (ended) TransitionDone();
}

void TCustomVandriscreen::TransitionDone() {
  // The thread is moved aside, not destroyed, since this may be running inside its own end
  // notification.
  RetireThread();
  // Under Manual the run is only paused: busy_ and both bitmaps stay for the next frames. Stop
  // ends it even then.
  if (!stopping_ && manual_) return;
  if (frameRate_ && !destroying_) {
    if (stopping_) {
      frameRate_->Meter().TransitionStopped();
    } else {
      frameRate_->TransitionEnded();
    }
  }
  // The state is released before OnComplete fires, so its handler can call Execute for the next
  // picture.
  busy_ = false;
  newBitmap_.reset();
  oldBitmap_.reset();
  if (!destroying_ && !stopping_ && OnComplete) OnComplete(*this);
}

void TCustomVandriscreen::RetireThread() {
  if (thread_) retired_.push_back(std::move(thread_));
}

void TCustomVandriscreen::ReapThreads() {
  std::erase_if(retired_, [](const std::unique_ptr<TAnimateThread>& t) { return t->Finished(); });
}

void TCustomVandriscreen::Stop() {
  if (!busy_ || stopping_) return;
  // Makes TransitionDone skip OnComplete, and turns away a second Stop made while this one waits.
  stopping_ = true;
  try {
    if (TAnimateThread* thread = thread_.get()) {
      thread->Terminate();
      // Serves the thread's frame requests meanwhile; its end notification runs TransitionDone.
      thread->WaitFor();
    } else {
      TransitionDone();
    }
  } catch (...) {
    stopping_ = false;
    throw;
  }
  stopping_ = false;
}

void TCustomVandriscreen::SetFrameRateReadout(bool on) {
  if (on == (frameRate_ != nullptr)) return;
  // The old readout's place is read before the object goes, so that the area it covered is
  // repainted.
  if (frameRate_) InvalidateParentRect(frameRate_->Place().Translated(Left(), Top()));
  frameRate_ = on ? std::make_unique<FrameRateReadout>(*this) : nullptr;
  if (frameRate_) InvalidateParentRect(frameRate_->Place().Translated(Left(), Top()));
}

void TCustomVandriscreen::Clear() {
  // The frame's canvas is in use while a frame is composed.
  if (busy_ || screenBitmap_.IsEmpty() || composing_) return;
  screenBitmap_ = raster::Bitmap24();
  Invalidate();
}

void TCustomVandriscreen::PictureChanged() {
  if (destroying_) return;
  if (picture_.HasGraphic() && autoSize_) AdjustSizeToPicture();
  if (OnChange) OnChange(*this);
}

void TCustomVandriscreen::BgPictureChanged() {
  if (bgMode_ != bmNone && !painting_) Invalidate();
}

void TCustomVandriscreen::AdjustSizeToPicture() {
  // An aligned control keeps its size, even with AutoSize on.
  if (picture_.HasGraphic() && Align() == ui::ControlAlign::None) {
    SetClientSize(picture_.Width(), picture_.Height());
  }
}
