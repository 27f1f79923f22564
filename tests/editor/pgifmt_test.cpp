// Tests of the page loop: whole documents formatted page by page, golden
// pages, restarts, keep blocks, centring and the formatter's hooks.
#include "editor/pgifmt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqerr.h"
#include "editor/pgh.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgifmt_int.h"
#include "editor/pgipb.h"
#include "tests/editor/pgitest_text.h"
#include "tests/support/zqtest.h"

namespace {

using pgitest::Coded;
using pgitest::TextDoc;

class PageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, pgicti());
    ASSERT_EQ(0, chiini(nullptr));
    handle = pgigin(TextDoc::ReadChar, &doc, nullptr, &doc, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, handle);
    pgigis(handle);
    handle->end_space_flag = 1;
  }
  void TearDown() override {
    Free();
    if (handle) handle->hyph_table = nullptr;
    if (hyph) pghfin(hyph);
    pgigfi(handle);
    pgixc_g.page = nullptr;
    pgictf();
  }
  void Free() {
    for (pgih *p : pages) pgifin(p);
    pages.clear();
    passes.clear();
  }
  pgih *NewPage() {
    pgih *p = pgiini(handle, rows, cells, 0, 0);
    EXPECT_NE(nullptr, p);
    return p;
  }
  // Formats the whole of text (codes in brackets) as the page array does.
  void Format(const std::string &text, int limit = 3000) {
    Free();
    doc.text = Coded(text);
    pgih *cur = NewPage();
    pgiins(cur);
    for (int i = 0; i < limit; ++i) {
      pages.push_back(cur);
      pgih *next = NewPage();
      cur->next_state = &next->state;
      pgifmt(cur);
      passes.push_back(PGI_MAX_RESTARTS - pgiloop_g.restarts);
      if (cur->last_page) {
        cur->next_state = nullptr;
        pgifin(next);
        return;
      }
      cur = next;
    }
    ADD_FAILURE() << "the document did not end within " << limit << " pages";
  }
  std::string Line(const pgih *p, int i) const {
    return pgitest::PageLine(p, i);
  }
  std::string Render() const { return pgitest::RenderPages(pages); }
  bool HasError(const pgih *p, int code) const {
    for (int i = 0; i < p->error_count && i < PGI_MAX_ERRORS; ++i)
      if (p->err_info[i][0] == code) return true;
    return false;
  }
  int FirstTextLine(const pgih *p) const {
    for (int i = 0; i < p->rows; ++i)
      if (Line(p, i).find_first_not_of(' ') != std::string::npos) return i;
    return -1;
  }

  // Lays out with the hyphenation table name; false when it does not load.
  bool UseHyphenTable(const char *name) {
    zqerr__s_report rep;
    zqerr_report_create(&rep);
    hyph = pghini(&rep, name);
    handle->hyph_table = hyph;
    return hyph != nullptr;
  }

  TextDoc doc;
  pgigh *handle = nullptr;
  pghtab *hyph = nullptr;
  std::vector<pgih *> pages;
  std::vector<int> passes;  // per page, the passes the loop made over it
  int rows = 25, cells = 40;
};

std::string Words(int n) {
  static const char *kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog",
                                 "and", "runs", "far", "away"};
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kWords[i % 13];
  }
  return s;
}

// Contracted English braille on 40-cell lines with the dash-and-hyphen
// table: where the line's room ends inside a hyphenated word or at a dash,
// the line is divided after the hyphen, and before or after the dash,
// as the rules of the code divide it (no hyphen is added).
TEST_F(PageLoop, EnglishBrailleDividesAtHyphensAndDashes) {
  ASSERT_TRUE(UseHyphenTable("dashyp.hct"));
  struct Case {
    const char *braille;  // the word group (no code marks)
    int room;             // cells of it that the first line has room for
    const char *first, *second;
  };
  const Case cases[] = {
      {"air-3di;n$", 5, "air-", "3di;n$"},               // air-conditioned
      {"_h-5 mood", 3, "_h-", "5 mood"},                 // had-enough mood
      {"\"f-9-law", 3, "\"f-", "9-law"},                  // father-in-law
      {"\"<9-dep?\">", 6, "\"<9-", "dep?\">"},          // (in-depth)
      {"\\-(-!-way", 5, "\\-(-", "!-way"},               // out-of-the-way
      {",,*-,,l", 4, ",,*-", ",,l"},                     // CHILD-LIKE
      {"alw,-except", 3, "alw", ",-except"},             // always, a dash, except
      {"alw,-except", 6, "alw,-", "except"},
      {"his,-my \"n", 4, "his", ",-my \"n"},              // his, a dash, my name
  };
  for (const Case &c : cases) {
    std::string filler(size_t(cells - 1 - c.room), 'x');
    Format(filler + " " + c.braille);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(filler + " " + c.first, Line(pages[0], 0)) << c.braille;
    EXPECT_EQ(c.second, Line(pages[0], 1)) << c.braille;
  }
}

