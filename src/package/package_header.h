#pragma once

#include <string>

// What the package window says: the first marker, the name up to the first "**" after it, and
// the archive bytes after that "**" to the end of the window.
struct PackageHeader {
  bool Found = false;         // the marker is in the window
  bool HasSeparator = false;  // a "**" follows the marker
  std::string Name;
  std::string Archive;
};

PackageHeader FindPackageHeader(const std::string& window);
