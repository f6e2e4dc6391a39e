#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/raster/bitmap24.h"

// Makes one picture on a worker thread that the window thread never waits for: it asks whether
// the picture is there yet and takes it when it is. A picture no longer wanted is abandoned;
// its worker ends on its own once the decoder's bounds have run out, and what it made is
// dropped. Decoding a crafted file can take a long time; the show must stay free to end.
class PictureWorker {
 public:
  // Runs on the worker thread. It reads only what it was given; `cancelled` becomes true when
  // its picture is no longer wanted, so that it may leave out its remaining steps.
  using MakePicture =
      std::function<std::optional<raster::Bitmap24>(const std::atomic<bool>& cancelled)>;

  PictureWorker() = default;
  // Abandons a worker still running.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Abandons the picture under way, if any, and starts making this one.
  void Start(MakePicture make);
  bool Started() const { return job_ != nullptr; }
  // Started and done.
  bool Finished() const;
  // Done with a picture to hand over.
  bool HasPicture() const;
  // The picture once Finished (empty when making it failed); nothing is under way afterwards.
  // Empty and without effect while the worker still runs.
  std::optional<raster::Bitmap24> Take();
  void Abandon();

 private:
  struct Job;
  std::shared_ptr<Job> job_;
};

// Workers still running, abandoned ones included. The program ends without waiting for them.
int PictureWorkersRunning();
