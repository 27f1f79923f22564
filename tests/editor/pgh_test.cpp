// Tests of hyphenation: the table reader, the shipped tables and where words
// are divided.
#include "editor/pgh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "tests/editor/pgi_fixture.h"

namespace {

class Hyphenation : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    zqerr_report_create(&rep);
    // The words here are print: a braille page takes no print division rules
    // (the page loop's tests show that).
    handle->print_kind = 1;
  }
  void TearDown() override {
    for (pghtab *t : tables) pghfin(t);
    Formatter::TearDown();
  }
  pghtab *Load(const char *name) {
    pghtab *t = pghini(&rep, name);
    if (t) tables.push_back(t);
    return t;
  }
  // The context's word: the text's characters, a '|' marking an assisted
  // hyphen after the character before it.
  void SetWord(const std::string &text) {
    wordata &w = pgixc_g.word;
    w = wordata{};
    w.cursor_index = -1;
    for (char c : text) {
      if (c == '|') {
        w.flags[w.count - 1] |= 1;
        continue;
      }
      w.cells[w.count] = {static_cast<unsigned char>(c), 0};
      w.offsets[w.count] = w.count;
      ++w.count;
    }
  }
  static std::string Cells() {
    std::string s;
    for (int i = 0; i < pgixc_g.word.count; ++i) s += static_cast<char>(pgixc_g.word.cells[i].ch);
    return s;
  }
  // Every division the table allows, rightmost first: each search gets only
  // the room before the division found last.
  std::vector<int> Breaks(pghtab *t, const std::string &text) {
    std::vector<int> out;
    int room = static_cast<int>(text.size());
    for (;;) {
      SetWord(text);
      int before = pgixc_g.word.count;
      int r = pghyp(t, 0, room, 100);
      if (r <= 0) break;
      bool inserted = pgixc_g.word.count > before;
      int p = inserted ? r - 1 : r;
      out.push_back(p);
      room = inserted ? p : p - 1;
    }
    return out;
  }
  zqerr__s_report rep;
  std::vector<pghtab *> tables;
};

TEST_F(Hyphenation, ShippedTablesLoad) {
  for (const char *name : {"none.hct", "dash.hct", "dashyp.hct", "frabrl.hct", "frabrlcv.hct"}) {
    pghtab *t = Load(name);
    ASSERT_NE(nullptr, t) << name << " rtbl " << zqerr_report_get_errno(&rep);
    EXPECT_EQ('-', t->hyphen_char) << name;
    EXPECT_EQ('-', t->dash_first) << name;
  }
  pghtab *e = Load("dashyp.hct");
  EXPECT_EQ(3, e->hy_mode);
  EXPECT_EQ(16, e->state_count);
  EXPECT_EQ(2, e->min_prefix);
  EXPECT_EQ(0, Load("none.hct")->hy_mode);
  EXPECT_EQ(1, Load("dash.hct")->hy_mode);
  EXPECT_EQ(2, Load("frabrl.hct")->hy_mode);
}

struct BreakCase {
  const char *word;
  std::vector<int> breaks;  // positions, rightmost first
};

TEST_F(Hyphenation, EnglishPrintRules) {
  pghtab *t = Load("dashyp.hct");
  ASSERT_NE(nullptr, t);
  const BreakCase cases[] = {
      {"number", {3}},          {"window", {3}},        {"letter", {3}},
      {"market", {3}},          {"doctor", {3}},        {"information", {7, 5, 2}},
      {"nation", {2}},          {"nations", {2}},       {"question", {4}},
      {"mission", {3}},         {"moment", {2}},        {"statement", {5}},
      {"movement", {4}},        {"kindness", {4}},      {"careless", {4}},
      {"re-enter", {5, 3}},     {"well-known", {5}},    {"\"number\",", {4}},
      {"program", {}},          {"mother", {}},         {"singer", {}},
      {"horse", {}},            {"cat", {}},            {"bless", {}},
      {"crimped", {}},         {"horses", {}},         {"embryo", {}},
  };
  for (const BreakCase &c : cases) EXPECT_EQ(c.breaks, Breaks(t, c.word)) << c.word;
}

TEST_F(Hyphenation, DivisionInsertsTheHyphenCell) {
  pghtab *t = Load("dashyp.hct");
  SetWord("number");
  EXPECT_EQ(4, pghyp(t, 0, 6, 40));  // "num-" goes on the line
  EXPECT_EQ("num-ber", Cells());
  EXPECT_EQ(PGI_NO_SOURCE, pgixc_g.word.offsets[3]);
  EXPECT_EQ(3, pgixc_g.word.offsets[4]);
  // A division at an existing hyphen inserts nothing.
  SetWord("well-known");
  EXPECT_EQ(5, pghyp(t, 0, 8, 40));
  EXPECT_EQ("well-known", Cells());
}

TEST_F(Hyphenation, MarksOnlyInModeZero) {
  pghtab *t = Load("none.hct");
  EXPECT_EQ((std::vector<int>{4, 2}), Breaks(t, "ab|cd|ef"));
  doc.text = "abcdef";
  SetWord("ab|cdef");
  EXPECT_EQ(3, pghyp(t, 0, 6, 40));
  EXPECT_EQ(2, pgixc_g.word.offsets[2]);  // the hyphen takes the offset after its cell
  EXPECT_EQ((std::vector<int>{}), Breaks(t, "number"));
  // Longer than the line: divided where it must be, not after punctuation.
  SetWord("abcdefgh,ijkl");
  EXPECT_EQ(9, pghyp(t, 0, 10, 8));
  EXPECT_EQ("abcdefgh-,ijkl", Cells());
}

