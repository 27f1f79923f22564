// The print-image importer: its tables, the page reader and rule marker, the
// page analysis and the coded-text output, and the fixture pages against
// their expected output.
#include "engines/zqpim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqmem.h"
#include "engines/zqbte.h"
#include "engines/zqpim_int.h"
#include "tests/support/zqtest.h"

namespace {

const std::string kData = zqtest::DataPath("engines/pimbri/");
const std::string kTables = ZQ_TEST_TABLES;

struct In {
  std::string text;
  zqios__s_stream s;
  explicit In(const std::string &t) : text(t) {
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, text.empty() ? nullptr : &text[0],
                              text.size());
  }
  ~In() { zqios_stream_destroy(&s); }
};

struct Out {
  zqios__s_stream s;
  Out() {
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_autobuf(&s, ZQIOS_WRITE_BINARY, 1024, 1024);
  }
  ~Out() { zqios_stream_destroy(&s); }
  std::string str() {
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&s, &block, 0, &len);
    std::string r(block ? block : "", len);
    free(block);
    return r;
  }
};

// Loads a table from text: the rc, the table's values in *t.
int LoadTable(zqpim__s_table *t, const std::string &text, bool style, zqerr__s_report *rep) {
  In in(text);
  if (style) {
    zqpim_style_create(t, rep);
    return zqpim_style_activate(t, &in.s);
  }
  zqpim_factor_create(t, rep);
  return zqpim_factor_activate(t, &in.s);
}

class PimbriTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zqcsp(zqtest::ResourcesDir().c_str()); }

  void SetUp() override {
    zqerr_report_create(&rep);
    zqpim_engine_create(&engine, &rep);
    zqpim_factor_create(&factor, &rep);
    zqpim_style_create(&style, &rep);
    ASSERT_EQ(0, zqpim_factor_activate_tablename(&factor, "genl.pit"));
    ASSERT_EQ(0, zqpim_style_activate_tablename(&style, "book.pot"));
  }
  void TearDown() override {
    zqpim_engine_destroy(&engine);
    if (braille_on) zqbte_engine_destroy(&braille);
  }

  // The braille widths come from the product's pair, contracted English
  // ("amerc.btb" with "engtxt.sct" from the resources folder), unless
  // UseGrade1() chose the grade 1 test table first.
  zqbte__s_engine *Braille() {
    if (!braille_on) {
      zqbte_engine_create(&braille, &rep);
      std::string btb = grade1 ? kTables + "eg1p.btb" : std::string(ZQPIM_BRAILLE_RULES);
      std::string sct =
          grade1 ? zqtest::DataPath("engines/eg1p.sct") : std::string(ZQPIM_BRAILLE_INPUT);
      EXPECT_EQ(0, zqbte_engine_activate_tablename(&braille, 0, -1, nullptr, nullptr, nullptr,
                                                   nullptr, btb.c_str(), sct.c_str(), 0));
      braille_on = true;
    }
    return &braille;
  }
  void UseGrade1() {
    if (braille_on) zqbte_engine_destroy(&braille);
    braille_on = false;
    grade1 = true;
  }

  // Converts text with the tables as they are now; styles mode off unless asked.
  // The page is the import step's default unless cells are given.
  std::string Convert(const std::string &text, bool styles = false, int mapping = 0,
                      int cells = 65) {
    zqpim_engine_destroy(&engine);
    zqpim_engine_create(&engine, &rep);
    EXPECT_EQ(0, zqpim_engine_activate(&engine, &factor, &style, Braille(), 100, 200, 54, cells,
                                       styles, mapping));
    In in(text);
    Out out;
    EXPECT_EQ(0, zqpim_engine_process(&engine, &out.s, &in.s));
    return out.str();
  }

  PimState *S() { return engine.state; }
  int Attr(int line, int col) { return pim_attr(S(), line, col); }
  int Text(int line, int col) { return pim_text(S(), line, col); }
  // Kinds of the boxes in the tree, depth first.
  std::vector<int> Kinds(int b = 0) {
    std::vector<int> k{S()->box[b].btyp};
    for (int c = S()->box[b].ptch; c >= 0; c = S()->box[c].ptyo) {
      std::vector<int> sub = Kinds(c);
      k.insert(k.end(), sub.begin(), sub.end());
    }
    return k;
  }
  bool Has(int kind) {
    for (int k : Kinds())
      if (k == kind) return true;
    return false;
  }

  zqerr__s_report rep;
  zqpim__s_table factor, style;
  zqpim__s_engine engine;
  zqbte__s_engine braille;
  bool braille_on = false;
  bool grade1 = false;
};

