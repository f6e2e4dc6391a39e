// Appends a package (settings document, archive, embedded items) to a copy of the runtime.
#include <filesystem>
#include <iostream>

#include "folder_saver.h"
#include "pack_options.h"
#include "packer.h"
#include "platform/os/files.h"
#include "settings_catalogue.h"

namespace {

// The document to pack: written from the folders, or the one given, with the --set changes.
bool ComposeDocument(PackOptions& options, std::string& error) {
  std::string document;
  if (!options.PicturesFolder.empty()) {
    FolderSaver saver;
    const std::string title = std::filesystem::path(options.Out).stem().string();
    if (!MakeFolderSaver(options.PicturesFolder, options.MusicFolder, title, saver, error)) {
      return false;
    }
    document = saver.Document;
    options.Embedded.insert(options.Embedded.end(), saver.Files.begin(), saver.Files.end());
  } else if (!os::ReadFileBytes(options.Settings, document)) {
    error = "cannot read the settings document " + options.Settings;
    return false;
  }
  for (const std::string& assignment : options.Assignments) {
    if (!ApplySetting(document, assignment, error)) return false;
  }
  // The saver applies its own rules to what it cannot use; the user should know beforehand.
  for (const std::string& warning : CheckSettingsDocument(document)) {
    std::cerr << "vandri-pack: warning: " << warning << "\n";
  }
  options.Document = document;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PackOptions options;
  std::string error;
  if (!ParsePackOptions(argc, argv, options, error)) {
    std::cerr << "vandri-pack: " << error << "\n" << PackUsage;
    return 2;
  }
  if (options.Help) {
    std::cout << PackUsage;
    return 0;
  }
  if (options.PrintSettings) {
    std::cout << DefaultSettingsDocument();
    return 0;
  }
  if (!ComposeDocument(options, error) || !PackSaver(options, error)) {
    std::cerr << "vandri-pack: " << error << "\n";
    return 1;
  }
  std::cout << "packed " << options.Out << "\n";
  return 0;
}
