/*
 * Checks the options for a single run in two stages: ParseShowOptions turns arguments into a
 * ShowOptions or an error text, and ApplyShowOptions lays the result over a TSaverSetting. The
 * last test goes through LoadSaver instead, with the options in the global GivenShowOptions, and
 * checks which run modes take them. Settings, options and run mode are globals there, so the
 * fixture restores them.
 */
#include "startup/show_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/saver_paths.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "settings/saver_setting.h"
#include "startup/load_saver.h"
#include "support/temp_env.h"
#include "util/run_state.h"

namespace {

// Joins the arguments for the trace message, so that a failure tells which row it belongs to.
std::string Line(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += arg + " ";
  return line;
}

// Bit n stands for style n, so {3, 4, 5, 172} sets exactly four bits.
StyleSet Styles(std::initializer_list<int> numbers) {
  StyleSet set;
  for (int n : numbers) set.set(n);
  return set;
}

// A row pairs arguments with the change they should make. The options go onto one default
// TSaverSetting and Change onto another, then seven fields are compared, so an option that also
// touches a neighbouring field fails too. Mode arguments and window handles may stand among the
// options. In "3-5,172," the range includes both ends and the trailing comma is accepted, which
// gives 3, 4, 5 and 172.
TEST(ShowOptionsTest, EachOptionOverridesItsSettingAndNothingElse) {
  StyleSet all;
  for (int style = 1; style <= 172; ++style) all.set(style);
  const struct {
    std::vector<std::string> Args;
    void (*Change)(TSaverSetting&);
  } cases[] = {
      {{"/s", "--interval", "7"}, [](TSaverSetting& s) { s.ImageInterval = 7; }},
      {{"--interval", "86400", "/s"}, [](TSaverSetting& s) { s.ImageInterval = 86400; }},
      {{"--speed", "1"}, [](TSaverSetting& s) { s.EffectSpeed2 = 1; }},
      {{"--speed", "5"}, [](TSaverSetting& s) { s.EffectSpeed2 = 5; }},
      {{"--effects", "all"},
       [](TSaverSetting& s) {
         // Cleared first, so that the expected set is exactly 1 to 172 whatever the default holds.
         s.useeffects.reset();
         for (int style = 1; style <= 172; ++style) s.useeffects.set(style);
       }},
      {{"--effects", "none"}, [](TSaverSetting& s) { s.useeffects.reset(); }},
      {{"--effects", "3-5,172,"},
       [](TSaverSetting& s) {
         s.useeffects = Styles({3, 4, 5, 172});
       }},
      {{"--effects", "9"}, [](TSaverSetting& s) { s.useeffects = Styles({9}); }},
      {{"--order", "in-order"}, [](TSaverSetting& s) { s.ImageSequence = 0; }},
      {{"--order", "shuffle"}, [](TSaverSetting& s) { s.ImageSequence = 1; }},
      {{"--order", "random"}, [](TSaverSetting& s) { s.ImageSequence = 2; }},
      // Captions on: the document's place, or the bottom of the window when it has none.
      {{"--captions"}, [](TSaverSetting& s) { s.Position = 3; }},
      {{"--no-captions"}, [](TSaverSetting& s) { s.ForceHide = true; }},
      {{"--no-captions", "--captions"}, [](TSaverSetting& s) { s.Position = 3; }},
      {{"--steer"}, [](TSaverSetting& s) { s.SteeringKeys = true; }},
      {{"--root", "--speed", "2"}, [](TSaverSetting& s) { s.EffectSpeed2 = 2; }},
      {{"-window-id", "0x1A00005", "--order", "random"},
       [](TSaverSetting& s) { s.ImageSequence = 2; }},
      {{"/p", "1234"}, [](TSaverSetting&) {}},
      {{"/c:4567"}, [](TSaverSetting&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.Args));
    ShowOptions options;
    std::string error;
    ASSERT_EQ(ParseShowOptions(c.Args, options, error), ShowOptionsResult::Run) << error;
    // Both start from the same defaults, so any difference comes from the options or from Change.
    TSaverSetting applied, expected;
    ApplyShowOptions(options, applied);
    c.Change(expected);
    EXPECT_EQ(applied.ImageInterval, expected.ImageInterval);
    EXPECT_EQ(applied.EffectSpeed2, expected.EffectSpeed2);
    EXPECT_EQ(applied.useeffects, expected.useeffects);
    EXPECT_EQ(applied.SteeringKeys, expected.SteeringKeys);
    EXPECT_EQ(applied.ImageSequence, expected.ImageSequence);
    EXPECT_EQ(applied.ForceHide, expected.ForceHide);
    EXPECT_EQ(applied.Position, expected.Position);
  }
}

// The frame-rate readout is asked for as X screen-saver hacks ask for it; it is no setting.
TEST(ShowOptionsTest, FpsWithOneDashOrTwoTurnsTheReadoutOn) {
  // The word has to match as a whole. "-fpsx" and "fps" are passed over and the run goes on
  // without the readout.
  const struct {
    std::vector<std::string> Args;
    bool FrameRate;
  } cases[] = {
      {{"--fps"}, true},
      {{"-fps"}, true},
      {{"/s", "-fps", "--speed", "5"}, true},
      {{"--root", "--fps"}, true},
      {{"/s"}, false},
      {{"-fpsx"}, false},
      {{"fps"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.Args));
    ShowOptions options;
    std::string error;
    ASSERT_EQ(ParseShowOptions(c.Args, options, error), ShowOptionsResult::Run) << error;
    EXPECT_EQ(options.FrameRate, c.FrameRate);
    TSaverSetting applied;
    ApplyShowOptions(options, applied);
    // Only the row with "--speed", "5" has four arguments, so the count picks it out. A new row of
    // four arguments would be expected to set speed 5 as well.
    EXPECT_EQ(applied.EffectSpeed2, c.Args.size() == 4 ? 5 : TSaverSetting().EffectSpeed2);
  }
  // With two dashes an unknown word is refused, where "-fpsx" with one dash was let through.
  ShowOptions options;
  std::string error;
  EXPECT_EQ(ParseShowOptions({"--fpsx"}, options, error), ShowOptionsResult::Refused);
}

TEST(ShowOptionsTest, CaptionsKeepThePlaceTheDocumentGives) {
  ShowOptions options;
  std::string error;
  ASSERT_EQ(ParseShowOptions({"--captions"}, options, error), ShowOptionsResult::Run);
  // ForceHide starts true to show that --captions clears it. Position 2 is a place given by the
  // document and has to survive, while a default setting gets 3 in the table above.
  TSaverSetting setting;
  setting.ForceHide = true;
  setting.Position = 2;
  ApplyShowOptions(options, setting);
  EXPECT_FALSE(setting.ForceHide);
  EXPECT_EQ(setting.Position, 2);
}

// The numbers lie just outside the accepted ranges: 0 and 86401 for the interval, 0 and 6 for the
// speed, 0 and 173 for the effects. Other rows cover a missing value, a reversed or open range, a
// list without numbers and a word in the wrong case. The error text must contain the option's
// name.
TEST(ShowOptionsTest, BadValuesAreRefusedNamingTheOption) {
  // Made before the table, because two rows take their paths from it.
  TempEnv env;
  const struct {
    std::vector<std::string> Args;
    const char* Named;
  } cases[] = {
      {{"--interval", "0"}, "--interval"},
      {{"--interval", "86401"}, "--interval"},
      {{"--interval", "5s"}, "--interval"},
      {{"--interval", "-3"}, "--interval"},
      {{"/s", "--interval"}, "--interval"},
      {{"--speed", "0"}, "--speed"},
      {{"--speed", "6"}, "--speed"},
      {{"--speed", "fast"}, "--speed"},
      {{"--effects", "0"}, "--effects"},
      {{"--effects", "173"}, "--effects"},
      {{"--effects", "5-3"}, "--effects"},
      {{"--effects", "1-"}, "--effects"},
      {{"--effects", ""}, "--effects"},
      {{"--effects", ","}, "--effects"},
      {{"--effects", "wipe"}, "--effects"},
      {{"--order", "sideways"}, "--order"},
      {{"--order", "Shuffle"}, "--order"},
      {{"--folder", env.Path("missing")}, "--folder"},
      {{"--folder", env.Path("a-file")}, "--folder"},
      {{"/s", "--colour", "red"}, "--colour"},
  };
  // The path in the table must name an existing plain file by the time it is parsed, to show that
  // --folder wants a directory and not just something that exists.
  ASSERT_TRUE(os::WriteFileBytes(env.Path("a-file"), "x"));
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.Args));
    ShowOptions options;
    std::string error;
    EXPECT_EQ(ParseShowOptions(c.Args, options, error), ShowOptionsResult::Refused);
    EXPECT_NE(error.find(c.Named), std::string::npos) << error;
  }
}

