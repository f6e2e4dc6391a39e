#pragma once

// Settings, user preferences and media lists, in their order, after the package is open.
void LoadSaver();
