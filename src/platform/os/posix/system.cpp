#include "platform/os/system.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/os/posix/library_search.h"

namespace os {

namespace {

std::vector<std::string>& StoredArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

class DlLibrary : public DynamicLibrary {
 public:
  explicit DlLibrary(void* handle) : handle_(handle) {}
  ~DlLibrary() override { ::dlclose(handle_); }
  void* Symbol(const std::string& name) override { return ::dlsym(handle_, name.c_str()); }

 private:
  void* handle_;
};

}  // namespace

// The name the program was started under decides the saver's name, its settings and its
// registry key, so a link (Show.EXE -> Sunset.scr) must keep its own name: take the path given
// to exec, made absolute against the folder the process started in, without following links.
// "." parts and repeated delimiters go; ".." stays, since dropping it would follow a link.
std::string ProgramPath() {
  static const std::string path = [] {
    const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (started == nullptr || *started == '\0') {
      char resolved[PATH_MAX];
      return ::realpath("/proc/self/exe", resolved) != nullptr ? std::string(resolved) : "";
    }
    std::string joined = started;
    if (joined.front() != '/') {
      char folder[PATH_MAX];
      if (::getcwd(folder, sizeof folder) == nullptr) return std::string();
      joined = std::string(folder) + "/" + joined;
    }
    std::string clean;
    std::size_t start = 0;
    while (start <= joined.size()) {
      std::size_t end = joined.find('/', start);
      if (end == std::string::npos) end = joined.size();
      const std::string part = joined.substr(start, end - start);
      if (!part.empty() && part != ".") clean += "/" + part;
      start = end + 1;
    }
    return clean.empty() ? std::string("/") : clean;
  }();
  return path;
}

void SetArguments(int argc, char** argv) {
  StoredArguments().assign(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

const std::vector<std::string>& Arguments() { return StoredArguments(); }

// Long names are native here: there is no short form to translate.
std::string ShellDisplayName(const std::string& path) { return path; }

// A POSIX program's standard streams are whatever started it gave it.
void ConnectConsoleOutput() {}

std::uint32_t TickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
}

void Sleep(std::uint32_t milliseconds) {
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

std::unique_ptr<DynamicLibrary> LoadDynamicLibrary(const std::string& path) {
  if (path.empty()) return nullptr;
  // A library the saver carries or keeps beside itself comes first; other names go to the
  // system's own search.
  std::string found = posix::FindLibraryFile(path);
  void* handle = ::dlopen(found.empty() ? path.c_str() : found.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::make_unique<DlLibrary>(handle);
}

}  // namespace os
