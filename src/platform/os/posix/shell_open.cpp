/*
 * Hands an address to xdg-open, which is found through PATH and started directly with the address
 * as its single argument. The scheme and control character tests come first, and a true result
 * means that the opener started, not that it showed the address.
 */
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <thread>

#include "platform/os/system.h"

extern char** environ;

namespace os {

namespace {

bool HasAllowedScheme(const std::string& address) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    std::size_t length = std::string(scheme).size();
    if (address.size() > length && ::strncasecmp(address.c_str(), scheme, length) == 0) return true;
  }
  return false;
}

bool HasControlCharacter(const std::string& address) {
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

bool ShellOpen(const std::string& address) {
  if (!HasAllowedScheme(address) || HasControlCharacter(address)) return false;
  std::string program = "xdg-open";
  // argv needs writable strings, hence the local copies.
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may outlive the caller's interest; reap it in the background so no zombie stays.
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace os
