/*
 * Keeps the single playlist and steps through it. SetPlaylist copies the list and rewinds the
 * position, then each NextPlaylistEntry leaves its choice in CurrentFile, empty once the order
 * rules end the music. Both work on the global MusicSet and take no lock.
 */
#include "music/music_set.h"

#include "util/random.h"

TMyMusicSet MusicSet;

void SetPlaylist(const std::vector<std::string>& list, bool random, bool loop) {
  if (!MusicSet.Playlist) MusicSet.Playlist = std::make_unique<std::vector<std::string>>();
  *MusicSet.Playlist = list;
  MusicSet.RandomOrder = random;
  MusicSet.LoopPlay = loop;
  Randomize();
  MusicSet.CurrentFile.clear();
  MusicSet.CurrentIndex = -1;
  MusicSet.PlayedCount = -1;
}

void NextPlaylistEntry() {
  TMyMusicSet& set = MusicSet;
  set.CurrentFile.clear();
  if (!set.Playlist || set.Playlist->empty()) return;
  const auto count = static_cast<std::int32_t>(set.Playlist->size());
  if (set.RandomOrder) {
    // PlayedCount starts at -1, so with 3 entries the picks see 0, 1 and 2; the fourth call sees 3
    // and ends.
    ++set.PlayedCount;
    // Without loop exactly count picks are made, repeats allowed, then the music ends.
    set.CurrentIndex = set.LoopPlay || set.PlayedCount < count ? Random(count) : -1;
  } else if (set.CurrentIndex == -1) {
    set.CurrentIndex = 0;
  } else if (++set.CurrentIndex >= count) {
    set.CurrentIndex = set.LoopPlay ? 0 : -1;
  }
  if (set.CurrentIndex != -1) {
    set.CurrentFile = (*set.Playlist)[set.CurrentIndex];
  } else {
    set.CurrentFile.clear();
    set.PlayedCount = -1;
  }
}
