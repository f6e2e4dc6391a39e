/*
 * Picks per-user base folders from the environment and checks who owns a folder and who may write
 * to it. A variable counts only when its value starts with "/", since a relative path would change
 * meaning with the current directory. The pickers create nothing, and UserConfigFolder may name a
 * folder that does not exist yet.
 */
#include "platform/os/posix/private_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/files.h"

namespace os::posix {

namespace {

std::string AbsoluteFolderFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return "";
  std::string folder = WithoutTrailingSlash(value);
  return DirectoryExists(folder) ? folder : "";
}

}  // namespace

std::string WithoutTrailingSlash(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // The root already is a slash: "/" and "tmp" give "/tmp", not "//tmp".
  return (folder == "/" ? "" : folder) + "/" + name;
}

std::string TempBase() {
  std::string folder = AbsoluteFolderFromEnv("TMPDIR");
  return folder.empty() ? "/tmp" : folder;
}

std::string UsableRuntimeDir() {
  std::string folder = AbsoluteFolderFromEnv("XDG_RUNTIME_DIR");
  // Making an entry in a folder takes both the write and the search permission.
  if (folder.empty() || ::access(folder.c_str(), W_OK | X_OK) != 0) return "";
  return folder;
}

std::string UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    return JoinPath(WithoutTrailingSlash(config), "vandrisaver");
  }
  const char* home = std::getenv("HOME");
  std::string homeFolder;
  if (home != nullptr && home[0] == '/') {
    homeFolder = WithoutTrailingSlash(home);
  } else if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir) {
    homeFolder = WithoutTrailingSlash(entry->pw_dir);
  } else {
    return "";
  }
  return JoinPath(homeFolder, ".config/vandrisaver");
}

bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  std::string folder = WithoutTrailingSlash(path);
  // Trimmed first, because lstat would follow a link written with a trailing "/". Mode 0755
  // passes, while 0775 fails on the group's write bit.
  return !folder.empty() && ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace os::posix
