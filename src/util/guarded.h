#pragma once

// Runs fn and reports whether it finished: any exception is dropped and answers false. For the
// parts of the program whose failures must stay silent, and for calls made on behalf of code
// that could not unwind an exception.
template <typename Fn>
bool Guarded(Fn fn) {
  try {
    fn();
    return true;
  } catch (...) {
    return false;
  }
}
