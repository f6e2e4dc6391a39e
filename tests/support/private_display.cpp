// A test process whose tests need a display, and that was given none, starts an X server of its
// own: plain ctest runs every display test without DISPLAY, each test on a server nobody else
// uses.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/x_display.h"

namespace {

std::map<std::string, DisplayLayout>& DisplaySuites() {
  static std::map<std::string, DisplayLayout> suites;
  return suites;
}

// What the run's tests need: nothing, one monitor, or two. Two only when every display test of
// the run asks for two: the others assume a single screen, and the two-monitor tests skip
// on one.
bool WantedLayout(DisplayLayout& layout) {
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  bool wanted = false;
  for (int i = 0; i < run.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *run.GetTestSuite(i);
    if (!suite.should_run()) continue;
    // Instantiated suites are named Prefix/Suite.
    std::string name = suite.name();
    name = name.substr(name.find('/') + 1);
    const auto it = DisplaySuites().find(name);
    if (it == DisplaySuites().end()) continue;
    if (!wanted || it->second == DisplayLayout::OneMonitor) layout = it->second;
    wanted = true;
  }
  return wanted;
}

// Starts Xvfb and points DISPLAY at it; the server ends with this process.
void StartServer(DisplayLayout layout) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // The two-monitor layout of a desk: a small primary monitor and a larger second one.
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-noreset"};
    if (layout == DisplayLayout::TwoMonitors) {
      args.insert(args.end(),
                  {"+xinerama", "-screen", "0", "400x300x24", "-screen", "1", "800x600x24"});
    } else {
      args.insert(args.end(), {"-screen", "0", "1280x800x24"});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (::poll(&ready, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  // Without a number the tests find no display and fail, saying so.
  if (!number.empty()) ::setenv("DISPLAY", (":" + number).c_str(), 1);
}

class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    DisplayLayout layout = DisplayLayout::OneMonitor;
    if (std::getenv("DISPLAY") == nullptr && WantedLayout(layout)) StartServer(layout);
  }
};

[[maybe_unused]] ::testing::Environment* const Installed =
    ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace

bool NeedsDisplay(const char* suite, DisplayLayout layout) {
  DisplaySuites()[suite] = layout;
  return true;
}
