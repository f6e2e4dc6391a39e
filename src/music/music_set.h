#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The playlist state of the music: resolved names, the order rules, and the entry last handed
// to a player.
struct TMyMusicSet {
  std::unique_ptr<std::vector<std::string>> Playlist;  // created by the first SetPlaylist
  bool RandomOrder = false;
  bool LoopPlay = false;
  std::string CurrentFile;         // empty when none
  std::int32_t CurrentIndex = -1;  // index of CurrentFile in Playlist; -1 when none
  std::int32_t PlayedCount = -1;   // random picks since SetPlaylist, minus one
};

extern TMyMusicSet MusicSet;

void SetPlaylist(const std::vector<std::string>& list, bool random, bool loop);
// Moves CurrentFile to the next entry by the order rules; empty when the music has ended.
void NextPlaylistEntry();
