// Cursor movement, edits, line scans and search of the editor model, in the
// codes view; conversions of characters and strings.
#include "editor/doe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zqebw.h"
#include "tests/editor/doe_fixture.h"

namespace {

using doetest::Doc;

int FirstLeadByte() {
  for (int b = 128; b < 256; ++b)
    if (_vemsi[b].flags & ZQCHI_LEAD) return b;
  return -1;
}

TEST(DoeMove, UnitsAreCodesCharactersAndBytes) {
  int lead = FirstLeadByte();
  ASSERT_GT(lead, 0);
  std::string text = std::string("a\x1Cp~3\x1F") + static_cast<char>(lead) + "Bc";
  Doc d(text);
  doeh *m = d.m;
  EXPECT_EQ(1, doe_move_unit_right(m));
  EXPECT_EQ(1, m->cursor.offset);
  EXPECT_EQ(1, doe_move_unit_right(m));  // the whole code
  EXPECT_EQ(6, m->cursor.offset);
  EXPECT_EQ(1, doe_move_unit_right(m));  // the two-byte character
  EXPECT_EQ(8, m->cursor.offset);
  EXPECT_EQ(1, doe_move_unit_left(m));
  EXPECT_EQ(6, m->cursor.offset);
  EXPECT_EQ(1, doe_move_unit_left(m));  // lands on the code's 0x1C
  EXPECT_EQ(1, m->cursor.offset);
  EXPECT_EQ(6, doe_previous_valid_offset(m, 8));
  EXPECT_EQ(0, doe_previous_valid_offset(m, 0));
  m->cursor.offset = 0;
  EXPECT_EQ(0, doe_move_unit_left(m));
  m->cursor.offset = 9;
  EXPECT_EQ(0, doe_move_unit_right(m));
}

TEST(DoeMove, VerticalInTheCodesView) {
  Doc d("abcdefgh\x1Cl\x1F" "ab\x1Cl\x1F" "abcdefgh");
  doeh *m = d.m;
  ASSERT_EQ(1, doeUpdateToLoc(m, 5));
  s__doeLocator before = m->cursor;
  EXPECT_EQ(0, doe_move(m, DOE_UP));  // first row
  EXPECT_EQ(before.offset, m->cursor.offset);
  EXPECT_EQ(before.row, m->cursor.row);
  EXPECT_EQ(before.column, m->cursor.column);
  ASSERT_EQ(1, doe_move(m, DOE_DOWN));
  EXPECT_EQ(1, m->cursor.row);
  ASSERT_EQ(1, doe_move(m, DOE_DOWN));  // through the short row, back to the column
  EXPECT_EQ(2, m->cursor.row);
  EXPECT_EQ(5, m->cursor.column);
  EXPECT_EQ(16 + 5, m->cursor.offset);
  EXPECT_EQ(0, doe_move(m, DOE_DOWN));
  EXPECT_EQ(1, doe_move(m, DOE_RIGHT));
  EXPECT_EQ(0, m->goalColumn);
}

TEST(DoeMove, HomeEndAndWords) {
  Doc d("one two three\x1Cl\x1F" "four");
  doeh *m = d.m;
  ASSERT_EQ(1, doeUpdateToLoc(m, 5));
  doe_end(m);
  EXPECT_EQ(0, m->cursor.row);
  EXPECT_EQ(13, m->cursor.offset);  // before the code that ends the line
  doe_home(m);
  EXPECT_EQ(0, m->cursor.offset);
  EXPECT_EQ(1, doe_move_by_word(m, 0));
  EXPECT_EQ(4, m->cursor.offset);
  EXPECT_EQ(1, doe_move_by_word(m, 0));
  EXPECT_EQ(8, m->cursor.offset);
  EXPECT_EQ(1, doe_move_by_word(m, 1));
  EXPECT_EQ(4, m->cursor.offset);
}

std::string g_undone;
ebwh *g_ebw;
void RecordUndo(void *, int64_t count) {
  std::string s(static_cast<size_t>(count), '\0');
  ebwget(g_ebw, ebwgl(g_ebw), s.data(), s.size());
  g_undone += s;  // each deletion takes the bytes that follow the last
}

struct WordCase {
  const char *name;
  std::string text;
  int64_t cursor;
  int type;
  std::string after;
};
const WordCase kWords[] = {
    {"BackFromThirdLetterKeepsSpace", "hello world", 8, DOE_WORD_BACK, "hello ld"},
    {"BackFromLastLetterTakesSpace", "hello world", 10, DOE_WORD_BACK, "hello"},
    {"BackStopsAtCodeEnd", "\x1C" "b\x1Fword", 5, DOE_WORD_BACK, "\x1C" "b\x1F" "d"},
    {"ForwardTakesSpaceAfter", "hello world again", 6, DOE_WORD_FORWARD, "hello again"},
    {"ForwardStopsAtCode", "a word\x1Cl\x1F", 2, DOE_WORD_FORWARD, "a \x1Cl\x1F"},
    {"UnpairedCodeGoesWhole", "ab\x1Cp\x1F" "cd", 3, DOE_WORD_BACK, "abcd"},
};
class WordDelete : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordDelete, DeletesAndReportsFirst) {
  const WordCase &c = GetParam();
  Doc d(c.text);
  g_ebw = d.h;
  g_undone.clear();
  d.m->cursor.offset = c.cursor;
  doe_delete_word(d.m, c.type, RecordUndo, nullptr);
  EXPECT_EQ(c.after, d.Text());
  // What undo was told is exactly what went.
  std::string rebuilt = d.Text();
  rebuilt.insert(static_cast<size_t>(d.m->cursor.offset), g_undone);
  EXPECT_EQ(c.text, rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Table, WordDelete, ::testing::ValuesIn(kWords),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(DoeEdit, InsertDeleteAndBytes) {
  Doc d("abc");
  g_ebw = d.h;
  g_undone.clear();
  d.m->cursor.offset = 1;
  doe_insert_char(d.m, 'X');
  EXPECT_EQ("aXbc", d.Text());
  EXPECT_EQ(1, d.m->cursor.offset);
  doe_delete_char(d.m, 2, RecordUndo, nullptr);
  EXPECT_EQ("ac", d.Text());
  EXPECT_EQ("Xb", g_undone);
  int64_t saved = ebwgl(d.h);
  doeSetCharacterAt(d.m, 1, 'z');
  EXPECT_EQ("az", d.Text());
  EXPECT_EQ('z', doeCharacterAt(d.m, 1));
  EXPECT_EQ(saved, ebwgl(d.h));
}

TEST(DoeEdit, PrintableAndParity) {
  Doc d("a\x1Cp\x1F\x1D" "b");
  EXPECT_EQ(1, doeIsPrintableCharacterAtOffset(d.m, 0, 0));
  EXPECT_EQ(0, doeIsPrintableCharacterAtOffset(d.m, 1, 0));
  EXPECT_EQ(0, doeIsPrintableCharacterAtOffset(d.m, 3, 0));
  EXPECT_EQ(0, doeIsPrintableCharacterAtOffset(d.m, 4, 0));
  EXPECT_EQ(1, doeIsPrintableCharacterAtOffset(d.m, 4, 1));
  EXPECT_EQ(0, doeIsPrintableCharacterAtOffset(d.m, 6, 1));
  EXPECT_EQ(1, doeCodeParity(d.m, 0, 2));  // inside the code
  EXPECT_EQ(0, doeCodeParity(d.m, 0, 4));
  EXPECT_EQ(1, doeCodeParity(d.m, 5, 2));
  EXPECT_EQ(0, doeCodeParity(d.m, 2, 2));
}

TEST(DoeScan, LineStartAndEnd) {
  // "ab" ends with an "l" code: the next line starts after it.
  Doc d("ab\x1Cl\x1F" "cd\x1Cind3\x1F" "ef\x1Cp\x1Fgh");
  int text = -1;
  EXPECT_EQ(5, doe_scan_to_line_start(d.m, 6, &text));
  EXPECT_EQ(1, text);
  EXPECT_EQ(7, doe_scan_to_line_start(d.m, 14, &text));  // "ind" after text starts a line
  EXPECT_EQ(7, doe_scan_to_line_end(d.m, 5, 0));
  EXPECT_EQ(15, doe_scan_to_line_end(d.m, 7, 0));  // up to the paragraph code
  Doc codes("\x1Cind3\x1F\x1Cl\x1F" "cd");
  EXPECT_EQ(0, doe_scan_to_line_start(codes.m, 10, &text));  // only codes before "l"
  int len = 0;
  EXPECT_EQ(1, code_type_here(codes.m, 0, &len));
  EXPECT_EQ(6, len);
  Doc es("\x1C" "es~h1.\x1F\x1C" "es~b\x1F\x1Cpg12\x1F");
  EXPECT_EQ(4, code_type_here(es.m, 0, &len));
  EXPECT_EQ(0, code_type_here(es.m, 8, &len));
  EXPECT_EQ(8, code_type_here(es.m, 14, &len));
}

TEST(DoeSearch, WildcardSegments) {
  Doc d("xx a yy bc");
  DOE_SEARCH_SEGMENTS s;
  ASSERT_EQ(1, doeInitSearchSegments(&s, "A\x1B" "BC"));
  ASSERT_EQ(3, s.count);
  ASSERT_EQ(1, doeFindText(d.m, "A\x1B" "BC", 0, 0, -1, &s));
  EXPECT_EQ(3, d.m->cursor.offset);
  EXPECT_EQ(3, s.segments[0].start);
  EXPECT_EQ(4, s.segments[0].end);
  EXPECT_EQ(4, s.segments[1].start);
  EXPECT_EQ(8, s.segments[1].end);
  EXPECT_EQ(8, s.segments[2].start);
  EXPECT_EQ(10, s.segments[2].end);
  doeFreeSearchSegments(&s);
  EXPECT_EQ(0, s.count);
}

TEST(DoeSearch, Directions) {
  Doc d("ab a\x1D" "b \x1Cxab\x1F ab");
  doeh *m = d.m;
  EXPECT_EQ(1, doeFindText(m, "ab", 1, 0, -1, nullptr));  // at the cursor
  EXPECT_EQ(0, m->cursor.offset);
  m->cursor.offset = 1;
  EXPECT_EQ(1, doeFindText(m, "ab", 1, 1, -1, nullptr));  // across the assisted hyphen
  EXPECT_EQ(3, m->cursor.offset);
  m->cursor.offset = 4;
  EXPECT_EQ(1, doeFindText(m, "ab", 1, 0, -1, nullptr));  // not inside the code
  EXPECT_EQ(13, m->cursor.offset);
  EXPECT_EQ(0, doeFindText(m, "AB", 1, 0, -1, nullptr));  // case kept
  EXPECT_EQ(13, m->cursor.offset);
  EXPECT_EQ(1, doeFindText(m, "AB", 0, 0, 2, nullptr));  // backwards down to 2
  EXPECT_EQ(13, m->cursor.offset);  // the cursor's own match comes first
  m->cursor.offset = 12;
  EXPECT_EQ(0, doeFindText(m, "ab", 1, 0, 4, nullptr));
  EXPECT_EQ(12, m->cursor.offset);
  m->cursor.offset = 12;
  EXPECT_EQ(1, doeFindText(m, "ab", 1, 0, 0, nullptr));
  EXPECT_EQ(0, m->cursor.offset);
}

TEST(DoeMark, DropMarkKeepsTheCursor) {
  Doc d("ab\x1Cl\x1F" "cd");
  d.m->cursor.offset = 6;
  doeMark mark;
  doeDropMark(d.m, &mark, DOE_VIEW_CODES);
  EXPECT_EQ(1, mark.start.row);
  EXPECT_EQ(1, mark.end.column);
  EXPECT_EQ(6, mark.end.offset);
}

TEST(DoeConvert, StringsAndCharacters) {
  Doc::Setup();
  char out[8];
  doeWinAnsiToVemsiM(out, "ab\x1Cp", sizeof out, 1, 1);
  EXPECT_STREQ("ab", out);  // the open code is cut off
  doeWinAnsiToVemsiM(out, "ab\x1Cp", sizeof out, 1, 0);
  EXPECT_STREQ("ab\x1Cp", out);
  doeWinAnsiToVemsiM(out, "abcdefghij", 4, 0, 0);
  EXPECT_STREQ("abc", out);
  unsigned o1 = 9, o2 = 9;
  doeUnicodeToVemsi('A', &o1, &o2);
  EXPECT_EQ('A', o1);
  EXPECT_EQ(0u, o2);
  doeVemsiToWinAnsiS(out, "hello world", 6);
  EXPECT_STREQ("hello", out);
  uint32_t q[] = {'a', 'b', 'c', 0};
  doeQuoricodeToWinAnsiS(out, q, 3, 10);
  EXPECT_STREQ("ab", out);  // at most input count - 1
  uint32_t u[4];
  doeQuoricodeToUnicode(u, q, 4, 2);
  EXPECT_EQ('b', u[1]);
  EXPECT_EQ(0u, u[2]);
}

}  // namespace
