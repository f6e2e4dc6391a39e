#include "platform/raster/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace raster {

namespace {

// One thread kept for the whole run: starting a thread per frame would cost a good part of
// what the split saves on a 1920x1080 frame. A handed-over band is claimed by whichever of the
// helper and the caller gets to it first, so on a busy machine, where the helper may wake
// late, a frame costs no more than drawn by the caller alone.
class Helper {
 public:
  Helper() : thread_([this] { Loop(); }) {}
  ~Helper() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // Only one caller at a time hands work over; the others do theirs alone.
  std::mutex& CallerLock() { return callerLock_; }

  // Offers job to the helper; returns its number.
  std::uint64_t Offer(const std::function<void()>& job) {
    std::uint64_t number;
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      number = ++offered_;
    }
    wake_.notify_all();
    return number;
  }

  // Runs the job offered as `number` here unless the helper has claimed it, and returns when
  // it is done either way.
  void Finish(std::uint64_t number, const std::function<void()>& job) {
    if (Claim(number)) {
      job();
      return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_ == number; });
  }

 private:
  bool Claim(std::uint64_t number) {
    std::uint64_t previous = number - 1;
    return claimed_.compare_exchange_strong(previous, number);
  }

  void Loop() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    while (true) {
      wake_.wait(lock, [&] { return stop_ || offered_ != seen; });
      if (stop_) return;
      seen = offered_;
      const std::function<void()>* job = job_;
      lock.unlock();
      // A job the caller claimed first may be gone already: it is not touched then.
      const bool mine = Claim(seen);
      if (mine) (*job)();
      lock.lock();
      if (mine) {
        done_ = seen;
        finished_.notify_all();
      }
    }
  }

  std::mutex callerLock_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void()>* job_ = nullptr;
  std::uint64_t offered_ = 0, done_ = 0;
  std::atomic<std::uint64_t> claimed_{0};
  bool stop_ = false;
  std::thread thread_;
};

Helper& TheHelper() {
  static Helper helper;
  return helper;
}

// Runs `mine` here and offers `theirs` to the helper, which the caller runs too if the helper
// has not taken it by then. A small frame, or a call while another caller holds the helper, is
// worked here whole.
void ShareWithHelper(int rows, long long pixels, const std::function<void(int, int)>& work,
                     const std::function<void()>& mine, const std::function<void()>& theirs) {
  if (rows < 2 || pixels < kSplitPixels || std::thread::hardware_concurrency() < 2) {
    work(0, rows);
    return;
  }
  Helper& helper = TheHelper();
  std::unique_lock caller(helper.CallerLock(), std::try_to_lock);
  if (!caller.owns_lock()) {
    work(0, rows);
    return;
  }
  const std::uint64_t number = helper.Offer(theirs);
  mine();
  helper.Finish(number, theirs);
}

}  // namespace

void ForRowBands(int rows, long long pixels, const std::function<void(int, int)>& work) {
  const int middle = rows / 2;
  ShareWithHelper(
      rows, pixels, work, [&] { work(0, middle); }, [&] { work(middle, rows); });
}

void ForRowChunks(int rows, long long pixels, int chunkRows,
                  const std::function<void(int, int)>& work) {
  chunkRows = std::max(chunkRows, 1);
  std::atomic<int> next{0};
  // Both threads take chunks until none is left; the helper's share ends with its last chunk.
  const std::function<void()> share = [&] {
    for (int first = next.fetch_add(chunkRows); first < rows; first = next.fetch_add(chunkRows))
      work(first, std::min(first + chunkRows, rows));
  };
  ShareWithHelper(rows, pixels, work, share, share);
}

}  // namespace raster
