/*
 * Exercises the media lists of a saver in its two modes: loading a section of the settings
 * document, turning a stored item into a usable path or address, shuffling, and prefix removal.
 * The fixture points the global folders into a temporary tree; a test then installs a document,
 * alone for plain mode or with a hand-built saver file for package mode. Loading or resolving
 * reads those globals and may extract items into the work folder, where the tests look at the
 * bytes. Because the globals outlive a test, the fixture resets them after each one.
 */
#include "media/media_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "media/saver_paths.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "support/temp_env.h"
#include "util/work_folder.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing extraction shows up as a failed
// comparison with the expected bytes.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before a caller opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Plain embedded items of a small saver file, located by the zippos and notzip entries that
// the fixture writes into the settings document.
struct EmbeddedItem {
  // The name in its stored form, where "**" stands for "=", because a plain "=" would end the key
  // of an INI line.
  const char* Key;
  const char* Bytes;
};
// The offsets follow from this order. The "../evil" entry would land beside the work folder if its
// name were joined to it unchanged.
const EmbeddedItem Embedded[] = {
    {"a**b.jpg", "picture a=b"},  {"beach.jpg", "picture beach"},  {"r.jpg", "resource r"},
    {"x**y.bin", "external x=y"}, {"../evil", "must stay inside"},
};

// Globals of a run in package or plain mode, with its folders in a private temporary tree:
// WorkFolder "work/", ProgramFolder "program/", BuilderFolder "builder/".
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkFolder = env_.Path("work/");
    ProgramFolder = env_.Path("program/");
    BuilderFolder = env_.Path("builder/");
    std::filesystem::create_directories(WorkFolder);
    std::filesystem::create_directories(ProgramFolder);
  }
  // Runs before env_ is destroyed, so the package stream is closed while its temporary tree still
  // exists.
  void TearDown() override {
    PackagePresent = false;
    PackageStream.reset();
    SettingsIni.reset();
    WorkFolder.clear();
    ProgramFolder.clear();
    BuilderFolder.clear();
  }

  // The saver file: a runtime stand-in followed by every embedded item.
  void OpenPackageWith(const std::string& lists) {
    std::string saver = "runtime stand-in;";
    std::string document = lists + "\r\n[zippos]\r\n";
    std::string notzip = "[notzip]\r\n";
    for (const EmbeddedItem& item : Embedded) {
      document += std::string(item.Key) + "_1=" + std::to_string(saver.size()) + "\r\n";
      saver += item.Bytes;
      document += std::string(item.Key) + "_2=" + std::to_string(saver.size()) + "\r\n";
      notzip += std::string(item.Key) + "=1\r\n";
    }
    WriteAll(env_.Path("saver.scr"), saver);
    PackageStream = os::OpenReadStream(env_.Path("saver.scr"));
    // A failed assertion leaves only this helper, not the calling test; the test would go on with
    // PackagePresent still false.
    ASSERT_NE(PackageStream, nullptr);
    PackagePresent = true;
    UseDocument(document + notzip);
  }
  static void UseDocument(const std::string& text) {
    SettingsIni = std::make_unique<TIniFile>();
    SettingsIni->LoadFromText(text);
  }
  // "$W", "$P", "$B" and "$T" stand for the work, program and builder folders and the root.
  std::string Expand(std::string text) const {
    const std::pair<const char*, std::string> folders[] = {
        {"$W", WorkFolder}, {"$P", ProgramFolder}, {"$B", BuilderFolder}, {"$T", env_.Root()}};
    for (const auto& [mark, folder] : folders) {
      // The search restarts at the front after each replacement, so a folder path must not contain
      // its own mark. The work, program and builder folders end with a slash and the root does
      // not: hence "$Wbeach.jpg" but "$T/linked.jpg".
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, 2, folder);
      }
    }
    return text;
  }

  TempEnv env_;
};

// Shared by the tests in both modes. Only the value 0 switches an item off here: "yes" and an
// empty value leave it on. The second a.jpg line repeats a key with the opposite value.
const char* const ListDocument =
    "[Pictures]\r\n"
    "a.jpg=1\r\n"
    "off.jpg=0\r\n"
    "word.jpg=yes\r\n"
    "empty.jpg=\r\n"
    "(Resource) r.jpg=1\r\n"
    "(External) x**y.bin=1\r\n"
    "(Resource) ../evil=1\r\n"
    "c**d.jpg=1\r\n"
    "a.jpg=0\r\n"
    "[Music]\r\n"
    "(Resource) beach.jpg=0\r\n";

