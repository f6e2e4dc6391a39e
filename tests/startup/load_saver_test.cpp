#include "startup/load_saver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/saver_paths.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "settings/saver_setting.h"
#include "settings/user_preferences.h"
#include "support/temp_env.h"
#include "util/run_state.h"

namespace {

// The whole loading order on the test binary: a document already open, the user's registry
// preferences under the binary's own name.
class LoadSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentKind = 0;
    std::string document = "[Set]\nImageSequence=0\n[Pictures]\n";
    for (int i = 0; i < 200; ++i) {
      inOrder_.push_back("p" + std::to_string(i) + ".jpg");
      document += inOrder_.back() + "=1\n";
    }
    SettingsIni = std::make_unique<TIniFile>();
    SettingsIni->LoadFromText(document);
    auto key = os::OpenRegistryKey(UserPreferencesKey(), true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteDword("ImageSequence", 2));
  }
  void TearDown() override {
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    PackagePresent = false;
    PackageStream.reset();
    SettingsFileName.clear();
    ProgramFolder.clear();
    SaverName.clear();
    BuilderFolder.clear();
  }

  TempEnv env_;
  TStringList inOrder_;
};

// The sequence the user chose in the registry decides the shuffle at start-up.
TEST_F(LoadSaverTest, RegistrySequenceShufflesThePicturesOfAPackage) {
  PackagePresent = true;
  LoadSaver();
  EXPECT_EQ(SaverSetting.ImageSequence, 2);
  EXPECT_NE(SaverSetting.PictureList, inOrder_);
  TStringList sorted = SaverSetting.PictureList;
  std::sort(sorted.begin(), sorted.end());
  TStringList expected = inOrder_;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// Without a package the preferences are neither read nor written: the document's order holds
// and the store stays as it was.
TEST_F(LoadSaverTest, WithoutAPackageTheRegistryPreferencesAreLeftAlone) {
  const std::string store = env_.Path("config/vandrisaver/registry");
  std::string before;
  ASSERT_TRUE(os::ReadFileBytes(store, before));
  PackagePresent = false;
  LoadSaver();
  EXPECT_EQ(SaverSetting.ImageSequence, 0);
  EXPECT_EQ(SaverSetting.PictureList, inOrder_);
  std::string after;
  ASSERT_TRUE(os::ReadFileBytes(store, after));
  EXPECT_EQ(after, before);
}

}  // namespace
