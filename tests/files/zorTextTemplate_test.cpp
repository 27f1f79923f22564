// Text templates: opening by the marker, the header of named values, the
// styles with their code escapes, the writer and the two style dumps.
#include <gtest/gtest.h>

#include <cstring>

#include "core/zqslistr.h"
#include "files/zorNamedValues.h"
#include "files/zorNativeFile.h"
#include "files/zorStyleDump.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "tests/files/files_fixture.h"
#include "tests/support/zqtest_env.h"

namespace {

class TextTemplates : public filetest::Scratch {
 protected:
  zorTemplateFinderBase finder;

  // Reads text as a template into a new print document: the result of the
  // first step that fails, or 0; -1 when it does not open.
  int Read(const std::string &text, zorWindSpecs **out) {
    std::string path = dir.file("t.zqt");
    EXPECT_TRUE(zqtest::WriteFile(path, text));
    *out = doctest::NewDocument("", ZOR_WDT_PRINT);
    zorTemplateReader reader(finder, true);
    if (!(reader.Open(wxString(path).wc_str(), nullptr) & 0xFF)) return -1;
    int rc = reader.ReadHeader(*out, 0);
    if (rc == 0) rc = reader.CopyContent((*out)->m_PagedFile);
    if (rc == 0) rc = reader.ReadStyles(*out);
    return rc;
  }
  static std::string TableNames(const zorWindSpecsBase *d) {
    std::string s;
    for (const auto &n : d->m_TableNames) s += std::string(n) + ",";
    return s;
  }
  // A style's start and end codes as "start|end", or "" when it is missing.
  static std::string Codes(const zorWindSpecsBase *d, const char *name) {
    std::string all = filetest::Styles(d), key = std::string(name) + "=";
    size_t at = all.find(key);
    if (at == std::string::npos || (at > 0 && all[at - 1] != ';')) return "";
    size_t end = all.find(';', at);
    return all.substr(at + key.size(), end - at - key.size());
  }
};

const char kHead[] = "-zorzqt 1\n";

TEST_F(TextTemplates, TheMarkerMustBeTheFirstLineThatIsNoComment) {
  const struct {
    const char *text;
    int rc;
  } cases[] = {
      {"-zorzqt 1\nStyles:\n", 0},
      {"| t.zqt\n| a notice\n-zorzqt 1\nStyles:\n", 0},
      {"\n-zorzqt 1\nStyles:\n", -1},
      {"-zorzqt 1 \nStyles:\n", -1},
      {"|no blank\n-zorzqt 1\nStyles:\n", -1},
      {"", -1},
      {"-zorzqt 1\n", ERRSTR_READ_DOC_INFO},  // no Styles line
      {"-zorzqt 1", ERRSTR_READ_DOC_INFO},
  };
  for (const auto &c : cases) {
    zorWindSpecs *d;
    EXPECT_EQ(Read(c.text, &d), c.rc) << c.text;
    doctest::Release(d);
  }
}

TEST_F(TextTemplates, HeaderValuesAndTheirTokens) {
  struct Case {
    const char *line;
    int rc;
    int (*value)(zorWindSpecs *);
    int want;
  };
  const Case cases[] = {
      {"Hyphenation: Dash", 0, [](zorWindSpecs *d) { return d->m_Hyphenation; }, 1},
      {"Hyphenation: dash", ERRSTR_READ_DOC_INFO, [](zorWindSpecs *d) { return d->m_Hyphenation; }, 0},
      {"  Hyphenation :   French1103  ", 0, [](zorWindSpecs *d) { return d->m_Hyphenation; }, 4},
      {"ContentsRunoverIfOneLevel: x", 0, [](zorWindSpecs *d) { return d->m_TocOptions.OneLevelRunover; }, 0},
      {"ContentsRunoverIfOneLevel: 12", 0, [](zorWindSpecs *d) { return d->m_TocOptions.OneLevelRunover; }, 12},
      {"FirstPageNumberDisplayed: -3", 0, [](zorWindSpecs *d) { return d->m_PageNumbering.m_FirstPageNumber; }, -3},
      {"ContentsGuideDotBraille: Dot_5", 0, [](zorWindSpecs *d) { return d->m_TocOptions.guideDots; }, 34},
      {"ContentsGuideDotBraille: Dots_36", 0, [](zorWindSpecs *d) { return d->m_TocOptions.guideDots; }, 45},
      {"BraillePageNumbersOddPages: LowerRight", 0, [](zorWindSpecs *d) { return d->m_PageNumbering.m_BrailleOdd; }, 4},
      {"ContentsPageNumStyle: Both", 0, [](zorWindSpecs *d) { return d->m_TocOptions.use; }, 2},
      {"ContentsCenterTopLevel: True", 0, [](zorWindSpecs *d) { return d->m_TocOptions.CenterTopLevel; }, 1},
      {"NoSuchKey: 1", ERRSTR_READ_DOC_INFO, [](zorWindSpecs *) { return 0; }, 0},
  };
  for (const Case &c : cases) {
    zorWindSpecs *d;
    EXPECT_EQ(Read(std::string(kHead) + "\n| comment\n" + c.line + "\nStyles:\n", &d), c.rc) << c.line;
    EXPECT_EQ(c.value(d), c.want) << c.line;
    doctest::Release(d);
  }
}

TEST_F(TextTemplates, TranslationTablesNeedFourParts) {
  const struct {
    const char *value;
    const char *names;
  } cases[] = {
      {"ENG1+ENG2/ENG3+ENG4", "ENG1,ENG2,ENG3,ENG4,"},
      {"ENG1+ENG2/ENG3", "OLD1,OLD2,OLD3,OLD4,"},
      {"LONGNAME9+B/C+D", "LONGNAME,B,C,D,"},
      {"A\\+B+C/D+E", "A+B,C,D,E,"},
  };
  for (const auto &c : cases) {
    std::string path = dir.file("t.zqt");
    ASSERT_TRUE(zqtest::WriteFile(path, std::string(kHead) + "TranslationTables: " + c.value + "\nStyles:\n"));
    zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
    d->ReadTollipTables(-1, 8, "OLD1", "OLD2", "OLD3", "OLD4");
    zorTemplateReader reader(finder, true);
    ASSERT_EQ(reader.Open(wxString(path).wc_str()) & 0xFF, 1);
    EXPECT_EQ(reader.ReadHeader(d, 0), 0);
    EXPECT_EQ(TableNames(d), c.names) << c.value;
    doctest::Release(d);
  }
}

TEST_F(TextTemplates, StylesAndTheirCodeEscapes) {
  const struct {
    const char *lines;  // after the header
    const char *name;
    const char *codes;  // "start|end"
  } cases[] = {
      {"heading\n  [es~h1]\n  [ee~h1]\n", "heading", "\x1C" "es~h1\x1F|\x1C" "ee~h1\x1F"},
      {"lit\n\\[x\\]\n\n", "lit", "[x]|"},
      {"slash\n\\\\[es~h1]\n\\\\\n", "slash", "\\\x1C" "es~h1\x1F|\\"},
      {"\n\n  spaced  \n\n  [x]  \n", "spaced", "|\x1Cx\x1F"},
      {"high\n\xE9\xFF\n[\xE9]\n", "high", "\xE9\xFF|\x1C\xE9\x1F"},
      {"lone\n\\a\\\nx\n", "lone", "\\a\\|x"},
  };
  for (const auto &c : cases) {
    zorWindSpecs *d;
    ASSERT_EQ(Read(std::string(kHead) + "Styles:\n" + c.lines, &d), 0) << c.name;
    EXPECT_EQ(Codes(d, c.name), c.codes) << c.name;
    EXPECT_NE(Codes(d, "TOC:title"), "") << "the required styles are added";
    doctest::Release(d);
  }
}

// A NUL ends a style's name; the blanks before it go as they do at a line's
// end, so that the name reads back the same once written.
TEST_F(TextTemplates, ANulEndsTheStylesName) {
  zorWindSpecs *d;
  const char raw[] = "Styles:\ntabbed\t \0rest\n a\n b\n\0gone\n c\n d\n";
  const std::string lines(raw, sizeof raw - 1);
  ASSERT_EQ(Read(std::string(kHead) + lines, &d), 0);
  EXPECT_EQ(Codes(d, "tabbed"), "a|b");
  EXPECT_EQ(filetest::Styles(d).find("tabbed\t"), std::string::npos);
  EXPECT_EQ(filetest::Styles(d).find("gone"), std::string::npos) << "a NUL first names no style";
  std::string path = dir.file("again.zqt");
  ASSERT_EQ(zorExportTemplateFile(d, wxString(path).wc_str(), true), 0);
  zorWindSpecs *b;
  ASSERT_EQ(Read(zqtest::ReadFile(path), &b), 0);
  EXPECT_EQ(filetest::Styles(b), filetest::Styles(d));
  doctest::Release(b);
  doctest::Release(d);
}

TEST_F(TextTemplates, ANameWithoutItsCodesStopsTheStyles) {
  zorWindSpecs *d;
  // The final newline gives one more, empty, line: "only" and "" are codes.
  EXPECT_EQ(Read(std::string(kHead) + "Styles:\nfirst\n  a\n  b\nsecond\n  only", &d), ERRSTR_READ_STYLE_CODES);
  EXPECT_EQ(Codes(d, "first"), "a|b") << "the styles before it stay";
  EXPECT_EQ(Codes(d, "second"), "");
  doctest::Release(d);
}

// A document with every kind of header value and awkward codes, written as
// a text template and read back.
TEST_F(TextTemplates, AWrittenTemplateReadsBackEqual) {
  zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
  d->ReadTollipTables(-1, 8, "eng1", "eng2", "eng3", "eng4");
  d->m_PageNumbering = {nullptr, 1, 2, 3, 4, 9};
  d->m_Hyphenation = 3;
  ZOR_TOC_OPTIONS &t = d->m_TocOptions;
  t.SuspendRefPageNums = 1;
  t.NumberTopLevel = 1;
  t.OneLevelRunover = 5;
  t.MultiLevelRight = 11;
  t.guideDots = 44;
  t.use = 1;
  t.levelLimit = 3;
  d->AddStyle("heading", "\x1C" "es~h1\x1F", "\x1C" "ee~h1\x1F", 0);
  d->AddStyle("odd", "\\\x1C" "x\x1F[lit]\\", "\xE9\xFF & <b>", 0);
  d->AddStyle("empty", "", "", 0);
  d->AddStyle("br[a]c\\ket", "[", "]", 0);
  std::string path = dir.file("out.zqt");
  ASSERT_EQ(zorExportTemplateFile(d, wxString(path).wc_str(), true), 0);
  std::string text = zqtest::ReadFile(path);
  EXPECT_EQ(text.substr(0, 10), "| out.zqt\n");
  EXPECT_NE(text.find("\n-zorzqt 1\nTranslationTables: ENG1+ENG2/ENG3+ENG4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nContentsGuideDotBraille: Dot_6\n"), std::string::npos);
  EXPECT_NE(text.find("\nHyphenation: French\n"), std::string::npos);
  EXPECT_NE(text.find("\nStyles: \n"), std::string::npos);
  EXPECT_NE(text.find("\nheading\n  [es~h1]\n  [ee~h1]\n"), std::string::npos);
  EXPECT_NE(text.find("\nbr[a]c\\ket\n  \\[\n  \\]\n"), std::string::npos) << "names as they stand";

  zorWindSpecs *b;
  ASSERT_EQ(Read(text, &b), 0);
  EXPECT_EQ(TableNames(b), "ENG1,ENG2,ENG3,ENG4,");
  EXPECT_EQ(b->m_PageNumbering.m_BrailleEven, 1);
  EXPECT_EQ(b->m_PageNumbering.m_PrintOdd, 4);
  EXPECT_EQ(b->m_PageNumbering.m_FirstPageNumber, 9);
  EXPECT_EQ(b->m_Hyphenation, 3);
  EXPECT_EQ(std::memcmp(&b->m_TocOptions.SuspendRefPageNums, &t.SuspendRefPageNums,
                        offsetof(ZOR_TOC_OPTIONS, numberPosition) - offsetof(ZOR_TOC_OPTIONS, SuspendRefPageNums)),
            0);
  d->AddMissingRequiredStyles();
  EXPECT_EQ(filetest::Styles(b), filetest::Styles(d));
  doctest::Release(b);
  doctest::Release(d);
}

TEST_F(TextTemplates, TheStyleDumps) {
  zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
  d->AddStyle("A&B", "\x1C" "es~\"q\"\x1F", "<[x]>", 0);
  std::string xml = dir.file("dump.xml"), plain = dir.file("dump.txt");
  ASSERT_EQ(zorExportStyleMapFile(d, wxString(xml).wc_str(), 1), 0);
  EXPECT_EQ(zqtest::ReadFile(xml),
            "<zorstyledump>\n"
            "  <style name=\"A&amp;B\">\n"
            "    <startcodes>&#001C;es~&quot;q&quot;&#001F;</startcodes>\n"
            "    <endcodes>&lt;[x]&gt;</endcodes>\n"
            "  </style>\n"
            "</zorstyledump>\n");
  ASSERT_EQ(zorExportStyleMapFile(d, wxString(plain).wc_str(), 0), 0);
  EXPECT_EQ(zqtest::ReadFile(plain), "A&B\n  [es~\"q\"]\n  <[x]>\n");
  // A file that cannot be made.
  EXPECT_EQ(zorExportStyleMapFile(d, wxString(dir.file("no/such/folder.xml")).wc_str(), 1), 2);
  EXPECT_EQ(zorExportTemplateFile(d, wxString(dir.file("no/such/folder.zqt")).wc_str(), false), 2);
  doctest::Release(d);
}

TEST(StyleMapString, EscapesByFlag) {
  const struct {
    bool xml, brackets;
    const char *want;
  } cases[] = {
      {false, false, "[\"&<>[]\\]"},
      {false, true, "[\"&<>\\[\\]\\\\]"},
      {true, false, "&#001C;&quot;&amp;&lt;&gt;[]\\&#001F;"},
      {true, true, "&#001C;&quot;&amp;&lt;&gt;\\[\\]\\\\&#001F;"},
  };
  for (const auto &c : cases) {
    char buf[128] = {};
    FILE *f = fmemopen(buf, sizeof buf - 1, "w");
    ASSERT_TRUE(write_style_map_file_string(f, c.xml, c.brackets, "\x1C\"&<>[]\\\x1F"));
    EXPECT_TRUE(write_style_map_file_string(f, c.xml, c.brackets, nullptr));
    std::fclose(f);
    EXPECT_STREQ(buf, c.want) << c.xml << c.brackets;
  }
}

TEST(NamedValues, ParseWriteAndTokens) {
  int number = 7, token = 1;
  wxString text = "hello";
  zorNamedValues values;
  values.Add("Number", number);
  values.Add("Token", token, "Zero,One\\,Half,Two");
  values.Add("Text", text);
  values.AddEndSignal("End");
  char buf[256] = {};
  FILE *f = fmemopen(buf, sizeof buf - 1, "w");
  ASSERT_TRUE(values.Write(f));
  std::fclose(f);
  EXPECT_STREQ(buf, "Number: 7\nToken: One,Half\nText: hello\nEnd: \n");
  EXPECT_EQ(values.Parse("Token: Two"), 0);
  EXPECT_EQ(token, 2);
  EXPECT_EQ(values.Parse("Token: Three"), 2);
  EXPECT_EQ(token, 2);
  EXPECT_EQ(values.Parse("Text:  a: b  "), 0);
  EXPECT_EQ(text, "a: b");
  EXPECT_EQ(values.Parse("End:"), 1);
  token = 9;
  zorNamedValueTokenArray tokens("Zero,One");
  EXPECT_EQ(tokens.GetValueAsText(9), "Zero");
  EXPECT_EQ(tokens.FindValue("One"), 1);
  EXPECT_EQ(tokens.FindValue("one"), -1);
}

}  // namespace

