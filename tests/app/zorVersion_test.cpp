#include "base/zorVersion.h"

#include "framework/zqwxApp.h"
#include "framework/zqwxXVTFile.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <wx/stdpaths.h>

#include <cwchar>
#include <string>

namespace {

// Replaces the version record of the running test application.
class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override { apptest::UseCatalogue(); }
  void TearDown() override {
    zqwxApp::ReadVersionFile(wxStandardPaths::Get().GetExecutablePath().BeforeLast('/') + "/version.xml");
  }
  void UseVersion(const std::string &status, const std::string &guid = "{6B1C2F5E-3D47}",
                  const std::string &release = "0") {
    std::string xml = "<versions><application name=\"x\"><PackageName>Zindle 12.7 (B1)</PackageName>"
                      "<PackageDate>20261218093000</PackageDate><PackageGUID>" + guid +
                      "</PackageGUID><PackageStatus>" + status +
                      "</PackageStatus><ProductName>Zindle</ProductName><MajorVersion>12</MajorVersion>"
                      "<MinorVersion>7</MinorVersion><ServiceRelease>" + release +
                      "</ServiceRelease></application></versions>";
    ASSERT_TRUE(zqtest::WriteFile(dir_.file("version.xml"), xml));
    ASSERT_TRUE(zqwxApp::ReadExtVersionFile(wxString::FromUTF8(dir_.file("version.xml")), "x"));
  }
  zqtest::TempDir dir_;
};

TEST(Version, NumbersAndText) {
  EXPECT_EQ(12, zorVersionMajor());
  EXPECT_EQ(7, zorVersionMinor());
  EXPECT_STREQ("12.7", zorVersion());
  EXPECT_EQ(0, zorUserIsHelpAuthor());
}

struct KindCase {
  const char *status;
  bool alpha, beta, autobuild;
};
const KindCase kKinds[] = {
    {"Beta", false, true, false},      {"beta", false, true, false},   {"ALPHA", true, false, false},
    {"AutoBuild", false, false, true}, {"release", false, false, false}, {"Development", false, false, false},
    {"betas", false, false, false},
};

TEST_F(VersionTest, BuildKindsFollowThePackageStatus) {
  for (const KindCase &c : kKinds) {
    UseVersion(c.status);
    EXPECT_EQ(c.alpha, zorIsAlpha()) << c.status;
    EXPECT_EQ(c.beta, zorIsBeta()) << c.status;
    EXPECT_EQ(c.autobuild, zorIsAutobuild()) << c.status;
    EXPECT_EQ(c.alpha || c.beta || c.autobuild, zorIsPreRelease()) << c.status;
  }
}

TEST_F(VersionTest, UpdateAddressCarriesTheFieldsInOrder) {
  UseVersion("release", "{6B1C2F5E-3D47}", "3");
  EXPECT_EQ(3, zorServicePackLevel());
  EXPECT_EQ("https://updates.zindle.org/check_updates.asp?Language=EN&Product=dadovo&Version=12.7&PatchLevel=3"
            "&PackageGUID=%7B6B1C2F5E-3D47%7D",
            zorHelpUpdatesURL().utf8_string());
}

TEST_F(VersionTest, FieldsCannotChangeTheAddress) {
  UseVersion("release", "{a&amp;b=c d/e}");
  std::string url = zorHelpUpdatesURL().utf8_string();
  EXPECT_NE(std::string::npos, url.find("&PackageGUID=%7Ba%26b%3Dc%20d%2Fe%7D")) << url;
}

TEST_F(VersionTest, DocumentationAddress) {
  std::string url = zorHelpTranslateURL(1).utf8_string();
  EXPECT_EQ(0u, url.find("https://docs.zindle.org/documentation/dadovo12.7/index.asp?Port=")) << url;
  EXPECT_NE(std::string::npos, url.find("Port=GTK&Language=EN&ScreenReader=1")) << url;
  EXPECT_NE(std::string::npos, zorHelpTranslateURL(0).find("ScreenReader=0"));
}

TEST(Version, SamplesOpenTheResourcesPage) {
  EXPECT_EQ("file://" + wxStandardPaths::Get().GetResourcesDir() + "/samples.htm", zorHelpSamplesURL());
}

TEST(Version, ExecutableNameIsExaminedOnTheFirstCallOnly) {
  bool tested = false, answer = false;
  EXPECT_TRUE(zorMainBinaryContainsNameOf("/opt/zindle/Zindle-IMPORTER", "importer", &tested, &answer));
  EXPECT_TRUE(tested);
  // The cache answers from then on, whatever the name.
  EXPECT_TRUE(zorMainBinaryContainsNameOf("/opt/zindle/zindle", "importer", &tested, &answer));

  bool t2 = false, a2 = true;
  EXPECT_FALSE(zorMainBinaryContainsNameOf("/opt/importer/zindle.bin", "importer", &t2, &a2));  // folder and extension do not count
  bool t3 = false, a3 = false;
  EXPECT_TRUE(zorMainBinaryContainsNameOf("/x/MyImporterTool.exe", "IMPORTER", &t3, &a3));
  // This test binary is no importer.
  EXPECT_FALSE(zorIsImporter());
}

TEST(Version, HelpFilesOpenNothingHere) {
  FILE_SPEC fs{};
  wcscpy(fs.name, L"no-such-book");
  wcscpy(fs.dir.path, L"/somewhere");
  EXPECT_EQ(nullptr, zorHelpOpenHelpFile(&fs, "topic"));
  EXPECT_STREQ(L"/somewhere", fs.dir.path);   // not found: left alone
  EXPECT_EQ(nullptr, zorHelpOpenHelpFile(nullptr, nullptr));
}

}  // namespace
