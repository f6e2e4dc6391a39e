/*
 * Checks that items carried inside a saver file come out with the right bytes, in the right place
 * and only when they should. An item is found through two offsets in the [zippos] section, key_1
 * for its start and key_2 for its end; a key listed in [notzip] is copied as it is, any other is
 * unpacked as a ZIP archive. The first test packs a saver with the built tool, the others build a
 * small one with UseSaver. The calls work on globals such as SettingsIni and PackageStream, so
 * these must be set first. Requests are remembered until ForgetRequestedItems.
 */
#include "package/embedded.h"

#include <unistd.h>

#include "package/pack_fixture.h"
#include "package/unpack_budget.h"

namespace {

class EmbeddedTest : public PackFixture {
 protected:
  // A saver of filler bytes with the given item bytes at offset 1000, read through
  // PackageStream, and a settings document made of documentText.
  void UseSaver(const std::string& item, const std::string& documentText) {
    // The filler on both sides makes a wrong offset show up as wrong bytes. The file is 1500 bytes
    // longer than the item, so a five-byte item lies at 1000..1005 of 1505.
    std::string saver = FillerBytes(1000) + item + FillerBytes(500, 9);
    PackageStream = os::OpenReadStream(Write("saver.scr", saver));
    SettingsIni = std::make_unique<TIniFile>();
    SettingsIni->LoadFromText(documentText);
    // Set by hand because no OpenPackageFile runs here; EnsureMpegLibrary returns an empty string
    // while it is false.
    PackagePresent = true;
  }
  // The end is exclusive: Range("x.txt", 1000, 1005) gives the lines x.txt_1=1000 and x.txt_2=1005
  // for a five-byte item. The lines belong under a [zippos] heading, which the caller adds.
  static std::string Range(const std::string& key, long long start, long long end) {
    return key + "_1=" + std::to_string(start) + "\n" + key + "_2=" + std::to_string(end) + "\n";
  }
};

TEST_F(EmbeddedTest, PackedItemsComeOutByteForByte) {
  std::string photo = FillerBytes(200000, 11);  // bigger than one copy chunk
  std::string song = FillerBytes(70000, 12) + std::string(70000, 's');
  ASSERT_EQ(Pack({"--runtime", Write("runtime", FillerBytes(300000)), "--out", In("s.scr"),
                  "--settings", Write("saver.ini", "[Set]\n"), "--embed", Write("a=b.jpg", photo),
                  "--embed-zip", Write("song.mp3", song)}),
            0)
      << ToolLog();
  // Must come before the next line, which loads the document from the SettingsFileName that
  // opening the package provides.
  OpenPackageFile(In("s.scr"));
  SettingsIni = std::make_unique<TIniFile>(SettingsFileName);

  // An equals sign would end the key in an INI line, so the document writes it as two asterisks.
  // The target path is given with the real sign.
  ExtractEmbeddedItem("a**b.jpg", work + "a=b.jpg", "");
  EXPECT_TRUE(ReadAll(work + "a=b.jpg") == photo);
  // The photo was embedded plain, so its range is exactly as long as the file: 200000 bytes.
  EXPECT_EQ(SettingsIni->ReadInteger("zippos", "a**b.jpg_2", 0) -
                SettingsIni->ReadInteger("zippos", "a**b.jpg_1", 0),
            static_cast<int>(photo.size()));

  ExtractEmbeddedItem("song.mp3", work + "song.mp3", "");
  EXPECT_TRUE(ReadAll(work + "song.mp3") == song);
}

TEST_F(EmbeddedTest, ZipItemUnpacksItsMembersWhateverTheirNames) {
  std::string zip = BuildZip({{.Name = "inner.jpg", .Data = "inner bytes"}});
  // With no [notzip] entry the item counts as a ZIP archive, although its key ends in .jpg.
  UseSaver(zip, "[zippos]\n" + Range("photo.jpg", 1000, 1000 + zip.size()));
  ExtractEmbeddedItem("photo.jpg", work + "photo.jpg", "");
  EXPECT_EQ(ReadAll(work + "inner.jpg"), "inner bytes");
  // The members keep their own names, so nothing appears under the requested target name.
  EXPECT_FALSE(std::filesystem::exists(work + "photo.jpg"));

  std::filesystem::create_directory(env.Path("dest"));
  // The third argument sends the members to another folder. Key and target are those of the first
  // call, yet the call is carried out again, so the folder must count as part of the request.
  ExtractEmbeddedItem("photo.jpg", work + "photo.jpg", env.Path("dest/"));
  EXPECT_EQ(ReadAll(env.Path("dest/inner.jpg")), "inner bytes");
}

TEST_F(EmbeddedTest, PlainItemReplacesAnExistingTarget) {
  UseSaver("fresh", "[zippos]\n" + Range("x.txt", 1000, 1005) + "[notzip]\nx.txt=1\n");
  // Longer than the new content on purpose: writing over it without truncation would leave "fresh
  // and longer".
  WriteAll(work + "x.txt", "stale and longer");
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_EQ(ReadAll(work + "x.txt"), "fresh");
}

TEST_F(EmbeddedTest, RangesOutsideTheFileExtractNothing) {
  // 1505 bytes: the filler before the item, the item "fresh" and the filler after it.
  const long long fileSize = 1000 + 5 + 500;
  struct Case {
    const char* what;
    std::string entries;
  };
  // A zero offset is refused even as a start, though byte 0 exists. The end may equal the file
  // size but not pass it, so 1506 is the first end too far. The last case ends at 2^32 + 1000,
  // more than 32 bits can hold.
  const Case cases[] = {
      {"missing", ""},
      {"start 0", Range("x.txt", 0, 1005)},
      {"end 0", Range("x.txt", 1000, 0)},
      {"end before start", Range("x.txt", 1005, 1000)},
      {"empty range", Range("x.txt", 1000, 1000)},
      {"negative start", Range("x.txt", -5, 1005)},
      {"end beyond the file", Range("x.txt", 1000, fileSize + 1)},
      {"wholly beyond the file", Range("x.txt", fileSize + 10, fileSize + 20)},
      {"not integers", "x.txt_1=abc\nx.txt_2=1005\n"},
      {"beyond 32 bits", "x.txt_1=1000\nx.txt_2=4294968296\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The [notzip] entry matters: if a bad range were accepted, its bytes would appear as a file
    // instead of being lost in a failed unzip.
    UseSaver("fresh", "[zippos]\n" + c.entries + "[notzip]\nx.txt=1\n");
    ExtractEmbeddedItem("x.txt", work + "x.txt", "");
    EXPECT_TRUE(TreeOf(work).empty());
  }
  // The largest valid end, 1505, with the key and target of the cases above: 5 item bytes and 500
  // of filler come out.
  UseSaver("fresh", "[zippos]\n" + Range("x.txt", 1000, fileSize) + "[notzip]\nx.txt=1\n");
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_EQ(ReadAll(work + "x.txt").size(), 505u);
}

TEST_F(EmbeddedTest, KeysAndTargetsStayInTheirFolder) {
  // A backslash and a drive prefix are refused as well, although Linux would take both as ordinary
  // characters of a file name.
  for (std::string key : {"../x.txt", "sub/x.txt", "..\\x.txt", "C:x.txt"}) {
    SCOPED_TRACE(key);
    UseSaver("fresh", "[zippos]\n" + Range(key, 1000, 1005) + "[notzip]\n" + key + "=1\n");
    // Taken after UseSaver has written its input file, and over the whole test root, because
    // "../x.txt" would land beside the work folder and not in it.
    std::set<std::string> before = TreeOf(env.Root());
    ExtractEmbeddedItem(key, work + key, "");
    EXPECT_EQ(TreeOf(env.Root()), before);
  }
}

TEST_F(EmbeddedTest, KeysWithDotsInsideAreOrdinaryNames) {
  // A check that merely looked for two dots anywhere in the key would refuse these harmless names.
  for (std::string key : {"a..b.jpg", "..x", "x..", "r..x.jpg"}) {
    SCOPED_TRACE(key);
    UseSaver("fresh", "[zippos]\n" + Range(key, 1000, 1005) + "[notzip]\n" + key + "=1\n");
    ExtractEmbeddedItem(key, work + key, "");
    EXPECT_EQ(ReadAll(work + key), "fresh");
  }
}

TEST_F(EmbeddedTest, LinksPlantedInTheWorkFolderAreReplacedNotFollowed) {
  std::string zip = BuildZip({{.Name = "inner.jpg", .Data = "inner bytes"}});
  const long long zipEnd = 1000 + static_cast<long long>(zip.size());
  // The archive lies at 1000..zipEnd and the five bytes "plain" follow directly. Only p.jpg is in
  // [notzip], so z.jpg is unpacked.
  UseSaver(zip + "plain", "[zippos]\n" + Range("z.jpg", 1000, zipEnd) +
                              Range("p.jpg", zipEnd, zipEnd + 5) + "[notzip]\np.jpg=1\n");
  // Besides the target p.jpg, these cover the copies ending in "~" and a name next to the ZIP
  // member inner.jpg.
  const char* const planted[] = {"p.jpg", "p.jpg~", "z.jpg~", "inner.jpg.unzipping"};
  for (const char* name : planted) {
    WriteAll(env.Path(std::string("victim-") + name), "outside");
    ASSERT_EQ(::symlink(env.Path(std::string("victim-") + name).c_str(), (work + name).c_str()), 0);
  }
  ExtractEmbeddedItem("p.jpg", work + "p.jpg", "");
  ExtractEmbeddedItem("z.jpg", work + "z.jpg", "");
  EXPECT_EQ(ReadAll(work + "p.jpg"), "plain");
  EXPECT_EQ(ReadAll(work + "inner.jpg"), "inner bytes");
  for (const char* name : planted) {
    // Had extraction written through a link, the file outside the work folder would hold item
    // bytes now.
    EXPECT_EQ(ReadAll(env.Path(std::string("victim-") + name)), "outside") << name;
  }
}

// A document may name one item thousands of times; it is copied out once.
TEST_F(EmbeddedTest, EachRequestIsCarriedOutOncePerPackage) {
  UseSaver("fresh", "[zippos]\n" + Range("x.txt", 1000, 1005) + "[notzip]\nx.txt=1\n");
  // The memory of earlier requests is global, so the test clears it to start from a known state.
  ForgetRequestedItems();
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_EQ(ReadAll(work + "x.txt"), "fresh");
  std::filesystem::remove(work + "x.txt");
  // The copy ending in "~" goes too, so that the work folder is empty and any repeated extraction
  // would be seen.
  std::filesystem::remove(work + "x.txt~");
  // Nothing is written although the file is gone: what counts is that the request was made, not
  // whether its result still exists.
  for (int i = 0; i < 3; ++i) ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_TRUE(TreeOf(work).empty());

  // Another target is another request; a newly opened package starts afresh.
  ExtractEmbeddedItem("x.txt", work + "y.txt", "");
  EXPECT_EQ(ReadAll(work + "y.txt"), "fresh");
  ForgetRequestedItems();
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_EQ(ReadAll(work + "x.txt"), "fresh");
}

TEST_F(EmbeddedTest, ItemsCountAgainstThePackagesBudget) {
  UseSaver("fresh", "[zippos]\n" + Range("x.txt", 1000, 1005) + Range("y.txt", 1000, 1005) +
                        "[notzip]\nx.txt=1\ny.txt=1\n");
  ForgetRequestedItems();
  // The copy ending in "~" and the item itself: ten bytes for one five-byte item.
  PackageBudget = UnpackBudget(14);
  testing::internal::CaptureStderr();
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  // The first item used 10 of the 14 bytes; the 4 left do not cover the five-byte copy of this
  // one.
  ExtractEmbeddedItem("y.txt", work + "y.txt", "");
  std::string said = testing::internal::GetCapturedStderr();
  // The fixture does not reset the budget, so it is restored here, before the checks, for the
  // tests that follow.
  PackageBudget = UnpackBudget(UnpackLimitFor(0));
  EXPECT_EQ(ReadAll(work + "x.txt"), "fresh");
  // The refused item leaves neither a file nor a partial copy ending in "~".
  EXPECT_EQ((TreeOf(work)), (std::set<std::string>{"x.txt", "x.txt~"}));
  EXPECT_NE(said.find("y.txt"), std::string::npos) << said;
}

// The library a saver carries is the one it loads: unpacked alone into a folder of this run,
// and put into the system folder in place of a different one. A saver without one gets none.
TEST_F(EmbeddedTest, MpegLibraryIsTheOneTheSaverCarries) {
  SystemFolder = env.Path("system") + "/";
  std::filesystem::create_directory(SystemFolder);
  // The library's name differs in case from the key MPEGDLL.DLL and must still be found, while a
  // longer name that begins with it must not be taken.
  std::string zip = BuildZip({{.Name = "planted.so", .Data = "other code"},
                              {.Name = "mpegdll.dll", .Data = "library code"},
                              {.Name = "MPEGDLL.DLL.bak", .Data = "more"}});
  struct Case {
    const char* what;
    std::string item;
    std::string notzip;
    const char* installed;  // in the system folder before; nullptr: nothing
  };
  // "LIBRARY CODE" has the 12 bytes of the carried library, so comparing sizes alone would keep
  // it. The longer library begins with the same bytes, so comparing only the first 12 would keep
  // that one.
  const Case cases[] = {
      {"a ZIP item, nothing installed", zip, "", nullptr},
      {"a ZIP item over another saver's library", zip, "", "installed by another saver"},
      {"a ZIP item over a library of the same size", zip, "", "LIBRARY CODE"},
      {"a plain item over the same library", "library code", "[notzip]\nMPEGDLL.DLL=1\n",
       "library code"},
      {"a plain item over a longer library", "library code", "[notzip]\nMPEGDLL.DLL=1\n",
       "library code, and more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(SystemFolder);
    std::filesystem::create_directory(SystemFolder);
    if (c.installed != nullptr) WriteAll(SystemFolder + "MPEGDLL.DLL", c.installed);
    UseSaver(c.item, "[zippos]\n" + Range("MPEGDLL.DLL", 1000, 1000 + c.item.size()) + c.notzip);
    // The cases share one key, so a remembered request would stop the later ones from extracting.
    ForgetRequestedItems();

    PackagePresent = false;
    EXPECT_EQ(EnsureMpegLibrary(), "");
    PackagePresent = true;
    const std::string folder = EnsureMpegLibrary();
    ASSERT_FALSE(folder.empty());
    // Only the library comes out of its archive, wherever it goes.
    const std::string name = c.notzip.empty() ? "mpegdll.dll" : "MPEGDLL.DLL";
    // An archive member keeps its own lower-case name in the decoder folder, while a plain item
    // takes its key. The "~" copy stays behind in the work folder.
    EXPECT_EQ(TreeOf(work), (std::set<std::string>{"MPEGDLL.DLL~", "decoder", "decoder/" + name}));
    EXPECT_EQ(folder, work + "decoder/");
    EXPECT_EQ(ReadAll(folder + name), "library code");
    EXPECT_EQ(TreeOf(SystemFolder), std::set<std::string>{"MPEGDLL.DLL"});
    EXPECT_EQ(ReadAll(SystemFolder + "MPEGDLL.DLL"), "library code");
    // A second call gives the same folder again, although the item was already requested.
    EXPECT_EQ(EnsureMpegLibrary(), folder);
    std::filesystem::remove_all(work);
    std::filesystem::create_directory(work);
  }

  // A saver that carries no library loads none, whatever the system folder holds.
  UseSaver("", "[Set]\n");
  EXPECT_EQ(EnsureMpegLibrary(), "");
  // The library left by the last case stays installed; it is just not used for this saver.
  EXPECT_EQ(ReadAll(SystemFolder + "MPEGDLL.DLL"), "library code");
}

TEST_F(EmbeddedTest, WithoutDocumentOrStreamNothingHappens) {
  UseSaver("fresh", "[zippos]\n" + Range("x.txt", 1000, 1005) + "[notzip]\nx.txt=1\n");
  SettingsIni.reset();
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_TRUE(TreeOf(work).empty());
  // The document is put back so that the missing stream is the only reason left for nothing to
  // happen.
  SettingsIni = std::make_unique<TIniFile>();
  SettingsIni->LoadFromText("[zippos]\n" + Range("x.txt", 1000, 1005) + "[notzip]\nx.txt=1\n");
  PackageStream.reset();
  ExtractEmbeddedItem("x.txt", work + "x.txt", "");
  EXPECT_TRUE(TreeOf(work).empty());
}

}  // namespace
