#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The pictures of a folder and its subfolders, found on a worker thread while the show runs, so
// that a folder of any size starts as soon as its first picture is known. The walk goes folder by
// folder, depth first: a folder's pictures in name order, then its subfolders in name order.
// Only names are looked at (no picture is opened); hidden entries are skipped and links to
// folders are not followed, so a link can never lead the walk in a circle.
class FolderPictures {
 public:
  // At most this many pictures and this deep below the folder: a folder is outside input.
  static constexpr std::size_t MaxPictures = 250000;
  static constexpr int MaxDepth = 32;

  explicit FolderPictures(const std::string& folder);
  ~FolderPictures();  // ends the walk
  FolderPictures(const FolderPictures&) = delete;
  FolderPictures& operator=(const FolderPictures&) = delete;

  // Waits until a picture has been found or the walk has ended, at most for the time given.
  void WaitForFirst(std::chrono::milliseconds limit);
  // Appends the full paths found since the last call, in walk order.
  void TakeFound(std::vector<std::string>& found);
  bool Finished() const;

  // Whether the file's extension is one of the picture formats this platform decodes.
  static bool IsPictureName(const std::string& name);

 private:
  void Walk(const std::string& folder);
  void Publish(std::vector<std::string>& pictures);

  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> found_;
  std::size_t total_ = 0;
  bool finished_ = false;
  std::thread worker_;
};
