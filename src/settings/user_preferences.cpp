/*
 * Lays a user's registry choices over the settings model and stores them back. Tables pair a
 * registry value's name with a model field; Store and ValueOf convert between the 32-bit number
 * and the field's type, and ReadGroup and WriteGroup apply them to a whole table. Reading takes
 * the exit values and then the group for the current ContentKind, while writing stores the exit
 * and the image values. Both work on SaverSetting, so ReadSettings must have filled it before the
 * preferences are read.
 */
#include "settings/user_preferences.h"

#include <cstdint>
#include <memory>
#include <span>
#include <variant>

#include "platform/os/registry.h"
#include "platform/os/system.h"
#include "settings/saver_setting.h"
#include "settings/setting_field.h"
#include "util/run_state.h"
#include "util/strings.h"

namespace {

// Every preference is a 32-bit number in the registry.
using NumberField = std::variant<bool TSaverSetting::*, std::uint8_t TSaverSetting::*,
                                 std::int32_t TSaverSetting::*, TColor TSaverSetting::*>;

// One registry value and the field it stands for. Inverted has an effect on bool fields only.
struct Preference {
  // The registry name, which need not match the field's: MouseMoveExit fills MouseMove.
  const char* Name;
  NumberField Field;
  bool Inverted = false;  // the value holds the field's opposite
};

// Read and written whatever the ContentKind.
const Preference ExitValues[] = {
    {"MouseMoveExit", &TSaverSetting::MouseMove},
    {"MousePressExit", &TSaverSetting::MousePress},
    {"KeyboardPressExit", &TSaverSetting::KeyboardPress},
    {"ShowCursor", &TSaverSetting::ShowCursor},
    {"OnlyEscKeyExit", &TSaverSetting::OnlyEscKeyExit},
};

// The image values are also the ones the settings dialog writes.
const Preference ImageValues[] = {
    {"BackgroundColor", &TSaverSetting::BackgroundColor},
    {"ImageInterval", &TSaverSetting::ImageInterval},
    {"ImageSize", &TSaverSetting::ImageSize},
    {"ImageSequence", &TSaverSetting::ImageSequence},
    {"EffectSpeed2", &TSaverSetting::EffectSpeed2},
    {"PlayMusic", &TSaverSetting::PlayMusic},
    {"CaptionForceHide", &TSaverSetting::ForceHide, true},
};

// Read only, like the video and web groups: WriteUserPreferences does not store them.
const Preference FlashValues[] = {
    {"FlashSequence", &TSaverSetting::FlashSequence},
    {"FlashSize", &TSaverSetting::FlashSize},
    {"FlashQuality", &TSaverSetting::FlashQuality},
    {"FlashColor", &TSaverSetting::FlashColor},
    {"FlashDownloadTime", &TSaverSetting::FlashDownloadTime},
    {"FlashMute", &TSaverSetting::FlashMute},
};

const Preference VideoValues[] = {
    {"VideoSequence", &TSaverSetting::VideoSequence},
    {"VideoSize", &TSaverSetting::VideoSize},
    {"VideoMute", &TSaverSetting::VideoMute},
    {"VideoDownloadTime", &TSaverSetting::VideoDownloadTime},
    {"VideoShowStatus", &TSaverSetting::VideoShowStatus},
};

// PlayMusic is the same registry value as in ImageValues, so the choice stored with the image
// values also holds for web content.
const Preference WebValues[] = {
    {"WebSequence", &TSaverSetting::WebSequence},
    {"WebInterval", &TSaverSetting::WebInterval},
    {"WebOffline", &TSaverSetting::WebOffline},
    {"WebHideScrollBar", &TSaverSetting::WebHideScrollBar},
    {"WebFlatBorder", &TSaverSetting::WebFlatBorder},
    {"WebStopPopup", &TSaverSetting::WebStopPopup},
    {"WebShowStatus", &TSaverSetting::WebShowStatus},
    {"WebLastPage", &TSaverSetting::WebLastPage},
    {"PlayMusic", &TSaverSetting::PlayMusic},
};

// The values read for each ContentKind (0 image, 1 Flash, 2 video, 3 web).
std::span<const Preference> ContentValues(std::uint8_t kind) {
  switch (kind) {
    case 0:
      return ImageValues;
    case 1:
      return FlashValues;
    case 2:
      return VideoValues;
    case 3:
      return WebValues;
    // An unknown kind gives an empty group; ReadGroup then reads nothing and the model keeps its
    // values.
    default:
      return {};
  }
}

// For a bool, any number but 0 counts as true, and Inverted then flips it: CaptionForceHide = 1
// gives (true) != true, so ForceHide becomes false.
void Store(const Preference& preference, std::uint32_t value, TSaverSetting& model) {
  std::visit(
      Overloaded{
          [&](bool TSaverSetting::*field) { model.*field = (value != 0) != preference.Inverted; },
          // An 8-bit field keeps the low 8 bits.
          [&](std::uint8_t TSaverSetting::*field) {
            model.*field = static_cast<std::uint8_t>(value);
          },
          [&](std::int32_t TSaverSetting::*field) {
            // Brings back a negative number written by ValueOf: 0xFFFFFFFF becomes -1.
            model.*field = static_cast<std::int32_t>(value);
          },
          [&](TColor TSaverSetting::*field) { model.*field = value; },
      },
      preference.Field);
}

// The reverse of Store; the two must change together. With ForceHide false and Inverted true,
// false != true holds and 1 is written, which Store turns back into false.
std::uint32_t ValueOf(const Preference& preference, const TSaverSetting& model) {
  return std::visit(
      Overloaded{
          [&](bool TSaverSetting::*field) -> std::uint32_t {
            return (model.*field != preference.Inverted) ? 1 : 0;
          },
          [&](std::uint8_t TSaverSetting::*field) -> std::uint32_t { return model.*field; },
          [&](std::int32_t TSaverSetting::*field) -> std::uint32_t {
            return static_cast<std::uint32_t>(model.*field);
          },
          [&](TColor TSaverSetting::*field) -> std::uint32_t { return model.*field; },
      },
      preference.Field);
}

// False when a value of another type stops the reading.
bool ReadGroup(os::RegistryKey& key, std::span<const Preference> values, TSaverSetting& model) {
  for (const Preference& preference : values) {
    // A missing value is no error: the field keeps what the settings document gave it.
    if (key.ValueType(preference.Name) == os::RegistryValueType::Missing) continue;
    std::uint32_t value = 0;
    // Fields stored earlier in the loop keep their new values; nothing is rolled back.
    if (!key.ReadDword(preference.Name, value)) return false;
    Store(preference, value, model);
  }
  return true;
}

// Stops at the first failed write; values written before it remain in the registry.
bool WriteGroup(os::RegistryKey& key, std::span<const Preference> values,
                const TSaverSetting& model) {
  for (const Preference& preference : values) {
    if (!key.WriteDword(preference.Name, ValueOf(preference, model))) return false;
  }
  return true;
}

}  // namespace

