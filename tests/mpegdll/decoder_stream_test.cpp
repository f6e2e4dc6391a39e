// The decoder library playing a stream supplied through its six callbacks, and the control of a
// stream while it plays. The test's stream is held in memory and can be slowed down, so that
// playback lasts long enough to be paused, stopped and restarted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <list>

#include "mpegdll/decoder_library.h"
#include "support/temp_env.h"

namespace {

using namespace mpegdll;

struct MemoryStream {
  std::string Bytes;
  std::size_t Position = 0;
  bool Seekable = true;
  bool CanRestart = true;
  std::size_t MaxRead = 1 << 20;
  std::uint32_t DelayMs = 0;  // per read
  std::atomic<int> Opens{0}, Closes{0}, Restarts{0};
  int Context = 0;  // its address is the context handed to the callbacks
};

MemoryStream& Of(void* user, void* context) {
  auto* stream = static_cast<MemoryStream*>(user);
  EXPECT_EQ(context, &stream->Context);
  return *stream;
}

void MPEGDLL_CALL OnOpen(void* user, std::uint8_t* nonseekable, void** context) {
  auto* stream = static_cast<MemoryStream*>(user);
  ++stream->Opens;
  stream->Position = 0;
  *nonseekable = stream->Seekable ? 0 : 1;
  *context = &stream->Context;
}

void MPEGDLL_CALL OnClose(void* user, void* context) { ++Of(user, context).Closes; }

void MPEGDLL_CALL OnRestart(void* user, void* context, std::uint8_t* result) {
  MemoryStream& stream = Of(user, context);
  ++stream.Restarts;
  if (stream.CanRestart) stream.Position = 0;
  *result = stream.CanRestart ? 1 : 0;
}

void MPEGDLL_CALL OnRead(void* user, void* context, void* buffer, std::int32_t toRead,
                         std::int32_t* read, std::uint8_t* result) {
  MemoryStream& stream = Of(user, context);
  if (stream.DelayMs > 0) os::Sleep(stream.DelayMs);
  std::size_t count = std::min({static_cast<std::size_t>(toRead), stream.MaxRead,
                                stream.Bytes.size() - stream.Position});
  std::memcpy(buffer, stream.Bytes.data() + stream.Position, count);
  stream.Position += count;
  *read = static_cast<std::int32_t>(count);
  *result = 1;
}

void MPEGDLL_CALL OnSeek(void* user, void* context, std::int32_t distance, std::int32_t method,
                         std::int32_t* result) {
  MemoryStream& stream = Of(user, context);
  EXPECT_TRUE(stream.Seekable) << "a non-seekable stream was asked to seek";
  std::int64_t base = method == 0 ? 0 : method == 1 ? static_cast<std::int64_t>(stream.Position)
                                                    : static_cast<std::int64_t>(stream.Bytes.size());
  std::int64_t target = base + distance;
  if (!stream.Seekable || target < 0 || target > static_cast<std::int64_t>(stream.Bytes.size())) {
    *result = -1;
    return;
  }
  stream.Position = static_cast<std::size_t>(target);
  *result = static_cast<std::int32_t>(target);
}

void MPEGDLL_CALL OnSize(void* user, void* context, std::int32_t* result) {
  MemoryStream& stream = Of(user, context);
  *result = stream.Seekable ? static_cast<std::int32_t>(stream.Bytes.size()) : -1;
}

class DecoderStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Complete()) << "the library or one of its 19 exports is missing";
    lib.As<InitFn>(Init)();
  }
  void TearDown() override { lib.Call(Close); }

  // Opens the stream, with the PCM going to out.pcm; the reference PCM of its MP3.
  std::string OpenStream(MemoryStream& stream, int seconds) {
    std::string mp3 = MakeMp3(env.Root(), "stream.mp3", seconds, 2);
    EXPECT_FALSE(mp3.empty());
    stream.Bytes = ReadAll(mp3);
    lib.As<OpenFn>(Open)(nullptr, 1, OnOpen, OnClose, OnRestart, OnRead, OnSeek, OnSize,
                         &stream);
    EXPECT_EQ(lib.LastError(), NoError);
    lib.SetOutput(PcmFileDevice, pcm.c_str());
    return ReferencePcm(mp3);
  }

  // Streams live until the library has closed them, after each test.
  MemoryStream& NewStream() { return streams.emplace_back(); }

  bool Ended() const { return std::atomic_ref<std::uint8_t>(ended).load() != 0; }

  const DecoderLibrary& lib = DecoderLibrary::Get();
  TempEnv env;
  std::string pcm = env.Path("out.pcm");
  mutable std::uint8_t ended = 0;
  std::list<MemoryStream> streams;
};

