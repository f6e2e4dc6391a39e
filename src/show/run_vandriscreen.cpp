/*
 * Drives the show as a cycle: a tick selects a picture, a worker decodes it, FinishTick hands it
 * to the display and starts the transition, and TransitionComplete turns the interval timer on
 * again and begins loading the next picture. If decoding is not done at the tick, LoadTimer polls
 * and calls FinishTick later. Steering joins the same cycle: pendingStep_ holds a step until a
 * tick can take it, and paused_ keeps the interval timer off.
 */
#include "show/run_vandriscreen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "media/folder_show.h"
#include "media/media_list.h"
#include "music/player_choice.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "settings/saver_setting.h"
#include "startup/show_options.h"
#include "transition/load_picture_file.h"
#include "transition/picture_container.h"
#include "transition/picture_loading.h"
#include "util/random.h"
#include "util/strings.h"

namespace {

constexpr unsigned FirstTickMs = 100;
// How often a tick that waits for its picture looks whether it is ready.
constexpr unsigned LoadPollMs = 10;
constexpr int EffectCount = 172;
// Bounds the search for a picture other than the current one, so that drawing always ends.
constexpr int MaxRedraws = 300;
// A step asked for during a transition starts this soon after the transition's end.
constexpr unsigned PendingStepMs = 10;

// Seconds to the timer's milliseconds; a period of 0 or below leaves the timer without one.
unsigned IntervalMs(int seconds) {
  // 5 seconds give 5000. Values above 2147483 are cut to that, which keeps the product within a
  // signed 32-bit range.
  return seconds > 0 ? static_cast<unsigned>(std::min(seconds, 0x7FFFFFFF / 1000)) * 1000 : 0;
}

// The index after current in a list of count entries, back to 0 after the last.
int NextInOrder(int current, int count) { return current + 1 < count ? current + 1 : 0; }

// Also covers the case of no settings file; callers read through SettingsIni only after this has
// returned true.
bool HasKey(const char* section, const std::string& key) {
  return SettingsIni && SettingsIni->ValueExists(section, key);
}

}  // namespace

EffectTiming EffectTimingOf(int effectSpeed) {
  // From 1 to 5 the step falls from 10 to 1; 3 and all values outside that range take the default.
  switch (effectSpeed) {
    case 1:
      return {10, 1};
    case 2:
      return {6, 20};
    case 4:
      return {2, 30};
    case 5:
      return {1, 30};
    default:
      return {4, 30};
  }
}

TRunVandriscreen::TRunVandriscreen(ui::Form& owner, std::unique_ptr<TVandriscreen>& displaySlot,
                                   bool globalEffectsOnly, int demoEffect, bool demoMode,
                                   bool isPreview) {
  try {
    displaySlot = std::make_unique<TVandriscreen>(&owner);
    // The window's slot owns the component; the driver only borrows it.
    Display = displaySlot.get();
    Display->SetColor(0);
    Display->SetAlign(ui::ControlAlign::Client);
    Display->SetAutoSize(false);
    Display->SetBgMode(bmNone);
    Display->SetCenter(true);
    Display->SetStretch(false);
    Display->SetStretchFine(false);
    // Set before ApplySettings, which skips the background image for a preview.
    IsPreview = isPreview;
    ApplySettings();
    DemoMode = demoMode;
    GlobalEffectsOnly = globalEffectsOnly;
    if (IsPreview) Display->PreviewMode = true;
    // The readout is the show's: a preview is too small to carry it.
    if (GivenShowOptions.FrameRate && !IsPreview) Display->SetFrameRateReadout(true);
    Display->OnComplete = [this](TCustomVandriscreen&) { TransitionComplete(); };
    CurrentFile.clear();
    CurrentIndex = -1;
    DemoEffect = demoEffect;
  } catch (...) {
    // The driver then lacks what was not yet made.
  }
  // The timers are set up outside the try, so they work even if the display could not be made; a
  // tick without a display simply returns.
  LoadTimer.SetEnabled(false);
  LoadTimer.OnTimer = [this] { PollLoading(); };
  LoadTimer.SetInterval(LoadPollMs);
  IntervalTimer.OnTimer = [this] { TimerTick(); };
  IntervalTimer.SetInterval(FirstTickMs);
  IntervalTimer.SetEnabled(true);
  FirstTick = true;
  // Uses the time before the first tick to begin loading its picture.
  PrefetchNextPicture(FirstTick);
}