TEST(ShowOptionsTest, HelpAnswersUnlessAnEarlierOptionIsRefused) {
  ShowOptions options;
  std::string error;
  // Arguments are judged from left to right. Here the bad speed comes before --help and is
  // refused; in the next call --help comes first and the bad speed behind it no longer matters.
  EXPECT_EQ(ParseShowOptions({"--speed", "9", "--help"}, options, error),
            ShowOptionsResult::Refused);
  EXPECT_EQ(ParseShowOptions({"/s", "--help", "--speed", "9"}, options, error),
            ShowOptionsResult::Help);
  // The usage text has to mention these options, so renaming one means changing the text as well.
  for (const char* option : {"--interval", "--speed", "--effects", "--order", "--captions",
                             "--no-captions", "--steer", "--folder"}) {
    EXPECT_NE(std::string(ShowOptionsUsage).find(option), std::string::npos) << option;
  }
}

// The options of a run reach the show, never the settings dialog, which would store them.
class ShowOptionsLoadTest : public ::testing::Test {
 protected:
  // The document says 4 and the option says 9, so the interval found after loading tells which of
  // the two was used.
  void SetUp() override {
    SettingsIni = std::make_unique<TIniFile>();
    SettingsIni->LoadFromText("[Set]\nImageInterval=4\n");
    std::string error;
    ASSERT_EQ(ParseShowOptions({"--interval", "9"}, GivenShowOptions, error),
              ShowOptionsResult::Run);
  }
  // GivenShowOptions in particular must go back to its default, or later loads in this process
  // would still see the interval of 9.
  void TearDown() override {
    GivenShowOptions = ShowOptions();
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    RunMode = 1;
    SettingsFileName.clear();
    ProgramFolder.clear();
    SaverName.clear();
    BuilderFolder.clear();
  }
  TempEnv env_;
};

TEST_F(ShowOptionsLoadTest, OnlyShowsTakeTheOptions) {
  // Modes 1 and 2 keep the document's 4; modes 3 and 4, the show and the preview, take the
  // option's 9.
  const struct {
    std::int32_t Mode;
    std::int32_t Interval;
  } cases[] = {{1, 4}, {2, 4}, {3, 9}, {4, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE("RunMode " + std::to_string(c.Mode));
    RunMode = c.Mode;
    LoadSaver();
    EXPECT_EQ(SaverSetting.ImageInterval, c.Interval);
    // Even when the run used 9, the open document still holds 4, so saving it would not make the
    // option permanent.
    EXPECT_EQ(SettingsIni->ReadString("Set", "ImageInterval", ""), "4");
  }
}

}  // namespace
