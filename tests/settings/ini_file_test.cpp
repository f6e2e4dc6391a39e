/*
 * Pins down how TIniFile parses text, answers reads and writes itself back. The in-memory cases
 * load text through FromText and look at the values read or at Text(), the whole document in its
 * saved form; the file cases construct from a path and save with UpdateFile. Names match without
 * regard to case, and a lookup takes the first match.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_env.h"

namespace {

using namespace std::string_literals;
using Keys = std::vector<std::string>;

TIniFile FromText(const std::string& text) {
  TIniFile ini;
  ini.LoadFromText(text);
  return ini;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(IniFileTest, SplitsLinesAtEveryLineEndAndSkipsWhatIsNoEntry) {
  // CR LF, lone CR and lone LF all end a line; comments, empty lines and lines before the first
  // section are no entries; a line that only looks like a header is an entry.
  const std::string text =
      "orphan=1\r\n[One]\r\na=1\rb=2\n;c=3\n\r\n\n[Two]\n [Three]\n[Four] \nlast=4";
  TIniFile ini = FromText(text);
  EXPECT_EQ(ini.ReadSections(), (Keys{"One", "Two"}));
  EXPECT_EQ(ini.ReadSection("One"), (Keys{"a", "b"}));
  // A space before or after the brackets makes a line no header, so " [Three]" and "[Four] "
  // become entries of Two. Having no equals sign, they are listed under an empty key.
  EXPECT_EQ(ini.ReadSection("Two"), (Keys{"", "", "last"}));
  EXPECT_EQ(ini.ReadString("Two", "last", "?"), "4");
  EXPECT_FALSE(ini.ValueExists("One", "orphan"));
  EXPECT_FALSE(ini.ValueExists("One", ";c"));
}

TEST(IniFileTest, ANulByteEndsTheText) {
  // The s suffix keeps the full length; a plain literal would be cut at the NUL before the parser
  // saw it.
  TIniFile ini = FromText("[S]\r\nkept=1\r\nhalf=ab\0cd\r\nlost=2\r\n"s);
  EXPECT_EQ(ini.ReadString("S", "kept", "?"), "1");
  EXPECT_EQ(ini.ReadString("S", "half", "?"), "ab");
  EXPECT_FALSE(ini.ValueExists("S", "lost"));
}

TEST(IniFileTest, KeysAndValuesAreTakenAsTheyStand) {
  TIniFile ini = FromText(
      "[Set]\n"
      "Spaced = 5\n"
      "Equals=a=b\n"
      "Empty=\n"
      "no equals sign\n"
      "dup=first\n"
      "DUP=second\n"
      "[set]\n"
      "late=1\n");
  struct Case {
    const char* Key;
    const char* Expected;
  };
  // The text before the first equals sign is the key and the rest is the value, spaces included,
  // so "Spaced " gives " 5" and Equals gives "a=b". The entry under the second header, [set], is
  // not found because the lookup stays in the first section of that name.
  for (const Case& c : {Case{"Spaced", "?"}, Case{"Spaced ", " 5"}, Case{"equals", "a=b"},
                        Case{"EMPTY", ""}, Case{"Dup", "first"}, Case{"late", "?"}}) {
    EXPECT_EQ(ini.ReadString("SET", c.Key, "?"), c.Expected) << c.Key;
  }
  // The listing keeps the duplicate key and the line without an equals sign.
  EXPECT_EQ(ini.ReadSection("Set"), (Keys{"Spaced ", "Equals", "Empty", "", "dup", "DUP"}));
}

TEST(IniFileTest, IntegersAndBooleansFollowTheIntegerRule) {
  TIniFile ini = FromText(
      "[N]\n"
      "dec=42\n"
      "lead= -7\n"
      "hex=0x1F\n"
      "dollar=$1F\n"
      "ex=x1F\n"
      "trail=7 \n"
      "word=abc\n"
      "empty=\n"
      "two=2\n"
      "zero=0\n"
      "yes=yes\n");
  struct Case {
    const char* Key;
    int Expected;
  };
  // 99 is the default passed in, returned when the key is missing or its text is not wholly an
  // integer. A leading space and the prefixes 0x, $ and x are accepted, so 1F gives 16 + 15 = 31
  // in each form, while a trailing space spoils the number.
  for (const Case& c :
       {Case{"dec", 42}, Case{"lead", -7}, Case{"hex", 31}, Case{"dollar", 31}, Case{"ex", 31},
        Case{"trail", 99}, Case{"word", 99}, Case{"empty", 99}, Case{"missing", 99}}) {
    EXPECT_EQ(ini.ReadInteger("n", c.Key, 99), c.Expected) << c.Key;
  }
  EXPECT_TRUE(ini.ReadBool("N", "two", false));
  EXPECT_FALSE(ini.ReadBool("N", "zero", true));
  // "yes" is no integer, so the default comes back, whichever it is.
  EXPECT_TRUE(ini.ReadBool("N", "yes", true));
  EXPECT_FALSE(ini.ReadBool("N", "yes", false));
}

TEST(IniFileTest, WritesReplaceInPlaceAppendToTheSectionOrAddASection) {
  TIniFile ini =
      FromText("[Set]\r\nfirst=1\r\nimagesize=0\r\nlast=2\r\nImageSize=9\r\n[Other]\r\nx\r\n");
  // Replaces the first matching line, imagesize=0, and takes over the spelling given here; the
  // later ImageSize=9 stays.
  ini.WriteInteger("Set", "ImageSize", 2);
  ini.WriteBool("set", "NewFlag", true);
  ini.WriteString("Caption", "FontName", "");
  ini.WriteBool("Caption", "FontBold", false);
  EXPECT_EQ(ini.Text(),
            "[Set]\r\nfirst=1\r\nImageSize=2\r\nlast=2\r\nImageSize=9\r\nNewFlag=1\r\n\r\n"
            "[Other]\r\nx\r\n\r\n"
            "[Caption]\r\nFontName=\r\nFontBold=0\r\n\r\n");
}

TEST(IniFileTest, AWrittenEntryStaysOneLineWhateverItsText) {
  TIniFile ini = FromText("[Set]\r\nScrName=old\r\nlast=1\r\n");
  // A line end inside a value would start a new line on the next load, and here open a section. CR
  // LF, a lone CR and a lone LF each become one space.
  ini.WriteString("Set", "ScrName", "Sun\r\n[zippos]\rx=1\ny");
  ini.WriteString("Set", "Key\nTwo", "a");
  // Eight bytes take in the inner NUL, the line feed and the literal's closing NUL. Both NULs are
  // dropped and the line feed becomes a space, leaving "Arial ".
  ini.WriteString("Caption\r\n[Set]", "FontName", std::string("Ar\0ial\n", 8));
  EXPECT_EQ(ini.Text(),
            "[Set]\r\nScrName=Sun [zippos] x=1 y\r\nlast=1\r\nKey Two=a\r\n\r\n"
            "[Caption [Set]]\r\nFontName=Arial \r\n\r\n");
  TIniFile again = FromText(ini.Text());
  EXPECT_FALSE(again.SectionExists("zippos"));
  EXPECT_EQ(again.ReadString("Set", "ScrName", ""), "Sun [zippos] x=1 y");
  EXPECT_EQ(again.ReadInteger("Set", "last", 0), 1);
}

TEST(IniFileTest, AMegabyteLineAndItsNeighboursSurvive) {
  // A value of 2^20 bytes, which a fixed line buffer would cut.
  const std::string big(1 << 20, 'v');
  TIniFile ini = FromText("[S]\nbefore=1\nbig=" + big + "\nafter=2\n");
  EXPECT_EQ(ini.ReadString("S", "big", ""), big);
  EXPECT_EQ(ini.ReadInteger("S", "after", 0), 2);
  TIniFile again = FromText(ini.Text());
  EXPECT_EQ(again.ReadString("S", "big", ""), big);
}

TEST(IniFileTest, SavesTheWholeDocumentAndReadsItBack) {
  TempEnv env;
  const std::string path = env.Path("saver.002");
  WriteAll(path, "; builder comment\n[Set]\nImageInterval=5\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Set", "ImageInterval", 3), 5);
  ini.WriteString("Set", "ScrName", "Sunset");
  ASSERT_TRUE(ini.UpdateFile());
  // The comment before the first section is no entry and is not saved; LF has become CR LF, and an
  // empty line closes the section.
  EXPECT_EQ(ReadAll(path), "[Set]\r\nImageInterval=5\r\nScrName=Sunset\r\n\r\n");
  EXPECT_EQ(TIniFile(path).ReadString("set", "scrname", ""), "Sunset");
}

TEST(IniFileTest, AMissingFileIsAnEmptyDocument) {
  TempEnv env;
  TIniFile ini(env.Path("absent.002"));
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.ReadString("Set", "ScrName", "default"), "default");
}

TEST(IniFileTest, AFailedSaveReportsFalseAndLeavesWhatWasThere) {
  TempEnv env;
  // A name so long that no temporary file can be made beside it: the old file must stay whole.
  const std::string longName = env.Path(std::string(250, 'n'));
  const std::string old = "[Set]\r\nImageInterval=5\r\n";
  WriteAll(longName, old);
  std::filesystem::create_directory(env.Path("folder"));
  WriteAll(env.Path("folder/inside"), "x");

  // Besides the long name, the targets are a folder with a file in it and a path whose parent is
  // missing, which the save must not create.
  for (const std::string& target : {longName, env.Path("folder"), env.Path("missing/saver.002")}) {
    TIniFile ini(target);
    ini.WriteInteger("Set", "ImageInterval", 9);
    EXPECT_FALSE(ini.UpdateFile()) << target;
  }
  EXPECT_EQ(ReadAll(longName), old);
  EXPECT_EQ(ReadAll(env.Path("folder/inside")), "x");
  EXPECT_FALSE(std::filesystem::exists(env.Path("missing")));
}

}  // namespace
