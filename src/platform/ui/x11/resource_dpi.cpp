/*
 * Scans a resource string line by line for a usable Xft.dpi entry and returns it as a whole
 * number. An unusable entry is skipped, so an earlier good one stays in force: 120 followed by 5
 * gives 120.
 */
#include "platform/ui/x11/resource_dpi.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

namespace ui::x11 {

namespace {
constexpr int DefaultDpi = 96;
constexpr double LowestDpi = 32, HighestDpi = 1000;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

int ResourceDpi(const char* resources) {
  if (resources == nullptr) return DefaultDpi;
  std::istringstream lines(resources);
  int dpi = DefaultDpi;
  // The last entry wins, as in the resource database.
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string value = Trimmed(line.substr(colon + 1));
    // Read without the locale, which may want a decimal comma.
    double parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // Parsing must use up the whole value, so "96dpi" is refused. The range test is negated so
    // that NaN, which fails both comparisons, is refused too.
    if (error != std::errc() || end != value.data() + value.size() ||
        !(parsed >= LowestDpi && parsed <= HighestDpi)) {
      continue;
    }
    dpi = static_cast<int>(std::lround(parsed));
  }
  return dpi;
}

}  // namespace ui::x11
