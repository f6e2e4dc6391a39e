// The inspector reports and extracts what a saver carries, and survives garbage.
#include "package/pack_fixture.h"

namespace {

using InfoToolTest = PackFixture;

TEST_F(InfoToolTest, ReportsAndExtractsEverythingTheSaverCarries) {
  std::string photo = FillerBytes(5000, 21);
  ASSERT_EQ(
      Pack({"--runtime", Write("runtime", FillerBytes(1000)), "--out", In("s.exe"), "--settings",
            Write("saver.ini", "[Set]\nImageInterval=12\n[Pictures]\nbeach.jpg=1\n"), "--archive",
            Write("readme.txt", "read me"), "--embed", Write("beach.jpg", photo), "--embed-zip",
            Write("a=b.mp3", "tune")}),
      0)
      << ToolLog();

  ASSERT_EQ(RunTool("vandri-info", {In("s.exe")}), 0);
  std::string report = ToolLog();
  for (const char* line :
       {"package: present", "header name: \"saver.ini\"", "direct run: yes",
        "  readme.txt  7 bytes, deflated", "  ImageInterval = 12", "pictures (1):\n  beach.jpg",
        "  beach.jpg  1000..6000 (5000 bytes), plain", "  a**b.mp3  6000..",
        "    a=b.mp3  4 bytes, deflated"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }

  ASSERT_EQ(RunTool("vandri-info", {In("s.exe"), "--extract", env.Path("out")}), 0);
  EXPECT_EQ(TreeOf(env.Path("out")),
            (std::set<std::string>{"saver.ini", "readme.txt", "beach.jpg", "a=b.mp3"}));
  EXPECT_TRUE(ReadAll(env.Path("out/beach.jpg")) == photo);
  EXPECT_EQ(ReadAll(env.Path("out/a=b.mp3")), "tune");
}

TEST_F(InfoToolTest, SurvivesGarbage) {
  std::string zip = BuildZip({{.Name = "x.ini", .Data = "[zippos]\nk_1=-4\nk_2=99999999\n"}});
  const std::string files[] = {
      "",
      FillerBytes(3000),
      FillerBytes(3000) + PackageMarker() + FillerBytes(3000),
      FillerBytes(30) + PackageMarker() + "x.ini**" + zip.substr(0, zip.size() / 2),
      FillerBytes(30) + PackageMarker() + "x.ini**" + zip,  // its item lies outside the file
  };
  for (const std::string& bytes : files) {
    EXPECT_EQ(RunTool("vandri-info", {Write("junk.scr", bytes)}), 0) << ToolLog();
  }
  EXPECT_NE(ToolLog().find("outside the file"), std::string::npos) << ToolLog();

  // Offsets at both ends of the 32-bit range: the length must not wrap around.
  std::string extremes =
      BuildZip({{.Name = "x.ini", .Data = "[zippos]\nk_1=-2147483648\nk_2=2147483647\n"}});
  EXPECT_EQ(RunTool("vandri-info",
                    {Write("wide.scr", FillerBytes(30) + PackageMarker() + "x.ini**" + extremes)}),
            0);
  EXPECT_NE(ToolLog().find("(4294967295 bytes)"), std::string::npos) << ToolLog();
  EXPECT_EQ(RunTool("vandri-info", {In("missing.scr")}), 1);
}

}  // namespace
