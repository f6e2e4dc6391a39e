#include "startup/load_saver.h"

#include "media/media_list.h"
#include "media/saver_paths.h"
#include "package/package.h"
#include "settings/saver_setting.h"
#include "settings/user_preferences.h"
#include "util/random.h"

namespace {

constexpr std::uint8_t IntelligentRandom = 2;

void ShuffleWhenAsked(TStringList& list, std::uint8_t sequence) {
  if (sequence == IntelligentRandom) ShuffleList(list);
}

}  // namespace

void LoadSaver() {
  Randomize();
  InitSaverPaths();
  ReadSettings();
  if (PackagePresent) ReadUserPreferences();
  LoadMediaList("Pictures", SaverSetting.PictureList);
  LoadMediaList("Music", SaverSetting.MusicList);
  LoadMediaList("Flash", SaverSetting.FlashList);
  LoadMediaList("Video", SaverSetting.VideoList);
  LoadMediaList("Web", SaverSetting.WebList);
  // After the registry preferences, so a sequence chosen by the user decides.
  ShuffleWhenAsked(SaverSetting.PictureList, SaverSetting.ImageSequence);
  ShuffleWhenAsked(SaverSetting.FlashList, SaverSetting.FlashSequence);
  ShuffleWhenAsked(SaverSetting.VideoList, SaverSetting.VideoSequence);
  ShuffleWhenAsked(SaverSetting.WebList, SaverSetting.WebSequence);
}
