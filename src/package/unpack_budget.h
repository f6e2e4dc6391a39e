#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What one package may still write. A small package must not take the disk: the total of what
// it unpacks is bounded, and nothing is written that would leave the disk nearly full.
class UnpackBudget {
 public:
  // Free bytes on the disk that holds a folder; -1 when unknown.
  using FreeSpaceReader = std::function<std::int64_t(const std::string& folder)>;

  explicit UnpackBudget(std::uint64_t limit);
  UnpackBudget(std::uint64_t limit, FreeSpaceReader freeSpace);

  // True, with the bytes counted, when size more bytes may be written into folder; otherwise
  // says on standard error what was refused and why.
  bool Take(std::uint64_t size, const std::string& folder, const std::string& what);
  std::uint64_t Remaining() const { return remaining_; }

 private:
  std::uint64_t remaining_;
  FreeSpaceReader freeSpace_;
};

// Free space that every write must leave on the disk.
constexpr std::uint64_t DiskReserve = 32ull * 1024 * 1024;

// The bound for a package carried by a saver file of this size. Pictures and music barely
// shrink in an archive, so a real package unpacks to about its own size; the allowance leaves
// room for well-compressed documents and pictures, never for a bomb.
std::uint64_t UnpackLimitFor(std::int64_t saverFileSize);

// The budget of the running package, set anew whenever a package is opened.
extern UnpackBudget PackageBudget;

// Says on standard error that what was refused, and why.
void ReportRefusal(const std::string& what, const std::string& why);
