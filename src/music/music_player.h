#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TMPEGPlayer;

// The background music of the show: which item plays next, which player takes it, and how
// it all stops. No operation here raises; a failure simply ends the music.

// Created by the first local MP3 file, kept until FinalizeMusic.
extern std::unique_ptr<TMPEGPlayer> MpegPlayer;
// What the MPEG player's OnPlayEnd and the MCI player's OnNotify receive when each is created:
// the next playlist entry and nothing at first; StartMusic for a packaged saver.
extern std::function<void()> PlayEndHandler;
extern std::function<void()> NotifyHandler;
// What the poll timer calls when a web address's track ends: the next playlist entry at first,
// StartMusic for a packaged saver, so its list goes on in its order as with the other players.
extern std::function<void()> WebEndHandler;
// Index into MusicList of the item a packaged saver started last; -1 before the first.
extern std::int32_t PackageTrackIndex;
// Where a packaged saver's own MPEG library lies; empty when it carries none.
extern std::string MpegLibraryFolder;

void StartMusic();
void StopMusic();
// Plays the given file or address, or with none the next playlist entry. A web address that
// cannot play here (not http or https, or no player control for it) is skipped: the next entry
// plays instead, until every entry of the list has failed.
void PlayTrack();
void PlayTrack(const std::string& name);
void PlayByMpeg(const std::string& file);
void StopMpeg();
// The end of the program: frees every player, in the order they came into the music, and the
// poll timer.
void FinalizeMusic();
