#pragma once

#include <string>

// Helpers of the POSIX backend for folders that only the current user may use.
namespace os::posix {

// The path without trailing "/" (the root stays "/").
std::string WithoutTrailingSlash(const std::string& path);
// folder + "/" + name, without doubling the "/" after the root.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder for temporary files: $TMPDIR when it is an absolute folder, else /tmp; no
// trailing "/".
std::string TempBase();
// $XDG_RUNTIME_DIR when it is set to an absolute folder that this user can write; else empty.
std::string UsableRuntimeDir();
// The program's folder among this user's settings: $XDG_CONFIG_HOME/vandrisaver when that is
// absolute, else ~/.config/vandrisaver; empty when there is no home. Only this user can make
// anything there.
std::string UserConfigFolder();
// True when path is a real folder (not a link), owned by this user, and not writable by the
// group or others.
bool IsPrivateFolder(const std::string& path);

}  // namespace os::posix
