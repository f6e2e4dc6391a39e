/*
 * Gives a fuzz target one temporary folder per process and aborts the process when a rule is
 * broken. The folder is made on the first use of its path, and ClearScratchFolder empties it
 * between inputs. After a run, CheckWritesStayIn walks it and passes the first stray entry to
 * Broken.
 */
#include "scratch_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

namespace fs = std::filesystem;

namespace {

struct Folder {
  Folder() {
    std::random_device random;
    path = (fs::temp_directory_path() / ("vandri-fuzz-" + std::to_string(random()))).string() + "/";
    fs::create_directory(path);
  }
  // Skipped when Broken aborts, so the failing run's files stay on disk.
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The subfolder that holds name as a plain entry of its own, if any.
bool DirectlyInside(const std::vector<std::string>& subfolders, const std::string& name) {
  // With "work/", "work/a.ini" passes, but "work/x/a.ini" has a further slash and fails.
  return std::any_of(subfolders.begin(), subfolders.end(), [&](const std::string& folder) {
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           name.find('/', folder.size()) == std::string::npos;
  });
}

}  // namespace

const std::string& ScratchFolder() { return TheFolder().path; }

void ClearScratchFolder() {
  std::error_code ignored;
  fs::remove_all(ScratchFolder(), ignored);
  fs::create_directory(ScratchFolder());
}

void CheckWritesStayIn(const std::vector<std::string>& subfolders,
                       const std::vector<std::string>& others) {
  for (const auto& entry : fs::recursive_directory_iterator(ScratchFolder())) {
    std::string name = fs::relative(entry.path(), ScratchFolder()).generic_string();
    // is_directory follows links, so a link to a folder must be ruled out separately.
    const bool folder = entry.is_directory() && !entry.is_symlink();
    if (folder) name += "/";
    if (Contains(subfolders, name) || Contains(others, name)) continue;
    if (folder || entry.is_symlink() || !DirectlyInside(subfolders, name)) {
      Broken("written outside its folder: " + name);
    }
  }
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "broken rule: %s\n", what.c_str());
  std::abort();
}

// Without a buffer std::cerr drops its output; Broken still prints because it writes to stderr
// directly.
void SilenceReports() { std::cerr.rdbuf(nullptr); }