// ---- Tables ----

TEST(PimbriTables, ReaderCodes) {
  struct Case {
    const char *text;
    bool style;
    int rc;
  } cases[] = {
      {"-pimbri i 1\n5 7\n-1\n***\n", true, ZQPIM_E_HEADER},  // a factor table as style
      {"-pimbri o 1\n5 7\n-1\n", true, ZQPIM_E_NOEND},
      {"-pimbri i 1\n5 7\n", false, ZQPIM_E_EOF},
      {"-pimbri i 1\n-5 7\n-1\n***\n", false, ZQPIM_E_NEGATIVE},
      {"", false, ZQPIM_E_HEADER},
      {"-pimbri i 1\n-1\n***\n", false, 0},
  };
  for (const Case &c : cases) {
    zqerr__s_report rep;
    zqerr_report_create(&rep);
    zqpim__s_table t;
    EXPECT_EQ(c.rc, LoadTable(&t, c.text, c.style, &rep)) << c.text;
    EXPECT_EQ(c.rc == 0, t.active == 1) << c.text;
    EXPECT_EQ(c.rc != 0, rep.active == 1) << c.text;
  }
}

TEST(PimbriTables, ValuesAfterTheNumber) {
  zqpim__s_table t;
  ASSERT_EQ(0, LoadTable(&t,
                         "-pimbri o 1\n"
                         "3 12   | comment\n"
                         "4 = 40\n"
                         "7 -9\n"      // values are never negative
                         "8\n"         // no value: 0
                         "150 5\n"     // beyond the table: ignored
                         "99 1\n-1\n***\n",
                         true, nullptr));
  EXPECT_EQ(12, t.value[3]);
  EXPECT_EQ(40, t.value[4]);
  EXPECT_EQ(9, t.value[7]);
  EXPECT_EQ(0, t.value[8]);
  EXPECT_EQ(1, t.value[99]);
}

TEST(PimbriTables, MissingFilesAndDeactivation) {
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqpim__s_table t;
  zqpim_style_create(&t, &rep);
  EXPECT_EQ(ZQPIM_E_NOSTYLE, zqpim_style_activate_tablename(&t, "no-such.pot"));
  zqpim_factor_create(&t, nullptr);
  EXPECT_EQ(ZQPIM_E_NOFACTOR, zqpim_factor_activate_tablename(&t, "no-such.pit"));
  zqerr_report_create(&rep);
  zqpim_factor_create(&t, &rep);
  EXPECT_EQ(0, zqpim_factor_deactivate(&t));  // inactive: recorded, still 0
  EXPECT_EQ(ZQPIM_E_FACTOR_INACTIVE, zqerr_report_get_errno(&rep));
  EXPECT_STREQ("pimbri", rep.program);
}

TEST_F(PimbriTest, ShippedTables) {
  EXPECT_EQ(1, factor.active);
  EXPECT_EQ(60, factor.value[42]);  // a full print line
  EXPECT_EQ(1, factor.value[37]);   // double spacing is undone
  EXPECT_EQ(1, style.active);
  EXPECT_EQ(1, style.value[6]);     // page numbers written
  EXPECT_EQ(0, style.value[10]);    // English codes
  EXPECT_EQ(0, zqpim_style_deactivate(&style));
  EXPECT_EQ(0, style.active);
}

// ---- The engine's life cycle ----

