// Tests of major format contexts while pages are formatted.
#include "editor/pgimfc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "editor/pgiwg.h"
#include "tests/editor/pgi_fixture.h"
#include "tests/editor/pgimfc_text.h"

namespace {

// The indentation hierarchy the format state holds: first and runover
// cells (0-based), right margin, level step and level limit.
std::vector<int> Hierarchy() {
  const pgixfs &s = pgixfs_g;
  return {s.hier_first, s.hier_runover, s.hier_right, s.first_step, s.level_limit};
}

const char kStyles[] =
    "DocStyle \"test\" {\n"
    "  Context \"contents\" { PageType = \"contents\" }\n"
    "  Context \"glossary\" { PageType = \"glossary\" }\n"
    "  Context \"exercisenemeth\" { }\n"
    "  Context \"long\" { PageType = \"a page type whose name is much longer than the title\" }\n"
    "}\n";

class Contexts : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    ASSERT_EQ(0, chiini(nullptr));  // code names are read as Unicode
    saved_ = pDocStyleDictionary;
    pDocStyleDictionary = &styles_;
    ASSERT_TRUE(pgimfc_read_text(kStyles, &styles_));
  }
  void TearDown() override {
    pDocStyleDictionary = saved_;
    Formatter::TearDown();
  }
  // Gathers the item at offset as the current one, as the page loop does.
  int64_t Item(int64_t offset) {
    int64_t next = 0, pos = 0;
    zqc_style style = pgixfs_g.style;
    pgiwgw(offset, -1, &next, &pos, &style, false, &pgixc_g.word);
    return next;
  }
  int Start(int64_t offset) {
    Item(offset);
    return pgi_major_format_context_start(offset, -1);
  }
  int End(int64_t offset) {
    Item(offset);
    return pgi_major_format_context_end();
  }

  pgiMfcDocStyleDictionary styles_;
  pgiMfcDocStyleDictionary *saved_ = nullptr;
};

TEST_F(Contexts, DeepestLevelSetsTheRunover) {
  struct Case { const char *context; int runover, right, level_limit; };
  const Case cases[] = {
      {"contents", 19, 6, 6},
      {"exercisenemeth", 5, 0, 2},
      {"EXERCISENEMETH", 5, 0, 2},
      {"undefined", 19, 0, 6},
  };
  for (const Case &c : cases) {
    std::string open = std::string("\x1Cmfcs~") + c.context + "\x1F";
    doc.text = open + "a \x1Chl3\x1F b \x1Chl9\x1F c \x1Cmfce~x\x1F \x1Chl12\x1F d";
    NewPage(25, 40);
    EXPECT_EQ(0, Start(0)) << c.context;
    EXPECT_EQ((std::vector<int>{0, c.runover - 1, c.right, 2, c.level_limit}), Hierarchy())
        << c.context;
    EXPECT_EQ(0, pgixfs_g.margin) << c.context;
    EXPECT_EQ(c.right, pgixfs_g.right_margin) << c.context;
    // The next page may not start before the context's end code.
    EXPECT_EQ(static_cast<int64_t>(doc.text.find("\x1Cmfce") + 8), pgixc_g.min_end) << c.context;
  }
}

// Levels below 1 count as 1; a level too deep for any line (the largest a
// code can carry, where twice it would overflow) gives the line's last cell.
TEST_F(Contexts, LevelsAreClamped) {
  doc.text = "\x1Cmfcs~contents\x1F\x1Chl0\x1F\x1Chl-4\x1F\x1Cmfce\x1F";
  Start(0);
  EXPECT_EQ(2, pgixfs_g.hier_runover);  // L = 1: the third cell
  for (const char *level : {"999", "2147483647"}) {
    NewPage(25, 40);
    doc.text = std::string("\x1Cmfcs~contents\x1F\x1Chl") + level + "\x1F";  // no end code
    Start(0);
    EXPECT_EQ(39, pgixfs_g.hier_runover) << level;
  }
}

TEST_F(Contexts, PageTypeBecomesTheRunningTitle) {
  doc.text = "\x1Cmfcs~Contents\x1Fx\x1Cmfce~contents\x1F";
  EXPECT_EQ(0, Start(0));
  EXPECT_STREQ("contents", pgixfs_g.title_string);
  EXPECT_EQ(1, pgixfs_g.title_string_pages);
  EXPECT_EQ(0, End(static_cast<int64_t>(doc.text.find("\x1Cmfce"))));
  EXPECT_EQ(0, pgixfs_g.title_string_pages);
  EXPECT_STREQ("contents", pgixfs_g.title_string);  // an end leaves the title
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, -1}), Hierarchy());  // the plain hierarchy again
  End(static_cast<int64_t>(doc.text.find("\x1Cmfce")));
  EXPECT_EQ(0, pgixfs_g.title_string_pages);  // never below 0
}

TEST_F(Contexts, EndWithoutPageTypeLeavesTheCount) {
  doc.text = "\x1Cmfce~exercisenemeth\x1F\x1Cmfce\x1F";
  pgixfs_g.title_string_pages = 2;
  End(0);
  End(static_cast<int64_t>(doc.text.rfind('\x1C')));
  EXPECT_EQ(2, pgixfs_g.title_string_pages);
}

TEST_F(Contexts, NewPageTypeWhileTheOldIsClosedEndsThePage) {
  doc.text = "\x1Cmfcs~glossary\x1F\x1Chl5\x1F";
  std::strcpy(pgixfs_g.title_string, "contents");
  pgixfs_g.title_string_pages = 0;
  const std::vector<int> before = Hierarchy();
  EXPECT_EQ(2, Start(0));
  EXPECT_STREQ("contents", pgixfs_g.title_string);
  EXPECT_EQ(before, Hierarchy());  // set up on the next page, not here
  EXPECT_EQ(0, pgixfs_g.mfc_open);
}

