// Prints what a saver file carries and, with --extract, writes it all into a folder.
#include <filesystem>
#include <iostream>
#include <random>

#include "saver_report.h"

namespace fs = std::filesystem;

namespace {

const char* const InfoUsage =
    "usage: vandri-info SAVER [--extract DIR]\n"
    "  prints the package, settings, media lists and embedded items of a saver file\n"
    "  --extract  also writes the settings document, archive members and embedded items to DIR\n"
    "  --help     print this text\n";

// A fresh private folder for what the package unpacks while it is only inspected.
fs::path MakeScratchFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path folder = fs::temp_directory_path() / ("vandri-info-" + std::to_string(random()));
    std::error_code failure;
    if (fs::create_directory(folder, failure)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, failure);
      return folder;
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string saver;
  std::string extractTo;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << InfoUsage;
      return 0;
    }
    if (arg == "--extract" && i + 1 < argc) {
      extractTo = argv[++i];
    } else if (saver.empty() && arg.rfind("--", 0) != 0) {
      saver = arg;
    } else {
      saver.clear();
      break;
    }
  }
  if (saver.empty()) {
    std::cerr << InfoUsage;
    return 2;
  }
  if (!fs::is_regular_file(saver)) {
    std::cerr << "vandri-info: " << saver << " is not a file\n";
    return 1;
  }
  std::error_code failure;
  fs::path folder = extractTo.empty() ? MakeScratchFolder() : fs::path(extractTo);
  if (folder.empty() || (fs::create_directories(folder, failure), !fs::is_directory(folder))) {
    std::cerr << "vandri-info: cannot use a folder to unpack into\n";
    return 1;
  }
  ReportSaver(std::cout, saver, (fs::absolute(folder) / "").string(), !extractTo.empty());
  if (extractTo.empty()) fs::remove_all(folder, failure);
  return 0;
}
