#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "package/embedded.h"
#include "package/file_fixture.h"
#include "package/package.h"
#include "package/zip_fixture.h"
#include "settings/saver_setting.h"
#include "support/build_dir.h"
#include "support/temp_env.h"
#include "util/work_folder.h"

// A private WorkFolder and input folder, the package globals reset around each test, and the
// built packer run as a user would run it.
class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(env.Path("work"));
    std::filesystem::create_directory(env.Path("in"));
    work = env.Path("work") + "/";
    WorkFolder = work;
  }
  void TearDown() override {
    PackageStream.reset();
    SettingsIni.reset();
    PackagePresent = false;
    DirectRun = false;
    SettingsFileName.clear();
    WorkFolder.clear();
    SystemFolder.clear();
  }

  std::string In(const std::string& name) const { return env.Path("in/" + name); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteAll(In(name), bytes);
    return In(name);
  }

  static std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  // Runs one of the built tools; its exit status, with its output in ToolLog().
  int RunTool(const std::string& tool, const std::vector<std::string>& args) const {
    std::string command = Quote(BuildDir() + "/tools/" + tool);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(env.Path("tool.log")) + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Pack(const std::vector<std::string>& args) const { return RunTool("vandri-pack", args); }
  std::string ToolLog() const { return ReadAll(env.Path("tool.log")); }

  TempEnv env;
  std::string work;
};
