/*
 * Checks how the settings model is filled from an ini document and saved back to it. ReadSettings
 * and WriteSettings take no arguments and work on globals, so a test puts a document into
 * SettingsIni first, calls them, then looks at SaverSetting, the document text or the file. The
 * fixture resets those globals around each of its tests. ParseStyleList needs none of them and is
 * also tested without the fixture.
 */
#include "settings/saver_setting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "media/saver_paths.h"
#include "music/player_choice.h"
#include "platform/os/files.h"
#include "support/temp_env.h"

namespace {

// Each test starts from a fresh model and an in-memory document, and leaves them so.
class SaverSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaverSetting = TSaverSetting{};
    BuilderFolder = "C:\\Builder\\";
    UseMciForMp3 = false;
  }
  void TearDown() override {
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    BuilderFolder.clear();
    UseMciForMp3 = false;
  }
  // Reads the text through a new document that has no file path. SaverSetting is not cleared
  // first, so a second Read in one test shows what ReadSettings restores and what it leaves alone.
  static void Read(const std::string& document) {
    SettingsIni = std::make_unique<TIniFile>();
    SettingsIni->LoadFromText(document);
    ReadSettings();
  }
};

// Lines joined with CR LF, the line end of a saved document.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  // The last line gets its line end too, so an empty string in the list gives the blank line that
  // closes a section.
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST_F(SaverSettingTest, ReadsEachKeyByItsTypeAndDefault) {
  using Field = std::function<long long(const TSaverSetting&)>;
  const Field interval = [](const TSaverSetting& s) { return s.ImageInterval; };
  const Field playMusic = [](const TSaverSetting& s) { return s.PlayMusic; };
  const Field mouseMove = [](const TSaverSetting& s) { return s.MouseMove; };
  const Field position = [](const TSaverSetting& s) { return s.Position; };
  const Field imageSize = [](const TSaverSetting& s) { return s.ImageSize; };
  const Field sequence = [](const TSaverSetting& s) { return s.ImageSequence; };
  const Field fontColor = [](const TSaverSetting& s) { return s.FontColor; };
  const Field forceHide = [](const TSaverSetting& s) { return s.ForceHide; };
  struct Case {
    const char* Document;
    Field Get;
    long long Expected;
  };
  // A value that is no integer gives the field's default, so "yes" leaves PlayMusic at 1 and
  // MouseMove at 0. ImageSize and ImageSequence keep the low byte: 257 - 256 = 1, and -1 becomes
  // 255. Position is checked against its range before any such cut, or 257 would come out as 1
  // instead of 0. A key in the wrong section counts as missing.
  const Case cases[] = {
      {"[SET]\nimageinterval=7", interval, 7},
      {"[Set]\nImageInterval =7", interval, 3},
      {"[Set]\nImageInterval= 7", interval, 7},
      {"[Set]\nImageInterval=0x1F", interval, 31},
      {"[Set]\nImageInterval=$1F", interval, 31},
      {"[Set]\nImageInterval=x1F", interval, 31},
      {"[Set]\nImageInterval=abc", interval, 3},
      {"[Set]\nImageInterval=-4", interval, -4},
      {"[Set]\nPlayMusic=yes", playMusic, 1},
      {"[Set]\nPlayMusic=2", playMusic, 1},
      {"[Set]\nPlayMusic=0", playMusic, 0},
      {"[Set]\nMouseMove=yes", mouseMove, 0},
      {"[Set]\nMouseMove=1", mouseMove, 1},
      {"[Caption]\nPosition=3", position, 3},
      {"[Caption]\nPosition=9", position, 0},
      {"[Caption]\nPosition=-1", position, 0},
      {"[Caption]\nPosition=257", position, 0},
      {"[Set]\nPosition=3", position, 0},
      {"[Set]\nImageSize=257", imageSize, 1},
      {"[Set]\nImageSequence=-1", sequence, 255},
      {"[Set]\nImageSequence=x", sequence, 1},
      {"[Caption]\nFontColor=255", fontColor, 255},
      {"", fontColor, 16777215},
      {"[Caption]\nForceHide=1", forceHide, 1},
      {"[Set]\nForceHide=1", forceHide, 0},
  };
  for (const Case& c : cases) {
    Read(c.Document);
    EXPECT_EQ(c.Get(SaverSetting), c.Expected) << c.Document;
  }
}

