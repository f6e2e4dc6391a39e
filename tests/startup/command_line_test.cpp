/*
 * Feeds argument lists and program paths to ParseCommandLine and checks the globals it leaves
 * behind. The first table looks at RunMode and HostWindow, the second at ContentKind, so a row is
 * one parse followed by reads of shared state.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include "util/run_state.h"

namespace {

struct CommandLineCase {
  std::vector<std::string> Args;
  std::int32_t Mode;
  ui::WindowHandle Host;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
 protected:
  // The globals outlive a case. A row such as {"/p"} expects mode 1 and window 0, which must not
  // be leftovers of an earlier row.
  void SetUp() override {
    RunMode = 1;
    HostWindow = 0;
  }
};

TEST_P(CommandLineTest, SelectsRunModeAndHostWindow) {
  const CommandLineCase& c = GetParam();
  ParseCommandLine("/opt/savers/Sunset.scr", c.Args);
  EXPECT_EQ(RunMode, c.Mode);
  EXPECT_EQ(HostWindow, c.Host);
}

// The letter counts in either case and after any first character in these rows ("xP" is a
// preview), but the handle must be an argument of its own: "/p:1234" stays at mode 1. Handles may
// be decimal or hex ("$1F" is 31), and a trailing blank makes "12 " read as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, 1, 0}, CommandLineCase{{"/s"}, 3, 0}, CommandLineCase{{"/S"}, 3, 0},
        CommandLineCase{{"-s"}, 3, 0}, CommandLineCase{{"/x"}, 3, 0},
        CommandLineCase{{"/screen"}, 3, 0}, CommandLineCase{{"//"}, 3, 0},
        CommandLineCase{{"/c"}, 2, 0}, CommandLineCase{{"/C:3456"}, 2, 0},
        CommandLineCase{{"-c"}, 2, 0}, CommandLineCase{{"xP", "1234"}, 4, 1234},
        CommandLineCase{{"/p", "1234"}, 4, 1234}, CommandLineCase{{"/p"}, 1, 0},
        CommandLineCase{{"/a"}, 1, 0}, CommandLineCase{{"/p:1234"}, 1, 0},
        CommandLineCase{{"/p", "0"}, 4, 0}, CommandLineCase{{"/p", "abc"}, 4, 0},
        CommandLineCase{{"/p", "$1F"}, 4, 31}, CommandLineCase{{"/p", " 0x10"}, 4, 16},
        CommandLineCase{{"/p", "12 "}, 4, 0}, CommandLineCase{{"/a", "0"}, 5, 0},
        CommandLineCase{{"/a", "abc"}, 5, 0}, CommandLineCase{{"/A", "77"}, 5, 77},
        CommandLineCase{{"/"}, 1, 0}, CommandLineCase{{""}, 1, 0}));

struct ContentKindCase {
  std::string Path;
  std::uint8_t Kind;
};

TEST(ContentKindTest, ComesFromTheWholePath) {
  const ContentKindCase cases[] = {
      {"/opt/savers/Sunset.scr", 0},
      {"/opt/savers/MyFLASHshow.scr", 1},
      {"/home/u/Videos/Sunset.scr", 2},
      {"/srv/web/Sunset.scr", 3},
      {"/video/flash.scr", 1},  // both words: flash wins
      {"/opt/savers/Webcam.scr", 3},
      {"/opt/savers/fl-ash.scr", 0},
  };
  // The arguments stay the same, so only the path can change the kind.
  for (const ContentKindCase& c : cases) {
    ParseCommandLine(c.Path, {"/s"});
    EXPECT_EQ(ContentKind, c.Kind) << c.Path;
  }
}

}  // namespace
