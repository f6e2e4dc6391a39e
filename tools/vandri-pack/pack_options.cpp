/*
 * Reads the packer's command line into PackOptions and fills in what was left out. Parsing stops
 * early for help and for printing settings; otherwise the combination of options is checked once
 * all are read, so their order does not matter there. Defaults come last, because the document's
 * name depends on the other options and the library paths on the packer's own folder.
 */
#include "pack_options.h"

#include <filesystem>

#include "platform/os/system.h"

namespace {

// The runtime and decoder library built with the packer lie at a fixed place from it in the build
// folder; an installed packer finds them in the library folder beside its own.
std::string BesidePacker(const std::filesystem::path& packerFolder, const char* built) {
  const std::filesystem::path inBuild = (packerFolder / built).lexically_normal();
  // Only the file name of the build path is kept: for a packer in "/usr/bin" this looks in
  // "/usr/lib/vandrisaver".
  const std::filesystem::path installed =
      (packerFolder / ".." / "lib" / "vandrisaver" / inBuild.filename()).lexically_normal();
  std::error_code failure;
  // The installed file is chosen only when the build file is absent and the installed one exists.
  // With neither present the build path is returned, and a later error names it. The error_code
  // overloads keep a failed lookup from throwing.
  if (!std::filesystem::exists(inBuild, failure) && std::filesystem::exists(installed, failure)) {
    return installed.string();
  }
  return inBuild.string();
}

}  // namespace

// RELEASE_RUNTIME and DECODER_LIBRARY are joined to the neighbouring literals, so the build must
// define both as quoted strings.
const char* const PackUsage =
    "usage: vandri-pack --out FILE --pictures DIR [--music DIR] [--set KEY=VALUE]...\n"
    "       vandri-pack --out FILE --settings FILE [--set KEY=VALUE]... [--name NAME]\n"
    "                   [--archive FILE]... [--embed FILE]... [--embed-zip FILE]...\n"
    "       vandri-pack --print-settings\n"
    "  (both forms also take [--runtime FILE] [--mpegdll FILE])\n"
    "  --pictures   embed every picture of DIR and its subfolders and write the settings\n"
    "               document: 5 s a picture, all transitions, a random picture each time,\n"
    "               no captions\n"
    "  --music      embed every song of DIR (mp3 wav ogg flac wma mid m4a opus) as music\n"
    "  --set        change one setting: KEY=VALUE, or SECTION.KEY=VALUE (Caption.Position=3)\n"
    "  --print-settings  print a settings document with every key, its default and a comment\n"
    "  --runtime    the saver runtime to copy (default: the release runtime built with this\n"
    "               packer, " RELEASE_RUNTIME
    " from its folder)\n"
    "  --out        the saver file to write\n"
    "  --settings   the settings document (INI); unknown keys and values out of range are\n"
    "               reported as warnings\n"
    "  --name       its name inside the package (default: its file name)\n"
    "  --archive    a small file for the package archive, unpacked beside the document\n"
    "  --embed      a file embedded as it is, extracted when first needed\n"
    "  --embed-zip  a file embedded inside a ZIP archive of its own\n"
    "  --mpegdll    the MPEG decoder library a saver with music carries as MPEGDLL.DLL\n"
    "               (default: the one built with this packer, " DECODER_LIBRARY
    " from its\n"
    "               folder); embedded whenever given\n"
    "  --help       print this text\n"
    "A picture or song is shown or played when the settings document lists it, e.g. a line\n"
    "beach.jpg=1 in its [Pictures] section or song.mp3=1 in [Music].\n";

// Options that take one value keep the last one given, while --set, --archive, --embed and
// --embed-zip collect theirs in order.
bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Returns before the required options are checked, so it works without --out. An error in an
    // earlier option is still reported first.
    if (option == "--help" || option == "-h") {
      options.Help = true;
      return true;
    }
    if (option == "--print-settings") {
      options.PrintSettings = true;
      return true;
    }
    // Every option past this point takes a value. The test comes before the name is looked at, so
    // an unknown option at the end is reported as needing a value.
    if (i + 1 >= argc) {
      error = option + " needs a value";
      return false;
    }
    // The next argument is taken whatever it looks like, even when it starts with "--", and the
    // loop index moves past it.
    std::string value = argv[++i];
    if (option == "--runtime") {
      options.Runtime = value;
    } else if (option == "--out") {
      options.Out = value;
    } else if (option == "--settings") {
      options.Settings = value;
    } else if (option == "--pictures") {
      options.PicturesFolder = value;
    } else if (option == "--music") {
      options.MusicFolder = value;
    } else if (option == "--set") {
      options.Assignments.push_back(value);
    } else if (option == "--name") {
      options.Name = value;
    } else if (option == "--archive") {
      options.ArchiveFiles.push_back(value);
    } else if (option == "--embed") {
      // The empty name makes the packer use the file's own.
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
  // The two emptiness tests are equal both when neither --settings nor --pictures is given and
  // when both are, so exactly one of them passes.
  if (options.Out.empty() || options.Settings.empty() == options.PicturesFolder.empty()) {
    error = "--out and one of --settings and --pictures are required";
    return false;
  }
  if (!options.MusicFolder.empty() && options.PicturesFolder.empty()) {
    error = "--music goes with --pictures; a settings document lists its music itself";
    return false;
  }
  std::filesystem::path packerFolder = std::filesystem::path(os::ProgramPath()).parent_path();
  if (options.Runtime.empty()) options.Runtime = BesidePacker(packerFolder, RELEASE_RUNTIME);
  // MpegLibraryGiven stays false for this default, which lets the packer embed the library only
  // when the document lists music.
  if (options.MpegLibrary.empty()) {
    options.MpegLibrary = BesidePacker(packerFolder, DECODER_LIBRARY);
  }
  // With "--out out/beach.scr" and --pictures the name becomes "beach.ini"; with "--settings
  // cfg/my.ini" it is "my.ini".
  if (options.Name.empty()) {
    // A written document takes the saver's name.
    const std::filesystem::path named = options.Settings.empty()
                                            ? std::filesystem::path(options.Out).stem() += ".ini"
                                            : std::filesystem::path(options.Settings).filename();
    options.Name = named.filename().string();
  }
  return true;
}
