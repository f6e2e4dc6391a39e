#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/players.h"
#include "platform/ui/timer.h"

// The platform's players as the music uses them: the MCI player for local files, the Windows
// Media Player and RealAudio controls for web addresses, and the poll timer that notices the
// end of their tracks.

extern std::unique_ptr<audio::TMediaPlayer> MciPlayer;
extern std::unique_ptr<audio::TMediaPlayer2> MediaPlayerControl;
extern std::unique_ptr<audio::TRealAudio> RealAudioControl;
// 800 ms, made disabled with the first MCI or web player; lives until the program ends.
extern std::unique_ptr<ui::Timer> MusicPollTimer;

// How the players come into being; tests put players of their own here.
struct TPlayerFactory {
  std::function<std::unique_ptr<audio::TMediaPlayer>()> MediaPlayer = audio::CreateMediaPlayer;
  std::function<std::unique_ptr<audio::TMediaPlayer2>()> MediaPlayer2 = audio::CreateMediaPlayer2;
  std::function<std::unique_ptr<audio::TRealAudio>()> RealAudio = audio::CreateRealAudio;
};
extern TPlayerFactory PlayerFactory;

void EnsurePollTimer();
void CreateMciPlayer();
void PlayByMci(const std::string& file);
void StopMci();
void CreateMediaPlayerControl();
// Each false when its control is not available on this system, and nothing plays.
bool PlayByMediaPlayer(const std::string& url);
void CreateRealAudioControl();
bool PlayByRealAudio(const std::string& url);
// The poll timer's tick: starts the next entry once a player's track has ended.
void PollTick();
