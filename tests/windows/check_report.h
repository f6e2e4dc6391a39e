#pragma once

// What the check programs the Windows smoke test runs under wine share: one line per check,
// counted for the summary line each program prints last, and a wait that serves the window
// thread's loop.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/ui/application.h"

inline int passed = 0;
inline int failed = 0;

inline void Check(const std::string& name, bool ok, const std::string& detail = "") {
  if (ok) {
    ++passed;
    std::printf("PASS %s\n", name.c_str());
  } else {
    ++failed;
    std::printf("FAIL %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  }
  std::fflush(stdout);
}

// Runs the window thread's loop until done() or the time is up; whether done() came true.
inline bool RunLoopUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::Application::Instance().HandleMessage(20);
  }
  return true;
}
