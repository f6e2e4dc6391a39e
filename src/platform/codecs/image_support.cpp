/*
 * Gives the decoders a size check ahead of allocation, a deadline, blending of RGBA rows and
 * re-orientation. The time limit is one value for the whole process, while the deadline belongs to
 * each thread, so decodes running side by side do not disturb each other's clock. A changed limit
 * takes effect at the next StartDecodeClock; a decode already running keeps its deadline.
 */
#include "platform/codecs/image_support.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/codecs/codecs.h"

namespace codecs {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<std::chrono::milliseconds::rep> TimeLimitMs{kDecodeTimeLimit.count()};
// The maximum time point stands for a stopped clock, as the current time does not reach it.
thread_local Clock::time_point Deadline = Clock::time_point::max();

}  // namespace

void SetDecodeTimeLimit(std::chrono::milliseconds limit) { TimeLimitMs = limit.count(); }

void StartDecodeClock() { Deadline = Clock::now() + std::chrono::milliseconds(TimeLimitMs.load()); }

void StopDecodeClock() { Deadline = Clock::time_point::max(); }

bool DecodeTimeUp() { return Clock::now() >= Deadline; }

bool SizeAllowed(long long width, long long height) {
  // The sides are bounded before they are multiplied, so huge values from a header are turned away
  // without computing a product that could overflow.
  return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels &&
         width * height <= kMaxPixels;
}

bool AllocatePicture(raster::Bitmap24& out, long long width, long long height) {
  if (!SizeAllowed(width, height)) return false;
  out.SetSize(static_cast<int>(width), static_cast<int>(height));
  return true;
}

void PutBlendedRows(const std::uint8_t* rgba, std::size_t stride, raster::Color background,
                    raster::Bitmap24& out) {
  for (int y = 0; y < out.Height(); ++y) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * stride;
    std::uint8_t* dst = out.Scanline(y);
    for (int x = 0; x < out.Width(); ++x, src += 4, dst += 3) {
      PutBlended(dst, src[0], src[1], src[2], src[3], background);
    }
  }
}

void ApplyOrientation(raster::Bitmap24& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return;
  const int w = picture.Width(), h = picture.Height();
  // Orientations 5..8 store the picture turned by a quarter: the shown picture is h x w.
  const bool swaps = orientation >= 5;
  // A second picture is needed because a pixel's target may hold one that has not been read yet.
  raster::Bitmap24 turned(swaps ? h : w, swaps ? w : h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = picture.Scanline(y);
    for (int x = 0; x < w; ++x) {
      int tx = x, ty = y;
      switch (orientation) {
        case 2: tx = w - 1 - x; break;
        case 3: tx = w - 1 - x; ty = h - 1 - y; break;
        case 4: ty = h - 1 - y; break;
        case 5: tx = y; ty = x; break;
        // A quarter turn clockwise: with w = 3 and h = 2, stored (0,0) goes to (1,0), the top
        // right, and (2,0) goes to (1,2), the bottom right.
        case 6: tx = h - 1 - y; ty = x; break;
        case 7: tx = h - 1 - y; ty = w - 1 - x; break;
        case 8: tx = y; ty = w - 1 - x; break;
      }
      std::memcpy(turned.Scanline(ty) + tx * 3, src + x * 3, 3);
    }
  }
  picture = std::move(turned);
}

}  // namespace codecs