// The dash-and-hyphen table also holds word-division rules for print
// letters. Braille cells are no print letters ("his" is h-i-s, "3di;n$" is
// conditioned): in a braille document a word with no hyphen or dash where
// the line ends goes whole to the next line; a print document is divided by
// the rules.
TEST_F(PageLoop, PrintWordDivisionRulesDivideOnlyPrint) {
  ASSERT_TRUE(UseHyphenTable("dashyp.hct"));
  struct Case {
    int print_kind;
    const char *text;
    int room;
    const char *first, *second;  // first: what follows the filler on line 1
  };
  const Case cases[] = {
      {0, "his,-my", 3, "his", ",-my"},       // before the dash, not hi-
      {0, "his,-my", 2, "", "his,-my"},       // nothing the braille holds fits
      {0, "3di;n$ly", 6, "", "3di;n$ly"},
      {0, "\"mfort", 4, "", "\"mfort"},     // not "m- and fort
      {0, "c>eless", 5, "", "c>eless"},
      {0, "kindness", 6, "", "kindness"},
      {0, "air-3di;n$", 7, "air-", "3di;n$"},  // its own hyphen still divides
      {1, "number", 5, "num-", "ber"},
      {1, "information", 8, "informa-", "tion"},
  };
  for (const Case &c : cases) {
    handle->print_kind = c.print_kind;
    std::string filler(size_t(cells - 1 - c.room), 'x');
    Format(filler + " " + c.text);
    ASSERT_FALSE(pages.empty());
    std::string first = *c.first ? filler + " " + c.first : filler;
    EXPECT_EQ(first, Line(pages[0], 0)) << c.text << " in " << c.print_kind;
    EXPECT_EQ(c.second, Line(pages[0], 1)) << c.text << " in " << c.print_kind;
  }
  handle->print_kind = 0;
}

TEST_F(PageLoop, EmptyDocumentIsOnePageEndingTheDocument) {
  Format("");
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ(-1, pages[0]->end_offset);
  EXPECT_EQ(1, pages[0]->last_page);
  EXPECT_EQ(1, pages[0]->formatted);
}

TEST_F(PageLoop, TextFillsLinesAndPagesInOrder) {
  Format("[p]" + Words(600));
  ASSERT_GE(pages.size(), 2u);
  // Every page starts where the one before it ended, and no line is wider
  // than the page.
  for (size_t k = 1; k < pages.size(); ++k) EXPECT_EQ(pages[k - 1]->end_offset, pages[k]->state.pos);
  for (pgih *p : pages)
    for (int i = 0; i < p->rows; ++i) EXPECT_LE(p->line_len[i], cells);
  EXPECT_EQ(0, pages[0]->error_count);
  EXPECT_EQ("  the quick brown fox jumps over a lazy", Line(pages[0], 0));
}

TEST_F(PageLoop, ReformattingFromAPageGivesTheSamePages) {
  Format("[p]" + Words(300) + "[tlc]TITLE[tle][p]" + Words(500) + "[cbc]Middle[cbp][p]" +
         Words(400) + "[kps]" + Words(60) + "[kpe][p]" + Words(300));
  ASSERT_GE(pages.size(), 5u);
  std::string whole = Render();
  // Fresh records from page 2 on, as after an invalidation there: only the
  // state that page 1 saved is kept.
  for (size_t k = 2; k < pages.size(); ++k) {
    pgih *fresh = NewPage();
    fresh->state = pages[k]->state;
    pgifin(pages[k]);
    pages[k] = fresh;
  }
  for (size_t k = 2; k < pages.size(); ++k) {
    if (k + 1 < pages.size()) pages[k]->next_state = &pages[k + 1]->state;
    pgifmt(pages[k]);
  }
  EXPECT_EQ(whole, Render());
  EXPECT_EQ(-1, pages.back()->end_offset);
}

