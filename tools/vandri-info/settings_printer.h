#pragma once

#include <ostream>

#include "settings/saver_setting.h"

// Every field of the settings model but the lists, one "name = value" line each.
void PrintSettings(std::ostream& out, const TSaverSetting& settings);
void PrintList(std::ostream& out, const char* name, const TStringList& list);
