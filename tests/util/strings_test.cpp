/*
 * Pins down the edge cases of the string, path and number helpers. Most tests walk a table of
 * inputs and expected results, and each failure message carries the input so the row can be found.
 * The cases treat text as bytes, and both slash styles and drive colons count as path delimiters
 * whatever the platform.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Positions count from 1, so 0 is free to mean not found. With several matches the first wins: "a"
// in "bAa" gives 2, the capital.
TEST(StringsTest, PosTextIgnoresCaseOfLettersOnly) {
  struct Case {
    const char* substr;
    const char* text;
    int position;
  } cases[] = {
      {"FLASH", "C:\\Media\\Flash\\movie.swf", 10},
      {"flash", "C:\\Media\\FLASH\\", 10},
      {"/P", "/p", 1},
      {"x", "abc", 0},
      {"abc", "ab", 0},
      // Only A..Z fold: accented letters of the code page must match exactly.
      {"\xC9", "\xE9", 0},
      {"[A]", "[a]", 1},
      {"a", "bAa", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosText(c.substr, c.text), c.position) << c.substr << " in " << c.text;
  }
}

// The second argument is a set of single characters, not a substring, so "[]" removes brackets
// wherever they stand.
TEST(StringsTest, RemoveCharsDropsEveryListedCharacter) {
  EXPECT_EQ(RemoveChars("[a]b[c].jpg", "[]"), "abc.jpg");
  EXPECT_EQ(RemoveChars("aaa", "a"), "");
  EXPECT_EQ(RemoveChars("abc", ""), "abc");
}

TEST(StringsTest, FileBaseNameCutsAtFirstOccurrenceOfExtension) {
  struct Case {
    const char* path;
    const char* base;
  } cases[] = {
      {"holiday.jpg", "holiday"},
      {"C:\\Photos\\holiday.jpg", "holiday"},
      {"/home/me/archive.tar.gz", "archive.tar"},
      {"photo.jpg.jpg", "photo"},
      {"C:\\Savers\\Sunset.scr", "Sunset"},
      {"C:holiday.jpg", "holiday"},
      {"folder.d/readme", "readme"},  // a dot in a folder name is no extension
      {"C:\\My.Folder\\noext", "noext"},
      {"Photo.JPG.jpg", "Photo.JPG"},  // the search is case-sensitive
      {"/saver/", ""},
      {".hidden", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileBaseName(c.path), c.base) << c.path;
}

// The folder keeps its closing delimiter, so folder plus name gives the path back. An extension
// starts at the last dot of the name, hence ".gz" for "beach.tar.gz" and none for "a.b/c".
TEST(StringsTest, ExtractPartsSplitAtAnyDelimiter) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\Photos\\beach.jpg", "C:\\Photos\\", "beach.jpg", ".jpg"},
      {"/usr/share/beach.tar.gz", "/usr/share/", "beach.tar.gz", ".gz"},
      {"C:beach", "C:", "beach", ""},
      {"a.b/c", "a.b/", "c", ""},
      {"plain", "", "plain", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.extension) << c.path;
  }
}

// Leading spaces are skipped but tabs are not, and nothing may follow the digits. Hexadecimal may
// use all 32 bits, so $FFFFFFFF wraps to -1, while decimals must fit the signed range.
TEST(StringsTest, TryStrToIntFollowsTheDocumentIntegerRule) {
  struct Case {
    const char* text;
    bool valid;
    int value;
  } cases[] = {
      {"7", true, 7},
      {" 7", true, 7},
      {"   -7", true, -7},
      {"+7", true, 7},
      {"-7", true, -7},
      {"$1F", true, 31},
      {"x1F", true, 31},
      {"X1f", true, 31},
      {"0x1F", true, 31},
      {"0X1F", true, 31},
      {"-$10", true, -16},
      {"0", true, 0},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"$FFFFFFFF", true, -1},
      {"7 ", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"$", false, 0},
      {"1F", false, 0},
      {"0x1G", false, 0},
      {"99999999999", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$100000000", false, 0},
      {"\t7", false, 0},
      {"- 7", false, 0},
  };
  for (const Case& c : cases) {
    int value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // No valid row expects 3, so a valid text wrongly given the default cannot pass.
    EXPECT_EQ(StrToIntDef(c.text, 3), c.valid ? c.value : 3) << '"' << c.text << '"';
  }
}

TEST(StringsTest, CaseAndAffixHelpers) {
  EXPECT_EQ(UpperCase("abc-\xE9z"), "ABC-\xE9Z");
  EXPECT_TRUE(SameText("Sunset.SCR", "sunset.scr"));
  EXPECT_FALSE(SameText("\xE9", "\xC9"));
  EXPECT_TRUE(StartsWith("(URL) x", "(URL) "));
  EXPECT_FALSE(StartsWith("(URL", "(URL) "));
  EXPECT_TRUE(EndsWith("folder\\", "\\"));
  EXPECT_FALSE(EndsWith("", "\\"));
  EXPECT_EQ(ReplaceAll("a**b**", "**", "="), "a=b=");
  // Matches are taken from the left without overlap: the first two stars become "=" and the third
  // is left over.
  EXPECT_EQ(ReplaceAll("***", "**", "="), "=*");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
