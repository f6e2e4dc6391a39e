#pragma once

#include <string>

// The folder of pictures a user of an X screen-saver host has chosen for the host's own image
// savers: the imageDirectory of ~/.xscreensaver when it names a folder, else the desktop's
// pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures). Empty when none of
// them exists.
std::string HostPictureFolder();
