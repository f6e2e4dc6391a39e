// The inspector reports and extracts what a saver carries, and survives garbage.
#include "package/pack_fixture.h"

namespace {

using InfoToolTest = PackFixture;

TEST_F(InfoToolTest, ReportsAndExtractsEverythingTheSaverCarries) {
  std::string photo = FillerBytes(5000, 21);
  ASSERT_EQ(
      Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--out", In("s.exe"), "--settings",
            Write("saver.ini", "[Set]\nImageInterval=12\n[Pictures]\nbeach.jpg=1\n"), "--archive",
            Write("readme.txt", "read me"), "--embed", Write("beach.jpg", photo), "--embed-zip",
            Write("a=b.mp3", "tune")}),
      0)
      << ToolLog();

  ASSERT_EQ(RunTool("vandri-info", {In("s.exe")}), 0);
  // Kept in a variable because the next RunTool overwrites the log.
  std::string report = ToolLog();
  // The runtime takes bytes 0..1000, so the 5000-byte photo lies at 1000..6000 and the zipped song
  // starts at 6000. The song's end depends on its compressed size, so the expected text stops
  // after the dots.
  for (const char* line :
       {"package: present", "header name: \"saver.ini\"", "direct run: yes",
        "  readme.txt  7 bytes, deflated", "  ImageInterval = 12", "pictures (1):\n  beach.jpg",
        "  beach.jpg  1000..6000 (5000 bytes), plain", "  a**b.mp3  6000..",
        "    a=b.mp3  4 bytes, deflated"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }

  ASSERT_EQ(RunTool("vandri-info", {In("s.exe"), "--extract", env.Path("out")}), 0);
  // The tool has to create the folder itself. It writes the song under its real name, not the key
  // with asterisks, and leaves no working copies behind.
  EXPECT_EQ(TreeOf(env.Path("out")),
            (std::set<std::string>{"saver.ini", "readme.txt", "beach.jpg", "a=b.mp3"}));
  EXPECT_TRUE(ReadAll(env.Path("out/beach.jpg")) == photo);
  EXPECT_EQ(ReadAll(env.Path("out/a=b.mp3")), "tune");
}

// A key that is not a bare name would lead out of the folder: the inspector neither reads
// nor deletes what lies there, as the saver would not extract it.
TEST_F(InfoToolTest, KeysLeavingTheFolderAreNotFollowed) {
  std::string item = BuildZip({{.Name = "inner.txt", .Data = "inner"}});
  std::string document = "[zippos]\n../victim_1=100\n../victim_2=" +
                         std::to_string(100 + item.size()) + "\n";
  // Laid out by hand: 100 filler bytes, the item, the marker, the document's name ended by two
  // asterisks, and a ZIP archive with the document. The item therefore starts at offset 100, as
  // the key says.
  std::string saver = FillerBytes(100) + item + PackageMarker() + "x.ini**" +
                      BuildZip({{.Name = "x.ini", .Data = document}});
  std::string victim = BuildZip({{.Name = "secret.txt", .Data = "kept"}});
  std::filesystem::create_directory(env.Path("out"));
  // One bait lies where the key leads from the output folder, the other where it would lead if
  // only its last part were used.
  WriteAll(env.Path("victim~"), victim);
  WriteAll(env.Path("out/victim~"), victim);

  // A refused key is reported but does not make the run fail; the document is still extracted.
  ASSERT_EQ(RunTool("vandri-info", {Write("s.scr", saver), "--extract", env.Path("out")}), 0)
      << ToolLog();
  EXPECT_NE(ToolLog().find("../victim  100.."), std::string::npos) << ToolLog();
  EXPECT_NE(ToolLog().find("unsafe name: not extracted"), std::string::npos) << ToolLog();
  // The name of the bait's member would appear here if the tool had opened either bait as the
  // item's archive.
  EXPECT_EQ(ToolLog().find("secret.txt"), std::string::npos) << ToolLog();
  EXPECT_TRUE(ReadAll(env.Path("victim~")) == victim);
  EXPECT_TRUE(ReadAll(env.Path("out/victim~")) == victim);
  EXPECT_EQ(TreeOf(env.Path("out")), (std::set<std::string>{"victim~", "x.ini"}));
}

