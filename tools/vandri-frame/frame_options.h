#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The frame renderer's command line:
//   vandri-frame --style N --progress P [--step S] [--seed V] OLD NEW OUT.png
//   vandri-frame --style N --progress all [--step S] [--seed V] OLD NEW OUT.gif
//   vandri-frame --list
struct FrameOptions {
  bool List = false;
  int Style = -1;
  int Progress = -1;  // -1: the whole transition
  int Step = 4;
  std::optional<std::uint32_t> Seed;
  std::string OldPath, NewPath, OutPath;
};

// The options, or an error message.
std::optional<FrameOptions> ParseFrameOptions(int argc, const char* const* argv,
                                              std::string& error);
