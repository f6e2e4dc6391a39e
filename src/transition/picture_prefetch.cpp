#include "transition/picture_prefetch.h"

#include <utility>

#include "platform/os/files.h"
#include "transition/picture_loading.h"

namespace {

// A stored file this large holds no picture within the decoders' bounds either.
constexpr std::int64_t kMaxScrambledBytes = 512LL * 1024 * 1024;

// The picture of the file fitted to the key's window; a scrambled one through its plain copy,
// which is removed again whatever happens.
std::optional<raster::Bitmap24> LoadFitted(const PrefetchKey& key) {
  if (key.UnscrambledCopy.empty()) {
    return LoadFittedPicture(key.Color, key.Path, key.Window, key.SizeMode);
  }
  std::string bytes;
  if (os::FileSize(key.Path) > kMaxScrambledBytes || !os::ReadFileBytes(key.Path, bytes)) {
    return std::nullopt;
  }
  for (char& b : bytes) b = static_cast<char>(~static_cast<unsigned char>(b));
  os::WriteFileBytes(key.UnscrambledCopy, bytes);
  bytes = std::string();
  std::optional<raster::Bitmap24> fitted;
  try {
    fitted = LoadFittedPicture(key.Color, key.UnscrambledCopy, key.Window, key.SizeMode);
  } catch (...) {
    os::DeleteFile(key.UnscrambledCopy);
    throw;
  }
  os::DeleteFile(key.UnscrambledCopy);
  return fitted;
}

}  // namespace

bool PrefetchKey::operator==(const PrefetchKey& other) const {
  return Path == other.Path && Stamp == other.Stamp && Window.Width == other.Window.Width &&
         Window.Height == other.Window.Height && SizeMode == other.SizeMode &&
         Color == other.Color && UnscrambledCopy == other.UnscrambledCopy;
}

PrefetchKey KeyOfFile(const std::string& path, WindowSize window, std::uint8_t sizeMode,
                      raster::Color color) {
  return {path, os::StampOf(path), window, sizeMode, color, {}};
}

void PicturePrefetch::Start(PrefetchKey key) {
  Cancel();
  if (key.Stamp.Size < 0) return;
  key_ = std::move(key);
  worker_.Start([key = key_](const std::atomic<bool>& cancelled) {
    std::optional<raster::Bitmap24> fitted;
    try {
      if (!cancelled) fitted = LoadFitted(key);
    } catch (...) {
      // Nothing is ahead: the failure is the picture's, as it would be at the tick.
    }
    return fitted;
  });
}

bool PicturePrefetch::Holds(const PrefetchKey& key) const {
  return worker_.Started() && (!worker_.Finished() || worker_.HasPicture()) && key_ == key;
}

std::optional<raster::Bitmap24> PicturePrefetch::Take(const PrefetchKey& key) {
  if (!worker_.Finished()) {
    if (!(key_ == key)) Cancel();
    return std::nullopt;
  }
  std::optional<raster::Bitmap24> fitted = worker_.Take();
  if (!(key_ == key)) fitted.reset();
  return fitted;
}

void PicturePrefetch::Cancel() { worker_.Abandon(); }