TEST_F(PageLoop, CursorIsFoundOnItsPage) {
  Format("[p]alpha beta gamma");
  handle->cursor_offset = static_cast<int64_t>(doc.text.find("beta"));
  pgih *p = NewPage();
  pgiins(p);
  pgifmt(p);
  EXPECT_EQ(1, handle->cursor_state);
  EXPECT_EQ(0, handle->cursor_row);
  EXPECT_EQ(8, handle->cursor_col);  // "  alpha beta"
  pgifin(p);
}

TEST_F(PageLoop, BackOfAPictureStaysBlankWhenDoubleSided) {
  handle->double_sided = 1;
  std::string image = "[gd~in20:L4x4~" + std::string(16, 'a') + "]";
  Format("front[l]" + image + "[pg]after");
  ASSERT_EQ(3u, pages.size());
  EXPECT_EQ(pages[1]->state.pos, pages[1]->end_offset);  // the back ends where it starts
  EXPECT_EQ(-1, FirstTextLine(pages[1]));
  EXPECT_EQ(pages[1]->state.page_number + 1, pages[2]->state.page_number);
  EXPECT_EQ("after", Line(pages[2], 0).substr(0, 5));
}

// A contents page keeps six cells on the right for page numbers; an entry
// whose number follows it after a tab keeps only the room the number needs.
TEST_F(PageLoop, ContentsEntryKeepsRoomOnlyForItsPageNumber) {
  const std::string entry(36, 'w');
  Format("[mfcs~contents]" + entry + "[>]12[l]" + entry + " more[mfce~contents]");
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ("contents", Line(pages[0], 0).substr(16));
  EXPECT_EQ(entry + "  12", Line(pages[0], 1));
  // Without a number the margin stays: 34 cells, the word divided.
  EXPECT_EQ(std::string(33, 'w') + "-", Line(pages[0], 2));
  EXPECT_EQ("  www more", Line(pages[0], 3));
}

// Everything the pages hold, one line each, the pages' blank lines left out.
std::vector<std::string> TextLines(const std::vector<pgih *> &pages) {
  std::vector<std::string> out;
  for (const pgih *p : pages)
    for (int i = 0; i < p->rows; ++i) {
      std::string line = pgitest::PageLine(p, i);
      if (line.find_first_not_of(' ') != std::string::npos) out.push_back(line);
    }
  return out;
}

// The words of the pages' text, without the running titles that page
// types give and the braille page numbers.
std::vector<std::string> BodyWords(const std::vector<pgih *> &pages) {
  std::vector<std::string> out;
  for (const std::string &line : TextLines(pages)) {
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (w != "contents" && w != "glossary" && w != "index" && w[0] != '#') out.push_back(w);
  }
  return out;
}

// The words of text, one each.
std::vector<std::string> Split(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream words(text);
  for (std::string w; words >> w;) out.push_back(w);
  return out;
}

// text with each bracketed code made a space.
std::string WithoutCodes(std::string text) {
  for (size_t open; (open = text.find('[')) != std::string::npos;)
    text.replace(open, text.find(']', open) + 1 - open, " ");
  return text;
}

// The first line of each page with its leading blanks taken off: the
// running title where the page has one.
std::vector<std::string> FirstLines(const std::vector<pgih *> &pages) {
  std::vector<std::string> out;
  for (const pgih *p : pages) {
    std::string line = pgitest::PageLine(p, 0);
    size_t first = line.find_first_not_of(' ');
    out.push_back(first == std::string::npos ? "" : line.substr(first));
  }
  return out;
}

