#include "util/work_folder.h"

#include "platform/os/files.h"
#include "platform/os/system.h"
#include "util/files.h"

std::string WorkFolder;
std::string SystemFolder;

namespace {

// True while WorkFolder is this run's own folder, not the shared one: nobody else will use
// it again, so the end of the run removes it.
bool ownFolder = false;

void UseNewPrivateFolder() {
  WorkFolder = os::CreateUniquePrivateFolder();
  ownFolder = true;
  os::PreparePrivateFolder(WorkFolder + "tmp");
}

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
  ownFolder = false;
  // A shared folder that someone else could control must never receive our files.
  if (!os::PreparePrivateFolder(WorkFolder)) {
    UseNewPrivateFolder();
    return;
  }
  os::PreparePrivateFolder(WorkFolder + "tmp");
}

void UseOwnWorkFolder() {
  if (!ownFolder) UseNewPrivateFolder();
}

void CleanWorkFolder() {
  const std::string tmp = WorkFolder + "tmp" + os::PathDelim();
  EmptyFolder(WorkFolder);
  EmptyFolder(tmp);
  if (ownFolder && os::PreparePrivateFolder(WorkFolder)) {
    os::RemoveEmptyFolder(tmp);
    os::RemoveEmptyFolder(WorkFolder);
  }
}
