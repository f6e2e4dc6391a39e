#pragma once

#include <memory>
#include <string>

#include "platform/os/files.h"

// Size of the package window at the end of a saver file (decimal, not 150 x 1024).
constexpr std::int64_t PackageWindowSize = 150000;
// The 8 marker bytes that open a package header. Built at run time so that the runtime's own
// file never carries them, or a saver without a package could mistake its own bytes for one.
const std::string& PackageMarker();

extern bool PackagePresent;
extern bool DirectRun;
extern std::string SettingsFileName;
extern std::unique_ptr<os::ReadStream> PackageStream;

// Finds the package at the end of the running saver file and unpacks its archive into
// WorkFolder. Never fails: without a package the saver runs in plain mode.
void OpenPackage();
// The same for a given saver file (the program's own path in OpenPackage).
void OpenPackageFile(const std::string& saverPath);
