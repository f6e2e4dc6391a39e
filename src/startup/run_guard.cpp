/*
 * Turns an exception from the body into a message and exit code 1, and cleans the working folder
 * on either path.
 */
#include "startup/run_guard.h"

#include <exception>
#include <iostream>

#include "util/work_folder.h"

int RunWithCleanUp(const std::function<void()>& body) {
  int exitCode = 0;
  try {
    body();
  } catch (const std::exception& error) {
    std::cerr << "Stopped: " << error.what() << "\n";
    exitCode = 1;
  } catch (...) {
    std::cerr << "Stopped by an unexpected error\n";
    exitCode = 1;
  }
  CleanWorkFolder();
  return exitCode;
}
