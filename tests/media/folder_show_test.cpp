#include "media/folder_show.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "media/folder_pictures.h"
#include "media/media_list.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "support/temp_env.h"

namespace {

// Creates each file (and its folders) under root, with a byte in it.
void MakeFiles(const std::string& root, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const std::string path = root + "/" + file;
    ASSERT_TRUE(os::ForceDirectories(path.substr(0, path.find_last_of('/'))));
    ASSERT_TRUE(os::WriteFileBytes(path, "x"));
  }
}

std::vector<std::string> WalkAll(const std::string& folder) {
  FolderPictures walk(folder);
  std::vector<std::string> found;
  // The walk of a small tree ends at once; the wait only bounds a broken one.
  for (int i = 0; i < 2000 && !walk.Finished(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(walk.Finished());
  walk.TakeFound(found);
  return found;
}

TEST(FolderShowTest, TheWalkGivesAFoldersPicturesThenItsSubfoldersInNameOrder) {
  TempEnv env;
  const std::string root = env.Path("photos");
  MakeFiles(root,
            {"b.JPG", "a.png", "notes.txt", ".hidden.jpg", "film.emf", "sub2/c.jpeg", "sub1/z.gif",
             "sub1/deeper/y.bmp", ".thumbnails/t.jpg", "sub1/empty/readme", "a.png.bak"});
  ASSERT_EQ(symlink((root + "/sub1").c_str(), (root + "/loop").c_str()), 0);
  ASSERT_EQ(symlink((root + "/a.png").c_str(), (root + "/linked.png").c_str()), 0);

  const std::vector<std::string> expected = {root + "/a.png",
                                             root + "/b.JPG",
                                             root + "/linked.png",
                                             root + "/sub1/z.gif",
                                             root + "/sub1/deeper/y.bmp",
                                             root + "/sub2/c.jpeg"};
  EXPECT_EQ(WalkAll(root), expected);
  EXPECT_EQ(WalkAll(root + "/"), expected);
}

TEST(FolderShowTest, TheWalkStopsAtItsDepthLimit) {
  TempEnv env;
  std::string deep = "top.jpg";
  std::string folders;
  for (int depth = 1; depth <= FolderPictures::MaxDepth + 2; ++depth) {
    folders += "d" + std::to_string(depth) + "/";
    deep = folders + "p" + std::to_string(depth) + ".jpg";
    MakeFiles(env.Path("tree"), {deep});
  }
  const std::vector<std::string> found = WalkAll(env.Path("tree"));
  ASSERT_EQ(found.size(), static_cast<std::size_t>(FolderPictures::MaxDepth));
  EXPECT_NE(found.back().find("/p" + std::to_string(FolderPictures::MaxDepth) + ".jpg"),
            std::string::npos);
}

// The show starts with what the walk has found first; a folder without pictures of its own
// waits for the first one below it, and an empty one starts an empty show.
TEST(FolderShowTest, TheShowStartsWithThePicturesFoundFirst) {
  TempEnv env;
  MakeFiles(env.Path("nested"), {"x/readme.txt", "x/y/z/first.png"});
  ASSERT_TRUE(os::ForceDirectories(env.Path("empty")));

  TStringList list = {"old.jpg"};
  StartFolderShow(env.Path("nested"), list);
  ASSERT_EQ(list.size(), 1u);
  std::string item = list[0];
  ASSERT_TRUE(ResolveMediaItem(item));
  EXPECT_EQ(item, env.Path("nested/x/y/z/first.png"));

  StartFolderShow(env.Path("empty"), list);
  EXPECT_TRUE(list.empty());
  GrowPictureList(list, -1, 0);
  EXPECT_TRUE(list.empty());
  EndFolderShow();
}

TEST(FolderShowTest, FoundPicturesJoinTheOrderWithoutChangingWhatWasShown) {
  const TStringList shown = {"(URL) /p/1.jpg", "(URL) /p/2.jpg", "(URL) /p/3.jpg"};
  for (std::uint8_t sequence : {0, 1}) {
    TStringList list = shown;
    std::vector<std::string> found = {"/p/4.jpg", "/p/5.jpg"};
    AddFoundPictures(list, found, 1, sequence);
    EXPECT_EQ(list, TStringList({"(URL) /p/1.jpg", "(URL) /p/2.jpg", "(URL) /p/3.jpg",
                                 "(URL) /p/4.jpg", "(URL) /p/5.jpg"}));
  }
  // Shuffled once: what the round has shown stays, the rest is mixed with the new pictures.
  bool newBeforeOld = false;
  for (int attempt = 0; attempt < 200; ++attempt) {
    TStringList list = shown;
    std::vector<std::string> found = {"/p/4.jpg", "/p/5.jpg", "/p/6.jpg"};
    AddFoundPictures(list, found, 1, 2);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], shown[0]);
    EXPECT_EQ(list[1], shown[1]);
    TStringList rest(list.begin() + 2, list.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, TStringList(
                        {"(URL) /p/3.jpg", "(URL) /p/4.jpg", "(URL) /p/5.jpg", "(URL) /p/6.jpg"}));
    newBeforeOld = newBeforeOld || list[2] != shown[2];
  }
  EXPECT_TRUE(newBeforeOld) << "the new pictures never came before the unshown old one";
}

// A folder picture is used where it lies, in a packaged saver too, and a name with "=" in it
// survives the item's stored form.
TEST(FolderShowTest, AFolderPictureResolvesToItsOwnPath) {
  TempEnv env;
  MakeFiles(env.Path("f"), {"sea=blue.jpg"});
  for (bool package : {false, true}) {
    PackagePresent = package;
    std::string item = FolderPictureItem(env.Path("f/sea=blue.jpg"));
    EXPECT_TRUE(ResolveMediaItem(item));
    EXPECT_EQ(item, env.Path("f/sea=blue.jpg"));
  }
  PackagePresent = false;
}

}  // namespace
