// The back-translator driven on the test's own thread: a codes-view line
// with its hard spaces and assisted hyphens, formatted rows cut into
// fragments, the text helpers, and the checkpoint that saves translating
// from the start for each line.
#include "docdata/zorBackTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "editor/doe.h"
#include "tests/documents/backtrans/backtrans_fixture.h"

namespace {

using PieceList = std::vector<std::pair<std::string, int>>;
const int64_t N = PGI_NO_SOURCE;

using bttest::C;
using bttest::Code;
using bttest::E;
using bttest::OneRow;
using bttest::Recorder;
using bttest::Show;

class CodedView : public bttest::Documents {
 protected:
  // The line of a codes-view row, as Generate gives it.
  std::string Line(zorWindSpecs *d, int row, bool *found = nullptr) {
    doe_view_codes(d->m_Editor);
    zorCodedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
    bool ok = t.GoTo(s__doeLocator{0, 0, row, 0}, true);
    if (found) *found = ok;
    char line[160] = "stale";
    t.Generate(line, sizeof line);
    return line;
  }
};

TEST_F(CodedView, HardSpacesAndAssistedHyphensAsCodes) {
  zorWindSpecs *d = Doc("! cat a\x1E" "b c\x1D" "d" + Code("p") + "next");
  ASSERT_NE(d, nullptr);
  // The hard space parts words as a space does: "b" stands alone there.
  EXPECT_EQ(Show(Line(d, 0)), Show("the cat a" + Code("'") + "but can" + Code("-") + "d"));
  EXPECT_EQ(Show(Line(d, 1)), Show(Code("p") + "next")) << "the codes are kept";
}

TEST_F(CodedView, MissingTablesGiveTheErrorLine) {
  zorWindSpecs *d = Doc("! cat");
  ASSERT_NE(d, nullptr);
  std::strcpy(d->m_TableNames[2], "gone");
  EXPECT_EQ(Line(d, 0), "Back-Translation Error");
}

TEST_F(CodedView, AnEmptyLineAndAMissingRow) {
  zorWindSpecs *d = Doc("");
  ASSERT_NE(d, nullptr);
  bool found = false;
  EXPECT_EQ(Line(d, 0, &found), "");
  EXPECT_TRUE(found);
  zorWindSpecs *e = Doc("! cat");
  Line(e, 5, &found);
  EXPECT_FALSE(found) << "no such row";
}

// The expansion itself, over output bytes as the engine leaves them.
TEST_F(CodedView, ExpansionByDocumentKindAndRoom) {
  struct Case {
    const char *name;
    zor__e_wdt kind;
    std::string out, expected;
  } cases[] = {
      {"braille", ZOR_WDT_BRAILLE, "a\x1E" "b\x1D" "c", "a" + Code("'") + "b" + Code("-") + "c"},
      {"print drops the hyphen", ZOR_WDT_PRINT, "a\x1E" "b\x1D" "c", "a" + Code("'") + "bc"},
      {"hyphens only", ZOR_WDT_PRINT, "\x1D\x1D", ""},
      {"nothing to expand", ZOR_WDT_BRAILLE, "plain", "plain"},
  };
  for (const Case &c : cases) {
    zorWindSpecs *d = Doc("x", c.kind);
    ASSERT_NE(d, nullptr);
    zorCodedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
    std::memcpy(t.m_Output, c.out.data(), c.out.size());
    t.ExpandHardSpacesAndAssistedHyphens(c.out.size());
    EXPECT_EQ(Show(t.m_Output), Show(c.expected)) << c.name;
  }
  // A full buffer: the byte whose expansion does not fit stays as it is.
  zorWindSpecs *d = Doc("x");
  zorCodedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
  std::string full(ZOR_BT_OUTPUT - 2, 'a');
  full.back() = '\x1E';
  std::memcpy(t.m_Output, full.data(), full.size());
  t.ExpandHardSpacesAndAssistedHyphens(full.size());
  EXPECT_EQ(std::strlen(t.m_Output), full.size());
  EXPECT_EQ(t.m_Output[full.size() - 1], '\x1E');
}

class FormattedView : public bttest::Documents {
 protected:
  PieceList Pieces(zorWindSpecs *d, const OneRow &row, bool piecewise = false) {
    zorFormattedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
    t.m_Piecewise = piecewise;
    Recorder r;
    if (!t.GoTo(row.page(), 0, false)) ADD_FAILURE() << "no row";
    t.IterateChunks(r);
    return r.pieces;
  }
  // The formatter's first row of text, as the loops see it.
  std::vector<std::pair<std::string, int>> FormattedPieces(zorWindSpecs *d, bool piecewise) {
    doe_view_formatted(d->m_Editor);
    zorFormattedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
    t.m_Piecewise = piecewise;
    Recorder r;
    pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
    if (!page || !t.GoTo(page, 0, false)) ADD_FAILURE() << "no row";
    t.IterateChunks(r);
    return r.pieces;
  }
  static std::string Joined(const std::vector<std::pair<std::string, int>> &pieces) {
    std::string s;
    for (const auto &p : pieces) s += p.first;
    return s;
  }
};


TEST_F(FormattedView, RowsCutIntoFragments) {
  struct Case {
    const char *name;
    std::string text, cells;
    std::vector<int64_t> offsets;
    PieceList expected;
  } cases[] = {
      {"guide dots: one per cell, two blanks between fragments", "abc #e", "abc ...... #e",
       {0, 1, 2, N, N, N, N, N, N, N, N, 4, 5},
       {{"abc", 0}, {"  ", 0}, {".......", 4}, {"  ", 0}, {"5", 11}}},
      {"a word split by the formatter's hyphen: one fragment, from its cells", "abcdef", "abc-",
       {0, 1, 2, N}, {{"abc-", 0}}},
      {"a row of blanks", "abc", "    ", {N, N, N, N}, {}},
      {"a single blank stays inside a fragment", "! cat", "! cat", {0, 1, 2, 3, 4}, {{"the cat", 0}}},
      {"two blanks part fragments", "! cat", "!  cat", {0, 1, N, 2, 3, 4}, {{"the", 0}, {"  ", 0}, {"cat", 3}}},
      {"a cell marked as a box line parts fragments too", "! cat", "!|cat", {0, 1, 2, 3, 4},
       {{"the", 0}, {"  ", 0}, {"cat", 2}}},
  };
  cases[5].cells = "! cat";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zorWindSpecs *d = Doc(c.text);
    ASSERT_NE(d, nullptr);
    std::vector<uint32_t> attrs;
    if (std::string(c.name).find("box") != std::string::npos) attrs = {0, PGI_ATTR_BOX};
    OneRow row(c.cells, c.offsets, attrs);
    PieceList got = Pieces(d, row);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(Show(got[i].first), Show(c.expected[i].first)) << i;
      EXPECT_EQ(got[i].second, c.expected[i].second) << i;
    }
  }
}

