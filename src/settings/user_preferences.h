#pragma once

#include <string>

// The registry key of a saver's user preferences: "\Software\Vandrisoft\" + the saver file's
// name, extension included; without a path, the running saver's.
std::string UserPreferencesKey();
std::string UserPreferencesKey(const std::string& saverPath);
// Lays the user's stored choices over SaverSetting (package mode only).
void ReadUserPreferences();
// Stores the dialog's choices. False when a value could not be written.
bool WriteUserPreferences();
