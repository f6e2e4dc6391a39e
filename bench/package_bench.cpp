// Start-up cost of a packaged saver: finding the package, unpacking its archive and loading
// the settings and lists, with 1000 list items and 300 MB of embedded items in the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "media/media_list.h"
#include "media/saver_paths.h"
#include "package/embedded.h"
#include "package/package.h"
#include "settings/saver_setting.h"
#include "startup/load_saver.h"
#include "util/work_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int ListItems = 1000;
constexpr int EmbeddedItems = 3;
constexpr std::uintmax_t EmbeddedItemSize = 100u * 1024 * 1024;

// Resident memory of this process in MB.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The saver, made once per run in a private folder that every environment variable of the
// code under test points into.
class BenchSaver {
 public:
  BenchSaver() {
    std::string pattern = (fs::temp_directory_path() / "vandri-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
      setenv(name, root_.c_str(), 1);
    }
    fs::create_directory(root_ / "work");
    WorkFolder = (root_ / "work" / "").string();

    std::ofstream settings(root_ / "saver.ini", std::ios::binary);
    settings << "[Set]\nImageInterval=5\nImageSequence=2\n[Pictures]\n";
    for (int i = 0; i < ListItems; ++i) settings << "C:\\Photos\\picture" << i << ".jpg=1\n";
    settings << "[Music]\n";
    for (int i = 0; i < EmbeddedItems; ++i) settings << "item" << i << ".bin=1\n";
    settings.close();
    fs::path runtime = root_ / "runtime";
    std::ofstream(runtime, std::ios::binary) << std::string(2'000'000, 'R');
    std::string command = std::string(VANDRI_BINARY_DIR) + "/tools/vandri-pack --runtime " +
                          runtime.string() + " --out " + Saver() + " --settings " +
                          (root_ / "saver.ini").string();
    for (int i = 0; i < EmbeddedItems; ++i) {
      fs::path item = root_ / ("item" + std::to_string(i) + ".bin");
      std::ofstream(item, std::ios::binary).close();
      fs::resize_file(item, EmbeddedItemSize);  // sparse: quick to make
      command += " --embed " + item.string();
    }
    command += " >/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
  }
  ~BenchSaver() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string Saver() const { return (root_ / "saver.scr").string(); }

 private:
  fs::path root_;
};

const BenchSaver& TheSaver() {
  static const BenchSaver saver;
  return saver;
}

void BM_PackagedStartUp(benchmark::State& state) {
  const std::string saver = TheSaver().Saver();
  for (auto _ : state) {
    OpenPackageFile(saver);
    SettingsIni.reset();
    LoadSaver();
    benchmark::DoNotOptimize(SaverSetting.PictureList.data());
  }
  if (SaverSetting.PictureList.size() != ListItems) state.SkipWithError("list not loaded");
  state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_PackagedStartUp)->Unit(benchmark::kMillisecond);

// Extracting one 100 MB item: streamed, so resident memory stays flat.
void BM_ExtractEmbeddedItem(benchmark::State& state) {
  OpenPackageFile(TheSaver().Saver());
  SettingsIni = std::make_unique<TIniFile>(SettingsFileName);
  for (auto _ : state) ExtractEmbeddedItem("item0.bin", WorkFolder + "item0.bin", "");
  if (fs::file_size(WorkFolder + "item0.bin") != EmbeddedItemSize) {
    state.SkipWithError("item not extracted");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * EmbeddedItemSize));
  state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_ExtractEmbeddedItem)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
