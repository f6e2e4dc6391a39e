#include "music/music_player.h"

#include "media/media_list.h"
#include "music/mpeg_player.h"
#include "music/music_set.h"
#include "music/platform_players.h"
#include "music/player_choice.h"
#include "music/real_media_name.h"
#include "music/skipped_entries.h"
#include "music/web_address.h"
#include "package/embedded.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "settings/saver_setting.h"
#include "util/guarded.h"
#include "util/random.h"
#include "util/strings.h"

std::unique_ptr<TMPEGPlayer> MpegPlayer;
std::function<void()> PlayEndHandler = [] { PlayTrack(); };
std::function<void()> NotifyHandler = [] {};
std::function<void()> WebEndHandler = [] { PlayTrack(); };
std::int32_t PackageTrackIndex = -1;
std::string MpegLibraryFolder;

namespace {

constexpr int MpegTimerFreqMs = 1000;
constexpr int PlayerModePlaying = 3;

void StartPlainMusic(TStringList& list) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!ResolveMediaItem(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  SetPlaylist(list, SaverSetting.RandomMusic, SaverSetting.LoopMusic);
  PlayTrack();
}

// Hands CurrentFile to its player. False when it is a web address that cannot play here: the
// caller skips it.
bool PlayCurrentFile() {
  const std::string& file = MusicSet.CurrentFile;
  if (file.find("://") != std::string::npos) {
    if (!IsPlayableWebAddress(file)) return false;
    return IsRealMediaName(file) ? PlayByRealAudio(file) : PlayByMediaPlayer(file);
  }
  // Only a regular file: opening a pipe or a device could hold the window thread for good.
  if (!file.empty() && os::IsRegularFile(file)) {
    if (UpperCase(ExtractFileExt(file)) == ".MP3" && !UseMciForMp3) {
      PlayByMpeg(file);
    } else {
      PlayByMci(file);
    }
  }
  return true;
}

bool PlayNamedTrack(const std::string& name) {
  MusicSet.CurrentFile = name;
  if (MusicSet.Playlist) MusicSet.Playlist->clear();
  return PlayCurrentFile();
}

// Moves PackageTrackIndex on by the order rules; -1 when the music has ended.
void NextPackageTrack(std::int32_t count) {
  if (SaverSetting.RandomMusic) {
    // Random picks never end, whatever LoopMusic says.
    Randomize();
    PackageTrackIndex = Random(count);
  } else if (++PackageTrackIndex >= count) {
    PackageTrackIndex = SaverSetting.LoopMusic ? 0 : -1;
  }
}

void StartPackagedMusic(const TStringList& list) {
  MpegLibraryFolder = EnsureMpegLibrary();
  // The end of every track comes back here for the next item.
  PlayEndHandler = [] { StartMusic(); };
  NotifyHandler = [] { StartMusic(); };
  WebEndHandler = [] { StartMusic(); };
  const auto count = static_cast<std::int32_t>(list.size());
  SkippedEntries skipped(list.size());
  bool played = false;
  do {
    NextPackageTrack(count);
    if (PackageTrackIndex == -1) return;
    std::string item = list[PackageTrackIndex];
    // An item that cannot be used starts nothing, so no end follows: the music ends here.
    if (!ResolveMediaItem(item)) return;
    played = true;
    Guarded([&] { played = PlayNamedTrack(item); });
  } while (!played && skipped.MayGoOn(PackageTrackIndex));
}

}  // namespace

void StartMusic() {
  TStringList& list = SaverSetting.MusicList;
  if (!SaverSetting.PlayMusic || list.empty()) return;
  Guarded([&] {
    StopMusic();
    if (PackagePresent) {
      StartPackagedMusic(list);
    } else {
      StartPlainMusic(list);
    }
  });
}

void StopMusic() {
  Guarded([] {
    StopMpeg();
    StopMci();
    MediaPlayerControl.reset();
    RealAudioControl.reset();
  });
  MusicSet.CurrentFile.clear();
}

void PlayTrack() {
  Guarded([] {
    SkippedEntries skipped(MusicSet.Playlist ? MusicSet.Playlist->size() : 0);
    do {
      NextPlaylistEntry();
    } while (!PlayCurrentFile() && skipped.MayGoOn(MusicSet.CurrentIndex));
  });
}

void PlayTrack(const std::string& name) {
  Guarded([&] { PlayNamedTrack(name); });
}

void PlayByMpeg(const std::string& file) {
  Guarded([&] {
    if (!MpegPlayer) {
      MpegPlayer = std::make_unique<TMPEGPlayer>();
      TMPEGPlayer& player = *MpegPlayer;
      player.Seekable = false;
      player.FromStream = false;
      player.SetPlayerPriority(TPlayPriority::Normal);
      player.UseTimer = true;
      player.SetTimerFreq(MpegTimerFreqMs);
      player.AutoPlay = false;
      player.SetOutputDevice(TOutputDevice::wavemapper);
      player.StartPos = 0;
      player.EndPos = 0;
      // A packaged saver loads the library it carries, and no other.
      player.PathToDLL = PackagePresent ? MpegLibraryFolder : std::string();
      player.OnPlayEnd = [handler = PlayEndHandler](TMPEGPlayer&) {
        if (handler) handler();
      };
      // Loaded once: a library that fails here, or a packaged saver without one, leaves every
      // later MP3 silent.
      if (!PackagePresent || !MpegLibraryFolder.empty()) Guarded([&] { player.LoadDecoder(); });
    }
    MpegPlayer->SetStreamName(file);
    MpegPlayer->OpenStream();
    MpegPlayer->PlayStream();
  });
}

void StopMpeg() {
  Guarded([] {
    if (!MpegPlayer || MpegPlayer->GetPlayerMode() != PlayerModePlaying) return;
    MpegPlayer->StopStream();
    MpegPlayer->CloseStream();
  });
}

void FinalizeMusic() {
  Guarded([] {
    MpegPlayer.reset();
    MciPlayer.reset();
    MediaPlayerControl.reset();
    RealAudioControl.reset();
  });
  // The poll timer goes while the window system it belongs to is still there, not among the
  // static objects at exit.
  MusicPollTimer.reset();
  MusicSet.CurrentFile.clear();
}
