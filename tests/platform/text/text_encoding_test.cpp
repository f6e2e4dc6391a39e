/*
 * Checks how text bytes become characters and UTF-8. DecodeText gives code points and ToUtf8 gives
 * bytes, and both fall back to the 8-bit code page when the input is not valid UTF-8.
 */
#include "platform/text/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncodingTest, ValidUtf8IsReadAsUtf8AndAnythingElseInTheWesternCodePage) {
  struct Case {
    std::string Bytes;
    std::u32string Chars;
  };
  // Malformed input gives one character per byte, with nothing dropped or replaced: ED A0 80
  // becomes three characters, the last being the euro sign.
  const Case cases[] = {
      {"Sunset", U"Sunset"},
      {"Caf\xC3\xA9", U"Caf\u00E9"},
      {"\xE2\x82\xAC 5", U"\u20AC 5"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      // The same words in the 8-bit code page.
      {"Caf\xE9", U"Caf\u00E9"},
      {"\x80 5", U"\u20AC 5"},
      {"\x93quoted\x94", U"\u201Cquoted\u201D"},
      {"\x81", U"\u0081"},
      // Malformed UTF-8: overlong form, encoded surrogate, cut-off sequence, beyond U+10FFFF.
      {"\xC0\xAF", U"\u00C0\u00AF"},
      {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
      {"ab\xC3", U"ab\u00C3"},
      {"\xF4\x90\x80\x80", U"\u00F4\u0090\u20AC\u20AC"},
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(text::DecodeText(c.Bytes), c.Chars) << c.Bytes;
}

TEST(TextEncodingTest, ToUtf8KeepsUtf8AndConvertsTheWesternCodePage) {
  // Byte 81 has no printable character in the code page, so it becomes U+0081, written C2 81.
  const struct {
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"Sunset", "Sunset"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 5 \x99", "\xE2\x82\xAC 5 \xE2\x84\xA2"},
      {"\x81\xFF", "\xC2\x81\xC3\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ToUtf8(c.bytes), c.utf8) << c.bytes;
}
