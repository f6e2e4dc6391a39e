#include "package/zip_reader.h"

#include "package/member_extractor.h"
#include "package/member_name.h"
#include "package/zip_directory.h"

namespace {

std::string WithDelimiter(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + os::PathDelim();
}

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
  if (destFolder.empty()) return 0;
  auto stream = os::OpenReadStream(zipPath);
  if (!stream) return 0;
  ZipDirectory directory(*stream);
  if (!directory.Open()) return 0;
  std::string folder = WithDelimiter(destFolder);
  int unpacked = 0;
  Member member;
  while (directory.Next(member)) {
    std::string name = SafeMemberFileName(member.Name);
    if (name.empty()) continue;
    if (!os::DirectoryExists(folder)) os::ForceDirectories(folder);
    if (ExtractMember(*stream, directory.FileSize(), member, folder + name)) ++unpacked;
  }
  return unpacked;
}
