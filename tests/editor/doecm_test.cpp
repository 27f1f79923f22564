// The model's life cycle and its codes view: line breaking, display of
// codes, laziness and invalidation, locating the cursor.
#include "editor/doecm.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/doe.h"
#include "tests/editor/doe_fixture.h"

namespace {

using doetest::Doc;

std::u16string ModelText(doeh *m) {
  int64_t n = 0;
  const uint16_t *t = m->codes->GetModelText(&n);
  return std::u16string(reinterpret_cast<const char16_t *>(t), static_cast<size_t>(n));
}

std::u16string U(const std::string &s) { return std::u16string(s.begin(), s.end()); }

TEST(DoeModel, CodesWidthLimitAndMarkSlots) {
  Doc wide("abc", 121);
  EXPECT_EQ(nullptr, wide.m);
  Doc ok("abc", 120);
  ASSERT_NE(nullptr, ok.m);
  EXPECT_EQ(120, ok.m->codesLineWidth);
  EXPECT_EQ(DOE_VIEW_CODES, ok.m->view);
  EXPECT_EQ(7, doemls(0, 0, 0));
  EXPECT_EQ(7, doemls(1, 50, 9));
}

TEST(DoeModel, MissingHyphenationTableRefusesTheModel) {
  Doc d("abc");
  ASSERT_NE(nullptr, d.m);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  EXPECT_EQ(0, doeChangeHyphenTable(d.m, &rep, "nosuch.hct"));
  EXPECT_EQ(nullptr, d.m->formatter->hyph_table);
  EXPECT_EQ(1, doeChangeHyphenTable(d.m, &rep, "none.hct"));
  int64_t n = 3;
  unsigned char buf[64];
  int64_t marks[7];
  ebwh *h = ebwini(d.pf, n, 0, n, buf, sizeof buf, 0, marks, 7, 0, 8);
  doeh *bad = doedci(0, 40, 0, 0, 0, 0, 0, 0, &rep, h, 0, 25, 40, 1, nullptr, nullptr, nullptr,
                     nullptr, "nosuch.hct", 0, 0);
  EXPECT_EQ(nullptr, bad);
  ebwfin(h, 0);
}

TEST(DoeModel, KindsPickTheirFormatTable) {
  Doc braille("x");
  EXPECT_EQ(0, braille.m->formatter->print_kind);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  unsigned char buf[64];
  int64_t marks[7];
  ebwh *h = ebwini(braille.pf, 1, 0, 1, buf, sizeof buf, 0, marks, 7, 0, 8);
  doeh *print = doedci(0, 65, 0, 0, 0, 0, 0, 0, &rep, h, 0, 25, 40, 0, nullptr, nullptr, nullptr,
                       nullptr, "none.hct", 1, 1);
  ASSERT_NE(nullptr, print);
  EXPECT_EQ(1, print->formatter->print_kind);
  EXPECT_EQ(0, print->formatter->double_sided);  // interpoint is for braille only
  EXPECT_EQ(DOE_VIEW_FORMATTED, print->view);
  doedcf(print);
  doeh *other = doedci(0, 65, 0, 0, 0, 0, 0, 0, &rep, h, 0, 25, 40, 0, nullptr, nullptr, nullptr,
                       nullptr, "none.hct", 7, 1);
  ASSERT_NE(nullptr, other);
  doedcf(other);
  ebwfin(h, 0);
}

struct LineCase {
  const char *name;
  std::string text;
  int width;
  std::vector<int> bytes;  // byte length of each line
};

const LineCase kLines[] = {
    {"LongWordCutAfterWidthPlusOne", std::string(25, 'a'), 10, {11, 11, 3}},
    {"WrapAtSpace", "aaaa bbbb cccc", 10, {10, 4}},
    {"StyleWithPointStartsLine", "ab\x1C" "es~h1.\x1F" "cd", 40, {2, 10}},
    {"StyleWithoutPointDoesNot", "ab\x1C" "es~bold\x1F" "cd", 40, {13}},
    {"ParagraphBreaksBefore", "ab\x1Cp\x1F" "cd", 40, {2, 5}},
    {"ParagraphAtStartDoesNotBreak", "\x1Cp\x1F" "cd", 40, {5}},
    {"LineCodeAfterText", "ab\x1Cl\x1F" "cd", 40, {5, 2}},
    {"LineCodeAfterCodesOnly", "\x1Cind3\x1F\x1Cl\x1F" "cd", 40, {11}},
    {"IndentWithTextBreaksBefore", "ab\x1Cind3\x1F" "cd", 40, {2, 8}},
    {"HeadingEndBreaksAfter", "ab\x1Chde\x1F" "cd", 40, {7, 2}},
};

class CodesLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CodesLines, BreakWhereExpected) {
  const LineCase &c = GetParam();
  Doc d(c.text, c.width);
  ASSERT_NE(nullptr, d.m);
  std::vector<int> got;
  for (int64_t r = 0;; ++r) {
    const s__doeCodesLine *l = doeCodesGetLineByRow(d.m, r);
    if (!l) break;
    got.push_back(l->byte_length);
  }
  EXPECT_EQ(c.bytes, got);
  int est = -1;
  EXPECT_EQ(static_cast<int64_t>(c.bytes.size()), doeCodesGetDocumentRows(d.m, &est));
  EXPECT_EQ(0, est);
}

