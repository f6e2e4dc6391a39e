#include "music/music_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/fake_library.h"
#include "music/fake_players.h"
#include "music/mpeg_player.h"
#include "music/music_set.h"
#include "music/platform_players.h"
#include "music/player_choice.h"
#include "music/real_media_name.h"
#include "package/package.h"
#include "settings/saver_setting.h"
#include "support/temp_env.h"
#include "util/work_folder.h"

namespace {

using audio::TMPModes;
using Log = std::vector<std::string>;

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSetting = SaverSetting;
    SaverSetting.MusicList.clear();
    SaverSetting.PlayMusic = true;
    SaverSetting.RandomMusic = false;
    SaverSetting.LoopMusic = false;
    UseMciForMp3 = false;
    PackagePresent = false;
    WorkFolder = env.Path("work/");
    std::filesystem::create_directories(WorkFolder);
    SystemFolder = os::SystemFolderPath();
    PlayerFactory.MediaPlayer = [this] { return std::make_unique<FakeMci>(world); };
    PlayerFactory.MediaPlayer2 = [this]() -> std::unique_ptr<audio::TMediaPlayer2> {
      ++wmpAttempts;
      if (world.wmpMissing) return nullptr;
      return std::make_unique<FakeWmp>(world);
    };
    PlayerFactory.RealAudio = [this]() -> std::unique_ptr<audio::TRealAudio> {
      if (world.realMissing) throw audio::PlayerError("not registered");
      return std::make_unique<FakeReal>(world);
    };
  }
  void TearDown() override {
    FinalizeMusic();
    MusicPollTimer.reset();
    MusicSet = TMyMusicSet();
    PackageTrackIndex = -1;
    MpegLibraryFolder.clear();
    PackageStream.reset();
    SettingsIni.reset();
    PlayEndHandler = [] { PlayTrack(); };
    NotifyHandler = [] {};
    WebEndHandler = [] { PlayTrack(); };
    PlayerFactory = TPlayerFactory();
    SaverSetting = savedSetting;
    UseMciForMp3 = false;
    PackagePresent = false;
    WorkFolder.clear();
    SystemFolder.clear();
  }

  // An empty local file; its path.
  std::string File(const std::string& name) {
    const std::string path = WorkFolder + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path).put('x');
    return path;
  }
  // A named pipe nobody writes to.
  std::string Fifo(const std::string& name) {
    const std::string path = WorkFolder + name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  // Puts the stand-in decoder library where a bare name finds it; the test's view of it.
  std::unique_ptr<FakeLibrary> InstallDecoder() {
    std::filesystem::create_directories(SystemFolder);
    std::filesystem::copy_file(FakeFolder("complete") + "mpegdll.dll",
                               SystemFolder + "MPEGDLL.DLL");
    return std::make_unique<FakeLibrary>(SystemFolder + "MPEGDLL.DLL");
  }
  // The MCI track ends as the device reports it: stopped. The poll timer ticks only while
  // it is enabled.
  void EndMciTrack() {
    world.mciMode = TMPModes::mpStopped;
    if (MusicPollTimer && MusicPollTimer->Enabled()) PollTick();
  }
  Log TakeLog() { return std::exchange(world.log, {}); }

  // The web track ends as the control reports it.
  void EndWebTrack() {
    world.wmpDuration = 10;
    world.wmpPosition = 9;
    world.wmp1061 = 0;
    PollTick();
    world.wmpDuration = world.wmpPosition = 0;
    world.wmp1061 = 1;
  }

  TempEnv env;
  FakePlayerWorld world;
  TSaverSetting savedSetting;
  int wmpAttempts = 0;
};

TEST_F(MusicTest, NoMusicWithoutTheSwitchOrItems) {
  CreateMciPlayer();
  world.mciMode = TMPModes::mpPlaying;
  SaverSetting.MusicList = {File("a.wav")};
  SaverSetting.PlayMusic = false;
  StartMusic();
  SaverSetting.PlayMusic = true;
  SaverSetting.MusicList.clear();
  StartMusic();
  // Nothing was stopped and nothing started.
  EXPECT_TRUE(MciPlayer);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(MusicTest, ListOrderWithAndWithoutLoop) {
  const std::string a = File("a.wav"), b = File("b.wav"), c = File("c.wav");
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "no loop");
    SaverSetting.LoopMusic = loop;
    SaverSetting.MusicList = {a, b, c};
    StartMusic();
    for (int i = 0; i < 4; ++i) EndMciTrack();
    const Log expected = loop ? Log{"mci " + a, "mci " + b, "mci " + c, "mci " + a, "mci " + b}
                              : Log{"mci " + a, "mci " + b, "mci " + c};
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(MusicSet.CurrentFile, loop ? b : "");
    StopMusic();
    TakeLog();
  }
}

