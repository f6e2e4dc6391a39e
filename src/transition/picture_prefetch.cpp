#include "transition/picture_prefetch.h"

#include <utility>

#include "transition/picture_container.h"
#include "transition/picture_loading.h"
#include "transition/picture_preparation.h"

bool PrefetchKey::operator==(const PrefetchKey& other) const {
  return Path == other.Path && Stamp == other.Stamp && Window.Width == other.Window.Width &&
         Window.Height == other.Window.Height && SizeMode == other.SizeMode && Color == other.Color;
}

PrefetchKey KeyOfFile(const std::string& path, WindowSize window, std::uint8_t sizeMode,
                      raster::Color color) {
  return {path, os::StampOf(path), window, sizeMode, color};
}

PicturePrefetch::~PicturePrefetch() { Cancel(); }

void PicturePrefetch::Start(PrefetchKey key) {
  Cancel();
  if (!Enabled || key.Stamp.Size < 0) return;
  key_ = std::move(key);
  cancelled_ = false;
  finished_ = false;
  worker_ = std::thread([this, key = key_] {
    try {
      PictureContainer loaded;
      LoadGraphicFile(key.Color, loaded, key.Path);
      if (loaded.HasGraphic() && !cancelled_) {
        fitted_ = FitLoadedPicture(loaded.Graphic(), key.Window, key.SizeMode, key.Color);
      }
    } catch (...) {
      // Nothing is ahead: the tick loads the file itself and meets the failure there.
    }
    finished_ = true;
  });
}

std::optional<raster::Bitmap24> PicturePrefetch::Take(const PrefetchKey& key) {
  Join();
  std::optional<raster::Bitmap24> fitted;
  if (Enabled && fitted_ && key_ == key) fitted = std::move(fitted_);
  fitted_.reset();
  return fitted;
}

void PicturePrefetch::Cancel() {
  cancelled_ = true;
  Join();
  fitted_.reset();
}

void PicturePrefetch::Join() {
  if (worker_.joinable()) worker_.join();
}
