// Tests of box lines and their line-fill styles.
#include "editor/pgibox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "editor/pgilo.h"
#include "tests/editor/pgi_fixture.h"

namespace {

class BoxLines : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    ASSERT_EQ(0, chiini(nullptr));  // the fill goes through the character tables
  }
  // Starts a box line of style (as code type 186 does), writes the texts with
  // a next-tab-stop marker between them, and ends the line.
  void Box(const std::string &style, const std::vector<std::string> &texts) {
    pgixfs &s = pgixfs_g;
    pgixc &x = pgixc_g;
    s.mode = 3;
    s.box_cols[0] = s.box_cols[1] = -1;
    s.box_counts[0] = 0;
    s.box_len = static_cast<int>(style.size());
    for (size_t i = 0; i < style.size(); ++i) s.box_pattern[i] = static_cast<unsigned char>(style[i]);
    pgislw();
    for (size_t t = 0; t < texts.size(); ++t) {
      if (t > 0) {  // the marker as type 73 records it: after the pending space, if any
        if (texts[t - 1].empty()) {
          s.box_cols[s.box_counts[0]++] = x.col;
        } else {
          s.box_cols[s.box_counts[0]++] = x.col + 1;
          page->cells[x.row][x.col] = {' ', 0};
          page->cell_offsets[x.row][x.col] = 500 + x.col;
          ++x.col;
        }
      }
      for (char c : texts[t]) {
        page->cells[x.row][x.col] = {static_cast<unsigned char>(c), 0};
        page->cell_offsets[x.row][x.col] = 500 + x.col;
        ++x.col;
        x.has_text = 1;
      }
      if (page->line_len[x.row] < x.col) page->line_len[x.row] = x.col;
    }
    pginlu();
  }
};

TEST_F(BoxLines, FieldsAndFill) {
  struct Case { const char *name, *style; std::vector<std::string> texts; std::string want; };
  const std::string eq(40, '=');
  const Case cases[] = {
      {"NoTextFillsToTheEnd", "", {}, eq},
      {"OneTextStaysLeft", "", {"ABC"}, "ABC" + std::string(37, '=')},
      {"SecondTextIsCentredWithThreeFields", "", {"AB", "CD"}, "AB " + std::string(16, '=') + "CD" + std::string(19, '=')},
      {"LeftAndRightFields", "leftright", {"AB", "CD"}, "AB " + std::string(35, '3') + "CD"},
      {"EvenCaptionCentred", "caption", {"ABCD"}, std::string(18, '3') + "ABCD" + std::string(18, '3')},
      {"OddCaptionCentred", "caption", {"ABC"}, std::string(18, '3') + "ABC" + std::string(19, '3')},
      {"UnknownStyleIsTheDefault", "nosuchstyle", {}, eq},
  };
  for (const Case &c : cases) {
    NewPage(25, 40);
    Box(c.style, c.texts);
    EXPECT_EQ(c.want, Line(0)) << c.name;
    EXPECT_EQ(1, pgixfs_g.mode) << c.name;
  }
}

TEST_F(BoxLines, FillCellsAreMarkedAndHaveNoSource) {
  Box("leftright", {"AB", "CD"});
  EXPECT_EQ(PGI_ATTR_BOX, page->cells[0][10].attr);
  EXPECT_EQ(PGI_NO_SOURCE, page->cell_offsets[0][10]);
  EXPECT_EQ(0u, page->cells[0][0].attr);
  EXPECT_EQ(500, page->cell_offsets[0][0]);
  EXPECT_EQ(503, page->cell_offsets[0][38]);  // the moved text keeps its source
}

TEST_F(BoxLines, RightReserveShortensTheLine) {
  pgixfs_g.eff_margin = 4;
  Box("leftright", {"A", "Z"});
  EXPECT_EQ("A " + std::string(33, '3') + "Z", Line(0));
}

