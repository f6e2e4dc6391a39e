// Frame composition of every style against the memory floor: every frame costs at least a
// copy of the old picture and a copy of the new picture's part, so each style is set beside
// the time of two memcpys of the frame measured in the same run. The mark is 2.0x, 4.0x for
// the styles that compute every pixel (blends, pixelation, dissolves, channel mixes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "effects/compose_frame.h"
#include "effects/effect_list.h"
#include "effects/transition_seed.h"

namespace {

constexpr double kMark = 2.0;
constexpr double kPixelMark = 4.0;

bool IsPixelStyle(int style) {
  return (style >= 118 && style <= 122) || (style >= 168 && style <= 172);
}
constexpr int kFloorSamples = 60;

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct Pictures {
  raster::Bitmap24 oldPicture, newPicture, screen;
  explicit Pictures(int w, int h) : oldPicture(w, h), newPicture(w, h), screen(w, h) {
    oldPicture.Fill(0x204060);
    newPicture.Fill(0xC08040);
  }
};

Pictures& PicturesOf(int w, int h) {
  static std::map<std::pair<int, int>, Pictures> cache;
  return cache.try_emplace({w, h}, w, h).first->second;
}

// Median time of copying the frame's bytes twice, measured once per size and run.
double FloorSeconds(int w, int h) {
  static std::map<std::pair<int, int>, double> floors;
  const auto known = floors.find({w, h});
  if (known != floors.end()) return known->second;
  Pictures& p = PicturesOf(w, h);
  const std::size_t bytes = static_cast<std::size_t>(p.screen.Pitch()) * h;
  std::vector<double> samples;
  for (int i = 0; i < kFloorSamples; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(p.screen.Scanline(0), p.oldPicture.Scanline(0), bytes);
    std::memcpy(p.screen.Scanline(0), p.newPicture.Scanline(0), bytes);
    benchmark::ClobberMemory();
    samples.push_back(Seconds(std::chrono::steady_clock::now() - start));
  }
  return floors[{w, h}] = Median(samples);
}

void ComposeStyle(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  Pictures& p = PicturesOf(w, h);
  const double floor = FloorSeconds(w, h);
  std::vector<double> samples;
  int progress = 0;
  SetTransitionSeed(0x5EED0000u + static_cast<std::uint32_t>(style));
  for (auto _ : state) {
    progress = progress % 99 + 1;  // every geometry between the ends, in turn
    FrameContext frame{.Style = style,
                       .Progress = progress,
                       .OldBitmap = p.oldPicture,
                       .NewBitmap = p.newPicture,
                       .ScreenBitmap = p.screen};
    const auto start = std::chrono::steady_clock::now();
    ComposeFrame(frame);
    benchmark::ClobberMemory();
    samples.push_back(Seconds(std::chrono::steady_clock::now() - start));
  }
  const double median = Median(samples);
  const double ratio = median / floor;
  state.counters["median_ms"] = median * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio"] = ratio;
  const double mark = IsPixelStyle(style) ? kPixelMark : kMark;
  std::string label = EffectList[style - 1].Name;
  if (ratio > mark) {
    label += " -- MISSES the " + std::to_string(mark).substr(0, 3) + "x mark by " +
             std::to_string(ratio - mark).substr(0, 4) + "x";
  }
  state.SetLabel(label);
}

void AllStyles(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (int style = 1; style <= static_cast<int>(EffectList.size()); ++style)
      b->Args({style, w, h});
  }
}

BENCHMARK(ComposeStyle)
    ->ArgNames({"style", "w", "h"})
    ->Apply(AllStyles)
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