TEST_F(FormattedView, DirectBrailleAndOtherCodes) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"cat " + Code("d~abc") + "sat", "cat abc sat"},
      {"cat " + Code("q~abc") + "sat", "cat abcsat"},
      {"cat" + Code("xx") + "sat", "catsat"},
      // Codes that stand before a fragment's first cell, where no range
      // of a fragment before reaches them.
      {Code("d~abc") + "sat", "abc sat"},
      {Code("q~ab") + Code("xx") + Code("d~c") + "sat", "abc sat"},
      {"cat  " + Code("d~abc") + "sat", "cat  abc sat"},
  };
  for (const Case &c : cases) {
    for (bool piecewise : {false, true}) {
      zorWindSpecs *d = Doc(c.text);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(Show(Joined(FormattedPieces(d, piecewise))), Show(c.expected))
          << Show(c.text) << (piecewise ? " piece by piece" : " whole");
    }
  }
}

TEST_F(FormattedView, PiecesOfTextLandUnderTheirOwnCells) {
  zorWindSpecs *d = Doc("cat" + Code("xx") + "sat");
  ASSERT_NE(d, nullptr);
  PieceList got = FormattedPieces(d, true);
  ASSERT_EQ(got.size(), 2u) << "the code's piece is empty and not handed on";
  EXPECT_EQ(got[0], (std::pair<std::string, int>{"cat", 0}));
  EXPECT_EQ(got[1].first, "sat");
  EXPECT_EQ(got[1].second, 3);
}

