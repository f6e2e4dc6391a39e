/*
 * Lists or unpacks an archive by walking its directory and passing each member through a chain of
 * checks. In Unpack a member needs a usable bare name, data inside the file, a byte range not
 * taken before and room in the budget, in that order, before ExtractMember writes it. A member
 * that fails a check is skipped and the walk goes on. List applies none of these checks and gives
 * the names as stored.
 */
#include "package/zip_reader.h"

#include <iterator>
#include <map>

#include "package/member_extractor.h"
#include "package/member_name.h"
#include "package/unpack_budget.h"
#include "package/zip_directory.h"
#include "util/strings.h"

namespace {

std::string WithDelimiter(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + os::PathDelim();
}

// The byte ranges, local header included, of the members taken so far. A directory may name
// the same data many times, so one small archive would write it again and again.
class TakenRanges {
 public:
  // False when [start, end) shares a byte with a range taken before; else it is taken.
  bool Take(std::int64_t start, std::int64_t end) {
    // Taken ranges never overlap, so checking the neighbour on each side is enough. With [100,
    // 200) taken, [50, 120) runs into the next range, [150, 250) starts inside the previous one,
    // and [200, 300) is accepted because the end is exclusive.
    auto next = ranges_.lower_bound(start);
    if (next != ranges_.end() && next->first < end) return false;
    if (next != ranges_.begin() && std::prev(next)->second > start) return false;
    ranges_.emplace(start, end);
    return true;
  }

 private:
  std::map<std::int64_t, std::int64_t> ranges_;  // start -> end
};

}  // namespace

bool TArchiveReader::List(const std::string& zipPath, std::vector<Member>& members) {
  members.clear();
  auto stream = os::OpenReadStream(zipPath);
  if (!stream) return false;
  ZipDirectory directory(*stream);
  if (!directory.Open()) return false;
  Member member;
  while (directory.Next(member)) members.push_back(member);
  return true;
}

int TArchiveReader::Unpack(const std::string& zipPath, const std::string& destFolder) {
  // Without a caller's budget the limit grows with the archive itself; this budget lasts for one
  // call.
  UnpackBudget budget(UnpackLimitFor(os::FileSize(zipPath)));
  return Unpack(zipPath, destFolder, budget);
}

int TArchiveReader::Unpack(const std::string& zipPath, const std::string& destFolder,
                           UnpackBudget& budget, const std::string& onlyName) {
  if (destFolder.empty()) return 0;
  auto stream = os::OpenReadStream(zipPath);
  if (!stream) return 0;
  ZipDirectory directory(*stream);
  if (!directory.Open()) return 0;
  std::string folder = WithDelimiter(destFolder);
  int unpacked = 0;
  TakenRanges taken;
  Member member;
  while (directory.Next(member)) {
    std::string name = SafeMemberFileName(member.Name);
    if (name.empty() || (!onlyName.empty() && !SameText(name, onlyName))) continue;
    std::int64_t dataOffset = 0;
    if (!LocateMemberData(*stream, directory.FileSize(), member, dataOffset)) continue;
    std::string what = "member \"" + member.Name + "\" of " + zipPath;
    // The range stays taken even if the budget or the extraction turns the member down later.
    if (!taken.Take(static_cast<std::int64_t>(member.LocalHeaderOffset),
                    dataOffset + static_cast<std::int64_t>(member.CompressedSize))) {
      ReportRefusal(what, "its data overlaps a member unpacked before");
      continue;
    }
    // The folder comes before the budget check because Take asks for the free space of the disk
    // that holds it.
    if (!os::DirectoryExists(folder)) os::ForceDirectories(folder);
    // Charged by declared size before writing, which holds because extraction refuses output
    // beyond that size. A failed extraction gives nothing back.
    if (!budget.Take(member.Size, folder, what)) continue;
    if (ExtractMember(*stream, directory.FileSize(), member, folder + name)) ++unpacked;
  }
  return unpacked;
}
