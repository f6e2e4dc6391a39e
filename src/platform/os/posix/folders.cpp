/*
 * Works out the program's folders from environment variables, falling back to the password
 * database or the temporary folder. Two functions only build a path, while PreparePrivateFolder
 * and CreateUniquePrivateFolder also create the folder.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/files.h"
#include "platform/os/posix/private_folder.h"
#include "platform/os/system.h"

namespace os {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative HOME is passed over in favour of the password entry.
  if (home != nullptr && home[0] == '/') return posix::WithoutTrailingSlash(home);
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? posix::WithoutTrailingSlash(entry->pw_dir)
                                                      : "/";
}

}  // namespace

std::string WorkFolderPath() {
  std::string runtime = posix::UsableRuntimeDir();
  if (!runtime.empty()) return posix::JoinPath(runtime, "Vandri/");
  // The user id keeps users apart in a shared temporary folder: id 1000 gives "/tmp/Vandri-1000/".
  return posix::JoinPath(posix::TempBase(), "Vandri-" + std::to_string(::geteuid()) + "/");
}

bool PreparePrivateFolder(const std::string& path) {
  std::string folder = posix::WithoutTrailingSlash(path);
  if (folder.empty()) return false;
  std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0) ForceDirectories(folder.substr(0, slash));
  ::mkdir(folder.c_str(), 0700);
  // The result of mkdir is not looked at, since the folder may already exist. This check decides,
  // and it refuses a link or a folder of another owner.
  return posix::IsPrivateFolder(folder);
}

std::string CreateUniquePrivateFolder() {
  std::string pattern = posix::JoinPath(posix::TempBase(), "Vandri-XXXXXX");
  // Nothing can be created below a character device, not even by root.
  if (::mkdtemp(pattern.data()) == nullptr) return "/dev/null/Vandri/";
  // By now mkdtemp has replaced the X's in pattern with the name it created.
  return pattern + "/";
}

std::string SystemFolderPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string base = dataHome != nullptr && dataHome[0] == '/'
                         ? posix::WithoutTrailingSlash(dataHome)
                         : posix::JoinPath(HomeFolder(), ".local/share");
  return posix::JoinPath(base, "vandrisaver/system/");
}

}  // namespace os
