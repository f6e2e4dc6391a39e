#include <out123.h>

#include <string>
#include <vector>

#include "mpegdll/output.h"

namespace mpegdll {
namespace {

class Out123Output : public Output {
 public:
  explicit Out123Output(out123_handle* handle) : handle_(handle) {}
  ~Out123Output() override {
    // Stopping or closing ends at once: what is still buffered is not waited for.
    out123_drop(handle_);
    out123_del(handle_);
  }

  bool Start(long rate, int channels) override {
    return out123_start(handle_, rate, channels, MPG123_ENC_SIGNED_16) == 0;
  }

  bool Write(const unsigned char* data, std::size_t size) override {
    // out123 may convert in place, so it is handed a copy it may change.
    scratch_.assign(data, data + size);
    return out123_play(handle_, scratch_.data(), size) == size;
  }

  void Pause() override { out123_pause(handle_); }
  void Resume() override { out123_continue(handle_); }
  void Drain() override { out123_drain(handle_); }

 private:
  out123_handle* handle_;
  std::vector<unsigned char> scratch_;
};

}  // namespace

// The desktop's outputs (PipeWire serves the pulse one too). libout123's own default list also
// tries modules that can hang for good on a machine without sound.
constexpr const char* DesktopDrivers = "pulse,alsa";

// choice: empty for the desktop's output, else "DRIVER" or "DRIVER:DEVICE".
std::unique_ptr<Output> OpenDeviceOutput(const std::string& choice) {
  out123_handle* handle = out123_new();
  if (handle == nullptr) return nullptr;
  out123_param_int(handle, OUT123_ADD_FLAGS, OUT123_QUIET);
  std::string driver;
  std::string device;
  if (!choice.empty()) {
    std::size_t colon = choice.find(':');
    driver = choice.substr(0, colon);
    if (colon != std::string::npos) device = choice.substr(colon + 1);
  }
  if (out123_open(handle, driver.empty() ? DesktopDrivers : driver.c_str(),
                  device.empty() ? nullptr : device.c_str()) != 0) {
    out123_del(handle);
    return nullptr;
  }
  return std::make_unique<Out123Output>(handle);
}

}  // namespace mpegdll
