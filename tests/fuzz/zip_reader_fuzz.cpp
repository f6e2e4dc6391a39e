// The ZIP reader on any archive: what it lists, and what it writes when it unpacks.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "package/member_name.h"
#include "package/zip_reader.h"
#include "platform/os/files.h"
#include "scratch_folder.h"

namespace {

// A written file must be a member's data, whole: its declared size and CRC under its bare name.
bool MatchesAMember(const std::string& name, const std::string& bytes,
                    const std::vector<TArchiveReader::Member>& members) {
  // Taken over the bytes read back from disk, so a file cut short or altered while unpacking
  // matches no declared checksum.
  std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  for (const TArchiveReader::Member& member : members) {
    // Two members may share a bare name, such as x/a.txt and y/a.txt, so a name match with another
    // size or CRC does not end the search.
    if (SafeMemberFileName(member.Name) == name && member.Size == bytes.size() &&
        member.Crc32 == crc) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ClearScratchFolder();
  const std::string archive = ScratchFolder() + "archive.zip";
  const std::string folder = ScratchFolder() + "out/";
  // The archive lies beside out/, not in it, so the loop below meets only what Unpack wrote.
  os::WriteFileBytes(archive, std::string(reinterpret_cast<const char*>(data), size));
  std::filesystem::create_directory(folder);

  TArchiveReader reader;
  std::vector<TArchiveReader::Member> members;
  bool listed = reader.List(archive, members);
  int unpacked = reader.Unpack(archive, folder);
  if (!listed && unpacked != 0) Broken("unpacked an archive it cannot list");
  // The sign is tested first, so the cast only ever sees zero or more.
  if (unpacked < 0 || static_cast<std::size_t>(unpacked) > members.size()) {
    Broken("unpacked more members than the directory names");
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    std::string bytes;
    // This test follows links, so a link to a plain file passes it; the check after the loop is
    // the one that refuses links.
    if (!entry.is_regular_file() || !os::ReadFileBytes(entry.path().string(), bytes)) {
      Broken("not a plain file: " + name);
    }
    if (!MatchesAMember(name, bytes, members)) Broken("not a whole member: " + name);
  }
  // Comes last because the loop sees only out/: a member written beside or above that folder shows
  // up here.
  CheckWritesStayIn({"out/"}, {"archive.zip"});
  return 0;
}
