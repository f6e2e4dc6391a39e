// Prints what a saver file carries and, with --extract, writes it all into a folder.
#include <filesystem>
#include <iostream>

#include "extract_folder.h"
#include "saver_report.h"

namespace fs = std::filesystem;

namespace {

const char* const InfoUsage =
    "usage: vandri-info SAVER [--extract DIR [--force]]\n"
    "  prints the package, settings, media lists and embedded items of a saver file\n"
    "  --extract  also writes the settings document, archive members and embedded items to DIR\n"
    "  --force    lets --extract replace files that DIR already holds\n"
    "  --help     print this text\n";

}  // namespace

int main(int argc, char** argv) {
  std::string saver;
  std::string extractTo;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << InfoUsage;
      return 0;
    }
    if (arg == "--extract" && i + 1 < argc) {
      extractTo = argv[++i];
    } else if (arg == "--force") {
      force = true;
    } else if (saver.empty() && arg.rfind("--", 0) != 0) {
      saver = arg;
    } else {
      saver.clear();
      break;
    }
  }
  if (saver.empty() || (force && extractTo.empty())) {
    std::cerr << InfoUsage;
    return 2;
  }
  if (!fs::is_regular_file(saver)) {
    std::cerr << "vandri-info: " << saver << " is not a file\n";
    return 1;
  }
  std::error_code failure;
  fs::path target = extractTo.empty() ? fs::temp_directory_path(failure) : fs::path(extractTo);
  if (!extractTo.empty()) fs::create_directories(target, failure);
  // Everything is unpacked into a private folder first: only what the saver really carries
  // reaches DIR, and only once it is known not to replace anything there.
  fs::path scratch = fs::is_directory(target, failure) ? MakeScratchFolder(target) : fs::path();
  if (scratch.empty()) {
    std::cerr << "vandri-info: cannot use a folder to unpack into\n";
    return 1;
  }
  ReportSaver(std::cout, saver, (fs::absolute(scratch) / "").string(), !extractTo.empty());
  std::string error;
  bool moved = extractTo.empty() || MoveIntoFolder(scratch, target, force, error);
  fs::remove_all(scratch, failure);
  if (!moved) {
    std::cerr << "vandri-info: " << error << "\n";
    return 1;
  }
  return 0;
}
