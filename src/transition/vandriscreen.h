#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "effects/effect_list.h"
#include "platform/raster/bitmap24.h"
#include "platform/ui/graphic_control.h"
#include "transition/frame_rate_readout.h"
#include "transition/picture.h"
#include "transition/picture_preparation.h"

namespace ui {
class Form;
}

class TAnimateThread;
class TCustomVandriscreen;

enum TBackgroundMode : std::uint8_t { bmNone = 0, bmTiled = 1, bmStretched = 2, bmCentered = 3 };

using TNotifyEvent = std::function<void(TCustomVandriscreen& Sender)>;
using TMouseEvent =
    std::function<void(TCustomVandriscreen& Sender, ui::MouseButton Button, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TCustomVandriscreen& Sender, int X, int Y)>;
using TCustomDrawEvent = std::function<void(
    TCustomVandriscreen& Sender, const raster::Bitmap24& Picture, raster::Bitmap24& Screen)>;

// Thread priorities as the platform names them; stored, the timing thread runs at normal.
enum class TThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

// A windowless picture control that shows one picture and animates the change to the next one
// frame by frame: the frames are timed on a timing thread (or in a message-pumping loop) and
// composed and painted on the window thread.
// The picture preparation state is the control's own: the driver sets it, LoadPictureFile uses it.
class TCustomVandriscreen : public ui::GraphicControl, public TPicturePreparation {
 public:
  explicit TCustomVandriscreen(ui::Form* parent = nullptr);
  ~TCustomVandriscreen() override;

  // The picture to show; assigning copies it, assigning nothing empties it.
  TPicture& Picture() { return picture_; }
  void SetPicture(const TPicture* picture) { picture_.Assign(picture); }
  // Painted behind the shown picture as BgMode says.
  TPicture& BgPicture() { return bgPicture_; }
  void SetBgPicture(const TPicture* picture) { bgPicture_.Assign(picture); }
  TBackgroundMode BgMode() const { return bgMode_; }
  void SetBgMode(TBackgroundMode mode);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool StretchFine() const { return stretchFine_; }
  void SetStretchFine(bool stretchFine);
  TShowStyle Style() const { return style_; }
  void SetStyle(TShowStyle style) { style_ = style; }
  std::uint16_t Step() const { return step_; }
  void SetStep(std::uint16_t step);
  std::uint16_t Delay() const { return delay_; }
  void SetDelay(std::uint16_t delay) { delay_ = delay; }
  bool Reverse() const { return reverse_; }
  void SetReverse(bool reverse) { reverse_ = reverse; }
  bool Manual() const { return manual_; }
  void SetManual(bool manual);
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool threaded) { threaded_ = threaded; }
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority priority) { threadPriority_ = priority; }
  bool TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(bool transparent);
  raster::Color TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(raster::Color color);

  std::uint8_t Progress() const { return progress_; }
  bool Busy() const { return busy_; }
  bool Stopping() const { return stopping_; }
  bool Painting() const { return painting_; }
  bool AnimationThreadRunning() const { return thread_ != nullptr; }
  const raster::Bitmap24& ScreenBitmap() const { return screenBitmap_; }
  const raster::Bitmap24& PaintBuffer() const { return paintBuffer_; }
  raster::Rect PictureRect() const { return pictureRect_; }
  // The frame-rate readout over the painted picture; off, nothing is drawn or measured.
  void SetFrameRateReadout(bool on);
  const FrameRateReadout* FrameRate() const { return frameRate_.get(); }

  // Starts a transition from what is shown to Picture; ignored while Busy or without a picture.
  void Execute();
  // Ends a running transition at its current frame, without OnComplete.
  void Stop();
  // When idle, forgets the shown picture: only colour and background are painted.
  void Clear();
  // Sets Progress (values above 100 count as 100) and composes that frame.
  void SetProgress(std::uint8_t value);
  // Repaint request for a rectangle of the shown picture (ScreenBitmap coordinates).
  void InvalidatePictureRect(const raster::Rect& rect);
  // Draws the frame for Style and Progress into ScreenBitmap.
  void ComposeFrame();

  TNotifyEvent OnChange;
  TNotifyEvent OnProgress;
  TNotifyEvent OnComplete;
  TCustomDrawEvent OnBeforeNewFrame;
  TCustomDrawEvent OnAfterNewFrame;
  TCustomDrawEvent OnCustomDraw;
  // The mouse as the parent window passes it on, in the control's client coordinates.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void HandlePaint(ui::ControlCanvas& canvas) override;
  // Only the transparent colour lets the form show through.
  bool Opaque() const override { return !transparentMode_; }
  void Paint(ui::ControlCanvas& canvas) override;
  void HandleSize() override;
  void MouseDown(ui::MouseButton button, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(ui::MouseButton button, int x, int y) override;
  void Click() override;
  void DblClick() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  friend class TAnimateThread;

  void PrepareTransition();
  void Animate();
  void AnimateInLoop();
  // One frame forward (or back with Reverse); true when the transition has ended.
  bool AdvanceFrame();
  bool TransitionEnded() const;
  void TransitionDone();
  void RetireThread();
  void ReapThreads();
  void PictureChanged();
  void BgPictureChanged();
  void AdjustSizeToPicture();
  void UpdatePlacement();
  // Where the stretched picture goes in the client area.
  raster::Rect StretchTarget() const;
  void PaintBackground();
  // Draws the shown picture into the buffer, inside area (client coordinates) where unstretched.
  void PaintPicture(const raster::Rect& area);

  TPicture picture_;
  TPicture bgPicture_;
  TBackgroundMode bgMode_ = bmTiled;
  bool autoSize_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool stretchFine_ = false;
  TShowStyle style_ = 101;
  std::uint16_t step_ = 4;
  // Read by the timing thread as well.
  std::atomic<std::uint16_t> delay_{30};
  bool reverse_ = false;
  std::atomic<bool> manual_{false};
  bool threaded_ = true;
  TThreadPriority threadPriority_ = TThreadPriority::Normal;
  bool transparentMode_ = false;
  raster::Color transparentColor_ = 0;

  std::atomic<std::uint8_t> progress_{0};
  bool busy_ = false;
  std::atomic<bool> stopping_{false};
  bool painting_ = false;
  bool composing_ = false;
  bool destroying_ = false;
  // The composer ended the transition at once (style 0 without a drawing handler).
  bool finishedAtOnce_ = false;
  std::unique_ptr<TAnimateThread> thread_;
  // Threads whose end notification has run or is running; joined once they have returned.
  std::vector<std::unique_ptr<TAnimateThread>> retired_;
  raster::Bitmap24 screenBitmap_;
  std::unique_ptr<raster::Bitmap24> oldBitmap_;
  std::unique_ptr<raster::Bitmap24> newBitmap_;
  raster::Bitmap24 paintBuffer_;
  raster::Rect pictureRect_;
  // Where the picture was when the buffer was last painted.
  raster::Rect paintedPictureRect_;
  std::unique_ptr<FrameRateReadout> frameRate_;
};

// The type of the design-time About property; carries nothing.
struct TAbout {};

// The control as a form places it.
class TVandriscreen : public TCustomVandriscreen {
 public:
  using TCustomVandriscreen::TCustomVandriscreen;

  TAbout About;
};