std::string UserPreferencesKey() { return UserPreferencesKey(os::ProgramPath()); }

// Only the file name counts, so copies in different folders share one key, while a renamed saver
// gets a new one: C:\Savers\Demo.scr gives a key ending in \Demo.scr.
std::string UserPreferencesKey(const std::string& saverPath) {
  return "\\Software\\Vandrisoft\\" + ExtractFileName(saverPath);
}

void ReadUserPreferences() {
  std::unique_ptr<os::RegistryKey> key = os::OpenRegistryKey(UserPreferencesKey(), false);
  // Without a key the settings document's values stand.
  if (!key) return;
  // A value of the wrong type among the exit values also keeps the content group from being read.
  if (ReadGroup(*key, ExitValues, SaverSetting)) {
    ReadGroup(*key, ContentValues(ContentKind), SaverSetting);
  }
}

bool WriteUserPreferences() {
  std::unique_ptr<os::RegistryKey> key = os::OpenRegistryKey(UserPreferencesKey(), true);
  // A key that cannot be made loses the user's choices: say so rather than close quietly.
  if (!key) return false;
  // The image values are not attempted once an exit value has failed, and true means that both
  // groups were written in full.
  return WriteGroup(*key, ExitValues, SaverSetting) && WriteGroup(*key, ImageValues, SaverSetting);
}