TEST_F(MusicTest, UnusableItemsLeaveThePlainListBeforePlaying) {
  const std::string a = File("a.wav"), c = File("c.wav");
  SaverSetting.MusicList = {a, env.Path("missing.wav"), c};
  StartMusic();
  EXPECT_EQ(SaverSetting.MusicList, (TStringList{a, c}));
  EndMciTrack();
  EXPECT_EQ(TakeLog(), (Log{"mci " + a, "mci " + c}));
}

TEST_F(MusicTest, RandomPicksEndAfterCountOnlyWithoutPackageAndLoop) {
  SaverSetting.RandomMusic = true;
  SaverSetting.MusicList = {File("a.wav"), File("b.wav"), File("c.wav")};
  StartMusic();
  for (int i = 0; i < 5; ++i) EndMciTrack();
  EXPECT_EQ(std::count_if(world.log.begin(), world.log.end(),
                          [](const std::string& entry) { return entry.rfind("mci /", 0) == 0; }),
            3);
  EXPECT_EQ(MusicSet.PlayedCount, -1);

  // A packaged saver keeps picking whatever LoopMusic says; each end comes back to StartMusic.
  StopMusic();
  TakeLog();
  PackagePresent = true;
  SaverSetting.MusicList = {"a.wav", "b.wav", "c.wav"};
  StartMusic();
  for (int i = 0; i < 7; ++i) NotifyHandler();
  const Log log = TakeLog();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& entry) { return entry.rfind("mci /", 0) == 0; }),
            8);
}

TEST_F(MusicTest, PackagedListEndsAtTheLastItemWithoutLoop) {
  PackagePresent = true;
  const std::string a = File("a.wav"), b = File("b.wav");
  SaverSetting.MusicList = {"a.wav", "(URL) http://radio.example/b.mp3", "b.wav"};
  StartMusic();
  EXPECT_EQ(PackageTrackIndex, 0);
  // The MCI player's notification comes back to StartMusic for the next item.
  std::function<void()> notify = MciPlayer->OnNotify;
  notify();
  EXPECT_EQ(PackageTrackIndex, 1);
  // The list is not rewritten in package mode.
  EXPECT_EQ(SaverSetting.MusicList[1], "(URL) http://radio.example/b.mp3");
  // So does the end of a web track.
  EndWebTrack();
  EXPECT_FALSE(MediaPlayerControl);
  EXPECT_EQ(PackageTrackIndex, 2);
  // StartMusic itself moves on, and after the last item gives -1.
  StartMusic();
  EXPECT_EQ(PackageTrackIndex, -1);
  StartMusic();
  EXPECT_EQ(PackageTrackIndex, 0);  // -1 + 1: from the start on a new start
  EXPECT_EQ(TakeLog(), (Log{"mci " + a, "mci stop", "mci free", "wmp http://radio.example/b.mp3",
                            "wmp free", "mci " + b, "mci stop", "mci free", "mci " + a}));
}

// A local track, then a web one: the web track plays to its end, alone, and only then does the
// list go on.
TEST_F(MusicTest, MixedListPlaysEachTrackToItsEndAlone) {
  for (bool package : {false, true}) {
    SCOPED_TRACE(package ? "package" : "no package");
    PackagePresent = package;
    const std::string a = File("a.wav");
    SaverSetting.LoopMusic = true;
    SaverSetting.MusicList = {package ? "a.wav" : a, "http://radio.example/b.mp3"};
    StartMusic();
    EndMciTrack();
    // The packaged saver's next item comes with the MCI notification.
    if (package) NotifyHandler();
    ASSERT_TRUE(MediaPlayerControl);
    ASSERT_TRUE(MusicPollTimer->Enabled());
    world.wmpDuration = 10;
    for (int tick = 0; tick < 3; ++tick) {
      world.wmpPosition = tick;
      PollTick();
    }
    EXPECT_TRUE(MediaPlayerControl);
    EndWebTrack();
    // A packaged saver frees every player before its next item.
    const Log expected =
        package
            ? Log{"mci " + a, "mci free", "wmp http://radio.example/b.mp3", "wmp free", "mci " + a}
            : Log{"mci " + a, "wmp http://radio.example/b.mp3", "wmp free", "mci " + a};
    EXPECT_EQ(TakeLog(), expected);
    StopMusic();
    TakeLog();
  }
}

