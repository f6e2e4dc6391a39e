// The show's tick to the first composed frame of its transition, with 24-megapixel JPEGs in a
// 1920 x 1080 window: the median over a sequence of pictures, once loading each picture during
// the interval before its tick and once loading it at the tick, in the same run. The mark is
// 20 ms with the loading ahead. Needs a display of at least 1920 x 1080.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "settings/saver_setting.h"
#include "show/run_vandriscreen.h"
#include "synthetic_photo.h"
#include "util/random.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kPhotos = 4;
constexpr int kTicks = 9;
constexpr double kMarkMs = 20;
// What the show gives a picture ahead: its interval on screen, here the default of 3 seconds.
constexpr auto kInterval = std::chrono::seconds(3);

class PhotoFolder {
 public:
  PhotoFolder() {
    char name[] = "/tmp/vandri-tick-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = name;
    for (int i = 0; i < kPhotos; ++i) {
      paths_.push_back(folder_ + "/photo" + std::to_string(i + 1) + ".jpg");
      WriteSyntheticPhoto(paths_.back(), kPhotoWidth, kPhotoHeight, i * 60);
    }
  }
  ~PhotoFolder() {
    for (const std::string& path : paths_) std::remove(path.c_str());
    rmdir(folder_.c_str());
  }
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::string folder_;
  std::vector<std::string> paths_;
};

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Milliseconds from each tick to its first frame: composed in the frame bitmap, and painted on
// the window. The first tick is left out: it comes 100 ms after the show starts, before any
// interval.
struct Samples {
  std::vector<double> Composed;
  std::vector<double> Painted;
};

Samples RunShow(ui::Form& window, bool ahead) {
  std::unique_ptr<TVandriscreen> display;
  TRunVandriscreen driver(window, display, false, 1, false, false);
  driver.LoadAhead = ahead;
  // The transitions run in a loop on this thread: the tick returns when its transition ended.
  display->SetThreaded(false);
  std::optional<Clock::time_point> composed, painted;
  display->OnAfterNewFrame = [&composed](TCustomVandriscreen&, const raster::Bitmap24&,
                                         raster::Bitmap24&) {
    if (!composed) composed = Clock::now();
  };
  // Progress is reported once the frame has been painted.
  display->OnProgress = [&painted](TCustomVandriscreen&) {
    if (!painted) painted = Clock::now();
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Samples samples;
  for (int tick = 0; tick <= kTicks; ++tick) {
    composed.reset();
    painted.reset();
    const Clock::time_point start = Clock::now();
    driver.TimerTick();
    // A picture not loaded ahead is decoded on a worker; the loop finishes the tick.
    while (driver.Loading()) ui::Application::Instance().HandleMessage(10);
    if (!composed || !painted) throw std::runtime_error("a tick composed no frame");
    if (tick > 0) {
      samples.Composed.push_back(Ms(start, *composed));
      samples.Painted.push_back(Ms(start, *painted));
    }
    std::this_thread::sleep_for(kInterval);
  }
  driver.IntervalTimer.SetEnabled(false);
  return samples;
}

std::string Joined(const std::vector<double>& samples) {
  std::string text;
  for (double ms : samples) text += (text.empty() ? "" : ", ") + std::to_string(std::lround(ms));
  return text;
}

}  // namespace

int main() {
  ui::Application& app = ui::Application::Instance();
  if (!app.Available()) {
    std::fprintf(stderr, "tick_to_frame: no display\n");
    return 2;
  }
  const PhotoFolder photos;
  SaverSetting.PictureList = photos.Paths();
  SaverSetting.ImageSequence = 0;
  SaverSetting.useeffects = ParseStyleList("3,");
  SaverSetting.EffectSpeed2 = 1;
  SettingsIni = std::make_unique<TIniFile>();
  Randomize();

  ui::Form window;
  window.Create();
  window.SetBounds({0, 0, 1920, 1080});
  window.Show();
  const Samples with = RunShow(window, true);
  const Samples without = RunShow(window, false);
  window.Close();

  const double withMs = Median(with.Composed);
  const std::string verdict =
      withMs <= kMarkMs
          ? "within the 20 ms mark"
          : "MISSES the 20 ms mark by " + std::to_string(std::lround(withMs - kMarkMs)) + " ms";
  std::printf(
      "Tick to first composed frame (24-megapixel JPEGs, 1920x1080 window, 3 s interval), median "
      "of %d ticks: %.1f ms loading ahead (%s), %.1f ms loading at the tick (%s) -- %s\n",
      kTicks, withMs, Joined(with.Composed).c_str(), Median(without.Composed),
      Joined(without.Composed).c_str(), verdict.c_str());
  std::printf(
      "Tick to that frame painted on the window: %.1f ms loading ahead, %.1f ms at the tick\n",
      Median(with.Painted), Median(without.Painted));
  return 0;
}
