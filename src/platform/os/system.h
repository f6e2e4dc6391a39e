#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os {

// Full path of the running saver file, as the process was started.
std::string ProgramPath();
// The program's arguments after argument 0.
void SetArguments(int argc, char** argv);
const std::vector<std::string>& Arguments();

// The per-user working folder of every saver, ending with PathDelim(). Windows: the temporary
// folder + "Vandri\". POSIX: $XDG_RUNTIME_DIR/Vandri/ or $TMPDIR/Vandri-<uid>/ (never a shared
// fixed name).
std::string WorkFolderPath();
// Creates the folder (and its parents) private to this user and checks that it is safe to use:
// not a link, owned by this user, not writable by others. False when it cannot be used.
bool PreparePrivateFolder(const std::string& path);
// A new, empty folder private to this user and this run, ending with PathDelim(); used instead
// of the shared working folder when that one is refused. When none can be made, a path under
// which nothing can ever be created, so that later writes fail instead of landing elsewhere.
std::string CreateUniquePrivateFolder();
// The system folder, ending with PathDelim(). POSIX: a per-user library folder.
std::string SystemFolderPath();

// The name under which the shell shows the file (the long name of a short 8.3 path); the path
// itself when the shell cannot tell.
std::string ShellDisplayName(const std::string& path);

// Opens an http://, https:// or mailto: address with the user's program; anything else is
// refused. Never goes through a command shell.
bool ShellOpen(const std::string& address);

// The system's requests to stop the program (POSIX: SIGTERM, SIGHUP, SIGINT, as an X saver
// host, a logout or a terminal sends them) end the run the normal way, so that its working
// folder is emptied: once caught, a request only marks the run, the window loop closes its main
// window, and start-up skips what has not begun. A second request ends the process at once.
void CatchStopRequests();
bool StopRequested();

// Where the program's standard output and error lead nowhere (a windowed Windows program
// started from a console), they are sent to the console that started it.
void ConnectConsoleOutput();

std::uint32_t TickCount();  // milliseconds, wrapping at 2^32
void Sleep(std::uint32_t milliseconds);

// Held until the process ends or the object is released.
class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
};
// Creates the named mutex. alreadyExists is true (and the result empty) when another process
// holds one of that name.
std::unique_ptr<NamedMutex> CreateNamedMutex(const std::string& name, bool& alreadyExists);

class DynamicLibrary {
 public:
  virtual ~DynamicLibrary() = default;
  virtual void* Symbol(const std::string& name) = 0;
};
// Loads a library as LoadLibrary does; empty when it cannot be loaded (a library of another
// platform, say). POSIX: a bare name is looked for in the system folder, then beside the
// program, then by the system's own search; a name matches without regard to case, and
// "NAME.dll" also matches "NAME.so".
std::unique_ptr<DynamicLibrary> LoadDynamicLibrary(const std::string& path);

}  // namespace os
