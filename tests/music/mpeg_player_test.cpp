#include "music/mpeg_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/fake_library.h"
#include "platform/ui/timer.h"
#include "support/temp_env.h"

namespace {

// Expects fn to throw TMPEGError with this message and code.
template <typename Fn>
void ExpectMpegError(Fn fn, const std::string& message, int code) {
  // A missing exception is a non-fatal failure, so the rest of the test still runs. An exception
  // of another type is not caught here and fails the test itself.
  try {
    fn();
    ADD_FAILURE() << "no TMPEGError, expected \"" << message << "\"";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.what(), message);
    EXPECT_EQ(error.ErrorCode, code);
  }
}

// The fake and the player use the same library file, which is how calls made by the player show up
// in the fake's log. Members are destroyed in reverse order, so the player goes first, while the
// fake still exists.
class MpegPlayerTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without its library.
  void SetUp() override { ASSERT_TRUE(fake.Loaded()) << FakeFolder("complete"); }
  // A player on the fake library, set up as the music unit sets up its own.
  void Load() {
    player.UseTimer = true;
    player.SetTimerFreq(1000);
    player.PathToDLL = FakeFolder("complete");
    player.LoadDecoder();
    // Drops the init() entry that loading leaves, so that the tests start from an empty log.
    fake.TakeLog();
  }
  void OpenAndPlay(const std::string& name = "song.mp3") {
    player.SetStreamName(name);
    player.OpenStream();
    player.PlayStream();
  }

  TempEnv env;
  FakeLibrary fake{FakeFolder("complete") + "mpegdll.dll"};
  TMPEGPlayer player;
};

TEST_F(MpegPlayerTest, EveryOperationNeedsTheLibrary) {
  ExpectMpegError([&] { player.OpenStream(); }, "MPEG library not loaded", 0);
  ExpectMpegError([&] { player.PlayStream(); }, "MPEG library not loaded", 0);
  ExpectMpegError([&] { player.CloseStream(); }, "MPEG library not loaded", 0);
  ExpectMpegError([&] { player.GetPlayerMode(); }, "MPEG library not loaded", 0);
  EXPECT_EQ(player.LastErrorCode(), 0);
}

TEST_F(MpegPlayerTest, LibraryThatCannotBeLoadedOrLacksAnExportIsRefused) {
  player.PathToDLL = env.Root();
  ExpectMpegError([&] { player.LoadDecoder(); }, "Can't load MPEG library", 0);

  FakeLibrary withoutSeek(FakeFolder("without_seek") + "mpegdll.dll");
  player.PathToDLL = FakeFolder("without_seek");
  // The file itself loads but lacks an export, so the message differs from that of a folder
  // without the library.
  ExpectMpegError([&] { player.LoadDecoder(); }, "MPEG library not loaded", 0);
  EXPECT_FALSE(player.Loaded());
  // Refused before init: nothing of it was called.
  EXPECT_EQ(withoutSeek.TakeLog(), "");
  player.SetStreamName("song.mp3");
  ExpectMpegError([&] { player.OpenStream(); }, "MPEG library not loaded", 0);
}

TEST_F(MpegPlayerTest, InitFailureCarriesTheLibrarysCode) {
  fake.SetResults(0x100, 0);  // only the low byte counts: this is false
  fake.SetError("init", 1);
  player.PathToDLL = FakeFolder("complete");
  ExpectMpegError([&] { player.LoadDecoder(); }, "Internal decoder error", 1);
  EXPECT_FALSE(player.Loaded());
}

TEST_F(MpegPlayerTest, PathRuleAddsOneDelimiter) {
  std::string folder = FakeFolder("complete");
  // FakeFolder ends in a delimiter, as the file name is appended to it directly elsewhere. Without
  // it, loading works only if the player puts the delimiter back.
  folder.pop_back();
  player.PathToDLL = folder;
  player.LoadDecoder();
  EXPECT_TRUE(player.Loaded());
  EXPECT_EQ(fake.TakeLog(), "init();");
}

