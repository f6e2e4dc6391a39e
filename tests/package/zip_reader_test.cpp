/*
 * Checks that a ZIP archive is unpacked flat into one folder, that a bad member costs only itself,
 * and that an unreadable archive writes nothing. The tests build archives with BuildZip, some of
 * them damaged on purpose, write them to in.zip and compare the number of members unpacked with
 * the files found in the destination. Each test starts with an empty destination folder, but the
 * cases looped over inside a test share it, so those loops clear it or rewrite the files they
 * depend on. Refusals are also looked for on the error output.
 */
#include "package/zip_reader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "package/file_fixture.h"
#include "package/unpack_budget.h"
#include "package/zip_fixture.h"
#include "support/temp_env.h"

namespace {

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(env.Path("dest"));
    // Ends in a slash so that the tests can append a file name directly.
    dest = env.Path("dest") + "/";
  }
  // Returns the number of members written. in.zip stays in place until the next call, so a test
  // can list the same archive afterwards.
  int Unpack(const std::string& archiveBytes) {
    WriteAll(env.Path("in.zip"), archiveBytes);
    return reader.Unpack(env.Path("in.zip"), dest);
  }

  TempEnv env;
  std::string dest;
  TArchiveReader reader;
};

TEST_F(ZipReaderTest, UnpacksStoredDeflatedAndDescriptorMembers) {
  // The first 300000 bytes hardly compress and the last 200000 are a single run, so both the input
  // and the output side have to continue over many chunks.
  std::string big = FillerBytes(300000) + std::string(200000, 'z');  // several read chunks
  FixtureMember stored{.Name = "stored.txt", .Data = "plain bytes", .Method = 0};
  FixtureMember deflated{.Name = "big.bin", .Data = big};
  FixtureMember described{.Name = "later.txt", .Data = "sizes come after", .DataDescriptor = true};
  FixtureMember empty{.Name = "empty.txt", .Data = "", .Method = 0};
  // The comment ends in the signature of an end record, in the last four bytes of the file. A
  // search from the end meets it first and must pass over it, as a record needs 22 bytes.
  std::string archive = BuildZip({stored, deflated, described, empty}, "a comment PK\x05\x06");

  EXPECT_EQ(Unpack(archive), 4);
  EXPECT_EQ(ReadAll(dest + "stored.txt"), "plain bytes");
  EXPECT_TRUE(ReadAll(dest + "big.bin") == big);
  EXPECT_EQ(ReadAll(dest + "later.txt"), "sizes come after");
  EXPECT_TRUE(std::filesystem::is_regular_file(dest + "empty.txt"));
  EXPECT_EQ((TreeOf(dest)),
            (std::set<std::string>{"stored.txt", "big.bin", "later.txt", "empty.txt"}));

  std::vector<TArchiveReader::Member> members;
  ASSERT_TRUE(reader.List(env.Path("in.zip"), members));
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[1].Name, "big.bin");
  // Size is the uncompressed size, and the list keeps the order of the directory.
  EXPECT_EQ(members[1].Size, big.size());
  EXPECT_EQ(members[1].Method, 8);
  EXPECT_EQ(members[0].Method, 0);
}

TEST_F(ZipReaderTest, WritesMembersUnderTheirBareNameAndReplacesFiles) {
  // The old text is longer than the new, so writing over it without cutting it short would leave a
  // remainder.
  WriteAll(dest + "a.txt", "old contents that are longer");
  std::string archive =
      BuildZip({{.Name = "dir/sub/a.txt", .Data = "new"}, {.Name = "win\\b.txt", .Data = "bee"}});
  EXPECT_EQ(Unpack(archive), 2);
  EXPECT_EQ(ReadAll(dest + "a.txt"), "new");
  EXPECT_EQ(ReadAll(dest + "b.txt"), "bee");
  EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ZipReaderTest, SkipsNamesThatCouldLeaveTheFolder) {
  // A ".." part anywhere refuses the whole name, even where the bare name would be harmless, as in
  // "a/../b". Absolute paths, drive letters and names without a last part are refused too. The
  // length 3 keeps the zero byte in the last name, which would otherwise end at "a".
  const std::string names[] = {"../x",
                               "/abs",
                               "\\abs",
                               "C:\\x",
                               "C:x",
                               "a\\..\\b",
                               "a/../b",
                               "sub/..",
                               "..",
                               ".",
                               "",
                               "folder/",
                               std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(dest);
    std::filesystem::create_directory(dest);
    std::string archive =
        BuildZip({{.Name = name, .Data = "evil"}, {.Name = "ok.txt", .Data = "ok"}});
    EXPECT_EQ(Unpack(archive), 1);
    EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"ok.txt"}));
    // "../x" would land in the test root, beside the destination, so that is searched as well.
    EXPECT_EQ((TreeOf(env.Root())).count("x"), 0u);
    EXPECT_FALSE(std::filesystem::exists("/abs"));
  }
}