// A web address whose player is missing, or whose scheme is not for the web players, is
// skipped; a list where nothing can play ends after trying each entry once.
TEST_F(MusicTest, UnplayableWebAddressesAreSkipped) {
  world.wmpMissing = true;
  const std::string b = File("b.wav"), d = File("d.wav");
  for (bool package : {false, true}) {
    SCOPED_TRACE(package ? "package" : "no package");
    PackagePresent = package;
    SaverSetting.LoopMusic = false;
    SaverSetting.MusicList = {"http://h.example/a.mp3", package ? "b.wav" : b, "udp://0.0.0.0:5000",
                              package ? "d.wav" : d};
    StartMusic();
    EXPECT_EQ(TakeLog(), Log{"mci " + b});
    EndMciTrack();
    if (package) NotifyHandler();
    EXPECT_EQ(TakeLog(), package ? (Log{"mci free", "mci " + d}) : Log{"mci " + d});
    StopMusic();
    TakeLog();

    SaverSetting.MusicList = {"http://h.example/a.mp3", "file:///dev/zero", "http://h.example/c"};
    for (bool random : {false, true}) {
      SaverSetting.LoopMusic = true;
      SaverSetting.RandomMusic = random;
      wmpAttempts = 0;
      StartMusic();
      EXPECT_EQ(TakeLog(), Log{});
      if (!random) {
        EXPECT_EQ(wmpAttempts, 2);
      }
      EXPECT_GE(wmpAttempts, 2);
    }
    SaverSetting.RandomMusic = false;
  }
}

TEST_F(MusicTest, EachNameGoesToItsPlayer) {
  struct Case {
    std::string name;
    bool mciForMp3;
    std::string player;  // "" when none plays
  };
  const std::vector<Case> cases = {
      {File("song.Mp3"), false, "mpeg"},
      {File("song2.mp3"), true, "mci"},
      {File("tune.wav"), false, "mci"},
      {File("noextension"), false, "mci"},
      {File("folder.mp3/tune"), false, "mci"},
      {env.Path("missing.mp3"), false, ""},
      {"http://h.example/list.RAM", false, "real"},
      {"HTTPS://h.example/song.mp3", false, "wmp"},
      {"http://h.example/folder.rm/", false, "wmp"},
      // "://" anywhere makes an address, even where a local file of that name exists; only
      // http and https reach the web players.
      {File("odd://name.wav"), false, ""},
      {"rtsp://h.example/live.mp3", false, ""},
      {"file:///dev/zero", false, ""},
      {" http://h.example/song.mp3", false, ""},
      // Only regular files reach the local players: a pipe or a device would never answer.
      {Fifo("pipe.mp3"), false, ""},
      {Fifo("pipe.wav"), false, ""},
      {"/dev/zero", false, ""},
  };
  auto decoder = InstallDecoder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseMciForMp3 = c.mciForMp3;
    PlayTrack(c.name);
    const Log log = TakeLog();
    const std::string mpeg = decoder->TakeLog();
    std::string player;
    if (mpeg.find("Open(" + c.name + ",0") != std::string::npos) player = "mpeg";
    for (const std::string kind : {"mci", "wmp", "real"}) {
      if (!log.empty() && log.front() == kind + " " + c.name) player += kind;
    }
    EXPECT_EQ(player, c.player);
    StopMusic();
    TakeLog();
  }
}

TEST_F(MusicTest, RealMediaNames) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://h/a.rm", true},
      {"http://h/a.RAM", true},
      {" http://h/a.smil\t", true},
      {"http://h/a.rtx", true},
      {"a.ra", true},
      {"RTSP://h/a.mp3", true},
      {"http://h/a.mp3", false},
      {"http://h/a.rm/", false},
      {"http://h/a.rm/b", false},
      {"http://h/a.rmx", false},
      {"http://h/a", false},
      {"", false},
  };
  for (const auto& [url, real] : cases) EXPECT_EQ(IsRealMediaName(url), real) << url;
}

TEST_F(MusicTest, MpegTrackEndPlaysTheNextEntry) {
  auto decoder = InstallDecoder();
  const std::string a = File("a.mp3"), b = File("b.wav");
  SaverSetting.MusicList = {a, b};
  StartMusic();
  ASSERT_TRUE(MpegPlayer);
  EXPECT_EQ(decoder->TakeLog(), "init();Open(" + a +
                                    ",0,nil,nil,nil,nil,nil,nil,nil);GetLength();SetPriority(0);"
                                    "SetOutputDevice(0,);Play(0,0);GetCurrentPos();");
  EXPECT_EQ(MpegPlayer->PositionTimer()->Interval(), 1000u);
  decoder->EndPlayback();
  MpegPlayer->TimerTick();
  EXPECT_EQ(TakeLog(), Log{"mci " + b});
}

