// The Word style map of a document, found in the template folders.
#include "docdata/zorDocTables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "docdata/zorWindSpecs.h"
#include "tests/devices/devices_fixture.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_env.h"

namespace {

class StyleMaps : public ::testing::Test {
 protected:
  StyleMaps() {
    mkdir(resources_.file("Templates").c_str(), 0755);
    zqtest::WriteFile(resources_.file("Templates/zor.mws"), "# default\n");
    zqtest::WriteFile(resources_.file("Templates/mymap.mws"), "# mine\n");
  }
  std::string Full(zorWindSpecs *d, const wchar_t *name, char warn) {
    wchar_t out[1100] = L"";
    get_mws_fullname(d, name, out, 1100, warn);
    return wxString(out).utf8_string();
  }
  std::string Map(const char *name) { return resources_.file(std::string("Templates/") + name); }
  devtest::Stores stores_;  // the user's and common trees in a scratch home
  zqtest::TempDir resources_;
  zqtest::ResourcesAt at_{resources_.path()};
};

TEST_F(StyleMaps, FullNames) {
  doctest::MessageSink sink;
  zorWindSpecs d(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  EXPECT_EQ(Full(&d, L"mymap", 1), Map("mymap.mws"));
  EXPECT_EQ(Full(&d, nullptr, 1), Map("zor.mws")) << "without a style the document's map is zor";
  EXPECT_EQ(Full(&d, L"/my/own.mws", 1), "/my/own.mws") << "a path comes back unchanged";
  EXPECT_EQ(sink.Shown(), "");
  EXPECT_EQ(Full(&d, L"unknown", 0), Map("zor.mws"));
  EXPECT_EQ(sink.Shown(), "");
  EXPECT_EQ(Full(&d, L"unknown", 1), Map("zor.mws"));
  EXPECT_EQ(sink.Shown(), "error The Word document could not be imported: unknown;");
  d.AddStyle("word:mws", "mymap", "", 0);
  EXPECT_EQ(Full(&d, nullptr, 1), Map("mymap.mws"));
}

TEST_F(StyleMaps, WordReaderNameUsesTheDocumentsMap) {
  zorWindSpecs d(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  char out[1100] = "unchanged";
  EXPECT_EQ(std::string(get_word_xsmname(&d, out, 1100, L"other")), Map("zor.mws"))
      << "a bare name is not used";
  d.AddStyle("word:mws", "missing", "", 0);
  std::strcpy(out, "unchanged");
  EXPECT_STREQ(get_word_xsmname(&d, out, 1100, nullptr), "unchanged");
  EXPECT_STREQ(get_word_xsmname(&d, out, 1100, L"/a/b.mws"), "/a/b.mws");
}

}  // namespace
