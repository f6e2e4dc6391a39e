// Finished savers are made from a runtime without debug information; the symbols stay in a
// file of their own that the runtime links to.
#include <cstdint>
#include <map>

#include "package/pack_fixture.h"

namespace {

// Where a section's bytes lie in the file, counted from its start.
struct SectionData {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// Goes from the highest byte down, so the bytes 34 12 give 0x12 and then 0x1234. The cast keeps
// bytes from 0x80 up from turning negative, and at() throws when a damaged table points past the
// end.
std::uint64_t LittleEndian(const std::string& bytes, std::uint64_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<unsigned>(i)));
  }
  return value;
}

// The sections of a 64-bit little-endian ELF file by name; empty for anything else.
std::map<std::string, SectionData> ElfSections(const std::string& bytes) {
  std::map<std::string, SectionData> sections;
  // 64 bytes is the length of the header read below, and a 2 in byte 4 marks the 64-bit class. The
  // literal is split because E is a hex digit and would otherwise join the \x7f escape.
  if (bytes.size() < 64 || bytes.compare(0, 4, "\x7f" "ELF") != 0 || bytes[4] != 2) return {};
  std::uint64_t table = LittleEndian(bytes, 0x28, 8);
  std::uint64_t entrySize = LittleEndian(bytes, 0x3A, 2);
  std::uint64_t count = LittleEndian(bytes, 0x3C, 2);
  std::uint64_t namesIndex = LittleEndian(bytes, 0x3E, 2);
  // The names of the sections are themselves kept in a section, whose index is in the header; its
  // file offset is at 0x18 of its entry.
  std::uint64_t names = LittleEndian(bytes, table + namesIndex * entrySize + 0x18, 8);
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t entry = table + i * entrySize;
    std::uint64_t nameAt = names + LittleEndian(bytes, entry, 4);
    std::string name = bytes.substr(nameAt, bytes.find('\0', nameAt) - nameAt);
    // If a name occurs twice, the later section replaces the earlier one in the map.
    sections[name] = {LittleEndian(bytes, entry + 0x18, 8), LittleEndian(bytes, entry + 0x20, 8)};
  }
  return sections;
}

TEST(ReleaseRuntimeTest, CarriesNoDebugInformationAndLinksToItsSymbols) {
  std::string runtime = ReadAll(BuildDir() + "/runtime/vandrisaver");
  std::map<std::string, SectionData> sections = ElfSections(runtime);
  // A missing runtime has no sections, and the loop below would then pass without checking
  // anything.
  ASSERT_TRUE(sections.count(".text")) << "no runtime/vandrisaver was built";
  for (const auto& [name, data] : sections) {
    EXPECT_NE(name.rfind(".debug", 0), 0u) << name;
    EXPECT_NE(name, ".symtab");
  }
  ASSERT_TRUE(sections.count(".gnu_debuglink"));
  const SectionData& link = sections[".gnu_debuglink"];
  // The length of 18 takes in the zero byte after the 17 characters, so a longer file name that
  // merely begins like this does not pass.
  EXPECT_EQ(runtime.substr(link.Offset, link.Size).rfind(std::string("vandrisaver.debug\0", 18), 0),
            0u);

  std::map<std::string, SectionData> symbols =
      ElfSections(ReadAll(BuildDir() + "/runtime/vandrisaver.debug"));
  // A build without -g (plain Release) has symbols but no debug information to keep.
  EXPECT_EQ(symbols.count(".debug_info") == 1, COMPILED_WITH_DEBUG_INFO == 1);
  EXPECT_TRUE(symbols.count(".symtab"));
}

using ReleaseRuntimePackTest = PackFixture;

TEST_F(ReleaseRuntimePackTest, ThePackerCopiesTheReleaseRuntimeUnlessTold) {
  ASSERT_EQ(Pack({"--out", In("s.scr"), "--settings", Write("saver.ini", "[Set]\n")}), 0)
      << ToolLog();
  std::string runtime = ReadAll(BuildDir() + "/runtime/vandrisaver");
  ASSERT_FALSE(runtime.empty());
  std::string saver = ReadAll(In("s.scr"));
  EXPECT_GT(saver.size(), runtime.size());
  // The package is only appended: the saver must begin with the runtime's bytes, unchanged.
  EXPECT_TRUE(saver.compare(0, runtime.size(), runtime) == 0);
}

}  // namespace
