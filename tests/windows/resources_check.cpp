// Reads the resource directory of Windows saver files (PE32 or PE32+) and checks that each
// carries what makes it a native saver: the icon group with its sizes, version information
// with the file description, the description as string 1, and the manifest.
//   usage: vandri-resources-check FILE...
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The numeric type ids that Windows gives to resources at the top level of the directory.
constexpr std::uint32_t IconType = 3;
constexpr std::uint32_t StringType = 6;
constexpr std::uint32_t IconGroupType = 14;
constexpr std::uint32_t VersionType = 16;
constexpr std::uint32_t ManifestType = 24;

const std::string Description = "vandrisaver screen saver";

// Little-endian number of width bytes at offset at; throws past the end.
std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
  // The room left is found by subtraction, so a huge offset taken from a damaged file cannot wrap
  // round and pass the test.
  if (at > bytes.size() || static_cast<std::size_t>(width) > bytes.size() - at) {
    throw std::out_of_range("read past the end");
  }
  std::uint32_t value = 0;
  // Runs from the highest byte down: for the bytes 0B 02 the value is first 0x02, then 0x020B. The
  // cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher
  // bits.
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// Resources by type and id (named ones are left out: the saver uses ids only), each the data
// of its first language.
using Resources = std::map<std::uint32_t, std::map<std::uint32_t, std::string>>;

class PeFile {
 public:
  explicit PeFile(std::string bytes) : bytes_(std::move(bytes)) {}

  // Throws for a file that is not a PE file with a resource directory.
  Resources ReadResources() {
    if (bytes_.compare(0, 2, "MZ") != 0) throw std::runtime_error("not an MZ file");
    const std::size_t pe = Le(bytes_, 0x3C, 4);
    // The literal holds NUL bytes, so its length is given; without it the string would end after
    // "PE". An offset beyond the file makes compare throw, which main reports like the other
    // failures.
    if (bytes_.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
      throw std::runtime_error("not a PE file");
    }
    const std::size_t sectionCount = Le(bytes_, pe + 6, 2);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = Le(bytes_, pe + 20, 2);
    // The magic number 0x20B marks PE32+, whose optional header has 16 more bytes before the data
    // directories, hence 112 instead of 96.
    const bool plus = Le(bytes_, optional, 2) == 0x20B;
    const std::size_t directories = optional + (plus ? 112 : 96);
    // The resource table is data directory 2, and each directory takes 8 bytes, the address first.
    const std::uint32_t resourceRva = Le(bytes_, directories + 2 * 8, 4);
    if (resourceRva == 0) throw std::runtime_error("no resource directory");
    // The section table starts right after the optional header, whose length comes from the file
    // header, and has 40 bytes per section. It must be read before the first call of Offset, which
    // searches it.
    std::size_t section = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i, section += 40) {
      sections_.push_back(
          {Le(bytes_, section + 12, 4), Le(bytes_, section + 8, 4), Le(bytes_, section + 20, 4)});
    }
    Resources resources;
    // Offsets inside the tables count from this base, while a data entry holds an address in the
    // loaded image. That is why only the latter goes through Offset again below.
    const std::size_t base = Offset(resourceRva);
    // The tree has three levels: type, id and language. The last one leads to a data entry with
    // the address and the size of the bytes.
    for (const auto& [type, typeTable] : Entries(base)) {
      for (const auto& [id, idTable] : Entries(base + typeTable)) {
        const auto languages = Entries(base + idTable);
        if (languages.empty()) continue;
        const std::size_t entry = base + languages.front().second;
        resources[type][id] = bytes_.substr(Offset(Le(bytes_, entry, 4)), Le(bytes_, entry + 4, 4));
      }
    }
    return resources;
  }

 private:
  struct Section {
    std::uint32_t Rva, Size, FileOffset;
  };

  // Turns an address in the loaded image into a file offset. With a section at 0x1000 of size
  // 0x500 stored at 0x400, address 0x1010 gives 0x410.
  std::size_t Offset(std::uint32_t rva) const {
    for (const Section& s : sections_) {
      if (rva >= s.Rva && rva - s.Rva < s.Size) return s.FileOffset + (rva - s.Rva);
    }
    throw std::runtime_error("an address outside every section");
  }

  // The id entries of one directory table: id and the offset of its subdirectory or data entry.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Entries(std::size_t table) const {
    const std::size_t named = Le(bytes_, table + 12, 2);
    const std::size_t ids = Le(bytes_, table + 14, 2);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    // Named entries come before the id entries in the table, so counting starts behind them. The
    // table header takes 16 bytes and each entry 8.
    for (std::size_t i = named; i < named + ids; ++i) {
      const std::size_t entry = table + 16 + 8 * i;
      // The top bit only tells a subdirectory from a data entry; the remaining 31 bits are the
      // offset.
      entries.emplace_back(Le(bytes_, entry, 4), Le(bytes_, entry + 4, 4) & 0x7FFFFFFF);
    }
    return entries;
  }

  std::string bytes_;
  std::vector<Section> sections_;
};

