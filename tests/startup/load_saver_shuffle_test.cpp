/*
 * Loads documents with four lists of 100 items through LoadSaver and checks which of them come
 * back in another order. In turn one list gets sequence 2 while the other three share a different
 * value, which makes sixteen loads. LoadSaver takes its input from the global SettingsIni and
 * fills the global SaverSetting, so the fixture clears both afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "media/saver_paths.h"
#include "package/package.h"
#include "settings/saver_setting.h"
#include "startup/load_saver.h"
#include "support/temp_env.h"
#include "util/run_state.h"

namespace {

class LoadSaverShuffleTest : public ::testing::Test {
 protected:
  // Without a package the user's registry preferences are not read, so the sequences come from the
  // document alone.
  void SetUp() override {
    ContentKind = 0;
    PackagePresent = false;
  }
  void TearDown() override {
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    SettingsFileName.clear();
    ProgramFolder.clear();
    SaverName.clear();
    BuilderFolder.clear();
  }

  TempEnv env_;
};

// Start-up shuffles a list only for the sequence "Intelligent Random" (2), and each list by
// its own sequence setting: pictures by ImageSequence, Flash by FlashSequence and so on.
TEST_F(LoadSaverShuffleTest, EachListIsShuffledByItsOwnSequenceAndOnlyForTwo) {
  // The member pointer lets the same loop reach the four lists of SaverSetting.
  const struct {
    const char* section;
    const char* key;
    TStringList TSaverSetting::*list;
  } lists[] = {{"Pictures", "ImageSequence", &TSaverSetting::PictureList},
               {"Flash", "FlashSequence", &TSaverSetting::FlashList},
               {"Video", "VideoSequence", &TSaverSetting::VideoList},
               {"Web", "WebSequence", &TSaverSetting::WebList}};
  TStringList inOrder;
  // With 100 different items a shuffle has practically no chance of giving back the original
  // order, which the EXPECT_NE below relies on.
  for (int i = 0; i < 100; ++i) inOrder.push_back("item" + std::to_string(i) + ".x");
  std::string items;
  for (const std::string& item : inOrder) items += item + "=1\n";

  for (const auto& shuffled : lists) {
    for (int others : {0, 1, 3, 255}) {
      SCOPED_TRACE(std::string(shuffled.key) + "=2, others " + std::to_string(others));
      std::string document = "[Set]\n";
      for (const auto& l : lists) {
        // Comparing addresses works because both loops bind references to elements of the same
        // array; loops over copies would never match.
        document += std::string(l.key) + "=" + std::to_string(&l == &shuffled ? 2 : others) + "\n";
      }
      for (const auto& l : lists) document += "[" + std::string(l.section) + "]\n" + items;
      SettingsIni = std::make_unique<TIniFile>();
      SettingsIni->LoadFromText(document);
      LoadSaver();
      for (const auto& l : lists) {
        const TStringList& loaded = SaverSetting.*(l.list);
        if (&l != &shuffled) {
          EXPECT_EQ(loaded, inOrder) << l.section;
          continue;
        }
        EXPECT_NE(loaded, inOrder) << l.section;
        // Sorting both sides shows that nothing was lost or doubled. The expected list needs it
        // too, as "item10.x" sorts before "item2.x".
        TStringList sorted = loaded, expected = inOrder;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << l.section;
      }
    }
  }
}

}  // namespace
