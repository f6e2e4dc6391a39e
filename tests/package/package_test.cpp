/*
 * Checks how a saver finds the package at its own end and unpacks it into the work folder. Some
 * savers come from the real packer, others are laid out by hand as filler, marker, document name,
 * two asterisks and a ZIP archive. OpenPackageFile reads them and leaves its findings in globals:
 * whether there is a package, whether it runs directly, its stream and the path of its settings
 * document. Globals and work folder both outlast a call, so where a test opens several savers in a
 * row, each call must replace what the one before it left.
 */
#include "package/package.h"

#include "package/pack_fixture.h"
#include "package/unpack_budget.h"

namespace {

using PackageTest = PackFixture;

TEST_F(PackageTest, UnpacksTheArchiveIntoWorkFolder) {
  // A comment line and CRLF line ends are included because the document has to arrive byte for
  // byte, not read and written anew.
  std::string settings = "; builder's note\r\n[Set]\r\nImageInterval=7\r\n";
  // The runtime is longer than the 150000 bytes searched, so the package can be found only by
  // reading from the end of the file.
  std::string runtime = Write("runtime", FillerBytes(400000));
  std::string picture = Write("pic.jpg", FillerBytes(3000, 7));
  ASSERT_EQ(Pack({"--runtime", runtime, "--out", In("My.scr"), "--settings",
                  Write("saver.ini", settings), "--archive", picture}),
            0)
      << ToolLog();

  OpenPackageFile(In("My.scr"));
  EXPECT_TRUE(PackagePresent);
  EXPECT_FALSE(DirectRun);
  EXPECT_TRUE(PackageStream);
  EXPECT_EQ(SettingsFileName, work + "saver.ini");
  EXPECT_EQ(ReadAll(work + "saver.ini"), settings);
  EXPECT_TRUE(ReadAll(work + "pic.jpg") == ReadAll(picture));
}

TEST_F(PackageTest, NamesAreTakenByteForByte) {
  // An equals sign, spaces and repeated dots are all legal here. Even "..ini" is an ordinary name,
  // since only a name that is exactly ".." means the parent folder.
  for (std::string name : {"a=b.ini", "my saver.ini", "x.y.z.ini", "my..ini", "..ini"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--out", In("s.scr"),
                    "--settings", Write("doc", "[Set]\nX=" + name + "\n"), "--name", name}),
              0)
        << ToolLog();
    OpenPackageFile(In("s.scr"));
    EXPECT_EQ(SettingsFileName, work + name);
    EXPECT_EQ(ReadAll(work + name), "[Set]\nX=" + name + "\n");
  }
}

TEST_F(PackageTest, DirectRunOnlyForAnExeExtension) {
  std::string runtime = Write("runtime", FillerBytes(160000));
  std::string settings = Write("saver.ini", "[Set]\n");
  struct Case {
    const char* file;
    bool directRun;
  };
  // Only the last extension counts, in any case: "s.exe.scr" ends in .scr and is not direct, and
  // "s.exe2" must not pass for starting with .exe.
  for (Case c :
       {Case{"s.exe", true}, Case{"s.Exe", true}, Case{"s.EXE", true}, Case{"s.scr", false},
        Case{"s", false}, Case{"s.exe.scr", false}, Case{"s.exe2", false}}) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Pack({"--runtime", runtime, "--out", In(c.file), "--settings", settings}), 0);
    OpenPackageFile(In(c.file));
    EXPECT_TRUE(PackagePresent);
    EXPECT_EQ(DirectRun, c.directRun);
  }
  // Without a package nothing is direct, whatever the name.
  OpenPackageFile(Write("plain.exe", FillerBytes(160000)));
  // The last case left a package, an open stream and a settings path behind, so these checks also
  // show that opening a file without a package clears them.
  EXPECT_FALSE(PackagePresent);
  EXPECT_FALSE(DirectRun);
  EXPECT_FALSE(PackageStream);
  EXPECT_EQ(SettingsFileName, "");
}

