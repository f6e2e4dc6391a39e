// The platform's players on this system: each a GStreamer playbin behind the members the
// music uses. The MCI player watches its bus with a timer of its own so that the end of a
// track reaches OnNotify on the window thread, as an MCI notification message would.
#include "platform/audio/players.h"

#include <algorithm>
#include <limits>

#include "platform/audio/gstreamer/playbin_stream.h"
#include "platform/ui/timer.h"

namespace audio {

namespace {

constexpr unsigned NotifyPollMs = 100;

class PlaybinMediaPlayer : public TMediaPlayer {
 public:
  PlaybinMediaPlayer() {
    watch_.SetEnabled(false);
    watch_.SetInterval(NotifyPollMs);
    watch_.OnTimer = [this] { Watch(); };
  }

  void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
  void Open() override { stream_.Open(gst::FileUri(fileName_), true); }
  void Play() override {
    stream_.Play();
    watch_.SetEnabled(true);
  }
  void Stop() override {
    stream_.Stop();
    watch_.SetEnabled(false);
  }
  // A track that has already ended keeps its notification, as a posted MCI message would: the
  // music may close the player at its end before the watch has seen it.
  void Close() override {
    stream_.Update();
    notifyDue_ = notifyDue_ || (stream_.Finished() && watch_.Enabled());
    stream_.Close();
    if (!notifyDue_) watch_.SetEnabled(false);
  }
  // Reads the bus but leaves the notification to the watch timer: a handler run from here
  // could free the player while its caller still uses it.
  TMPModes Mode() override {
    stream_.Update();
    if (!stream_.IsOpen()) return TMPModes::mpNotReady;
    return stream_.Playing() ? TMPModes::mpPlaying : TMPModes::mpStopped;
  }
  std::int64_t Position() override { return std::max<std::int64_t>(stream_.PositionMs(), 0); }
  // A length not known yet is never reached.
  std::int64_t Length() override {
    const std::int64_t length = stream_.DurationMs();
    return length < 0 ? std::numeric_limits<std::int64_t>::max() : length;
  }

 private:
  void Watch() {
    stream_.Update();
    if (notifyDue_) {
      // The end of a closed track; a track opened since goes on being watched.
      notifyDue_ = false;
      watch_.SetEnabled(stream_.IsOpen());
    } else if (stream_.Finished()) {
      watch_.SetEnabled(false);
    } else {
      return;
    }
    // The handler may free this player: it runs from a copy, and nothing here follows it.
    const std::function<void()> notify = OnNotify;
    if (notify) notify();
  }

  gst::PlaybinStream stream_;
  ui::Timer watch_;
  std::string fileName_;
  bool notifyDue_ = false;
};

class PlaybinMediaPlayer2 : public TMediaPlayer2 {
 public:
  void SetShowControls(bool) override {}
  void Open(const std::string& url) override {
    stream_.Open(url, false);
    stream_.Play();
  }
  double Duration() override { return Seconds(stream_.DurationMs()); }
  double CurrentPosition() override {
    stream_.Update();
    return Seconds(stream_.PositionMs());
  }
  std::int32_t Property1068() override { return Over() ? 0 : 1; }
  std::int32_t Property1061() override { return Over() ? 0 : 2; }

 private:
  static double Seconds(std::int64_t ms) { return ms < 0 ? 0.0 : static_cast<double>(ms) / 1000; }
  bool Over() {
    stream_.Update();
    return stream_.Finished();
  }
  gst::PlaybinStream stream_;
};

class PlaybinRealAudio : public TRealAudio {
 public:
  void SetAutoGotoURL(bool) override {}
  void SetSource(const std::string& url) override { source_ = url; }
  void DoPlay() override {
    stream_.Open(source_, false);
    stream_.Play();
  }
  std::int32_t GetPosition() override {
    stream_.Update();
    return Clamp(stream_.PositionMs());
  }
  // 0 stopped or ended, 3 playing, 2 while the stream is being fetched.
  std::int32_t GetPlayState() override {
    stream_.Update();
    if (!stream_.Playing()) return 0;
    return stream_.PositionMs() > 0 ? 3 : 2;
  }
  std::int32_t GetLength() override { return Clamp(stream_.DurationMs()); }

 private:
  static std::int32_t Clamp(std::int64_t ms) {
    if (ms < 0) return 0;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
  }
  gst::PlaybinStream stream_;
  std::string source_;
};

}  // namespace

std::unique_ptr<TMediaPlayer> CreateMediaPlayer() { return std::make_unique<PlaybinMediaPlayer>(); }

std::unique_ptr<TMediaPlayer2> CreateMediaPlayer2() {
  try {
    return std::make_unique<PlaybinMediaPlayer2>();
  } catch (const PlayerError&) {
    return nullptr;
  }
}

std::unique_ptr<TRealAudio> CreateRealAudio() {
  try {
    return std::make_unique<PlaybinRealAudio>();
  } catch (const PlayerError&) {
    return nullptr;
  }
}

}  // namespace audio
