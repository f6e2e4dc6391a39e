#pragma once

#include <memory>
#include <string>

#include "platform/os/system.h"
#include "support/build_dir.h"

// The folder of a built stand-in decoder library ("complete" or "without_seek").
inline std::string FakeFolder(const std::string& variant) {
  return BuildDir() + "/tests/fake_mpegdll_" + variant + "/";
}

// The stand-in decoder library as a test sees it: the same loaded image the player drives
// when both load the same file.
class FakeLibrary {
 public:
  explicit FakeLibrary(const std::string& path) : library_(os::LoadDynamicLibrary(path)) {
    if (library_) Call<void (*)()>("FakeReset")();
  }
  bool Loaded() const { return library_ != nullptr; }
  std::string TakeLog() { return Call<const char* (*)()>("FakeTakeLog")(); }
  void SetError(const std::string& name, int code) {
    Call<void (*)(const char*, int)>("FakeSetError")(name.c_str(), code);
  }
  void SetResults(int init, int play) { Call<void (*)(int, int)>("FakeSetResults")(init, play); }
  void SetValues(int mode, int position, int length) {
    Call<void (*)(int, int, int)>("FakeSetValues")(mode, position, length);
  }
  void EndPlayback() { Call<void (*)()>("FakeEndPlayback")(); }
  int EndedByte() { return Call<int (*)()>("FakeEndedByte")(); }
  void* Callback(int index) { return Call<void* (*)(int)>("FakeCallback")(index); }
  void* User() { return Call<void* (*)()>("FakeUser")(); }

 private:
  template <typename Fn>
  Fn Call(const char* name) {
    return reinterpret_cast<Fn>(library_->Symbol(name));
  }
  std::unique_ptr<os::DynamicLibrary> library_;
};