TEST_F(MpegPlayerTest, FileIsOpenedAndPlayedInTheLibrarysOrder) {
  player.SetPlayerPriority(TPlayPriority::AboveNormal);  // stored; no library yet
  player.SetOutFilename("/tmp/out.pcm");
  player.SetOutputDevice(TOutputDevice::pcmfile);
  player.StartPos = 5;
  player.EndPos = 9;
  Load();
  // The values are the mode, the position and the length, in that order.
  fake.SetValues(3, 0, 1234);
  OpenAndPlay();
  // The priority and device stored before loading are sent between opening and playing:
  // AboveNormal as 1, pcmfile as 2 with its file name. The closing GetCurrentPos is the first
  // position report, which needs the timer.
  EXPECT_EQ(fake.TakeLog(),
            "Open(song.mp3,0,nil,nil,nil,nil,nil,nil,nil);GetLength();SetPriority(1);"
            "SetOutputDevice(2,/tmp/out.pcm);Play(5,9);GetCurrentPos();");
  EXPECT_TRUE(player.Playing());
  EXPECT_EQ(player.PlayedXTimes(), 2);
  EXPECT_TRUE(player.PositionTimer()->Enabled());

  player.PlayStream();  // already playing: nothing
  EXPECT_EQ(fake.TakeLog(), "");
  player.SetPaused(true);
  player.PlayStream();  // paused: resumes
  // The argument is 0 for pausing and 1 for resuming. Resuming goes through Pause, with no second
  // Play.
  EXPECT_EQ(fake.TakeLog(), "Pause(0);Pause(1);");
  EXPECT_FALSE(player.Paused());

  ASSERT_EQ(player.GetPlayerMode(), 3);
  player.StopStream();
  player.CloseStream();
  EXPECT_EQ(fake.TakeLog(), "GetPlayerMode();Stop();Close();");
  EXPECT_EQ(player.PlayedXTimes(), 0);
}

TEST_F(MpegPlayerTest, PriorityAndDeviceSetters) {
  const std::vector<std::pair<TPlayPriority, int>> table = {
      {TPlayPriority::Idle, -15},       {TPlayPriority::Lowest, -2},
      {TPlayPriority::BelowNormal, -1}, {TPlayPriority::Normal, 0},
      {TPlayPriority::AboveNormal, 1},  {TPlayPriority::Highest, 2},
      {TPlayPriority::TimeCritical, 15}};
  Load();
  for (const auto& [priority, number] : table) {
    // With the library loaded the setter sends the priority at once, with no stream open.
    player.SetPlayerPriority(priority);
    EXPECT_EQ(player.PlayerPriority(), priority);
    EXPECT_EQ(fake.TakeLog(), "SetPriority(" + std::to_string(number) + ");");
  }
  // pcmfile without a file name keeps the wave mapper.
  player.SetOutputDevice(TOutputDevice::pcmfile);
  EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
  OpenAndPlay();
  EXPECT_NE(fake.TakeLog().find("SetOutputDevice(0,);"), std::string::npos);

  // A frequency of 0 switches the timer off through UseTimer.
  player.SetTimerFreq(0);
  EXPECT_FALSE(player.UseTimer);
}

TEST_F(MpegPlayerTest, LibraryErrorsBecomeTheirMessages) {
  struct Case {
    std::string failing;
    int code;
    int playResult;
    std::string message;
  };
  // Each row makes one library call fail. The message follows from the code and not from the call:
  // code 5 reads the same from SetOutputDevice and from Play.
  const std::vector<Case> cases = {
      {"Open", 3, 0, "Input stream error"},
      {"Open", 4, 0, "Input stream is non-seekable"},
      {"GetLength", 1, 0, "Internal decoder error"},
      {"SetPriority", 2, 0, "Incorrect mode"},
      {"SetOutputDevice", 5, 0, "Output device failure"},
      {"Play", 5, 0, "Output device failure"},
      // A failure answer without a code carries the message of code 0.
      {"Play", 0, 1, "MPEG library not loaded"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing + " " + std::to_string(c.code));
    fake.SetError(c.failing, c.code);
    // Play answers 0 for success, so the last row fails through its answer of 1 alone, with no
    // error code set.
    fake.SetResults(1, c.playResult);
    ExpectMpegError([&] { OpenAndPlay(); }, c.message, c.code);
    EXPECT_FALSE(player.Playing());
    // Clearing the error and closing the stream lets the next row start afresh. Closing must not
    // throw even when the open itself failed.
    fake.SetError(c.failing, 0);
    player.CloseStream();
  }
  player.SetStreamName("");
  // No error is set in the fake at this point, so 254 is the player's own code.
  ExpectMpegError([&] { player.OpenStream(); }, "Can't play non-specified stream", 254);
}

