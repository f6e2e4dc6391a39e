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

void PlayByMediaPlayer(const std::string& url) {
  if (!MediaPlayerControl) CreateMediaPlayerControl();
  if (!MediaPlayerControl) return;
  MediaPlayerControl->Open(url);
  EnsurePollTimer();
  EnablePollTimer();
}

void CreateRealAudioControl() {
  try {
    RealAudioControl = PlayerFactory.RealAudio();
    if (RealAudioControl) RealAudioControl->SetAutoGotoURL(false);
  } catch (...) {
    RealAudioControl.reset();
  }
}

void PlayByRealAudio(const std::string& url) {
  if (!RealAudioControl) CreateRealAudioControl();
  if (!RealAudioControl) return;
  RealAudioControl->SetSource(url);
  RealAudioControl->DoPlay();
  EnsurePollTimer();
  EnablePollTimer();
}

void PollTick() {
  try {
    if (MciPlayer && (MciPlayer->Mode() == audio::TMPModes::mpStopped ||
                      MciPlayer->Position() >= MciPlayer->Length() - 1)) {
      MusicPollTimer->SetEnabled(false);
      PlayTrack();
    }
    if (MediaPlayerControl) {
      const double duration = MediaPlayerControl->Duration();
      const double position = MediaPlayerControl->CurrentPosition();
      // Length and position both 0: nothing known yet, never the end.
      if ((duration > 0 || position > 0) && (position >= duration - 1 || duration == 0) &&
          (MediaPlayerControl->Property1068() == 0 || MediaPlayerControl->Property1061() == 0)) {
        MediaPlayerControl.reset();
        PlayTrack();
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
          PlayTrack();
        }
      }
    }
  } catch (...) {
    // The next tick tries again.
  }
}
