// The line edit buffer: page form, line and page counters, marks with lines
// and columns, switching between buffers.
#include "core/zqebm.h"

#include "core/zqebw.h"
#include "core/zqedc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Text {
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::vector<unsigned char> buffer;
  std::vector<ebm__s_mark> marks = std::vector<ebm__s_mark>(4);
  ebmh *r = nullptr;
  explicit Text(const std::string &text, int size = 64) : buffer(static_cast<size_t>(size)) {
    edcwr(pf, 0, text.data(), text.size());
    r = ebmini(pf, static_cast<int64_t>(text.size()), buffer.data(), size, 0, marks.data(), 4, 0, 4);
  }
  ~Text() {
    if (r) {
      ebmnow(r);
      ebmfin();
    }
    edccla(pf);
    std::fclose(file);
  }
  std::string Window() {
    std::string s(static_cast<size_t>(ebwgel(r->edit_buffer)), '\0');
    ebwget(r->edit_buffer, 0, s.data(), s.size());
    return s;
  }
};

// The counters for the cursor at p of text, counted plainly.
ebm__s_counters Expected(const std::string &t, size_t p) {
  ebm__s_counters c{};
  size_t page_start = 0, line_start = 0;
  for (size_t i = 0; i < p; i++) {
    if (t[i] == '\f') c.line++, c.page++, c.line_in_page = 0, c.column = 0, page_start = line_start = i + 1;
    else if (t[i] == '\n') c.line++, c.line_in_page++, c.column = 0, line_start = i + 1;
    else c.column++;
  }
  for (size_t i = page_start; i < t.size() && t[i] != '\f'; i++) c.page_length += t[i] == '\n';
  for (size_t i = line_start; i < t.size() && t[i] != '\n' && t[i] != '\f'; i++) c.line_length++;
  return c;
}

void ExpectCounters(const ebm__s_counters &want, const char *where) {
  const ebm__s_counters &got = *ebmcnt();
  EXPECT_EQ(got.line, want.line) << where;
  EXPECT_EQ(got.column, want.column) << where;
  EXPECT_EQ(got.page, want.page) << where;
  EXPECT_EQ(got.line_in_page, want.line_in_page) << where;
  EXPECT_EQ(got.page_length, want.page_length) << where;
  EXPECT_EQ(got.line_length, want.line_length) << where;
}

