// Libraries named the Windows way are found where a saver puts them.
#include <gtest/gtest.h>

#include <filesystem>

#include "package/file_fixture.h"
#include "platform/os/files.h"
#include "platform/os/system.h"
#include "support/build_dir.h"
#include "support/temp_env.h"

namespace {

namespace fs = std::filesystem;

TEST(LibrarySearchTest, WindowsNamesFindTheLibraryInTheSystemFolderOrTheNamedFolder) {
  TempEnv env;
  env.Set("XDG_DATA_HOME", env.Path("data"));
  std::string built = BuildDir() + "/mpegdll.so";
  ASSERT_TRUE(fs::exists(built));
  EXPECT_FALSE(os::LoadDynamicLibrary("mpegdll.dll")) << "found before it was put in place";

  // As a package unpacks it: the Windows name in upper case, asked for in lower case.
  std::string system = os::SystemFolderPath();
  os::ForceDirectories(system);
  fs::copy_file(built, system + "MPEGDLL.DLL");
  auto library = os::LoadDynamicLibrary("mpegdll.dll");
  ASSERT_TRUE(library);
  EXPECT_NE(library->Symbol("init"), nullptr);

  // A folder given with the name: this system's file name stands in for the Windows one.
  fs::create_directory(env.Path("lib"));
  fs::copy_file(built, env.Path("lib/mpegdll.so"));
  EXPECT_TRUE(os::LoadDynamicLibrary(env.Path("lib/MpegDll.DLL")));
  EXPECT_FALSE(os::LoadDynamicLibrary(env.Path("lib/other.dll")));

  // A Windows library in its place cannot be loaded here: a failed load, nothing worse.
  library.reset();
  fs::remove(system + "MPEGDLL.DLL");
  WriteAll(system + "MPEGDLL.DLL", "MZ\x90" + std::string(500, '\0'));
  EXPECT_FALSE(os::LoadDynamicLibrary("MPEGDLL.DLL"));
}

}  // namespace
