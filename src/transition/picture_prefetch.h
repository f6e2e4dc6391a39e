#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/files.h"
#include "platform/raster/bitmap24.h"
#include "transition/picture_fitting.h"
#include "transition/picture_worker.h"

// Everything a picture loaded on a worker was made from. The picture may stand in for the
// file at the tick only while all of it still holds.
struct PrefetchKey {
  std::string Path;
  os::FileStamp Stamp;
  WindowSize Window;
  std::uint8_t SizeMode = smOptimization;
  raster::Color Color = 0;
  // A picture stored with every byte complemented is unscrambled into this file to be decoded,
  // and the file is removed again; empty for a plain picture.
  std::string UnscrambledCopy;

  bool operator==(const PrefetchKey& other) const;
};

// The key of the file as it is now, for a window of that size, size mode and colour.
PrefetchKey KeyOfFile(const std::string& path, WindowSize window, std::uint8_t sizeMode,
                      raster::Color color);

// Loads and fits one picture on a worker thread: the next one during the interval, so that its
// tick only finishes the preparation, or the tick's own one. The worker reads the file and
// nothing else of the program; it hands back a finished bitmap. Nothing here ever waits for the
// worker: the owner asks whether it is Ready.
class PicturePrefetch {
 public:
  // Starts loading the key's file, fitted to its window by its size mode on its colour. A
  // picture still under way is abandoned first. A file that is not there starts nothing.
  void Start(PrefetchKey key);
  // A load of exactly this key is under way, or done with a picture. A load that failed does
  // not count: the file may have been mended since.
  bool Holds(const PrefetchKey& key) const;
  // A started load is done.
  bool Ready() const { return worker_.Finished(); }
  // A load is under way or done.
  bool Started() const { return worker_.Started(); }
  // Hands over the picture when the load is done and was made from exactly `key`; empty when
  // it was made from anything else, when loading failed or when it is still under way. Nothing
  // is ahead afterwards, except a load still under way for `key`.
  std::optional<raster::Bitmap24> Take(const PrefetchKey& key);
  // Drops the picture ahead; a worker still loading is abandoned.
  void Cancel();

 private:
  PrefetchKey key_;
  PictureWorker worker_;
};