TEST_F(MediaTest, ListsKeepEnabledItemsInStoredFormAndOrder) {
  UseDocument(ListDocument);
  TStringList pictures = {"stale"};
  // The section is [Pictures] in the document, so this also shows that the case of its name does
  // not matter, and that old entries of the list are dropped.
  LoadMediaList("pictures", pictures);
  // The first line of a key decides, so a.jpg is in twice.
  EXPECT_EQ(pictures, (TStringList{"a.jpg", "word.jpg", "empty.jpg", "c**d.jpg", "a.jpg"}));

  TStringList missing = {"stale"};
  LoadMediaList("Web", missing);
  EXPECT_TRUE(missing.empty());
}

TEST_F(MediaTest, PackagedItemsAreExtractedInPackageModeAndNeverListed) {
  OpenPackageWith(ListDocument);
  TStringList pictures, music;
  LoadMediaList("Pictures", pictures);
  LoadMediaList("Music", music);
  EXPECT_EQ(pictures, (TStringList{"a.jpg", "word.jpg", "empty.jpg", "c**d.jpg", "a.jpg"}));
  EXPECT_TRUE(music.empty());
  EXPECT_EQ(ReadAll(WorkFolder + "r.jpg"), "resource r");
  EXPECT_EQ(ReadAll(WorkFolder + "x=y.bin"), "external x=y");
  // A disabled item is not extracted, and no name may reach outside the working folder.
  EXPECT_FALSE(os::FileExists(WorkFolder + "beach.jpg"));
  EXPECT_FALSE(os::FileExists(env_.Path("evil")));
}

TEST_F(MediaTest, PackagedItemsAreDroppedInPlainMode) {
  // The document gives offsets for r.jpg, but PackagePresent is still false, so they must not lead
  // to an extraction.
  UseDocument(ListDocument + std::string("[zippos]\r\nr.jpg_1=1\r\nr.jpg_2=5\r\n"));
  TStringList pictures;
  LoadMediaList("Pictures", pictures);
  EXPECT_EQ(pictures.size(), 5u);
  EXPECT_TRUE(std::filesystem::is_empty(WorkFolder));
}

TEST_F(MediaTest, NamesWithDotsInsideAreExtractedAndResolved) {
  WriteAll(env_.Path("saver.scr"), "runtime;r..x.jsunset");
  PackageStream = os::OpenReadStream(env_.Path("saver.scr"));
  PackagePresent = true;
  UseDocument(
      "[Pictures]\r\n(Resource) r..x.jpg=1\r\nC:\\Photos\\sun..set.jpg=1\r\n"
      "[zippos]\r\nr..x.jpg_1=8\r\nr..x.jpg_2=14\r\nsun..set.jpg_1=14\r\nsun..set.jpg_2=20\r\n"
      "[notzip]\r\nr..x.jpg=1\r\nsun..set.jpg=1\r\n");

  TStringList pictures;
  LoadMediaList("Pictures", pictures);
  // The resource item is extracted by the loading and leaves the list. The plain path stays as
  // stored, and its packaged bytes are fetched only when it is resolved.
  EXPECT_EQ(pictures, (TStringList{"C:\\Photos\\sun..set.jpg"}));
  EXPECT_EQ(ReadAll(WorkFolder + "r..x.jpg"), "r..x.j");
  std::string item = pictures[0];
  EXPECT_TRUE(ResolveMediaItem(item));
  EXPECT_EQ(item, WorkFolder + "sun..set.jpg");
  EXPECT_EQ(ReadAll(item), "sunset");
}