TRunVandriscreen::~TRunVandriscreen() {
  IntervalTimer.SetEnabled(false);
  LoadTimer.SetEnabled(false);
  // The component stays with the window, but must not call back into a driver that is gone.
  if (Display) Display->OnComplete = nullptr;
}

void TRunVandriscreen::ApplySettings() {
  const TSaverSetting& s = SaverSetting;
  UseMciForMp3 = s.MediaPlayerMp3;
  Display->SizeMode = s.ImageSize;
  Display->SetColor(s.BackgroundColor);
  const EffectTiming timing = EffectTimingOf(s.EffectSpeed2);
  Display->SetStep(static_cast<std::uint16_t>(timing.Step));
  Display->SetDelay(static_cast<std::uint16_t>(timing.Delay));

  // Positions up to 5 are kept; 6 and above become 0, for which SetCaption shows no caption.
  Display->CaptionPosition = s.Position <= 5 ? s.Position : 0;
  Display->CaptionX = s.X;
  Display->CaptionY = s.Y;
  Display->CaptionFont.Name = s.FontName;
  Display->CaptionFont.Size = s.FontSize;
  Display->CaptionFont.Color = s.FontColor;
  Display->CaptionFont.Bold = s.FontBold;
  Display->CaptionFont.Italic = s.FontItalic;
  Display->CaptionFont.Underline = s.FontUnderline;
  Display->CaptionFont.StrikeOut = s.FontStrikeout;
  if (const ui::Form* window = Display->Parent()) {
    Display->CaptionFont.PixelsPerInch = window->PixelsPerInch();
  }

  Display->BackImageMode = 0;
  // Drops a background image still being decoded for earlier settings, so that it cannot replace
  // the new one.
  backImage_.Abandon();
  if (!IsPreview && !s.Back_Mode_UseColor && ResolveMediaItem(SaverSetting.Back_Image_Filename) &&
      os::FileExists(SaverSetting.Back_Image_Filename)) {
    backImageTiled_ = s.Back_Image_UseTiled;
    // Path and colour are copied into the task, so the worker touches neither the settings nor the
    // display.
    backImage_.Start([path = SaverSetting.Back_Image_Filename,
                      color = Display->Color()](const std::atomic<bool>&) {
      std::optional<raster::Bitmap24> image;
      PictureContainer loaded;
      LoadGraphicFile(color, loaded, path);
      // An image that cannot be loaded leaves the result empty, and TakeBackImage then keeps mode
      // 0.
      if (loaded.HasGraphic()) image = loaded.Graphic();
      return image;
    });
  }

  Display->SetTransparentMode(s.TransparentMode);
  Display->SetTransparentColor(s.TransparentModeColor);
}

void TRunVandriscreen::TimerTick() {
  IntervalTimer.SetEnabled(false);
  // While an earlier tick still waits for its picture, this one is dropped. pendingStep_ is not
  // yet cleared here, so a step asked for meanwhile survives until the transition ends.
  if (!Display || Loading()) return;
  const Step step = pendingStep_.value_or(Step::Next);
  pendingStep_.reset();
  const unsigned shownFor = IntervalTimer.Interval();
  // Set afresh on each tick, since the timer may still hold the last picture's own interval or the
  // short delay of a pending step. StartNextTransition may replace it again.
  IntervalTimer.SetInterval(IntervalMs(SaverSetting.ImageInterval));
  if (step == Step::Previous) {
    if (!SelectPreviousPicture()) {
      // Nothing before the first picture: the current one stays for its interval.
      IntervalTimer.SetInterval(shownFor);
      IntervalTimer.SetEnabled(!paused_);
      return;
    }
  } else {
    SelectNextPicture();
  }
  if (PicturesReady()) {
    FinishTick();
  } else {
    LoadTimer.SetEnabled(true);
  }
}

