// Preparing a 24-megapixel photo for a 1920 x 1080 window (load, fit, place, caption) beside
// libjpeg-turbo's own decode of the same file at the same scale, measured in the same run. The
// mark is 1.3x: preparing may cost little more than decoding.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "synthetic_photo.h"
#include "transition/picture_loading.h"
#include "transition/picture_preparation.h"

namespace {

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr WindowSize kWindow{1920, 1080};
constexpr double kMark = 1.3;
constexpr int kSamples = 7;

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// Processor time, not wall time: both sides run on one thread, and on a shared machine the
// wall clock mostly measures the neighbours.
template <typename Work>
double MedianSeconds(Work work) {
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) {
    const std::clock_t start = std::clock();
    work();
    samples.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  return Median(samples);
}

// The photo, written once per run and removed at exit.
class Photo {
 public:
  Photo() {
    char name[] = "/tmp/vandri-bench-XXXXXX.jpg";
    const int fd = mkstemps(name, 4);
    if (fd < 0) throw std::runtime_error("no temporary file for the benchmark photo");
    close(fd);
    path_ = name;
    Write();
  }
  ~Photo() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  void Write() const { WriteSyntheticPhoto(path_, kPhotoWidth, kPhotoHeight); }

  std::string path_;
};

const Photo& ThePhoto() {
  static const Photo photo;
  return photo;
}

// libjpeg-turbo on its own: the file read into memory and decoded to 24-bit rows, as the
// loader asks for them.
void DecodeWithLibjpeg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
  std::vector<JSAMPLE> pixels(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  benchmark::DoNotOptimize(pixels.data());
}

double DecodeSeconds() {
  static const double seconds = MedianSeconds([] { DecodeWithLibjpeg(ThePhoto().Path()); });
  return seconds;
}

void BM_DecodeWithLibjpeg(benchmark::State& state) {
  for (auto _ : state) DecodeWithLibjpeg(ThePhoto().Path());
  state.counters["median_cpu_ms"] = DecodeSeconds() * 1e3;
}
BENCHMARK(BM_DecodeWithLibjpeg)->Iterations(kSamples)->Unit(benchmark::kMillisecond);

void BM_PreparePhotoForWindow(benchmark::State& state) {
  TPicturePreparation preparation;
  preparation.CaptionText = "Sunset over the bay";
  preparation.CaptionPosition = 3;
  preparation.CaptionFont.Name = "DejaVu Sans";
  preparation.CaptionFont.Size = 20;
  preparation.CaptionFont.Color = 0xFFFFFF;
  // As the show prepares it: loaded and fitted on a worker, then placed and captioned.
  const auto prepare = [&preparation] {
    std::optional<raster::Bitmap24> fitted =
        LoadFittedPicture(0, ThePhoto().Path(), kWindow, preparation.SizeMode);
    if (!fitted) throw std::runtime_error("the benchmark photo did not load");
    benchmark::DoNotOptimize(FinishPreparation(preparation, std::move(*fitted), kWindow, 0));
  };
  for (auto _ : state) prepare();
  const double median = MedianSeconds(prepare);
  const double ratio = median / DecodeSeconds();
  state.counters["median_cpu_ms"] = median * 1e3;
  state.counters["decode_cpu_ms"] = DecodeSeconds() * 1e3;
  state.counters["ratio"] = ratio;
  if (ratio > kMark)
    state.SetLabel("MISSES the 1.3x mark by " + std::to_string(ratio - kMark).substr(0, 4) + "x");
}
BENCHMARK(BM_PreparePhotoForWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
