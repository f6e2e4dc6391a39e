#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/saver_setting.h"
#include "settings/style_list.h"

// Settings given on the command line (or by an X screen-saver host's options dialog) for one
// run of the show: they override the settings document and the user's preferences for that
// run and are never stored.
struct ShowOptions {
  std::optional<std::int32_t> Interval;  // ImageInterval, seconds
  std::optional<std::int32_t> Speed;     // EffectSpeed2, 1..5
  std::optional<StyleSet> Effects;       // useeffects
  std::optional<std::uint8_t> Order;     // ImageSequence
  std::optional<bool> Captions;          // file names as captions
  bool Steer = false;                    // SteeringKeys on
  std::string Folder;                    // the pictures of this folder instead of the list
  bool FrameRate = false;                // --fps, -fps: the frame-rate readout over the show
  bool Help = false;
};

enum class ShowOptionsResult { Run, Help, Refused };

// Reads the options anywhere among the arguments (argument 0 excluded); the role argument, its
// handle and the host's --root / --window-id pass untouched. Refused, with a message in error,
// for an unknown option or a value out of range.
ShowOptionsResult ParseShowOptions(const std::vector<std::string>& args, ShowOptions& options,
                                   std::string& error);

// The given options over the settings model (the folder is the media lists' business).
void ApplyShowOptions(const ShowOptions& options, TSaverSetting& setting);

// The options of this run, read by start-up.
extern ShowOptions GivenShowOptions;

extern const char* const ShowOptionsUsage;
