#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/saver_setting.h"

// A show of the pictures of a folder instead of the saver's own list. The list starts with the
// pictures found first and grows while the folder is walked; each picture is an item that
// resolves to its own path with or without a package.

// Replaces the list with the first pictures found in the folder (waiting until one is found or
// the folder holds none) and keeps walking it in the background.
void StartFolderShow(const std::string& folder, TStringList& list);
// Adds the pictures found since the last call, on the window thread, without changing what the
// order has already given: appended in the walk's order, or, for the order shuffled once at
// start ("Intelligent Random", sequence 2), mixed at random among the pictures after
// currentIndex, which the current round has not shown yet.
void GrowPictureList(TStringList& list, int currentIndex, std::uint8_t sequence);
// The same for a given batch of found paths.
void AddFoundPictures(TStringList& list, std::vector<std::string>& found, int currentIndex,
                      std::uint8_t sequence);
// Ends the walk.
void EndFolderShow();

// The item under which the folder show lists a picture's full path.
std::string FolderPictureItem(const std::string& path);
