/*
 * A named mutex must hold between processes, so these tests fork children that compete with the
 * parent for the same name. AcquireInChild turns one attempt into an exit code, and the holder
 * test keeps a child alive with the mutex until it is killed. The remaining tests unset
 * XDG_RUNTIME_DIR and check the folder used for the lock file instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/system.h"
#include "support/temp_env.h"

namespace {

constexpr char Name[] = "vandrisoftscreensaverimage";

// Runs CreateNamedMutex in a child process; exit code 1 means it reported alreadyExists.
int AcquireInChild() {
  // _exit ends the child without running destructors or the test framework's exit handlers. Code 0
  // means acquired, 2 a failure that is not due to another holder, and -1 a child ended by a
  // signal.
  pid_t child = ::fork();
  if (child == 0) {
    bool alreadyExists = false;
    auto mutex = os::CreateNamedMutex(Name, alreadyExists);
    ::_exit(alreadyExists ? 1 : (mutex ? 0 : 2));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NamedMutexTest, SecondProcessSeesTheHeldMutexUntilItIsReleased) {
  TempEnv env;
  EXPECT_EQ(AcquireInChild(), 0);  // a child that exits releases its mutex

  // Starts as the opposite of the expected answer, so the call has to set it.
  bool alreadyExists = true;
  auto mutex = os::CreateNamedMutex(Name, alreadyExists);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(alreadyExists);
  EXPECT_EQ(AcquireInChild(), 1);

  bool otherExists = true;
  EXPECT_TRUE(os::CreateNamedMutex("another name", otherExists));
  EXPECT_FALSE(otherExists);

  mutex.reset();
  EXPECT_EQ(AcquireInChild(), 0);
}

TEST(NamedMutexTest, HolderThatExitsReleasesTheMutex) {
  TempEnv env;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    bool alreadyExists = false;
    auto mutex = os::CreateNamedMutex(Name, alreadyExists);
    // The byte tells the parent that the attempt is over and whether it succeeded. Without that
    // wait the parent might take the mutex first.
    char byte = mutex ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  bool alreadyExists = false;
  EXPECT_FALSE(os::CreateNamedMutex(Name, alreadyExists));
  EXPECT_TRUE(alreadyExists);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // SIGKILL lets no destructor run, so the system must release the lock. Waiting for the child
  // first makes sure it is gone.
  auto mutex = os::CreateNamedMutex(Name, alreadyExists);
  EXPECT_TRUE(mutex);
  EXPECT_FALSE(alreadyExists);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(NamedMutexTest, LockFolderOutsideRuntimeDirIsPrivate) {
  TempEnv env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  bool alreadyExists = true;
  auto mutex = os::CreateNamedMutex(Name, alreadyExists);
  ASSERT_TRUE(mutex);
  std::string folder = env.Path("config/vandrisaver");
  struct stat info;
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(::access((folder + "/" + Name + ".lock").c_str(), F_OK), 0);
}

// Whatever another user makes in the shared temporary folder, the guard still holds.
TEST(NamedMutexTest, NothingInTheTemporaryFolderTakesTheGuardAway) {
  TempEnv env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  std::string uid = std::to_string(::geteuid());
  ASSERT_EQ(::mkdir(env.Path("tmp/vandri-" + uid + "-locks").c_str(), 0777), 0);
  // mkdir's mode is cut down by the umask, so chmod is needed to open the folder to everyone.
  ASSERT_EQ(::chmod(env.Path("tmp/vandri-" + uid + "-locks").c_str(), 0777), 0);
  std::string lockAsFolder = env.Path("tmp/vandri-" + uid + "-locks/" + Name + ".lock");
  ASSERT_EQ(::mkdir(lockAsFolder.c_str(), 0777), 0);

  bool alreadyExists = true;
  auto mutex = os::CreateNamedMutex(Name, alreadyExists);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(alreadyExists);
  EXPECT_EQ(AcquireInChild(), 1);
}

TEST(NamedMutexTest, RefusesALockFolderThatIsALink) {
  TempEnv env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  std::string folder = env.Path("config/vandrisaver");
  ASSERT_EQ(::symlink(env.Path("home").c_str(), folder.c_str()), 0);
  bool alreadyExists = true;
  EXPECT_FALSE(os::CreateNamedMutex(Name, alreadyExists));
  // A null result with false means the lock could not be made, as opposed to being held elsewhere.
  EXPECT_FALSE(alreadyExists);
  // Nothing may be created in the folder behind the link.
  EXPECT_NE(::access(env.Path(std::string("home/") + Name + ".lock").c_str(), F_OK), 0);
}

}  // namespace