TEST_F(PimbriTest, LifeCycle) {
  zqpim_engine_destroy(&engine);  // never activated: nothing happens
  EXPECT_EQ(0, rep.active);
  Out out;
  In in("x");
  EXPECT_EQ(ZQPIM_E_INACTIVE, zqpim_engine_process(&engine, &out.s, &in.s));
  EXPECT_FALSE(zqpim_engine_strange_chars(&engine));
  zqerr_report_create(&rep);
  for (int n = 1; n <= 10; ++n) {
    zqc_alloc_fail_at(n);
    int rc = zqpim_engine_activate(&engine, &factor, &style, nullptr, 100, 200, 25, 40, 1, 0);
    zqc_alloc_fail_at(0);
    if (rc == 0) {
      EXPECT_EQ(6, n);  // the state, three planes and the boxes
      break;
    }
    EXPECT_EQ(ZQPIM_E_NOMEM, rc);
    EXPECT_EQ(0, engine.active);
  }
  EXPECT_EQ(1, engine.active);
  EXPECT_EQ(0, zqpim_engine_deactivate(&engine));
  EXPECT_EQ(0, zqpim_engine_deactivate(&engine));
}

// ---- Reading ----

TEST_F(PimbriTest, Overstriking) {
  Convert("a\ba b\b_ _\bc d\be x\n");
  EXPECT_EQ('a', Text(0, 0));
  EXPECT_EQ(PIM_A_EMPH, Attr(0, 0));        // the same letter again
  EXPECT_EQ(PIM_A_EMPH, Attr(0, 2));        // an underscore over the letter
  EXPECT_EQ('c', Text(0, 4));
  EXPECT_EQ(PIM_A_EMPH, Attr(0, 4));        // the letter over an underscore
  EXPECT_EQ('d', Text(0, 6));
  EXPECT_EQ(PIM_A_OVER, Attr(0, 6));        // another letter: the first stays
  EXPECT_EQ(0, Attr(0, 8));
}

TEST_F(PimbriTest, ControlsWidthAndDepth) {
  std::string wide(230, 'w');
  Convert("a\x01" "b\x1a" "c\n" + wide + "\n");
  EXPECT_TRUE(zqpim_engine_strange_chars(&engine));
  EXPECT_TRUE(zqpim_engine_page_width_exceeded(&engine));
  EXPECT_EQ('c', Text(0, 2));  // control characters take no cell
  EXPECT_EQ(200, S()->width);
  // A page stops at the line limit; the rest goes on a new page.
  zqpim_engine_destroy(&engine);
  zqpim_engine_create(&engine, &rep);
  ASSERT_EQ(0, zqpim_engine_activate(&engine, &factor, &style, nullptr, 3, 200, 25, 40, 0, 0));
  In in("one\ntwo\nthree\nfour\n");
  Out out;
  zqpim_engine_process(&engine, &out.s, &in.s);
  EXPECT_EQ(1, S()->depth);
  EXPECT_EQ('f', Text(0, 0));
  EXPECT_EQ(2, S()->current->number);
}

TEST_F(PimbriTest, HorizontalRules) {
  factor.value[37] = 0;
  Convert(std::string(20, '-') + "\n\nab---cd\n\n- - -  x\n\n- -\n");
  for (int k = 0; k < 20; ++k) EXPECT_EQ(PIM_A_HRULE, Attr(0, k)) << k;
  EXPECT_EQ(0, Attr(2, 2));  // three hyphens are a dash, not a rule
  EXPECT_EQ(PIM_A_HRULE, Attr(4, 0));
  EXPECT_EQ(PIM_A_HRULE, Attr(4, 4));
  EXPECT_EQ(0, Attr(6, 0));
}

TEST_F(PimbriTest, VerticalRules) {
  Convert("a | b   c | d\na | b   c | d\na | b   c | d\na | b\n");
  for (int l = 0; l < 4; ++l) EXPECT_EQ(PIM_A_VRULE, Attr(l, 2)) << l;
  for (int l = 0; l < 3; ++l) EXPECT_EQ(0, Attr(l, 10)) << l;
}

