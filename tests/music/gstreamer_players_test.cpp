// The music through the platform's own players: GStreamer playing real sound files into a
// sink that needs no sound hardware.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "music/music_player.h"
#include "music/music_set.h"
#include "music/platform_players.h"
#include "platform/ui/application.h"
#include "settings/saver_setting.h"
#include "support/local_http_server.h"
#include "support/temp_env.h"

namespace {

// A tone of the given length in seconds, made by sox.
std::string MakeWav(const std::string& path, const std::string& seconds) {
  const std::string command =
      "sox -n -r 8000 -c 1 -b 16 '" + path + "' synth " + seconds + " sine 440 2>/dev/null";
  return std::system(command.c_str()) == 0 ? path : "";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the window thread's loop until done() or the time is up; whether done() came true.
bool RunLoopUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::Application::Instance().HandleMessage(20);
  }
  return true;
}

class GStreamerPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("VANDRI_AUDIO_SINK", "fakesink sync=true");
    savedSetting = SaverSetting;
  }
  void TearDown() override {
    FinalizeMusic();
    MusicPollTimer.reset();
    MusicSet = TMyMusicSet();
    NotifyHandler = [] {};
    SaverSetting = savedSetting;
  }

  TempEnv env;
  TSaverSetting savedSetting;
};

TEST_F(GStreamerPlayersTest, MciPlayerPlaysAWavToItsEndAndNotifies) {
  const std::string wav = MakeWav(env.Path("tone.wav"), "0.4");
  ASSERT_FALSE(wav.empty()) << "sox could not make the tone";
  std::unique_ptr<audio::TMediaPlayer> player = audio::CreateMediaPlayer();
  int notified = 0;
  player->OnNotify = [&] { ++notified; };
  player->SetFileName(wav);
  player->Open();
  EXPECT_EQ(player->Mode(), audio::TMPModes::mpStopped);
  EXPECT_NEAR(static_cast<double>(player->Length()), 400, 20);
  player->Play();
  EXPECT_EQ(player->Mode(), audio::TMPModes::mpPlaying);
  ASSERT_TRUE(RunLoopUntil([&] { return notified > 0; }, std::chrono::seconds(10)));
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(player->Mode(), audio::TMPModes::mpStopped);
  EXPECT_GE(player->Position(), player->Length() - 1);
  // Played again from the start after its end.
  player->Play();
  EXPECT_EQ(player->Mode(), audio::TMPModes::mpPlaying);
  player->Stop();
  player->Close();
  EXPECT_EQ(player->Mode(), audio::TMPModes::mpNotReady);

  // A file that is no sound cannot be opened.
  std::ofstream(env.Path("noise.wav")) << "not a sound";
  player->SetFileName(env.Path("noise.wav"));
  EXPECT_THROW(player->Open(), audio::PlayerError);
}

// A packaged saver's handler starts the next item, which frees the player that notified; the
// device is asked for its mode meanwhile, as the poll timer does.
TEST_F(GStreamerPlayersTest, NotificationMayFreeItsPlayer) {
  const std::string wav = MakeWav(env.Path("tone.wav"), "0.2");
  ASSERT_FALSE(wav.empty());
  std::unique_ptr<audio::TMediaPlayer> player = audio::CreateMediaPlayer();
  player->OnNotify = [&] { player.reset(); };
  player->SetFileName(wav);
  player->Open();
  player->Play();
  EXPECT_TRUE(RunLoopUntil([&] { return !player || player->Mode() == audio::TMPModes::mpNotReady; },
                           std::chrono::seconds(10)));
  EXPECT_FALSE(player);
}

// The music closes the player at the end of its track, which may come before the notification
// has been handed on: it still comes, once.
TEST_F(GStreamerPlayersTest, ClosingAnEndedTrackKeepsItsNotification) {
  const std::string wav = MakeWav(env.Path("tone.wav"), "0.2");
  ASSERT_FALSE(wav.empty());
  std::unique_ptr<audio::TMediaPlayer> player = audio::CreateMediaPlayer();
  int notified = 0;
  player->OnNotify = [&] { ++notified; };
  player->SetFileName(wav);
  player->Open();
  player->Play();
  // The end, seen as the poll timer sees it, without the window thread's loop running.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (player->Mode() == audio::TMPModes::mpPlaying && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(player->Mode(), audio::TMPModes::mpStopped);
  player->Close();
  EXPECT_TRUE(RunLoopUntil([&] { return notified > 0; }, std::chrono::seconds(10)));
  RunLoopUntil([] { return false; }, std::chrono::seconds(1));
  EXPECT_EQ(notified, 1);
}

// Only web addresses and regular files are opened: nothing listens on a port, reads a device
// or waits on a pipe.
TEST_F(GStreamerPlayersTest, OtherSourcesAreRefused) {
  const std::string pipe = env.Path("pipe.wav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::unique_ptr<audio::TMediaPlayer> mci = audio::CreateMediaPlayer();
  for (const std::string& file : {pipe, std::string("/dev/zero")}) {
    mci->SetFileName(file);
    EXPECT_THROW(mci->Open(), audio::PlayerError) << file;
  }
  const std::vector<std::string> urls = {"udp://127.0.0.1:5004", "fd://0",   "file:///dev/zero",
                                         "file://" + pipe,       "cdda://1", "v4l2:///dev/video0"};
  for (const std::string& url : urls) {
    std::unique_ptr<audio::TMediaPlayer2> web = audio::CreateMediaPlayer2();
    ASSERT_TRUE(web);
    EXPECT_THROW(web->Open(url), audio::PlayerError) << url;
  }
}

TEST_F(GStreamerPlayersTest, PlaylistOfTwoWavsPlaysBothThenEnds) {
  const std::string a = MakeWav(env.Path("a.wav"), "0.3");
  const std::string b = MakeWav(env.Path("b.wav"), "0.3");
  ASSERT_FALSE(a.empty() || b.empty());
  SaverSetting.MusicList = {a, b};
  SaverSetting.PlayMusic = true;
  SaverSetting.RandomMusic = false;
  SaverSetting.LoopMusic = false;
  StartMusic();
  EXPECT_EQ(MusicSet.CurrentFile, a);
  ASSERT_TRUE(RunLoopUntil([&] { return MusicSet.CurrentFile == b; }, std::chrono::seconds(10)));
  ASSERT_TRUE(RunLoopUntil([&] { return MusicSet.CurrentFile.empty(); }, std::chrono::seconds(10)));
  EXPECT_FALSE(MusicPollTimer->Enabled());
}

TEST_F(GStreamerPlayersTest, WebAddressPlaysThroughTheUrlPlayerToItsEnd) {
  const std::string wav = MakeWav(env.Path("tone.wav"), "0.5");
  ASSERT_FALSE(wav.empty());
  LocalHttpServer server(ReadAll(wav));
  PlayTrack(server.Url("/tone.wav"));
  ASSERT_TRUE(MediaPlayerControl);
  ASSERT_TRUE(RunLoopUntil([] { return !MediaPlayerControl; }, std::chrono::seconds(15)));
  EXPECT_GE(server.Requests(), 1);
}

}  // namespace