struct FormCase { const char *name, *in, *out; };
class PageForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(PageForm, IsMadeWhenTheBufferIsMade) {
  const FormCase &c = GetParam();
  Text t(c.in);
  ASSERT_NE(t.r, nullptr);
  EXPECT_EQ(t.Window(), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageForm,
                         ::testing::Values(FormCase{"TwoLetters", "ab", "ab\n\f"},
                                           FormCase{"Empty", "", "\n\f"},
                                           FormCase{"EndsWithLineEnd", "ab\n", "ab\n\f"},
                                           FormCase{"EndsWithPageEnd", "ab\n\f", "ab\n\f"},
                                           FormCase{"BareFormFeed", "x\fy", "x\n\fy\n\f"},
                                           FormCase{"PageAfterPage", "x\n\f\f", "x\n\f\f"}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(LineEditBuffer, TwoLettersReadWithTheirLineAndPageEnds) {
  Text t("ab");
  EXPECT_EQ(ebwgel(t.r->edit_buffer), 4);
  std::string got;
  for (int i = 0; i < 4; i++) {
    got += static_cast<char>(ebmmcn());
    ebmmcr();
  }
  EXPECT_EQ(got, "ab\n\f");
  EXPECT_EQ(ebmmcr(), 0);  // the boundary at the end
  Text blank(std::string("a\0b", 3));  // the boundary byte becomes a blank
  EXPECT_EQ(blank.Window(), "a b\n\f");
}

TEST(LineEditBuffer, CountersFollowMovesBothWays) {
  std::string text = "x\ny\n\fsecond page\nline\n\f\fend";
  Text t(text, 16);
  std::string form = t.Window();
  for (int i = 0; i < 3; i++) ebmmcr();
  ExpectCounters({0, 1, 1, 1, 2, 1}, "after x, LF, y");
  std::mt19937 rng(5);
  int64_t p = 3;
  for (int step = 0; step < 400; step++) {
    if (rng() % 2) {
      if (p < static_cast<int64_t>(form.size())) p++;
      ebmmcr();
    } else {
      if (p > 0) p--;
      ebmmcl();
    }
    ASSERT_EQ(ebwgl(t.r->edit_buffer), p);
    ExpectCounters(Expected(form, static_cast<size_t>(p)), ("step " + std::to_string(step)).c_str());
    if (HasFailure()) return;
  }
  ebmgal(0);
  ExpectCounters(Expected(form, 0), "line 0");
  EXPECT_EQ(ebwgl(t.r->edit_buffer), 0);
  ebmgal(3);  // lines: "x", "y", "" (the FF's), "second page", ...
  EXPECT_EQ(ebwgl(t.r->edit_buffer), 5);
  ExpectCounters(Expected(form, 5), "line 3");
  ebmgle();
  EXPECT_EQ(ebmmcn(), '\n');
  ebmglb();
  EXPECT_EQ(ebwgl(t.r->edit_buffer), 5);
  ebmgfe();
  ExpectCounters(Expected(form, form.size()), "end");
}

TEST(LineEditBuffer, EditsKeepCountersAndMarks) {
  Text t("abcdefgh\nnext\n");
  ebmglp(t.r->edit_buffer->start + 5);  // column 5
  int mark = ebmdm();
  ebmgfb();
  for (int i = 0; i < 3; i++) ebmmcr();
  ebmic('\n');  // at column 3
  EXPECT_EQ(t.marks[mark].line, 1);
  EXPECT_EQ(t.marks[mark].column, 2);
  EXPECT_EQ(t.marks[mark].position - 1, 6);
  std::string form = t.Window();
  EXPECT_EQ(form, "abc\ndefgh\nnext\n\f");
  ExpectCounters(Expected(form, 3), "after the LF");
  ebmdc();  // and joined again
  EXPECT_EQ(t.marks[mark].line, 0);
  EXPECT_EQ(t.marks[mark].column, 5);
  ExpectCounters(Expected(t.Window(), 3), "after the join");
  ebmis("XY");
  EXPECT_EQ(t.Window(), "abcXYdefgh\nnext\n\f");
  EXPECT_EQ(t.marks[mark].column, 7);
  ExpectCounters(Expected(t.Window(), 3), "after XY");
  ebmgm(mark);
  EXPECT_EQ(ebmmcn(), 'f');
  char line[32];
  ebmgfb();
  EXPECT_EQ(ebmrcr(line, sizeof line), 10);
  EXPECT_STREQ(line, "abcXYdefgh");
  ExpectCounters(Expected(t.Window(), 11), "after reading the line");
}

TEST(LineEditBuffer, BuffersSwitchWithTheirCounters) {
  Text a("one\ntwo\n");
  for (int i = 0; i < 5; i++) ebmmcr();
  ebm__s_counters at_a = *ebmcnt();
  Text b("other");
  ExpectCounters(Expected("other\n\f", 0), "new buffer");
  ebmmcr();
  ebmnow(a.r);
  ExpectCounters(at_a, "back to a");
  ebmnow(b.r);
  EXPECT_EQ(ebmcnt()->column, 1);
}

TEST(LineEditBuffer, FinishingWritesThePageFormBack) {
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  edcwr(pf, 0, "page\fnext", 9);
  std::vector<unsigned char> buffer(32);
  ASSERT_NE(ebmini(pf, 9, buffer.data(), 32, 0, nullptr, 0, 0, 4), nullptr);
  ebmgfe();
  ebmis("!");
  EXPECT_EQ(ebmfin(), 13);
  EXPECT_EQ(ebm__state.current, nullptr);
  char got[13];
  edcrd(pf, 0, got, 13);
  EXPECT_EQ(std::string(got, 13), "page\n\fnext\n\f!");
  std::vector<unsigned char> big(70000);
  EXPECT_EQ(ebmini(pf, 13, big.data(), 70000, 0, nullptr, 0, 0, 4), nullptr);
  edccla(pf);
  std::fclose(file);
}

}  // namespace