TEST_F(SaverSettingTest, StringsKeepEmptyValuesAndDefaultOnlyWhenMissing) {
  // Splitting at the first equals sign leaves the second one and the trailing space in ScrName.
  // FontName is present but empty, so it stays empty, while the absent Build_BannerImage takes its
  // default.
  Read("[Caption]\nFontName=\n[Set]\nScrName=Sea = Sky \n");
  EXPECT_EQ(SaverSetting.FontName, "");
  EXPECT_EQ(SaverSetting.ScrName, "Sea = Sky ");
  EXPECT_EQ(SaverSetting.Build_BannerImage, "vandribanner.jpg");
}

TEST_F(SaverSettingTest, MissingKeysRestoreEveryDefaultButLeaveListsAlone) {
  Read(Lines({"[Set]", "ImageInterval=9", "WebLastPage=1", "ScrName=x", "Back_Image_Path=p",
              "useeffects=1,", "[Caption]", "FontName=Arial", "Position=2"}));
  SaverSetting.PictureList = {"a.jpg"};
  SaverSetting.TempImageFile = "/tmp/tempimagefile";
  Read("");

  TSaverSetting expected;
  expected.PictureList = {"a.jpg"};
  expected.TempImageFile = "/tmp/tempimagefile";
  // This default is built from BuilderFolder, so it is spelled out here instead of being taken
  // from a fresh TSaverSetting.
  expected.Back_Image_Path = "C:\\Builder\\background\\";
  EXPECT_TRUE(SaverSetting == expected);
}

TEST_F(SaverSettingTest, BackgroundPathDefaultsBesideTheBuilderWithItsOwnDelimiter) {
  // The delimiter that ends the builder folder also ends the default path, whichever system the
  // tests run on.
  for (const auto& [builder, expected] : {std::pair{"C:\\Builder\\", "C:\\Builder\\background\\"},
                                          std::pair{"/opt/vandri/", "/opt/vandri/background/"}}) {
    BuilderFolder = builder;
    Read("");
    EXPECT_EQ(SaverSetting.Back_Image_Path, expected);
  }
  Read("[Set]\nBack_Image_Path=D:\\mine\\");
  EXPECT_EQ(SaverSetting.Back_Image_Path, "D:\\mine\\");
}

TEST_F(SaverSettingTest, MediaPlayerMp3AlsoSetsThePlayerChoice) {
  Read("[Set]\nMediaPlayerMp3=1");
  EXPECT_TRUE(UseMciForMp3);
  // A document without the key has to clear the flag that the previous read set, not just leave
  // it.
  Read("");
  EXPECT_FALSE(UseMciForMp3);
}

TEST(StyleListTest, ANumberCountsOnlyWhenACommaFollowsIt) {
  struct Case {
    const char* Text;
    std::vector<int> Styles;
  };
  // The 6 in "5,6" is dropped because no comma closes it. Entries that are no integer or lie
  // outside 0 to 175 are skipped without ending the list, so "200,-1,x,7," leaves 7. A leading
  // space and hex are allowed: " 3,$A,0x0b," gives 3, 10 and 11.
  const Case cases[] = {
      {"5,6", {5}},
      {"5,6,", {5, 6}},
      {"200,-1,x,7,", {7}},
      {"0,175,176,", {0, 175}},
      {" 3,$A,0x0b,", {3, 10, 11}},
      {"7", {}},
      {"", {}},
      {",,", {}},
  };
  for (const Case& c : cases) {
    StyleSet expected;
    for (int style : c.Styles) expected.set(style);
    EXPECT_EQ(ParseStyleList(c.Text), expected) << c.Text;
  }
}

