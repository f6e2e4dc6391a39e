// Reads raw 16-bit little-endian stereo PCM at 44100 Hz from standard input and prints what
// sounds in it, one line per run: "A SECONDS" for a 440 Hz tone, "B SECONDS" for 880 Hz, "-" for
// silence and "?" for anything else. Each 10 ms of the left channel is told by its loudness and
// its count of zero crossings (440 Hz crosses about 9 times, 880 Hz about 18 times).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Window = Rate / 100;
constexpr double SilentRms = 300;

char Kind(const std::vector<std::int16_t>& left) {
  double energy = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    energy += static_cast<double>(left[i]) * left[i];
    if (i > 0 && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
  }
  if (std::sqrt(energy / left.size()) < SilentRms) return '-';
  if (crossings >= 7 && crossings <= 11) return 'A';
  if (crossings >= 15 && crossings <= 20) return 'B';
  return '?';
}

}  // namespace

int main() {
  std::vector<std::int16_t> left;
  std::int16_t frame[2];
  char current = 0;
  int windows = 0;
  auto flush = [&] {
    if (windows > 0) std::printf("%c %.2f\n", current, windows / 100.0);
  };
  while (std::fread(frame, sizeof frame, 1, stdin) == 1) {
    left.push_back(frame[0]);
    if (left.size() < Window) continue;
    const char kind = Kind(left);
    left.clear();
    if (kind != current) {
      flush();
      current = kind;
      windows = 0;
    }
    ++windows;
  }
  flush();
  return 0;
}
