#include "music/skipped_entries.h"

namespace {

// Picked at random among n entries, the one entry that plays is missed this many times n in a
// row with a chance of about e^-64.
constexpr std::size_t RandomTriesPerEntry = 64;

}  // namespace

bool SkippedEntries::MayGoOn(std::int32_t index) {
  failed_.insert(index);
  ++tries_;
  return failed_.size() < count_ && tries_ < count_ * RandomTriesPerEntry;
}
