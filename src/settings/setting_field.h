#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "settings/saver_setting.h"

// One field of the settings model, by its type, so that reading and writing it can be a table.
using SettingField = std::variant<bool TSaverSetting::*, std::uint8_t TSaverSetting::*,
                                  std::int32_t TSaverSetting::*, TColor TSaverSetting::*,
                                  std::string TSaverSetting::*>;

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A key of the sections "Set" and "Caption" and the field it fills.
struct SettingKey {
  const char* Section;
  const char* Key;
  SettingField Field;
};

// Every such key in document order, useeffects excepted (a style list, not a field value).
std::span<const SettingKey> DocumentSettingKeys();
