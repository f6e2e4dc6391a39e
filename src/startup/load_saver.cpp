#include "startup/load_saver.h"

#include "media/folder_show.h"
#include "media/host_picture_folder.h"
#include "media/media_list.h"
#include "media/saver_paths.h"
#include "package/package.h"
#include "settings/saver_setting.h"
#include "settings/user_preferences.h"
#include "startup/show_options.h"
#include "util/random.h"
#include "util/run_state.h"

namespace {

constexpr std::uint8_t IntelligentRandom = 2;
constexpr std::int32_t ShowMode = 3;
constexpr std::int32_t PreviewMode = 4;

void ShuffleWhenAsked(TStringList& list, std::uint8_t sequence) {
  if (sequence == IntelligentRandom) ShuffleList(list);
}

// The folder whose pictures the show takes instead of its list: the one given, or, for a host's
// show of a saver that brings no pictures, the one the user chose for the host.
std::string ShowFolder() {
  if (!GivenShowOptions.Folder.empty()) return GivenShowOptions.Folder;
  if (HostedShow && !PackagePresent && SaverSetting.PictureList.empty()) {
    return HostPictureFolder();
  }
  return "";
}

}  // namespace

void LoadSaver() {
  Randomize();
  InitSaverPaths();
  ReadSettings();
  if (PackagePresent) ReadUserPreferences();
  // Only a show takes the options of its run: the settings dialog would store them.
  const bool showing = RunMode == ShowMode || RunMode == PreviewMode || DirectRun;
  if (showing) ApplyShowOptions(GivenShowOptions, SaverSetting);
  LoadMediaList("Pictures", SaverSetting.PictureList);
  LoadMediaList("Music", SaverSetting.MusicList);
  LoadMediaList("Flash", SaverSetting.FlashList);
  LoadMediaList("Video", SaverSetting.VideoList);
  LoadMediaList("Web", SaverSetting.WebList);
  if (showing) {
    const std::string folder = ShowFolder();
    if (!folder.empty()) StartFolderShow(folder, SaverSetting.PictureList);
  }
  // After the registry preferences, so a sequence chosen by the user decides.
  ShuffleWhenAsked(SaverSetting.PictureList, SaverSetting.ImageSequence);
  ShuffleWhenAsked(SaverSetting.FlashList, SaverSetting.FlashSequence);
  ShuffleWhenAsked(SaverSetting.VideoList, SaverSetting.VideoSequence);
  ShuffleWhenAsked(SaverSetting.WebList, SaverSetting.WebSequence);
}
