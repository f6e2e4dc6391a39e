#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace mpegdll {

// Where decoded PCM (16-bit signed little-endian, channels interleaved) goes. Used by the
// playback thread alone once opened.
class Output {
 public:
  virtual ~Output() = default;
  virtual bool Start(long rate, int channels) = 0;
  // Blocks while the device is busy; false when the data could not be written.
  virtual bool Write(const unsigned char* data, std::size_t size) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Waits until everything written has been played.
  virtual void Drain() = 0;
};

// The system's sound output, or what the environment variable MPEGDLL_OUTPUT names instead:
// "file:PATH" appends the PCM to PATH; on Linux any other value is a libout123 driver, with an
// optional ":DEVICE". Empty when there is no usable device.
std::unique_ptr<Output> OpenSystemOutput();

// The platform's sound output; choice is MPEGDLL_OUTPUT's value when it names no file (empty
// for the default device).
std::unique_ptr<Output> OpenDeviceOutput(const std::string& choice);

// Raw PCM into the named file, replaced or, with append, added to; empty when the file cannot
// be written.
std::unique_ptr<Output> OpenPcmFileOutput(const std::string& path, bool append);

}  // namespace mpegdll
