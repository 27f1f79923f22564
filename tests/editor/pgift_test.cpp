// Tests of the format-table reader and of the shipped format tables.
#include "editor/pgift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "editor/pgi.h"
#include "tests/support/zqtest.h"

namespace {

// A table of all 13 setting lines with line n replaced by value.
std::string Table(int n = 0, const std::string &value = "") {
  std::string lines[] = {"-prdtbf 5", "xabcdefghij$*+L", "4", "5", "6", "7", "3",
                         "2", "1", "8", "1", "1", "1"};
  if (n) lines[n - 1] = value;
  std::string t;
  for (const std::string &l : lines) t += l + "\n";
  for (int i = 0; i < 8; ++i) t += "-\n";
  return t + "free text\n***\n";
}

class FormatTable : public ::testing::Test {
 protected:
  void SetUp() override {
    h = pgigin(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    pgigis(h);
    zqerr_report_create(&rep);
  }
  void TearDown() override { pgigfi(h); }
  int Read(const std::string &text) {
    buffer = text;
    zqios__s_stream s;
    zqios_stream_create(&s, &rep);
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &buffer[0], buffer.size());
    int rc = pgirft_stream(&rep, h, &s);
    zqios_stream_destroy(&s);
    return rc;
  }
  pgigh *h = nullptr;
  zqerr__s_report rep;
  std::string buffer;
};

TEST_F(FormatTable, DefaultsBeforeAnyTable) {
  EXPECT_EQ(0, std::memcmp("JABCDEFGHI", h->digit_letters, 10));
  EXPECT_EQ('#', h->number_sign);
  EXPECT_EQ(';', h->letter_sign);
  EXPECT_EQ('.', h->cont_char);
  EXPECT_EQ('U', h->roman_case);
  EXPECT_EQ(2, h->first_numbered_page);
  EXPECT_EQ(3, h->para_indent);
  EXPECT_EQ(2, h->pind_mode);
}

TEST_F(FormatTable, ReadsEverySetting) {
  ASSERT_EQ(0, Read(Table()));
  EXPECT_EQ(0, std::memcmp("abcdefghij", h->digit_letters, 10));
  EXPECT_EQ('$', h->number_sign);
  EXPECT_EQ('*', h->cont_char);
  EXPECT_EQ('+', h->letter_sign);
  EXPECT_EQ('L', h->roman_case);
  EXPECT_EQ(4, h->heading_keep);
  EXPECT_EQ(5, h->heading_blank);
  EXPECT_EQ(6, h->keep_lines);
  EXPECT_EQ(7, h->blank_lines);
  EXPECT_EQ(3, h->first_numbered_page);
  EXPECT_EQ(2, h->title_gap);
  EXPECT_EQ(1, h->para_blank_lines);
  EXPECT_EQ(8, h->para_indent);
  EXPECT_EQ(1, h->para_indent_relative);
  EXPECT_EQ(1, h->pind_style);
  EXPECT_EQ(1, h->no_cont_letter);
  EXPECT_EQ(0, rep.active);
}

TEST_F(FormatTable, RefusedValueLeavesThePreviousOne) {
  // Line 10 (the paragraph indent) must be 1 or more.
  EXPECT_EQ(ZQTBL_E_RANGE, Read(Table(10, "0")));
  EXPECT_EQ(3, h->para_indent);        // not the refused 0
  EXPECT_EQ(1, h->para_blank_lines);   // read before the fault
  EXPECT_EQ(0, h->para_indent_relative);  // never reached
  EXPECT_EQ(ZQTBL_E_RANGE, zqerr_report_get_errno(&rep));
  EXPECT_EQ(ZQTBL_E_RANGE, Read(Table(8, "51")));
}

TEST_F(FormatTable, ShortDigitLineKeepsTheSigns) {
  ASSERT_EQ(0, Read(Table(2, "xabcdefghij")));
  EXPECT_EQ(0, std::memcmp("abcdefghij", h->digit_letters, 10));
  EXPECT_EQ('#', h->number_sign);
  EXPECT_EQ('.', h->cont_char);
  EXPECT_EQ(';', h->letter_sign);
  EXPECT_EQ('U', h->roman_case);
}

TEST_F(FormatTable, BadHeaderAndEarlyEnd) {
  EXPECT_EQ(ZQTBL_E_HEADER, Read("-prdtbf 4\n"));
  EXPECT_EQ(2, h->first_numbered_page);
  std::string cut = Table().substr(0, Table().find("3\n2\n"));
  EXPECT_EQ(ZQTBL_E_NOEND, Read(cut));
  EXPECT_EQ(7, h->blank_lines);  // what was read stays
}

TEST_F(FormatTable, EndsAtTheFileEndWithoutAStarLine) {
  std::string t = Table();
  ASSERT_EQ(0, Read(t.substr(0, t.find("free text"))));
  EXPECT_EQ(1, h->no_cont_letter);
}

TEST_F(FormatTable, MissingFileGivesOne) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  EXPECT_EQ(1, pgirft(&rep, h, "nosuch.fct"));
  EXPECT_EQ(1, pgirft_stream(&rep, h, nullptr));
}

TEST_F(FormatTable, ShippedBrailleAndPrintTables) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, pgirft(&rep, h, "amerpb.fct"));
  EXPECT_EQ(0, std::memcmp("JABCDEFGHI", h->digit_letters, 10));
  EXPECT_EQ('#', h->number_sign);
  EXPECT_EQ('"', h->cont_char);
  EXPECT_EQ(1, h->first_numbered_page);
  EXPECT_EQ(3, h->para_indent);
  EXPECT_EQ(0, rep.active);

  pgigis(h);
  ASSERT_EQ(0, pgirft(&rep, h, "amerpr.fct"));
  EXPECT_EQ(0, std::memcmp("0123456789", h->digit_letters, 10));
  EXPECT_EQ(' ', h->number_sign);
  EXPECT_EQ(' ', h->letter_sign);
  EXPECT_EQ('L', h->roman_case);
  EXPECT_EQ(2, h->first_numbered_page);
  EXPECT_EQ(6, h->para_indent);
  EXPECT_EQ(0, rep.active);
}

}  // namespace
