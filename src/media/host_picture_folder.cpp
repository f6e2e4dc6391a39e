#include "media/host_picture_folder.h"

#include <cstdlib>
#include <sstream>

#include "platform/os/files.h"

namespace {

// Both files are a few kilobytes; anything far bigger is not one of them.
constexpr std::int64_t MaxSettingsFile = 1 << 20;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ReadSmallFile(const std::string& path) {
  std::string text;
  const std::int64_t size = os::FileSize(path);
  if (size < 0 || size > MaxSettingsFile || !os::ReadFileBytes(path, text)) return "";
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "~/x", "$HOME/x" and "${HOME}/x" name the user's home.
std::string ExpandHome(const std::string& path, const std::string& home) {
  for (const char* prefix : {"~", "$HOME", "${HOME}"}) {
    const std::string p = prefix;
    if (path == p || path.compare(0, p.size() + 1, p + "/") == 0) {
      return home + path.substr(p.size());
    }
  }
  return path;
}

// The value of the first line "name: value" (xscreensaver's resource file).
std::string XscreensaverImageDirectory(const std::string& home) {
  std::istringstream lines(ReadSmallFile(home + "/.xscreensaver"));
  const std::string key = "imageDirectory:";
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    return ExpandHome(Trim(line.substr(key.size())), home);
  }
  return "";
}

// XDG_PICTURES_DIR="$HOME/Photos" of user-dirs.dirs.
std::string XdgPicturesFolder(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::istringstream lines(ReadSmallFile(config + "/user-dirs.dirs"));
  const std::string key = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return ExpandHome(value, home);
  }
  return home + "/Pictures";
}

}  // namespace

std::string HostPictureFolder() {
  const std::string home = Environment("HOME");
  if (home.empty()) return "";
  // xscreensaver also takes a feed address here; only a folder is ours to show.
  const std::string chosen = XscreensaverImageDirectory(home);
  if (!chosen.empty() && os::DirectoryExists(chosen)) return chosen;
  const std::string pictures = XdgPicturesFolder(home);
  return os::DirectoryExists(pictures) ? pictures : "";
}