// A packaged saver plays its MP3s through the library it carries; one that carries none loads
// none, even where another saver left one in the system folder.
TEST_F(MusicTest, PackagedSaverLoadsOnlyTheLibraryItCarries) {
  PackagePresent = true;
  File("a.mp3");
  SaverSetting.MusicList = {"a.mp3"};
  auto left = InstallDecoder();
  StartMusic();
  ASSERT_TRUE(MpegPlayer);
  EXPECT_FALSE(MpegPlayer->Loaded());
  EXPECT_EQ(left->TakeLog(), "");
  FinalizeMusic();

  // The same library, carried as a plain item of the saver file, while the system folder
  // holds one that cannot be loaded.
  const std::string saver = env.Path("saver.scr");
  std::ofstream(saver, std::ios::binary)
      << std::string(100, 'x')
      << std::ifstream(FakeFolder("complete") + "mpegdll.dll", std::ios::binary).rdbuf();
  const auto end = std::filesystem::file_size(saver);
  // A new file in its place: the old one is still loaded by the test.
  std::filesystem::remove(SystemFolder + "MPEGDLL.DLL");
  std::filesystem::copy_file(FakeFolder("without_seek") + "mpegdll.dll",
                             SystemFolder + "MPEGDLL.DLL");
  PackageStream = os::OpenReadStream(saver);
  PackageTrackIndex = -1;
  SettingsIni = std::make_unique<TIniFile>();
  SettingsIni->LoadFromText("[zippos]\nMPEGDLL.DLL_1=100\nMPEGDLL.DLL_2=" + std::to_string(end) +
                            "\n[notzip]\nMPEGDLL.DLL=1\n");
  StartMusic();
  ASSERT_TRUE(MpegPlayer);
  EXPECT_TRUE(MpegPlayer->Loaded());
  EXPECT_FALSE(MpegLibraryFolder.empty());
}

TEST_F(MusicTest, DecoderIsLoadedOnceAndNeverRetried) {
  const std::string a = File("a.mp3");
  PlayTrack(a);
  ASSERT_TRUE(MpegPlayer);
  EXPECT_FALSE(MpegPlayer->Loaded());
  auto decoder = InstallDecoder();
  PlayTrack(a);
  EXPECT_FALSE(MpegPlayer->Loaded());
  EXPECT_EQ(decoder->TakeLog(), "");
}

TEST_F(MusicTest, StopMusicStopsAndFreesEveryPlayer) {
  auto decoder = InstallDecoder();
  PlayTrack(File("a.mp3"));
  PlayTrack(File("b.wav"));
  PlayTrack("http://h.example/c.mp3");
  PlayTrack("http://h.example/d.ra");
  decoder->TakeLog();
  decoder->SetValues(3, 0, 0);
  TakeLog();
  StopMusic();
  EXPECT_EQ(decoder->TakeLog(), "GetPlayerMode();Stop();Close();");
  EXPECT_EQ(TakeLog(), (Log{"mci stop", "mci free", "wmp free", "real free"}));
  EXPECT_EQ(world.alive, 0);
  EXPECT_EQ(MusicSet.CurrentFile, "");
  EXPECT_TRUE(MpegPlayer);  // kept for the next MP3

  // An MP3 that is not playing (mode 4: ended) is left as it is.
  decoder->SetValues(4, 0, 0);
  StopMusic();
  EXPECT_EQ(decoder->TakeLog(), "GetPlayerMode();");
}

TEST_F(MusicTest, StartMusicWhilePlayingStopsFirst) {
  const std::string a = File("a.wav"), b = File("b.wav");
  SaverSetting.MusicList = {a, b};
  SaverSetting.LoopMusic = true;
  StartMusic();
  StartMusic();
  EXPECT_EQ(TakeLog(), (Log{"mci " + a, "mci stop", "mci free", "mci " + a}));
}

