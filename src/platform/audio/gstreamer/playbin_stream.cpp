/*
 * Drives one playbin pipeline through open, play, stop and close, and mirrors its state in a few
 * flags. Open brings the pipeline to paused, Play starts it, and Update turns end and error
 * messages from the bus into finished_. Nothing changes finished_ on its own, so callers must keep
 * calling Update to learn that a track is over. Position and length are asked of the pipeline
 * while a track is open, except that a known length is remembered.
 */
#include "platform/audio/gstreamer/playbin_stream.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/audio/players.h"

namespace audio::gst {

namespace {

constexpr GstClockTime OpenTimeout = 10 * GST_SECOND;
constexpr guint PlayFlagAudio = 1u << 1;  // playbin's "audio" flag: no video, no subtitles

void InitializeGStreamer() {
  // The static runs the initialization once; after a failure each later call throws again without
  // another try.
  static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
  if (!ready) throw PlayerError("GStreamer is not available");
}

// The sink named by $VANDRI_AUDIO_SINK, so that tests and machines without sound hardware
// can play; empty leaves playbin's own choice of the desktop's output.
GstElement* ChosenSink() {
  const char* description = std::getenv("VANDRI_AUDIO_SINK");
  if (description == nullptr || *description == '\0') return nullptr;
  return gst_parse_bin_from_description(description, TRUE, nullptr);
}

// Addresses of the web and regular local files only: other sources can listen on a socket,
// read a device or wait on a pipe for good.
bool MayOpen(const std::string& uri) {
  gchar* protocol = gst_uri_get_protocol(uri.c_str());
  // An address without a readable scheme gives an empty string here and is refused below.
  std::string scheme = protocol != nullptr ? protocol : "";
  g_free(protocol);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme == "http" || scheme == "https") return true;
  if (scheme != "file") return false;
  gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  struct stat info {};
  // stat follows symbolic links and does not open the file, so looking at a pipe cannot block.
  const bool regular = path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
  g_free(path);
  return regular;
}

}  // namespace

std::string FileUri(const std::string& path) {
  InitializeGStreamer();
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (uri == nullptr) throw PlayerError("not a file name: " + path);
  std::string result = uri;
  g_free(uri);
  return result;
}

PlaybinStream::PlaybinStream() {
  InitializeGStreamer();
  playbin_ = gst_element_factory_make("playbin", nullptr);
  if (playbin_ == nullptr) throw PlayerError("GStreamer's playbin is missing");
  // A new element carries a floating reference; sinking it makes this object an owner, matched by
  // the unref in the destructor.
  gst_object_ref_sink(playbin_);
  g_object_set(playbin_, "flags", PlayFlagAudio, nullptr);
  if (GstElement* sink = ChosenSink()) g_object_set(playbin_, "audio-sink", sink, nullptr);
  bus_ = gst_element_get_bus(playbin_);
}

PlaybinStream::~PlaybinStream() {
  // An element must be back in the NULL state before its last reference goes.
  gst_element_set_state(playbin_, GST_STATE_NULL);
  gst_object_unref(bus_);
  gst_object_unref(playbin_);
}

void PlaybinStream::Open(const std::string& uri, bool wait) {
  Close();
  if (!MayOpen(uri)) throw PlayerError("refused to open " + uri);
  g_object_set(playbin_, "uri", uri.c_str(), nullptr);
  finished_ = false;
  knownDuration_ = -1;
  const GstStateChangeReturn change = gst_element_set_state(playbin_, GST_STATE_PAUSED);
  // Going to paused usually finishes on other threads. With wait, anything but success within ten
  // seconds counts as failure; without it, only an immediate refusal throws and later trouble
  // arrives on the bus.
  if (change == GST_STATE_CHANGE_FAILURE ||
      (wait && gst_element_get_state(playbin_, nullptr, nullptr, OpenTimeout) !=
                   GST_STATE_CHANGE_SUCCESS)) {
    // open_ is still false here, so a later Close would return early: the pipeline and its bus
    // must be reset on the spot.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gst_bus_set_flushing(bus_, TRUE);
    gst_bus_set_flushing(bus_, FALSE);
    throw PlayerError("cannot play " + uri);
  }
  open_ = true;
}

void PlaybinStream::Play() {
  if (!open_) throw PlayerError("nothing is open");
  // After its end the pipeline stands at the last position, so playing again first seeks back to
  // the start.
  if (finished_) {
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
    finished_ = false;
  }
  if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    throw PlayerError("cannot start playing");
  }
  playing_ = true;
}

void PlaybinStream::Stop() {
  if (!open_) return;
  // Paused rather than NULL keeps the position, and the next Play goes on from there.
  gst_element_set_state(playbin_, GST_STATE_PAUSED);
  playing_ = false;
}

void PlaybinStream::Close() {
  if (!open_) return;
  gst_element_set_state(playbin_, GST_STATE_NULL);
  // What the old track left on the bus is no news about the next one.
  gst_bus_set_flushing(bus_, TRUE);
  gst_bus_set_flushing(bus_, FALSE);
  open_ = false;
  playing_ = false;
  finished_ = false;
}

// Empties the bus without waiting. The first end or error message while playing clears playing_,
// so further messages in the queue are dropped and one ending is reported once.
bool PlaybinStream::Update() {
  bool ended = false;
  while (GstMessage* message = gst_bus_pop_filtered(
             bus_, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
    if (playing_) {
      // Remember the length before the pipeline forgets where it was.
      DurationMs();
      finished_ = true;
      playing_ = false;
      ended = true;
    }
    gst_message_unref(message);
  }
  return ended;
}

std::int64_t PlaybinStream::DurationMs() {
  gint64 duration = 0;
  // Asks only until an answer comes, then keeps it; Open sets it back to -1 for the next track.
  if (knownDuration_ < 0 && open_ &&
      gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) && duration >= 0) {
    // GStreamer counts in nanoseconds: 2,500,000,000 becomes 2500 ms.
    knownDuration_ = duration / GST_MSECOND;
  }
  return knownDuration_;
}

std::int64_t PlaybinStream::PositionMs() {
  // Uses the length that Update stored at the end; if it was never known, this too gives -1.
  if (finished_) return DurationMs();
  gint64 position = 0;
  if (!open_ || !gst_element_query_position(playbin_, GST_FORMAT_TIME, &position)) return -1;
  return position / GST_MSECOND;
}

}  // namespace audio::gst
