// A saver with music carries the MPEG decoder library, which the saver then puts in place.
#include "package/pack_fixture.h"
#include "platform/os/system.h"

namespace {

using PackMusicTest = PackFixture;

// No library is named to the packer here, so it has to take the build's own mpegdll.so, and it
// does so because the [Music] section has an entry.
TEST_F(PackMusicTest, ASaverWithMusicCarriesTheDecoderLibraryTheSaverCanLoad) {
  std::string library = ReadAll(BuildDir() + "/mpegdll.so");
  ASSERT_FALSE(library.empty());
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--out", In("s.scr"),
                  "--settings", Write("saver.ini", "[Music]\nsong.mp3=1\n")}),
            0)
      << ToolLog();
  ASSERT_EQ(RunTool("vandri-info", {In("s.scr")}), 0);
  std::string report = ToolLog();
  std::string member = "    MPEGDLL.DLL  " + std::to_string(library.size()) + " bytes";
  // The filler runtime is 1000 bytes long and the library comes right after it, so the report must
  // show the item starting at 1000.
  for (const std::string& line : {std::string("  MPEGDLL.DLL  1000.."), member}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }

  // The saver unpacks it for itself, and into its system folder.
  env.Set("XDG_DATA_HOME", env.Path("data"));
  SystemFolder = os::SystemFolderPath();
  os::ForceDirectories(SystemFolder);
  OpenPackageFile(In("s.scr"));
  ASSERT_TRUE(PackagePresent);
  // OpenPackageFile is what sets SettingsFileName, so the settings can be loaded only once the
  // package is open.
  SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
  const std::string folder = EnsureMpegLibrary();
  ASSERT_FALSE(folder.empty());
  // Compared as a plain condition, so that a mismatch does not print the whole binary library into
  // the test log.
  EXPECT_TRUE(ReadAll(SystemFolder + "MPEGDLL.DLL") == library);
  // The folder is joined without a separator and so must end in one. The load has to succeed under
  // the lower-case name although the file checked above is in upper case.
  auto loaded = os::LoadDynamicLibrary(folder + "mpegdll.dll");
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded->Symbol("LastError"), nullptr);
}

TEST_F(PackMusicTest, TheLibraryComesWithMusicOrWhenNamed) {
  std::string runtime = Write("runtime", FillerBytes(1000));
  // The text is 23 characters long, the size expected below, which tells this file from the
  // build's own library.
  std::string other = Write("other.dll", "another decoder library");
  struct Case {
    const char* what;
    std::string settings;
    std::vector<std::string> extra;
    int status;
    const char* expected;  // in the packer's or inspector's output
    bool carried;
  };
  // PlayMusic=1 alone does not bring the library in, nor does a [Music] section without entries;
  // naming a library does, even without music.
  const Case cases[] = {
      {"no music", "[Set]\nPlayMusic=1\n", {}, 0, "embedded items:\n", false},
      {"an empty music list", "[Music]\n", {}, 0, "embedded items:\n", false},
      {"another library named",
       "[Music]\na.mp3=1\n",
       {"--mpegdll", other},
       0,
       "    MPEGDLL.DLL  23 bytes",
       true},
      {"a library named without music",
       "[Set]\n",
       {"--mpegdll", other},
       0,
       "    MPEGDLL.DLL  23 bytes",
       true},
      {"a missing library",
       "[Music]\na.mp3=1\n",
       {"--mpegdll", In("none.dll")},
       1,
       "none.dll is missing",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a packer that reported success but wrote nothing would leave the saver of the
    // previous case for the inspector to read.
    std::filesystem::remove(In("s.scr"));
    std::vector<std::string> args = {"--runtime", runtime,      "--out",
                                     In("s.scr"), "--settings", Write("saver.ini", c.settings)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Pack(args), c.status) << ToolLog();
    // The log belongs to the last tool run: after a successful pack it is the inspector's report,
    // after a refusal it is still the packer's own message.
    if (c.status == 0) {
      ASSERT_EQ(RunTool("vandri-info", {In("s.scr")}), 0);
    }
    EXPECT_NE(ToolLog().find(c.expected), std::string::npos) << ToolLog();
    EXPECT_EQ(ToolLog().find("MPEGDLL.DLL") != std::string::npos, c.carried) << ToolLog();
  }
}

}  // namespace
