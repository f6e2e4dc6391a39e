#include "media/media_list.h"

#include <unordered_map>
#include <utility>

#include "media/saver_paths.h"
#include "package/embedded.h"
#include "package/member_name.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "util/random.h"
#include "util/strings.h"
#include "util/work_folder.h"

namespace {

const char* const UrlPrefix = "(URL) ";
const char* const FavoritesPrefix = "(Favorites) ";
const char* const FilePrefix = "(File) ";
const char* const ResourcePrefix = "(Resource) ";
const char* const ExternalPrefix = "(External) ";
// A key cannot hold "=", so the builder stores every "=" of an item as "**".
const char* const StoredEquals = "**";

bool IsPackagedName(const std::string& name) {
  return StartsWith(name, ResourcePrefix) || StartsWith(name, ExternalPrefix);
}

bool EndsWithDelimiter(const std::string& item) {
  return EndsWith(item, "\\") || EndsWith(item, std::string(1, os::PathDelim()));
}

// Writes a "(Resource) " or "(External) " item into WorkFolder; it is never listed.
void ExtractPackagedName(std::string name) {
  StripPrefix(name, ResourcePrefix, true);
  StripPrefix(name, ExternalPrefix, true);
  const std::string target = ReplaceAll(name, StoredEquals, "=");
  // Only a bare name may be joined to WorkFolder: nothing may land outside it.
  if (!IsBareFileName(target)) return;
  try {
    ExtractEmbeddedItem(name, WorkFolder + target, "");
  } catch (...) {
    // A media file that cannot be extracted is simply missing later.
  }
}

bool PackageLookup(std::string& item, const std::string& storedName) {
  const std::string name = ExtractFileName(item);
  if (!IsBareFileName(name)) return false;
  item = WorkFolder + name;
  if (!os::FileExists(item)) {
    try {
      ExtractEmbeddedItem(storedName, item, "");
    } catch (...) {
      // Whether the file exists afterwards is the whole answer.
    }
  }
  if (!os::FileExists(item)) return false;
  os::ClearFileAttributes(item);
  return true;
}

// A path without a drive is a name for the sample folder; a path from the root here is
// already a place, so resolving a resolved item gives the same path again.
bool IsRelativeItem(const std::string& item) {
  return item.find(':') == std::string::npos && !os::IsRootedPath(item);
}

bool PlainLookup(std::string& item) {
  if (IsRelativeItem(item)) item = SubFolderOf(ProgramFolder, "sample") + item;
  if (os::FileExists(item)) return true;
  const std::string name = ExtractFileName(item);
  for (const std::string& candidate :
       {BuilderFolder + name, SubFolderOf(BuilderFolder, "sample") + name, ProgramFolder + name}) {
    if (os::FileExists(candidate)) {
      item = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

void LoadMediaList(const std::string& section, TStringList& list) {
  list.clear();
  if (!SettingsIni) return;
  const auto entries = SettingsIni->ReadSectionValues(section);
  // The first line of a key decides whether it is enabled; one pass keeps long lists fast.
  std::unordered_map<std::string, bool> enabled;
  for (const auto& [name, value] : entries) {
    int number = 0;
    enabled.try_emplace(UpperCase(name), !TryStrToInt(value, number) || number != 0);
  }
  for (const auto& [name, value] : entries) {
    if (!enabled[UpperCase(name)]) continue;
    if (IsPackagedName(name)) {
      if (PackagePresent) ExtractPackagedName(name);
    } else {
      list.push_back(name);
    }
  }
}

void ShuffleList(TStringList& list) {
  Randomize();
  // Position i takes an entry picked uniformly among the ones not placed yet; the picked one
  // swaps with the entry at i instead of leaving a gap, so the list is walked once. One draw per
  // entry, from n choices down to 1, as when entries were taken out one by one.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto pick = i + static_cast<std::size_t>(Random(static_cast<int>(count - i)));
    std::swap(list[i], list[pick]);
  }
}

bool ResolveMediaItem(std::string& item) {
  const std::string storedName = ExtractFileName(item);
  item = ReplaceAll(item, StoredEquals, "=");
  if (item.empty()) return false;

  if (item.find("://") != std::string::npos) {
    // A web address is used as it stands; nothing is fetched here.
    StripPrefix(item, UrlPrefix, true);
    return true;
  }
  if (EndsWithDelimiter(item)) {
    if (os::DirectoryExists(item)) return true;
    StripPrefix(item, FavoritesPrefix, true);
    return os::DirectoryExists(item);
  }
  if (StartsWith(item, UrlPrefix)) {
    StripPrefix(item, UrlPrefix, true);
    return os::FileExists(item);
  }
  if (StartsWith(item, FilePrefix)) {
    StripPrefix(item, FilePrefix, true);
    return PackagePresent ? PackageLookup(item, storedName) : os::FileExists(item);
  }
  if (IsPackagedName(item)) {
    // The item keeps its prefix; only the name after it has to exist.
    std::string name = item;
    const char* prefix = StartsWith(item, ResourcePrefix) ? ResourcePrefix : ExternalPrefix;
    return os::FileExists(StripPrefix(name, prefix, false));
  }
  return PackagePresent ? PackageLookup(item, storedName) : PlainLookup(item);
}

std::string StripPrefix(std::string& text, const std::string& prefix, bool replace) {
  if (!StartsWith(text, prefix)) return text;
  std::string rest = text.substr(prefix.size());
  if (replace) text = rest;
  return rest;
}
