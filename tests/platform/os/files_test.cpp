/*
 * The os file functions are run against real files below a TempEnv root, and the outcome is
 * checked with direct POSIX calls where the functions under test should not vouch for themselves.
 * Two tests put several ways of writing into a table of Writer entries, so one rule is proved for
 * all the listed paths: a read-only target is refused, and a link or pipe is replaced rather than
 * written through. The others cover listing, deletion, reading, copying and streams. Each test
 * makes its own TempEnv first and builds its paths from it.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "support/temp_env.h"

namespace {

// A failed read is recorded with its path but does not stop the test, so the comparison that
// follows usually fails as well.
std::string Contents(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(os::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

mode_t Mode(const std::string& path) {
  // lstat reports on a link itself, not its target. The mask drops the file type and keeps the
  // permission, setuid, setgid and sticky bits. As info starts zeroed, a path that cannot be
  // examined gives 0.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(OsFilesTest, WriteFileAtomicReplacesWholeFileAndKeepsItsMode) {
  TempEnv env;
  std::string path = env.Path("settings.ini");
  ASSERT_TRUE(os::WriteFileAtomic(path, "first version, long"));
  // With the common umask of 022 a new file would get 0644, so 0640 shows that the mode was
  // carried over from the old file.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Shorter than the first text, so a leftover tail would show, and ending in a zero byte, so
  // writing must go by length and not stop at the terminator.
  ASSERT_TRUE(os::WriteFileAtomic(path, std::string("v2\0", 3)));
  EXPECT_EQ(Contents(path), std::string("v2\0", 3));
  EXPECT_EQ(Mode(path), 0640u);
  // No temporary file is left beside it.
  auto entries = os::ListDirectory(env.Root());
  // rfind with position 0 is a test for the prefix, so a temporary file named after the target
  // would raise the count above 1.
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const os::DirEntry& e) { return e.Name.rfind("settings", 0) == 0; }),
            1);
  // The missing parent folder is not created on the way; the write fails.
  EXPECT_FALSE(os::WriteFileAtomic(env.Path("missing/settings.ini"), "x"));
}

// On POSIX, renaming over a file needs write permission on the folder, not on the file. Mode 0444
// alone would therefore not stop a replacing write, and the refusal has to come from the os
// functions.
TEST(OsFilesTest, AReadOnlyFileIsNeverReplaced) {
  TempEnv env;
  const std::string target = env.Path("kept.ini");
  const std::string source = env.Path("source.ini");
  struct Writer {
    const char* Name;
    // Takes the target first, while ReplaceFile and CopyFile take the source first, so the lambdas
    // below swap the two.
    bool (*Write)(const std::string& target, const std::string& source);
  };
  const Writer writers[] = {
      {"atomic",
       [](const std::string& t, const std::string&) { return os::WriteFileAtomic(t, "new"); }},
      {"bytes",
       [](const std::string& t, const std::string&) { return os::WriteFileBytes(t, "new"); }},
      {"replace", [](const std::string& t, const std::string& s) { return os::ReplaceFile(s, t); }},
      {"copy", [](const std::string& t, const std::string& s) { return os::CopyFile(s, t); }},
  };
  for (const Writer& w : writers) {
    ASSERT_TRUE(os::WriteFileBytes(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    ASSERT_TRUE(os::WriteFileBytes(source, "new"));
    EXPECT_FALSE(w.Write(target, source)) << w.Name;
    EXPECT_EQ(Contents(target), "old") << w.Name;
    // The next round writes "old" to the same path, and that would be refused while the read-only
    // file is still there.
    ASSERT_TRUE(os::ClearFileAttributes(target));
    ASSERT_TRUE(os::DeleteFile(target));
  }
}

TEST(OsFilesTest, ListDirectoryNeverFollowsLinks) {
  TempEnv env;
  std::string folder = env.Path("list");
  ASSERT_TRUE(os::ForceDirectories(folder + "/sub"));
  ASSERT_TRUE(os::WriteFileBytes(folder + "/file", "x"));
  // The link points to the folder that holds this one, so a listing that followed it would climb
  // back up.
  ASSERT_EQ(::symlink(env.Root().c_str(), (folder + "/dirlink").c_str()), 0);
  auto entries = os::ListDirectory(folder + "/");
  // The order of directory entries is not defined, so they are sorted by name before being checked
  // by index.
  std::sort(entries.begin(), entries.end(),
            [](const os::DirEntry& a, const os::DirEntry& b) { return a.Name < b.Name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "dirlink");
  EXPECT_FALSE(entries[0].IsDirectory);
  EXPECT_EQ(entries[1].Name, "file");
  EXPECT_FALSE(entries[1].IsDirectory);
  EXPECT_EQ(entries[2].Name, "sub");
  EXPECT_TRUE(entries[2].IsDirectory);
  // With a trailing slash the system resolves the link to its folder, so the slash has to be
  // dropped before the path is examined.
  EXPECT_TRUE(os::IsSymlink(folder + "/dirlink/"));
  EXPECT_TRUE(os::ListDirectory(env.Path("missing")).empty());
}

TEST(OsFilesTest, AttributesAndDeletionStayOnTheLinkItself) {
  TempEnv env;
  std::string target = env.Path("target");
  std::string link = env.Path("link");
  ASSERT_TRUE(os::WriteFileBytes(target, "keep"));
  ASSERT_TRUE(os::SetReadOnly(target));
  EXPECT_EQ(Mode(target) & 0222, 0u);
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

  // chmod follows links, so a plain call here would make the target writable. The call reports
  // success, yet the target must stay read-only.
  EXPECT_TRUE(os::ClearFileAttributes(link));
  EXPECT_EQ(Mode(target) & 0222, 0u);
  EXPECT_TRUE(os::DeleteFile(link));
  EXPECT_EQ(Contents(target), "keep");

  EXPECT_TRUE(os::ClearFileAttributes(target));
  EXPECT_NE(Mode(target) & 0200, 0u);
  EXPECT_FALSE(os::DeleteFile(env.Root()));  // folders are not files
  EXPECT_TRUE(os::DirectoryExists(env.Root()));
}

TEST(OsFilesTest, WritesReplaceLinksAndPipesInsteadOfWritingThroughThem) {
  TempEnv env;
  const std::string victim = env.Path("victim");
  const std::string source = env.Path("source");
  ASSERT_TRUE(os::WriteFileBytes(source, "package bytes"));
  struct Writer {
    const char* Name;
    bool (*Write)(const std::string& target, const std::string& source);
  };
  const Writer writers[] = {
      {"bytes", [](const std::string& t, const std::string&) {
         return os::WriteFileBytes(t, "package bytes");
       }},
      {"copy", [](const std::string& t, const std::string& s) { return os::CopyFile(s, t); }},
      {"stream",
       [](const std::string& t, const std::string&) {
         auto out = os::CreateWriteStream(t);
         // 13 is the length of "package bytes". The chain stops at the first failure, and Close
         // counts as part of the write.
         return out && out->Write("package bytes", 13) && out->Close();
       }},
  };
  struct Plant {
    const char* Name;
    // Puts something at path that leads to victim, or a pipe, and returns 0 on success like the
    // system calls it wraps.
    int (*Make)(const std::string& victim, const std::string& path);
  };
  const Plant plants[] = {
      {"link", [](const std::string& v, const std::string& p) { return ::symlink(v.c_str(), p.c_str()); }},
      {"dangling link",
       [](const std::string& v, const std::string& p) {
         ::unlink(v.c_str());
         // The victim was removed just before, so the link leads nowhere. Writing through it would
         // create the victim, which is checked for below.
         return ::symlink(v.c_str(), p.c_str());
       }},
      {"hard link", [](const std::string& v, const std::string& p) { return ::link(v.c_str(), p.c_str()); }},
      {"pipe", [](const std::string&, const std::string& p) { return ::mkfifo(p.c_str(), 0600); }},
  };
  for (const Writer& w : writers) {
    for (const Plant& plant : plants) {
      SCOPED_TRACE(std::string(w.Name) + " onto a " + plant.Name);
      const std::string path = env.Path("work.jpg");
      // Written anew in every round, because the end of the previous round removes it.
      ASSERT_TRUE(os::WriteFileBytes(victim, "outside"));
      ASSERT_EQ(plant.Make(victim, path), 0);
      EXPECT_TRUE(w.Write(path, source));
      struct stat info {};
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      // A write into the shared file would leave the hard link's count at 2; 1 means path now has
      // a file of its own.
      EXPECT_EQ(info.st_nlink, 1u);
      EXPECT_EQ(Contents(path), "package bytes");
      if (plant.Name == std::string("dangling link")) {
        EXPECT_FALSE(os::FileExists(victim));
      } else {
        EXPECT_EQ(Contents(victim), "outside");
      }
      ::unlink(path.c_str());
      ::unlink(victim.c_str());
    }
  }
}

// A document or store that is a pipe or a device would hang the reader or feed it forever.
TEST(OsFilesTest, OnlyRegularFilesAreOpenedForReading) {
  TempEnv env;
  // Nothing has the pipe open for writing, so an ordinary blocking open for reading would wait
  // here forever.
  ASSERT_EQ(::mkfifo(env.Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", env.Path("zero").c_str()), 0);
  ASSERT_TRUE(os::WriteFileBytes(env.Path("file"), "text"));
  ASSERT_EQ(::symlink(env.Path("file").c_str(), env.Path("link").c_str()), 0);
  for (const char* name : {"pipe", "zero", ""}) {
    SCOPED_TRACE(name);
    std::string bytes = "unchanged";
    EXPECT_FALSE(os::ReadFileBytes(env.Path(name), bytes));
    // A failed read leaves the caller's buffer as it was.
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_FALSE(os::OpenReadStream(env.Path(name)));
  }
  // A link to a regular file is read like the file.
  EXPECT_EQ(Contents(env.Path("link")), "text");
}

TEST(OsFilesTest, CopyReplaceAndSize) {
  TempEnv env;
  std::string a = env.Path("a"), b = env.Path("b");
  std::string big(200000, '\0');
  // As 7 is odd, the pattern runs through all 256 byte values, zero included, before it repeats:
  // index 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(os::WriteFileBytes(a, big));
  ASSERT_TRUE(os::WriteFileBytes(b, "old and longer"));
  EXPECT_TRUE(os::CopyFile(a, b));
  EXPECT_EQ(Contents(b), big);
  EXPECT_EQ(os::FileSize(b), 200000);
  // Copying a file onto itself must not truncate it.
  EXPECT_FALSE(os::CopyFile(a, a));
  EXPECT_EQ(os::FileSize(a), 200000);
  // A source that cannot be read must fail before the existing destination is touched.
  EXPECT_FALSE(os::CopyFile(env.Path("missing"), b));
  EXPECT_EQ(os::FileSize(b), 200000);

  ASSERT_TRUE(os::WriteFileBytes(a, "new"));
  EXPECT_TRUE(os::ReplaceFile(a, b));
  EXPECT_FALSE(os::FileExists(a));
  EXPECT_EQ(Contents(b), "new");
  // -1 stands for no size, both for a missing path and for a folder, which keeps it apart from an
  // empty file's 0.
  EXPECT_EQ(os::FileSize(env.Path("missing")), -1);
  EXPECT_EQ(os::FileSize(env.Root()), -1);
}

TEST(OsFilesTest, ReadStreamSeeksAndReadsToTheEnd) {
  TempEnv env;
  std::string path = env.Path("stream.bin");
  ASSERT_TRUE(os::WriteFileBytes(path, "0123456789"));
  auto stream = os::OpenReadStream(path);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Size(), 10);
  ASSERT_TRUE(stream->Seek(7));
  char buffer[8] = {};
  // Ten bytes less the seven skipped leaves three, so a short count is a normal result. The next
  // read returns 0 for the end.
  EXPECT_EQ(stream->Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(stream->Seek(-1));
  EXPECT_FALSE(os::OpenReadStream(env.Root()));
  EXPECT_FALSE(os::OpenReadStream(env.Path("missing")));

  // The target already holds ten bytes; after Close only the two new ones may remain.
  auto writer = os::CreateWriteStream(path);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->Write("ab", 2));
  EXPECT_TRUE(writer->Close());
  EXPECT_EQ(Contents(path), "ab");
}

}  // namespace
