/*
 * Finds the build folder; an empty variable counts as unset, and the fallback needs Linux's /proc.
 */
#include "support/build_dir.h"

#include <cstdlib>
#include <filesystem>

std::string BuildDir() {
  if (const char* fromCtest = std::getenv("VANDRI_BINARY_DIR"); fromCtest && *fromCtest) return fromCtest;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}
