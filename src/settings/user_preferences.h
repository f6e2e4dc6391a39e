#pragma once

#include <string>

// The registry key of this saver's user preferences: "\Software\Vandrisoft\" + file name.
std::string UserPreferencesKey();
// Lays the user's stored choices over SaverSetting (package mode only).
void ReadUserPreferences();
// Stores the dialog's choices. False when a value could not be written.
bool WriteUserPreferences();