TEST_F(ZipReaderTest, DotsInsideANameAreAnOrdinaryName) {
  struct Case {
    const char* stored;
    const char* written;
  };
  // Only a part that is exactly ".." is refused: "x../y...z" has a folder "x.." and is written as
  // "y...z".
  for (Case c : {Case{"sun..set.jpg", "sun..set.jpg"}, Case{"dir/a..b.txt", "a..b.txt"},
                 Case{"..hidden", "..hidden"}, Case{"win\\ends..", "ends.."},
                 Case{"x../y...z", "y...z"}}) {
    SCOPED_TRACE(c.stored);
    std::filesystem::remove_all(dest);
    std::filesystem::create_directory(dest);
    EXPECT_EQ(Unpack(BuildZip({{.Name = c.stored, .Data = "kept"}})), 1);
    EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{c.written}));
    EXPECT_EQ(ReadAll(dest + c.written), "kept");
  }
}

// One member's data named again and again by the directory is written once; the others are
// refused and said so.
TEST_F(ZipReaderTest, MembersWhoseDataOverlapAreRefused) {
  std::string zeros(200000, '\0');
  std::vector<FixtureMember> members{{.Name = "bomb.bin", .Data = zeros}};
  for (int i = 0; i < 9; ++i) {
    // Offset 0 is where bomb.bin starts, so the nine copies all claim its bytes, although BuildZip
    // also writes data of their own for each.
    members.push_back({.Name = "copy" + std::to_string(i) + ".bin", .Data = zeros, .LocalOffset = 0});
  }
  members.push_back({.Name = "ok.txt", .Data = "ok"});
  testing::internal::CaptureStderr();
  // Of the 11 members listed, bomb.bin and ok.txt are written: the first claim on the data stands,
  // and a member with data of its own is not affected.
  EXPECT_EQ(Unpack(BuildZip(members)), 2);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"bomb.bin", "ok.txt"}));
  EXPECT_TRUE(ReadAll(dest + "bomb.bin") == zeros);
  EXPECT_NE(said.find("copy0.bin"), std::string::npos) << said;
  EXPECT_NE(said.find("copy8.bin"), std::string::npos) << said;
  EXPECT_NE(said.find("overlaps"), std::string::npos) << said;
}

TEST_F(ZipReaderTest, MembersBeyondTheBudgetOrTheFreeDiskAreRefused) {
  std::string archive = BuildZip({{.Name = "a.bin", .Data = std::string(1000, 'a')},
                                  {.Name = "b.bin", .Data = std::string(1000, 'b')},
                                  {.Name = "c.bin", .Data = std::string(1000, 'c')}});
  WriteAll(env.Path("in.zip"), archive);
  auto plentyOfRoom = [](const std::string&) -> std::int64_t { return 1ll << 40; };

  // a.bin takes the budget from 2500 to 1500 and b.bin to 500. c.bin needs 1000 and is refused
  // without being charged, so 500 remain.
  UnpackBudget budget(2500, plentyOfRoom);
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader.Unpack(env.Path("in.zip"), dest, budget), 2);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"a.bin", "b.bin"}));
  EXPECT_NE(said.find("c.bin"), std::string::npos) << said;
  EXPECT_EQ(budget.Remaining(), 500u);

  // The disk must keep its reserve, whatever the budget still allows.
  std::filesystem::remove_all(dest);
  std::string askedAbout;
  UnpackBudget nearlyFull(1ull << 40, [&](const std::string& folder) -> std::int64_t {
    askedAbout = folder;
    // After the reserve 999 bytes are free, one fewer than each member needs, so none of the three
    // is written although the budget itself is huge.
    return static_cast<std::int64_t>(DiskReserve) + 999;
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader.Unpack(env.Path("in.zip"), dest, nearlyFull), 0);
  said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(TreeOf(dest).empty());
  EXPECT_EQ(askedAbout, dest);
  EXPECT_NE(said.find("nearly full"), std::string::npos) << said;

  // A negative answer means that the free space is unknown, which must not stop the unpacking.
  UnpackBudget unknownSpace(1ull << 40, [](const std::string&) -> std::int64_t { return -1; });
  std::filesystem::remove_all(dest);
  EXPECT_EQ(reader.Unpack(env.Path("in.zip"), dest, unknownSpace), 3);
}

