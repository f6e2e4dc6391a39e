#include "media/saver_paths.h"

#include <gtest/gtest.h>

#include "package/package.h"
#include "platform/os/registry.h"
#include "platform/os/system.h"
#include "show/fullscreen_form.h"
#include "support/temp_env.h"

namespace {

// InitSaverPaths on the test binary itself: its folder is ProgramFolder, its name SaverName.
class SaverPathsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    PackagePresent = false;
    SettingsFileName.clear();
    ProgramFolder.clear();
    SaverName.clear();
    BuilderFolder.clear();
    CaptionNames.clear();
  }
  static void SetDefaultValue(const std::string& key, const std::string& value) {
    ASSERT_TRUE(os::OpenRegistryKey(key, true)->WriteString("", value));
  }

  TempEnv env_;
};

TEST_F(SaverPathsTest, ComputesFoldersAndNamesFromTheProgramPath) {
  const std::string path = os::ProgramPath();
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  MouseMoveCount = 0;
  CaptionNames = {"old"};
  SaverSetting.PictureList = {"old"};
  SaverSetting.WebList = {"old"};
  InitSaverPaths();

  EXPECT_EQ(MouseMoveCount, 20);
  EXPECT_TRUE(CaptionNames.empty());
  EXPECT_TRUE(SaverSetting.PictureList.empty());
  EXPECT_TRUE(SaverSetting.WebList.empty());
  EXPECT_EQ(ProgramFolder, folder);
  EXPECT_EQ(SaverName, "unit_tests");
  EXPECT_EQ(SettingsFileName, folder + "unit_tests.002");
  EXPECT_EQ(SaverSetting.TempImageFile, folder + "tempimagefile");
  ASSERT_NE(SettingsIni, nullptr);
  EXPECT_EQ(SettingsIni->FileName(), SettingsFileName);
}

TEST_F(SaverPathsTest, PackageModeKeepsItsDocumentOpenAndNamed) {
  PackagePresent = true;
  SettingsFileName = env_.Path("Sunset.ini");
  SettingsIni = std::make_unique<TIniFile>();
  SettingsIni->LoadFromText("[Set]\nImageInterval=8\n");
  InitSaverPaths();
  EXPECT_EQ(SettingsFileName, env_.Path("Sunset.ini"));
  EXPECT_EQ(SettingsIni->ReadInteger("Set", "ImageInterval", 3), 8);
}

TEST_F(SaverPathsTest, BuilderFolderComesFromTheRegistryOrTheDefaultInstallFolder) {
  InitSaverPaths();
  EXPECT_EQ(BuilderFolder, "C:\\Program Files\\Vandri\\Screensaver\\");

  SetDefaultValue("\\Software\\Vandrisoft\\VandriPro", "/opt/vandripro");
  InitSaverPaths();
  EXPECT_EQ(BuilderFolder, "/opt/vandripro/");

  SetDefaultValue("\\Software\\Vandrisoft\\unit_tests", "/opt/vandri");
  InitSaverPaths();
  EXPECT_EQ(BuilderFolder, "/opt/vandri/");

  // Too short to be a folder: the default again, even though the key exists.
  SetDefaultValue("\\Software\\Vandrisoft\\unit_tests", "");
  InitSaverPaths();
  EXPECT_EQ(BuilderFolder, "C:\\Program Files\\Vandri\\Screensaver\\");
}

}  // namespace

// The shell is asked only for a short name; its answer keeps the saver's long name.
TEST(SaverDisplayNameTest, AShortNameTakesTheShellsNameAndOthersTheirOwn) {
  const struct {
    const char* Path;
    const char* Shell;  // what the shell shows for the path
    const char* Name;
    bool Asked;
  } cases[] = {
      {"C:\\Savers\\Sunset.scr", "Sunset", "Sunset", false},
      {"C:\\Savers\\Sunset.beach.scr", "", "Sunset.beach", false},
      {"/home/ann/savers/harbour.scr", "", "harbour", false},
      {"C:\\Savers\\EVENIN~1.SCR", "C:\\Savers\\Evening Harbour Lights.scr",
       "Evening Harbour Lights", true},
      {"C:\\Savers\\EVENIN~1.SCR", "Evening Harbour Lights.scr", "Evening Harbour Lights", true},
      // The shell cannot tell: the short name is all there is.
      {"C:\\Savers\\EVENIN~1.SCR", "", "EVENIN~1", true},
      // Only the file's own name counts, not a short folder name on the way to it.
      {"C:\\PROGRA~1\\Savers\\Sunset.scr", "wrong", "Sunset", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    bool asked = false;
    const std::string name = SaverDisplayName(c.Path, [&](const std::string& path) {
      asked = true;
      EXPECT_EQ(path, c.Path);
      return std::string(c.Shell);
    });
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(asked, c.Asked);
  }
}
