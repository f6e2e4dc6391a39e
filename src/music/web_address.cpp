/*
 * Compares an uppercased copy with uppercase prefixes, so the scheme must open the address;
 * leading blanks are not trimmed.
 */
#include "music/web_address.h"

#include <array>

#include "util/strings.h"

namespace {

constexpr std::array<const char*, 2> PlayableSchemes = {"HTTP://", "HTTPS://"};

}  // namespace

bool IsPlayableWebAddress(const std::string& url) {
  const std::string upper = UpperCase(url);
  for (const char* scheme : PlayableSchemes) {
    if (StartsWith(upper, scheme)) return true;
  }
  return false;
}
