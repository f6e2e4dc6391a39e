// A stand-in decoder library with the 19 exports of the real one: it plays nothing, records
// every call in order, and answers what the test has asked for. Built twice, once without
// "Seek", to see a library lacking one export refused.
#include <cstdint>
#include <map>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Callback = void (*)();

struct FakeState {
  std::string log;
  std::string logCopy;
  std::map<std::string, int> errors;  // export name -> LastError after a call of it
  int lastError = 0;
  int initResult = 1;
  int playResult = 0;
  int mode = 0;
  int position = 0;
  int length = 0;
  std::uint8_t* ended = nullptr;
  Callback callbacks[6] = {};
  void* user = nullptr;
};

FakeState& State() {
  static FakeState state;
  return state;
}

void Record(const std::string& name, const std::string& args = "") {
  FakeState& s = State();
  s.log += name + "(" + args + ");";
  const auto error = s.errors.find(name);
  s.lastError = error == s.errors.end() ? 0 : error->second;
}

std::string Pointer(const void* p) { return p == nullptr ? "nil" : "ptr"; }

}  // namespace

// The library's exports.
EXPORT std::int32_t init() {
  Record("init");
  return State().initResult;
}
EXPORT void deinit() { Record("deinit"); }
EXPORT void Open(const char* name, std::int32_t fromStream, Callback open, Callback close,
                 Callback restart, Callback read, Callback seek, Callback size, void* user) {
  FakeState& s = State();
  const Callback given[6] = {open, close, restart, read, seek, size};
  std::string callbacks;
  for (int i = 0; i < 6; ++i) {
    s.callbacks[i] = given[i];
    callbacks += "," + Pointer(reinterpret_cast<void*>(given[i]));
  }
  s.user = user;
  Record("Open", (name == nullptr ? std::string("nil") : std::string(name)) + "," +
                     std::to_string(fromStream) + callbacks + "," + Pointer(user));
}
EXPORT void Pause(std::int32_t value) { Record("Pause", std::to_string(value)); }
EXPORT void Restart() { Record("Restart"); }
EXPORT void Stop() { Record("Stop"); }
EXPORT void SetPriority(std::int32_t value) { Record("SetPriority", std::to_string(value)); }
EXPORT void SetOutputDevice(std::int32_t device, char* file) {
  Record("SetOutputDevice", std::to_string(device) + "," + file);
}
EXPORT std::int32_t Play(std::int32_t start, std::int32_t end, std::uint8_t* ended) {
  State().ended = ended;
  Record("Play", std::to_string(start) + "," + std::to_string(end));
  return State().playResult;
}
EXPORT void Close() { Record("Close"); }
EXPORT std::int32_t GetFrequency() { return 44100; }
EXPORT std::int32_t GetBitrate() { return 128; }
EXPORT std::int32_t GetLayer() { return 3; }
EXPORT std::int32_t GetPlayerMode() {
  Record("GetPlayerMode");
  return State().mode;
}
EXPORT std::int32_t GetCurrentPos() {
  Record("GetCurrentPos");
  return State().position;
}
EXPORT std::int32_t GetLength() {
  Record("GetLength");
  return State().length;
}
EXPORT void ResetPlayerMode() { Record("ResetPlayerMode"); }
#ifndef FAKE_WITHOUT_SEEK
EXPORT void Seek(std::int32_t, std::int32_t) { Record("Seek"); }
#endif
EXPORT std::int32_t LastError() { return State().lastError; }

// What the test uses to steer and read the fake.
EXPORT void FakeReset() { State() = FakeState(); }
EXPORT const char* FakeTakeLog() {
  FakeState& s = State();
  s.logCopy = s.log;
  s.log.clear();
  return s.logCopy.c_str();
}
EXPORT void FakeSetError(const char* exportName, std::int32_t code) {
  State().errors[exportName] = code;
}
EXPORT void FakeSetResults(std::int32_t init, std::int32_t play) {
  State().initResult = init;
  State().playResult = play;
}
EXPORT void FakeSetValues(std::int32_t mode, std::int32_t position, std::int32_t length) {
  State().mode = mode;
  State().position = position;
  State().length = length;
}
// Sets the Ended byte the way the playback thread does at the end of a track.
EXPORT void FakeEndPlayback() {
  if (State().ended != nullptr) *State().ended = 1;
}
EXPORT std::int32_t FakeEndedByte() { return State().ended == nullptr ? -1 : *State().ended; }
EXPORT Callback FakeCallback(std::int32_t index) { return State().callbacks[index]; }
EXPORT void* FakeUser() { return State().user; }
