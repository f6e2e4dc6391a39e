/*
 * Pins how a registry kept in a text file behaves when reached through os::OpenRegistryKey, whose
 * second argument says whether a missing key is created. Tests that touch the file make a TempEnv
 * first, so that the store's path leads into a temporary folder, then open a key, write and read
 * back. Some plant the file's text by hand, which pins the format too: a header in brackets, then
 * lines tagged d or s for the two value types. The cache is shared by the whole process, so its
 * read counter is compared by difference.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/os/files.h"
#include "platform/os/posix/registry_cache.h"
#include "platform/os/posix/registry_store.h"
#include "support/temp_env.h"

namespace {

using namespace std::string_literals;

// The leading backslash belongs to the spelling callers use; the header in the file is written
// without it.
constexpr char SaverKey[] = "\\Software\\Vandrisoft\\Sunset.scr";

// Must match the path the store works out for itself. Tests that plant a file would otherwise fill
// one that is never read.
std::string RegistryFile(const TempEnv& env) { return env.Path("config/vandrisaver/registry"); }

TEST(RegistryTest, RoundTripKeepsTypesApart) {
  TempEnv env;
  {
    // The inner block drops this handle before the key is opened again, so the values read below
    // cannot come from the handle that wrote them.
    auto key = os::OpenRegistryKey(SaverKey, true);
    ASSERT_TRUE(key);
    // The largest 32-bit value; a detour through a signed number would spoil it.
    EXPECT_TRUE(key->WriteDword("ImageInterval", 0xFFFFFFFFu));
    // The empty name is a value of its own, the key's unnamed one.
    EXPECT_TRUE(key->WriteString("", "C:\\Program Files\\Vandri"));
  }
  auto key = os::OpenRegistryKey(SaverKey, false);
  ASSERT_TRUE(key);
  std::uint32_t number = 0;
  std::string text;
  EXPECT_TRUE(key->ReadDword("ImageInterval", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
  EXPECT_TRUE(key->ReadString("", text));
  EXPECT_EQ(text, "C:\\Program Files\\Vandri");

  // A value of the other type is not read, and its type is told.
  number = 7;
  text = "unchanged";
  // The outputs were preset to "unchanged" and 7, so the checks below show that a failed read
  // leaves its output alone.
  EXPECT_FALSE(key->ReadString("ImageInterval", text));
  EXPECT_FALSE(key->ReadDword("", number));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(key->ValueType("ImageInterval"), os::RegistryValueType::Dword);
  EXPECT_EQ(key->ValueType(""), os::RegistryValueType::String);
  EXPECT_EQ(key->ValueType("Missing"), os::RegistryValueType::Missing);
  EXPECT_FALSE(key->ReadDword("Missing", number));

  // Writing the other type replaces the value.
  EXPECT_TRUE(key->WriteString("ImageInterval", "5"));
  EXPECT_FALSE(key->ReadDword("ImageInterval", number));
  EXPECT_EQ(key->ValueType("ImageInterval"), os::RegistryValueType::String);
}

TEST(RegistryTest, KeysExistOnlyWhenCreated) {
  TempEnv env;
  EXPECT_FALSE(os::OpenRegistryKey(SaverKey, false));
  // Asking for a missing key must not leave an empty store behind.
  EXPECT_FALSE(os::FileExists(RegistryFile(env)));

  // The handle is dropped at once: creating the key is enough to keep it, even with no value in
  // it.
  ASSERT_TRUE(os::OpenRegistryKey(SaverKey, true));
  EXPECT_TRUE(os::OpenRegistryKey(SaverKey, false));
  // Parents of a created key exist, like in the real registry; siblings do not.
  EXPECT_TRUE(os::OpenRegistryKey("\\Software\\Vandrisoft", false));
  // "Sunset" is only the first letters of "Sunset.scr". Key names match by whole path parts, not
  // by leading characters.
  EXPECT_FALSE(os::OpenRegistryKey("\\Software\\Vandrisoft\\Sunset", false));
  EXPECT_FALSE(os::OpenRegistryKey("\\Software\\Vandrisoft\\Sunset.scr\\Sub", false));
}

TEST(RegistryTest, KeysAndValueNamesIgnoreCase) {
  TempEnv env;
  auto key = os::OpenRegistryKey(SaverKey, true);
  ASSERT_TRUE(key->WriteDword("MouseMoveExit", 1));
  // The same name in capitals replaces the 1 just written, so the read below must give 0. The
  // preset 9 is neither value and would show a read that did nothing.
  ASSERT_TRUE(key->WriteDword("MOUSEMOVEEXIT", 0));

  // The leading "\" is optional.
  auto same = os::OpenRegistryKey("software\\VANDRISOFT\\sunset.SCR", false);
  ASSERT_TRUE(same);
  std::uint32_t number = 9;
  EXPECT_TRUE(same->ReadDword("mousemoveexit", number));
  EXPECT_EQ(number, 0u);
}

TEST(RegistryTest, KeysAreIndependent) {
  TempEnv env;
  auto first = os::OpenRegistryKey("\\Software\\Vandrisoft\\A.scr", true);
  // Both handles are open while the writes alternate, so a handle that saved its own older copy of
  // the store would lose the other's values.
  auto second = os::OpenRegistryKey("\\Software\\Vandrisoft\\B.scr", true);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->WriteDword("ShowCursor", 1));
  ASSERT_TRUE(second->WriteDword("ShowCursor", 0));
  ASSERT_TRUE(second->WriteDword("PlayMusic", 1));

  std::uint32_t number = 9;
  EXPECT_TRUE(first->ReadDword("ShowCursor", number));
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(first->ValueType("PlayMusic"), os::RegistryValueType::Missing);
  EXPECT_TRUE(second->ReadDword("ShowCursor", number));
  EXPECT_EQ(number, 0u);
}

TEST(RegistryTest, AnyByteSurvivesInNamesAndTexts) {
  TempEnv env;
  // The name holds characters the file format itself uses: "=", brackets and a line break.
  // Unescaped, they would end the header or start a new line.
  const std::string awkwardKey = "\\Software\\Vandrisoft\\a=b [1]\n.scr";
  const std::string name = "na=me\n[x]\\\r\x01\xE9"s;
  // The s suffix keeps the zero byte and what follows it; a plain literal would stop there. The
  // text "%41" must come back as these three characters, not be decoded to "A".
  const std::string value = "line1\nline2=%41\\x41\0end\xFF]%"s;
  {
    auto key = os::OpenRegistryKey(awkwardKey, true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteString(name, value));
    // Put before the name, "d " looks like the tag of a number line and must still be taken as
    // part of the name.
    ASSERT_TRUE(key->WriteDword("d " + name, 42));
  }
  auto key = os::OpenRegistryKey(awkwardKey, false);
  ASSERT_TRUE(key);
  std::string text;
  std::uint32_t number = 0;
  EXPECT_TRUE(key->ReadString(name, text));
  EXPECT_EQ(text, value);
  EXPECT_TRUE(key->ReadDword("d " + name, number));
  EXPECT_EQ(number, 42u);
  // Cut at its line break, the name would be "na=me"; finding that would mean the escaping failed.
  // The key below is checked the same way.
  EXPECT_EQ(key->ValueType("na=me"), os::RegistryValueType::Missing);
  EXPECT_FALSE(os::OpenRegistryKey("\\Software\\Vandrisoft\\a=b [1]", false));
}

TEST(RegistryTest, CorruptLinesReadAsAbsent) {
  TempEnv env;
  ASSERT_TRUE(os::ForceDirectories(env.Path("config/vandrisaver")));
  // The first two lines stand before any header and so belong to no key. 99999999999 is above
  // 4294967295, the 32-bit limit; "%G1" is not hexadecimal and "%4" lacks a digit. The line end of
  // Text has a carriage return that must not become part of the value. After the broken header no
  // key is current, so AfterBadHeader must not fall to the key before it.
  const char* lines =
      "garbage before any key\n"
      "d Orphan=1\n"
      "[Software\\Vandrisoft\\Sunset.scr]\n"
      "d Good=12\n"
      "d TooBig=99999999999\n"
      "d Negative=-1\n"
      "s BadEscape=%G1\n"
      "s Cut=%4\n"
      "x Unknown=1\n"
      "no equals sign\n"
      "s Text=fine\r\n"
      "[unterminated\n"
      "d AfterBadHeader=3\n"
      "\n";
  std::ofstream(RegistryFile(env), std::ios::binary) << lines;
  auto key = os::OpenRegistryKey(SaverKey, false);
  ASSERT_TRUE(key);
  std::uint32_t number = 0;
  std::string text;
  EXPECT_TRUE(key->ReadDword("Good", number));
  EXPECT_EQ(number, 12u);
  EXPECT_TRUE(key->ReadString("Text", text));
  EXPECT_EQ(text, "fine");
  for (const char* name : {"TooBig", "Negative", "BadEscape", "Cut", "Unknown", "AfterBadHeader"}) {
    EXPECT_EQ(key->ValueType(name), os::RegistryValueType::Missing) << name;
  }
  // The store stays writable and keeps the good values.
  EXPECT_TRUE(key->WriteDword("New", 5));
  EXPECT_TRUE(key->ReadDword("Good", number));
  EXPECT_EQ(number, 12u);
}

TEST(RegistryTest, ConcurrentWritersKeepEachOthersValues) {
  TempEnv env;
  // Created before the fork because the children open the key without the right to create it.
  ASSERT_TRUE(os::OpenRegistryKey(SaverKey, true));
  constexpr int Writers = 4;
  constexpr int ValuesEach = 25;
  std::vector<pid_t> children;
  for (int writer = 0; writer < Writers; ++writer) {
    // Real processes are needed here, as threads would share one cache. A child that saved a copy
    // loaded before another's write would drop that write.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends with _exit, so it runs no destructors and does not go on into the parent's
    // part of the test. Its status tells whether its writes succeeded.
    if (child == 0) {
      auto key = os::OpenRegistryKey(SaverKey, false);
      bool ok = key != nullptr;
      for (int i = 0; ok && i < ValuesEach; ++i) {
        ok = key->WriteDword("w" + std::to_string(writer) + "_" + std::to_string(i), i);
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // Reading starts after the last child is done; until then values may rightly be missing.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto key = os::OpenRegistryKey(SaverKey, false);
  for (int writer = 0; writer < Writers; ++writer) {
    for (int i = 0; i < ValuesEach; ++i) {
      // Written values run from 0 to 24, so 999 cannot pass for one of them.
      std::uint32_t number = 999;
      std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
      EXPECT_TRUE(key->ReadDword(name, number)) << name;
      EXPECT_EQ(number, static_cast<std::uint32_t>(i)) << name;
    }
  }
}

// A start-up asks for a dozen values and two keys; a large store is read once for all of them,
// and again only when it has changed.
TEST(RegistryTest, TheStoreIsReadOncePerChange) {
  TempEnv env;
  ASSERT_TRUE(os::ForceDirectories(env.Path("config/vandrisaver")));
  std::string text;
  // Ten thousand other keys come before the wanted one.
  for (int i = 0; i < 10000; ++i) text += "[Software\\Vandrisoft\\Saver" + std::to_string(i) + "]\nd N=1\n";
  text += "[Software\\Vandrisoft\\Sunset.scr]\nd ImageInterval=7\n";
  std::ofstream(RegistryFile(env), std::ios::binary) << text;

  os::posix::RegistryCache& cache = os::posix::ProcessRegistryCache();
  // Earlier tests in the same process have already raised the counter.
  std::uint64_t before = cache.Reads();
  // A miss needs the whole store as well. This open, the next one and the 30 questions in the loop
  // must share a single read.
  EXPECT_FALSE(os::OpenRegistryKey("\\Software\\Vandrisoft\\Missing", false));
  auto key = os::OpenRegistryKey(SaverKey, false);
  ASSERT_TRUE(key);
  std::uint32_t number = 0;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(key->ReadDword("ImageInterval", number));
    EXPECT_EQ(key->ValueType("Other"), os::RegistryValueType::Missing);
  }
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(cache.Reads() - before, 1u);

  // The write and the two reads after it may load the store only once more, which makes 2 in all.
  ASSERT_TRUE(key->WriteDword("ImageInterval", 9));
  EXPECT_TRUE(key->ReadDword("ImageInterval", number));
  EXPECT_EQ(number, 9u);
  EXPECT_TRUE(key->ReadDword("ImageInterval", number));
  EXPECT_EQ(cache.Reads() - before, 2u);

  // Another process's change is seen too.
  std::ofstream(RegistryFile(env), std::ios::binary | std::ios::app)
      << "[Software\\Vandrisoft\\Sunset.scr]\nd ShowCursor=1\n";
  // The handle is older than the change and still sees it. The appended text repeats a header, so
  // a second section of the same key adds to the first.
  EXPECT_TRUE(key->ReadDword("ShowCursor", number));
  EXPECT_EQ(number, 1u);
}

// Parsing took time in the square of the store's length: minutes for a large store.
TEST(RegistryTest, LargeStoresParseInOnePass) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "[Software\\Many\\K" + std::to_string(i) + "]\n";
  text += "[Software\\Wide]\n";
  for (int i = 0; i < 100000; ++i) text += "d V" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  // Replacing keeps the count at 100000 and the first spelling "V99999", while the number changes
  // from 99999 to 5.
  text += "d v99999=5\n";  // the same name in another case replaces the value
  os::posix::RegistryStore store = os::posix::RegistryStore::Parse(text);
  EXPECT_TRUE(store.KeyExists("\\software\\many\\k99999"));
  // No header names this key; it exists as the parent of the others. "Software\\Man" below shares
  // its letters but is no parent.
  EXPECT_TRUE(store.KeyExists("Software\\Many"));
  EXPECT_FALSE(store.KeyExists("Software\\Man"));
  EXPECT_FALSE(store.KeyExists("Software\\Many\\K100000"));
  const os::posix::RegistryKeyData* wide = store.FindKey("SOFTWARE\\WIDE");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->Values.size(), 100000u);
  const os::posix::RegistryValue* value = os::posix::RegistryStore::FindValue(*wide, "V99999");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Dword, 5u);
  EXPECT_EQ(value->Name, "V99999");
}

// A pipe would hang the start-up and a device would feed it without end.
TEST(RegistryTest, OnlyARegularFileIsRead) {
  TempEnv env;
  ASSERT_TRUE(os::ForceDirectories(env.Path("config/vandrisaver")));
  for (const char* kind : {"pipe", "device"}) {
    SCOPED_TRACE(kind);
    ::unlink(RegistryFile(env).c_str());
    if (std::string(kind) == "pipe") {
      // Nobody opens the other end, so a plain blocking open for reading would never return.
      ASSERT_EQ(::mkfifo(RegistryFile(env).c_str(), 0600), 0);
    } else {
      // The link makes sure that the kind of the target counts, not that of the name in the
      // folder.
      ASSERT_EQ(::symlink("/dev/zero", RegistryFile(env).c_str()), 0);
    }
    EXPECT_FALSE(os::OpenRegistryKey(SaverKey, false));
  }
}

TEST(RegistryTest, WriteFailsWhenTheStoreCannotBeSaved) {
  TempEnv env;
  // Opened while saving still works, so the failures below come from the save alone.
  auto key = os::OpenRegistryKey(SaverKey, true);
  ASSERT_TRUE(key);
  // A file where the store's folder should be: nothing can be saved.
  env.Set("XDG_CONFIG_HOME", env.Path("blocked"));
  std::ofstream(env.Path("blocked"), std::ios::binary) << "x";
  // The handle was opened under the old folder, yet the write fails: the store's path is worked
  // out again after the change.
  EXPECT_FALSE(key->WriteDword("ShowCursor", 1));
  EXPECT_FALSE(os::OpenRegistryKey("\\Software\\Other", true));
}

}  // namespace
