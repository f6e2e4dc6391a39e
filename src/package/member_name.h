#pragma once

#include <string>

// True when name can follow a folder path without leaving that folder: not empty, not "." or
// "..", no folder delimiter ("/", "\"), no ":" (drive letters, alternate streams), no NUL. A ".."
// inside a longer name ("my..ini") is an ordinary name.
bool IsBareFileName(const std::string& name);
// The bare file name under which an archive member may be written; empty when the stored name
// must be skipped (folders, absolute paths, drive letters, a ".." component, NUL).
std::string SafeMemberFileName(const std::string& storedName);
