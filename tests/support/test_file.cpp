/*
 * Writes test data into one folder per process, which the first WriteTestFile call creates and
 * normal process exit deletes with its contents.
 */
#include "support/test_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Made on first use and removed when the process ends.
class ProcessFolder {
 public:
  ProcessFolder() {
    std::string pattern = ::testing::TempDir() + "/vandri-files-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ProcessFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
  static const ProcessFolder folder;
  const std::string path = folder.Path() + "/" + name;
  // The unnamed stream closes at the end of this statement, so the file is written out before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}
