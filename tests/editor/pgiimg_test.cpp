// Image and letter-graphics codes: descriptions, the description chosen,
// and rows of letter graphics as counted and as read.
#include "editor/pgiimg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/pgitest_doc.h"

namespace {

using pgitest::Doc;

const std::string kStart = "\x1c";
const std::string kEnd = "\x1f";

struct DescCase {
  const char *name;
  std::string head;  // the description up to its data
  int data;          // data characters that follow
  bool valid;
  int type = 0, justification = 0, width = 0, height = 0, cells = 0, lines = 0;
};

class ImageDescription : public ::testing::TestWithParam<DescCase> {};

TEST_P(ImageDescription, ParsesHeadAndData) {
  const DescCase &c = GetParam();
  Doc d("ab" + c.head + std::string(c.data, '#') + kEnd);
  pgiimage img{};
  int64_t end = pgi_parse_image(2, &img, d.handle);
  if (!c.valid) {
    EXPECT_EQ(end, 0);
    return;
  }
  ASSERT_NE(end, 0);
  EXPECT_EQ(end, static_cast<int64_t>(2 + c.head.size() + c.data));  // at the 0x1F
  EXPECT_EQ(img.start, 2);
  EXPECT_EQ(img.data, static_cast<int64_t>(2 + c.head.size()));
  EXPECT_EQ(img.type, c.type);
  EXPECT_EQ(img.justification, c.justification);
  EXPECT_EQ(img.width, c.width);
  EXPECT_EQ(img.height, c.height);
  EXPECT_EQ(img.cells, c.cells);
  EXPECT_EQ(img.lines, c.lines);
}

const DescCase kDescCases[] = {
    {"Vp40x25", "~vp:L40x25~", 1000, true, PGI_IMAGE_VP, PGI_JUSTIFY_LEFT, 40, 25, 30, 19},
    {"In16Right", "~in16:R10x10~", 100, true, PGI_IMAGE_IN16, PGI_JUSTIFY_RIGHT, 10, 10, 5, 5},
    {"In20", "~in20:c20x10~", 200, true, PGI_IMAGE_IN20, PGI_JUSTIFY_CENTRE, 20, 10, 13, 6},
    {"UpperCaseName", "~VP:l4x4~", 16, true, PGI_IMAGE_VP, PGI_JUSTIFY_LEFT, 4, 4, 3, 3},
    {"PrefixInIsIn20", "~in:r2x2~", 4, true, PGI_IMAGE_IN20, PGI_JUSTIFY_RIGHT, 2, 2, 1, 2},
    {"PrefixIn1IsIn16", "~IN1:L2x2~", 4, true, PGI_IMAGE_IN16, PGI_JUSTIFY_LEFT, 2, 2, 1, 1},
    {"EmptyNameIsVp", "~:L1x1~", 1, true, PGI_IMAGE_VP, PGI_JUSTIFY_LEFT, 1, 1, 1, 1},
    // The digit 4 is taken as the justification (centre); the width is 0.
    {"DigitAsJustification", "~vp:40x25~", 0, true, PGI_IMAGE_VP, PGI_JUSTIFY_CENTRE, 0, 25, 0,
     19},
    {"UnknownName", "~xy:L2x2~", 4, false},
    {"NameTooLong", "~in200:L2x2~", 4, false},
    {"NoColon", "~vpL2x2~", 4, false},
    {"UpperCaseX", "~vp:L2X2~", 4, false},
    {"NoClosingTilde", "~vp:L2x2", 4, false},
    {"DataCutShort", "~vp:L4x4~", 15, false},
    {"CodeEndAsJustification", "~vp:", 0, false},
    {"AbsurdWidth", "~vp:L999999999999x1~", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Table, ImageDescription, ::testing::ValuesIn(kDescCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ImageCode, DataMayNotHoldTheCodeEnd) {
  Doc d("~vp:L2x2~ab" + kEnd + "d" + kEnd);
  pgiimage img{};
  EXPECT_EQ(pgi_parse_image(0, &img, d.handle), 0);
  Doc at_end("~vp:L1x1~#");  // the text ends with the data: no code end
  EXPECT_EQ(pgi_parse_image(0, &img, at_end.handle), 0);
}

TEST(ImageCode, HighestTypeWinsFirstOfEqualTypes) {
  std::string vp = "~vp:L4x4~" + std::string(16, 'v');
  std::string in20a = "~in20:L4x4~" + std::string(16, 'a');
  std::string in20b = "~in20:R8x8~" + std::string(64, 'b');
  Doc d("xy" + kStart + "gd" + vp + in20a + in20b + kEnd + "tail");
  int64_t offset = 2;
  EXPECT_EQ(pgi_image_count_lines(d.handle, &offset, 0), 3);  // (60 * 4 + 99) / 100
  EXPECT_EQ(offset, static_cast<int64_t>(2 + 3 + vp.size()));  // the first in20
  offset = 2;
  EXPECT_EQ(pgi_image_count_lines(d.handle, &offset, 1), 4);   // the Index driver's extra line

  // Parsing stops at the first description that fails; those before count.
  Doc broken(kStart + "gd" + vp + "~zz:L1x1~z" + in20a + kEnd);
  offset = 0;
  EXPECT_EQ(pgi_image_count_lines(broken.handle, &offset, 0), 3);
  EXPECT_EQ(offset, 3);

  for (const std::string &text : {kStart + "gd" + kEnd, kStart + "g" + kEnd + "d",
                                  kStart + "gd~vp:L9x9~short" + kEnd, kStart}) {
    Doc none(text);
    offset = 0;
    EXPECT_EQ(pgi_image_count_lines(none.handle, &offset, 1), 0);
    EXPECT_EQ(offset, 0);
  }
}

TEST(ImageCode, SizeTables) {
  EXPECT_EQ(pgi_compute_graphics_height(PGI_IMAGE_VP, 25), 19);
  EXPECT_EQ(pgi_compute_graphics_height(PGI_IMAGE_IN20, 10), 6);
  EXPECT_EQ(pgi_compute_graphics_height(PGI_IMAGE_IN16, 10), 5);
  EXPECT_EQ(pgi_compute_graphics_height(7, 10), 0);
  EXPECT_EQ(pgi_compute_image_cell_width_rounding_up(PGI_IMAGE_VP, 2), 2);    // 1.5 rounds up
  EXPECT_EQ(pgi_compute_image_cell_width_rounding_up(PGI_IMAGE_IN20, 1), 1);  // 0.65
  EXPECT_EQ(pgi_compute_image_cell_width_rounding_up(PGI_IMAGE_IN16, 1), 1);  // 0.52
  EXPECT_EQ(pgi_compute_image_cell_width_rounding_up(-1, 10), 0);
  EXPECT_EQ(pgi_compute_image_cell_height_rounding_up(PGI_IMAGE_VP, 4), 3);
  int32_t type = -1, just = -1;
  Doc d("in16:R~");
  EXPECT_EQ(pgi_read_image_type(0, &type, d.handle), 5);
  EXPECT_EQ(type, PGI_IMAGE_IN16);
  EXPECT_EQ(pgi_read_justification(5, &just, d.handle), 6);
  EXPECT_EQ(just, PGI_JUSTIFY_RIGHT);
}

// ---- Letter graphics ----

// Every row as the reader gives it, reading as many rows as are counted.
std::vector<std::string> Rows(const std::string &picture, int *page_lines = nullptr) {
  Doc d("ab" + kStart + "lg~" + picture + kEnd + "after");
  int count = pgi_lettergraph_count_lg_lines(d.handle, 3);
  if (page_lines) *page_lines = pgi_lettergraph_count_page_lines(d.handle, 3);
  int64_t off = 0;
  EXPECT_EQ(pgi_parse_letter_graphics(d.handle, 3, &off), 6);
  EXPECT_EQ(off, 6);
  std::vector<std::string> rows;
  for (int i = 0; i < count; i++) {
    uint32_t text[PGI_LG_ROW + 1];
    int n = pgi_lettergraph_fetch_cols(d.handle, off, &off, text, PGI_LG_ROW + 1);
    std::string row;
    for (int k = 0; k < n; k++) row += static_cast<char>(text[k]);
    EXPECT_EQ(text[n], 0u);
    rows.push_back(row);
  }
  // After the last row the reader stands at the code's end.
  EXPECT_EQ(off, static_cast<int64_t>(6 + picture.size())) << picture;
  return rows;
}

using V = std::vector<std::string>;

TEST(LetterGraphics, RowsAsCountedAndRead) {
  int lines = 0;
  EXPECT_EQ(Rows(std::string(15, 'o'), &lines), (V{std::string(15, 'o')}));
  EXPECT_EQ(lines, 2);
  std::string s45;
  for (int i = 0; i < 45; i++) s45 += static_cast<char>('a' + i % 26);
  EXPECT_EQ(Rows(s45, &lines), (V{s45.substr(0, 20), s45.substr(20, 20), s45.substr(40)}));
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(Rows(std::string(20, 'x'), &lines), (V{std::string(20, 'x')}));  // no wrap needed
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(Rows("", &lines), V{});
  EXPECT_EQ(lines, 0);
}

TEST(LetterGraphics, WrapPoints) {
  // A hyphen ends its row; a tilde is a space and is dropped at the cut.
  EXPECT_EQ(Rows("abcdefghij-klmnopqrstuvwxyz"),
            (V{"abcdefghij-", "klmnopqrstuvwxyz"}));
  EXPECT_EQ(Rows("abcdefghij~klmnopqrstuvwxyz"), (V{"abcdefghij", "klmnopqrstuvwxyz"}));
  // The last wrap point among the first 20 is taken.
  EXPECT_EQ(Rows("ab-cd~efghijklmnopqrstu"), (V{"ab-cd", "efghijklmnopqrstu"}));
  // A wrap point as the row's first character does not count.
  EXPECT_EQ(Rows("-abcdefghijklmnopqrstuvwxyz"),
            (V{"-abcdefghijklmnopqrs", "tuvwxyz"}));
  // Tildes inside rows read as spaces.
  EXPECT_EQ(Rows("a~b"), (V{"a b"}));
  // A row that is all wrap points still moves on.
  EXPECT_EQ(Rows(std::string(30, '~')), (V{std::string(19, ' '), std::string(10, ' ')}));
}

TEST(LetterGraphics, NotALetterGraphicAndShortBuffers) {
  Doc d("lgx" + kEnd);
  EXPECT_EQ(pgi_parse_letter_graphics(d.handle, 0, nullptr), 0);
  EXPECT_EQ(pgi_lettergraph_count_lg_lines(d.handle, 0), 0);
  EXPECT_EQ(pgi_lettergraph_count_page_lines(d.handle, 0), 0);

  Doc open("lg~abc");  // the text ends inside the code
  EXPECT_EQ(pgi_lettergraph_count_lg_lines(open.handle, 0), 1);

  Doc row("lg~abcdef" + kEnd);
  uint32_t text[4];
  int64_t next = 0;
  EXPECT_EQ(pgi_lettergraph_fetch_cols(row.handle, 3, &next, text, 4), 3);
  EXPECT_EQ(text[3], 0u);
  EXPECT_EQ(next, 9);
}

}  // namespace
