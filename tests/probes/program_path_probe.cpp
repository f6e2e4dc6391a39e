// Prints the path the saver layer sees for the running program, for tests that start it under
// other names.
#include <cstdio>

#include "platform/os/system.h"

int main() {
  std::printf("%s\n", os::ProgramPath().c_str());
  return 0;
}
