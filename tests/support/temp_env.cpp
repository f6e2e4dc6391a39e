/*
 * Builds a throwaway folder tree, points environment variables into it and undoes both at the end.
 * Set notes a variable's earlier value in saved_ before changing it, and the destructor writes
 * those values back before it deletes the tree.
 */
#include "support/temp_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

// Owner-writable everywhere, so that read-only leftovers of a test do not block removal.
void MakeRemovable(const std::filesystem::path& root) {
  std::error_code error;
  // The error_code overloads report failures without throwing, which matters because the
  // destructor calls this.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // permissions() follows symlinks, so without this check a link's target outside the folder
    // could be changed.
    if (!it->is_symlink(error)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
  }
}

}  // namespace

TempEnv::TempEnv() {
  // Read before TMPDIR is redirected below, so a TempEnv made while another lives gets its folder
  // inside the other's.
  std::string base = Get("TMPDIR").value_or("/tmp");
  if (!std::filesystem::is_directory(base)) base = "/tmp";
  std::string pattern = base + "/vandri-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  for (const char* folder : {"home", "tmp", "run", "config", "data"}) {
    std::filesystem::create_directory(Path(folder));
    ::chmod(Path(folder).c_str(), 0700);
  }
  Set("HOME", Path("home"));
  Set("TMPDIR", Path("tmp"));
  Set("XDG_RUNTIME_DIR", Path("run"));
  Set("XDG_CONFIG_HOME", Path("config"));
  Set("XDG_DATA_HOME", Path("data"));
}

TempEnv::~TempEnv() {
  for (const auto& [name, value] : saved_) Put(name, value);
  std::error_code error;
  MakeRemovable(root_);
  std::filesystem::remove_all(root_, error);
}

std::string TempEnv::Path(const std::string& relative) const { return root_ + "/" + relative; }

void TempEnv::Set(const std::string& name, const std::optional<std::string>& value) {
  // try_emplace keeps the first value: after two calls for HOME, the one from before this object
  // is still restored. A saved nullopt means the variable was unset and will be unset again.
  saved_.try_emplace(name, Get(name));
  Put(name, value);
}
