#pragma once

#include <map>
#include <optional>
#include <string>

// A private temporary folder for one test, with HOME, TMPDIR, XDG_RUNTIME_DIR, XDG_CONFIG_HOME
// and XDG_DATA_HOME pointed into it so that code under test never touches the real user's
// folders. The variables are restored and the folder removed when the object goes away.
class TempEnv {
 public:
  TempEnv();
  ~TempEnv();
  TempEnv(const TempEnv&) = delete;
  TempEnv& operator=(const TempEnv&) = delete;

  // The folder itself, without a trailing "/".
  const std::string& Root() const { return root_; }
  // Root() + "/" + relative.
  std::string Path(const std::string& relative) const;
  // Sets (or with nullopt, unsets) a variable for the life of this object.
  void Set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};
