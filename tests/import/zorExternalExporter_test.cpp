// Exporter plug-ins, against the stand-in plug-ins built beside the tests:
// the checks and their order, the text one character per call, the open
// that fails, the folder and the files that are not loaded.
#include "import/zorExternalExporter.h"

#include "core/zqchi.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ExporterPlugins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, chiini((zqtest::ResourcesDir() + "chitab.txt").c_str())); }
  void SetUp() override { setenv("ZQFAKE_EXPORTER_LOG", tmp.file("calls.txt").c_str(), 1); }
  void TearDown() override { unsetenv("ZQFAKE_EXPORTER_LOG"); }

  // The plug-in's calls, one a line.
  std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    std::ifstream in(tmp.file("calls.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const std::string &c : Calls())
      if (c.compare(0, 5, "text ") == 0) texts.push_back(c.substr(5));
    return texts;
  }
  int Run(const std::string &text, const char *plugin = "zqfake", const std::string &dest = "out.brl") {
    zorWindSpecs *doc = doctest::NewDocument(text);
    std::wstring path = wxString::FromUTF8(tmp.file(dest)).ToStdWstring();
    int rc = zorRunExternalExporter(doc, plugin, 5, path.c_str());
    doctest::Release(doc);
    return rc;
  }

  zqtest::TempDir tmp;
};

TEST_F(ExporterPlugins, TheFolderIsBesideTheProgram) {
  EXPECT_EQ("/opt/zindle/lib/zindle/exporters/", zqwxPackageLibrary::FolderPath("/opt/zindle/bin", "exporters"));
  EXPECT_EQ("/opt/zindle/lib/zindle/exporters/", zqwxPackageLibrary::FolderPath("/opt/zindle/bin/", "exporters/"));
}

TEST_F(ExporterPlugins, SendsTheTextOneCharacterPerCall) {
  ASSERT_EQ(0, Run("ab\x1C" "es~h1.\x1F"));
  std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ("type 100", calls[0]);
  EXPECT_EQ("version", calls[1]);
  EXPECT_EQ("open " + tmp.file("out.brl") + " 5", calls[2]);
  EXPECT_EQ("close", calls.back());
  std::vector<std::string> want = {"1 61", "1 62", "1 1c", "1 65", "1 73", "1 7e",
                                   "1 68", "1 31", "1 2e", "1 1f"};
  EXPECT_EQ(want, Texts());
}

TEST_F(ExporterPlugins, BlankPlaceholderAndNonAsciiCharacters) {
  // 30 is the blank placeholder; 0x82 e acute; B0 30 the blank braille cell.
  ASSERT_EQ(0, Run("a\x1E\x82\xB0" "0"));
  std::vector<std::string> want = {"1 61", "1 20", "2 c3a9", "3 e2a080"};
  EXPECT_EQ(want, Texts());
}

TEST_F(ExporterPlugins, RefusedBeforeAnyExporterFunction) {
  struct {
    const char *plugin;
    std::vector<std::string> calls;
  } cases[] = {
      {"zqfakev3", {"type 100", "version"}},
      {"zqfaketype", {"type 100"}},
      {"zqfakenoclose", {"type 100", "version"}},
      {"zqabsent", {}},
      {"../import/zqfake", {}},
  };
  for (const auto &c : cases) {
    std::remove(tmp.file("calls.txt").c_str());
    EXPECT_EQ(-1, Run("ab", c.plugin)) << c.plugin;
    EXPECT_EQ(c.calls, Calls()) << c.plugin;
  }
}

TEST_F(ExporterPlugins, FailedOpenIsNeverClosed) {
  EXPECT_EQ(-1, Run("ab", "zqfake", "refuse.brl"));
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ(0u, calls[2].find("open "));
}

TEST_F(ExporterPlugins, FilesOthersCanChangeAreNotLoaded) {
  std::string path = tmp.file("libopen.so");
  ASSERT_TRUE(zqtest::WriteFile(path, "x"));
  chmod(path.c_str(), 0644);
  EXPECT_TRUE(zqwxPackageLibrary::IsSafeToLoad(wxString::FromUTF8(path)));
  chmod(path.c_str(), 0666);
  EXPECT_FALSE(zqwxPackageLibrary::IsSafeToLoad(wxString::FromUTF8(path)));
  chmod(path.c_str(), 0644);
  chmod(tmp.path().c_str(), 0777);
  EXPECT_FALSE(zqwxPackageLibrary::IsSafeToLoad(wxString::FromUTF8(path)));
  chmod(tmp.path().c_str(), 0700);
  EXPECT_FALSE(zqwxPackageLibrary::IsSafeToLoad(wxString::FromUTF8(tmp.path())));
}

}  // namespace

namespace {

// Styles go first, in the order of the names list, and only those with
// both code strings.
TEST_F(ExporterPlugins, StylesWithBothCodeStringsGoFirst) {
  zorWindSpecs *doc = doctest::NewDocument("x");
  ASSERT_NE(-1, doc->AddStyle("h1.", "\x1Csk1\x1F", "\x1Csk2\x1F", 0));
  ASSERT_NE(-1, doc->AddStyle("bare.", "", "", 0));
  std::wstring path = wxString::FromUTF8(tmp.file("styled.brl")).ToStdWstring();
  ASSERT_EQ(0, zorRunExternalExporter(doc, "zqfake", 0, path.c_str()));
  doctest::Release(doc);
  std::vector<std::string> calls = Calls(), styles;
  size_t firstText = calls.size();
  for (size_t i = 0; i < calls.size(); i++) {
    if (calls[i].compare(0, 6, "style ") == 0) {
      styles.push_back(calls[i]);
      EXPECT_LT(i, firstText);
    }
    if (calls[i].compare(0, 5, "text ") == 0 && firstText == calls.size()) firstText = i;
  }
  ASSERT_FALSE(styles.empty());
  bool h1 = false;
  for (const std::string &s : styles) {
    EXPECT_EQ(std::string::npos, s.find("BADHANDLE")) << s;
    h1 |= s == "style h1. 1c736b311f 1c736b321f";
  }
  EXPECT_TRUE(h1);
}

}  // namespace
