/*
 * Exercises the file helpers on real files in a temporary environment: listing by mask, writing a
 * string, and cutting a path down to its folder. Touch prepares files, and Contents reads back
 * what was written.
 */
#include "util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/os/files.h"
#include "support/temp_env.h"

namespace {

void Touch(const std::string& path, const std::string& bytes = "x") {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Contents(const std::string& path) {
  std::string bytes;
  os::ReadFileBytes(path, bytes);
  return bytes;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  // Byte order puts the dot first and capitals before small letters, as the expected lists below
  // do.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesTest, ListFilesMatchesMasksAndSkipsFolders) {
  TempEnv env;
  std::string folder = env.Path("list/");
  // This folder's name matches *.jpg, yet it must not be listed.
  ASSERT_TRUE(os::ForceDirectories(folder + "sub.jpg"));
  for (const char* name : {"a.jpg", "B.JPG", "c.png", "noext", ".hidden", "ab.jpeg"}) {
    Touch(folder + name);
  }
  // A link counts as a file here even though it points to a folder.
  ASSERT_EQ(::symlink("/etc", (folder + "link").c_str()), 0);

  using Names = std::vector<std::string>;
  struct Case {
    const char* mask;
    Names expected;
  } cases[] = {
      {"*.*", {".hidden", "B.JPG", "a.jpg", "ab.jpeg", "c.png", "link", "noext"}},
      {"*", {".hidden", "B.JPG", "a.jpg", "ab.jpeg", "c.png", "link", "noext"}},
      {"*.jpg", {"B.JPG", "a.jpg"}},
      {"?.*", {"B.JPG", "a.jpg", "c.png"}},
      {"a*.jp*g", {"a.jpg", "ab.jpeg"}},
      {"noext.*", {"noext"}},
      {"*.gif", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(ListFiles(folder, c.mask)), c.expected) << c.mask;
  }
  EXPECT_TRUE(ListFiles(env.Path("missing/"), "*.*").empty());
}

TEST(FilesTest, WriteStringToFileWritesExactBytesAndIgnoresEmpty) {
  TempEnv env;
  std::string path = env.Path("settings.ini");
  // The explicit length is needed because the embedded zero byte would otherwise end the string
  // after "a".
  std::string bytes("a\0b\r\n\xff", 6);
  WriteStringToFile(bytes, path);
  EXPECT_EQ(Contents(path), bytes);

  // Empty text must neither truncate an existing file nor create a new one.
  WriteStringToFile("", path);
  EXPECT_EQ(Contents(path), bytes);

  WriteStringToFile("", env.Path("never"));
  EXPECT_FALSE(os::FileExists(env.Path("never")));

  WriteStringToFile("short", path);
  EXPECT_EQ(Contents(path), "short");
}

TEST(FilesTest, ProgramFolderOfKeepsTheDelimiter) {
  // Either kind of slash ends the folder, and a bare name gives an empty string.
  EXPECT_EQ(ProgramFolderOf("/opt/savers/Sunset.scr"), "/opt/savers/");
  EXPECT_EQ(ProgramFolderOf("C:\\Savers\\Sunset.scr"), "C:\\Savers\\");
  EXPECT_EQ(ProgramFolderOf("Sunset.scr"), "");
}

}  // namespace
