#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "platform/os/files.h"
#include "platform/raster/bitmap24.h"
#include "transition/picture_fitting.h"

// Everything a picture loaded ahead of its turn was made from. The picture may stand in for
// loading the file at the tick only while all of it still holds.
struct PrefetchKey {
  std::string Path;
  os::FileStamp Stamp;
  WindowSize Window;
  std::uint8_t SizeMode = smOptimization;
  raster::Color Color = 0;

  bool operator==(const PrefetchKey& other) const;
};

// The key of the file as it is now, for a window of that size, size mode and colour.
PrefetchKey KeyOfFile(const std::string& path, WindowSize window, std::uint8_t sizeMode,
                      raster::Color color);

// Loads and fits the next picture on a worker thread while the current one is on screen, so
// that its tick only finishes the preparation. The worker reads the file and nothing else of
// the program; it hands back a finished bitmap. At most one picture is ahead.
class PicturePrefetch {
 public:
  PicturePrefetch() = default;
  // Waits for a worker that is still loading.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Starts loading the key's file, fitted to its window by its size mode on its colour. A
  // picture still ahead is dropped first. Does nothing when not Enabled.
  void Start(PrefetchKey key);
  // Waits for the worker and hands over its picture when it was made from exactly `key`; empty
  // when it was made from anything else, when loading failed, when none was started or when not
  // Enabled. Nothing is ahead afterwards.
  std::optional<raster::Bitmap24> Take(const PrefetchKey& key);
  // Drops the picture ahead; a worker still loading leaves out its remaining steps.
  void Cancel();
  // True when a worker was started and has finished.
  bool Ready() const { return worker_.joinable() && finished_; }

  // Off: every picture is loaded at its tick, even one a worker has loaded already.
  bool Enabled = true;

 private:
  void Join();

  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  // Written before the worker starts; read on the owner's thread only.
  PrefetchKey key_;
  // Written by the worker; read after it has been joined.
  std::optional<raster::Bitmap24> fitted_;
};
