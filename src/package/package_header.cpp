/*
 * Cuts the package window into name and archive at the first matches, so the archive may itself
 * contain "**" but the name cannot.
 */
#include "package/package_header.h"

#include "package/package.h"

PackageHeader FindPackageHeader(const std::string& window) {
  PackageHeader header;
  const std::string& marker = PackageMarker();
  std::size_t markerAt = window.find(marker);
  if (markerAt == std::string::npos) return header;
  header.Found = true;
  std::size_t restAt = markerAt + marker.size();
  // Starting behind the marker keeps an earlier "**" from counting.
  std::size_t separatorAt = window.find("**", restAt);
  if (separatorAt == std::string::npos) return header;
  header.HasSeparator = true;
  header.Name = window.substr(restAt, separatorAt - restAt);
  header.Archive = window.substr(separatorAt + 2);
  return header;
}
