#pragma once

#include <memory>
#include <utility>

#include "package/package.h"
#include "settings/saver_setting.h"

// Gives a test the show's globals fresh (default settings, an empty document, no package) and
// puts back what they held when it ends.
class ScopedShowGlobals {
 public:
  ScopedShowGlobals()
      : settings_(SaverSetting), ini_(std::move(SettingsIni)), packagePresent_(PackagePresent) {
    SaverSetting = TSaverSetting{};
    SettingsIni = std::make_unique<TIniFile>();
    PackagePresent = false;
  }
  ~ScopedShowGlobals() {
    SaverSetting = settings_;
    SettingsIni = std::move(ini_);
    PackagePresent = packagePresent_;
  }
  ScopedShowGlobals(const ScopedShowGlobals&) = delete;
  ScopedShowGlobals& operator=(const ScopedShowGlobals&) = delete;

 private:
  TSaverSetting settings_;
  std::unique_ptr<TIniFile> ini_;
  bool packagePresent_;
};
