// The saver's entry: every screen-saver role in one program.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "media/folder_show.h"
#include "music/music_player.h"
#include "package/package.h"
#include "platform/os/system.h"
#include "startup/command_line.h"
#include "startup/dispatch.h"
#include "startup/host_options.h"
#include "startup/load_saver.h"
#include "startup/run_guard.h"
#include "startup/show_options.h"
#include "transition/picture_worker.h"
#include "util/work_folder.h"

namespace {

constexpr char SingleInstanceMutex[] = "vandrisoftscreensaverimage";

}  // namespace

int main(int argc, char** argv) {
  os::SetArguments(argc, argv);
  os::CatchStopRequests();

  // Before the single-instance guard, so that --help and a refused option answer at once.
  std::string refusal;
  const ShowOptionsResult parsed = ParseShowOptions(os::Arguments(), GivenShowOptions, refusal);
  // What the saver prints: its usage, a refusal, the frame-rate lines.
  if (parsed != ShowOptionsResult::Run || GivenShowOptions.FrameRate) os::ConnectConsoleOutput();
  switch (parsed) {
    case ShowOptionsResult::Help:
      std::cout << ShowOptionsUsage;
      return 0;
    case ShowOptionsResult::Refused:
      std::cerr << "vandrisaver: " << refusal << "\n" << ShowOptionsUsage;
      return 2;
    case ShowOptionsResult::Run:
      break;
  }

  bool alreadyRunning = false;
  std::unique_ptr<os::NamedMutex> mutex = os::CreateNamedMutex(SingleInstanceMutex, alreadyRunning);
  // A second instance ends at once and leaves the shared working folder to the running one,
  // whose unpacked settings and media live there.
  if (alreadyRunning) return 0;
  PrepareWorkFolder();
  // Without the guard another instance may be running unseen: share nothing with it.
  if (!mutex) UseOwnWorkFolder();

  const int code = RunWithCleanUp([] {
    ParseCommandLine();
    ParseHostOptions();
    OpenPackage();
    LoadSaver();
    // Asked to stop while loading: no window for a run that is over.
    if (!os::StopRequested()) DispatchRole();
    EndFolderShow();
    // The players let go of their files before the working folder is emptied.
    FinalizeMusic();
  });
  // A decoder may still be busy with a picture nobody wants any more. The run is over and its
  // folder emptied: end without waiting for it or unwinding what it still uses.
  if (PictureWorkersRunning() > 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
