/*
 * Passes RunWithCleanUp bodies that return or throw, and checks the exit code, the emptied work
 * folder and what was written to stderr.
 */
#include "startup/run_guard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <stdexcept>

#include "platform/os/files.h"
#include "support/temp_env.h"
#include "util/files.h"
#include "util/work_folder.h"

namespace {

// Whatever ends the run, the files it unpacked are gone afterwards.
TEST(RunGuardTest, TheWorkingFolderIsEmptiedHoweverTheRunEnds) {
  struct Case {
    const char* What;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*Body)();
    int ExitCode;
  };
  const Case cases[] = {
      {"normal end", [] {}, 0},
      {"failed allocation", [] { throw std::bad_alloc(); }, 1},
      {"other exception", [] { throw std::runtime_error("broken"); }, 1},
      {"anything thrown", [] { throw 42; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempEnv env;
    PrepareWorkFolder();
    // The unnamed streams close at the end of their statements, so both files are complete before
    // the run starts.
    std::ofstream(WorkFolder + "settings.ini") << "[Set]";
    std::ofstream(WorkFolder + "tmp/picture.jpg") << "bytes";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWithCleanUp(c.Body), c.ExitCode);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ListFiles(WorkFolder, "*").empty());
    EXPECT_TRUE(ListFiles(WorkFolder + "tmp/", "*").empty());
    // Exit code 0 must come with a silent stderr, and exit code 1 with some message.
    EXPECT_EQ(said.empty(), c.ExitCode == 0) << said;
  }
  WorkFolder.clear();
}

}  // namespace
