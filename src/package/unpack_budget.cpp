/*
 * Keeps a falling allowance of bytes that unpacking may write. UnpackLimitFor derives the starting
 * sum from the size of the carrying file, and Take lowers it with each granted request; a refusal
 * is reported and leaves the sum as it was.
 */
#include "package/unpack_budget.h"

#include <iostream>
#include <utility>

#include "platform/os/files.h"

namespace {

constexpr std::uint64_t BaseAllowance = 32ull * 1024 * 1024;
constexpr std::uint64_t SizeFactor = 8;

}  // namespace

UnpackBudget PackageBudget(UnpackLimitFor(0));

UnpackBudget::UnpackBudget(std::uint64_t limit) : UnpackBudget(limit, os::FreeDiskSpace) {}

UnpackBudget::UnpackBudget(std::uint64_t limit, FreeSpaceReader freeSpace)
    : remaining_(limit), freeSpace_(std::move(freeSpace)) {}

bool UnpackBudget::Take(std::uint64_t size, const std::string& folder, const std::string& what) {
  if (size > remaining_) {
    ReportRefusal(what, "the package may unpack " + std::to_string(remaining_) +
                            " more bytes, and it needs " + std::to_string(size));
    return false;
  }
  std::int64_t freeBytes = freeSpace_ ? freeSpace_(folder) : -1;
  // The first comparison keeps the subtraction from wrapping below zero. A negative reading, or no
  // reader at all, skips the disk check.
  if (freeBytes >= 0 && (static_cast<std::uint64_t>(freeBytes) < DiskReserve ||
                         size > static_cast<std::uint64_t>(freeBytes) - DiskReserve)) {
    ReportRefusal(what, "the disk would be nearly full (" + std::to_string(freeBytes) +
                            " bytes free, " + std::to_string(size) + " needed)");
    return false;
  }
  remaining_ -= size;
  return true;
}

std::uint64_t UnpackLimitFor(std::int64_t saverFileSize) {
  std::uint64_t size = saverFileSize > 0 ? static_cast<std::uint64_t>(saverFileSize) : 0;
  // A 1 MiB file gives 32 + 8 = 40 MiB; an unknown size counts as zero and leaves 32 MiB.
  return BaseAllowance + SizeFactor * size;
}

void ReportRefusal(const std::string& what, const std::string& why) {
  std::cerr << "Refused " << what << ": " << why << "\n";
}
