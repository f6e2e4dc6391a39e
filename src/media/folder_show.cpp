#include "media/folder_show.h"

#include <chrono>
#include <memory>
#include <utility>

#include "media/folder_pictures.h"
#include "platform/os/system.h"
#include "util/random.h"

namespace {

constexpr std::uint8_t IntelligentRandom = 2;
// The longest the start waits for a first picture, in slices that notice a stop request.
constexpr int FirstPictureSlices = 100;
constexpr std::chrono::milliseconds FirstPictureSlice{100};

std::unique_ptr<FolderPictures> Walk;

}  // namespace

void AddFoundPictures(TStringList& list, std::vector<std::string>& found, int currentIndex,
                      std::uint8_t sequence) {
  list.reserve(list.size() + found.size());
  for (std::string& path : found) list.push_back(FolderPictureItem(path));
  if (sequence != IntelligentRandom) return;
  // Every entry after the current one takes a place picked uniformly among those left, so the
  // pictures not shown yet, old and new, follow one random order.
  const std::size_t unshown = currentIndex < 0 ? 0 : static_cast<std::size_t>(currentIndex) + 1;
  for (std::size_t i = unshown; i + 1 < list.size(); ++i) {
    const auto pick = i + static_cast<std::size_t>(Random(static_cast<int>(list.size() - i)));
    std::swap(list[i], list[pick]);
  }
}

std::string FolderPictureItem(const std::string& path) {
  // A "(URL) " item without "://" is a local file used where it is, in either mode.
  return "(URL) " + path;
}

void StartFolderShow(const std::string& folder, TStringList& list) {
  Walk = std::make_unique<FolderPictures>(folder);
  for (int slice = 0; slice < FirstPictureSlices && !os::StopRequested(); ++slice) {
    Walk->WaitForFirst(FirstPictureSlice);
    std::vector<std::string> found;
    Walk->TakeFound(found);
    if (!found.empty() || Walk->Finished()) {
      list.clear();
      // Start-up shuffles the first list itself when the order asks for it.
      AddFoundPictures(list, found, -1, 0);
      return;
    }
  }
  list.clear();
}

void GrowPictureList(TStringList& list, int currentIndex, std::uint8_t sequence) {
  if (!Walk) return;
  std::vector<std::string> found;
  Walk->TakeFound(found);
  if (!found.empty()) AddFoundPictures(list, found, currentIndex, sequence);
}

void EndFolderShow() { Walk.reset(); }
