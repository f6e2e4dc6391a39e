#include "platform/os/system.h"

#include <cstdio>
#include <cstdlib>

#include "platform/os/files.h"
#include "platform/os/win32/windows_api.h"

namespace os {
namespace {

std::vector<std::string>& StoredArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

bool& ArgumentsSet() {
  static bool set = false;
  return set;
}

std::string WithDelimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

std::string ProgramPath() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A result that fills the buffer may have been cut short: try again with more room.
    if (length < buffer.size()) return buffer.substr(0, length);
    if (buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

void SetArguments(int argc, char** argv) {
  auto& arguments = StoredArguments();
  arguments.clear();
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  ArgumentsSet() = true;
}

const std::vector<std::string>& Arguments() {
  if (!ArgumentsSet()) SetArguments(__argc, __argv);
  return StoredArguments();
}

std::string WorkFolderPath() {
  DWORD size = GetTempPathA(0, nullptr);
  if (size == 0) return {};
  std::string buffer(size, '\0');
  DWORD length = GetTempPathA(size, buffer.data());
  if (length == 0 || length >= size) return {};
  buffer.resize(length);
  return WithDelimiter(buffer) + "Vandri\\";
}

bool PreparePrivateFolder(const std::string& path) {
  // The temporary folder is per user already; a junction planted in its place is refused.
  return ForceDirectories(path) && !IsSymlink(path);
}

std::string CreateUniquePrivateFolder() {
  std::string shared = WorkFolderPath();
  if (shared.empty()) shared = "C:\\Vandri\\";
  shared.pop_back();
  std::string stem = shared + "-" + std::to_string(GetCurrentProcessId()) + "-";
  // CreateDirectoryA fails on an existing name, so the folder we get is new and ours.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string folder = stem + std::to_string(GetTickCount() + attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder + "\\";
  }
  // '|' is not allowed in a file name: nothing can ever be created below this path.
  return shared + "|\\";
}

std::string SystemFolderPath() {
  UINT size = GetSystemDirectoryA(nullptr, 0);
  if (size == 0) return {};
  std::string buffer(size, '\0');
  UINT length = GetSystemDirectoryA(buffer.data(), size);
  if (length == 0 || length >= size) return {};
  buffer.resize(length);
  return WithDelimiter(buffer);
}

// Windows asks a saver to stop through its windows' messages, which the loop serves already;
// a windowed program gets no stop request of its own to catch.
void CatchStopRequests() {}

bool StopRequested() { return false; }

void ConnectConsoleOutput() {
  const auto leadsNowhere = [](DWORD which) {
    return GetFileType(GetStdHandle(which)) == FILE_TYPE_UNKNOWN;
  };
  const bool output = leadsNowhere(STD_OUTPUT_HANDLE), error = leadsNowhere(STD_ERROR_HANDLE);
  if ((!output && !error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (output) std::freopen("CONOUT$", "w", stdout);
  if (error) std::freopen("CONOUT$", "w", stderr);
}

std::uint32_t TickCount() { return GetTickCount(); }

void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace os