INSTANTIATE_TEST_SUITE_P(Table, CodesLines, ::testing::ValuesIn(kLines),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(CodesView, DisplayOfCodes) {
  {
    Doc d("ab\x1C" "es~h1.\x1F" "cd");
    EXPECT_EQ(U("ab\n\x1A" "h1.\x1B" "cd"), ModelText(d.m));
  }
  {
    Doc d("a\x1C" "ee~h1.\x1F" "b");
    EXPECT_EQ(U("a\x1A/h1.\x1B\nb"), ModelText(d.m));
  }
  {
    Doc d("a\x1E" "b\x1D" "c");  // hard space and assisted hyphen: three units each
    EXPECT_EQ(U("a\x1C'\x1F" "b\x1C-\x1F" "c"), ModelText(d.m));
  }
  {
    // A graphic's long argument is hidden and never wrapped.
    Doc d("\x1Cgd~" + std::string(50, 'x') + "\x1F" "ab", 10);
    EXPECT_EQ(U("\x1Cgd\x1F\nab"), ModelText(d.m));
  }
}

TEST(CodesView, LinesAreMadeOnlyAsFarAsAsked) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "word word\x1Cl\x1F";
  Doc d(text);
  ASSERT_NE(nullptr, doeCodesGetLineByRow(d.m, 10));
  EXPECT_EQ(11, d.m->codes->completed_lines());
  int est = 0;
  int64_t rows = doeCodesGetDocumentRows(d.m, &est);
  EXPECT_EQ(1, est);
  EXPECT_EQ(2000, rows);  // lines are all the same length
  const s__doeCodesLine *l = doeCodesGetLineAtOffset(d.m, 12 * 500 + 2);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ(500, l->row);
  EXPECT_LT(d.m->codes->completed_lines(), 600);
}

TEST(CodesView, EditInvalidatesFromTheLineBefore) {
  Doc d("aaaa bbbb cccc dddd eeee", 10);
  ASSERT_NE(nullptr, doeCodesGetLineByRow(d.m, 2));
  d.m->cursor.offset = 15;  // in the third line
  doe_insert_char(d.m, 'x');
  EXPECT_EQ(0, d.m->codes->completed_lines());  // from the line before the edit's
  // A line may hold one unit more than the width: the space it wraps after.
  EXPECT_EQ(U("aaaa bbbb \ncccc xdddd \neeee"), ModelText(d.m));
  // Joining two words changes where the line before wraps.
  d.m->cursor.offset = 4;
  doe_delete_char(d.m, 1, nullptr, nullptr);
  EXPECT_EQ(U("aaaabbbb \ncccc xdddd \neeee"), ModelText(d.m));
}

