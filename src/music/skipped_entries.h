#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

// The entries of one list found unplayable since the last one that played. Skipping goes on
// while some entry has not failed yet, so a list where nothing can play ends instead of
// spinning; random picks may repeat a failed entry, so they also stop after a generous number
// of tries per entry.
class SkippedEntries {
 public:
  explicit SkippedEntries(std::size_t count) : count_(count) {}
  // Records the entry at index as unplayable; whether another entry may still play.
  bool MayGoOn(std::int32_t index);

 private:
  std::size_t count_;
  std::size_t tries_ = 0;
  std::set<std::int32_t> failed_;
};
