// The packer makes a saver from folders, writing its settings document itself, and explains
// the settings a document may hold.
#include <sstream>

#include "media/media_list.h"
#include "package/pack_fixture.h"
#include "platform/os/files.h"

namespace {

using PackFoldersTest = PackFixture;

std::string AllStyles() {
  std::string list;
  // The comma after the last number is needed as well: a number without one after it is ignored,
  // as a later test shows.
  for (int style = 1; style <= 172; ++style) list += std::to_string(style) + ",";
  return list;
}

TEST_F(PackFoldersTest, ASaverFromFoldersListsAndCarriesEveryPictureAndSong) {
  namespace fs = std::filesystem;
  // Write does not create folders, so they must exist before the files are written.
  fs::create_directories(In("photos/sub"));
  fs::create_directories(In("music"));
  // The contents are plain text, not images: the packer picks files by the ending of their names.
  Write("photos/beach.jpg", "beach in the top folder");
  // The same name as the file above except for case, which would make two items hard to tell
  // apart, so the packer has to rename one.
  Write("photos/sub/BEACH.jpg", "another beach below");
  Write("photos/sea=blue.png", "a name with an equals sign");
  Write("photos/notes.txt", "not a picture");
  Write("music/song.mp3", "a song");
  Write("music/cover.jpg", "a cover, not music");
  // A key without a section belongs to [Set]; Caption.Position names its section before the dot.
  ASSERT_EQ(Pack({"--pictures", In("photos"), "--music", In("music"), "--set", "ImageInterval=9",
                  "--set", "Caption.Position=3", "--out", In("Trip.scr")}),
            0)
      << ToolLog();

  OpenPackageFile(In("Trip.scr"));
  ASSERT_TRUE(PackagePresent);
  // The document is named after the output file, and ScrName below takes the same stem.
  EXPECT_EQ(fs::path(SettingsFileName).filename(), "Trip.ini");
  SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
  const TIniFile& document = *SettingsIni;
  EXPECT_EQ(document.ReadString("Set", "ImageInterval", ""), "9");
  EXPECT_EQ(document.ReadString("Set", "ImageSequence", ""), "1");
  // No styles were requested, so the packer lists every one from 1 to 172.
  EXPECT_EQ(document.ReadString("Set", "useeffects", ""), AllStyles());
  EXPECT_EQ(document.ReadString("Set", "ScrName", ""), "Trip");
  EXPECT_EQ(document.ReadString("Caption", "Position", ""), "3");
  // Files of the top folder come before those of the subfolder, so the second beach gets the
  // number. The equals sign is written as two asterisks, and notes.txt is left out.
  EXPECT_EQ(document.ReadSection("Pictures"),
            std::vector<std::string>({"beach.jpg", "sea**blue.png", "BEACH (2).jpg"}));
  EXPECT_EQ(document.ReadSection("Music"), std::vector<std::string>({"song.mp3"}));

  // Each item brings its own file, as the show resolves it.
  const std::pair<std::string, std::string> items[] = {
      {"beach.jpg", "beach in the top folder"},
      {"BEACH (2).jpg", "another beach below"},
      {"sea**blue.png", "a name with an equals sign"},
      {"song.mp3", "a song"}};
  for (const auto& [item, bytes] : items) {
    SCOPED_TRACE(item);
    // A copy, because ResolveMediaItem replaces the item's name with the path of its file.
    std::string path = item;
    ASSERT_TRUE(ResolveMediaItem(path));
    EXPECT_EQ(ReadAll(path), bytes);
  }
}

TEST_F(PackFoldersTest, RefusesWhatCannotMakeASaver) {
  namespace fs = std::filesystem;
  fs::create_directories(In("empty"));
  fs::create_directories(In("photos"));
  // One valid picture, so that the cases using this folder fail for their own reason and not for
  // lack of pictures.
  Write("photos/a.png", "x");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  } const cases[] = {
      {"a folder without pictures", {"--pictures", In("empty")}, 1, "no picture"},
      {"a missing folder", {"--pictures", In("gone")}, 1, "not a folder"},
      {"a missing music folder",
       {"--pictures", In("photos"), "--music", In("gone")},
       1,
       "not a folder"},
      {"an unknown key", {"--pictures", In("photos"), "--set", "Intervall=3"}, 1, "Intervall"},
      {"no value", {"--pictures", In("photos"), "--set", "ImageInterval"}, 1, "KEY=VALUE"},
      {"a key of the wrong section",
       {"--pictures", In("photos"), "--set", "Set.Position=3"},
       1,
       "Set.Position"},
      {"both a document and folders",
       {"--pictures", In("photos"), "--settings", Write("s.ini", "[Set]\n")},
       2,
       "one of"},
      {"music without pictures",
       {"--settings", Write("s.ini", "[Set]\n"), "--music", In("photos")},
       2,
       "--music"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    // Added to each case, so a missing output name cannot be the cause of the refusal.
    args.insert(args.end(), {"--out", In("out.scr")});
    EXPECT_EQ(Pack(args), c.status);
    EXPECT_NE(ToolLog().find(c.message), std::string::npos) << ToolLog();
    // A refusal must not leave a partial saver behind.
    EXPECT_FALSE(fs::exists(In("out.scr")));
  }
}

// A document with mistakes is packed as it is, with a warning for each thing the saver would
// read otherwise than written.
TEST_F(PackFoldersTest, WarnsOfWhatTheSaverWouldReadOtherwise) {
  // Mixes mistakes with valid lines. 16777216 is 0x1000000, one above the largest colour, and 300
  // is above the last style, 172. ImageSequence, ScrName and FontSize are fine as they stand.
  const std::string document =
      "[Set]\nImageInterval=abc\nEffectSpeed2=9\nImageSequence=2\nPlayMusic=yes\n"
      "useeffects=5,300,7\nColour=red\nBackgroundColor=16777216\nScrName=anything\n"
      "[Caption]\nPosition=6\nFontSize=12\n[Extras]\nx=1\n[Pictures]\na.png=1\n";
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--settings",
                  Write("saver.ini", document), "--out", In("s.scr")}),
            0)
      << ToolLog();
  const std::string log = ToolLog();
  for (const char* warning :
       {"[Set] ImageInterval: \"abc\" is not a whole number: the saver takes 3",
        "[Set] EffectSpeed2: 9 is out of range 1..5", "[Set] PlayMusic: \"yes\" is not a number",
        "[Set] useeffects: \"300\" is not a style number", "[Set] Colour: unknown key",
        "[Set] BackgroundColor: colour 16777216 is beyond 0xFFFFFF",
        "[Caption] Position: 6 is out of range 0..5", "[Extras]: unknown section"}) {
    EXPECT_NE(log.find(warning), std::string::npos) << warning << "\n" << log;
  }
  // These names must not appear anywhere in the log, since a warning about a valid line would
  // mislead the user.
  for (const char* sound : {"ImageSequence", "ScrName", "FontSize", "[Pictures]"}) {
    EXPECT_EQ(log.find(sound), std::string::npos) << sound << "\n" << log;
  }
  // Packed unchanged.
  OpenPackageFile(In("s.scr"));
  ASSERT_TRUE(PackagePresent);
  // The packer warns but mends nothing: the extracted document equals the input byte for byte.
  EXPECT_EQ(ReadAll(SettingsFileName), document);

  // A single number without its comma leaves no style at all.
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--settings",
                  Write("none.ini", "[Set]\nuseeffects=12\n"), "--out", In("n.scr")}),
            0);
  // In "12" the only number lacks its comma, so the list ends up empty; the warning has to name
  // that effect too.
  EXPECT_NE(ToolLog().find("[Set] useeffects: \"12\" has no comma after it and is ignored: no "
                           "style is left, so the pictures change without a transition"),
            std::string::npos)
      << ToolLog();
}