TEST_F(PimbriTest, CodePage437AndUnicode) {
  // Bytes that are no UTF-8 are code page 437: box drawing carries its rule
  // bits; UTF-8 letters are kept whatever the mode.
  Convert("\xC4\xC4\xC4 \xB3 caf\xC3\xA9 \xE2\x82\xAC \x82\n");
  EXPECT_EQ('=', Text(0, 0));
  EXPECT_EQ(PIM_A_HRULE, Attr(0, 0));
  EXPECT_EQ('|', Text(0, 4));
  EXPECT_EQ(0xE9, Text(0, 9));
  EXPECT_EQ(0x20AC, Text(0, 11));
  EXPECT_EQ('e', Text(0, 13));  // mode 0: the plain letter, marked extended
  EXPECT_EQ(PIM_A_EXT, Attr(0, 13));
  Convert("\x82\n", false, 1);
  EXPECT_EQ(0xE9, Text(0, 0));
  Convert("\x7F\n", false, 2);
  EXPECT_EQ('D', Text(0, 0));
  factor.value[36] = 1;  // the table's mode, only when the caller leaves it open
  Convert("\x82\n", false, -1);
  EXPECT_EQ(0xE9, Text(0, 0));
  Convert("\x82\n", false, 0);
  EXPECT_EQ('e', Text(0, 0));
}

TEST_F(PimbriTest, DoubleSpacing) {
  std::string doubled = "one\n\ntwo\n\nthree\n\nfour\n\nfive\n\nsix\n\n\n\nseven\n";
  Convert(doubled);
  EXPECT_EQ(9, S()->depth);  // one blank line taken after each text line
  EXPECT_EQ('t', Text(1, 0));
  EXPECT_EQ(' ', Text(7, 0));  // of three, two stay
  EXPECT_EQ('s', Text(8, 0));
  Convert("one\ntwo\n\nthree\n\nfour\n\nfive\n\nsix\n");
  EXPECT_EQ(10, S()->depth);  // two lines touch: single-spaced already
  factor.value[37] = 0;
  Convert(doubled);
  EXPECT_EQ(15, S()->depth);
}

#ifndef NDEBUG
TEST_F(PimbriTest, RuleMatcherOnTheMainThreadOnly) {
  EXPECT_DEATH(
      {
        Convert("----\n");
        std::thread other([this] { Convert("----\n"); });
        other.join();
      },
      "process-wide");
}
#endif

// ---- Analysis ----

std::string Body(int lines) {
  std::string t;
  for (int i = 0; i < lines; ++i)
    t += "the quick brown fox jumps over the lazy dog and runs far away now\n";
  return t;
}

TEST_F(PimbriTest, PageNumbers) {
  std::string out = Convert("                              - 12 -\n\n" + Body(3));
  EXPECT_EQ(PIM_TOP, S()->box[S()->box[0].ptch].btyp);
  EXPECT_TRUE(Has(PIM_NUMBER));
  EXPECT_EQ(0u, out.find("$leaf- 12\n"));
  Convert(Body(3) + "\nPage 12\n");
  EXPECT_TRUE(Has(PIM_BOTTOM));
  EXPECT_TRUE(Has(PIM_NUMBER));
  Convert(Body(3) + "\n" + std::string(30, ' ') + "Page 12\n");
  EXPECT_FALSE(Has(PIM_NUMBER));
  out = Convert("Chapter One: Beginnings                                    7\n\n" + Body(3));
  EXPECT_TRUE(Has(PIM_HEAD));
  EXPECT_NE(std::string::npos, out.find("$tls Chapter One: Beginnings $tle\n$leaf- 7\n"));
}