// A context opened inside another after the page's top was placed: the
// page keeps the outer context's running title, its first item and every
// line, in one pass. (The loop's no-progress guard, error 2, stays for
// pages that cannot place anything; no coded text is known to reach it.)
TEST_F(PageLoop, ContextInsideAnotherKeepsThePageWhole) {
  Format("[mfcs~contents]entry one [mfcs~glossary]word[mfce~glossary][mfce~contents]after");
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ(0, pages[0]->error_count);
  EXPECT_EQ(std::vector<int>{1}, passes);
  EXPECT_EQ(-1, pages[0]->end_offset);
  EXPECT_EQ((std::vector<std::string>{std::string(16, ' ') + "contents", "entry one", "word", "after"}),
            TextLines(pages));
}

// Two contexts of different page types, one inside the other, on a page
// that a third began: each page is laid out in one pass, under the title of
// the type current at its top. (The loop's pass cap, error 18, stays as a
// bound; no coded text is known to reach it.)
TEST_F(PageLoop, ContextsNestedOnALaterPageTakeOnePass) {
  rows = 5;
  Format("[mfcs~contents]" + Words(30) +
         " [mfcs~glossary]g [mfcs~index]i [mfce~index][mfce~glossary][mfce~contents]end");
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ((std::vector<int>{1, 1}), passes);
  for (const pgih *p : pages) EXPECT_EQ(0, p->error_count);
  EXPECT_EQ(-1, pages[1]->end_offset);
  const std::string title = std::string(16, ' ') + "contents";
  EXPECT_EQ((std::vector<std::string>{title, "the quick brown fox jumps over a",
                                      "  lazy dog and runs far away the", "  quick brown fox jumps over a",
                                      "  lazy dog and runs far away the", title, "  quick brown fox", "g",
                                      "i", "end" + std::string(35, ' ') + "#B"}),
            TextLines(pages));
}

// Nested contexts across pages: a page's running title is the page type of
// the innermost open context when the page begins, and an inner context's
// end gives the outer's type back to the pages after it. No page is asked
// for more than once per change of type, and no text is lost.
TEST_F(PageLoop, NestedContextsTitleThePagesTheyBegin) {
  struct Case {
    std::string text;
    std::vector<std::string> titles;  // each page's first line
  };
  const std::string w12 = Words(12), w20 = Words(20), w30 = Words(30), w40 = Words(40);
  const Case cases[] = {
      // The inner type from the page after its start; the outer one again
      // on the pages after the inner's end.
      {"[mfcs~contents]" + w12 + " [mfcs~glossary]" + w20 + "[mfce~glossary]" + w40 +
           "[mfce~contents]",
       {"contents", "glossary", "contents"}},
      // Three deep, undone one level at a time.
      {"[mfcs~contents]" + w12 + " [mfcs~glossary]" + w20 + " [mfcs~index]" + w40 + "[mfce~index]" +
           w40 + "[mfce~glossary]" + w30 + "[mfce~contents]",
       {"contents", "glossary", "index", "glossary", "contents"}},
      // Both start before the first page's top: the inner type heads it.
      {"[mfcs~contents][mfcs~glossary]" + w20 + "[mfce~glossary]" + w30 + "[mfce~contents]",
       {"glossary", "contents"}},
      // A page begun without a type takes the first one that starts on it
      // (a second pass); a type nested in that one waits for the next page.
      {"x [mfcs~contents]" + w12 + " [mfcs~glossary]" + w20 + "[mfce~glossary][mfce~contents]",
       {"contents", "glossary"}},
  };
  rows = 5;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Format(c.text);
    EXPECT_EQ(c.titles, FirstLines(pages)) << Render();
    EXPECT_EQ(Split(WithoutCodes(c.text)), BodyWords(pages));
    for (size_t k = 0; k < pages.size(); ++k) {
      EXPECT_EQ(0, pages[k]->error_count) << "page " << k + 1;
      EXPECT_LE(passes[k], 2) << "page " << k + 1;
    }
  }
}

