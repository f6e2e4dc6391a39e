#pragma once

#include <bitset>
#include <string>

// Style numbers 0..175; bit n is style n.
using StyleSet = std::bitset<176>;

// Numbers of a comma list; a number counts only when a "," follows it.
StyleSet ParseStyleList(const std::string& text);