TEST_F(PimbriTest, Enumerators) {
  Convert("12.\n b) x\n[3]\nab\n1.2.3\n...\n");
  EXPECT_TRUE(pim_enumerator(S(), 0, 0, 5, false));
  EXPECT_FALSE(pim_enumerator(S(), 1, 0, 5, false));  // a word follows
  EXPECT_TRUE(pim_enumerator(S(), 1, 0, 5, true));    // but it starts the line
  EXPECT_TRUE(pim_enumerator(S(), 2, 0, 5, false));
  EXPECT_FALSE(pim_enumerator(S(), 3, 0, 5, false));  // two letters side by side
  EXPECT_TRUE(pim_enumerator(S(), 4, 0, 5, false));
  EXPECT_FALSE(pim_enumerator(S(), 5, 0, 5, false));  // no letter or digit
}

TEST_F(PimbriTest, FixtureStructure) {
  auto load = [&](const char *name) {
    std::string text = zqtest::ReadFile(kData + name);
    // The analysis of the last page stays in the state.
    size_t ff = text.rfind('\f');
    return Convert(ff == std::string::npos ? text : text.substr(ff + 1));
  };
  load("columns.txt");
  EXPECT_EQ(2, S()->current->columns);
  EXPECT_TRUE(Has(PIM_BOTTOM));
  load("services.txt");
  EXPECT_TRUE(Has(PIM_TABLE));
  EXPECT_TRUE(Has(PIM_CENTRED));
  load("letter.txt");
  EXPECT_TRUE(Has(PIM_SALUTATION));
  EXPECT_TRUE(Has(PIM_CLOSE));
  EXPECT_TRUE(Has(PIM_CENTRED));
  std::string book = zqtest::ReadFile(kData + "book.txt");
  Convert(book.substr(0, book.find('\f')));
  EXPECT_TRUE(Has(PIM_CENTRED));
  EXPECT_TRUE(Has(PIM_TOP));
  load("book.txt");
  EXPECT_TRUE(Has(PIM_HEAD));
  EXPECT_TRUE(Has(PIM_FLUSH_LEFT));
  EXPECT_TRUE(S()->current->hyphenated);
  load("program.txt");
  EXPECT_FALSE(Has(PIM_COMPUTER));
  std::string program = zqtest::ReadFile(kData + "program.txt");
  Convert(program.substr(0, program.find('\f')));
  EXPECT_TRUE(Has(PIM_COMPUTER));
}

TEST_F(PimbriTest, OutOfBoxesWritesThePagePlain) {
  // Every other column holds a letter: more table columns than boxes.
  std::string row, page;
  for (int i = 0; i < 50; ++i) row += "x   ";
  for (int t = 0; t < 5; ++t) page += row + "\n" + row + "\n\n";
  std::string out = Convert(page + Body(2));
  EXPECT_EQ(1, S()->box[0].ptch < 0);
  EXPECT_NE(std::string::npos, out.find(row.substr(0, row.size() - 3) + "\n")) << out;
  EXPECT_NE(std::string::npos, out.find("lazy dog"));
}

// ---- Output ----

TEST_F(PimbriTest, DollarSigns) {
  std::string out = Convert("     A paragraph of plain lines that goes on past the first line, as\n"
                            "It costs $5 or $.50, not $x $\n");
  EXPECT_NE(std::string::npos, out.find("It costs $5 or $.50, not $$x $$\n")) << out;
}

TEST_F(PimbriTest, LineEndHyphens) {
  std::string para = "     A paragraph that is long enough to be plain text and that\n"
                     "ends in a hyphen at the line end where a word was broken, a hy-\n"
                     "phen the printer set: the page is hyphenated or not by share.\n";
  factor.value[10] = 10000;  // no page is hyphenated
  std::string out = Convert(para);
  EXPECT_NE(std::string::npos, out.find("a hy--\n")) << out;
  factor.value[10] = 100;
  out = Convert(para);
  EXPECT_NE(std::string::npos, out.find("a hy-\n")) << out;
}

TEST_F(PimbriTest, Emphasis) {
  auto bold = [](const std::string &w) {
    std::string r;
    for (char c : w) r += c == ' ' ? std::string(" ") : std::string(1, c) + "\b" + c;
    return r;
  };
  std::string lead = "     This paragraph has words in bold, as the printer made them: ";
  std::string out = Convert(lead + "\n" + bold("one two three four") + " and " +
                            bold("five six seven") + " and " + bold("eight") + "een.\n");
  EXPECT_NE(std::string::npos, out.find("__one two three _four and _five _six _seven and "
                                        "_eight&@een."));
}