TEST_F(DecoderStreamTest, PlaysASuppliedStreamAsMpg123DecodesIt) {
  for (bool seekable : {true, false}) {
    SCOPED_TRACE(seekable ? "seekable" : "not seekable");
    MemoryStream& stream = NewStream();
    stream.Seekable = seekable;
    stream.MaxRead = 1000;  // short reads, as a network stream gives them
    std::string reference = OpenStream(stream, 2);
    EXPECT_EQ(stream.Opens, 1);
    ended = 0;
    ASSERT_EQ(lib.Play(&ended), 0);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_TRUE(ReadAll(pcm) == reference) << "the PCM differs from mpg123's";

    // Again from the start: a stream that cannot seek is restarted through its callback.
    ended = 0;
    lib.Call(Restart);
    ASSERT_EQ(lib.LastError(), NoError);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_TRUE(ReadAll(pcm) == reference);
    EXPECT_EQ(stream.Restarts, seekable ? 0 : 1);

    lib.Call(Close);
    EXPECT_EQ(stream.Closes, 1);
  }
}

TEST_F(DecoderStreamTest, AStreamThatCannotGoBackRefusesRestartAndSeek) {
  MemoryStream& stream = NewStream();
  stream.Seekable = false;
  stream.CanRestart = false;
  OpenStream(stream, 1);
  ASSERT_EQ(lib.Play(&ended), 0);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  lib.Call(Restart);
  EXPECT_EQ(lib.LastError(), InputStreamNonSeekable);
  lib.As<SeekFn>(Seek)(0);
  EXPECT_EQ(lib.LastError(), InputStreamNonSeekable);
}

TEST_F(DecoderStreamTest, PauseStopAndRestartActOnAPlayingStream) {
  MemoryStream& stream = NewStream();
  std::string reference = OpenStream(stream, 8);
  // Some 600 reads of a frame or its header: the stream takes over half a second to play.
  stream.DelayMs = 1;
  ASSERT_EQ(lib.Play(&ended), 0);
  EXPECT_EQ(lib.Mode(), ModePlaying);

  lib.Pause(0);
  EXPECT_EQ(lib.LastError(), NoError);
  EXPECT_EQ(lib.Mode(), ModePaused);
  // The chunk under way is finished; then the position holds.
  std::int32_t held = -1;
  ASSERT_TRUE(WaitFor([&] {
    std::int32_t before = lib.Query(GetCurrentPos);
    os::Sleep(40);
    held = lib.Query(GetCurrentPos);
    return held == before;
  }));
  EXPECT_FALSE(Ended());
  EXPECT_LT(held, 8000);

  lib.Pause(1);
  EXPECT_EQ(lib.LastError(), NoError);
  EXPECT_EQ(lib.Mode(), ModePlaying);
  ASSERT_TRUE(WaitFor([&] { return lib.Query(GetCurrentPos) > held; }));

  lib.Call(Stop);
  EXPECT_EQ(lib.LastError(), NoError);
  EXPECT_EQ(lib.Mode(), ModeStopped);
  EXPECT_FALSE(Ended());
  std::string stopped = ReadAll(pcm);
  EXPECT_LT(stopped.size(), reference.size());
  EXPECT_TRUE(reference.compare(0, stopped.size(), stopped) == 0);
  lib.Pause(0);
  EXPECT_EQ(lib.LastError(), IncorrectMode);

  lib.Call(Restart);
  EXPECT_EQ(lib.LastError(), NoError);
  EXPECT_EQ(lib.Mode(), ModePlaying);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_EQ(lib.Mode(), ModeEnded);
  EXPECT_TRUE(ReadAll(pcm) == reference);
}

// Seek and Restart move a playing stream on and leave it playing, and move a paused one without
// playing any of it.
TEST_F(DecoderStreamTest, SeekAndRestartMoveThePositionAndKeepPlayingOrPaused) {
  struct Move {
    const char* What;
    std::function<void()> Do;
    std::int32_t To;
  };
  const Move moves[] = {{"seek", [this] { lib.As<SeekFn>(Seek)(6000); }, 6000},
                        {"restart", [this] { lib.Call(Restart); }, 0}};
  for (const Move& move : moves) {
    for (bool paused : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << move.What << (paused ? " while paused" : " while playing"));
      MemoryStream& stream = NewStream();
      const std::string reference = OpenStream(stream, 8);
      stream.DelayMs = 1;
      ended = 0;
      ASSERT_EQ(lib.Play(&ended), 0);
      ASSERT_TRUE(WaitFor([&] { return lib.Query(GetCurrentPos) >= 2000; }));
      if (paused) lib.Pause(0);
      move.Do();
      ASSERT_EQ(lib.LastError(), NoError);
      EXPECT_EQ(lib.Mode(), paused ? ModePaused : ModePlaying);
      if (paused) {
        os::Sleep(100);
        EXPECT_EQ(lib.Query(GetCurrentPos), move.To);
        EXPECT_EQ(lib.Mode(), ModePaused);
        EXPECT_FALSE(Ended());
        lib.Pause(1);
        EXPECT_EQ(lib.Mode(), ModePlaying);
      } else if (move.To > 0) {
        EXPECT_GE(lib.Query(GetCurrentPos), move.To);
      }
      // It plays on to the end; a restarted stream plays all of it again.
      ASSERT_TRUE(WaitFor([&] { return Ended(); }));
      EXPECT_EQ(lib.Mode(), ModeEnded);
      if (move.To == 0) {
        EXPECT_TRUE(ReadAll(pcm) == reference);
      }
      lib.Call(Close);
    }
  }
}

}  // namespace
