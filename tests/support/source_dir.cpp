/*
 * Locates the source tree through the environment or the build folder's cache, anew on each call,
 * and reads fixtures below it.
 */
#include "support/source_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/build_dir.h"

std::string SourceDir() {
  if (const char* fromEnv = std::getenv("VANDRI_SOURCE_DIR"); fromEnv && *fromEnv) return fromEnv;
  std::ifstream cache(BuildDir() + "/CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  // A line "CMAKE_HOME_DIRECTORY:INTERNAL=/src" yields "/src"; the key has to start the line.
  for (std::string line; std::getline(cache, line);)
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return {};
}

std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream in(SourceDir() + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
