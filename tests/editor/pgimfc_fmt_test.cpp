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