// Damaged coded text: contexts and tables without their ends, names or
// cells. Each keeps its text on the page and records no error; a table
// without its end runs to the end of the text.
TEST_F(PageLoop, DamagedContextsAndTablesKeepTheirText) {
  struct Case {
    const char *text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a [mfcs]b [mfce]c [htbs]d", {"a", "b", "c", "d"}},  // no names; a table of one cell
      {"a [mfce~contents]b", {"a", "b"}},                   // an end with no start
      // No end: two rows, no header row named, the empty cell marked.
      {"a [htbs]b[>]c[<]d", {"a", "b  c", "d  \"\""}},
      {"a [htbs;r:1]b[>]c[<]d", {"a", "b  c", "\"  \"3", "d  \"\""}},  // with its rule
      {"a [htbs][htbe]b", {"a", "\"\"", "b"}},                // no cells: one empty cell
      {"a [htbs]", {"a"}},                                  // nothing after the start
      {"a [htbe]b", {"a", "b"}},                            // an end with no start
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    pgifhd(handle, 0, nullptr, 1);  // as an edit does: the last text's tables go
    Format(c.text);
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ(0, pages[0]->error_count);
    EXPECT_EQ(c.lines, TextLines(pages));
  }
}

TEST_F(PageLoop, VerticalCentringPutsHalfTheFreeLinesAbove) {
  Format("[vcs2:1]Title[pg]next");
  ASSERT_EQ(2u, pages.size());
  // One text line; free lines below it: 25 - (1 + 1) = 23, half above.
  EXPECT_EQ(11, FirstTextLine(pages[0]));
  EXPECT_EQ("Title", Line(pages[0], 11));
}

TEST_F(PageLoop, KeepBlockThatDoesNotFitMovesWhole) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line" + std::to_string(i) + "[l]";
  std::string block = "[kps]";
  for (int i = 0; i < 8; ++i) block += "keep" + std::to_string(i) + "[l]";
  block += "[kpe]";
  Format(lines + block + "after");
  ASSERT_GE(pages.size(), 2u);
  std::string first, second;
  for (int i = 0; i < rows; ++i) first += Line(pages[0], i) + "\n";
  for (int i = 0; i < rows; ++i) second += Line(pages[1], i) + "\n";
  EXPECT_EQ(std::string::npos, first.find("keep0"));
  EXPECT_NE(std::string::npos, second.find("keep0"));
  EXPECT_NE(std::string::npos, second.find("keep7"));
}

// A heading keeps with the text after it: wherever the lines before it
// put it, it is never the last line of text on a page, and a heading at
// the top of a page stays there.
TEST_F(PageLoop, HeadingIsNeverTheLastLineOfAPage) {
  const char *shapes[] = {
      "[sk1][hds][rps1]Heading[rpe][hde][sk1]",  // centred, blank lines around it
      "[sk1][ind4][rps2]Heading[rpe][l][sk1]",   // at cell 5
      "[ind6][rps3]Heading[rpe][l]",             // at cell 7, no blank lines
  };
  for (const char *shape : shapes)
    for (int before = 18; before <= 24; ++before) {
      std::string lines;
      for (int i = 0; i < before; ++i) lines += "line" + std::to_string(i) + "[l]";
      Format(lines + shape + "[p]" + Words(40));
      std::string where = std::string(shape) + " after " + std::to_string(before) + " lines\n" + Render();
      for (const pgih *p : pages) {
        // The last line of text: not a blank one, nor one that holds only
        // the page number.
        auto furniture = [&](int i) {
          std::string l = Line(p, i);
          size_t first = l.find_first_not_of(' ');
          return first == std::string::npos || (l[first] == '#' && l.find(' ', first) == std::string::npos);
        };
        int last = rows - 1;
        while (last >= 0 && furniture(last)) --last;
        ASSERT_GE(last, 0) << where;
        EXPECT_EQ(std::string::npos, Line(p, last).find("Heading")) << where;
      }
      bool found = false;
      for (const pgih *p : pages)
        for (int i = 0; i < rows; ++i) found = found || Line(p, i).find("Heading") != std::string::npos;
      EXPECT_TRUE(found) << where;
    }
}

TEST_F(PageLoop, KeepBlockAtThePageTopStays) {
  std::string block = "[kps]";
  for (int i = 0; i < 40; ++i) block += "keep" + std::to_string(i) + "[l]";
  block += "[kpe]";
  Format(block);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ("keep0", Line(pages[0], 0));
}

