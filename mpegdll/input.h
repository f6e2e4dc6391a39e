#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mpegdll/mpegdll_exports.h"

namespace mpegdll {

// The bytes of one MP3 stream: a file or a stream the player supplies through callbacks.
class Input {
 public:
  virtual ~Input() = default;
  // Bytes read into buffer; 0 at the end, -1 on a failure.
  virtual long Read(void* buffer, std::size_t size) = 0;
  // Moves like lseek (whence SEEK_SET, SEEK_CUR or SEEK_END); the new position or -1.
  virtual long Seek(long offset, int whence) = 0;
  // The length in bytes, -1 when unknown.
  virtual long Size() = 0;
  virtual bool Seekable() const = 0;
  // Back to the first byte; false when the stream cannot go back.
  virtual bool Rewind() = 0;
};

// A file opened for reading; empty when it cannot be opened.
std::unique_ptr<Input> OpenFileInput(const std::string& path);

struct StreamCallbacks {
  OpenCallback Open = nullptr;
  CloseCallback Close = nullptr;
  RestartCallback Restart = nullptr;
  ReadCallback Read = nullptr;
  SeekCallback Seek = nullptr;
  SizeCallback Size = nullptr;
  void* User = nullptr;
};

// A supplied stream; calls the open callback now and the close callback when released. Empty
// when a callback is missing.
std::unique_ptr<Input> OpenCallbackInput(const StreamCallbacks& callbacks);

}  // namespace mpegdll