TEST_F(ZipReaderTest, DamagedMemberNeitherAppearsNorSpoilsAnExistingFile) {
  std::string zeros(10 * 1024 * 1024, '\0');
  std::string text = "a member whose bytes matter";
  struct Case {
    const char* what;
    FixtureMember member;
  };
  // Some faults show only late, a wrong CRC only once all the data have been read, so the existing
  // file must stay untouched until the member has proved sound. In the case of the stored sizes
  // the text has 27 bytes but 5 are declared, and a stored member needs both sizes equal. Offset 3
  // lies inside the first header, where no signature starts.
  const Case cases[] = {
      {"crc mismatch", {.Data = text, .Crc = 0x12345678}},
      {"inflates past its declared size", {.Data = zeros, .Size = 1000}},
      {"huge declared size, little data", {.Data = text, .Size = 0xFFFFFFF0u}},
      {"stored sizes disagree", {.Data = text, .Method = 0, .CompressedSize = 5}},
      {"compressed size beyond the file", {.Data = text, .CompressedSize = 0x7FFFFFFF}},
      {"deflate stream cut short", {.Data = FillerBytes(5000), .KeepCompressedBytes = 100}},
      {"local header beyond the file", {.Data = text, .LocalOffset = 0x7FFFFFF0}},
      {"local header elsewhere", {.Data = text, .LocalOffset = 3}},
      {"encrypted", {.Data = text, .Flags = 1}},
      {"unknown method", {.Data = text, .Method = 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dest + "member.bin", "previous");
    FixtureMember damaged = c.member;
    damaged.Name = "member.bin";
    // The damaged member comes first: the good one after it must still be unpacked.
    std::string archive = BuildZip({damaged, {.Name = "ok.txt", .Data = "ok"}});
    // ok.txt may still be there from the previous case, so it is the count of 1 that shows it was
    // unpacked again.
    EXPECT_EQ(Unpack(archive), 1);
    EXPECT_EQ(ReadAll(dest + "member.bin"), "previous");
    EXPECT_EQ(ReadAll(dest + "ok.txt"), "ok");
    // Also shows that no temporary file is left beside the two.
    EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"member.bin", "ok.txt"}));
  }
}