TEST_F(FormattedView, TrailingMarkupOnlyInBrailleWithTheFirstTableEnuncp) {
  struct Case {
    zor__e_wdt kind;
    const char *first;
    std::string cells;
    std::vector<int64_t> offsets;
    size_t length;
  } cases[] = {
      {ZOR_WDT_BRAILLE, "enuncp", "ab :_", {0, 1, N, N, N}, 2},
      {ZOR_WDT_BRAILLE, "ENUNCP", "ab_ _: ", {0, 1, N, N, N, N, N}, 2},
      {ZOR_WDT_BRAILLE, "enuncp", "ab :_", {0, 1, N, 3, N}, 4},
      {ZOR_WDT_BRAILLE, "ueb2", "ab :_", {0, 1, N, N, N}, 5},
      {ZOR_WDT_PRINT, "enuncp", "ab :_", {0, 1, N, N, N}, 5},
  };
  for (const Case &c : cases) {
    zorWindSpecs *d = Doc("ab :_", c.kind, c.first);
    ASSERT_NE(d, nullptr);
    OneRow row(c.cells, c.offsets);
    zorFormattedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
    ASSERT_TRUE(t.GoTo(row.page(), 0, false));
    EXPECT_EQ(t.RowLength(), c.length) << c.first << " kind " << c.kind << " " << c.cells;
  }
  zorWindSpecs *d = Doc("cat", ZOR_WDT_BRAILLE, "enuncp");
  OneRow row("cat :_", {0, 1, 2, N, N, N});
  PieceList got = Pieces(d, row);
  ASSERT_EQ(got.size(), 1u) << "the markup is no fragment";
  EXPECT_EQ(got[0].first, "cat");
}

TEST_F(FormattedView, LineOfTheScreenWithoutCodes) {
  zorWindSpecs *d = Doc("! cat a\x1E" "b" + Code("q~xy") + "z");
  ASSERT_NE(d, nullptr);
  doe_view_formatted(d->m_Editor);
  zorFormattedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
  ASSERT_TRUE(t.GoTo(s__doeLocator{0, 0, 0, 0}, true));
  char line[160] = "";
  t.Generate(line, sizeof line);
  EXPECT_EQ(Show(line), "the cat a butxyz") << "hard spaces are blanks, codes are gone";
  EXPECT_FALSE(t.GoTo(s__doeLocator{0, 7, 0, 0}, true)) << "no such page";
  EXPECT_EQ(t.m_Row, -1);
}

// A direct braille code whose content runs far past the copied row: the
// walk ends at the row's end and never reads beyond the copy.
TEST_F(FormattedView, CodeContentLongerThanTheRow) {
  std::string text = Code("d~" + std::string(900, 'a')) + "b";
  zorWindSpecs *d = Doc(text);
  ASSERT_NE(d, nullptr);
  OneRow row("aaa", {0, N, N});
  zorFormattedViewBackTranslator t(d->m_Section, d, nullptr, zorBackTranslator::kCallerThread);
  ASSERT_TRUE(t.GoTo(row.page(), 0, false));
  size_t cell = 0;
  EXPECT_TRUE(t.IsPlainText(cell));
  EXPECT_EQ(cell, 3u) << "the row's end";
  EXPECT_EQ(t.FindFragmentLen(0), 3u);
  Recorder r;
  t.IterateChunks(r);
  EXPECT_EQ(r.pieces.size(), 1u);
}

TEST(TextHelpers, StripCodes) {
  struct Case {
    std::string in;
    bool codes;
    std::string out;
  } cases[] = {
      {"a" + Code("d~xy") + "b", true, "axy b"},
      {"a" + Code("Q~xy") + "b", true, "axyb"},
      {"a" + Code("#5") + "b", true, "a  b"},
      {"a" + Code(">") + "b", true, "a  b"},
      {"a" + Code("tab2") + "b", true, "a  b"},
      {"a" + Code("tabx") + "b", true, "ab"},
      {"a" + Code("p") + Code("") + "b", true, "ab"},
      {"a" + Code("d~") + "b", true, "a b"},
      {"a" + Code("p") + "b", false, "a" + Code("p") + "b"},
      {"a" + C + "open", true, "a" + C + "open"},
      {"a\x1E" "b\x1D" "c", false, "a bc"},
  };
  for (const Case &c : cases) {
    std::string s = c.in;
    size_t n = zorFormattedViewBackTranslator::StripCodes(&s[0], s.size(), c.codes);
    EXPECT_EQ(Show(s.substr(0, n)), Show(c.out)) << Show(c.in);
  }
}

TEST(TextHelpers, TabAndDirectBrailleCodes) {
  struct Case {
    const char *code;
    bool tab;
  } cases[] = {{"#", true}, {">3", true}, {"taa1", true}, {"TAS~", true}, {"tab", false},
               {"tabq", false}, {"tax1", false}, {"ta", false}, {"", false}, {"p", false}};
  for (const Case &c : cases)
    EXPECT_EQ(zorFormattedViewBackTranslator::IsTabCode(c.code, std::strlen(c.code)), c.tab) << c.code;
  size_t blank = 9;
  EXPECT_TRUE(zorFormattedViewBackTranslator::IsDirectBrailleCode('D', '~', blank));
  EXPECT_EQ(blank, 1u);
  EXPECT_TRUE(zorFormattedViewBackTranslator::IsDirectBrailleCode('q', '~', blank));
  EXPECT_EQ(blank, 0u);
  EXPECT_FALSE(zorFormattedViewBackTranslator::IsDirectBrailleCode('d', 'x', blank));
}

