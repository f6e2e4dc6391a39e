#include "dialogs/saver_password.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/registry.h"
#include "platform/os/system.h"
#include "platform/ui/screen.h"
#include "support/build_dir.h"
#include "support/temp_env.h"
#include "util/run_state.h"

namespace {

namespace fs = std::filesystem;

int CursorCount() {
  const int count = ui::ShowCursor(true) - 1;
  ui::ShowCursor(false);
  return count;
}

// A private user whose system folder holds what a test puts there, and whose registry says
// whether a password is in use. The fake libraries note every call in a file.
class SaverPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostWindow = 0;
    env_.Set("FAKE_SYSTEM_CALLS", env_.Path("calls.txt"));
    fs::create_directories(os::SystemFolderPath());
  }
  void TearDown() override { HostWindow = 0; }

  // Copies a fake library of the build into the system folder under the system's name.
  void Install(const std::string& fake, const std::string& systemName) {
    const fs::path built = fs::path(BuildDir()) / "tests" / ("lib" + fake + ".so");
    ASSERT_TRUE(fs::exists(built)) << built;
    fs::copy_file(built, os::SystemFolderPath() + systemName);
  }
  void UsePassword(std::uint32_t value) {
    ASSERT_TRUE(os::OpenRegistryKey("\\Control Panel\\desktop", true)
                    ->WriteDword("ScreenSaveUsePassword", value));
  }
  std::string Calls() const {
    std::ifstream in(env_.Path("calls.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempEnv env_;
};

struct VerifyCase {
  const char* Name;
  std::optional<std::uint32_t> UsePassword;  // nullopt: no value at all
  const char* Library;                       // fake installed as PASSWORD.CPL; null: none
  bool Hosted;                               // started with a window handle
  bool Answer;
  bool Asked;
};

TEST_F(SaverPasswordTest, VerifyAsksTheSystemOnlyWhenAPasswordIsInUseAndFailsOpen) {
  const VerifyCase cases[] = {
      {"no value", std::nullopt, "fake_password_no", false, true, false},
      {"value 0", 0, "fake_password_no", false, true, false},
      {"no library", 1, nullptr, false, true, false},
      {"library without the export", 1, "fake_no_exports", false, true, false},
      {"the system accepts", 1, "fake_password_yes", false, true, true},
      {"the system refuses", 5, "fake_password_no", false, false, true},
      {"inside a host window", 1, "fake_password_yes", true, false, false},
  };
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempEnv user;
    user.Set("FAKE_SYSTEM_CALLS", env_.Path("calls.txt"));
    fs::create_directories(os::SystemFolderPath());
    fs::remove(env_.Path("calls.txt"));
    if (c.UsePassword) UsePassword(*c.UsePassword);
    if (c.Library != nullptr) Install(c.Library, "PASSWORD.CPL");
    HostWindow = c.Hosted ? 0x2C00007 : 0;
    const int cursor = CursorCount();

    EXPECT_EQ(VerifySaverPassword(0x1A00005), c.Answer);
    EXPECT_EQ(Calls(), c.Asked ? "verify 27262981\n" : "");
    EXPECT_EQ(CursorCount(), cursor);
  }
}

// A value of another type than a number is an error on the way: the show ends.
TEST_F(SaverPasswordTest, AValueThatIsNoNumberLetsTheShowEnd) {
  ASSERT_TRUE(os::OpenRegistryKey("\\Control Panel\\desktop", true)
                  ->WriteString("ScreenSaveUsePassword", "1"));
  Install("fake_password_no", "PASSWORD.CPL");
  EXPECT_TRUE(VerifySaverPassword(1));
  EXPECT_EQ(Calls(), "");
}

TEST_F(SaverPasswordTest, ChangeRunsTheSystemsDialogForTheHostWindow) {
  HostWindow = 0x3E00001;
  EXPECT_EQ(ChangeSaverPassword(), -1);
  {
    TempEnv other;
    fs::create_directories(os::SystemFolderPath());
    Install("fake_no_exports", "MPR.DLL");
    EXPECT_EQ(ChangeSaverPassword(), -1);
  }
  EXPECT_EQ(Calls(), "");

  Install("fake_password_change", "MPR.DLL");
  EXPECT_EQ(ChangeSaverPassword(), 7);
  EXPECT_EQ(Calls(), "change SCRSAVE 65011713 0 0\n");
}

}  // namespace
