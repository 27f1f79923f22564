// The Word and WordPerfect reader calls: options, date texts, the
// encryption check, the result messages and the style filter.
#include "import/zorWordImport.h"

#include "core/zqslistr.h"
#include "tests/converters/zqwrd_builder.h"
#include "tests/documents/doc_fixture.h"
#include "tests/import/import_fixture.h"

#include <cstddef>
#include <cstdlib>
#include <string>

namespace {

TEST(WPOptions, IndentInTwelveHundredthsOfAnInch) {
  EXPECT_EQ(300, zorWPIndent(25, L"Inches"));
  EXPECT_EQ(108, zorWPIndent(25, L"Centimeters"));  // 25 x 100 / 254 = 9
  EXPECT_EQ(0, zorWPIndent(0, L"Inches"));
  EXPECT_EQ(1200, zorWPIndent(100, nullptr));
}

TEST(WPDateTexts, FieldsInTheReadersOrder) {
  struct {
    const char *field;
    size_t offset, size;
  } layout[] = {
      {"code", offsetof(wp_datestr, code), 4},
      {"name", offsetof(wp_datestr, name), 52},
      {"am", offsetof(wp_datestr, am), 22},
      {"pm", offsetof(wp_datestr, pm), 22},
      {"months", offsetof(wp_datestr, months), 12 * 52},
      {"month_abbrevs", offsetof(wp_datestr, month_abbrevs), 12 * 12},
      {"weekdays", offsetof(wp_datestr, weekdays), 7 * 52},
      {"weekday_abbrevs", offsetof(wp_datestr, weekday_abbrevs), 7 * 12},
  };
  size_t expected = 0;
  for (const auto &f : layout) {
    EXPECT_EQ(expected, f.offset) << f.field;
    expected += f.size;
  }
  EXPECT_EQ(1316u, expected);

  s_zq_slistr_sl_def list;
  zq_xvtr_slist_init(&list, 8);
  const char *items[] = {"abcdef", "second", "third", "fourth"};
  for (const char *item : items) zq_xvtr_slist_add_at_elt(&list, nullptr, item, 0);
  for (int m = 1; m <= 12; m++) {
    zq_xvtr_slist_add_at_elt(&list, nullptr, ("Month" + std::to_string(m)).c_str(), 0);
    zq_xvtr_slist_add_at_elt(&list, nullptr, ("M" + std::to_string(m) + "-abbreviated").c_str(), 0);
  }
  zq_xvtr_slist_add_at_elt(&list, nullptr, "Sunday", 0);
  zq_xvtr_slist_add_at_elt(&list, nullptr, "Sun", 0);
  wp_datestr t;
  memset(&t, 'x', sizeof t);
  zorFillWPDateTexts(&list, &t);
  EXPECT_STREQ("abc", t.code);  // cut to its field
  EXPECT_STREQ("fourth", t.pm);
  EXPECT_STREQ("Month1", t.months[0]);
  EXPECT_STREQ("Month12", t.months[11]);
  EXPECT_STREQ("M12-abbrevi", t.month_abbrevs[11]);
  EXPECT_STREQ("Sunday", t.weekdays[0]);
  EXPECT_STREQ("Sun", t.weekday_abbrevs[0]);
  EXPECT_STREQ("", t.weekdays[6]);  // items missing from the list stay empty
  zq_xvtr_slist_destroy(&list);
}

TEST(WordConversion, ResultsAsMessages) {
  struct {
    int code, result;
    size_t warnings;
  } cases[] = {
      {0, 0, 0},
      {2, ERRSTR_WORD_TFP_SYNTAX, 0},
      {160, ERRSTR_WORD_NO_FILE, 0},
      {180, ERRSTR_WORD_UNKNOWN_BUILTIN, 0},
      {190, ERRSTR_WORD_DOC_ENCRYPTED, 0},
      {-2, 0, 1},  // success after the page-break warning
      {110, ERRSTR_WORD_IMPORT_FAILED, 0},
      {-1, ERRSTR_WORD_IMPORT_FAILED, 0},
  };
  for (const auto &c : cases) {
    zqimptest::LogCatcher log;
    EXPECT_EQ(c.result, zorWordConversionResult(c.code)) << c.code;
    EXPECT_EQ(c.warnings, log.all.size()) << c.code;
  }
  zqimptest::LogCatcher log;
  zorWordEquationWarning(0);
  EXPECT_TRUE(log.all.empty());
  zorWordEquationWarning(-19995);
  zorWordEquationWarning(-7);
  EXPECT_EQ(2u, log.all.size());
}

TEST(WordConversion, EncryptedDocumentIsFound) {
  zqtest::TempDir dir;
  zqwrdtest::DocBuilder plain;
  plain.text = "Hello";
  zqwrdtest::DocBuilder encrypted = plain;
  encrypted.flags = 0x0100;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("plain.doc"), plain.Build()));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("locked.doc"), encrypted.Build()));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("text.doc"), "not a compound file"));
  EXPECT_EQ(0, zorWordDocumentEncrypted(zqimptest::W(dir.file("plain.doc")).wc_str()));
  EXPECT_EQ(1, zorWordDocumentEncrypted(zqimptest::W(dir.file("locked.doc")).wc_str()));
  EXPECT_EQ(0, zorWordDocumentEncrypted(zqimptest::W(dir.file("text.doc")).wc_str()));
  EXPECT_EQ(0, zorWordDocumentEncrypted(zqimptest::W(dir.file("missing.doc")).wc_str()));
  EXPECT_EQ(0, zorWordDocumentEncrypted(nullptr));
}

