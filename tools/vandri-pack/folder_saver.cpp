/*
 * Builds a saver's settings document and its list of embedded files from a picture folder and an
 * optional music folder, and edits single settings in such a document. Both folders are walked
 * first, then each file gets a unique name that goes into the file list and, as a key, into the
 * document. The two must agree, because the packer derives the key of an embedded item from its
 * name. ApplySetting works on document text alone, so it serves documents read from disk as well.
 */
#include "folder_saver.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "media/folder_pictures.h"
#include "platform/os/files.h"
#include "settings/ini_file.h"
#include "settings_catalogue.h"
#include "util/strings.h"

namespace {

constexpr int EffectCount = 172;
// The starting folder counts as depth 0, so songs are taken from it and from up to 16 levels below
// it. The limit also guarantees that the recursion ends.
constexpr int MaxMusicDepth = 16;
constexpr std::size_t MaxSongs = 10000;

// Goes by the extension alone, in any letter case; the file is not opened.
bool IsMusicName(const std::string& name) {
  static const char* const extensions[] = {".MP3",  ".MP2", ".MP1", ".WAV",  ".OGG", ".OGA",
                                           ".FLAC", ".WMA", ".MID", ".MIDI", ".M4A", ".OPUS"};
  const std::string extension = UpperCase(ExtractFileExt(name));
  return std::any_of(std::begin(extensions), std::end(extensions),
                     [&](const char* e) { return extension == e; });
}

// Polls the walk, waiting with a limit of 100 ms a round, until it reports that it has finished.
std::vector<std::string> ListPictures(const std::string& folder) {
  FolderPictures walk(folder);
  std::vector<std::string> found;
  while (!walk.Finished()) {
    walk.WaitForFirst(std::chrono::milliseconds(100));
    walk.TakeFound(found);
  }
  // Collects what was found after the loop's last take; without it those pictures would be
  // missing.
  walk.TakeFound(found);
  return found;
}

// Songs in the same order as pictures: a folder's own, then its subfolders'.
void ListMusic(const std::string& folder, int depth, std::vector<std::string>& songs) {
  std::vector<std::string> files, subfolders;
  for (const os::DirEntry& entry : os::ListDirectory(folder)) {
    // A leading dot marks hidden files and folders, and also covers "." and "..", which would send
    // the recursion round in circles.
    if (entry.Name.empty() || entry.Name[0] == '.') continue;
    if (entry.IsDirectory) {
      subfolders.push_back(entry.Name);
    } else if (IsMusicName(entry.Name)) {
      files.push_back(folder + "/" + entry.Name);
    }
  }
  // Sorting makes the order independent of how the system lists a folder. It compares bytes, so
  // "10.mp3" comes before "2.mp3" and "B.mp3" before "a.mp3".
  std::sort(files.begin(), files.end());
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& file : files) {
    // The vector is shared by the whole recursion, so the limit counts songs of all folders
    // together; songs beyond it are dropped without an error.
    if (songs.size() < MaxSongs) songs.push_back(file);
  }
  if (depth >= MaxMusicDepth) return;
  for (const std::string& sub : subfolders) ListMusic(folder + "/" + sub, depth + 1, songs);
}

// A name no other embedded file has (letter case aside), safe as a document key: "beach.jpg",
// then "beach (2).jpg"; a leading ";" or "[" would read as a comment or a section.
std::string UniqueName(const std::string& path, std::map<std::string, int>& taken) {
  // In a key "**" stands for "=", so a "**" that is really part of the file name has to go, or it
  // could not be told apart.
  std::string name = ReplaceAll(ExtractFileName(path), "**", "__");
  if (name.front() == ';' || name.front() == '[') name = "_" + name;
  std::string candidate = name;
  const std::string extension = ExtractFileExt(name);
  const std::string stem = name.substr(0, name.size() - extension.size());
  // For a second "beach.jpg", stem "beach" and extension ".jpg" give "beach (2).jpg"; a third
  // finds that taken too and becomes "beach (3).jpg". Names are compared in upper case, as the
  // packer also rejects items that differ in case only.
  for (int n = 2; taken.count(UpperCase(candidate)); ++n) {
    candidate = stem + " (" + std::to_string(n) + ")" + extension;
  }
  taken[UpperCase(candidate)] = 1;
  return candidate;
}

// Yields "1,2," and so on up to "172,": numbering starts at 1 and the last number has its comma
// too.
std::string AllEffects() {
  std::string list;
  for (int style = 1; style <= EffectCount; ++style) list += std::to_string(style) + ",";
  return list;
}

}  // namespace

// Each failure returns before the saver is touched, so the caller's object is unchanged then. An
// empty musicFolder means no music, and a music folder without songs is no error.
bool MakeFolderSaver(const std::string& picturesFolder, const std::string& musicFolder,
                     const std::string& title, FolderSaver& saver, std::string& error) {
  if (!os::DirectoryExists(picturesFolder)) {
    error = "--pictures " + picturesFolder + " is not a folder";
    return false;
  }
  if (!musicFolder.empty() && !os::DirectoryExists(musicFolder)) {
    error = "--music " + musicFolder + " is not a folder";
    return false;
  }
  const std::vector<std::string> pictures = ListPictures(picturesFolder);
  if (pictures.empty()) {
    error = "--pictures " + picturesFolder + " holds no picture the saver can show";
    return false;
  }
  std::vector<std::string> songs;
  if (!musicFolder.empty()) ListMusic(musicFolder, 0, songs);

  TIniFile document;
  document.WriteString("Set", "ScrName", title);
  document.WriteInteger("Set", "ImageInterval", 5);
  document.WriteString("Set", "useeffects", AllEffects());
  document.WriteInteger("Set", "ImageSequence", 1);
  document.WriteInteger("Caption", "Position", 0);
  // One map serves pictures and songs, since all embedded items share a single set of names in the
  // package.
  std::map<std::string, int> taken;
  saver.Files.clear();
  // A file "a=b.jpg" is embedded as "a=b.jpg" but listed under the key "a**b.jpg", because an "="
  // in the key would end it early. The packer applies the same replacement when it records the
  // item's position.
  auto add = [&](const std::string& path, const char* section) {
    const std::string name = UniqueName(path, taken);
    saver.Files.push_back({path, true, name});
    document.WriteBool(section, ReplaceAll(name, "=", "**"), true);
  };
  for (const std::string& picture : pictures) add(picture, "Pictures");
  for (const std::string& song : songs) add(song, "Music");
  saver.Document = document.Text();
  return true;
}

bool ApplySetting(std::string& text, const std::string& assignment, std::string& error) {
  // Splits at the first "=", so the value may hold more of them: "ScrName=a=b" sets ScrName to
  // "a=b", and "ScrName=" sets it to an empty text.
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) {
    error = "--set " + assignment + ": expected KEY=VALUE";
    return false;
  }
  const std::optional<SettingEntry> entry = FindSetting(assignment.substr(0, equals));
  if (!entry) {
    error = "--set " + assignment + ": the saver has no setting " + assignment.substr(0, equals) +
            " (vandri-pack --print-settings lists them)";
    return false;
  }
  // The text is replaced only here, after the checks, so a refused assignment leaves it as it was.
  // The value itself is not checked; main runs CheckSettingsDocument once all assignments are in.
  TIniFile document;
  document.LoadFromText(text);
  document.WriteString(entry->Section, entry->Key, assignment.substr(equals + 1));
  text = document.Text();
  return true;
}
