#include "music/platform_players.h"

#include "music/music_player.h"

std::unique_ptr<audio::TMediaPlayer> MciPlayer;
std::unique_ptr<audio::TMediaPlayer2> MediaPlayerControl;
std::unique_ptr<audio::TRealAudio> RealAudioControl;
std::unique_ptr<ui::Timer> MusicPollTimer;
TPlayerFactory PlayerFactory;

namespace {

constexpr unsigned PollIntervalMs = 800;

void EnablePollTimer() { MusicPollTimer->SetEnabled(true); }

// A packaged saver's handler starts the next item, which sets the handler anew: it runs from a
// copy.
void WebTrackEnded() {
  const std::function<void()> handler = WebEndHandler;
  if (handler) handler();
}

}  // namespace

void EnsurePollTimer() {
  if (MusicPollTimer) return;
  MusicPollTimer = std::make_unique<ui::Timer>();
  MusicPollTimer->SetEnabled(false);
  MusicPollTimer->SetInterval(PollIntervalMs);
  MusicPollTimer->OnTimer = PollTick;
}

void CreateMciPlayer() {
  MciPlayer = PlayerFactory.MediaPlayer();
  MciPlayer->OnNotify = NotifyHandler;
  EnsurePollTimer();
}

void PlayByMci(const std::string& file) {
  if (!MciPlayer) CreateMciPlayer();
  MciPlayer->Close();
  MciPlayer->SetFileName(file);
  MciPlayer->Open();
  MciPlayer->Play();
  EnablePollTimer();
}

void StopMci() {
  if (!MciPlayer) return;
  if (MciPlayer->Mode() == audio::TMPModes::mpPlaying) {
    MciPlayer->Stop();
    MciPlayer->Close();
  }
  MciPlayer.reset();
}

// A control the system does not have leaves MediaPlayerControl absent and the attempt ends.
void CreateMediaPlayerControl() {
  try {
    MediaPlayerControl = PlayerFactory.MediaPlayer2();
    if (MediaPlayerControl) MediaPlayerControl->SetShowControls(false);
  } catch (...) {
    MediaPlayerControl.reset();
  }
}

bool PlayByMediaPlayer(const std::string& url) {
  if (!MediaPlayerControl) CreateMediaPlayerControl();
  if (!MediaPlayerControl) return false;
  MediaPlayerControl->Open(url);
  EnsurePollTimer();
  EnablePollTimer();
  return true;
}

void CreateRealAudioControl() {
  try {
    RealAudioControl = PlayerFactory.RealAudio();
    if (RealAudioControl) RealAudioControl->SetAutoGotoURL(false);
  } catch (...) {
    RealAudioControl.reset();
  }
}

bool PlayByRealAudio(const std::string& url) {
  if (!RealAudioControl) CreateRealAudioControl();
  if (!RealAudioControl) return false;
  RealAudioControl->SetSource(url);
  RealAudioControl->DoPlay();
  EnsurePollTimer();
  EnablePollTimer();
  return true;
}

void PollTick() {
  try {
    // The MCI player is closed at the end of its track, so that while a later web track
    // plays, a player that merely stays stopped does not count as another end.
    if (MciPlayer) {
      const audio::TMPModes mode = MciPlayer->Mode();
      if (mode != audio::TMPModes::mpNotReady &&
          (mode == audio::TMPModes::mpStopped ||
           MciPlayer->Position() >= MciPlayer->Length() - 1)) {
        MusicPollTimer->SetEnabled(false);
        MciPlayer->Close();
        PlayTrack();
      }
    }
    if (MediaPlayerControl) {
      const double duration = MediaPlayerControl->Duration();
      const double position = MediaPlayerControl->CurrentPosition();
      // Length and position both 0: nothing known yet, never the end.
      if ((duration > 0 || position > 0) && (position >= duration - 1 || duration == 0) &&
          (MediaPlayerControl->Property1068() == 0 || MediaPlayerControl->Property1061() == 0)) {
        MediaPlayerControl.reset();
        WebTrackEnded();
      }
    }
    if (RealAudioControl) {
      const std::int32_t position = RealAudioControl->GetPosition();
      const std::int32_t state = RealAudioControl->GetPlayState();
      const bool preparing = position <= 0 && state != 0 && state != 3;
      // A live stream has no length and never ends by itself.
      if (!preparing) {
        const std::int32_t length = RealAudioControl->GetLength();
        if (length != 0 && position > length - 2) {
          RealAudioControl.reset();
          WebTrackEnded();
        }
      }
    }
  } catch (...) {
    // The next tick tries again.
  }
}