bool TRunVandriscreen::PicturesReady() const {
  // A tick without a picture of its own does not wait for Prefetch, but a background image still
  // being decoded holds back any tick.
  return (!tickPicture_ || Prefetch.Ready()) && (!backImage_.Started() || backImage_.Finished());
}

void TRunVandriscreen::PollLoading() {
  if (PicturesReady()) FinishTick();
}

void TRunVandriscreen::FinishTick() {
  // Comes first because Loading reads this timer's state, and TimerTick refuses to run while it is
  // on.
  LoadTimer.SetEnabled(false);
  TakeBackImage();
  if (tickPicture_) {
    std::optional<raster::Bitmap24> fitted = Prefetch.Take(*tickPicture_);
    tickPicture_.reset();
    // Without a decoded picture the display keeps what it had, and the transition still runs.
    if (fitted) ShowFittedPicture(*Display, std::move(*fitted));
  }
  // A picture loaded ahead that this tick did not take is of no further use.
  Prefetch.Cancel();
  StartNextTransition();
}

void TRunVandriscreen::TakeBackImage() {
  if (!backImage_.Finished()) return;
  std::optional<raster::Bitmap24> image = backImage_.Take();
  if (!image) return;
  Display->BackImage = std::move(*image);
  Display->BackImageMode = backImageTiled_ ? 1 : 2;
}

bool TRunVandriscreen::SplashPending() {
  return FirstTick && SaverSetting.ShowSplash && ResolveMediaItem(SaverSetting.SplashImage) &&
         os::FileExists(SaverSetting.SplashImage);
}

// The sources are tried in order: the demo pair, the splash, pictures stepped back over, then a
// new draw from the list. The splash leaves CurrentIndex at -1, so the first entry of the list
// still follows it.
void TRunVandriscreen::SelectNextPicture() {
  try {
    // Pictures found meanwhile join after the latest drawn, which stepping back does not move.
    GrowPictureList(SaverSetting.PictureList, history_.LatestIndex(CurrentIndex),
                    SaverSetting.ImageSequence);
    const TStringList& list = SaverSetting.PictureList;
    if (DemoMode) {
      // The demo alternates between two pictures. The name is resolved in a copy, so a missing
      // file leaves CurrentFile as it was.
      std::string candidate =
          SameText(ExtractFileName(CurrentFile), "t1.jpg") ? "t2.jpg" : "t1.jpg";
      if (ResolveMediaItem(candidate)) CurrentFile = candidate;
    } else if (SplashPending()) {
      LoadPicture(KeyOf(SaverSetting.SplashImage));
    } else if (const auto walked = history_.Forward()) {
      // After stepping back, the show returns along the pictures already shown.
      CurrentIndex = walked->Index;
      CurrentFile = walked->File;
    } else if (!list.empty()) {
      const int count = static_cast<int>(list.size());
      int index;
      if (SaverSetting.ImageSequence == 1) {
        index = Random(count);
        // Avoids showing the same picture twice in a row; with a single entry there is nothing
        // else to draw.
        for (int redraw = 0; redraw < MaxRedraws && index == CurrentIndex && count >= 2; ++redraw) {
          index = Random(count);
        }
      } else {
        // With three entries the order is 0, 1, 2, 0; the starting index of -1 leads to 0.
        index = NextInOrder(CurrentIndex, count);
      }
      CurrentIndex = index;
      CurrentFile = list[static_cast<std::size_t>(index)];
      // Only new draws are recorded. Pictures reached by walking the history are already in it.
      history_.Drawn({CurrentIndex, CurrentFile});
    }
    LoadCurrentFile();
  } catch (...) {
    // The previous picture stays.
  }
}

