#include "transition/picture_worker.h"

#include <thread>
#include <utility>

namespace {

std::atomic<int> Running{0};

}  // namespace

struct PictureWorker::Job {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  // Written by the worker before it sets finished; read by the owner after.
  std::optional<raster::Bitmap24> picture;
};

PictureWorker::~PictureWorker() { Abandon(); }

void PictureWorker::Start(MakePicture make) {
  Abandon();
  auto job = std::make_shared<Job>();
  ++Running;
  try {
    std::thread([job, make = std::move(make)]() mutable {
      try {
        job->picture = make(job->cancelled);
      } catch (...) {
        job->picture.reset();
      }
      job->finished.store(true, std::memory_order_release);
      // An abandoned job goes with its worker, before the worker counts as ended.
      job.reset();
      make = nullptr;
      --Running;
    }).detach();
  } catch (...) {
    // No thread to be had: the picture counts as failed.
    --Running;
    job->finished = true;
  }
  job_ = std::move(job);
}

bool PictureWorker::Finished() const {
  return job_ && job_->finished.load(std::memory_order_acquire);
}

bool PictureWorker::HasPicture() const { return Finished() && job_->picture.has_value(); }

std::optional<raster::Bitmap24> PictureWorker::Take() {
  if (!Finished()) return std::nullopt;
  const std::shared_ptr<Job> job = std::move(job_);
  return std::move(job->picture);
}

void PictureWorker::Abandon() {
  if (!job_) return;
  job_->cancelled = true;
  job_.reset();
}

int PictureWorkersRunning() { return Running.load(); }