TEST_F(SaverSettingTest, UseEffectsComesFromTheSetSectionWithTheBuildersDefault) {
  Read("");
  // The builder's 105 styles, as ranges of style numbers.
  const std::pair<int, int> ranges[] = {{5, 8},   {11, 12}, {14, 17},   {22, 25},  {28, 29}, {31, 34},
                                        {43, 46}, {53, 55}, {57, 118}, {123, 135}, {142, 144}};
  StyleSet builders;
  // Both ends of a range are included, so {5, 8} is four styles. The sizes 4+2+4+4+2+4+4+3+62+13+3
  // add up to the 105 checked below.
  for (const auto& [first, last] : ranges) {
    for (int style = first; style <= last; ++style) builders.set(style);
  }
  EXPECT_EQ(builders.count(), 105u);
  EXPECT_EQ(SaverSetting.useeffects, builders);

  Read("[SET]\nUseEffects=5,6,");
  EXPECT_EQ(SaverSetting.useeffects, ParseStyleList("5,6,"));
  // A key that is present replaces the default even when it yields nothing: no comma follows the
  // 5, so the set is empty and not the builder's.
  Read("[Set]\nuseeffects=5");
  EXPECT_TRUE(SaverSetting.useeffects.none());
}

TEST_F(SaverSettingTest, WriteSettingsWritesExactlyTheDialogKeysInOrder) {
  TempEnv env;
  const std::string path = env.Path("Sunset.002");
  SettingsIni = std::make_unique<TIniFile>(path);
  SettingsIni->LoadFromText(
      Lines({"[Set]", "useeffects=1,", "imagesize=0", "Author=me", "[Pictures]", "a.jpg=1"}));
  SaverSetting.ImageSize = 2;
  SaverSetting.ImageInterval = -5;
  // Colours are written in decimal: 255 * 65536 + 128 * 256 + 64 = 16744512.
  SaverSetting.BackgroundColor = 0x00FF8040;
  SaverSetting.MouseMove = true;
  SaverSetting.ScrName = "My Show";
  SaverSetting.Back_Image_Path = "C:\\B\\background\\";
  SaverSetting.Position = 4;
  SaverSetting.FontName = "Arial";
  // Author and Build_UseBanner are not among the keys WriteSettings writes, so Author=me stays as
  // loaded and no Build_UseBanner line appears.
  SaverSetting.Author = "not written";
  SaverSetting.Build_UseBanner = true;
  WriteSettings();

  // ImageSize keeps its old place but takes the new spelling. Keys not there yet follow the last
  // entry of [Set] in the order they are written, ahead of the untouched [Pictures], and the
  // missing [Caption] is added at the end.
  const std::string expected = Lines({
      "[Set]",
      "useeffects=1,",
      "ImageSize=2",
      "Author=me",
      "ImageSequence=1",
      "FlashSequence=0",
      "VideoSequence=0",
      "WebSequence=0",
      "AllowReverseTransition=0",
      "ClearOldImage=0",
      "PlayMusic=1",
      "RandomMusic=0",
      "LoopMusic=1",
      "ImageInterval=-5",
      "BackgroundColor=16744512",
      "EffectSpeed2=3",
      "PicturePath=",
      "MusicPath=",
      "MouseMove=1",
      "MousePress=1",
      "KeyboardPress=1",
      "ShowCursor=0",
      "OnlyEscKeyExit=0",
      "FlashMute=0",
      "FlashSize=0",
      "FlashQuality=1",
      "FlashColor=0",
      "FlashStopTime=10",
      "FlashDownloadTime=20",
      "VideoMute=0",
      "VideoSize=0",
      "VideoDownloadTime=20",
      "VideoShowStatus=1",
      "VideoPreview=0",
      "FlashPreview=1",
      "WebImage=1",
      "WebSound=1",
      "WebVideo=1",
      "WebScript=1",
      "WebActiveX=1",
      "WebOffline=0",
      "WebHideScrollBar=1",
      "WebFlatBorder=1",
      "WebStopPopup=1",
      "WebInterval=10",
      "WebMaxInterval=20",
      "WebShowStatus=1",
      "WebLastPage=0",
      "RandomPosition=0",
      "ScrName=My Show",
      "BuildName=",
      "BuildAuthor=",
      "BuildWebsite=",
      "BuildEmail=",
      "IconFile=",
      "ImageEncrypt=0",
      "HideVandriText=0",
      "Build_NotCreateIcons=0",
      "Build_DisableSetupPrompt=0",
      "Build_AddPassword=0",
      "NoUserSetting=0",
      "InstallPassword=",
      "Build_ReadmeText=",
      "Back_Mode_UseColor=1",
      "Back_Image_UseTiled=1",
      "Back_Image_Filename=",
      "Back_Image_Path=C:\\B\\background\\",
      "MediaPlayerMp3=0",
      "TransparentMode=0",
      "TransparentModeColor=0",
      "ShowSplash=0",
      "SplashImage=",
      "ImageSameMonitor=1",
      "FlashSameMonitor=1",
      "VideoSameMonitor=1",
      "WebSameMonitor=1",
      "",
      "[Pictures]",
      "a.jpg=1",
      "",
      "[Caption]",
      "ForceHide=0",
      "Position=4",
      "X=10",
      "Y=10",
      "FontName=Arial",
      "FontSize=9",
      "FontColor=16777215",
      "FontBold=0",
      "FontItalic=0",
      "FontUnderline=0",
      "FontStrikeout=0",
      "",
  });
  EXPECT_EQ(SettingsIni->Text(), expected);
  // Loading the file anew shows that WriteSettings also saved the document and did not just change
  // it in memory.
  EXPECT_EQ(TIniFile(path).Text(), expected);
}

