// The packer refuses layouts that the saver's reader would misread.
#include "package/pack_fixture.h"

namespace {

using PackToolTest = PackFixture;

TEST_F(PackToolTest, RefusesLayoutsTheReaderCannotAccept) {
  std::string clean = Write("clean", FillerBytes(300000));
  std::string settings = Write("saver.ini", "[Set]\n");
  // The marker ends two bytes before the runtime's end, well inside the 150000 bytes that the
  // reader searches, so it could be taken for the start of the package.
  std::string markedTail = Write("marked", FillerBytes(300000) + PackageMarker() + "zz");
  std::string markedItem = Write("item.jpg", "xx" + PackageMarker() + FillerBytes(1000));
  // Bytes that look random hardly compress, so 200000 of them stay above 150000 in the archive
  // even when deflated.
  std::string bigArchive = Write("big.bin", FillerBytes(200000, 3));
  std::string empty = Write("empty.jpg", "");
  // On a case-sensitive disk this is a different file from item.jpg, yet both give the same item
  // key, so the second one could not be told from the first.
  std::string sameKey = Write("ITEM.JPG", "other");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  // In the case of two items with one key, item.jpg also holds a marker; the expected message
  // shows that the clash of keys is the one reported.
  const Case cases[] = {
      {"marker in the runtime's tail", {"--runtime", markedTail}, "marker"},
      {"marker in an embedded item", {"--runtime", clean, "--embed", markedItem}, "marker"},
      {"package over the window", {"--runtime", clean, "--archive", bigArchive}, "150000"},
      {"name with **", {"--runtime", clean, "--name", "a**b.ini"}, "name"},
      {"name leaving the folder", {"--runtime", clean, "--name", "../up.ini"}, "name"},
      {"empty embedded item", {"--runtime", clean, "--embed", empty}, "empty"},
      {"two items, one key",
       {"--runtime", clean, "--embed", markedItem, "--embed", sameKey},
       "another"},
      {"missing runtime", {"--runtime", In("nothing")}, "nothing"},
      {"a folder of pictures", {"--runtime", clean, "--embed", env.Path("in")}, "folder"},
      // The key line would break in two and the item could never be found.
      {"line feed in an item's name",
       {"--runtime", clean, "--embed", Write("two\nlines.jpg", "x")},
       "plain file name"},
      {"carriage return in an item's name",
       {"--runtime", clean, "--embed-zip", Write("two\rlines.jpg", "x")},
       "plain file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    // The output and the settings are the same and valid for each case, so the refusal can come
    // only from the arguments of the case itself.
    args.insert(args.end(), {"--out", In("out.scr"), "--settings", settings});
    EXPECT_EQ(Pack(args), 1);
    EXPECT_NE(ToolLog().find(c.message), std::string::npos) << ToolLog();
    // A refusal must not leave a partial saver behind. The path is shared by the cases, so a file
    // left by one would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(In("out.scr")));
  }
  // Leaving out the output and the settings is a mistake in the command line and gives status 2;
  // the refused inputs above give 1.
  EXPECT_EQ(Pack({"--runtime", clean}), 2);
}

// The output is written over from its first byte: when it is also an input, that input is
// lost (a settings document) or read while it grows (an item). Refused, every file intact.
TEST_F(PackToolTest, RefusesAnOutputThatIsAnInput) {
  namespace fs = std::filesystem;
  std::string runtime = Write("runtime", FillerBytes(1000));
  std::string settings = Write("saver.ini", "[Set]\nImageInterval=7\n");
  std::string photo = Write("photo.jpg", FillerBytes(500, 4));
  // The two links give the same files other names, so comparing the paths as text would miss them;
  // the packer has to recognise the file itself.
  fs::create_symlink(runtime, In("runtime-link"));
  fs::create_hard_link(settings, In("saver-hard.ini"));
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    std::string out;
  };
  const Case cases[] = {
      {"the settings document", {}, settings},
      {"a hard link of the settings document", {}, In("saver-hard.ini")},
      {"the runtime through a link", {}, In("runtime-link")},
      {"an embedded item", {"--embed", photo}, photo},
      {"an item embedded in a ZIP", {"--embed-zip", photo}, photo},
      {"an archive member", {"--archive", photo}, photo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"--runtime", runtime, "--settings", settings, "--out", c.out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Pack(args), 1);
    EXPECT_NE(ToolLog().find("is also an input"), std::string::npos) << ToolLog();
    // The inputs are written once and shared by the cases, so their contents are checked after
    // each one and the first case that damages a file is the one that fails.
    EXPECT_EQ(ReadAll(settings), "[Set]\nImageInterval=7\n");
    EXPECT_TRUE(ReadAll(runtime) == FillerBytes(1000));
    EXPECT_TRUE(ReadAll(photo) == FillerBytes(500, 4));
  }
}

TEST_F(PackToolTest, MarkersBeforeTheWindowDoNotMatter) {
  // The marker sits in the runtime and in an item, but more than the window before the end.
  std::string runtime = Write("runtime", PackageMarker() + FillerBytes(160000));
  // The 200000 bytes after this marker put it outside the last 150000 of the saver whatever
  // follows the item, and the runtime's marker lies further forward still.
  std::string item = Write("song.mp3", PackageMarker() + FillerBytes(200000, 5));
  ASSERT_EQ(Pack({"--runtime", runtime, "--out", In("s.scr"), "--settings",
                  Write("saver.ini", "[Set]\n"), "--embed", item}),
            0)
      << ToolLog();
  OpenPackageFile(In("s.scr"));
  // The name comes from the header that the packer wrote, which shows that the reader found the
  // real package and neither of the two stray markers.
  EXPECT_EQ(SettingsFileName, work + "saver.ini");
  EXPECT_TRUE(std::filesystem::exists(work + "saver.ini"));
}

TEST_F(PackToolTest, TheSaverRunsLikeItsRuntime) {
  namespace fs = std::filesystem;
  std::string runtime = Write("runtime", FillerBytes(1000));
  // This is mode 0750, which a newly created file would hardly get by default, so equal
  // permissions below mean that they were copied from the runtime. The execute bits matter most:
  // without them the saver could not be started.
  fs::permissions(runtime, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_EQ(Pack({"--runtime", runtime, "--out", In("s.scr"), "--settings",
                  Write("saver.ini", "[Set]\n")}),
            0)
      << ToolLog();
  EXPECT_EQ(fs::status(In("s.scr")).permissions(), fs::status(runtime).permissions());
}

// Asking the tools for help is not a mistake: the usage goes to the output, status 0.
TEST_F(PackToolTest, ToolsAnswerHelp) {
  for (const char* tool : {"vandri-pack", "vandri-info"}) {
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(tool) + " " + option);
      EXPECT_EQ(RunTool(tool, {option}), 0);
      // Searching backwards from position 0 can match only at the very start of the log, so a
      // usage text that follows an error message does not pass.
      EXPECT_EQ(ToolLog().rfind("usage: ", 0), 0u) << ToolLog();
    }
  }
}

}  // namespace
