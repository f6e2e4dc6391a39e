/*
 * Lets files be unpacked out of sight and then put in place. MakeScratchFolder creates a private
 * folder, and MoveIntoFolder later renames its entries into the destination, after checking all
 * names for conflicts unless replacing is allowed.
 */
#include "extract_folder.h"

#include <algorithm>
#include <random>
#include <vector>

namespace fs = std::filesystem;

fs::path MakeScratchFolder(const fs::path& parent) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path folder = parent / (".vandri-info-" + std::to_string(random()));
    std::error_code failure;
    // Returns false for a name that already exists, so a folder made by somebody else is never
    // taken over; the next attempt draws a new name.
    if (fs::create_directory(folder, failure)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, failure);
      return folder;
    }
  }
  return {};
}

bool MoveIntoFolder(const fs::path& scratch, const fs::path& folder, bool replace,
                    std::string& error) {
  std::error_code failure;
  std::vector<fs::path> names;
  // The names are collected before anything moves, because renaming entries during the iteration
  // could upset it.
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch, failure)) {
    names.push_back(entry.path().filename());
  }
  if (failure) {
    error = "cannot read " + scratch.string();
    return false;
  }
  std::sort(names.begin(), names.end());
  if (!replace) {
    std::string taken;
    for (const fs::path& name : names) {
      // symlink_status looks at the link itself, so even a link whose target is gone counts as
      // taken.
      if (fs::exists(fs::symlink_status(folder / name, failure))) {
        taken.append(" ").append(name.string());
      }
    }
    if (!taken.empty()) {
      error = folder.string() + " already holds" + taken +
              "; nothing was extracted (--force replaces them)";
      return false;
    }
  }
  for (const fs::path& name : names) {
    // A rename takes the place of a file or link without writing through it.
    fs::rename(scratch / name, folder / name, failure);
    if (failure) {
      error = "cannot write " + (folder / name).string() + ": " + failure.message();
      return false;
    }
  }
  return true;
}
