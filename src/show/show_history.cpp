/*
 * Keeps a bounded list of drawn pictures and one position in it: drawing moves the position to the
 * end, stepping moves it by one.
 */
#include "show/show_history.h"

#include <utility>

void ShowHistory::Drawn(Entry entry) {
  entries_.push_back(std::move(entry));
  // The 51st entry pushes out the oldest, and position_ becomes 49.
  if (entries_.size() > Capacity) entries_.pop_front();
  position_ = entries_.size() - 1;
}

std::optional<ShowHistory::Entry> ShowHistory::Back() {
  if (!CanGoBack()) return std::nullopt;
  return entries_[--position_];
}

std::optional<ShowHistory::Entry> ShowHistory::Forward() {
  if (!PeekForward()) return std::nullopt;
  return entries_[++position_];
}

const ShowHistory::Entry* ShowHistory::PeekForward() const {
  // Adding to position_ rather than subtracting from size() keeps an empty list from wrapping
  // around.
  return position_ + 1 < entries_.size() ? &entries_[position_ + 1] : nullptr;
}
