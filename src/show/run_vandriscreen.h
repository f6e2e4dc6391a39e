#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "settings/style_list.h"
#include "show/show_history.h"
#include "transition/picture_prefetch.h"
#include "transition/picture_worker.h"
#include "transition/vandriscreen.h"

// Runs the picture show inside a window: on every tick of its interval timer it picks the next
// picture of the list, prepares it with its caption in the transition component and starts the
// picture's transition; when that has finished the timer runs again for the picture's interval.
// Pictures are decoded on workers and never waited for: a tick whose picture is not ready yet
// finishes when it is, so the window keeps serving its input and can end the show at any time.
class TRunVandriscreen {
 public:
  // Creates the component on the owner window, kept in the window's display slot so that it
  // stays with the window when the driver goes.
  TRunVandriscreen(ui::Form& owner, std::unique_ptr<TVandriscreen>& displaySlot,
                   bool globalEffectsOnly, int demoEffect, bool demoMode, bool isPreview);
  ~TRunVandriscreen();
  TRunVandriscreen(const TRunVandriscreen&) = delete;
  TRunVandriscreen& operator=(const TRunVandriscreen&) = delete;

  void ApplySettings();
  // Picks the next picture and starts its transition, or, while its picture (or the background
  // image) is still being decoded, leaves that to LoadTimer.
  void TimerTick();
  // A tick waits for its picture or for the background image to be decoded.
  bool Loading() const { return LoadTimer.Enabled(); }
  void SelectNextPicture();
  void SetCaption();
  void StartNextTransition();
  void TransitionComplete();
  bool SplashPending();
  void ShowScrambledFile(const std::string& path);

  // Steering keys. A step asked for during a transition waits for its end, and only the
  // latest one asked for is taken; before the first picture the keys do nothing.
  void StepNext();
  void StepPrevious();
  // Holds the current picture, or lets the show run on with its interval counted afresh.
  void TogglePause();
  bool Paused() const { return paused_; }

  TVandriscreen* Display = nullptr;
  ui::Timer IntervalTimer;
  std::string CurrentFile;
  int CurrentIndex = -1;
  bool IsPreview = false;
  bool DemoMode = false;
  bool GlobalEffectsOnly = false;
  int DemoEffect = 1;
  bool FirstTick = true;
  // The next picture, loaded during the interval where the order already names it, or the
  // tick's own picture.
  PicturePrefetch Prefetch;
  // Off: no picture is loaded during the interval, each one only at its tick.
  bool LoadAhead = true;
  // Looks, while a tick waits, whether its pictures are ready.
  ui::Timer LoadTimer;

 private:
  // Starts loading the picture the next tick will show, when that is known now: the splash
  // before the first tick, the next entry of "In Order" and "Intelligent Random".
  void PrefetchNextPicture(bool firstTick);
  // The resolved path of the picture the next tick shows; empty when the tick decides.
  std::string NextKnownPicture(bool firstTick);
  // Makes the key's picture the tick's, taking the one loaded ahead when it still matches.
  void LoadPicture(const PrefetchKey& key);
  // The second half of a tick, once its pictures are ready: the picture prepared in Display and
  // its transition started.
  void FinishTick();
  // The tick's picture and the background image are decoded, or were never asked for.
  bool PicturesReady() const;
  void PollLoading();
  // The background image into Display once it has been decoded.
  void TakeBackImage();
  PrefetchKey KeyOf(const std::string& path) const;
  // The effect of the current picture: a random member of its allowed set, 0 without any.
  int ChooseEffect() const;
  // The key of the current picture in the "effects" and "intervals" sections.
  std::string EffectKey() const;
  void RepaintDisplay();

  // The picture the running tick shows, while it is being loaded.
  std::optional<PrefetchKey> tickPicture_;
  PictureWorker backImage_;
  bool backImageTiled_ = false;
  enum class Step { Next, Previous };
  void Steer(Step step);
  // Makes the history's previous picture the current one; false at the start of the history.
  bool SelectPreviousPicture();
  void LoadCurrentFile();

  ShowHistory history_;
  std::optional<Step> pendingStep_;
  bool paused_ = false;
};

// The speed setting's frame step and minimum frame time; other values keep the component's.
struct EffectTiming {
  int Step;
  int Delay;
};
EffectTiming EffectTimingOf(int effectSpeed);
