/*
 * Checks how user settings travel between the global SaverSetting and a registry key named after
 * the saver's own file. A test fills SaverSetting and calls WriteUserPreferences, or puts raw
 * values in the key, then calls ReadUserPreferences and looks at what changed. The global
 * ContentKind selects which group of values the reader takes. Both globals outlive a test, so the
 * fixture resets them before and after it.
 */
#include "settings/user_preferences.h"

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "settings/saver_setting.h"
#include "util/run_state.h"
#include "support/temp_env.h"

namespace {

// A private registry per test (TempEnv moves the store), a fresh model, ContentKind image.
class UserPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaverSetting = TSaverSetting{};
    ContentKind = 0;
  }
  void TearDown() override {
    SaverSetting = TSaverSetting{};
    ContentKind = 0;
  }
  std::unique_ptr<os::RegistryKey> Key() { return os::OpenRegistryKey(UserPreferencesKey(), true); }
  void Put(const char* name, std::uint32_t value) { ASSERT_TRUE(Key()->WriteDword(name, value)); }

  TempEnv env_;
};

TEST_F(UserPreferencesTest, TheKeyIsNamedAfterTheSaverFileWithItsExtension) {
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"/home/ann/savers/Sunset.scr", "\\Software\\Vandrisoft\\Sunset.scr"},
      {"/home/ann/savers/Sunset.SCR", "\\Software\\Vandrisoft\\Sunset.SCR"},
      {"/opt/my.savers/Beach.Trip.EXE", "\\Software\\Vandrisoft\\Beach.Trip.EXE"},
      {"/home/ann/SUNSET~1.SCR", "\\Software\\Vandrisoft\\SUNSET~1.SCR"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserPreferencesKey(c.path), c.key) << c.path;
}

TEST_F(UserPreferencesTest, WhatTheDialogWritesIsReadBack) {
  SaverSetting.MouseMove = true;
  SaverSetting.MousePress = false;
  SaverSetting.KeyboardPress = false;
  SaverSetting.ShowCursor = true;
  SaverSetting.OnlyEscKeyExit = true;
  SaverSetting.BackgroundColor = 0x00FF8040;
  // A negative number has to survive an unsigned DWORD: -3 is held as 0xFFFFFFFD and must come
  // back as -3.
  SaverSetting.ImageInterval = -3;
  SaverSetting.ImageSize = 2;
  SaverSetting.ImageSequence = 2;
  SaverSetting.EffectSpeed2 = 5;
  SaverSetting.PlayMusic = false;
  SaverSetting.ForceHide = true;
  SaverSetting.FlashSize = 7;
  const TSaverSetting chosen = SaverSetting;
  ASSERT_TRUE(WriteUserPreferences());

  // Captions switched off are stored as "captions shown" = 0; Flash values are never written.
  std::uint32_t shown = 1;
  ASSERT_TRUE(Key()->ReadDword("CaptionForceHide", shown));
  EXPECT_EQ(shown, 0u);
  EXPECT_EQ(Key()->ValueType("FlashSize"), os::RegistryValueType::Missing);

  // Wiped first, so that what is found afterwards was read from the key and is not left over from
  // the assignments above.
  SaverSetting = TSaverSetting{};
  ReadUserPreferences();
  TSaverSetting expected = chosen;
  expected.FlashSize = TSaverSetting{}.FlashSize;
  EXPECT_TRUE(SaverSetting == expected);
}

// The 11 differs from the default of 3, so a reader that reset the model for lack of a key would
// be caught. Reading must not create the key either.
TEST_F(UserPreferencesTest, NoKeyLeavesTheDocumentsValues) {
  SaverSetting.ImageInterval = 11;
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 11);
  EXPECT_EQ(os::OpenRegistryKey(UserPreferencesKey(), false), nullptr);
}

// Values are read in a fixed order up to the first one of a wrong type. KeyboardPressExit and
// ImageInterval are proper DWORDs but come after the string, so their 0 and 30 never arrive and
// the defaults true and 3 remain.
TEST_F(UserPreferencesTest, AValueOfAnotherTypeStopsTheReading) {
  Put("MouseMoveExit", 1);
  ASSERT_TRUE(Key()->WriteString("MousePressExit", "0"));
  Put("KeyboardPressExit", 0);
  Put("ImageInterval", 30);
  ReadUserPreferences();
  EXPECT_TRUE(SaverSetting.MouseMove);
  EXPECT_TRUE(SaverSetting.MousePress);
  EXPECT_TRUE(SaverSetting.KeyboardPress);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
}

TEST_F(UserPreferencesTest, ContentKindChoosesTheGroupThatIsRead) {
  Put("OnlyEscKeyExit", 1);
  Put("ImageInterval", 30);
  // The field is one byte wide and keeps the low byte: 257 is 0x101 and gives 1, as 0x102 below
  // gives 2.
  Put("ImageSize", 257);
  Put("CaptionForceHide", 1);
  Put("FlashSize", 4);
  Put("FlashSequence", 0x102);
  Put("VideoDownloadTime", 99);
  Put("WebInterval", 77);
  Put("PlayMusic", 0);

  struct Case {
    std::uint8_t Kind;
    std::int32_t ImageInterval;
    std::uint8_t ImageSize;
    std::int32_t FlashSize;
    std::uint8_t FlashSequence;
    std::int32_t VideoDownloadTime;
    std::int32_t WebInterval;
    bool PlayMusic;
  };
  // Values outside the chosen group keep their defaults. PlayMusic is read for kinds 0 and 3, so
  // kinds 1 and 2 stay true despite the stored 0.
  const Case cases[] = {
      {0, 30, 1, 0, 0, 20, 10, false},
      {1, 3, 0, 4, 2, 20, 10, true},
      {2, 3, 0, 0, 0, 99, 10, true},
      {3, 3, 0, 0, 0, 20, 77, false},
  };
  for (const Case& c : cases) {
    SaverSetting = TSaverSetting{};
    // Starts as true so that false for kind 0 shows that CaptionForceHide = 1 was read and
    // inverted.
    SaverSetting.ForceHide = true;
    ContentKind = c.Kind;
    ReadUserPreferences();
    SCOPED_TRACE(static_cast<int>(c.Kind));
    EXPECT_TRUE(SaverSetting.OnlyEscKeyExit);
    EXPECT_EQ(SaverSetting.ImageInterval, c.ImageInterval);
    EXPECT_EQ(SaverSetting.ImageSize, c.ImageSize);
    EXPECT_EQ(SaverSetting.ForceHide, c.Kind != 0);
    EXPECT_EQ(SaverSetting.FlashSize, c.FlashSize);
    EXPECT_EQ(SaverSetting.FlashSequence, c.FlashSequence);
    EXPECT_EQ(SaverSetting.VideoDownloadTime, c.VideoDownloadTime);
    EXPECT_EQ(SaverSetting.WebInterval, c.WebInterval);
    EXPECT_EQ(SaverSetting.PlayMusic, c.PlayMusic);
  }
}

TEST_F(UserPreferencesTest, AStoreThatCannotBeWrittenIsReported) {
  // The registry's folder would have to live below a plain file.
  const std::string blocker = env_.Path("config-file");
  ASSERT_TRUE(os::WriteFileBytes(blocker, "x"));
  env_.Set("XDG_CONFIG_HOME", blocker);
  EXPECT_FALSE(WriteUserPreferences());
}

}  // namespace
