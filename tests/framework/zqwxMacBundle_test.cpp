/*
 * Checks where each kind of bundle looks for its files and what it leaves behind. Kinds 0 and 2
 * answer from the resources folder, which ResourcesAt sets to a temporary one, so it is set up
 * before a bundle is made. Kind 1 makes a private folder of its own and removes it on destruction,
 * and the unknown kind 7 gives empty paths and failed lookups.
 */
#include "framework/zqwxMacBundle.h"

#include "tests/support/zqtest.h"
#include "tests/support/zqtest_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zqtest::ResourcesAt;

TEST(Bundle, ResourcePathsAreInTheResourcesFolder) {
  zqtest::TempDir res;
  ResourcesAt at(res.path());
  for (int kind : {0, 2}) {
    zqwxMacBundle bundle(kind);
    EXPECT_EQ(bundle.GetResourceFullPath("x.txt").utf8_string(), res.file("x.txt")) << kind;
    EXPECT_EQ(bundle.GetResourceFullPath("AppFonts", "x.txt").utf8_string(), res.file("AppFonts/x.txt")) << kind;
  }
  zqwxMacBundle none(7);
  EXPECT_EQ(none.GetResourceFullPath("x.txt"), "");
  // The seed shows that a failed lookup leaves the caller's value alone.
  wxString value = "kept";
  EXPECT_FALSE(none.GetValueForInfoDictionaryKey("CFBundleName", value));
  EXPECT_EQ(value, "kept");
  wxString path;
  EXPECT_FALSE(zqwxMacBundle(0).AddFile("x.txt", &path));
  EXPECT_FALSE(zqwxMacBundle::GetDownloadsDirectory().empty());
}

TEST(Bundle, InfoDictionaryGivesTextValuesOnly) {
  zqtest::TempDir res;
  ResourcesAt at(res.path());
  wxString value = "kept";
  EXPECT_FALSE(zqwxMacBundle(0).GetValueForInfoDictionaryKey("CFBundleName", value));   // no Info.plist
  ASSERT_TRUE(zqtest::WriteFile(res.file("Info.plist"),
                                "<plist version=\"1.0\"><dict><key>CFBundleName</key><string>Z\xc3\xa9</string>"
                                "<key>Count</key><integer>3</integer></dict></plist>"));
  // Made after Info.plist is written, unlike the bundle above, which had none to read.
  zqwxMacBundle bundle(0);
  EXPECT_FALSE(bundle.GetValueForInfoDictionaryKey("Missing", value));
  EXPECT_EQ(value, "kept");
  // The key exists but holds an integer, which is refused and not turned into "3".
  EXPECT_FALSE(bundle.GetValueForInfoDictionaryKey("Count", value));
  EXPECT_EQ(value, "kept");
  EXPECT_TRUE(bundle.GetValueForInfoDictionaryKey("CFBundleName", value));
  EXPECT_EQ(value, wxString::FromUTF8("Z\xc3\xa9"));
}

// The first kind-1 bundles of this process (no other test here makes one).
TEST(Bundle, TemporaryBundlesArePrivateAndRemovedAlone) {
  wxString temp = zqwxUserTempDir();
  ASSERT_FALSE(temp.empty());
  std::string pid = std::to_string(getpid());
  zqtest::TempDir outside;
  ASSERT_TRUE(zqtest::WriteFile(outside.file("precious.txt"), "keep me"));
  std::string first, second;
  {
    // Temporary bundles are numbered from 0 within the process, so an earlier one would shift the
    // names expected below. The inner scope destroys b1 while b0 is still alive.
    zqwxMacBundle b0(1);
    {
      zqwxMacBundle b1(1);
      first = b0.GetPath().GetPath().utf8_string();
      second = b1.GetPath().GetPath().utf8_string();
      EXPECT_EQ(first, temp.utf8_string() + "TempBundle." + pid + ".0");
      EXPECT_EQ(second, temp.utf8_string() + "TempBundle." + pid + ".1");
      for (const std::string &dir : {first, second}) {
        struct stat st;
        // lstat does not follow links, so a symlink planted under this name would not pass as a
        // directory.
        ASSERT_EQ(lstat(dir.c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
      }
      EXPECT_EQ(b1.GetResourceFullPath("x.txt").utf8_string(), second + "/x.txt");
      // A file, a subfolder and a file within it make the removal recurse.
      ASSERT_TRUE(zqtest::WriteFile(second + "/file.txt", "x"));
      std::filesystem::create_directory(second + "/sub");
      ASSERT_TRUE(zqtest::WriteFile(second + "/sub/deep.txt", "x"));
      // A link to a folder outside: removing the bundle must not follow it.
      std::filesystem::create_directory_symlink(outside.path(), second + "/link");
    }
    // Only b1's tree is gone: its neighbour and the target of the link remain.
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_EQ(zqtest::ReadFile(outside.file("precious.txt")), "keep me");
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