TEST_F(MusicTest, FailuresEndTheAttemptSilently) {
  // A control that cannot be created: nothing plays, no timer runs.
  world.wmpMissing = true;
  world.realMissing = true;
  PlayTrack("http://h.example/a.mp3");
  PlayTrack("http://h.example/a.ram");
  EXPECT_FALSE(MediaPlayerControl);
  EXPECT_FALSE(RealAudioControl);
  EXPECT_FALSE(MusicPollTimer);
  // An MCI file that cannot be opened leaves the poll timer as it was.
  world.mciOpenFails = true;
  PlayTrack(File("a.wav"));
  ASSERT_TRUE(MusicPollTimer);
  EXPECT_FALSE(MusicPollTimer->Enabled());
  EXPECT_EQ(TakeLog(), Log{});
  // The end of the program takes the players and the timer.
  FinalizeMusic();
  EXPECT_FALSE(MciPlayer);
  EXPECT_FALSE(MusicPollTimer);
}

TEST_F(MusicTest, PollTickEndTests) {
  struct WmpCase {
    double duration, position;
    int p1068, p1061;
    bool ended;
  };
  const std::vector<WmpCase> wmpCases = {
      {0, 0, 0, 0, false},  // nothing known yet
      {100, 98.9, 0, 0, false}, {100, 99, 1, 1, false}, {100, 99, 0, 1, true},
      {100, 99, 1, 0, true},    {0, 5, 0, 7, true},
  };
  for (const WmpCase& c : wmpCases) {
    SCOPED_TRACE(std::to_string(c.duration) + " " + std::to_string(c.position));
    PlayTrack("http://h.example/a.mp3");
    world.wmpDuration = c.duration;
    world.wmpPosition = c.position;
    world.wmp1068 = c.p1068;
    world.wmp1061 = c.p1061;
    PollTick();
    EXPECT_EQ(!MediaPlayerControl, c.ended);
    StopMusic();
  }
  struct RealCase {
    int position, state, length;
    bool ended;
  };
  const std::vector<RealCase> realCases = {
      {0, 2, 1000, false},  // still preparing
      {0, 0, 0, false},     // a live stream has no length
      {5000, 3, 0, false}, {998, 3, 1000, false}, {999, 3, 1000, true}, {0, 0, 1, true},
  };
  for (const RealCase& c : realCases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.state));
    PlayTrack("http://h.example/a.rm");
    world.realPosition = c.position;
    world.realState = c.state;
    world.realLength = c.length;
    PollTick();
    EXPECT_EQ(!RealAudioControl, c.ended);
    StopMusic();
  }
  // MCI: one unit before the length is the end, and so is a stopped device.
  PlayTrack(File("a.wav"));
  world.mciPosition = 998;
  PollTick();
  EXPECT_TRUE(MusicPollTimer->Enabled());
  world.mciPosition = 999;
  PollTick();
  EXPECT_FALSE(MusicPollTimer->Enabled());
}

// Each combination of the order and loop switches, with and without a package: how many tracks
// play while every track that starts runs to its end, and in list order which ones.
TEST_F(MusicTest, OrderAndLoopSwitchesWithAndWithoutAPackage) {
  const std::string a = File("a.wav"), b = File("b.wav"), c = File("c.wav");
  struct Case {
    bool package, random, loop;
    int tracks;  // of the eight that the ends would allow
  };
  const Case cases[] = {
      {false, false, false, 3}, {false, false, true, 8}, {false, true, false, 3},
      {false, true, true, 8},   {true, false, false, 3}, {true, false, true, 8},
      {true, true, false, 8},   {true, true, true, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << (k.package ? "package" : "no package")
                 << (k.random ? ", random" : ", list order") << (k.loop ? ", loop" : ", no loop"));
    PackagePresent = k.package;
    SaverSetting.RandomMusic = k.random;
    SaverSetting.LoopMusic = k.loop;
    SaverSetting.MusicList =
        k.package ? TStringList{"a.wav", "b.wav", "c.wav"} : TStringList{a, b, c};
    StartMusic();
    // The device stops at the end of each track that plays and notifies its player.
    for (int end = 0; end < 7 && MciPlayer && world.mciMode == TMPModes::mpPlaying; ++end) {
      EndMciTrack();
      NotifyHandler();
    }
    Log played;
    for (const std::string& entry : TakeLog()) {
      if (entry.rfind("mci /", 0) == 0) played.push_back(entry.substr(4));
    }
    EXPECT_EQ(static_cast<int>(played.size()), k.tracks);
    if (!k.random) {
      const std::string order[] = {a, b, c};
      for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], order[i % 3]) << i;
    }
    StopMusic();
    TakeLog();
    MusicSet = TMyMusicSet();
    PackageTrackIndex = -1;
    PlayEndHandler = [] { PlayTrack(); };
    NotifyHandler = [] {};
  }
}

}  // namespace