bool TRunVandriscreen::SelectPreviousPicture() {
  const auto previous = history_.Back();
  if (!previous) return false;
  CurrentIndex = previous->Index;
  CurrentFile = previous->File;
  try {
    LoadCurrentFile();
  } catch (...) {
    // The picture shown stays, and the transition runs with it.
  }
  return true;
}

void TRunVandriscreen::LoadCurrentFile() {
  // A picture that cannot be resolved changes neither the caption nor the image.
  if (!ResolveMediaItem(CurrentFile)) return;
  SetCaption();
  if (SaverSetting.ImageEncrypt && !PackagePresent) {
    ShowScrambledFile(CurrentFile);
  } else {
    LoadPicture(KeyOf(CurrentFile));
  }
}

void TRunVandriscreen::SetCaption() {
  // Cleared before the early return, so no caption of an earlier picture is left behind.
  Display->CaptionText.clear();
  const TSaverSetting& s = SaverSetting;
  if (s.ForceHide || Display->CaptionPosition == 0 || IsPreview) return;
  const std::string name = ExtractFileName(CurrentFile);
  // An entry in "captions" wins over the file name, even when it is empty, which gives that
  // picture no caption.
  Display->CaptionText = HasKey("captions", name) ? SettingsIni->ReadString("captions", name, "")
                                                  : FileBaseName(CurrentFile);
  if (!Display->CaptionText.empty()) RepaintDisplay();
}

std::string TRunVandriscreen::EffectKey() const {
  // Drops brackets and folder: a[1].jpg is looked up as a1.jpg, and files that differ only in
  // those share their settings.
  return RemoveChars(ExtractFileName(CurrentFile), "[]");
}

int TRunVandriscreen::ChooseEffect() const {
  if (DemoMode) return DemoEffect;
  StyleSet allowed = SaverSetting.useeffects;
  const std::string key = EffectKey();
  // A picture's own list replaces the global set altogether instead of narrowing it.
  if (!GlobalEffectsOnly && HasKey("effects", key)) {
    allowed = ParseStyleList(SettingsIni->ReadString("effects", key, ""));
  }
  bool any = false;
  // Without at least one allowed style between 1 and 172 the drawing loop below would never end.
  for (int style = 1; style <= EffectCount && !any; ++style) any = allowed[style];
  if (!any) return 0;
  int effect;
  // Drawing again until a style is allowed gives each allowed style the same chance; with just one
  // allowed it takes about 172 draws on average.
  do {
    effect = Random(EffectCount) + 1;
  } while (!allowed[effect]);
  return effect;
}

void TRunVandriscreen::StartNextTransition() {
  // No transition starts for an empty list, and since TransitionComplete is what restarts the
  // timer, the show rests here.
  if (!DemoMode && SaverSetting.PictureList.empty()) return;
  try {
    if (Display->Busy()) Display->Stop();
    if (SplashPending()) {
      Display->Clear();
      RepaintDisplay();
      Display->SetStyle(0);
      Display->SetReverse(false);
    } else {
      const int effect = ChooseEffect();
      const std::string key = EffectKey();
      if (HasKey("intervals", key)) {
        // Replaces the general interval that TimerTick has just set.
        IntervalTimer.SetInterval(
            IntervalMs(SettingsIni->ReadInteger("intervals", key, SaverSetting.ImageInterval)));
      }
      Display->RandomPosition = SaverSetting.RandomPosition;
      Display->SetStyle(static_cast<TShowStyle>(effect));
      if (SaverSetting.ClearOldImage) {
        Display->Clear();
        RepaintDisplay();
      }
    }
    Display->Execute();
  } catch (...) {
    // The show goes on with the next tick that comes.
  }
  // Also reached after an exception, so the splash gets one attempt only.
  FirstTick = false;
}

void TRunVandriscreen::TransitionComplete() {
  // A step asked for during the transition follows almost at once, even while paused. Nothing is
  // loaded ahead, as the step decides the next picture.
  if (pendingStep_) {
    IntervalTimer.SetInterval(PendingStepMs);
    IntervalTimer.SetEnabled(true);
    return;
  }
  // While paused the timer stays off until TogglePause turns it on.
  IntervalTimer.SetEnabled(!paused_);
  // The tick that finished this transition has left the first tick behind.
  PrefetchNextPicture(false);
}

