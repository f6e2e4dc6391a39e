#pragma once

#include <string>

#include "settings/saver_setting.h"

void LoadMediaList(const std::string& section, TStringList& list);
void ShuffleList(TStringList& list);
// Turns a stored item into a usable path or address in place; true when it can be used.
bool ResolveMediaItem(std::string& item);
// When text begins with prefix: the rest (stored into text with replace); else text unchanged.
std::string StripPrefix(std::string& text, const std::string& prefix, bool replace);