TEST_F(PageLoop, ImageCodeTakesItsLines) {
  std::string image = "[gd~in20:L4x4~" + std::string(16, 'a') + "]";  // 3 lines
  Format("before[l]" + image + "after");
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ("before", Line(pages[0], 0));
  EXPECT_NE(0, pages[0]->graphic_line_start[1]);
  EXPECT_NE(0, pages[0]->graphic_line_start[3]);
  EXPECT_EQ("after", Line(pages[0], 4));
}

// A picture taller than a page takes a page of its own; that page is
// counted like any other, so the pages after it keep their numbers.
TEST_F(PageLoop, APageThatAPictureTakesIsCounted) {
  handle->first_numbered_page = 1;
  std::string tall = "[gd~in20:L4x160~" + std::string(160, 'a') + "]";
  Format("before[pg]" + tall + "[pg]after");
  ASSERT_GE(pages.size(), 3u) << Render();
  const pgih *last = pages.back();
  EXPECT_EQ(static_cast<int>(pages.size()), last->state.page_number) << Render();
  std::string bottom = Line(last, rows - 1);
  EXPECT_EQ("#" + std::string(1, static_cast<char>('A' + pages.size() - 1)), bottom.substr(bottom.size() - 2))
      << Render();
}

TEST_F(PageLoop, BrailleNumberOnTheSecondPage) {
  Format(Words(200) + "[pg]x");
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ("#B", Line(pages[1], 24).substr(38));
  EXPECT_EQ(2, pages[1]->state.page_number);
}

// The word after a page break inside a paragraph, and after a print page
// number that running text resumes from, stays; line ends inside a
// paragraph part its words.
TEST_F(PageLoop, RunningTextKeepsTheWordAfterABreak) {
  Format("[p]before the break and[pg][run]after the break here.");
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ("after the break here.", Line(pages[1], FirstTextLine(pages[1])).substr(0, 21));
  Format("[p]text of print[lea]7[run]goes on here");
  EXPECT_NE(std::string::npos, Render().find("goes on here")) << Render();
  Format("[p]here and\nthe second line\n");
  EXPECT_EQ("  here and the second line", Line(pages[0], 0));
}

TEST_F(PageLoop, PrintPageNumberIsFilledInAndMapped) {
  int map[45 * 4] = {};
  pgi_set_ref_page_map(handle, map);
  pgi_set_ref_page_map_count(handle, 4);
  Format("[lea]12[p]first page of print[lea::1]second print page");
  ASSERT_EQ(1u, pages.size());
  // The first print page begins the braille page: its number goes into the
  // top right corner; the next one gets a line of its own.
  EXPECT_EQ("  first page of print                 12", Line(pages[0], 0));
  EXPECT_EQ(std::string(38, '-') + "13", Line(pages[0], 1));
  EXPECT_EQ("second print page", Line(pages[0], 2));
  EXPECT_EQ(2, map[44]);   // the first indicator's length
  EXPECT_EQ('1', map[6]);
  EXPECT_EQ(2, map[45 + 44]);
  EXPECT_EQ('3', map[45 + 7]);
  EXPECT_EQ(1, map[45 + 42]);  // on line 1
  pgi_set_ref_page_map(handle, nullptr);
}

TEST_F(PageLoop, TableOfContentsEntryTakesItsPage) {
  pgitoc_entry entries[2] = {};
  pgitoc toc = {entries, 2};
  pgi_set_toc_par(handle, &toc);
  Format(Words(200) + "[pg][rps1]Heading[rpe] text");
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(1, entries[0].level);
  EXPECT_GT(entries[0].end, entries[0].start);
  EXPECT_EQ("#B", std::string(entries[0].displayed, entries[0].displayed + entries[0].displayed_len));
  EXPECT_EQ(0, entries[1].displayed_len);
  pgi_set_toc_par(handle, nullptr);
}