// A saver whose header and archive take exactly tailSize bytes at its end.
std::string SaverWithTail(std::size_t tailSize) {
  std::string doc = "[Set]\nImageInterval=9\n";
  // Both members are stored, not deflated, so each byte of padding makes the tail exactly one byte
  // longer.
  auto tailOf = [&](std::size_t padding) {
    return PackageMarker() + "w.ini**" +
           BuildZip({{.Name = "w.ini", .Data = doc, .Method = 0},
                     {.Name = "pad.bin", .Data = std::string(padding, 'p'), .Method = 0}});
  };
  // The fixed part is 235 bytes: 15 for the marker, name and asterisks, 220 for the ZIP with an
  // empty pad.bin. A tail of 150000 thus takes 149765 bytes of padding. The sizes are unsigned, so
  // tailSize must not be smaller than this part.
  std::size_t overhead = tailOf(0).size();
  return FillerBytes(200000) + tailOf(tailSize - overhead);
}

TEST_F(PackageTest, MarkerMustLieInTheLast150000Bytes) {
  // The marker's first byte is the first byte of the window, and that still counts as inside.
  OpenPackageFile(Write("edge.scr", SaverWithTail(150000)));
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(ReadAll(work + "w.ini"), "[Set]\nImageInterval=9\n");

  // One byte more and the marker's first character falls outside the window, so what remains of it
  // must not match. The package found just before must be forgotten too.
  OpenPackageFile(Write("outside.scr", SaverWithTail(150001)));
  EXPECT_FALSE(PackagePresent);
  EXPECT_FALSE(PackageStream);
}

TEST_F(PackageTest, ShortSaverIsReadWhole) {
  // The marker as the builder writes it, spelled out here.
  std::string tail = "#vandri#s.ini**" + BuildZip({{.Name = "s.ini", .Data = "[Set]\n"}});
  // The whole file is far shorter than the window, so the reader has to start at the first byte
  // and not seek to before it.
  OpenPackageFile(Write("tiny.scr", "MZ" + tail));
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(ReadAll(work + "s.ini"), "[Set]\n");

  OpenPackageFile(Write("empty.scr", ""));
  EXPECT_FALSE(PackagePresent);
  // A file that cannot be opened gives the same result as one without a package.
  OpenPackageFile(In("missing.scr"));
  EXPECT_FALSE(PackagePresent);
}

TEST_F(PackageTest, FaultyHeadersGiveAPackageWithoutDocument) {
  // The members carry the bare names of the bad headers, so a reader that merely dropped the
  // folder part would find a document to unpack and fail the test.
  std::string archive =
      BuildZip({{.Name = "evil.ini", .Data = "[Set]\n"}, {.Name = "x.ini", .Data = "[Set]\n"}});
  for (std::string header :
       {"no separator", "", "../evil.ini", "sub/x.ini", "sub\\x.ini", "C:x.ini", "..", "."}) {
    SCOPED_TRACE(header);
    // An empty header still gets its asterisks and so declares an empty name; "no separator" gets
    // neither asterisks nor archive.
    std::string tail = PackageMarker() + header + (header == "no separator" ? "" : "**" + archive);
    std::string saver = Write("bad.scr", FillerBytes(2000) + tail);
    // Taken after the saver is written and over the whole test root, so that a file unpacked to a
    // place above the work folder shows up as well.
    std::set<std::string> before = TreeOf(env.Root());
    OpenPackageFile(saver);
    EXPECT_TRUE(PackagePresent);
    EXPECT_TRUE(PackageStream);
    EXPECT_EQ(SettingsFileName, "");
    EXPECT_EQ(TreeOf(env.Root()), before);
  }
}

