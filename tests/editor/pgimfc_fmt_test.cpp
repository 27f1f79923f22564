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

std::vector<int> g_hierarchy;  // the last set-up's fourteen values
int g_setups = 0;

int FakeHierarchy(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k,
                  int l, int m, int n) {
  g_hierarchy = {a, b, c, d, e, f, g, h, i, j, k, l, m, n};
  ++g_setups;
  return 0;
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
    saved_hierarchy_ = pgi_initialize_hierarchy_hook;
    pgi_initialize_hierarchy_hook = FakeHierarchy;
    g_setups = 0;
  }
  void TearDown() override {
    pgi_initialize_hierarchy_hook = saved_hierarchy_;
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
  int (*saved_hierarchy_)(int, int, int, int, int, int, int, int, int, int, int, int, int,
                          int) = nullptr;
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
    g_setups = 0;
    EXPECT_EQ(0, Start(0)) << c.context;
    ASSERT_EQ(1, g_setups);
    std::vector<int> want = {1, c.runover, c.right, 2, 0, 0, c.level_limit, -1, -1, -1, 0,
                             pgixfs_g.para_indent_cur, pgixfs_g.para_blank_cur,
                             pgixfs_g.para_relative_cur};
    EXPECT_EQ(want, g_hierarchy) << c.context;
    // The next page may not start before the context's end code.
    EXPECT_EQ(static_cast<int64_t>(doc.text.find("\x1Cmfce") + 8), pgixc_g.min_end) << c.context;
  }
}

TEST_F(Contexts, LevelsAreClamped) {
  doc.text = "\x1Cmfcs~contents\x1F\x1Chl0\x1F\x1Chl-4\x1F\x1Cmfce\x1F";
  Start(0);
  EXPECT_EQ(3, g_hierarchy[1]);  // L = 1
  doc.text = "\x1Cmfcs~contents\x1F\x1Chl999\x1F";  // no end code: to the end of the text
  Start(0);
  EXPECT_EQ(513, g_hierarchy[1]);  // L = 256
}

TEST_F(Contexts, PageTypeBecomesTheRunningTitle) {
  doc.text = "\x1Cmfcs~Contents\x1Fx\x1Cmfce~contents\x1F";
  EXPECT_EQ(0, Start(0));
  EXPECT_STREQ("contents", pgixfs_g.title_string);
  EXPECT_EQ(1, pgixfs_g.title_string_pages);
  EXPECT_EQ(0, End(static_cast<int64_t>(doc.text.find("\x1Cmfce"))));
  EXPECT_EQ(0, pgixfs_g.title_string_pages);
  EXPECT_STREQ("contents", pgixfs_g.title_string);  // an end leaves the title
  EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 0, 0, -1, -1, -1, -1, 0, pgixfs_g.para_indent_cur,
                              pgixfs_g.para_blank_cur, pgixfs_g.para_relative_cur}),
            g_hierarchy);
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
  doc.text = "\x1Cmfcs~glossary\x1F";
  std::strcpy(pgixfs_g.title_string, "contents");
  pgixfs_g.title_string_pages = 0;
  EXPECT_EQ(2, Start(0));
  EXPECT_STREQ("contents", pgixfs_g.title_string);
  EXPECT_EQ(0, g_setups);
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
  EXPECT_EQ(3, g_hierarchy[1]);  // the contents hierarchy still applies
}

}  // namespace