// A column left of the text already on the line never writes over that
// text: a tab goes on at its column on the next line, a tab that keeps the
// gap goes on after a blank, and a column ahead stays on the line.
TEST_F(PageLoop, ATabLeftOfTheTextNeverWritesOverIt) {
  struct Case {
    const char *text;
    std::vector<std::string> lines;  // the first lines of the page
  } cases[] = {
      {"[p]alpha beta gamma[tab5]delta", {"  alpha beta gamma", "    delta"}},
      {"alpha beta gamma[tab5]delta epsilon", {"alpha beta gamma", "    delta epsilon"}},
      {"alpha beta gamma[taa5]delta", {"alpha beta gamma delta"}},
      {"alpha[tab20]beta", {"alpha              beta"}},
      {"alpha[taa20]beta", {"alpha              beta"}},
      {"alpha beta gamma delta[tas10r]twelve", {"alpha beta gamma delta", "    twelve"}},
      {"one two three four five six seven[tab3]eight", {"one two three four five six seven", "  eight"}},
  };
  for (const Case &c : cases) {
    Format(c.text);
    ASSERT_FALSE(pages.empty()) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(c.lines[i], Line(pages[0], static_cast<int>(i))) << c.text;
    std::string all = Render();
    for (const char *word : {"alpha", "beta", "gamma", "delta", "epsilon", "twelve", "seven", "eight"})
      if (std::string(c.text).find(word) != std::string::npos) {
        EXPECT_NE(std::string::npos, all.find(word)) << c.text << ": " << word << " lost\n" << all;
      }
  }
}

// Side text has no code name of its own yet: the test lends it one.
TEST_F(PageLoop, SideTextWidensTheRightMarginAndRestarts) {
  Format("[p]" + Words(12) + " [side-1]SIDE " + Words(20));
  ASSERT_EQ(1u, pages.size());
  std::string side_line;
  for (int i = 0; i < rows; ++i) {
    std::string l = Line(pages[0], i);
    EXPECT_LE(l.size(), 40u);
    if (l.size() == 40 && l.substr(36) == "SIDE") side_line = l;
    else EXPECT_LE(l.find_last_not_of(' ') + 1, 34u) << l;  // the margin the side text asked for
  }
  EXPECT_FALSE(side_line.empty());
  EXPECT_EQ(0u, side_line.find("lazy dog and runs far the"));  // the space before the code stays
  EXPECT_EQ(0, pages[0]->error_count);
}

// Golden pages: coded documents in tests/data/editor/golden/<name>.txt and
// their pages in <name>.expected.txt. ZINDLE_UPDATE_GOLDEN=1 rewrites them.
class Golden : public PageLoop, public ::testing::WithParamInterface<const char *> {};

TEST_P(Golden, PagesMatchCellForCell) {
  std::string name = GetParam();
  std::string source = zqtest::ReadFile(zqtest::DataPath("editor/golden/" + name + ".txt"));
  ASSERT_FALSE(source.empty()) << name;
  // A line end is a space, except beside a code, where it is for reading only.
  std::string text;
  for (size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c != '\n') {
      text += c;
      continue;
    }
    bool beside_code = (i > 0 && source[i - 1] == ']') || (i + 1 < source.size() && source[i + 1] == '[') ||
                       i + 1 == source.size();
    if (!beside_code) text += ' ';
  }
  Format(text);
  std::string got = Render();
  std::string path = zqtest::DataPath("editor/golden/" + name + ".expected.txt");
  if (std::getenv("ZINDLE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(zqtest::WriteFile(path, got));
    return;
  }
  std::string want = zqtest::ReadFile(path);
  if (want == got) return;
  size_t line = 1, i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) line += want[i++] == '\n';
  size_t ws = want.rfind('\n', i == 0 ? 0 : i - 1), gs = got.rfind('\n', i == 0 ? 0 : i - 1);
  ws = ws == std::string::npos ? 0 : ws + 1;
  gs = gs == std::string::npos ? 0 : gs + 1;
  ADD_FAILURE() << name << ": first difference on line " << line << "\n  want: "
                << want.substr(ws, want.find('\n', ws) - ws) << "\n  got:  "
                << got.substr(gs, got.find('\n', gs) - gs);
}

INSTANTIATE_TEST_SUITE_P(Documents, Golden,
                         ::testing::Values("paragraphs", "headings", "lists", "tabs", "furniture",
                                           "keeps", "numbers", "boxlines", "contexts",
                                           "hierarchy", "settings"),
                         [](const auto &i) { return std::string(i.param); });

}  // namespace

