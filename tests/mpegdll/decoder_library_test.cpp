// The decoder library as the saver loads it: MP3 files made by lame, played into PCM files and
// compared with what the mpg123 program decodes from them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "mpegdll/decoder_library.h"
#include "support/temp_env.h"

namespace {

using namespace mpegdll;

class DecoderLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Complete()) << "the library or one of its 19 exports is missing";
    ASSERT_NE(lib.As<InitFn>(Init)(), 0);
  }
  void TearDown() override { lib.Call(Close); }

  std::string Mp3(const std::string& name, int seconds, int channels = 2) {
    std::string path = MakeMp3(env.Root(), name, seconds, channels);
    EXPECT_FALSE(path.empty()) << "lame could not make " << name;
    return path;
  }

  const DecoderLibrary& lib = DecoderLibrary::Get();
  TempEnv env;
};

TEST_F(DecoderLibraryTest, PlaysAFileIntoAPcmFileAsMpg123DecodesIt) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    std::string mp3 = Mp3("tone.mp3", 2, channels);
    std::string reference = ReferencePcm(mp3);
    ASSERT_FALSE(reference.empty());
    std::string pcm = env.Path("out.pcm");

    lib.OpenFile(mp3.c_str());
    ASSERT_EQ(lib.LastError(), NoError);
    EXPECT_EQ(lib.Mode(), ModeStopped);
    EXPECT_NEAR(lib.Query(GetLength), 2000, 60);
    EXPECT_EQ(lib.Query(GetFrequency), 44100);
    EXPECT_EQ(lib.Query(GetLayer), 3);
    EXPECT_EQ(lib.Query(GetBitrate), 128);
    lib.SetOutput(PcmFileDevice, pcm.c_str());
    ASSERT_EQ(lib.LastError(), NoError);

    std::uint8_t ended = 0;
    ASSERT_EQ(lib.Play(&ended), 0);
    EXPECT_EQ(lib.LastError(), NoError);
    ASSERT_TRUE(WaitFor([&] { return std::atomic_ref<std::uint8_t>(ended).load() != 0; }));
    EXPECT_EQ(lib.Mode(), ModeEnded);
    EXPECT_NEAR(lib.Query(GetCurrentPos), 2000, 60);
    std::string played = ReadAll(pcm);
    EXPECT_EQ(played.size(), reference.size());
    EXPECT_TRUE(played == reference) << "the PCM differs from mpg123's";

    // Played again from the start, into a fresh file; the end is reported again.
    lib.Call(ResetPlayerMode);
    EXPECT_EQ(lib.Mode(), ModeStopped);
    ended = 0;
    lib.Call(Restart);
    EXPECT_EQ(lib.LastError(), NoError);
    ASSERT_TRUE(WaitFor([&] { return std::atomic_ref<std::uint8_t>(ended).load() != 0; }));
    EXPECT_TRUE(ReadAll(pcm) == reference);
    lib.Call(Close);
    EXPECT_EQ(lib.Mode(), ModeClosed);
  }
}

TEST_F(DecoderLibraryTest, PlayFromAndToAPosition) {
  std::string mp3 = Mp3("tone.mp3", 2);
  std::string reference = ReferencePcm(mp3);
  std::string pcm = env.Path("part.pcm");
  lib.OpenFile(mp3.c_str());
  lib.SetOutput(PcmFileDevice, pcm.c_str());
  std::uint8_t ended = 0;
  // From 0.5 s to 1.5 s: 44100 stereo samples of 4 bytes from byte 22050 * 4.
  ASSERT_EQ(lib.As<PlayFn>(Play)(500, 1500, &ended), 0);
  ASSERT_TRUE(WaitFor([&] { return std::atomic_ref<std::uint8_t>(ended).load() != 0; }));
  EXPECT_TRUE(ReadAll(pcm) == reference.substr(22050 * 4, 44100 * 4));
}

TEST_F(DecoderLibraryTest, DamagedOrMissingInputFailsWithTheInputCode) {
  std::string mp3 = Mp3("good.mp3", 1);
  std::string good = ReadAll(mp3);
  WriteAll(env.Path("text.mp3"), std::string(20000, 'x'));
  WriteAll(env.Path("empty.mp3"), "");
  WriteAll(env.Path("header-only.mp3"), good.substr(0, 3));
  const char* damaged[] = {"text.mp3", "empty.mp3", "header-only.mp3", "missing.mp3"};
  for (const char* name : damaged) {
    SCOPED_TRACE(name);
    lib.OpenFile(env.Path(name).c_str());
    EXPECT_EQ(lib.LastError(), InputStreamError);
    EXPECT_EQ(lib.Mode(), ModeClosed);
    std::uint8_t ended = 0;
    lib.SetOutput(PcmFileDevice, env.Path("never.pcm").c_str());
    EXPECT_NE(lib.Play(&ended), 0);
    EXPECT_EQ(lib.LastError(), IncorrectMode);
    EXPECT_EQ(ended, 0);
  }
  lib.OpenFile(nullptr);
  EXPECT_EQ(lib.LastError(), InputStreamError);
}

