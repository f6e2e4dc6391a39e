/*
 * Writes a saver as one file: the runtime, then the embedded items, then a header and an archive
 * that holds the settings document. The document has to come last because it records where each
 * item starts and ends, which is known only after the items are written. PackSaver runs the checks
 * on inputs, names and runtime before the output is opened, since opening it discards its old
 * content. The finished file is then searched once more to confirm that its header is the marker
 * found first.
 */
#include "packer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "layout_check.h"
#include "package/member_name.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "settings/ini_file.h"
#include "util/strings.h"
#include "zip_writer.h"

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;
// Positions are stored in the document as 32-bit integers, so no item may end beyond 2147483647.
constexpr std::int64_t MaxOffset = std::numeric_limits<std::int32_t>::max();

// Where an item landed, counted from the start of the saver file, with End one past its last byte.
// A 500-byte picture after a 1000000-byte runtime has Start 1000000 and End 1000500.
struct PlacedItem {
  std::string Key;
  std::int64_t Start = 0;
  std::int64_t End = 0;
  bool Plain = true;
};

std::string BareName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The name an embedded item is stored under: its own, or the file's.
std::string ItemName(const EmbeddedFile& item) {
  return item.Name.empty() ? BareName(item.Path) : item.Name;
}

// The key of an embedded item: its name with "=" stored as "**".
std::string ItemKey(const EmbeddedFile& item) { return ReplaceAll(ItemName(item), "=", "**"); }

// The name under which savers look for their MPEG decoder library.
constexpr const char* MpegLibraryName = "MPEGDLL.DLL";

// A saver with music carries the decoder library as a ZIP item, which the saver unpacks into
// its system folder before the music starts.
bool AddMpegLibrary(PackOptions& options, const std::string& settingsText, std::string& error) {
  TIniFile document;
  document.LoadFromText(settingsText);
  // An explicitly named library is embedded even without music; the default one is skipped then,
  // and need not exist.
  if (document.ReadSection("Music").empty() && !options.MpegLibraryGiven) return true;
  std::error_code failure;
  if (!std::filesystem::is_regular_file(options.MpegLibrary, failure)) {
    error = "the saver has music, but its MPEG decoder library " + options.MpegLibrary +
            " is missing: name one with --mpegdll";
    return false;
  }
  // Stored under the fixed name whatever the file is called, and wrapped in a ZIP because Plain is
  // false.
  options.Embedded.push_back({options.MpegLibrary, false, MpegLibraryName});
  return true;
}

bool CheckNames(const PackOptions& options, std::string& error) {
  // The header ends this name with "**", so a "**" inside it would cut it short.
  if (!IsBareFileName(options.Name) || options.Name.find("**") != std::string::npos) {
    error = "the settings document's name \"" + options.Name +
            "\" must be a bare file name without \"**\", \"..\", \":\" or folders";
    return false;
  }
  // Starts with the document's own name, as the document is a member of the same archive.
  std::vector<std::string> members{options.Name};
  for (const std::string& file : options.ArchiveFiles) {
    std::string name = BareName(file);
    // A name passes only if SafeMemberFileName leaves it exactly as it is.
    if (SafeMemberFileName(name) != name) {
      error = file + ": the archive member name must be a bare file name";
      return false;
    }
    for (const std::string& other : members) {
      if (other == name) {
        error = file + ": the archive already holds a member named " + name;
        return false;
      }
    }
    members.push_back(name);
  }
  std::vector<std::string> keys;
  for (const EmbeddedFile& item : options.Embedded) {
    std::string key = ItemKey(item);
    // A key line starting with ";" or "[" would read back as a comment or a section, and a
    // line break would split it: either way the item could never be found.
    if (!IsBareFileName(key) || key.front() == ';' || key.front() == '[' ||
        key.find_first_of("\r\n") != std::string::npos) {
      error = item.Path + ": an embedded item needs a plain file name";
      return false;
    }
    for (const std::string& other : keys) {
      // Letter case is ignored here, unlike for archive members above: "Beach.jpg" and "beach.jpg"
      // clash as items.
      if (SameText(other, key)) {
        error = item.Path + ": another embedded item has the name " + key;
        return false;
      }
    }
    keys.push_back(key);
  }
  return true;
}

// The MPEG library appears here only after AddMpegLibrary has put it among the embedded items. In
// folder mode there is no settings file to list.
std::vector<std::string> InputFiles(const PackOptions& options) {
  std::vector<std::string> inputs{options.Runtime};
  if (!options.Settings.empty()) inputs.push_back(options.Settings);
  inputs.insert(inputs.end(), options.ArchiveFiles.begin(), options.ArchiveFiles.end());
  for (const EmbeddedFile& item : options.Embedded) inputs.push_back(item.Path);
  return inputs;
}

// A folder cannot be packed as one file; each of its files has to be named. The output is
// truncated before the inputs are read, so it must be none of them (under any name or link).
bool CheckInputs(const PackOptions& options, std::string& error) {
  for (const std::string& path : InputFiles(options)) {
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) {
      error = path + " is a folder: name each of its files on its own";
      return false;
    }
    // An output that does not exist yet makes this call report an error and return false, so a new
    // file passes.
    if (std::filesystem::equivalent(path, options.Out, failure)) {
      error = "--out " + options.Out + " is also an input (" + path + ")";
      return false;
    }
  }
  return true;
}

bool CopyInto(std::ostream& out, const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<char> buffer(ChunkSize);
  // The last read usually comes up short and ends the loop, but its bytes are still written
  // through gcount. A file of 150000 bytes goes out as 65536, 65536 and 18928.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.write(buffer.data(), in.gcount());
  }
  // Reaching the end sets the stream's fail state as well, so only bad() tells a real read error
  // apart.
  if (in.bad() || !out) {
    error = "cannot copy " + path;
    return false;
  }
  return true;
}

