#include "util/work_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "support/temp_env.h"
#include "util/files.h"

namespace {

void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "data"; }

// Files and links, not folders.
std::vector<std::string> FilesIn(const std::string& folder) { return ListFiles(folder, "*"); }

TEST(WorkFolderTest, PrepareMakesPrivateFoldersAndCleanEmptiesThem) {
  TempEnv env;
  // A permissive creation mask must not leave a folder that clean-up then refuses.
  mode_t oldMask = ::umask(0);
  PrepareWorkFolder();
  ::umask(oldMask);
  EXPECT_EQ(WorkFolder, env.Path("run/Vandri/"));
  EXPECT_EQ(SystemFolder, env.Path("data/vandrisaver/system/"));
  ASSERT_TRUE(os::DirectoryExists(WorkFolder + "tmp"));
  for (const std::string& folder : {WorkFolder, WorkFolder + "tmp"}) {
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }

  std::string outside = env.Path("outside.txt");
  Touch(outside);
  std::string tmp = WorkFolder + "tmp/";
  Touch(WorkFolder + "settings.ini");
  Touch(WorkFolder + "locked.jpg");
  ASSERT_EQ(::chmod((WorkFolder + "locked.jpg").c_str(), 0444), 0);
  Touch(WorkFolder + ".hidden");
  ASSERT_EQ(::symlink(outside.c_str(), (WorkFolder + "link.jpg").c_str()), 0);
  ASSERT_EQ(::symlink(env.Root().c_str(), (WorkFolder + "folderlink").c_str()), 0);
  Touch(tmp + "a.mp3");
  ASSERT_EQ(::chmod((tmp + "a.mp3").c_str(), 0400), 0);
  ASSERT_TRUE(os::ForceDirectories(WorkFolder + "keep"));
  Touch(WorkFolder + "keep/inner");

  CleanWorkFolder();

  EXPECT_TRUE(os::DirectoryExists(WorkFolder));
  EXPECT_TRUE(os::DirectoryExists(tmp));
  EXPECT_TRUE(FilesIn(WorkFolder).empty());
  EXPECT_TRUE(FilesIn(tmp).empty());
  // Link targets and the content of subfolders are not the clean-up's business.
  EXPECT_TRUE(os::FileExists(outside));
  EXPECT_TRUE(os::DirectoryExists(env.Root()));
  EXPECT_TRUE(os::FileExists(WorkFolder + "keep/inner"));
}

TEST(WorkFolderTest, FallsBackToTempFolderWithoutRuntimeDir) {
  TempEnv env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  PrepareWorkFolder();
  EXPECT_EQ(WorkFolder, env.Path("tmp/Vandri-" + std::to_string(::geteuid()) + "/"));
  EXPECT_TRUE(os::DirectoryExists(WorkFolder + "tmp"));
}

// The shared name is taken by something this user must not trust: a link to elsewhere, or a
// folder of another user. The run uses its own fresh folder and never writes into the refused one.
TEST(WorkFolderTest, RefusedSharedFolderIsNeverUsedOrCleaned) {
  const passwd* nobody = ::getpwnam("nobody");
  for (const char* kind : {"symlink", "group writable", "foreign owner"}) {
    SCOPED_TRACE(kind);
    TempEnv env;
    std::string shared = env.Path("run/Vandri");
    std::string elsewhere = env.Path("elsewhere");
    ASSERT_TRUE(os::ForceDirectories(elsewhere));
    std::string victim = elsewhere + "/victim.txt";
    Touch(victim);
    std::string refused = shared;
    if (std::string(kind) == "symlink") {
      ASSERT_EQ(::symlink(elsewhere.c_str(), shared.c_str()), 0);
      refused = elsewhere;
    } else {
      ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
      Touch(shared + "/victim.txt");
      victim = shared + "/victim.txt";
      if (std::string(kind) == "foreign owner") {
        if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root to chown";
        ASSERT_EQ(::chown(shared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      } else {
        ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
      }
    }

    PrepareWorkFolder();
    EXPECT_NE(WorkFolder, shared + "/");
    EXPECT_EQ(WorkFolder.rfind(env.Path("tmp/Vandri-"), 0), 0u) << WorkFolder;
    EXPECT_TRUE(os::DirectoryExists(WorkFolder + "tmp"));
    EXPECT_FALSE(os::DirectoryExists(refused + "/tmp"));

    Touch(WorkFolder + "mine.jpg");
    CleanWorkFolder();
    EXPECT_TRUE(FilesIn(WorkFolder).empty());
    EXPECT_TRUE(os::FileExists(victim));
  }
}

// A run that could not use the shared folder, or that runs without the single-instance guard,
// has a folder of its own; nobody uses it after the run, so nothing of it stays behind.
TEST(WorkFolderTest, ARunsOwnFolderIsRemovedAtTheEnd) {
  for (const char* why : {"shared folder refused", "no guard"}) {
    SCOPED_TRACE(why);
    TempEnv env;
    if (std::string(why) == "shared folder refused") {
      ASSERT_TRUE(os::ForceDirectories(env.Path("elsewhere")));
      ASSERT_EQ(::symlink(env.Path("elsewhere").c_str(), env.Path("run/Vandri").c_str()), 0);
      PrepareWorkFolder();
    } else {
      PrepareWorkFolder();
      UseOwnWorkFolder();
    }
    ASSERT_EQ(WorkFolder.rfind(env.Path("tmp/Vandri-"), 0), 0u) << WorkFolder;
    Touch(WorkFolder + "mine.jpg");
    Touch(WorkFolder + "tmp/mine.mp3");
    CleanWorkFolder();
    EXPECT_FALSE(os::DirectoryExists(WorkFolder));
    EXPECT_TRUE(os::ListDirectory(env.Path("tmp")).empty());
  }
}

TEST(WorkFolderTest, CleanLeavesAFolderThatBecameUnsafeAlone) {
  TempEnv env;
  PrepareWorkFolder();
  Touch(WorkFolder + "a.jpg");
  ASSERT_EQ(::chmod(WorkFolder.c_str(), 0777), 0);
  CleanWorkFolder();
  EXPECT_TRUE(os::FileExists(WorkFolder + "a.jpg"));
}

}  // namespace
