// Plays WAV files through the saver's MCI player under Windows: one to its end with the
// device's notification, then a music list of two through the music, which takes the second
// when the first has ended and stops after it.
//   mci_check FIRST_WAV SECOND_WAV NOT_A_SOUND
// The first WAV lasts about eight seconds (a few on a sound device that takes the sound faster
// than it plays), long enough that it still plays when the checks read its state on a busy
// machine; the second about half a second. Prints "PASS name" or "FAIL name:
// detail" per check and a last line "mci player: N passed, M failed"; the exit status is 0 when all
// passed.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "check_report.h"
#include "music/music_player.h"
#include "music/music_set.h"
#include "music/platform_players.h"
#include "platform/audio/players.h"
#include "platform/ui/application.h"
#include "settings/saver_setting.h"

namespace {

// Runs the operation; the failure it raised, empty when none.
std::string FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& error) {
    return error.what()[0] != '\0' ? error.what() : "failed";
  }
  return "";
}

void PlayOneToItsEnd(const std::string& wav, const std::string& noise) {
  std::unique_ptr<audio::TMediaPlayer> player = audio::CreateMediaPlayer();
  int notified = 0;
  player->OnNotify = [&] { ++notified; };
  player->SetFileName(wav);
  std::string failure = FailureOf([&] { player->Open(); });
  Check("MCI opens the WAV", failure.empty(), failure);
  if (!failure.empty()) return;
  const std::int64_t length = player->Length();
  Check("its length is in milliseconds", length >= 7950 && length <= 8050,
        std::to_string(length) + " ms");
  Check("it is stopped before playing", player->Mode() == audio::TMPModes::mpStopped);
  failure = FailureOf([&] { player->Play(); });
  Check("it plays", failure.empty() && player->Mode() == audio::TMPModes::mpPlaying, failure);
  const bool done = RunLoopUntil([&] { return notified > 0; }, std::chrono::seconds(60));
  Check("OnNotify comes once at its end", done && notified == 1,
        std::to_string(notified) + " notifications");
  Check("then it is stopped at its end",
        player->Mode() == audio::TMPModes::mpStopped && player->Position() >= length - 1,
        "position " + std::to_string(player->Position()));
  player->Play();
  const std::int64_t replayedFrom = player->Position();
  Check("it plays again from the start",
        player->Mode() == audio::TMPModes::mpPlaying && replayedFrom < length / 2,
        "position " + std::to_string(replayedFrom));
  player->Stop();
  player->Close();
  Check("Stop and Close leave no device open", player->Mode() == audio::TMPModes::mpNotReady);

  player->SetFileName(noise);
  Check("a file that is no sound cannot be opened", !FailureOf([&] { player->Open(); }).empty());
}

void PlayAMusicList(const std::string& first, const std::string& second) {
  SaverSetting.MusicList = {first, second};
  SaverSetting.PlayMusic = true;
  SaverSetting.RandomMusic = false;
  SaverSetting.LoopMusic = false;
  StartMusic();
  Check("the music starts the first WAV with MCI",
        MusicSet.CurrentFile == first && MciPlayer &&
            MciPlayer->Mode() == audio::TMPModes::mpPlaying);
  Check("at its end the second follows",
        RunLoopUntil([&] { return MusicSet.CurrentFile == second; }, std::chrono::seconds(60)),
        MusicSet.CurrentFile);
  Check("after the second the music ends",
        RunLoopUntil([] { return MusicSet.CurrentFile.empty(); }, std::chrono::seconds(60)) &&
            !MusicPollTimer->Enabled(),
        MusicSet.CurrentFile);
  StopMusic();
  Check("StopMusic frees the MCI player", !MciPlayer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mci_check FIRST_WAV SECOND_WAV NOT_A_SOUND\n");
    return 2;
  }
  PlayOneToItsEnd(argv[1], argv[3]);
  PlayAMusicList(argv[1], argv[2]);
  FinalizeMusic();
  std::printf("mci player: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