TEST_F(PackageTest, UnreadableArchiveOrMissingMemberLeavesNoDocument) {
  std::string good = BuildZip({{.Name = "other.txt", .Data = "o"}});
  struct Case {
    const char* what;
    std::string archive;
  };
  // The header is sound in these cases, so the settings path is set even though no such file
  // appears; a faulty header leaves the path empty. The truncated archive loses the last 5 bytes
  // of its end record.
  for (const Case& c :
       {Case{"garbage", FillerBytes(500)}, Case{"empty", ""},
        Case{"truncated", good.substr(0, good.size() - 5)}, Case{"member missing", good}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    std::filesystem::create_directory(work);
    OpenPackageFile(Write("s.scr", FillerBytes(100) + PackageMarker() + "s.ini**" + c.archive));
    EXPECT_TRUE(PackagePresent);
    EXPECT_EQ(SettingsFileName, work + "s.ini");
    EXPECT_FALSE(std::filesystem::exists(work + "s.ini"));
  }
  // This looks at what the last case left, so "member missing" must stay last: its archive is
  // unpacked although the document is not in it.
  EXPECT_EQ(ReadAll(work + "other.txt"), "o");
}

// A small package whose document inflates far past any real document is bounded: the document
// is refused (every setting keeps its default) and nothing of it is left on the disk.
TEST_F(PackageTest, APackageUnpacksNoMoreThanItsBound) {
  std::string lines(40 * 1024 * 1024, 'a');  // twenty million short lines
  for (std::size_t i = 1; i < lines.size(); i += 2) lines[i] = '\n';
  std::string archive = BuildZip({{.Name = "s.ini", .Data = "[Set]\n" + lines},
                                  {.Name = "small.txt", .Data = "small"}});
  // If the archive outgrew the window, the marker would not be found and the bound would not be
  // tested at all.
  ASSERT_LT(archive.size(), 150000u);
  std::string saver = Write("s.scr", FillerBytes(100) + PackageMarker() + "s.ini**" + archive);
  // The bound depends on the size of the saver, so this makes sure that the document really
  // exceeds it.
  ASSERT_LT(UnpackLimitFor(static_cast<std::int64_t>(ReadAll(saver).size())), lines.size());

  testing::internal::CaptureStderr();
  OpenPackageFile(saver);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(SettingsFileName, work + "s.ini");
  EXPECT_FALSE(std::filesystem::exists(work + "s.ini"));
  // Members are written under this temporary name first, so a refused one must not leave it
  // behind.
  EXPECT_FALSE(std::filesystem::exists(work + "s.ini.unzipping"));
  // Refusing the large member neither stops the unpacking nor uses up what the next member needs.
  EXPECT_EQ(ReadAll(work + "small.txt"), "small");
  EXPECT_NE(said.find("s.ini"), std::string::npos) << said;
}

TEST_F(PackageTest, SecondSaverReplacesFilesOfTheSameName) {
  std::string runtime = Write("runtime", FillerBytes(5000));
  ASSERT_EQ(Pack({"--runtime", runtime, "--out", In("one.scr"), "--settings",
                  Write("saver.ini", "[Set]\nImageInterval=1\n")}),
            0);
  ASSERT_EQ(Pack({"--runtime", runtime, "--out", In("two.scr"), "--settings",
                  Write("saver.ini", "[Set]\nImageInterval=2\n")}),
            0);
  // Both packages unpack a saver.ini into the same work folder; the one opened last must win.
  OpenPackageFile(In("one.scr"));
  OpenPackageFile(In("two.scr"));
  EXPECT_EQ(ReadAll(work + "saver.ini"), "[Set]\nImageInterval=2\n");
}

TEST_F(PackageTest, RuntimeNeverCarriesTheMarker) {
  // Else the runtime without a package would take its own bytes for one.
  std::string runtime = ReadAll(BuildDir() + "/vandrisaver");
  ASSERT_FALSE(runtime.empty());
  // The whole runtime is searched, not just the window, and the marker is spelled out so that the
  // check does not depend on the function that builds it.
  EXPECT_EQ(runtime.find("#vandri#"), std::string::npos);
  OpenPackageFile(BuildDir() + "/vandrisaver");
  EXPECT_FALSE(PackagePresent);
}

}  // namespace
