// Every style's frames, pinned as checksums taken from the code as it drew before any of it was
// made faster: a faster way of drawing a style must give the same bytes.
//
// Regenerating entries (only when a style's pictures are meant to change):
//   VANDRI_REPIN_STYLES=146-149,34 build-test/tests/unit_tests --gtest_filter='*FramePins*'
// rewrites the lines of those styles in tests/effects/fixtures/frame_pins.txt and leaves every
// other line as it was; "all" rewrites the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "effects/compose_frame.h"
#include "effects/transition_seed.h"
#include "platform/raster/bitmap24.h"
#include "support/pixel_checksum.h"
#include "support/source_dir.h"
#include "util/random.h"

namespace {

constexpr const char* kFixture = "tests/effects/fixtures/frame_pins.txt";
constexpr int kSizes[][2] = {{64, 48}, {97, 61}, {117, 203}};
constexpr int kProgress[] = {1, 13, 37, 50, 63, 88, 99};
constexpr int kSteps[] = {4, 9};

std::uint32_t Hash(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// Noise over a slope that differs per channel and picture: no two pixels, rows or mirror
// images alike, so a pixel drawn from the wrong place or off by one in value changes the sum.
raster::Bitmap24 TexturedPicture(int w, int h, std::uint32_t salt) {
  raster::Bitmap24 picture(w, h);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = picture.Scanline(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t noise = Hash(salt ^ static_cast<std::uint32_t>((y * 4096 + x) * 3 + c));
        *p++ = static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c)) * 2 + (noise & 0x3F));
      }
  }
  return picture;
}

// "style WxH stepS fwd|rev p:checksum ..." for one style: a forward and a reverse run through
// the progress values on one screen, as the transition composes them, at each size and step.
std::vector<std::string> PinLines(int style) {
  std::vector<std::string> lines;
  for (const auto& size : kSizes) {
    const int w = size[0], h = size[1];
    const raster::Bitmap24 oldPicture = TexturedPicture(w, h, 0x01D);
    const raster::Bitmap24 newPicture = TexturedPicture(w, h, 0x2E7);
    for (int step : kSteps)
      for (bool reverse : {false, true}) {
        raster::Bitmap24 screen = oldPicture;
        std::ostringstream line;
        line << style << ' ' << w << 'x' << h << " step" << step << (reverse ? " rev" : " fwd");
        for (int i = 0; i < 7; ++i) {
          const int progress = kProgress[reverse ? 6 - i : i];
          SetTransitionSeed(0x5EED0000u + static_cast<std::uint32_t>(style));
          SetRandomState(0xC0FFEEu + static_cast<std::uint32_t>(style * 101 + progress));
          FrameContext frame{.Style = style,
                             .Progress = progress,
                             .Step = step,
                             .OldBitmap = oldPicture,
                             .NewBitmap = newPicture,
                             .ScreenBitmap = screen};
          ComposeFrame(frame);
          line << ' ' << progress << ':' << std::hex << PixelChecksum(screen) << std::dec;
        }
        lines.push_back(line.str());
      }
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The first word of a line, its style.
int StyleOf(const std::string& line) { return std::atoi(line.c_str()); }

// The first four words: style, size, step and direction.
std::string KeyOf(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  std::string key;
  for (std::size_t i = 0; i < 4 && i < words.size(); ++i) key += (i ? " " : "") + words[i];
  return key;
}

std::map<std::string, std::string> PinnedByKey() {
  std::map<std::string, std::string> pinned;
  std::istringstream in(ReadSourceFile(kFixture));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) pinned[KeyOf(line)] = line;
  return pinned;
}

// The styles named by VANDRI_REPIN_STYLES ("all", or numbers and ranges separated by commas).
std::set<int> RepinStyles() {
  std::set<int> styles;
  const char* text = std::getenv("VANDRI_REPIN_STYLES");
  if (!text) return styles;
  if (std::string(text) == "all") {
    for (int s = 1; s <= 172; ++s) styles.insert(s);
    return styles;
  }
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    const std::size_t dash = part.find('-');
    const int first = std::atoi(part.c_str());
    const int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
    for (int s = first; s <= last; ++s) styles.insert(s);
  }
  return styles;
}

void Repin(const std::set<int>& styles) {
  std::vector<std::string> kept;
  std::istringstream in(ReadSourceFile(kFixture));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && !styles.count(StyleOf(line))) kept.push_back(line);
  std::map<int, std::vector<std::string>> byStyle;
  for (const std::string& line : kept) byStyle[StyleOf(line)].push_back(line);
  for (int style : styles) byStyle[style] = PinLines(style);
  std::ofstream out(SourceDir() + "/" + kFixture, std::ios::trunc);
  for (const auto& [style, lines] : byStyle)
    for (const std::string& line : lines) out << line << '\n';
}

// The progress values at which a computed line differs from its pinned one.
std::string Differences(const std::string& pinned, const std::string& computed) {
  const std::vector<std::string> want = Words(pinned), got = Words(computed);
  if (want.size() != got.size()) return "a different number of frames";
  std::string differ;
  for (std::size_t i = 4; i < got.size(); ++i)
    if (want[i] != got[i]) differ += "progress " + got[i].substr(0, got[i].find(':')) + "; ";
  return differ;
}

class FramePins : public testing::TestWithParam<int> {};

// Styles in groups of twenty, so a failure names a few and the groups run side by side.
TEST_P(FramePins, EveryFrameAsPinned) {
  const std::set<int> repin = RepinStyles();
  const int first = GetParam(), last = std::min(first + 19, 172);
  if (!repin.empty()) {
    if (first == 1) Repin(repin);
    GTEST_SKIP() << "re-pinned";
  }
  const std::map<std::string, std::string> pinned = PinnedByKey();
  ASSERT_FALSE(pinned.empty()) << kFixture << " missing";
  for (int style = first; style <= last; ++style)
    for (const std::string& line : PinLines(style)) {
      const std::string key = KeyOf(line);
      const auto found = pinned.find(key);
      ASSERT_NE(found, pinned.end()) << "no pin for " << key;
      EXPECT_EQ(Differences(found->second, line), "") << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FramePins, testing::Range(1, 173, 20),
                         [](const testing::TestParamInfo<int>& info) {
                           return "From" + std::to_string(info.param);
                         });

}  // namespace
