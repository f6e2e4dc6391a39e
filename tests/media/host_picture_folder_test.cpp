/*
 * Checks which picture folder is chosen from the host's own settings, one table row at a time.
 * Each row gets a new temporary HOME holding the same three folders, then the two configuration
 * files it asks for, and only then is HostPictureFolder called, since it has to find them through
 * the environment.
 */
#include "media/host_picture_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/os/files.h"
#include "support/temp_env.h"

namespace {

TEST(HostPictureFolderTest, XscreensaversFolderThenTheDesktopsThenNone) {
  const struct {
    const char* Name;
    std::optional<std::string> Xscreensaver;  // ~/.xscreensaver
    std::optional<std::string> UserDirs;      // ~/.config/user-dirs.dirs
    const char* Expected;                     // below HOME; "" for none
  } cases[] = {
      {"imageDirectory", "mode:\t\trandom\nimageDirectory:\t/HOME/Holiday\t\nfoo: 1\n",
       std::nullopt, "Holiday"},
      {"imageDirectory with ~", "imageDirectory:  ~/Holiday\n", std::nullopt, "Holiday"},
      {"a feed address is not ours", "imageDirectory:\thttps://example.com/feed\n", std::nullopt,
       "Pictures"},
      {"a folder that is gone", "imageDirectory:\t/HOME/Gone\n", std::nullopt, "Pictures"},
      {"only the line's own key", "grabImageDirectory:\t/HOME/Holiday\n", std::nullopt, "Pictures"},
      {"the desktop's pictures", std::nullopt,
       "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
      {"the desktop's folder missing", "imageDirectory:\n", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n",
       ""},
      {"nothing configured", std::nullopt, std::nullopt, "Pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempEnv env;
    const std::string home = env.Path("home");
    env.Set("HOME", home);
    // Without this a value from the machine running the test could lead away from the .config
    // folder written below.
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    // Gone and Fotos are left out on purpose: the rows naming them show a missing xscreensaver
    // folder falling through to Pictures, and a missing desktop folder giving none.
    for (const char* folder : {"Holiday", "Pictures", "Bilder"}) {
      ASSERT_TRUE(os::ForceDirectories(home + "/" + folder));
    }
    auto withHome = [&](std::string text) {
      // Each search starts again from the front, so the loop ends only while home itself contains
      // no "/HOME"; its lower-case "/home" does not count.
      for (std::size_t at; (at = text.find("/HOME")) != std::string::npos;) {
        text.replace(at, 5, home);
      }
      return text;
    };
    if (c.Xscreensaver) {
      ASSERT_TRUE(os::WriteFileBytes(home + "/.xscreensaver", withHome(*c.Xscreensaver)));
    }
    if (c.UserDirs) {
      ASSERT_TRUE(os::ForceDirectories(home + "/.config"));
      ASSERT_TRUE(os::WriteFileBytes(home + "/.config/user-dirs.dirs", *c.UserDirs));
    }
    // Looks at the first character: an empty Expected must stay empty and not become the home
    // folder with a slash.
    const std::string expected = *c.Expected ? home + "/" + c.Expected : "";
    EXPECT_EQ(HostPictureFolder(), expected);
  }
}

}  // namespace
