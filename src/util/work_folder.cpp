#include "util/work_folder.h"

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "util/files.h"

std::string WorkFolder;
std::string SystemFolder;

namespace {

// Removes every file of the folder, links as links; leaves subfolders and the folder itself.
// A folder that is not private to this user is left alone: its entries may belong to others.
void EmptyFolder(const std::string& folder) {
  if (folder.empty() || !os::DirectoryExists(folder) || !os::PreparePrivateFolder(folder)) return;
  for (const std::string& name : ListFiles(folder, "*.*")) {
    std::string path = folder + name;
    os::ClearFileAttributes(path);
    os::DeleteFile(path);
  }
}

}  // namespace

void PrepareWorkFolder() {
  WorkFolder = os::WorkFolderPath();
  SystemFolder = os::SystemFolderPath();
  // A shared folder that someone else could control must never receive our files.
  if (!os::PreparePrivateFolder(WorkFolder)) WorkFolder = os::CreateUniquePrivateFolder();
  os::PreparePrivateFolder(WorkFolder + "tmp");
}

void CleanWorkFolder() {
  EmptyFolder(WorkFolder);
  EmptyFolder(WorkFolder + "tmp" + os::PathDelim());
}
