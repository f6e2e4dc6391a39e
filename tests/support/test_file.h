#pragma once

#include <string>

// Writes bytes to a file named `name` in a folder of this test process's own and returns its
// path. ctest runs tests of one program side by side, so a name shared between processes would
// let one test read the file another has just written.
std::string WriteTestFile(const std::string& name, const std::string& bytes);