TEST(LineFillStyles, UnicodePatternsBecomeEncoderCharacters) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
  LineFillStyle s;
  EXPECT_EQ(static_cast<unsigned>('='), s.GetBrailleFillAsVemsi());  // the default full cell
  s.braille_fill = L"\u2812";
  EXPECT_EQ(static_cast<unsigned>('3'), s.GetBrailleFillAsVemsi());
  s.braille_fill = L"\u28C7";  // dots 7 and 8 are dropped: dots 1-2-3
  EXPECT_EQ(static_cast<unsigned>('l'), s.GetBrailleFillAsVemsi());
  s.braille_fill = L"-x";
  EXPECT_EQ(static_cast<unsigned>('-'), s.GetBrailleFillAsVemsi());
}

TEST(LineFillStyles, MissingFileLeavesTheDefaultStyle) {
  zqtest::TempDir empty;
  ASSERT_EQ(0, zqcsp(empty.path().c_str()));
  LineFillStyleMap map;
  LineFillStyle *s = map.GetStyle("dots25");
  ASSERT_NE(nullptr, s);
  EXPECT_TRUE(s->name.empty());
  EXPECT_EQ(L"\u283F", s->braille_fill);
  EXPECT_TRUE(s->left && s->center && s->right);
  EXPECT_EQ(1u, map.size());
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  EXPECT_TRUE(map.GetStyle("dots25")->name.empty());  // a failed load is not retried
}

TEST(LineFillStyles, BadFieldDropsOnlyItsStyle) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("linefill.xml"),
                                "<s><linefillstyle name=\"good\" braillefill=\"&#x2812;\"/>"
                                "<linefillstyle name=\"bad\"><fields><field position=\"top\"/>"
                                "</fields></linefillstyle>"
                                "<linefillstyle name=\"nopos\"><fields><field/></fields></linefillstyle>"
                                "<linefillstyle name=\"good\" braillefill=\"&#x2824;\"/></s>"));
  ASSERT_EQ(0, zqcsp(dir.path().c_str()));
  LineFillStyleMap map;
  map.Init();
  EXPECT_EQ(2u, map.size());  // "good" (the later one) and the default
  EXPECT_EQ(L"\u2824", map.GetStyle("good")->braille_fill);
  EXPECT_TRUE(map.GetStyle("bad")->name.empty());
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
}

TEST(LineFillStyles, ShippedFileLoads) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
  LineFillStyleMap map;
  LineFillStyle *top = map.GetStyle("top");
  EXPECT_EQ("top", top->name);
  EXPECT_EQ(static_cast<unsigned>('7'), top->GetBrailleFillAsVemsi());  // dots 2-3-5-6
  EXPECT_TRUE(top->left && top->center && !top->right);
  EXPECT_EQ(static_cast<unsigned>('g'), map.GetStyle("bottom")->GetBrailleFillAsVemsi());
  EXPECT_EQ(static_cast<unsigned>('l'), map.GetStyle("dots123")->GetBrailleFillAsVemsi());
  EXPECT_EQ(static_cast<unsigned>('_'), map.GetStyle("dots456")->GetBrailleFillAsVemsi());
  EXPECT_EQ(static_cast<unsigned>('-'), map.GetStyle("dots36")->GetBrailleFillAsVemsi());
  EXPECT_TRUE(map.GetStyle("full")->left);
}

// A page of the shipped styles, as a transcriber would use them.
TEST_F(BoxLines, ShippedStylesGoldenPage) {
  NewPage(10, 40);
  Box("top", {});
  Box("top", {"", "NOTE"});
  Box("caption", {"BOX"});
  Box("leftright", {"ONE", "TWO"});
  Box("dots25", {"L", "C", "R"});
  Box("dots123", {});
  Box("dots456", {});
  Box("dots36", {});
  Box("full", {"END"});
  Box("bottom", {});
  std::string got;
  for (int i = 0; i < page->rows; ++i) got += Line(i) + "\n";
  const std::string path = zqtest::DataPath("editor/pgibox/shipped.expected.txt");
  if (getenv("ZINDLE_UPDATE_GOLDEN")) zqtest::WriteFile(path, got);
  std::string want = zqtest::ReadFile(path);
  size_t at = 0, line = 1;
  while (at < got.size() && at < want.size() && got[at] == want[at]) {
    if (got[at] == '\n') ++line;
    ++at;
  }
  EXPECT_EQ(want, got) << "first difference on line " << line;
}

}  // namespace
