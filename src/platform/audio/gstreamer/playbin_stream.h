#pragma once

#include <cstdint>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;

namespace audio::gst {

// One GStreamer playbin playing one address, audio only, through the desktop's sound output
// or the sink named by $VANDRI_AUDIO_SINK (a launch description such as "fakesink sync=true").
// Every member runs on the window thread; what the pipeline's threads report waits on its bus
// until Update() reads it.
class PlaybinStream {
 public:
  // Throws PlayerError when GStreamer or its playbin is missing.
  PlaybinStream();
  ~PlaybinStream();
  PlaybinStream(const PlaybinStream&) = delete;
  PlaybinStream& operator=(const PlaybinStream&) = delete;

  // Prepares the address; with wait, blocks until it can play (a local file) and throws
  // PlayerError when it cannot.
  void Open(const std::string& uri, bool wait);
  void Play();
  void Stop();
  void Close();

  // Reads the bus; true when the track reached its end or failed since the last Play.
  bool Update();
  bool IsOpen() const { return open_; }
  bool Playing() const { return playing_; }
  bool Finished() const { return finished_; }
  // Milliseconds; -1 while unknown. At the end the position is the length.
  std::int64_t PositionMs();
  std::int64_t DurationMs();

 private:
  GstElement* playbin_ = nullptr;
  GstBus* bus_ = nullptr;
  bool open_ = false;
  bool playing_ = false;
  bool finished_ = false;
  std::int64_t knownDuration_ = -1;
};

// A file name as the file: address playbin takes.
std::string FileUri(const std::string& path);

}  // namespace audio::gst