void TRunVandriscreen::PrefetchNextPicture(bool firstTick) {
  try {
    if (!Display || !LoadAhead) return;
    const std::string path = NextKnownPicture(firstTick);
    if (!path.empty()) Prefetch.Start(KeyOf(path));
  } catch (...) {
    // The tick loads the picture itself.
  }
}

std::string TRunVandriscreen::NextKnownPicture(bool firstTick) {
  if (DemoMode) return {};
  if (firstTick && SplashPending()) return SaverSetting.SplashImage;
  // A scrambled picture is unscrambled into a file at the tick.
  if (SaverSetting.ImageEncrypt && !PackagePresent) return {};
  // Only looks at the entry; the tick itself moves the history forward.
  if (const ShowHistory::Entry* walked = history_.PeekForward()) {
    std::string path = walked->File;
    return ResolveMediaItem(path) ? path : std::string();
  }
  // Grows the list just as SelectNextPicture does. Should more pictures join before the tick, the
  // one loaded ahead may no longer match, and the tick loads its own.
  GrowPictureList(SaverSetting.PictureList, history_.LatestIndex(CurrentIndex),
                  SaverSetting.ImageSequence);
  const TStringList& list = SaverSetting.PictureList;
  // "Shuffle" draws at the tick.
  if (list.empty() || SaverSetting.ImageSequence == 1) return {};
  std::string path =
      list[static_cast<std::size_t>(NextInOrder(CurrentIndex, static_cast<int>(list.size())))];
  return ResolveMediaItem(path) ? path : std::string();
}

PrefetchKey TRunVandriscreen::KeyOf(const std::string& path) const {
  return KeyOfFile(path, {Display->Width(), Display->Height()}, Display->SizeMode,
                   Display->Color());
}

void TRunVandriscreen::LoadPicture(const PrefetchKey& key) {
  // The key covers the path, the display's size, the size mode and the colour, so a picture
  // prepared before the window was resized does not match and is loaded again.
  if (!Prefetch.Holds(key)) Prefetch.Start(key);
  tickPicture_.reset();
  // A file that is not there starts nothing, and nothing is loaded.
  if (Prefetch.Started()) tickPicture_ = key;
}

void TRunVandriscreen::ShowScrambledFile(const std::string& path) {
  PrefetchKey key = KeyOf(path);
  // The copy keeps the picture's extension: for a .png file its name ends in .png.
  key.UnscrambledCopy = SaverSetting.TempImageFile + ExtractFileExt(path);
  LoadPicture(key);
}

void TRunVandriscreen::RepaintDisplay() {
  // Paints at once instead of leaving it to the message loop.
  Display->Invalidate();
  Display->Update();
}

void TRunVandriscreen::StepNext() { Steer(Step::Next); }

void TRunVandriscreen::StepPrevious() {
  // Checked before steering, so that at the start of the history no step is left pending.
  if (history_.CanGoBack()) Steer(Step::Previous);
}

void TRunVandriscreen::Steer(Step step) {
  if (!Display || FirstTick) return;
  // Overwrites a step still waiting, so several key presses during one transition move the show by
  // one picture.
  pendingStep_ = step;
  // A running transition is never cut off: its end starts the step.
  if (Display->Busy()) return;
  // With no transition running the step is taken immediately, unless a tick is still loading its
  // picture.
  TimerTick();
}

void TRunVandriscreen::TogglePause() {
  if (!Display || FirstTick) return;
  paused_ = !paused_;
  if (paused_) {
    // A transition in progress runs on to its end; the picture is held after that.
    IntervalTimer.SetEnabled(false);
  } else if (!pendingStep_ && !Display->Busy()) {
    // The picture's interval starts again from the beginning.
    IntervalTimer.SetEnabled(true);
  }
}
