/*
 * Checks the system layer against the real machine: where work and library folders go, which
 * folders count as private, how the program learns its own path and arguments, and the clock and
 * library loading. Folder tests steer the answers through environment variables set on a TempEnv
 * and then look at modes and owners with stat or lstat. The program's path cannot be varied from
 * inside the test, so a small probe program is copied, linked and started by a shell.
 */
#include "platform/os/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/os/files.h"
#include "support/build_dir.h"
#include "support/temp_env.h"

namespace {

std::string Uid() { return std::to_string(::geteuid()); }

TEST(SystemTest, WorkFolderPathPrefersAUsableRuntimeDir) {
  TempEnv env;
  // A runtime dir counts only if it is absolute and exists; otherwise TMPDIR is used, then /tmp.
  // Those places are shared between users, so the user id becomes part of the name, which the
  // runtime dir does not need. Empty variables act like unset ones, and a trailing slash is not
  // doubled.
  struct Case {
    const char* label;
    std::optional<std::string> runtime;
    std::optional<std::string> tmpdir;
    std::string expected;
  } cases[] = {
      {"runtime dir", env.Path("run"), env.Path("tmp"), env.Path("run/Vandri/")},
      {"trailing slash", env.Path("run/"), env.Path("tmp"), env.Path("run/Vandri/")},
      {"no runtime dir", std::nullopt, env.Path("tmp/"), env.Path("tmp/Vandri-" + Uid() + "/")},
      {"missing runtime dir", env.Path("gone"), env.Path("tmp"),
       env.Path("tmp/Vandri-" + Uid() + "/")},
      {"relative runtime dir", "run", env.Path("tmp"), env.Path("tmp/Vandri-" + Uid() + "/")},
      {"no tmpdir", std::nullopt, std::nullopt, "/tmp/Vandri-" + Uid() + "/"},
      {"empty tmpdir", "", "", "/tmp/Vandri-" + Uid() + "/"},
  };
  for (const Case& c : cases) {
    env.Set("XDG_RUNTIME_DIR", c.runtime);
    env.Set("TMPDIR", c.tmpdir);
    EXPECT_EQ(os::WorkFolderPath(), c.expected) << c.label;
  }
}

TEST(SystemTest, SystemFolderIsAPerUserLibraryFolder) {
  TempEnv env;
  EXPECT_EQ(os::SystemFolderPath(), env.Path("data/vandrisaver/system/"));
  // Without the variable the path falls back to .local/share under the home folder, the default of
  // the XDG rules.
  env.Set("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(os::SystemFolderPath(), env.Path("home/.local/share/vandrisaver/system/"));
}

TEST(SystemTest, PreparePrivateFolderCreatesAndChecks) {
  TempEnv env;
  // Neither "a" nor "b" is made first, so missing parents must be created too.
  std::string fresh = env.Path("a/b/Vandri/");
  EXPECT_TRUE(os::PreparePrivateFolder(fresh));
  struct stat info;
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(os::PreparePrivateFolder(fresh));  // again: already there and fine

  std::string shared = env.Path("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  // The mode given to mkdir is cut by the umask, so write access for others needs a chmod of its
  // own.
  ASSERT_EQ(::chmod(shared.c_str(), 0707), 0);
  EXPECT_FALSE(os::PreparePrivateFolder(shared));

  std::string link = env.Path("link");
  ASSERT_EQ(::symlink(fresh.c_str(), link.c_str()), 0);
  // With the slash at the end even lstat follows the link and reports the folder behind it. The
  // slash must therefore go before the check, or the link would pass.
  EXPECT_FALSE(os::PreparePrivateFolder(link + "/"));

  std::string file = env.Path("file");
  ASSERT_TRUE(os::WriteFileBytes(file, "x"));
  EXPECT_FALSE(os::PreparePrivateFolder(file));

}

// A folder of another user is refused even when nobody else may write to it. Root hands a
// fresh folder to another user id (no account needed); anyone else finds one in "/", which
// belongs to root.
TEST(SystemTest, PreparePrivateFolderRefusesAFolderOfAnotherOwner) {
  TempEnv env;
  std::string foreign = "/";
  if (::geteuid() == 0) {
    foreign = env.Path("foreign");
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  }
  struct stat info;
  ASSERT_EQ(::lstat(foreign.c_str(), &info), 0);
  // These two conditions leave the owner as the reason for the refusal: the folder is someone
  // else's, and neither group nor others may write to it.
  ASSERT_NE(info.st_uid, ::geteuid());
  ASSERT_EQ(info.st_mode & 0022, 0u) << "only its owner may write to it";
  EXPECT_FALSE(os::PreparePrivateFolder(foreign));
}

TEST(SystemTest, UniquePrivateFoldersAreFreshAndPrivate) {
  TempEnv env;
  std::string first = os::CreateUniquePrivateFolder();
  std::string second = os::CreateUniquePrivateFolder();
  EXPECT_NE(first, second);
  for (const std::string& folder : {first, second}) {
    // A search pinned to position 0 asks whether the folder's path starts with this text.
    EXPECT_EQ(folder.rfind(env.Path("tmp/Vandri-"), 0), 0u) << folder;
    EXPECT_EQ(folder.back(), '/');
    struct stat info;
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // With nowhere to create it (not even root can make folders in /proc), the answer is a
  // place where nothing can be written either.
  env.Set("TMPDIR", "/proc/self");
  std::string none = os::CreateUniquePrivateFolder();
  EXPECT_FALSE(none.empty());
  EXPECT_FALSE(os::ForceDirectories(none + "tmp"));
  EXPECT_FALSE(os::WriteFileBytes(none + "x", "x"));
}

TEST(SystemTest, ProgramPathAndArguments) {
  std::string path = os::ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(os::FileExists(path));

  char program[] = "saver", first[] = "/p", second[] = "1234";
  char* argv[] = {program, first, second, nullptr};
  os::SetArguments(3, argv);
  EXPECT_EQ(os::Arguments(), (std::vector<std::string>{"/p", "1234"}));
  // A count of 1 leaves only the program's name, which is not an argument. The list is replaced,
  // so the two from before must be gone.
  os::SetArguments(1, argv);
  EXPECT_TRUE(os::Arguments().empty());
}

// What a shell command prints on its first line.
std::string FirstLineOf(const std::string& command) {
  // Stays empty when the command cannot be started or prints nothing, which the caller sees as a
  // mismatch.
  std::string line;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
    ::pclose(pipe);
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// A saver started through a link takes the link's name: Show.EXE -> Sunset.scr is Show.EXE,
// with its own direct-run rule, settings and registry key.
TEST(SystemTest, ProgramPathIsThePathStartedUnderMadeAbsoluteWithoutFollowingLinks) {
  TempEnv env;
  namespace fs = std::filesystem;
  fs::create_directories(env.Path("savers"));
  fs::copy_file(BuildDir() + "/tests/program_path_probe", env.Path("savers/Sunset.scr"));
  // The target is relative and is looked up from the link's own folder, not from the current one.
  fs::create_symlink("Sunset.scr", env.Path("savers/Show.EXE"));
  fs::create_directory_symlink("savers", env.Path("linked"));
  // The quotes keep the shell from splitting the folder's path.
  const std::string root = "'" + env.Root() + "'";
  // Parts that are "." and doubled slashes vanish, but ".." stays: after a link it leads to the
  // parent of the link's target, so removing it from the text could name another file. In the last
  // row the shell finds the bare name through PATH.
  const struct {
    std::string command;
    std::string expected;
  } cases[] = {
      {"cd " + root + "/savers && ./Show.EXE", env.Path("savers/Show.EXE")},
      {"cd " + root + " && .//linked/./Show.EXE", env.Path("linked/Show.EXE")},
      {root + "/linked/../savers/Sunset.scr", env.Path("linked/../savers/Sunset.scr")},
      {"PATH=" + root + "/linked; Show.EXE", env.Path("linked/Show.EXE")},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstLineOf(c.command), c.expected) << c.command;
}

TEST(SystemTest, TickCountAdvancesWithSleep) {
  std::uint32_t before = os::TickCount();
  os::Sleep(50);
  // Unsigned subtraction gives the right distance even if the counter wraps between the two calls.
  std::uint32_t elapsed = os::TickCount() - before;
  EXPECT_GE(elapsed, 50u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(SystemTest, DynamicLibrarySymbolsResolve) {
  auto library = os::LoadDynamicLibrary("libm.so.6");
  ASSERT_TRUE(library);
  auto cosine = reinterpret_cast<double (*)(double)>(library->Symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library->Symbol("NoSuchExport"), nullptr);
  EXPECT_FALSE(os::LoadDynamicLibrary("/nonexistent/MPEGDLL.so"));
}

}  // namespace
