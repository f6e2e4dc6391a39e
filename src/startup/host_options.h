#pragma once

#include <string>
#include <vector>

// The options by which X screen-saver hosts hand the show a window, anywhere among the
// arguments (argument 0 excluded), with two dashes or one: "--root" draws on the saver's root
// window (the host's own window when it names one), "--window-id ID" into window ID. Only in
// the show role (RunMode 3): sets HostedShow and HostedShowWindow, and forgets
// PreviousForeground, as the host decides what is active after the show.
void ParseHostOptions(const std::vector<std::string>& args);
// The same for the running process.
void ParseHostOptions();
