#include "music/mpeg_error.h"

#include <array>

namespace {

constexpr std::array<const char*, 6> Messages = {
    "MPEG library not loaded", "Internal decoder error",       "Incorrect mode",
    "Input stream error",      "Input stream is non-seekable", "Output device failure",
};

}  // namespace

std::string MPEGErrorMessage(int code) {
  if (code >= 0 && code < static_cast<int>(Messages.size())) return Messages[code];
  if (code == UnnamedStreamCode) return "Can't play non-specified stream";
  // A library newer than the table: keep the code readable rather than inventing a meaning.
  return "MPEG decoder error " + std::to_string(code);
}

TMPEGError MPEGErrorOfCode(int code) {
  return TMPEGError(MPEGErrorMessage(code), static_cast<std::uint8_t>(code));
}