TEST_F(PimbriTest, Quotations) {
  std::string out = Convert("     Type 'show w' for details; it's the word 'don't' here.\n");
  EXPECT_NE(std::string::npos, out.find("Type `show w` for details; it's the word `don't` here."));
}

TEST_F(PimbriTest, RunningHeadInFrench) {
  style.value[10] = 1;
  std::string out = Convert("Chapter One: Beginnings                                    7\n\n" +
                            Body(3));
  EXPECT_EQ(0u, out.find("$htc Chapter One: Beginnings $htt\n$pof- 7\n"));
  zqpim_engine_set_language(&engine, 2);
  EXPECT_STREQ("$ind1", S()->slot[13]);
}

TEST_F(PimbriTest, CentredHeadingCodes) {
  std::string page = "                    A CENTRED TITLE\n\n" + Body(2);
  // The blank line after it is counted in the lines kept together.
  EXPECT_EQ(0u, Convert(page).find("$hds2 A CENTRED TITLE $hde\n$l $sl1\n"));
  style.value[7] = 1;  // the first heading of a text also counts the line before it
  EXPECT_EQ(0u, Convert(page).find("$hds3:1 A CENTRED TITLE $hde\n$l $sl1\n"));
  style.value[8] = 0;
  std::string two = "                    A CENTRED TITLE\n                    AND ITS SECOND LINE\n\n";
  EXPECT_EQ(0u, Convert(two + Body(2)).find("$hds3:1 A CENTRED TITLE $l\nAND ITS SECOND LINE $hde\n"));
}

TEST_F(PimbriTest, CentredHeadingWiderThanTheBrailleLine) {
  // A heading whose braille is wider than the line counts two braille lines
  // for each print line. In contracted English the heading is 13 cells
  // (",! ,*n & ! ,p").
  std::string page = "                 The Children and the People\n\n" + Body(2);
  EXPECT_EQ(0u, Convert(page, false, 0, 13).find("$hds2 The Children and the People $hde\n"));
  EXPECT_EQ(0u, Convert(page, false, 0, 12).find("$hds3 The Children and the People $hde\n"));
  // Measured by the grade 1 test table it is 30 cells.
  UseGrade1();
  EXPECT_EQ(0u, Convert(page, false, 0, 30).find("$hds2 The Children and the People $hde\n"));
  EXPECT_EQ(0u, Convert(page, false, 0, 29).find("$hds3 The Children and the People $hde\n"));
}

TEST_F(PimbriTest, StylesMode) {
  std::string out = Convert("                    A CENTRED TITLE\n\n" + Body(2), true);
  EXPECT_EQ(0u, out.find("$es~h1. A CENTRED TITLE $ee~h1.\n")) << out;
  EXPECT_NE(std::string::npos, out.find("$es~para.\nthe quick"));
}

TEST_F(PimbriTest, Outline) {
  std::string out = Convert(
      "     1. Redistributions of source code must retain the above copyright\n"
      "        notice, this list of conditions and the following disclaimer.\n"
      "     2. Redistributions in binary form must reproduce the above copyright\n"
      "        notice, this list of conditions and the following disclaimer in\n"
      "        the documentation and/or other materials provided.\n"
      "        a) the documentation itself\n"
      "        b) the other materials\n");
  EXPECT_EQ("$l $sl1 $ptys4\n"
            "$ind1 $l 1. Redistributions of source code must retain the above copyright\n"
            "notice, this list of conditions and the following disclaimer.\n"
            "$ind1 $l 2. Redistributions in binary form must reproduce the above copyright\n"
            "notice, this list of conditions and the following disclaimer in\n"
            "the documentation and/or other materials provided.\n"
            "$ind3 $l a) the documentation itself\n"
            "$ind3 $l b) the other materials\n"
            "$ind1 $ptye $l $sl1\n",
            out);
}

