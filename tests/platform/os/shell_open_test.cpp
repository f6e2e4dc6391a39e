/*
 * Checks which addresses os::ShellOpen hands to the desktop's opener and how they arrive there. A
 * fake xdg-open placed first on PATH writes its arguments to a log, and the tests compare that log
 * with the address or make sure it never appears.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "support/temp_env.h"

namespace {

// Puts a stand-in "xdg-open" first on PATH that writes each argument it gets on its own line.
std::string InstallFakeOpener(TempEnv& env) {
  std::string bin = env.Path("bin");
  os::ForceDirectories(bin);
  std::string log = env.Path("opened.txt");
  // The log is written under another name and then moved, so a reader that polls never finds it
  // half written.
  std::ofstream(bin + "/xdg-open")
      << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << log << ".part && mv "
      << log << ".part " << log << "\n";
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  env.Set("PATH", bin + ":/usr/bin:/bin");
  return log;
}

// Polls for up to 200 times 25 ms, 5 seconds, and returns an empty string if nothing came.
std::string WaitForFile(const std::string& path) {
  std::string bytes;
  for (int i = 0; i < 200 && !os::ReadFileBytes(path, bytes); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return bytes;
}

TEST(ShellOpenTest, RefusesEverythingButWebAndMailAddresses) {
  TempEnv env;
  std::string log = InstallFakeOpener(env);
  for (const char* address : {"file:///etc/passwd", "; rm -rf /", "javascript:alert(1)", "",
                              "http://", "http:/x", "ftp://example.com", "/etc/passwd", "--help",
                              " http://example.com", "http://example.com\nrm -rf /"}) {
    EXPECT_FALSE(os::ShellOpen(address)) << address;
  }
  // The opener runs on its own, so a wrongly started one gets time to leave its log.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(os::FileExists(log));
}

TEST(ShellOpenTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  struct Case {
    const char* address;
  } cases[] = {
      {"https://example.com/a b;echo $(id)`x`&c='d'"},
      {"HTTP://EXAMPLE.COM/"},
      {"MailTo:someone@example.com?subject=a|b"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps an earlier log from answering for this one.
    TempEnv env;
    std::string log = InstallFakeOpener(env);
    ASSERT_TRUE(os::ShellOpen(c.address)) << c.address;
    EXPECT_EQ(WaitForFile(log), std::string(c.address) + "\n");
  }
}

TEST(ShellOpenTest, FailsWhenNoOpenerExists) {
  TempEnv env;
  env.Set("PATH", env.Path("empty"));
  EXPECT_FALSE(os::ShellOpen("https://example.com/"));
}

}  // namespace