// The callers test first: a second request finds the item in place and does not copy it again,
// nor does a document that names the same packaged item many times.
TEST_F(MediaTest, ASecondRequestDoesNotExtractAgain) {
  OpenPackageWith("[Pictures]\r\n(Resource) r.jpg=1\r\n(Resource) r.jpg=1\r\n");
  std::string item = "C:\\Photos\\beach.jpg";
  ASSERT_TRUE(ResolveMediaItem(item));
  // Other bytes under the same name act as a marker: a second extraction would put "picture beach"
  // back.
  WriteAll(item, "changed since");
  // Cleared so that, if this file exists after the second request, that request must have made it.
  // Removing a file that is not there is no error.
  std::filesystem::remove(item + "~");
  // Another folder but the same bare name, which is all that counts in package mode, so both
  // requests share one extracted file.
  std::string again = "D:\\Other\\beach.jpg";
  EXPECT_TRUE(ResolveMediaItem(again));
  EXPECT_EQ(again, item);
  EXPECT_EQ(ReadAll(item), "changed since");
  EXPECT_FALSE(os::FileExists(item + "~"));

  TStringList pictures;
  LoadMediaList("Pictures", pictures);
  EXPECT_EQ(ReadAll(WorkFolder + "r.jpg"), "resource r");
  // The same marker for the loading path, with a document that names r.jpg twice.
  WriteAll(WorkFolder + "r.jpg", "changed since");
  LoadMediaList("Pictures", pictures);
  EXPECT_EQ(ReadAll(WorkFolder + "r.jpg"), "changed since");
}

struct ResolveCase {
  const char* Item;
  bool Result;
  const char* Resolved;
};

TEST_F(MediaTest, ResolvesItemsInPackageMode) {
  OpenPackageWith("");
  // Present in the work folder but not among the embedded items, so it has to be found as a file
  // already in place.
  WriteAll(WorkFolder + "unpacked.jpg", "from the archive");
  std::filesystem::create_directories(env_.Path("favorites"));
  WriteAll(env_.Path("linked.jpg"), "linked");

  // A failed lookup can still rewrite the item: missing.jpg comes back as a path in the work
  // folder with a false result. The bare name ".." is refused and its text kept. Web addresses are
  // accepted as they are apart from "**", while a "(URL)" item with a local path depends on the
  // file existing. "(Resource)" and "(External)" keep their prefix in the result.
  const ResolveCase cases[] = {
      {"a**b.jpg", true, "$Wa=b.jpg"},
      {"C:\\Photos\\beach.jpg", true, "$Wbeach.jpg"},
      {"D:\\Other\\beach.jpg", true, "$Wbeach.jpg"},
      {"(File) C:\\Photos\\a**b.jpg", true, "$Wa=b.jpg"},
      {"/home/builder/unpacked.jpg", true, "$Wunpacked.jpg"},
      {"$Wunpacked.jpg", true, "$Wunpacked.jpg"},
      {"C:\\Photos\\missing.jpg", false, "$Wmissing.jpg"},
      {"C:\\Photos\\..", false, "C:\\Photos\\.."},
      {"", false, ""},
      {"http://example.com/a**b", true, "http://example.com/a=b"},
      {"(URL) https://example.com/x.mp3", true, "https://example.com/x.mp3"},
      {"(URL) $T/linked.jpg", true, "$T/linked.jpg"},
      {"(URL) $T/gone.jpg", false, "$T/gone.jpg"},
      {"$T/favorites/", true, "$T/favorites/"},
      {"(Favorites) $T/favorites/", true, "$T/favorites/"},
      {"(Favorites) C:\\Favorites\\", false, "C:\\Favorites\\"},
      {"(Resource) $T/linked.jpg", true, "(Resource) $T/linked.jpg"},
      {"(External) $T/gone.jpg", false, "(External) $T/gone.jpg"},
  };
  for (const ResolveCase& c : cases) {
    // Resolving rewrites its argument, so each case works on its own copy and both the answer and
    // the new text are checked.
    std::string item = Expand(c.Item);
    EXPECT_EQ(ResolveMediaItem(item), c.Result) << c.Item;
    EXPECT_EQ(item, Expand(c.Resolved)) << c.Item;
  }
  EXPECT_EQ(ReadAll(WorkFolder + "a=b.jpg"), "picture a=b");
  EXPECT_EQ(ReadAll(WorkFolder + "beach.jpg"), "picture beach");
  EXPECT_FALSE(os::FileExists(env_.Path("evil")));
}

