#include "platform/raster/row_bands.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace raster {

namespace {

// One thread kept for the whole run: starting a thread per frame would cost a good part of
// what the split saves on a 1920x1080 frame.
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

  void Start(const std::function<void()>& job) {
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      done_ = false;
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
      if (stop_) return;
      const std::function<void()>* job = job_;
      job_ = nullptr;
      lock.unlock();
      (*job)();
      lock.lock();
      done_ = true;
      finished_.notify_all();
    }
  }

  std::mutex callerLock_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void()>* job_ = nullptr;
  bool done_ = true;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

void ForRowBands(int rows, long long pixels, const std::function<void(int, int)>& work) {
  if (rows < 2 || pixels < kSplitPixels || std::thread::hardware_concurrency() < 2) {
    work(0, rows);
    return;
  }
  static Helper helper;
  std::unique_lock caller(helper.CallerLock(), std::try_to_lock);
  if (!caller.owns_lock()) {
    work(0, rows);
    return;
  }
  const int middle = rows / 2;
  const std::function<void()> lower = [&] { work(middle, rows); };
  helper.Start(lower);
  work(0, middle);
  helper.Wait();
}

}  // namespace raster