// Runs what in a child process, whose exit code is what answers; false when it answered
// false, or had not answered within the time (the child is then ended).
bool AnswersTrueWithin(int seconds, const std::function<bool()>& what) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(what() ? 0 : 1);
  for (int tenth = 0; tenth < seconds * 10; ++tenth) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::usleep(100000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

// An MP3 whose ID3v2 tag holds many distinct frames, each a user text of its own.
std::string TaggedMp3(const std::string& mp3, int frames) {
  std::string tag;
  for (int i = 0; i < frames; ++i) {
    const std::string body = std::string(1, '\0') + "d" + std::to_string(i) + '\0' + "v";
    tag += "TXXX";
    for (int shift = 24; shift >= 0; shift -= 8) tag += static_cast<char>(body.size() >> shift);
    tag += std::string(2, '\0') + body;
  }
  std::string header = "ID3\x03";
  header += std::string(2, '\0');
  for (int shift = 21; shift >= 0; shift -= 7) {
    header += static_cast<char>((tag.size() >> shift) & 0x7F);
  }
  return header + tag + ReadAll(mp3);
}

// Opening runs on the caller's thread: a file that would keep the library reading for minutes,
// or wait for good, must not. (Parsing this tag took minutes; a named pipe nobody writes to
// never answers. A minute is far beyond what the open costs.)
TEST_F(DecoderLibraryTest, HostileFilesOpenPromptly) {
  const std::string tagged = env.Path("tagged.mp3");
  WriteAll(tagged, TaggedMp3(Mp3("tone.mp3", 1), 300000));
  const std::string pipe = env.Path("pipe.mp3");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(AnswersTrueWithin(60, [&] {
    lib.OpenFile(tagged.c_str());
    return lib.LastError() == NoError && std::abs(lib.Query(GetLength) - 1000) < 60;
  })) << "the tagged MP3 did not open at once, or not as a one-second track";
  EXPECT_TRUE(AnswersTrueWithin(60, [&] {
    lib.OpenFile(pipe.c_str());
    return lib.LastError() == InputStreamError;
  })) << "opening a named pipe waited, or did not fail";
}

// The names arrive in buffers of 512 and 260 bytes; one that is not terminated within its
// buffer is refused, and nothing past the buffer is read (the sanitizer sees to that).
TEST_F(DecoderLibraryTest, NamesNotEndingInTheirBuffersAreRefused) {
  std::string mp3 = Mp3("tone.mp3", 1);
  std::vector<char> openName(OpenNameBufferSize, 'a');
  lib.OpenFile(openName.data());
  EXPECT_EQ(lib.LastError(), InputStreamError);

  lib.OpenFile(mp3.c_str());
  ASSERT_EQ(lib.LastError(), NoError);
  std::vector<char> outputName(OutputNameBufferSize, 'b');
  lib.SetOutput(PcmFileDevice, outputName.data());
  EXPECT_EQ(lib.LastError(), OutputDeviceFailure);
  // The longest name that fits is taken.
  std::string longest =
      env.Root() + "/" + std::string(OutputNameBufferSize - 2 - env.Root().size(), 'c');
  lib.SetOutput(PcmFileDevice, longest.c_str());
  EXPECT_EQ(lib.LastError(), NoError);
}

TEST_F(DecoderLibraryTest, OutputThatCannotOpenFailsPlayWithTheDeviceCode) {
  std::string mp3 = Mp3("tone.mp3", 1);
  lib.OpenFile(mp3.c_str());
  std::uint8_t ended = 0;

  lib.SetOutput(PcmFileDevice, "");
  EXPECT_EQ(lib.LastError(), OutputDeviceFailure);
  lib.SetOutput(7, "");
  EXPECT_EQ(lib.LastError(), OutputDeviceFailure);

  lib.SetOutput(PcmFileDevice, env.Path("no/such/folder/out.pcm").c_str());
  EXPECT_NE(lib.Play(&ended), 0);
  EXPECT_EQ(lib.LastError(), OutputDeviceFailure);
  EXPECT_EQ(lib.Mode(), ModeStopped);

  // A machine without a sound device, as far as libout123 can tell.
  env.Set("MPEGDLL_OUTPUT", "no-such-driver");
  lib.SetOutput(WaveMapperDevice, "");
  EXPECT_NE(lib.Play(&ended), 0);
  EXPECT_EQ(lib.LastError(), OutputDeviceFailure);
  EXPECT_EQ(ended, 0);
}

// The system output can be sent to a file, which then holds every track played, in order.
TEST_F(DecoderLibraryTest, SystemOutputSentToAFileCollectsTheTracks) {
  std::string first = Mp3("first.mp3", 1, 1);
  std::string second = Mp3("second.mp3", 1, 2);
  std::string pcm = env.Path("system.pcm");
  env.Set("MPEGDLL_OUTPUT", "file:" + pcm);
  for (const std::string& mp3 : {first, second}) {
    lib.OpenFile(mp3.c_str());
    lib.SetOutput(WaveMapperDevice, "");
    std::uint8_t ended = 0;
    ASSERT_EQ(lib.Play(&ended), 0);
    ASSERT_TRUE(WaitFor([&] { return std::atomic_ref<std::uint8_t>(ended).load() != 0; }));
    lib.Call(Close);
  }
  EXPECT_TRUE(ReadAll(pcm) == ReferencePcm(first) + ReferencePcm(second));
}

TEST_F(DecoderLibraryTest, OperationsOutOfTurnAnswerIncorrectMode) {
  lib.Call(Stop);
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  lib.Call(Restart);
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  lib.Pause(0);
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  lib.As<SeekFn>(Seek)(100);
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  EXPECT_EQ(lib.Query(GetLength), 0);
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  EXPECT_EQ(lib.Mode(), ModeClosed);
  EXPECT_EQ(lib.LastError(), NoError);

  std::string mp3 = Mp3("tone.mp3", 1);
  lib.OpenFile(mp3.c_str());
  lib.Pause(0);  // nothing plays yet
  EXPECT_EQ(lib.LastError(), IncorrectMode);
  lib.Call(Restart);  // never played
  EXPECT_EQ(lib.LastError(), IncorrectMode);
}

}  // namespace