TEST(WordConversion, StyleFilter) {
  zorWindSpecs *d = doctest::NewDocument("");
  EXPECT_EQ(1, include_style(d, "x."));
  EXPECT_EQ(0, include_style(d, "no such style"));
  EXPECT_EQ(0, include_style(d, ""));
  EXPECT_EQ(1, include_style(nullptr, "para."));
  doctest::Release(d);
}

}  // namespace

namespace {

// The shipped default date texts: the catalogue entry, split into lines as
// the string-list reader splits it, fills the record.
TEST(WPDateTexts, ShippedDefaults) {
  const char *source = getenv("ZINDLE_SOURCE_DIR");
  ASSERT_NE(nullptr, source);
  std::string po = zqtest::ReadFile(std::string(source) + "data/en/import-word.po");
  size_t at = po.find("msgid \"WPBRI_DATE_STR_RES_FIRST\"");
  ASSERT_NE(std::string::npos, at);
  at = po.find("msgstr", at);
  std::string text;
  for (size_t q = po.find('"', at); q != std::string::npos && q < po.size();) {
    size_t end = po.find('"', q + 1);
    std::string piece = po.substr(q + 1, end - q - 1);
    for (size_t i = 0; i < piece.size(); i++)
      text += piece[i] == '\\' && i + 1 < piece.size() && piece[i + 1] == 'n' ? (i++, '\n') : piece[i];
    size_t next = po.find('"', end + 1);
    if (next == std::string::npos || po.find("msgid", end) < next) break;
    q = next;
  }
  s_zq_slistr_sl_def list;
  zq_xvtr_slist_init(&list, 8);
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    zq_xvtr_slist_add_at_elt(&list, nullptr, text.substr(start, nl - start).c_str(), 0);
  zq_xvtr_slist_add_at_elt(&list, nullptr, text.substr(start).c_str(), 0);
  EXPECT_EQ(42, zq_xvtr_slist_count(&list));
  wp_datestr t;
  zorFillWPDateTexts(&list, &t);
  EXPECT_STREQ("US", t.code);
  EXPECT_STREQ("am", t.am);
  EXPECT_STREQ("pm", t.pm);
  EXPECT_STREQ("January", t.months[0]);
  EXPECT_STREQ("Dec", t.month_abbrevs[11]);
  EXPECT_STREQ("Sunday", t.weekdays[0]);
  EXPECT_STREQ("Sat", t.weekday_abbrevs[6]);
  zq_xvtr_slist_destroy(&list);
}

}  // namespace