bool AddZipMember(ZipWriter& zip, const std::string& name, const std::string& path,
                  std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  if (!zip.Add(name, in)) {
    error = zip.Error();
    return false;
  }
  return true;
}

// Appends one item at the stream's current position and fills placed with its key and range. On
// failure the bytes already written stay in the output, and PackSaver deletes the whole file.
bool EmbedItem(std::ostream& out, const EmbeddedFile& item, PlacedItem& placed,
               std::string& error) {
  placed.Key = ItemKey(item);
  placed.Plain = item.Plain;
  placed.Start = out.tellp();
  if (item.Plain) {
    if (!CopyInto(out, item.Path, error)) return false;
  } else {
    ZipWriter zip(out);
    if (!AddZipMember(zip, ItemName(item), item.Path, error)) return false;
    if (!zip.Finish()) {
      error = zip.Error();
      return false;
    }
  }
  placed.End = out.tellp();
  // Catches an empty file copied as it is, which would leave a range of no bytes. A ZIP has
  // records of its own even around an empty file.
  if (placed.End == placed.Start) {
    error = item.Path + ": an empty file cannot be embedded";
    return false;
  }
  // Checking End is enough, as Start is smaller; the casts to int in PackagedDocument rely on this
  // limit.
  if (placed.End > MaxOffset) {
    error = item.Path + ": ends at offset " + std::to_string(placed.End) +
            ", beyond the 2^31-1 that the settings document can address";
    return false;
  }
  return true;
}

// The settings document as the package carries it: the items' entries added. Without items
// the document is carried byte for byte.
std::string PackagedDocument(const std::string& text, const std::vector<PlacedItem>& items) {
  // Loading and writing the text back could change its layout, so this is skipped when there is
  // nothing to add.
  if (items.empty()) return text;
  TIniFile document;
  document.LoadFromText(text);
  for (const PlacedItem& item : items) {
    // An item "beach.jpg" gets the keys "beach.jpg_1" for its start and "beach.jpg_2" for its end.
    // The "notzip" entry below is written for plain items only, so its absence marks a ZIP.
    document.WriteInteger("zippos", item.Key + "_1", static_cast<int>(item.Start));
    document.WriteInteger("zippos", item.Key + "_2", static_cast<int>(item.End));
    if (item.Plain) document.WriteBool("notzip", item.Key, true);
  }
  return document.Text();
}

// For a document "beach.ini" the output is the marker, "beach.ini**" and then the archive. The
// document is its first member, under the same name as in the header.
bool WritePackage(std::ostream& out, const PackOptions& options, const std::string& document,
                  std::string& error) {
  out << PackageMarker() << options.Name << "**";
  ZipWriter zip(out);
  std::istringstream documentStream(document);
  if (!zip.Add(options.Name, documentStream)) {
    error = zip.Error();
    return false;
  }
  for (const std::string& file : options.ArchiveFiles) {
    if (!AddZipMember(zip, BareName(file), file, error)) return false;
  }
  if (!zip.Finish()) {
    error = zip.Error();
    return false;
  }
  return true;
}

bool WriteSaver(const PackOptions& options, const std::string& settingsText,
                std::int64_t& headerOffset, std::string& error) {
  std::fstream out(options.Out, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot create " + options.Out;
    return false;
  }
  if (!CopyInto(out, options.Runtime, error)) return false;
  std::vector<PlacedItem> items;
  for (const EmbeddedFile& item : options.Embedded) {
    // The entry is created first and filled in place, so items keeps the order in which the files
    // were written.
    items.emplace_back();
    if (!EmbedItem(out, item, items.back(), error)) return false;
  }
  // Taken after the last item and before the marker, so it is the marker's own offset, which
  // CheckSaverLayout compares with what it finds.
  headerOffset = out.tellp();
  if (!WritePackage(out, options, PackagedDocument(settingsText, items), error)) return false;
  // Closing flushes the remaining bytes, so a full disk may show only here; the stream has to be
  // tested after it.
  out.close();
  if (!out) {
    error = "cannot write " + options.Out;
    return false;
  }
  return true;
}

}  // namespace

// Works on a copy, because AddMpegLibrary may add an embedded item and the caller's options are
// const.
bool PackSaver(const PackOptions& given, std::string& error) {
  PackOptions options = given;
  std::string settingsText;
  if (!CheckInputs(options, error)) return false;
  // A document composed by the caller takes precedence over the file, which would lack the --set
  // changes.
  if (options.Document) {
    settingsText = *options.Document;
  } else if (!os::ReadFileBytes(options.Settings, settingsText)) {
    error = "cannot read the settings document " + options.Settings;
    return false;
  }
  // The order matters: the library may become a new input and a new item, so inputs are checked a
  // second time and names only after it was added.
  if (!AddMpegLibrary(options, settingsText, error) || !CheckInputs(options, error) ||
      !CheckNames(options, error)) {
    return false;
  }
  // The last check before the output is opened; a failure up to here leaves an existing output
  // file untouched.
  if (!CheckRuntimeTail(options.Runtime, error)) return false;
  // Receives errors from deleting the output and copying permissions; neither changes the result.
  std::error_code ignored;
  std::int64_t headerOffset = 0;
  bool ok = WriteSaver(options, settingsText, headerOffset, error) &&
            CheckSaverLayout(options.Out, headerOffset, error);
  // The old content is gone by now, so a half-written or unusable saver is deleted rather than
  // left behind.
  if (!ok) {
    std::filesystem::remove(options.Out, ignored);
    return false;
  }
  // A saver runs like the runtime it was made from.
  std::filesystem::permissions(
      options.Out, std::filesystem::status(options.Runtime, ignored).permissions(), ignored);
  return true;
}