// An address longer than the line takes no hyphen, which would read as
// part of it: it is divided after a slash, not inside "//", in print and
// in braille, and where it must when no slash fits.
TEST_F(Hyphenation, AddressesAreDividedWithoutAHyphen) {
  pghtab *t = Load("none.hct");
  const struct {
    const char *word;
    int room, at;
    const char *cells;
  } cases[] = {
      {"http://example.org/a/b", 20, 21 - 2, "http://example.org/a/b"},
      {"https://example.org", 10, 8, "https://example.org"},
      {"HTTPS3_/_/EXAMPLE4ORG_/A", 12, 10, "HTTPS3_/_/EXAMPLE4ORG_/A"},
      {"www.example.org.uk", 8, 8, "www.example.org.uk"},
  };
  for (const auto &c : cases) {
    SetWord(c.word);
    EXPECT_EQ(c.at, pghyp(t, 0, c.room, 8)) << c.word;
    EXPECT_EQ(c.cells, Cells()) << c.word;
  }
}

TEST_F(Hyphenation, CarriedPartIsDividedWithinItsOwnRoom) {
  pghtab *t = Load("dashyp.hct");
  SetWord("information");
  // Two cells already placed; the rest gets a room of 5: "for-" fits.
  EXPECT_EQ(6, pghyp(t, 2, 5, 40));
  EXPECT_EQ("infor-mation", Cells());
}

TEST_F(Hyphenation, DashPairs) {
  pghtab *t = Load("dash.hct");
  SetWord("ab--cdefgh");
  EXPECT_EQ(4, pghyp(t, 0, 10, 40));  // after the dash, nothing inserted
  EXPECT_EQ("ab--cdefgh", Cells());
  SetWord("abcdef--gh");
  EXPECT_EQ(6, pghyp(t, 0, 7, 40));  // only the part before the dash fits
}

// English braille writes its dash as dots 6, 36 (",-"); both shipped dash
// tables know it beside the print dash.
TEST_F(Hyphenation, TheBrailleDashDividesLikeThePrintOne) {
  for (const char *name : {"dash.hct", "dashyp.hct"}) {
    pghtab *t = Load(name);
    ASSERT_NE(nullptr, t) << name;
    SetWord("alw,-except");
    EXPECT_EQ(5, pghyp(t, 0, 6, 40)) << name;  // after the dash
    SetWord("alw,-except");
    EXPECT_EQ(3, pghyp(t, 0, 3, 40)) << name;  // before it
    EXPECT_EQ("alw,-except", Cells()) << name;
  }
}

// A word wider than the line is never given a second hyphen beside its own.
TEST_F(Hyphenation, WidthRuleDoesNotDoubleAHyphen) {
  pghtab *t = Load("dashyp.hct");
  SetWord("\"f-9-law");
  int r = pghyp(t, 0, 3, 5);
  EXPECT_EQ(std::string::npos, Cells().find("--")) << Cells() << " " << r;
}

TEST_F(Hyphenation, LongWordSkipsTheRules) {
  pghtab *t = Load("dashyp.hct");
  std::string w;
  while (w.size() < 160) w += "number";
  SetWord(w.substr(0, 150));
  EXPECT_GT(pghyp(t, 0, 150, 200), 0);
  SetWord(w.substr(0, 160));
  EXPECT_LE(pghyp(t, 0, 160, 200), 0);
}

TEST_F(Hyphenation, BadTablesAreRefused) {
  auto read = [&](const std::string &text) {
    std::string buf = text;
    zqios__s_stream s;
    zqios_stream_create(&s, &rep);
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &buf[0], buf.size());
    pghtab *t = pghini_stream(&rep, &s);
    zqios_stream_destroy(&s);
    bool ok = t != nullptr;
    pghfin(t);
    return ok;
  };
  std::string good = "-hinit 1\n2\n--\n-\n5\n1\n3\n3\n-\n-\n#\nx\n2\nx\nx\nx\n***\n";
  EXPECT_TRUE(read(good));
  EXPECT_FALSE(read("-hinit 2\n" + good.substr(9)));
  EXPECT_FALSE(read(good.substr(0, good.size() - 4)));  // no end line
  std::string bad_mode = good;
  bad_mode[9] = '4';
  EXPECT_FALSE(read(bad_mode));
  EXPECT_EQ(nullptr, pghini(&rep, "nosuch.hct"));
}

TEST_F(Hyphenation, BreakAfterPunctuation) {
  SetWord("http://example.com/a");
  const wordata &w = pgixc_g.word;
  EXPECT_EQ(15, pghcbc(16, &w));   // after the "." of ".com"
  EXPECT_EQ(7, pghcbc(8, &w));     // after "//"
  EXPECT_EQ(0, pghcbc(0, &w));
  SetWord("abcdefgh");
  EXPECT_EQ(-4, pghcbc(5, &w));   // no break point: minus the last cell examined
}

}  // namespace