TEST_F(MediaTest, ResolvesItemsInPlainMode) {
  UseDocument("");
  // Each name lies in one place only, so a case shows that the place is searched, not which of two
  // places wins.
  WriteAll(ProgramFolder + "sample/beach.jpg", "sample");
  WriteAll(BuilderFolder + "builder.jpg", "builder");
  WriteAll(BuilderFolder + "sample/builder_sample.jpg", "builder sample");
  WriteAll(ProgramFolder + "beside.jpg", "beside");
  WriteAll(ProgramFolder + "a=b.jpg", "a=b");

  // A bare name that is found nowhere ends as a path in the program's sample folder. A name with a
  // foreign folder is still looked for beside the program, as with beside.jpg, but not in sample,
  // so C:\Photos\beach.jpg fails and keeps its text.
  const ResolveCase cases[] = {
      {"beach.jpg", true, "$Psample/beach.jpg"},
      {"builder.jpg", true, "$Bbuilder.jpg"},
      {"builder_sample.jpg", true, "$Bsample/builder_sample.jpg"},
      {"beside.jpg", true, "$Pbeside.jpg"},
      {"C:\\Photos\\beside.jpg", true, "$Pbeside.jpg"},
      {"a**b.jpg", true, "$Pa=b.jpg"},
      {"missing.jpg", false, "$Psample/missing.jpg"},
      {"C:\\Photos\\beach.jpg", false, "C:\\Photos\\beach.jpg"},
      {"(File) $Pbeside.jpg", true, "$Pbeside.jpg"},
      {"(File) $Pgone.jpg", false, "$Pgone.jpg"},
      {"(Resource) r.jpg", false, "(Resource) r.jpg"},
      // Resolving a resolved item gives the same path again.
      {"$Psample/beach.jpg", true, "$Psample/beach.jpg"},
      {"$Bbuilder.jpg", true, "$Bbuilder.jpg"},
  };
  for (const ResolveCase& c : cases) {
    std::string item = Expand(c.Item);
    EXPECT_EQ(ResolveMediaItem(item), c.Result) << c.Item;
    EXPECT_EQ(item, Expand(c.Resolved)) << c.Item;
  }
}

TEST(ShuffleListTest, GivesAPermutationInANewOrder) {
  TStringList list;
  for (int i = 0; i < 1000; ++i) list.push_back(std::to_string(i));
  TStringList shuffled = list;
  ShuffleList(shuffled);
  // Could fail by chance only if 1000 entries came out in their old order, one case in 1000
  // factorial.
  EXPECT_NE(shuffled, list);
  TStringList sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  // The list was filled in number order, but strings sort as text, with "10" before "2", so the
  // expected side needs sorting too.
  TStringList expected = list;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);

  TStringList empty;
  ShuffleList(empty);
  EXPECT_TRUE(empty.empty());
}

// Taking entries out of the middle one by one made a long list cost minutes at start-up.
TEST(ShuffleListTest, AMillionEntriesArePermutedOnce) {
  TStringList list(1000000);
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::to_string(i);
  TStringList shuffled = list;
  ShuffleList(shuffled);
  EXPECT_NE(shuffled, list);
  // Entry i holds the text of i, so a shuffled entry leads straight back to its flag. One pass
  // finds a repeat, without sorting a million strings.
  std::vector<bool> seen(list.size(), false);
  for (const std::string& entry : shuffled) {
    std::size_t index = std::stoul(entry);
    ASSERT_FALSE(seen[index]) << entry;
    seen[index] = true;
  }
}

TEST(ShuffleListTest, EveryOrderIsEquallyLikely) {
  std::map<TStringList, int> counts;
  // With 6000 rounds the count of one order has a standard deviation of about 28.9, the root of
  // 6000 * 1/6 * 5/6, so five of them are about 144.
  constexpr int Rounds = 6000;
  for (int i = 0; i < Rounds; ++i) {
    TStringList list{"a", "b", "c"};
    ShuffleList(list);
    ++counts[list];
  }
  // The loop below sees only orders that occurred; without this check an order that never came up
  // would go unnoticed.
  ASSERT_EQ(counts.size(), 6u);
  // Each of the six orders expects 1000; 150 is more than five standard deviations.
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, Rounds / 6, 150);
}

TEST(StripPrefixTest, RemovesOnlyALeadingPrefix) {
  struct Case {
    const char* Text;
    bool Replace;
    const char* Result;
    const char* TextAfter;
  };
  // The stripped text is returned in either case; the flag decides whether the argument is changed
  // as well. The prefix must stand at the very start and in the same case.
  const Case cases[] = {
      {"(URL) http://x", true, "http://x", "http://x"},
      {"(URL) http://x", false, "http://x", "(URL) http://x"},
      {"a (URL) b", true, "a (URL) b", "a (URL) b"},
      {"(url) x", true, "(url) x", "(url) x"},
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    EXPECT_EQ(StripPrefix(text, "(URL) ", c.Replace), c.Result) << c.Text;
    EXPECT_EQ(text, c.TextAfter) << c.Text;
  }
}

}  // namespace