const char kTable[] =
    "Name          Description            Size\n"
    "alpha         the first letter        120\n"
    "beta          the second letter        95\n"
    "gamma         the third letter        300\n";

TEST_F(PimbriTest, TableTooWideIsListed) {
  std::string out = Convert(kTable, false, 0, 20);
  EXPECT_EQ(0u, out.find("$l $sl1 $ptys\nName:\nDescription;\nSize.\n$l\nalpha:\n")) << out;
  EXPECT_NE(std::string::npos, out.find("gamma:\nthe third letter;\n300.\n$l\n$l $ptye\n$l $sl1\n"))
      << out;
}

TEST_F(PimbriTest, TableInColumns) {
  std::string out = Convert(kTable);
  // Braille widths in contracted English: ",size" is 5 cells and "the
  // second letter" 11 ("! second lr"), so the right-aligned last column ends
  // at 8 + 11 + 2 + 5 - 1.
  EXPECT_EQ(0u, out.find("$l $sl1 $kps\n$tab1 Name\n$tab8 Description\n$tab25r $:Size$;\n$l\n"))
      << out;
  EXPECT_NE(std::string::npos, out.find("$tab25r $:95$;\n")) << out;
}

TEST_F(PimbriTest, TableColumnsMeasuredByTheTranslatorGiven) {
  // The stops follow whatever translator measures: with the grade 1 test
  // table "the second letter" is 17 cells, so the last column ends at
  // 8 + 17 + 2 + 5 - 1.
  UseGrade1();
  std::string out = Convert(kTable);
  EXPECT_EQ(0u, out.find("$l $sl1 $kps\n$tab1 Name\n$tab8 Description\n$tab31r $:Size$;\n$l\n"))
      << out;
  EXPECT_NE(std::string::npos, out.find("$tab31r $:95$;\n")) << out;
}

TEST_F(PimbriTest, FlushLeftHeadingInSpanish) {
  style.value[10] = 2;
  std::string out = Convert("INSTALLATION NOTES\n\n" + Body(3));
  EXPECT_EQ(0u, out.find("$l $cp2\n$l $pl1\n$ind0\nINSTALLATION NOTES\n$ind1\n")) << out;
}

TEST_F(PimbriTest, ParagraphGoesOnOverThePage) {
  // The last line of the first page is full and ends no sentence: the next
  // page's first line goes on with the same paragraph, which keeps the one
  // closing code it already has.
  std::string line = "the quick brown fox jumps over the lazy dog and runs far away now\n";
  std::string out = Convert(Body(3) + "\f" + Body(2), true);
  EXPECT_EQ("$es~para.\n" + line + line + line + "$ee~para.\n" + line + line, out);
  out = Convert(Body(3) + "\f" + Body(2));
  EXPECT_EQ("$p\n" + line + line + line + line + line, out);
}

// ---- Fixtures ----

class PimbriFixture : public PimbriTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PimbriFixture, MatchesExpected) {
  std::string name = GetParam();
  std::string in = zqtest::ReadFile(kData + name + ".txt");
  ASSERT_FALSE(in.empty());
  std::string out = Convert(in, true);
  std::string path = kData + name + ".expected.txt";
  if (getenv("ZINDLE_UPDATE_GOLDEN")) zqtest::WriteFile(path, out);
  std::string want = zqtest::ReadFile(path);
  if (out == want) return;
  size_t at = 0, line = 1;
  while (at < out.size() && at < want.size() && out[at] == want[at]) line += out[at++] == '\n';
  ADD_FAILURE() << name << ": first difference on line " << line << "\n got: "
                << out.substr(out.rfind('\n', at) + 1, 80) << "\nwant: "
                << want.substr(want.rfind('\n', at) + 1, 80);
}

INSTANTIATE_TEST_SUITE_P(Pages, PimbriFixture,
                         ::testing::Values("book", "services", "letter", "columns", "program"));

}  // namespace
