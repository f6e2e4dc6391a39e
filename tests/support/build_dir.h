#pragma once

#include <string>

// The build folder holding the programs under test: $VANDRI_BINARY_DIR when ctest sets it,
// else the folder above the running test binary (build/tests/unit_tests). Kept out of the
// compiled code so that objects do not differ between checkouts.
std::string BuildDir();
