/*
 * Holds the expected pixels and the helpers that the decoder tests compare against. A test loads a
 * file through FixturePath or ReadFixture, decodes it, builds the wanted colour with Rgb or
 * OnBackground and hands both colours to ColorNear. Colours travel as 0x00BBGGRR, with red in the
 * low byte.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/raster/bitmap24.h"
#include "support/source_dir.h"

// The pictures the fixtures were made from (see fixtures/make_fixtures.sh).
inline constexpr int kPatternWidth = 5, kPatternHeight = 3;
// Row by row from the top: pixel (x, y) is entry y * 5 + x, so (2, 1) is entry 7, magenta.
inline constexpr std::array<std::array<int, 3>, 15> kPattern = {{
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0},
    {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 128, 128}, {10, 20, 30},
    {200, 100, 50}, {50, 100, 200}, {60, 180, 75}, {250, 240, 230}, {90, 60, 30}}};
inline constexpr int kAlphaWidth = 3, kAlphaHeight = 2;
inline constexpr std::array<std::array<int, 4>, 6> kAlpha = {{
    {255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128},
    {255, 255, 255, 255}, {0, 0, 0, 0}, {10, 200, 30, 64}}};

inline std::string FixturePath(const std::string& name) {
  return SourceDir() + "/tests/platform/codecs/fixtures/" + name;
}

inline std::string ReadFixture(const std::string& name) {
  // A file that cannot be opened yields an empty string and no error, so a caller has to test for
  // empty.
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline raster::Color Rgb(int r, int g, int b) {
  return static_cast<raster::Color>(r | (g << 8) | (b << 16));
}

// The colour straight RGBA gives on a background, worked out in floating point.
inline raster::Color OnBackground(const std::array<int, 4>& rgba, raster::Color background) {
  // {0, 0, 255, 128} on 0x00336699 gives 76, 51, 153; adding 0.5 makes the cast round to nearest
  // instead of down.
  auto mix = [&](int c, int bg) {
    return static_cast<int>(c * (rgba[3] / 255.0) + bg * (1 - rgba[3] / 255.0) + 0.5);
  };
  return Rgb(mix(rgba[0], raster::RedOf(background)), mix(rgba[1], raster::GreenOf(background)),
             mix(rgba[2], raster::BlueOf(background)));
}

inline ::testing::AssertionResult ColorNear(raster::Color got, raster::Color want, int tolerance) {
  const int dr = std::abs(raster::RedOf(got) - raster::RedOf(want));
  const int dg = std::abs(raster::GreenOf(got) - raster::GreenOf(want));
  const int db = std::abs(raster::BlueOf(got) - raster::BlueOf(want));
  if (dr <= tolerance && dg <= tolerance && db <= tolerance) return ::testing::AssertionSuccess();
  char text[80];
  std::snprintf(text, sizeof text, "got %06X, want %06X (0x00BBGGRR)", got, want);
  return ::testing::AssertionFailure() << text;
}
