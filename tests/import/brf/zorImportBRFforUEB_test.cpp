// Open method 7 as the program runs it: a braille-ready file through the
// importer, open method 3 with the shipped recipe, the shipped template and
// the back-translation tables of its braille code into a print document.
#include "import/zorUEBImporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/zorOpenServices.h"
#include "documents/zorTollip.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/open/open_docs_fixture.h"
#include "tests/import/brf/memory_importer.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

using brftest::Right;

// The shipped templates by name, from the resources folder.
class ShippedTemplateReader final : public zorTemplateReader {
 public:
  ShippedTemplateReader() : zorTemplateReader(Finder(), true) {}
  long Open(const wchar_t *name) override {
    std::string path = zqtest::ResourcesDir() + "Templates/" + wxString(name).utf8_string() + ".zqt";
    return zorTemplateReader::Open(wxString::FromUTF8(path).wc_str(), nullptr);
  }

 private:
  static zorTemplateFinderBase &Finder() {
    static zorTemplateFinderBase finder;
    return finder;
  }
};

std::string Lines(const std::vector<std::string> &lines) {
  std::string s;
  for (const std::string &l : lines) s += l + "\n";
  return s;
}

// The print text without its codes, blanks run together.
std::string Words(const std::string &coded) {
  std::string out;
  bool code = false;
  for (char c : coded) {
    if (c == 0x1C) code = true;
    else if (c == 0x1F) code = false;
    else if (!code) {
      char ch = (c == '\n' || c == '\r') ? ' ' : c;
      if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class ImportBRFforUEB : public opentest::OpenDocs {
 protected:
  void SetUp() override {
    OpenDocs::SetUp();
    zorInstallOpenServices();
    zor_open_hooks.new_template_reader = []() -> zorReaderBase * { return new ShippedTemplateReader; };
    zor_open_hooks.free_reader = [](zorReaderBase *r) { delete static_cast<ShippedTemplateReader *>(r); };
    // The table catalogue, by which a document's tables are known.
    int line = 0;
    ASSERT_EQ(0, zorReadLanguageFile((zqtest::ResourcesDir() + "tollip.tlq").c_str(), &line));
  }
  void TearDown() override {
    OpenDocs::TearDown();
    zorFreeLanguageList();
  }
  // The print document of the file's text (null after a failure, with rc).
  zorWindSpecs *Import(const std::string &text, int *rc = nullptr, const std::string &name = "book.brf") {
    zqtest::WriteFile(dir_.file(name), text);
    FILE_SPEC fs{};
    fs_from_fullname(&fs, wxString(dir_.file(name)).wc_str());
    zorWindSpecs *d = nullptr;
    char err[ZOR_INIT_ERROR_TEXT] = "";
    wchar_t description[ZOR_INIT_DESCRIPTION] = L"";
    int line = 0;
    int r = zorInitializeDocInfo(&d, &fs, 0, ZOR_WDT_PRINT, L"English (UEB) - Standard", nullptr,
                                 METHOD_IMPORT_BRF_FOR_UEB, 0, nullptr, err, sizeof err, description,
                                 ZOR_INIT_DESCRIPTION, &line);
    if (rc) *rc = r;
    if (d) made_.push_back(d);
    EXPECT_TRUE(r == 0 || rc) << "rc " << r << " " << err;
    return r == 0 ? d : nullptr;
  }
  const std::string kCaps = ",A ,B ,C ,D";
};

TEST_F(ImportBRFforUEB, UnifiedEnglishKeepsTheTemplatesTablesAndReadsBack) {
  zorWindSpecs *d = Import(Lines({"  " + kCaps + " ,! CAT SAT ON ! MAT4", "  ,X WAS G TO SEE4", Right("", "#A")}));
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(ZOR_WDT_PRINT, d->m_Kind);
  EXPECT_EQ(METHOD_IMPORT_BRF_FOR_UEB, d->m_OpenMethod);
  EXPECT_STRCASEEQ("ueb2b", d->m_TableNames[ZOR_TABLE_BACKWARD_RULES]);
  EXPECT_STRCASEEQ("ueb2b", d->m_TableNames[ZOR_TABLE_BACKWARD_INPUT]);
  std::string text = doctest::Text(d);
  EXPECT_NE(std::string::npos, Words(text).find("The cat sat on the mat. It was go to see.")) << Words(text);
  EXPECT_NE(std::string::npos, text.find("\x1C" "es~b-bodytext.\x1F")) << "the paragraph's style";
  EXPECT_EQ("book.zqp", wxString(d->m_FileSpec.name).utf8_string());
}

TEST_F(ImportBRFforUEB, TheBrailleCodeNamesTheTables) {
  struct Case { const char *name; std::vector<std::string> lines; const char *rules, *input, *words; } cases[] = {
      {"American", {"  " + kCaps + " ,I WENT 6! SEA 0! SHIP4", "  ,! TA# WAS FULL4"}, "AMEBPC", "AMEZQB",
       "I went to the sea by the ship. The table was full."},
      {"British", {"  I WENT 6! SEA4 IT WAS WARM4", "  THE END4"}, "ENBRCB", "ENGZQB",
       "I went to the sea. It was warm. The end."},
  };
  for (const Case &c : cases) {
    zorWindSpecs *d = Import(Lines(c.lines));
    ASSERT_NE(nullptr, d) << c.name;
    EXPECT_STREQ(c.rules, d->m_TableNames[ZOR_TABLE_BACKWARD_RULES]) << c.name;
    EXPECT_STREQ(c.input, d->m_TableNames[ZOR_TABLE_BACKWARD_INPUT]) << c.name;
    EXPECT_NE(std::string::npos, Words(doctest::Text(d)).find(c.words)) << c.name << ": " << Words(doctest::Text(d));
  }
}

TEST_F(ImportBRFforUEB, AFileWiderThanABraillePageIsRefused) {
  zqtest::LogCatcher log;
  int rc = 0;
  EXPECT_EQ(nullptr, Import(Lines({std::string(60, 'X')}), &rc));
  EXPECT_EQ(-1, rc);
  ASSERT_EQ(1u, log.texts.size());
  EXPECT_NE(std::string::npos, log.texts[0].find("too long for braille pages")) << log.texts[0];
}

TEST_F(ImportBRFforUEB, AMissingFileIsSaidAndMakesNoDocument) {
  zqtest::LogCatcher log;
  FILE_SPEC fs{};
  fs_from_fullname(&fs, wxString(dir_.file("none.brf")).wc_str());
  zorWindSpecs *d = nullptr;
  char err[ZOR_INIT_ERROR_TEXT] = "";
  wchar_t description[ZOR_INIT_DESCRIPTION] = L"";
  int line = 0;
  EXPECT_EQ(-1, zorInitializeDocInfo(&d, &fs, 0, ZOR_WDT_PRINT, L"English (UEB) - Standard", nullptr,
                                     METHOD_IMPORT_BRF_FOR_UEB, 0, nullptr, err, sizeof err, description,
                                     ZOR_INIT_DESCRIPTION, &line));
  EXPECT_EQ(nullptr, d);
  ASSERT_FALSE(log.texts.empty());
  EXPECT_NE(std::string::npos, log.texts[0].find("none.brf")) << log.texts[0];
}

}  // namespace