TEST_F(Contexts, NewPageTypeInsideAnOpenOneReplacesIt) {
  doc.text = "\x1Cmfcs~glossary\x1F";
  std::strcpy(pgixfs_g.title_string, "contents");
  pgixfs_g.title_string_pages = 1;
  EXPECT_EQ(0, Start(0));
  EXPECT_STREQ("glossary", pgixfs_g.title_string);
  EXPECT_EQ(2, pgixfs_g.title_string_pages);
}

// Inside an open context a new type is current at once, also after the
// page's top was placed (without another pass: the page keeps its title),
// and each end gives the enclosing type back; the outermost end leaves the
// title, as a single context's end does.
TEST_F(Contexts, InnerEndGivesTheOuterPageTypeBack) {
  doc.text = "\x1Cmfcs~contents\x1F\x1Cmfcs~glossary\x1F\x1Cmfcs~contents\x1F"
             "\x1Cmfce~contents\x1F\x1Cmfce~glossary\x1F\x1Cmfce~contents\x1F";
  std::vector<int64_t> codes;
  for (size_t at = doc.text.find('\x1C'); at != std::string::npos; at = doc.text.find('\x1C', at + 1))
    codes.push_back(static_cast<int64_t>(at));
  ASSERT_EQ(6u, codes.size());
  pgixc_g.page_started = 1;
  std::strcpy(pgixfs_g.title_string, "contents");  // a page begun inside another contents
  pgixfs_g.title_string_pages = 1;
  struct Step { bool start; const char *title; int open; };
  const Step steps[] = {{true, "contents", 2}, {true, "glossary", 3}, {true, "contents", 4},
                        {false, "glossary", 3}, {false, "contents", 2}, {false, "contents", 1}};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(0, steps[i].start ? Start(codes[i]) : End(codes[i]));
    EXPECT_STREQ(steps[i].title, pgixfs_g.title_string);
    EXPECT_EQ(steps[i].open, pgixfs_g.title_string_pages);
  }
  EXPECT_STREQ("", page->state.title_string);  // the page's own start is left alone
}

// Deeper than the types remembered, an end leaves the title it finds; the
// levels that were remembered still come back.
TEST_F(Contexts, NestingDeeperThanRememberedKeepsTheTitle) {
  const int deep = PGI_TITLE_NEST + 3;
  auto type = [](int level) { return level % 2 ? "glossary" : "contents"; };  // level 1 outermost
  std::string text;
  for (int level = 1; level <= deep; ++level) text += std::string("\x1Cmfcs~") + type(level) + "\x1F";
  for (int level = deep; level >= 1; --level) text += std::string("\x1Cmfce~") + type(level) + "\x1F";
  doc.text = text;
  std::vector<int64_t> codes;
  for (size_t at = text.find('\x1C'); at != std::string::npos; at = text.find('\x1C', at + 1))
    codes.push_back(static_cast<int64_t>(at));
  for (int level = 1; level <= deep; ++level) Start(codes[level - 1]);
  EXPECT_STREQ(type(deep), pgixfs_g.title_string);
  for (int level = deep; level >= 2; --level) {
    End(codes[2 * deep - level]);
    SCOPED_TRACE(level);
    ASSERT_EQ(level - 1, pgixfs_g.title_string_pages);
    // Levels beyond the remembered ones keep the innermost type.
    const char *want = level - 1 <= PGI_TITLE_NEST ? type(level - 1) : type(deep);
    EXPECT_STREQ(want, pgixfs_g.title_string);
  }
}

TEST_F(Contexts, LongPageTypeNameIsCut) {
  doc.text = "\x1Cmfcs~long\x1F";
  Start(0);
  EXPECT_EQ(32u, std::strlen(pgixfs_g.title_string));
  EXPECT_STREQ("a page type whose name is much l", pgixfs_g.title_string);
}

// A page type made current after the page top was placed asks for the page
// again; the new pass starts with it current and settles at once, instead
// of asking again on every pass up to the pass cap.
TEST_F(Contexts, RestartForNewPageTypeSettles) {
  doc.text = "some text \x1Cmfcs~contents\x1F entries";
  const int64_t code = static_cast<int64_t>(doc.text.find('\x1C'));
  int passes = 0, rc = 4;
  while (rc == 4 && passes < 10) {
    ++passes;
    pgixfs_g = page->state;    // a pass starts from the page's saved state
    pgixc_g.page_started = 1;  // and has placed the page top before the code
    rc = Start(code);
  }
  EXPECT_EQ(0, rc);
  EXPECT_EQ(2, passes);
  EXPECT_STREQ("contents", page->state.title_string);
  EXPECT_EQ(1, pgixfs_g.title_string_pages);
}

TEST_F(Contexts, NoPageStylesMeansNoPageType) {
  pgiMfcDocStyleDictionary empty;
  pDocStyleDictionary = &empty;
  doc.text = "\x1Cmfcs~contents\x1F";
  EXPECT_EQ(0, Start(0));
  EXPECT_STREQ("", pgixfs_g.title_string);
  EXPECT_EQ(0, pgixfs_g.title_string_pages);
  EXPECT_EQ((std::vector<int>{0, 2, 6, 2, 6}), Hierarchy());  // the contents hierarchy still applies
}

}  // namespace
