// Drives the decoder library named on the command line as a saver does: plays the MP3 into a
// PCM file, waits for the end, plays it again, and tries a file that is no MP3. Prints what it
// saw as "name=value" pairs for the Windows smoke test, which judges the sound; the exit status
// is 0 when every call answered as it should.
//   mpegdll_check LIBRARY MP3 PCM NOT_MP3
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpegdll/mpegdll_exports.h"
#include "platform/os/system.h"

namespace {

using namespace mpegdll;

void* entries[ExportCount];

template <typename Fn>
Fn Entry(Export which) {
  return reinterpret_cast<Fn>(entries[which]);
}

std::int32_t Last() { return Entry<QueryFn>(LastError)(); }

void OpenFile(const std::string& name) {
  Entry<OpenFn>(Open)(name.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
}

bool WaitForEnd(volatile std::uint8_t& ended) {
  for (int waited = 0; waited < 20000; waited += 10) {
    if (ended != 0) return true;
    os::Sleep(10);
  }
  return false;
}

// The largest sample value of 16-bit PCM.
int Peak(const std::string& pcm) {
  int peak = 0;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    int value = static_cast<std::int16_t>(static_cast<unsigned char>(pcm[i]) |
                                          static_cast<unsigned char>(pcm[i + 1]) << 8);
    peak = std::max(peak, std::abs(value));
  }
  return peak;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: mpegdll_check LIBRARY MP3 PCM NOT_MP3\n");
    return 2;
  }
  auto library = os::LoadDynamicLibrary(argv[1]);
  if (!library) {
    std::printf("loaded=0\n");
    return 1;
  }
  int found = 0;
  for (std::size_t i = 0; i < ExportCount; ++i) {
    entries[i] = library->Symbol(ExportNames[i]);
    if (entries[i] != nullptr) ++found;
  }
  std::printf("exports=%d\n", found);
  if (found != ExportCount || Entry<InitFn>(Init)() == 0) return 1;

  bool ok = true;
  OpenFile(argv[2]);
  ok = ok && Last() == NoError;
  std::printf("length=%d rate=%d layer=%d\n", Entry<QueryFn>(GetLength)(),
              Entry<QueryFn>(GetFrequency)(), Entry<QueryFn>(GetLayer)());
  Entry<SetOutputDeviceFn>(SetOutputDevice)(PcmFileDevice, argv[3]);
  ok = ok && Last() == NoError;
  volatile std::uint8_t ended = 0;
  ok = ok && Entry<PlayFn>(Play)(0, 0, const_cast<std::uint8_t*>(&ended)) == 0;
  bool finished = ok && WaitForEnd(ended);
  std::string first = ReadFile(argv[3]);
  std::printf("ended=%d mode=%d pcm=%zu peak=%d\n", finished ? 1 : 0,
              Entry<QueryFn>(GetPlayerMode)(), first.size(), Peak(first));
  ok = ok && finished && Entry<QueryFn>(GetPlayerMode)() == ModeEnded;

  // Again from the start: the same sound once more.
  ended = 0;
  Entry<RestartFn>(Restart)();
  ok = ok && Last() == NoError && WaitForEnd(ended);
  std::string second = ReadFile(argv[3]);
  std::printf("replayed=%d\n", second == first ? 1 : 0);
  ok = ok && second == first;
  Entry<CloseFn>(Close)();

  OpenFile(argv[4]);
  std::printf("not_mp3_error=%d\n", Last());
  ok = ok && Last() == InputStreamError;
  return ok ? 0 : 1;
}
