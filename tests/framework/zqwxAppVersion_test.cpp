#include "framework/zqwxApp.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Record(const std::string &appName, const std::string &packageName, bool withServiceRelease = true) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n"
                  "  <application name=\"other\"><PackageName>Other (X)</PackageName></application>\n"
                  "  <application name=\"" + appName + "\">\n"
                  "    <PackageName>" + packageName + "</PackageName>\n"
                  "    <PackageDate>2026-12-18</PackageDate><PackageGUID>{G}</PackageGUID>\n"
                  "    <PackageStatus>Beta</PackageStatus><ProductName>Zindle</ProductName>\n"
                  "    <MajorVersion>12</MajorVersion><MinorVersion>7</MinorVersion>\n"
                  "    <Extra>ignored</Extra>\n";
  if (withServiceRelease) s += "    <ServiceRelease>2</ServiceRelease>\n";
  return s + "  </application>\n</versions>\n";
}

struct VersionCase {
  const char *name;
  std::string file;
  const char *select;
  bool wantOk;
  const char *wantTag;
};

TEST(VersionRecord, ReadsTheSelectedApplication) {
  const VersionCase cases[] = {
      {"CaseDiffers", Record("ZINDLE", "Zindle 12.7 (B7)"), "zindle", true, "B7"},
      {"OuterParentheses", Record("zindle", "X (a (b) c)"), "ZINDLE", true, "a (b) c"},
      {"NoParentheses", Record("zindle", "Zindle 12.7"), "zindle", true, ""},
      {"EmptyNameTakesFirst", Record("zindle", "Zindle (B1)"), "", false, ""},   // "other" is incomplete
      {"NoMatch", Record("zindle", "Zindle (B1)"), "somebody", false, ""},
      {"NoServiceRelease", Record("zindle", "Zindle (B1)", false), "zindle", false, ""},
      {"NotXml", "this is not XML <", "zindle", false, ""},
      {"EmptyElementsArePresent",
       "<v><application name=\"z\"><PackageName/><PackageDate/><PackageGUID/><PackageStatus/>"
       "<ProductName/><MajorVersion/><MinorVersion/><ServiceRelease/></application></v>",
       "z", true, ""},
  };
  zqtest::TempDir dir;
  for (const VersionCase &c : cases) {
    std::string path = dir.file(std::string(c.name) + ".xml");
    ASSERT_TRUE(zqtest::WriteFile(path, c.file));
    zqwxAppVersion v;
    EXPECT_EQ(c.wantOk, v.ReadVersionFile(wxString::FromUTF8(path), c.select)) << c.name;
    if (c.wantOk) {
      EXPECT_EQ(c.wantTag, v.buildTag.utf8_string()) << c.name;
    }
  }
  zqwxAppVersion v;
  EXPECT_FALSE(v.ReadVersionFile(wxString::FromUTF8(dir.file("missing.xml")), "zindle"));
}

TEST(VersionRecord, FieldsAndVersionText) {
  zqtest::TempDir dir;
  std::string path = dir.file("version.xml");
  zqtest::WriteFile(path, Record("zindle", "Zindle 12.7 (B7)"));
  zqwxAppVersion v;
  ASSERT_TRUE(v.ReadVersionFile(wxString::FromUTF8(path), "zindle"));
  EXPECT_EQ("Zindle 12.7 (B7)", v.name);
  EXPECT_EQ(v.name, v.packageName);
  EXPECT_EQ("{G}", v.packageGUID);
  EXPECT_EQ("Beta", v.packageStatus);
  EXPECT_EQ("12.7SR 2", v.GetVersion(true));
  EXPECT_EQ("12.7", v.GetVersion(false));
  v.serviceRelease = "0";
  EXPECT_EQ("12.7", v.GetVersion(true));
}

}  // namespace