// Widens ASCII text to UTF-16LE by adding a zero byte to each character; other characters would
// not come out right.
std::string Utf16(const std::string& text) {
  std::string wide;
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

// The value of a string in a version resource: after the key and its NUL, padded to 32 bits.
std::string VersionString(const std::string& version, const std::string& key) {
  // The NUL belongs to the search, so a longer key that merely begins with this one does not
  // match.
  const std::string wideKey = Utf16(key) + std::string(2, '\0');
  std::size_t at = version.find(wideKey);
  if (at == std::string::npos) return "";
  at += wideKey.size();
  // Rounds up to a multiple of four, counted from the start of the resource: 30 becomes 32, and 32
  // stays.
  at = (at + 3) & ~std::size_t{3};
  std::string text;
  // Ends at a zero UTF-16 unit or at the end of the data. Only the low byte of each unit is kept,
  // which is enough to compare with ASCII text.
  for (; at + 1 < version.size() && (version[at] != 0 || version[at + 1] != 0); at += 2) {
    text += version[at];
  }
  return text;
}

// Totals over all files of the run; main derives the exit status from them.
int passed = 0;
int failed = 0;

void Check(const std::string& file, const std::string& what, bool ok) {
  (ok ? passed : failed)++;
  std::cout << (ok ? "PASS " : "FAIL ") << file << ": " << what << "\n";
}

// The checks take the resources as non-const because operator[] adds an empty entry for a missing
// one. An absent resource thus reads as an empty string and fails its check.
void CheckIcons(const std::string& file, Resources& resources) {
  const bool group = resources[IconGroupType].count(1) != 0;
  Check(file, "icon group 1", group);
  if (!group) return;
  // The reference stays valid while the lookups below add entries, since inserting into a std::map
  // moves no element.
  const std::string& directory = resources[IconGroupType][1];
  std::set<std::uint32_t> sizes;
  bool imagesPresent = true;
  // The group has a 6-byte header with the count at offset 4, then 14 bytes per icon with the
  // image's id at offset 12. Icon 2 therefore starts at 34 and has its id at 46.
  for (std::uint32_t i = 0; i < Le(directory, 4, 2); ++i) {
    const std::size_t entry = 6 + 14 * i;
    const std::uint32_t width = Le(directory, entry, 1);
    // The width is a single byte, so 256 is stored as 0.
    sizes.insert(width == 0 ? 256 : width);
    imagesPresent = imagesPresent && resources[IconType].count(Le(directory, entry + 12, 2)) != 0;
  }
  Check(file, "icons of 16, 32, 48 and 256 pixels",
        sizes.count(16) && sizes.count(32) && sizes.count(48) && sizes.count(256));
  Check(file, "every icon of the group is present", imagesPresent);
}

void CheckVersion(const std::string& file, Resources& resources) {
  const std::string& version = resources[VersionType][1];
  Check(file, "version information", version.find(Utf16("VS_VERSION_INFO")) != std::string::npos);
  Check(file, "file description \"" + Description + "\"",
        VersionString(version, "FileDescription") == Description);
  // The name must match exactly, while the version only has to be there, so a new release does not
  // break the check.
  Check(file, "product name and version",
        VersionString(version, "ProductName") == "vandrisaver" &&
            !VersionString(version, "ProductVersion").empty());
}

// String 1 lies in block 1 (strings 0 to 15), after the empty string 0.
void CheckDescription(const std::string& file, Resources& resources) {
  const std::string& block = resources[StringType][1];
  std::string text;
  // Each string is a 16-bit length in characters followed by that many UTF-16 units. The empty
  // string 0 takes just its length, so the length of string 1 is at offset 2 and its text starts
  // at 4.
  if (block.size() >= 4 && Le(block, 0, 2) == 0) {
    const std::size_t length = Le(block, 2, 2);
    // The second condition stops at the end of a block that is shorter than its stated length; the
    // shortened text then fails the comparison.
    for (std::size_t i = 0; i < length && 4 + 2 * i + 1 < block.size(); ++i) {
      text += block[4 + 2 * i];
    }
  }
  Check(file, "string 1 is the description", text == Description);
}

void CheckManifest(const std::string& file, Resources& resources) {
  const std::string& manifest = resources[ManifestType][1];
  // Searches the manifest as plain text without parsing the XML, so a changed spelling or quoting
  // style fails the check.
  auto has = [&](const char* text) { return manifest.find(text) != std::string::npos; };
  Check(file, "manifest 1", has("<assembly"));
  Check(file, "common controls 6",
        has("Microsoft.Windows.Common-Controls") && has("version=\"6.0.0.0\""));
  Check(file, "per-monitor DPI awareness with the older entry as a fallback",
        has(">PerMonitorV2") && has("<dpiAware") && has("true/pm"));
  Check(file, "supported from Windows 7 to Windows 10 and 11",
        has("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}") &&
            has("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}") &&
            has("{1f676c76-80e1-4239-95bb-83d0f6d0da78}") &&
            has("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: vandri-resources-check FILE...\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    // A file that cannot be opened gives an empty string, which ReadResources rejects as not an MZ
    // file.
    PeFile pe(std::string(std::istreambuf_iterator<char>(in), {}));
    Resources resources;
    // An exception ends only the current file: it counts as one failed check, and the next file is
    // still read.
    try {
      resources = pe.ReadResources();
      CheckIcons(argv[i], resources);
      CheckVersion(argv[i], resources);
      CheckDescription(argv[i], resources);
      CheckManifest(argv[i], resources);
    } catch (const std::exception& error) {
      Check(argv[i], std::string("resources: ") + error.what(), false);
    }
  }
  std::cout << "windows resources: " << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}
