// The text form of the registry stand-in: every store it reads, it writes back so that it
// reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/posix/registry_store.h"
#include "scratch_folder.h"

using os::posix::RegistryStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string written = RegistryStore::Parse(text).Serialize();
  RegistryStore reread = RegistryStore::Parse(written);
  if (reread.Serialize() != written) Broken("a written store reads back differently");
  return 0;
}