TEST(CodesView, LocatingTheCursor) {
  {
    Doc d("");
    EXPECT_EQ(1, doe_locate_cursor(d.m));
    EXPECT_EQ(0, d.m->cursor.row);
    EXPECT_EQ(0, d.m->cursor.column);
  }
  Doc d("ab\x1Cl\x1F" "cdef");
  EXPECT_EQ(1, doeGotoEndOfDoc(d.m));
  EXPECT_EQ(1, d.m->cursor.row);
  EXPECT_EQ(4, d.m->cursor.column);
  EXPECT_EQ(1, doeUpdateToLoc(d.m, 7));
  EXPECT_EQ(1, d.m->cursor.row);
  EXPECT_EQ(2, d.m->cursor.column);
  EXPECT_EQ(1, doeUpdateToLoc(d.m, 2));  // on the code: after "ab"
  EXPECT_EQ(0, d.m->cursor.row);
  EXPECT_EQ(2, d.m->cursor.column);
  EXPECT_EQ(ebwgl(d.h), 2);
}

TEST(CodesView, ModelRangesAndPositions) {
  Doc d("aaaa bbbb cccc", 10);
  int64_t len = 100;
  const uint16_t *t = d.m->codes->GetModelForRange(3, &len);
  EXPECT_EQ(12, len);  // cut to the model's end
  EXPECT_EQ('a', t[0]);
  const s__doeCodesLine *l = doeCodesGetLineAtModelOffset(d.m, 12);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ(1, l->row);
  EXPECT_TRUE(l->starts_soft);
}

TEST(CodesView, ForceLineEnding) {
  Doc d("\x1Cp\x1F\x1Chde\x1F\x1C" "es~h1.\x1F\x1Cgd~picture\x1F\x1C" "b\x1F");
  int where = -1, disp = 0, read = 0;
  int64_t off = 1;
  EXPECT_EQ(0, doeForceLineEnding(d.m, &off, 5, 0, &where, &disp, &read));
  EXPECT_EQ(1, where);
  off = 4;
  EXPECT_EQ(5, doeForceLineEnding(d.m, &off, 0, 0, &where, &disp, &read));
  EXPECT_EQ(0, where);
  off = 9;
  EXPECT_EQ(0, doeForceLineEnding(d.m, &off, 3, 0, &where, &disp, &read));
  EXPECT_EQ(5, disp);
  off = 17;
  EXPECT_EQ(4, doeForceLineEnding(d.m, &off, 0, 0, &where, &disp, &read));
  EXPECT_EQ(28, off);
  off = 29;
  EXPECT_EQ(-1, doeForceLineEnding(d.m, &off, 0, 1, &where, &disp, &read));
}

}  // namespace

namespace {

// Random coded text: words, spaces, codes that break lines and some that do not.
std::string RandomText(std::mt19937 &rng, int n) {
  const char *pieces[] = {"word", "a", "longerword", " ", " ", "\x1Cp\x1F", "\x1Cl\x1F",
                          "\x1C" "es~h1.\x1F", "\x1C" "es~bold\x1F", "\x1C" "ee~h1.\x1F",
                          "\x1Cind3\x1F", "\x1Chde\x1F", "\x1Cgd~xyzxyzxyzxyz\x1F", "\x1D", "\x1E",
                          "\x1C" "b\x1F"};
  std::string s;
  while (static_cast<int>(s.size()) < n) s += pieces[rng() % (sizeof pieces / sizeof *pieces)];
  return s;
}

std::vector<s__doeCodesLine> AllLines(doeh *m) {
  std::vector<s__doeCodesLine> v;
  for (int64_t r = 0;; ++r) {
    const s__doeCodesLine *l = doeCodesGetLineByRow(m, r);
    if (!l) break;
    v.push_back(*l);
  }
  return v;
}

}  // namespace

