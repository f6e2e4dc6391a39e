#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

// The pictures the show has drawn, the most recent ones, and where the viewer stands among
// them: stepping back walks this list, and stepping forward walks it again before the show's
// order draws a new picture, so that the order itself never changes.
class ShowHistory {
 public:
  static constexpr std::size_t Capacity = 50;

  struct Entry {
    int Index = -1;    // in the picture list
    std::string File;  // the list entry, before resolution
  };

  // A picture newly drawn by the order: it joins the end and becomes the current one.
  void Drawn(Entry entry);
  // The picture shown before the current one, which becomes current; none at the start.
  std::optional<Entry> Back();
  // The picture after the current one when it was shown before, which becomes current; none
  // when the current picture is the latest drawn.
  std::optional<Entry> Forward();
  // What Forward would give, without moving.
  const Entry* PeekForward() const;
  // The index of the latest picture drawn, where the order goes on; fallback before any.
  int LatestIndex(int fallback) const {
    return entries_.empty() ? fallback : entries_.back().Index;
  }
  bool CanGoBack() const { return position_ > 0; }

 private:
  std::deque<Entry> entries_;
  std::size_t position_ = 0;  // of the current entry; meaningless while empty
};