namespace {

// The user folder in a scratch XDG data folder, the default one in a
// scratch resources folder.
class TemplateFinder : public filetest::Scratch {
 protected:
  std::string old_data;
  void SetUp() override {
    filetest::Scratch::SetUp();
    if (const char *o = std::getenv("XDG_DATA_HOME")) old_data = o;
    setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
  }
  void TearDown() override {
    if (old_data.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", old_data.c_str(), 1);
    filetest::Scratch::TearDown();
  }
};

TEST_F(TemplateFinder, NamesAreSearchedInTheFoldersAndPathsOpenedAsGiven) {
  zqtest::ResourcesAt resources(dir.file("res/"));
  ASSERT_EQ(system(("mkdir -p '" + dir.file("data/zindle/Templates") + "' '" + dir.file("res/Templates") + "'").c_str()), 0);
  ASSERT_TRUE(zqtest::WriteFile(dir.file("data/zindle/Templates/Letter.zqt"), "user"));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("res/Templates/Letter.zqt"), "default"));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("res/Templates/Memo"), "memo"));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("elsewhere.zqt"), "here"));
  zorTemplateFinder finder;
  auto content = [&](const wchar_t *name) {
    FILE *f = finder.OpenTemplateFile(name, L"rb");
    if (!f) return std::string("<none>");
    char buf[32] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    return std::string(buf, n);
  };
  EXPECT_EQ(content(L"Letter"), "user");
  EXPECT_EQ(content(L"Letter.zqt"), "user");
  EXPECT_EQ(content(L"Memo"), "memo");
  EXPECT_EQ(content(L"Nothing"), "<none>");
  EXPECT_EQ(content(wxString(dir.file("elsewhere.zqt")).wc_str()), "here");
  EXPECT_EQ(content(wxString(dir.file("missing/Letter")).wc_str()), "<none>");
  EXPECT_EQ(finder.OpenTemplateFile(nullptr, L"rb"), nullptr);
  EXPECT_EQ(finder.GetFullPath(L"Letter"), wxString(dir.file("data/zindle/Templates/Letter.zqt")));
  EXPECT_EQ(finder.GetFullPath(L"Memo"), wxString(dir.file("res/Templates/Memo")));
  EXPECT_EQ(finder.GetFullPath(L"Nothing"), wxString());
}

}  // namespace