// A copy never ends between the two bytes of a character.
class Characters : public bttest::Documents {};

TEST_F(Characters, CopiesCutBeforeACharacter) {
  int lead = -1;
  for (int b = 128; b < 256 && lead < 0; ++b)
    if (_vemsi[b].flags & ZQCHI_LEAD) lead = b;
  ASSERT_GE(lead, 0);
  std::string two = {static_cast<char>(lead), 'x'};
  struct Case {
    std::string in;
    size_t size;
    std::string out;
  } cases[] = {
      {"abc" + two, 5, "abc"},
      {"abc" + two, 6, "abc" + two},
      {"ab" + two + "c", 5, "ab" + two},
      {std::string(398, 'a') + two, ZOR_BT_LAST_RESULT, std::string(398, 'a')},
      {"", 1, ""},
  };
  for (const Case &c : cases) {
    std::string out(c.size, '\x7F');
    zorBackTranslator::CopyWhole(&out[0], c.in.c_str(), c.size);
    EXPECT_EQ(Show(out.c_str()), Show(c.out)) << Show(c.in) << " into " << c.size;
  }
  EXPECT_EQ(zorBackTranslator::VemsiLength(static_cast<unsigned>(lead) << 8 | 'x'), 2);
  EXPECT_EQ(zorBackTranslator::VemsiLength('a'), 1);
}

// Pages of paragraphs: translating a line needs the state at its start,
// which the checkpoint keeps from the last line.
class Checkpoint : public bttest::Documents {
 protected:
  void SetUp() override {
    Documents::SetUp();
    std::string text;
    for (int i = 0; i < 400; ++i) text += Code("p") + "! cat sat on ! mat " + std::to_string(i);
    d_ = Doc(text);
    ASSERT_NE(d_, nullptr);
    doe_view_formatted(d_->m_Editor);
  }
  // The first row's offset of a page, by number from 0.
  long PageStart(int page) {
    pgih *p = doePagesGetPageByNumber(d_->m_Editor, page);
    return p ? static_cast<long>(p->state.pos) : -1;
  }
  zorWindSpecs *d_ = nullptr;
};

TEST_F(Checkpoint, FollowsTheLinesAndStartsAgainBeforeIt) {
  ASSERT_GT(PageStart(3), PageStart(2));
  zorFormattedViewBackTranslator t(d_->m_Section, d_, nullptr, zorBackTranslator::kCallerThread);
  ASSERT_TRUE(t.GoTo(doePagesGetPageByNumber(d_->m_Editor, 2), 0, false));
  Recorder r;
  t.IterateChunks(r);
  long after3 = t.CheckpointOffset();
  EXPECT_GT(after3, PageStart(2));
  ASSERT_TRUE(t.GoTo(doePagesGetPageByNumber(d_->m_Editor, 3), 0, false));
  int64_t before = t.TextBytesRead();
  t.IterateChunks(r);
  long start4 = PageStart(3);
  // Only the text between the checkpoint and the line, and the line.
  EXPECT_LE(t.TextBytesRead() - before, start4 - after3 + 200);
  EXPECT_GT(t.CheckpointOffset(), start4);

  ASSERT_TRUE(t.GoTo(doePagesGetPageByNumber(d_->m_Editor, 1), 0, false));
  before = t.TextBytesRead();
  t.IterateChunks(r);
  EXPECT_GE(t.TextBytesRead() - before, PageStart(1)) << "from offset 0 again";
  EXPECT_LT(t.CheckpointOffset(), PageStart(2));
}

TEST_F(Checkpoint, AScreenTranslatorStaysBeforeTheCaret) {
  long caret = PageStart(3) + 5;
  d_->m_Editor->cursor.offset = caret;
  zorFormattedViewBackTranslator t(d_->m_Section, d_, nullptr, zorBackTranslator::kWorkerThread);
  t.Prepare();
  t.m_ValidUpTo = ebwgel(d_->m_EditBuffer);
  t.StateAt(PageStart(4));
  EXPECT_EQ(t.CheckpointOffset(), 0) << "never moved to the caret or past it";
  t.StateAt(PageStart(2));
  EXPECT_EQ(t.CheckpointOffset(), PageStart(2));
  t.StateAt(caret);
  EXPECT_EQ(t.CheckpointOffset(), PageStart(2));
  EXPECT_EQ(t.TextBytesRead(), PageStart(4) + caret)
      << "each state translated from the checkpoint only";
}

}  // namespace
