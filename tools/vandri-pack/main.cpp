// Appends a package (settings document, archive, embedded items) to a copy of the runtime.
#include <iostream>

#include "pack_options.h"
#include "packer.h"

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
  if (!PackSaver(options, error)) {
    std::cerr << "vandri-pack: " << error << "\n";
    return 1;
  }
  std::cout << "packed " << options.Out << "\n";
  return 0;
}