// Lines laid out lazily and mended after edits are the lines a fresh model
// lays out for the same text.
TEST(CodesView, IncrementalEqualsFresh) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    Doc d(RandomText(rng, 300), 12);
    ASSERT_NE(nullptr, d.m);
    for (int edit = 0; edit < 8; ++edit) {
      // Look at some lines, then edit somewhere.
      doeCodesGetLineByRow(d.m, rng() % 20);
      int64_t len = ebwgel(d.h);
      d.m->cursor.offset = len ? static_cast<int64_t>(rng() % len) : 0;
      if (rng() % 2) {
        doe_insert_char(d.m, rng() % 3 ? 'x' : ' ');
      } else if (len) {
        // Delete one whole unit so that the text stays well formed.
        int64_t start = d.m->cursor.offset, end = start;
        if (doe_move_unit_right(d.m)) end = d.m->cursor.offset;
        d.m->cursor.offset = start;
        if (end > start) doe_delete_char(d.m, end - start, nullptr, nullptr);
      }
      std::string text = d.Text();
      Doc fresh(text, 12);
      std::vector<s__doeCodesLine> a = AllLines(d.m), b = AllLines(fresh.m);
      ASSERT_EQ(b.size(), a.size()) << "round " << round << " edit " << edit;
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].first, a[i].first) << i;
        EXPECT_EQ(b[i].end, a[i].end) << i;
        EXPECT_EQ(b[i].model_start, a[i].model_start) << i;
        EXPECT_EQ(b[i].model_length, a[i].model_length) << i;
      }
      EXPECT_EQ(ModelText(fresh.m), ModelText(d.m));
      // Lines tile the text.
      for (size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i - 1].end, a[i].first);
      if (!a.empty()) {
        EXPECT_EQ(static_cast<int64_t>(text.size()), a.back().end);
      }
    }
  }
}

// Damaged coded text (codes left open, stray code ends, lead bytes at the
// end, long names) is laid out and walked through without faults.
TEST(CodesView, DamagedTextIsWalkedSafely) {
  std::mt19937 rng(3);
  const unsigned char special[] = {0x1C, 0x1F, 0x1D, 0x1E, '~', ' ', '.', 'e', 's', 'g', 'd',
                                   'l', 'p', 0xEC, 0x41, 0xFF, 0x80};
  for (int round = 0; round < 40; ++round) {
    std::string text;
    int n = 1 + static_cast<int>(rng() % 400);
    for (int i = 0; i < n; ++i)
      text += static_cast<char>(rng() % 2 ? special[rng() % sizeof special] : 1 + rng() % 255);
    Doc d(text, 1 + static_cast<int>(rng() % 30));
    ASSERT_NE(nullptr, d.m);
    int64_t end = static_cast<int64_t>(text.size()), prev_end = 0;
    for (int64_t r = 0;; ++r) {
      const s__doeCodesLine *l = doeCodesGetLineByRow(d.m, r);
      if (!l) break;
      EXPECT_EQ(prev_end, l->first);
      prev_end = l->end;
    }
    EXPECT_EQ(end, prev_end);
    for (int64_t off = 0; off <= end; off += 1 + static_cast<int64_t>(rng() % 7))
      doeUpdateToLoc(d.m, off);
    // Moving right always reaches the end, moving left the start.
    d.m->cursor.offset = 0;
    int steps = 0;
    while (doe_move(d.m, DOE_RIGHT) && steps < n + 1) steps++;
    EXPECT_EQ(end, d.m->cursor.offset);
    while (doe_move(d.m, DOE_LEFT) && steps < 3 * n + 2) steps++;
    EXPECT_EQ(0, d.m->cursor.offset);
  }
}