TEST_F(ZipReaderTest, UnreadableArchivesUnpackNothing) {
  std::string good = BuildZip({{.Name = "a.txt", .Data = "aaaa"}, {.Name = "b.txt", .Data = "b"}});
  std::string directoryBeyond = good;
  // The end record closes with the 4-byte directory offset and a 2-byte comment length, so this
  // byte is the offset's highest and moves the directory to about 2 GB, far past the end.
  directoryBeyond[directoryBeyond.size() - 3] = '\x7f';  // directory offset's high byte
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The end record alone is whole and well formed, but the directory it points to is not in the
  // file.
  const Case cases[] = {
      {"empty file", ""},
      {"garbage", FillerBytes(1000)},
      {"end record cut off", good.substr(0, good.size() - 10)},
      {"only the first half", good.substr(0, good.size() / 2)},
      {"directory beyond the file", directoryBeyond},
      {"end record alone", good.substr(good.size() - 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Unpack(c.bytes), 0);
    EXPECT_TRUE(TreeOf(dest).empty());
    std::vector<TArchiveReader::Member> members;
    // Unpacking answers 0 for a bad archive, listing answers false, so only the latter tells a bad
    // archive from one whose members were all refused.
    EXPECT_FALSE(reader.List(env.Path("in.zip"), members));
  }
  EXPECT_EQ(reader.Unpack(env.Path("missing.zip"), dest), 0);
}

// The end record is looked for from the end of the file backwards: a stored member that is a
// whole ZIP of its own carries an end record earlier in the file, which must not be taken.
TEST_F(ZipReaderTest, TheEndRecordIsTheLastOneInTheFile) {
  const std::string inner = BuildZip({{.Name = "inside.txt", .Data = "inner member"}});
  // The inner archive is stored, not deflated, so that its end record stands readable in the
  // middle of the outer file.
  const std::string archive =
      BuildZip({{.Name = "inner.zip", .Data = inner, .Method = 0}, {.Name = "after.txt", .Data = "a"}});
  EXPECT_EQ(Unpack(archive), 2);
  EXPECT_EQ((TreeOf(dest)), (std::set<std::string>{"inner.zip", "after.txt"}));
  EXPECT_TRUE(ReadAll(dest + "inner.zip") == inner);
}

// A member that inflates far past its declared size is cut off at that size, never written
// whole and dropped afterwards: under a file-size limit far below its real size, writing past
// the declared size would end the process.
TEST_F(ZipReaderTest, AMemberInflatingPastItsDeclaredSizeIsNeverWrittenPastIt) {
  // In this style the child process runs the test again from its start, so it writes its own
  // in.zip before the limit applies.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteAll(env.Path("in.zip"), BuildZip({{.Name = "bomb.bin", .Data = std::string(16 << 20, '\0'),
                                          .Size = 1000},
                                         {.Name = "ok.txt", .Data = "ok"}}));
  auto unpackUnderLimit = [this] {
    rlimit limit{};
    // 256 KiB lies between the declared 1000 bytes and the real 16 MiB. The hard limit is lowered
    // as well and could not be raised again, which is why this runs in a process of its own.
    limit.rlim_cur = limit.rlim_max = 256 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int unpacked = reader.Unpack(env.Path("in.zip"), dest);
    // Leaves at once, without running destructors or exit handlers, and passes the result on as
    // the exit code.
    std::_Exit(unpacked == 1 && !std::filesystem::exists(dest + "bomb.bin") ? 0 : 1);
  };
  // Exceeding the limit would kill the child by a signal, which does not count as an exit with
  // code 0.
  EXPECT_EXIT(unpackUnderLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ZipReaderTest, CreatesAMissingDestinationFolder) {
  WriteAll(env.Path("in.zip"), BuildZip({{.Name = "lib.dll", .Data = "code"}}));
  // Both levels of the folder are missing, and the path has no slash at its end, so the reader has
  // to supply what is lacking.
  EXPECT_EQ(reader.Unpack(env.Path("in.zip"), env.Path("new/folder")), 1);
  EXPECT_EQ(ReadAll(env.Path("new/folder/lib.dll")), "code");
}

}  // namespace

// Runs of one byte inflate from a few input bytes; the last of them is consumed while much
// output is still pending, around every multiple of the reader's buffer.
TEST_F(ZipReaderTest, UnpacksHighlyCompressibleMembersOfAnySize) {
  // 65536 is tried exactly, one below and one above; 131073 and 196609 are one past two and three
  // times that size. 1000000 ends in the middle of a buffer.
  for (std::size_t size : {65535u, 65536u, 65537u, 131073u, 196609u, 1000000u}) {
    SCOPED_TRACE(size);
    std::string data(size, 'a');
    // The different last byte shows whether the output still pending at the end was written out,
    // not merely whether the run was long enough.
    data.back() = 'b';
    // A file left by the previous size must not stand in for one that was not written.
    std::filesystem::remove(dest + "run.bin");
    EXPECT_EQ(Unpack(BuildZip({{.Name = "run.bin", .Data = data}})), 1);
    EXPECT_TRUE(ReadAll(dest + "run.bin") == data);
  }
}
