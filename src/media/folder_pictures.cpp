/*
 * Collects picture paths from a folder tree on a worker thread while the owner picks them up in
 * batches. The constructor starts Walk, which hands each folder's pictures to Publish; TakeFound
 * moves them out, and WaitForFirst and Finished report progress. The mutex guards the list, the
 * count and the finished flag, while stop_ is read without it.
 */
#include "media/folder_pictures.h"

#include <algorithm>
#include <utility>

#include "platform/codecs/format_registry.h"
#include "platform/os/files.h"
#include "util/strings.h"

namespace {

struct PendingFolder {
  std::string Path;  // ends with the path delimiter
  int Depth;
};

}  // namespace

FolderPictures::FolderPictures(const std::string& folder) {
  std::string start = folder;
  if (start.empty() || start.back() != os::PathDelim()) start += os::PathDelim();
  // The thread keeps this, so the object must stay where it is until the destructor has joined;
  // start is copied because the local ends with the constructor.
  worker_ = std::thread([this, start] { Walk(start); });
}

FolderPictures::~FolderPictures() {
  // Walk looks at stop_ before each folder and each entry, so the join waits at most for the step
  // in progress.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

bool FolderPictures::IsPictureName(const std::string& name) {
  const auto format = codecs::FormatOfExtension(UpperCase(ExtractFileExt(name)));
  // Metafiles of the enhanced kind and Paint Shop Pro files are decoded nowhere.
  return format && *format != codecs::Format::Emf && *format != codecs::Format::Psp;
}

void FolderPictures::WaitForFirst(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Tests total_ and not found_, since TakeFound may already have emptied the list.
  changed_.wait_for(lock, limit, [this] { return total_ > 0 || finished_; });
}

void FolderPictures::TakeFound(std::vector<std::string>& found) {
  std::lock_guard lock(mutex_);
  if (found_.empty()) return;
  found.insert(found.end(), std::make_move_iterator(found_.begin()),
               std::make_move_iterator(found_.end()));
  found_.clear();
}

bool FolderPictures::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void FolderPictures::Publish(std::vector<std::string>& pictures) {
  std::lock_guard lock(mutex_);
  // Trimming to the room left keeps total_ from passing MaxPictures, so this subtraction can't go
  // below zero. With room for 3 of 5 pictures, the first 3 by name stay.
  const std::size_t room = MaxPictures - total_;
  if (pictures.size() > room) pictures.resize(room);
  total_ += pictures.size();
  found_.insert(found_.end(), std::make_move_iterator(pictures.begin()),
                std::make_move_iterator(pictures.end()));
  changed_.notify_all();
}

void FolderPictures::Walk(const std::string& folder) {
  // Used as a stack, so a subfolder's whole tree is walked before its next sibling.
  std::vector<PendingFolder> pending{{folder, 0}};
  bool full = false;
  while (!pending.empty() && !stop_ && !full) {
    const PendingFolder current = std::move(pending.back());
    pending.pop_back();
    std::vector<std::string> pictures, subfolders;
    for (os::DirEntry& entry : os::ListDirectory(current.Path)) {
      if (stop_) break;
      if (entry.Name.empty() || entry.Name[0] == '.') continue;
      if (entry.IsDirectory) {
        if (current.Depth < MaxDepth) subfolders.push_back(std::move(entry.Name));
      } else if (IsPictureName(entry.Name)) {
        pictures.push_back(current.Path + entry.Name);
      }
    }
    std::sort(pictures.begin(), pictures.end());
    std::sort(subfolders.begin(), subfolders.end());
    // The first subfolder in name order is walked next.
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
      pending.push_back({current.Path + *it + os::PathDelim(), current.Depth + 1});
    }
    if (!pictures.empty()) Publish(pictures);
    std::lock_guard lock(mutex_);
    full = total_ >= MaxPictures;
  }
  std::lock_guard lock(mutex_);
  // Set on every way out of the loop, including a stop or a full list, so that a waiting
  // WaitForFirst wakes even when no picture was found.
  finished_ = true;
  changed_.notify_all();
}