TEST_F(MpegPlayerTest, NamesTooLongForTheBuffersAreRefusedUnsent) {
  Load();
  ExpectMpegError([&] { OpenAndPlay(std::string(512, 'a')); }, "Stream name too long", 0);
  EXPECT_EQ(fake.TakeLog(), "");
  // 511 characters is the longest stream name accepted; 512 is refused before the library is
  // called.
  OpenAndPlay(std::string(511, 'a'));
  EXPECT_TRUE(player.Playing());
  player.StopStream();

  // The name must be set before the device, since pcmfile without a name is not taken. Neither
  // setter throws for the long name; the error comes when the stream is opened and played.
  player.SetOutFilename(std::string(260, 'o'));
  player.SetOutputDevice(TOutputDevice::pcmfile);
  player.CloseStream();
  fake.TakeLog();
  ExpectMpegError([&] { OpenAndPlay(); }, "Output file name too long", 0);
  EXPECT_EQ(fake.TakeLog().find("SetOutputDevice"), std::string::npos);
}

TEST_F(MpegPlayerTest, ModeErrorsWhenNothingPlays) {
  Load();
  player.SetStreamName("song.mp3");
  player.OpenStream();
  // An open stream that is not playing can be neither stopped nor paused.
  ExpectMpegError([&] { player.StopStream(); }, "Incorrect mode", 2);
  ExpectMpegError([&] { player.SetPaused(true); }, "Incorrect mode", 2);
  player.SetPaused(false);  // only clears Paused
  EXPECT_FALSE(player.Paused());
  player.CloseStream();
  ExpectMpegError([&] { player.RestartStream(); }, "Incorrect mode", 2);
}

TEST_F(MpegPlayerTest, EndIsReportedAtTheNextTickAndPlayingAgainRestarts) {
  Load();
  fake.SetValues(3, 10, 100);
  int ends = 0;
  std::vector<std::pair<int, int>> positions;
  player.OnPosUpdate = [&](int pos, int len) { positions.emplace_back(pos, len); };
  player.OnPlayEnd = [&](TMPEGPlayer& sender) {
    EXPECT_EQ(&sender, &player);
    ++ends;
  };
  OpenAndPlay();
  fake.SetValues(3, 101, 100);  // past the length taken at opening: reported as 0
  player.TimerTick();
  EXPECT_EQ(ends, 0);
  fake.EndPlayback();
  // Playback has already ended in the library, so stopping is refused even before the tick. The
  // refusal does not swallow the end: the next tick still reports it.
  ExpectMpegError([&] { player.StopStream(); }, "Incorrect mode", 2);
  player.TimerTick();
  EXPECT_EQ(ends, 1);
  // The first pair comes from PlayStream and the other two from the ticks. Position 101 exceeds
  // the length of 100 and so becomes 0.
  EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{10, 100}, {0, 100}, {0, 100}}));
  // With a handler set, the player clears the library's ended mark, which is why the later tick
  // does not report the same end again.
  EXPECT_EQ(fake.EndedByte(), 0);
  EXPECT_FALSE(player.Playing());
  EXPECT_FALSE(player.PositionTimer()->Enabled());

  fake.TakeLog();
  player.PlayStream();  // after the end: from the start again
  EXPECT_EQ(fake.TakeLog(), "Restart();GetCurrentPos();");
  EXPECT_EQ(player.PlayedXTimes(), 3);
  player.TimerTick();
  EXPECT_EQ(ends, 1);
}

TEST_F(MpegPlayerTest, WithoutAnEndHandlerEndedStaysSet) {
  Load();
  OpenAndPlay();
  fake.EndPlayback();
  player.TimerTick();
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(fake.EndedByte(), 1);
}

