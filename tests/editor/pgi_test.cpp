// Tests of the formatter's handle and page records.
#include "editor/pgi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

#include "core/zqedc.h"
#include "core/zqpid.h"
#include "tests/support/zqtest.h"

namespace {

const char *g_initial_start = "";

void LookupInitial(zqc_style *r, void *, const char *name, int which, char **) {
  std::memset(r, 0, sizeof *r);
  if (std::strcmp(name, "initial") != 0) return;
  r->name = "initial";
  r->start = g_initial_start;
  r->end = "";
  r->selected = which ? r->end : r->start;
}

TEST(PageRecord, ZeroRowsOrCellsMakeOneByOne) {
  pgih *p = pgiini(nullptr, 0, 0, 0, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1, p->rows);
  EXPECT_EQ(1, p->cells_per_line);
  EXPECT_EQ(1, p->alloc_rows);
  EXPECT_EQ(1, p->alloc_cells);
  EXPECT_EQ(-1, p->state.pos);
  EXPECT_EQ(0, p->formatted);
  EXPECT_EQ(PGI_NO_SOURCE, p->cell_offsets[1][0]);  // the scratch line has offsets too
  pgifin(p);
  pgifin(nullptr);
}

TEST(PageRecord, AllocationIsTheLargerOfSizeAndRequest) {
  pgih *p = pgiini(nullptr, 25, 40, 30, 20);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(30, p->alloc_rows);
  EXPECT_EQ(40, p->alloc_cells);
  pgifin(p);
}

TEST(Handle, MissingHandleFreesNothing) { EXPECT_EQ(nullptr, pgigfi(nullptr)); }

TEST(Handle, HandsTheHyphenationTableBack) {
  auto *table = reinterpret_cast<pghtab *>(0x1234);
  pgigh *h = pgigin(nullptr, nullptr, LookupInitial, nullptr, nullptr, nullptr, table, 0);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(table, pgigfi(h));
}

TEST(Handle, OpensAndClosesItsScratchStore) {
  zqtest::TempDir dir;
  std::string old_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  pidh namer{};
  ASSERT_EQ(PID_OK, pidini(&namer, "zor"));
  edcpid(&namer);
  pgigh *h = pgigin(nullptr, nullptr, LookupInitial, nullptr, nullptr, nullptr, nullptr, 1);
  ASSERT_NE(nullptr, h);
  ASSERT_NE(nullptr, h->scratch_store);
  EXPECT_EQ(0, edcwr(h->scratch_store, 0, "abc", 3));
  pgigfi(h);
  EXPECT_TRUE(std::filesystem::is_empty(namer.folder));  // the temporary file went with it
  edcpid(nullptr);
  // Without a namer the handle is made, without a store.
  pgigh *bare = pgigin(nullptr, nullptr, LookupInitial, nullptr, nullptr, nullptr, nullptr, 1);
  ASSERT_NE(nullptr, bare);
  EXPECT_EQ(nullptr, bare->scratch_store);
  pgigfi(bare);
  if (old_tmp.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", old_tmp.c_str(), 1);
}

TEST(InitialState, InitialStyleWithoutStartCodesStartsOutsideIt) {
  pgigh *h = pgigin(nullptr, nullptr, LookupInitial, nullptr, nullptr, nullptr, nullptr, 0);
  pgigis(h);
  pgih *p = pgiini(h, 25, 40, 0, 0);
  g_initial_start = "";
  pgiins(p);
  EXPECT_EQ(-1, p->state.pos_sub);
  g_initial_start = "\x1Cp\x1F";
  pgiins(p);
  EXPECT_EQ(0, p->state.pos_sub);
  EXPECT_EQ(0, p->state.pos);
  // The first page's numbering and tab stops.
  EXPECT_EQ(1, p->state.page_number);
  EXPECT_EQ(2, p->state.first_numbered_page);
  EXPECT_EQ(0, std::memcmp("JABCDEFGHI", p->state.digit_letters, 10));
  EXPECT_EQ(3, p->state.tabs[0].col);
  EXPECT_EQ(17, p->state.tabs[7].col);
  EXPECT_EQ(160, p->state.tabs[8].col);
  EXPECT_EQ('R', p->state.tabs[8].align);
  EXPECT_EQ(2, p->state.bottom_b.count);
  EXPECT_EQ(3, p->state.para_indent_cur);
  pgifin(p);
  pgigfi(h);
}

}  // namespace