TEST_F(SaverSettingTest, WrittenValuesReadBackTheSame) {
  TempEnv env;
  SettingsIni = std::make_unique<TIniFile>(env.Path("Sunset.002"));
  TSaverSetting written;
  written.ImageSize = 200;
  written.FlashSequence = 2;
  // The smallest int, written as a subtraction because 2147483648 does not fit a 32-bit int.
  written.ImageInterval = -2147483647 - 1;
  // This is above the largest int, so the round trip shows that no bit of the colour is lost on
  // its way through decimal text.
  written.BackgroundColor = 0xFFFFFFFF;
  written.FontColor = 0x00123456;
  written.PlayMusic = false;
  written.ClearOldImage = true;
  written.FontName = "Times = New";
  written.ScrName = "";
  written.Back_Image_Path = "/srv/backgrounds/";
  written.Position = 5;
  SaverSetting = written;
  WriteSettings();

  // The model and the document are both made new, so the values compared below can only come from
  // the saved file.
  SaverSetting = TSaverSetting{};
  SettingsIni = std::make_unique<TIniFile>(env.Path("Sunset.002"));
  ReadSettings();
  EXPECT_TRUE(SaverSetting == written);
}

// Every key the settings dialog writes, each with a value other than its default, in the order
// WriteSettings writes them: read into the model and written into an empty document, it comes
// back unchanged only when each key is read from, and written to, its own section and name.
TEST_F(SaverSettingTest, EveryKeyTheDialogWritesRoundTripsWithAValueOfItsOwn) {
  // The values have to be ones that ReadSettings keeps as written: Position=9 would come back as 0
  // and ImageSize=257 as 1, and the texts would differ.
  const std::string document = Lines({
      "[Set]",
      "ImageSize=2",
      "ImageSequence=2",
      "FlashSequence=1",
      "VideoSequence=2",
      "WebSequence=1",
      "AllowReverseTransition=1",
      "ClearOldImage=1",
      "PlayMusic=0",
      "RandomMusic=1",
      "LoopMusic=0",
      "ImageInterval=-7",
      "BackgroundColor=16744512",
      "EffectSpeed2=5",
      "PicturePath=D:\\pictures\\",
      "MusicPath=D:\\music\\",
      "MouseMove=1",
      "MousePress=0",
      "KeyboardPress=0",
      "ShowCursor=1",
      "OnlyEscKeyExit=1",
      "FlashMute=1",
      "FlashSize=2",
      "FlashQuality=3",
      "FlashColor=255",
      "FlashStopTime=11",
      "FlashDownloadTime=21",
      "VideoMute=1",
      "VideoSize=1",
      "VideoDownloadTime=22",
      "VideoShowStatus=0",
      "VideoPreview=1",
      "FlashPreview=0",
      "WebImage=0",
      "WebSound=0",
      "WebVideo=0",
      "WebScript=0",
      "WebActiveX=0",
      "WebOffline=1",
      "WebHideScrollBar=0",
      "WebFlatBorder=0",
      "WebStopPopup=0",
      "WebInterval=12",
      "WebMaxInterval=23",
      "WebShowStatus=0",
      "WebLastPage=1",
      "RandomPosition=1",
      "ScrName=Sea Show",
      "BuildName=Ann's build",
      "BuildAuthor=Ann",
      "BuildWebsite=http://example.org/",
      "BuildEmail=ann@example.org",
      "IconFile=sea.ico",
      "ImageEncrypt=1",
      "HideVandriText=1",
      "Build_NotCreateIcons=1",
      "Build_DisableSetupPrompt=1",
      "Build_AddPassword=1",
      "NoUserSetting=1",
      "InstallPassword=secret",
      "Build_ReadmeText=read me",
      "Back_Mode_UseColor=0",
      "Back_Image_UseTiled=0",
      "Back_Image_Filename=sand.jpg",
      "Back_Image_Path=D:\\backgrounds\\",
      "MediaPlayerMp3=1",
      "TransparentMode=1",
      "TransparentModeColor=65280",
      "ShowSplash=1",
      "SplashImage=splash.jpg",
      "ImageSameMonitor=0",
      "FlashSameMonitor=0",
      "VideoSameMonitor=0",
      "WebSameMonitor=0",
      "",
      "[Caption]",
      "ForceHide=1",
      "Position=3",
      "X=11",
      "Y=12",
      "FontName=Arial",
      "FontSize=14",
      "FontColor=255",
      "FontBold=1",
      "FontItalic=1",
      "FontUnderline=1",
      "FontStrikeout=1",
      "",
  });
  TempEnv env;
  Read(document);
  // Read has filled the model; putting a new document in place of the one it parsed means the text
  // compared below comes from the model alone.
  SettingsIni = std::make_unique<TIniFile>(env.Path("Sunset.002"));
  WriteSettings();
  EXPECT_EQ(SettingsIni->Text(), document);
}

// A settings file its owner made read-only cannot be saved: the file keeps its bytes, nothing
// is said, and the model keeps the new values for the rest of the run.
TEST_F(SaverSettingTest, AFailedSaveIsSilentLeavesTheFileAndKeepsTheModel) {
  TempEnv env;
  const std::string path = env.Path("Sunset.002");
  const std::string before = Lines({"[Set]", "ImageInterval=4"});
  ASSERT_TRUE(os::WriteFileBytes(path, before));
  // Mode 0444 leaves read permission only. On POSIX, renaming another file over this one needs
  // write permission on the folder and not on the file, so a save that works through a temporary
  // file has to heed the file's own mode for this test to hold.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  SettingsIni = std::make_unique<TIniFile>(path);
  SaverSetting.ImageInterval = 12;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(WriteSettings());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::string after;
  ASSERT_TRUE(os::ReadFileBytes(path, after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(SaverSetting.ImageInterval, 12);
}

}  // namespace
