#include "pack_options.h"

#include <filesystem>

#include "platform/os/system.h"

const char* const PackUsage =
    "usage: vandri-pack --out FILE --settings FILE [--runtime FILE] [--name NAME]\n"
    "                   [--archive FILE]... [--embed FILE]... [--embed-zip FILE]...\n"
    "                   [--mpegdll FILE]\n"
    "  --runtime    the saver runtime to copy (default: the release runtime built with this\n"
    "               packer, " RELEASE_RUNTIME " from its folder)\n"
    "  --out        the saver file to write\n"
    "  --settings   the settings document (INI)\n"
    "  --name       its name inside the package (default: its file name)\n"
    "  --archive    a small file for the package archive, unpacked beside the document\n"
    "  --embed      a file embedded as it is, extracted when first needed\n"
    "  --embed-zip  a file embedded inside a ZIP archive of its own\n"
    "  --mpegdll    the MPEG decoder library a saver with music carries as MPEGDLL.DLL\n"
    "               (default: the one built with this packer, " DECODER_LIBRARY " from its\n"
    "               folder); embedded whenever given\n"
    "  --help       print this text\n"
    "A picture or song is shown or played when the settings document lists it, e.g. a line\n"
    "beach.jpg=1 in its [Pictures] section or song.mp3=1 in [Music].\n";

bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      options.Help = true;
      return true;
    }
    if (i + 1 >= argc) {
      error = option + " needs a value";
      return false;
    }
    std::string value = argv[++i];
    if (option == "--runtime") {
      options.Runtime = value;
    } else if (option == "--out") {
      options.Out = value;
    } else if (option == "--settings") {
      options.Settings = value;
    } else if (option == "--name") {
      options.Name = value;
    } else if (option == "--archive") {
      options.ArchiveFiles.push_back(value);
    } else if (option == "--embed") {
      options.Embedded.push_back({value, true, ""});
    } else if (option == "--embed-zip") {
      options.Embedded.push_back({value, false, ""});
    } else if (option == "--mpegdll") {
      options.MpegLibrary = value;
      options.MpegLibraryGiven = true;
    } else {
      error = "unknown option " + option;
      return false;
    }
  }
  if (options.Out.empty() || options.Settings.empty()) {
    error = "--out and --settings are required";
    return false;
  }
  std::filesystem::path packerFolder = std::filesystem::path(os::ProgramPath()).parent_path();
  if (options.Runtime.empty()) {
    options.Runtime = (packerFolder / RELEASE_RUNTIME).lexically_normal().string();
  }
  if (options.MpegLibrary.empty()) {
    options.MpegLibrary = (packerFolder / DECODER_LIBRARY).lexically_normal().string();
  }
  if (options.Name.empty()) {
    options.Name = std::filesystem::path(options.Settings).filename().string();
  }
  return true;
}
