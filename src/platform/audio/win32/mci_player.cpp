// The MCI player: one MCI device opened by its file's type, driven by command strings, with a
// message-only window of its own that receives the device's notification on the window
// thread.
#include <atomic>
#include <string>

#include "platform/audio/players.h"
#include "platform/os/win32/windows_api.h"
// After windows.h, whose types it needs.
#include <mmsystem.h>

namespace audio {

namespace {

constexpr char NotifyWindowClass[] = "VandriMciNotify";

class MciPlayer;

LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND CreateNotifyWindow(MciPlayer* owner) {
  static const ATOM registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = NotifyWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = NotifyWindowClass;
    return RegisterClassA(&windowClass);
  }();
  if (registered == 0) throw PlayerError("cannot register the MCI notification window");
  HWND window = CreateWindowExA(0, NotifyWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) throw PlayerError("cannot create the MCI notification window");
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

class MciPlayer : public TMediaPlayer {
 public:
  MciPlayer()
      : alias_("vandri_mci_" + std::to_string(++serial_)), window_(CreateNotifyWindow(this)) {}
  ~MciPlayer() override {
    Close();
    DestroyWindow(window_);
  }

  void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
  void Open() override {
    Close();
    Send("open \"" + fileName_ + "\" alias " + alias_);
    open_ = true;
    Send("set " + alias_ + " time format milliseconds");
  }
  // A device at the end of its track would play nothing: it starts again from the beginning.
  void Play() override {
    if (open_ && Number("position") >= Number("length")) Send("seek " + alias_ + " to start");
    Send("play " + alias_ + " notify");
  }
  void Stop() override { Send("stop " + alias_); }
  void Close() override {
    if (!open_) return;
    open_ = false;
    mciSendStringA(("close " + alias_).c_str(), nullptr, 0, nullptr);
  }
  TMPModes Mode() override {
    if (!open_) return TMPModes::mpNotReady;
    const std::string mode = Send("status " + alias_ + " mode");
    if (mode == "playing") return TMPModes::mpPlaying;
    if (mode == "stopped") return TMPModes::mpStopped;
    if (mode == "paused") return TMPModes::mpPaused;
    if (mode == "seeking") return TMPModes::mpSeeking;
    if (mode == "recording") return TMPModes::mpRecording;
    if (mode == "open") return TMPModes::mpOpen;
    return TMPModes::mpNotReady;
  }
  std::int64_t Position() override { return Number("position"); }
  std::int64_t Length() override { return Number("length"); }

  // The device's notification; the handler may free this player, so it runs from a copy.
  void Notified() {
    const std::function<void()> notify = OnNotify;
    if (notify) notify();
  }

 private:
  std::string Send(const std::string& command) {
    char answer[128] = {};
    const MCIERROR error = mciSendStringA(command.c_str(), answer, sizeof answer, window_);
    if (error != 0) {
      char text[256] = {};
      mciGetErrorStringA(error, text, sizeof text);
      throw PlayerError(text);
    }
    return answer;
  }
  std::int64_t Number(const std::string& item) {
    if (!open_) throw PlayerError("no device is open");
    return std::stoll(Send("status " + alias_ + " " + item));
  }

  static inline std::atomic<int> serial_{0};
  std::string alias_;
  HWND window_;
  std::string fileName_;
  bool open_ = false;
};

LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MM_MCINOTIFY) {
    auto* player = reinterpret_cast<MciPlayer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (player != nullptr) {
      try {
        player->Notified();
      } catch (...) {
        // A failing handler ends here; the window procedure returns to the system.
      }
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<TMediaPlayer> CreateMediaPlayer() { return std::make_unique<MciPlayer>(); }

}  // namespace audio
