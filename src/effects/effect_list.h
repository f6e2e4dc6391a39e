#pragma once

#include <array>
#include <cstdint>

#include "platform/raster/bitmap24.h"

// A transition style: 0 shows the new picture at once, 1..172 are the catalogue's effects.
using TShowStyle = std::uint8_t;

inline constexpr int kLastStyle = 172;
// From this style on the catalogue draws the frame through the entry's procedure.
inline constexpr int kFirstCatalogueStyle = 128;

// Draws the frame of a catalogue style into Screen: the picture's W x H pixels, the extents X
// and Y reached at Progress (0 < Progress < 100).
using TEffectProc = void (*)(raster::Bitmap24& Screen, const raster::Bitmap24& Picture, int W,
                             int H, int X, int Y, int Progress);

struct TEffect {
  const char* Name;
  TEffectProc Proc;  // used for the catalogue styles only; the composer draws the others itself
};

// Entry s - 1 belongs to style s.
extern const std::array<TEffect, kLastStyle> EffectList;
