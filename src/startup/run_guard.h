#pragma once

#include <functional>

// Runs the body of the program and then empties the working folder, however the body ends: a
// failed allocation or any other exception must not leave unpacked files behind. Returns the
// exit code: 0, or 1 when the body ended by an exception (said on standard error).
int RunWithCleanUp(const std::function<void()>& body);
