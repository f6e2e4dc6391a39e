#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The one exception of the MPEG player: its message and the decoder library's error code
// (254 for a stream without a name, 0 for every failure of the component itself).
class TMPEGError : public std::runtime_error {
 public:
  TMPEGError(const std::string& message, std::uint8_t errorCode)
      : std::runtime_error(message), ErrorCode(errorCode) {}

  std::uint8_t ErrorCode;
};

constexpr std::uint8_t UnnamedStreamCode = 254;

// The message the player gives a decoder error code.
std::string MPEGErrorMessage(int code);
// TMPEGError with the message of the code; the code is kept in its one byte.
TMPEGError MPEGErrorOfCode(int code);