// Extraction never silently replaces what the folder holds, hidden files included; --force
// replaces files and links, and a link is replaced, not written through.
TEST_F(InfoToolTest, ExtractReplacesOnlyWhenForced) {
  namespace fs = std::filesystem;
  // Entry names as they are: a link is listed under its own name.
  auto names = [](const std::string& folder) {
    std::set<std::string> found;
    // TreeOf would follow the link and list elsewhere.txt in place of notes.txt, so the entries
    // are read directly.
    for (const auto& entry : fs::directory_iterator(folder)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  };
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--out", In("s.scr"),
                  "--settings", Write("saver.ini", "[Set]\n"), "--archive",
                  Write("notes.txt", "packed notes"), "--embed", Write(".profile", "packed")}),
            0)
      << ToolLog();
  fs::create_directory(env.Path("out"));
  WriteAll(env.Path("out/.profile"), "mine");
  WriteAll(env.Path("elsewhere.txt"), "untouched");
  // The link points to an existing file, so writing through it would change a file outside the
  // output folder.
  fs::create_symlink(env.Path("elsewhere.txt"), env.Path("out/notes.txt"));

  EXPECT_EQ(RunTool("vandri-info", {In("s.scr"), "--extract", env.Path("out")}), 1);
  // Both clashes are named in one message, so they are found before anything is written.
  EXPECT_NE(ToolLog().find(".profile notes.txt; nothing was extracted"), std::string::npos)
      << ToolLog();
  // saver.ini clashes with nothing and is still not extracted: the run is all or nothing.
  EXPECT_EQ(names(env.Path("out")), (std::set<std::string>{".profile", "notes.txt"}));
  EXPECT_EQ(ReadAll(env.Path("out/.profile")), "mine");

  ASSERT_EQ(RunTool("vandri-info", {In("s.scr"), "--extract", env.Path("out"), "--force"}), 0)
      << ToolLog();
  EXPECT_EQ(names(env.Path("out")), (std::set<std::string>{".profile", "notes.txt", "saver.ini"}));
  EXPECT_EQ(ReadAll(env.Path("out/.profile")), "packed");
  // A plain file now stands in place of the link, and the file it pointed to keeps its content.
  EXPECT_FALSE(fs::is_symlink(env.Path("out/notes.txt")));
  EXPECT_EQ(ReadAll(env.Path("out/notes.txt")), "packed notes");
  EXPECT_EQ(ReadAll(env.Path("elsewhere.txt")), "untouched");
}

TEST_F(InfoToolTest, SurvivesGarbage) {
  std::string zip = BuildZip({{.Name = "x.ini", .Data = "[zippos]\nk_1=-4\nk_2=99999999\n"}});
  // Each entry pairs the bytes of a file with the texts its report must contain. The archive cut
  // in half lacks the directory at its end and cannot be read. The offsets -4..99999999 give a
  // length of 99999999 + 4 = 100000003.
  const struct {
    std::string bytes;
    std::vector<const char*> says;
  } files[] = {
      {"", {"package: none"}},
      {FillerBytes(3000), {"package: none"}},
      {FillerBytes(3000) + PackageMarker() + FillerBytes(3000),
       {"package: present", "settings document: none"}},
      {FillerBytes(30) + PackageMarker() + "x.ini**" + zip.substr(0, zip.size() / 2),
       {"header name: \"x.ini\"", "x.ini (missing from the archive)",
        "(not a readable ZIP archive)"}},
      {FillerBytes(30) + PackageMarker() + "x.ini**" + zip,
       {"  k  -4..99999999 (100000003 bytes), zip, outside the file: not extracted"}},
  };
  for (const auto& file : files) {
    // Finding no package, or a damaged one, is a result and not an error, so the status stays 0;
    // below, a file that does not exist gives 1.
    EXPECT_EQ(RunTool("vandri-info", {Write("junk.scr", file.bytes)}), 0) << ToolLog();
    const std::string report = ToolLog();
    for (const char* line : file.says) {
      EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
  }

  // Offsets at both ends of the 32-bit range: the length must not wrap around.
  std::string extremes =
      BuildZip({{.Name = "x.ini", .Data = "[zippos]\nk_1=-2147483648\nk_2=2147483647\n"}});
  EXPECT_EQ(RunTool("vandri-info",
                    {Write("wide.scr", FillerBytes(30) + PackageMarker() + "x.ini**" + extremes)}),
            0);
  // 2147483647 + 2147483648 = 4294967295; a 32-bit signed subtraction would come out as -1.
  EXPECT_NE(ToolLog().find("(4294967295 bytes)"), std::string::npos) << ToolLog();
  EXPECT_EQ(RunTool("vandri-info", {In("missing.scr")}), 1);
}

}  // namespace
