#include <cstdlib>

#include "mpegdll/output.h"

namespace mpegdll {

// A machine without sound can still be listened to: its music goes to a file, one track after
// the other.
std::unique_ptr<Output> OpenSystemOutput() {
  const char* value = std::getenv("MPEGDLL_OUTPUT");
  std::string choice = value != nullptr ? value : "";
  const std::string filePrefix = "file:";
  if (choice.rfind(filePrefix, 0) == 0) {
    return OpenPcmFileOutput(choice.substr(filePrefix.size()), true);
  }
  return OpenDeviceOutput(choice);
}

}  // namespace mpegdll