// The printed document names every key of the saver with its default, reads back to the
// defaults, and the packer accepts it without a warning.
TEST_F(PackFoldersTest, PrintedSettingsAreACompleteDocumentOfDefaults) {
  ASSERT_EQ(Pack({"--print-settings"}), 0);
  // The log holds the tool's output and errors together, so a stray message would end up in the
  // document read below.
  const std::string printed = ToolLog();
  SettingsIni = std::make_unique<TIniFile>();
  SettingsIni->LoadFromText(printed);
  for (const char* key :
       {"ImageInterval=3", "EffectSpeed2=3", "ImageSequence=1", "PlayMusic=1", "Position=0",
        "FontName=MS Sans Serif", "InstallPassword=", "useeffects=59,58,70,"}) {
    // The line break in front ties the match to the start of a line, so that Position=0 is not
    // found inside a longer key. Only the beginning of the useeffects list is compared.
    EXPECT_NE(printed.find(std::string("\n") + key), std::string::npos) << key;
  }
  SaverSetting = TSaverSetting{};
  // Set away from the defaults first: if ReadSettings skipped one of these two keys, the
  // comparison below would fail.
  SaverSetting.ImageInterval = 77;
  SaverSetting.useeffects.reset();
  ReadSettings();
  TSaverSetting expected;
  // This field is taken over from the result, which leaves it out of the comparison.
  expected.Back_Image_Path = SaverSetting.Back_Image_Path;
  EXPECT_TRUE(SaverSetting == expected);
  // Every key has its comment line.
  std::istringstream lines(printed);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line) {
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    // rfind from position 0 succeeds only if the line begins with "; ". The line directly above a
    // key must be its comment, so a blank line between them fails too.
    EXPECT_EQ(previous.rfind("; ", 0), 0u) << line << " has no comment";
    EXPECT_GT(previous.size(), 4u) << line << " has an empty comment";
  }
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--settings",
                  Write("all.ini", printed), "--out", In("s.scr")}),
            0);
  EXPECT_EQ(ToolLog().find("warning"), std::string::npos) << ToolLog();
  // The fixture does not reset this global, so later tests would otherwise start from the values
  // read here.
  SaverSetting = TSaverSetting{};
}

}  // namespace
