/*
 * Decides from the text of an address alone: a trimmed, lowercased copy is matched by its last
 * extension, then by the rtsp: prefix.
 */
#include "music/real_media_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<const char*, 11> RealMediaExtensions = {
    ".rm", ".ra", ".rmj", ".ram", ".rmm", ".smi", ".swf", ".smil", ".rp", ".rt", ".rtx"};

// Blanks and control characters at either end go.
std::string Trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

bool IsRealMediaName(const std::string& url) {
  std::string s = Trimmed(url);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t dot = s.rfind('.');
  const std::size_t slash = s.rfind('/');
  // A dot before the last slash belongs to a host or folder: in "x.rm/live" the .rm does not
  // count.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    // Everything after the dot takes part, so "a.rm?x=1" gives ".rm?x=1" and matches nothing.
    const std::string extension = s.substr(dot);
    for (const char* real : RealMediaExtensions) {
      if (extension == real) return true;
    }
  }
  return s.rfind("rtsp:", 0) == 0;
}