TEST_F(MpegPlayerTest, WithoutTheTimerNoEventsFire) {
  // Load() would turn UseTimer on, so the library is loaded by hand here.
  player.UseTimer = false;
  player.PathToDLL = FakeFolder("complete");
  player.LoadDecoder();
  EXPECT_EQ(player.PositionTimer()->Interval(), 0u);
  bool ended = false;
  player.OnPlayEnd = [&](TMPEGPlayer&) { ended = true; };
  OpenAndPlay();
  EXPECT_FALSE(player.PositionTimer()->Enabled());
  EXPECT_EQ(fake.TakeLog().find("GetCurrentPos"), std::string::npos);
  EXPECT_FALSE(ended);
}

TEST_F(MpegPlayerTest, StreamCallbacksForwardOrAnswerTheirFixedValues) {
  using Open = void (*)(void*, std::uint8_t*, void**);
  using Restart = void (*)(void*, void*, std::uint8_t*);
  using Read = void (*)(void*, void*, void*, std::int32_t, std::int32_t*, std::uint8_t*);
  using Seek = void (*)(void*, void*, std::int32_t, std::int32_t, std::int32_t*);
  using Size = void (*)(void*, void*, std::int32_t*);
  Load();
  player.FromStream = true;
  player.OpenStream();
  // In stream mode no name is needed: the library gets nil for it, 1 as the flag and pointers in
  // place of the nils.
  EXPECT_EQ(fake.TakeLog(), "Open(nil,1,ptr,ptr,ptr,ptr,ptr,ptr,ptr);GetLength();");
  void* user = fake.User();
  // The user pointer is the player itself, through which the callbacks find their owner's
  // handlers.
  EXPECT_EQ(user, &player);
  // Each index must be paired with its own signature, since the cast is unchecked and a mismatch
  // would be undefined behaviour.
  auto open = reinterpret_cast<Open>(fake.Callback(0));
  auto restart = reinterpret_cast<Restart>(fake.Callback(2));
  auto read = reinterpret_cast<Read>(fake.Callback(3));
  auto seek = reinterpret_cast<Seek>(fake.Callback(4));
  auto size = reinterpret_cast<Size>(fake.Callback(5));

  int marker = 0;
  void* context = &marker;
  // The starting values differ from the expected answers, so a callback that writes nothing is
  // noticed.
  std::uint8_t flag = 1;
  std::int32_t count = 7;
  std::int32_t number = 7;
  char buffer[4] = {};
  open(user, &flag, &context);
  EXPECT_EQ(context, nullptr);
  restart(user, &marker, &flag);
  EXPECT_EQ(flag, 0);
  flag = 1;
  read(user, &marker, buffer, 4, &count, &flag);
  EXPECT_EQ(flag, 0);
  seek(user, &marker, 10, 0, &number);
  EXPECT_EQ(number, -1);
  number = 7;
  size(user, &marker, &number);
  EXPECT_EQ(number, -1);

  player.OnOpenStream = [&](bool& nonseekable, void*& ctx) {
    nonseekable = true;
    ctx = &marker;
  };
  player.OnReadStream = [&](void* ctx, void* into, int toRead, int& got, bool& res) {
    EXPECT_EQ(ctx, &marker);
    std::fill_n(static_cast<char*>(into), toRead, 'x');
    got = toRead;
    res = true;
  };
  // Distance 10 and method 2 give 12, which shows that both arguments reach the handler.
  player.OnSeekStream = [&](void*, int distance, int method, int& res) { res = distance + method; };
  player.OnGetStreamSize = [&](void*, int& res) { res = 4096; };
  player.OnRestartStream = [](void*, bool&) { throw std::runtime_error("owner failed"); };
  flag = 0;
  context = nullptr;
  open(user, &flag, &context);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(context, &marker);
  flag = 0;
  read(user, &marker, buffer, 4, &count, &flag);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(flag, 1);
  seek(user, &marker, 10, 2, &number);
  EXPECT_EQ(number, 12);
  size(user, &marker, &number);
  EXPECT_EQ(number, 4096);
  // An owner's exception stays on this side of the library.
  flag = 1;
  // The flag goes in as 1 and comes back as 0, so a throwing handler counts as a failure, the same
  // answer as having no handler.
  restart(user, &marker, &flag);
  EXPECT_EQ(flag, 0);
}

}  // namespace
