// String lists: ordering, positions, splicing, and the binary list form.
#include "core/zqslistr.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "core/zqmem.h"
#include "tests/support/zqtest.h"

namespace {

std::vector<std::string> Strings(const s_zq_slistr_sl_def *list) {
  std::vector<std::string> out;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    out.push_back(zq_xvtr_slist_get(list, e, nullptr));
  return out;
}

std::vector<std::wstring> WideStrings(const s_zq_slistr_sl_def *list) {
  std::vector<std::wstring> out;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    out.push_back(zq_xvtr_swlist_get(list, e, nullptr));
  return out;
}

using V = std::vector<std::string>;

struct List {  // a caller-owned record that is always emptied
  s_zq_slistr_sl_def rec;
  explicit List(int flags = 0, bool wide = false) {
    wide ? zq_xvtr_swlist_init(&rec, flags) : zq_xvtr_slist_init(&rec, flags);
  }
  ~List() { zq_xvtr_slist_destroy(&rec); }
  s_zq_slistr_sl_def *operator&() { return &rec; }
};

TEST(StringList, InitWritesTagAndFlags) {
  s_zq_slistr_sl_def rec;
  memset(&rec, 0x55, sizeof rec);
  ASSERT_EQ(zq_xvtr_slist_init(&rec, 2), &rec);
  EXPECT_EQ(0, memcmp(rec.tag, "\xFFSLIST\xFF", 7));
  EXPECT_EQ(rec.flags, 2);
  EXPECT_EQ(rec.count, 0);
  EXPECT_EQ(rec.first, nullptr);
  zq_xvtr_swlist_init(&rec, 0);
  EXPECT_EQ(0, memcmp(rec.tag, "\xFFWLIST\xFF", 7));
  EXPECT_EQ(zq_xvtr_slist_init(nullptr, 0), nullptr);
  EXPECT_EQ(zq_xvtr_slist_count(nullptr), 0);
  EXPECT_EQ(zq_xvtr_slist_get_first(nullptr), nullptr);
}

// What a caller found stays valid while the generation stays: every change
// of elements gives a number no list has had, a data word changes nothing.
TEST(StringList, GenerationMovesWithTheElementsOnly) {
  s_zq_slistr_sl_def a, b;
  zq_xvtr_slist_init(&a, 8);
  zq_xvtr_slist_init(&b, 8);
  std::vector<uint64_t> seen = {zq_xvtr_slist_generation(&a), zq_xvtr_slist_generation(&b)};
  auto changed = [&](const s_zq_slistr_sl_def &list) {
    uint64_t g = zq_xvtr_slist_generation(&list);
    for (uint64_t old : seen)
      if (old == g) return false;
    seen.push_back(g);
    return true;
  };
  EXPECT_NE(seen[0], seen[1]);
  ASSERT_TRUE(zq_xvtr_slist_add_at_pos(&a, 0, "one", 1));
  EXPECT_TRUE(changed(a));
  const uint64_t before = zq_xvtr_slist_generation(&a);
  zq_xvtr_slist_elt_data_set(&a, zq_xvtr_slist_get_first(&a), 5);
  EXPECT_EQ(zq_xvtr_slist_generation(&a), before);
  ASSERT_TRUE(zq_xvtr_slist_add_at_pos(&b, 0, "two", 2));
  EXPECT_TRUE(changed(b));
  ASSERT_EQ(zq_xvtr_slist_splice(&a, nullptr, &b), 1);
  EXPECT_TRUE(changed(a));
  EXPECT_TRUE(changed(b));
  zq_xvtr_slist_rem(&a, zq_xvtr_slist_get_first(&a));
  EXPECT_TRUE(changed(a));
  zq_xvtr_slist_elt_list_free(&a);
  EXPECT_TRUE(changed(a));
  EXPECT_EQ(zq_xvtr_slist_generation(nullptr), 0u);
  zq_xvtr_slist_destroy(&a);
  zq_xvtr_slist_destroy(&b);
}

TEST(StringList, SortedInsertWithAndWithoutUnique) {
  List unique;
  EXPECT_EQ(zq_xvtr_slist_add_sorted(&unique, "b", 0, 1, 0), 1);
  EXPECT_EQ(zq_xvtr_slist_add_sorted(&unique, "a", 0, 1, 0), 1);
  EXPECT_EQ(zq_xvtr_slist_add_sorted(&unique, "B", 0, 1, 0), 1);  // success, nothing added
  EXPECT_EQ(Strings(&unique), (V{"a", "b"}));
  EXPECT_EQ(zq_xvtr_slist_count(&unique), 2);

  List all;
  for (const char *s : {"b", "a", "B"}) zq_xvtr_slist_add_sorted(&all, s, 0, 0, 0);
  EXPECT_EQ(Strings(&all), (V{"a", "B", "b"}));  // an equal string goes in front

  List exact;
  for (const char *s : {"b", "a", "B"}) zq_xvtr_slist_add_sorted(&exact, s, 0, 1, 1);
  EXPECT_EQ(Strings(&exact), (V{"B", "a", "b"}));

  // Bytes above 127 count as negative and sort before ASCII without case.
  List high;
  for (const char *s : {"a", "\xE9t\xE9"}) zq_xvtr_slist_add_sorted(&high, s, 0, 0, 0);
  EXPECT_EQ(Strings(&high), (V{"\xE9t\xE9", "a"}));
}

TEST(StringList, WideSortedInsertIgnoresCase) {
  List w(0, true);
  for (const wchar_t *s : {L"Zebra", L"\u00e9l\u00e8ve", L"apple", L"ZEBRA"})
    zq_xvtr_swlist_add_sorted(&w, s, 0, 1, 0);
  EXPECT_EQ(WideStrings(&w), (std::vector<std::wstring>{L"apple", L"Zebra", L"\u00e9l\u00e8ve"}));
}

TEST(StringList, PositionsAndFinding) {
  List l;
  for (const char *s : {"a", "b", "c"}) zq_xvtr_slist_add_at_elt(&l, nullptr, s, 0);
  zq_xvtr_slist_add_at_pos(&l, 0, "front", 0);
  zq_xvtr_slist_add_at_pos(&l, 99, "end", 0);
  zq_xvtr_slist_add_at_pos(&l, 2, "mid", 0);
  EXPECT_EQ(Strings(&l), (V{"front", "a", "mid", "b", "c", "end"}));

  zq_xvtr_slist_add_after(&l, zq_xvtr_slist_head(&l), "head", 0);
  zq_xvtr_slist_add_before(&l, zq_xvtr_slist_last(&l), "before-end", 0);
  zq_xvtr_slist_add_before(&l, nullptr, "tail", 0);
  EXPECT_EQ(Strings(&l),
            (V{"head", "front", "a", "mid", "b", "c", "before-end", "end", "tail"}));

  EXPECT_STREQ(zq_xvtr_slist_get_elt(&l, -3, nullptr), "head");
  EXPECT_EQ(zq_slistr_elt_find_index(&l, -1), nullptr);
  EXPECT_STREQ(zq_xvtr_slist_get(&l, zq_slistr_elt_find_index(&l, 3), nullptr), "mid");
  EXPECT_EQ(zq_xvtr_slist_elt_find_index(&l, 9), nullptr);
  EXPECT_EQ(zq_xvtr_slist_get_elt(&l, 9, nullptr), nullptr);

  EXPECT_EQ(zq_xvtr_slist_rem(&l, zq_xvtr_slist_elt_find_index(&l, 3)), 1);
  EXPECT_EQ(zq_xvtr_slist_rem(&l, zq_xvtr_slist_get_first(&l)), 1);
  EXPECT_EQ(Strings(&l), (V{"front", "a", "b", "c", "before-end", "end", "tail"}));
  EXPECT_EQ(zq_xvtr_slist_count(&l), 7);
}

TEST(StringList, DataWordsKeepTheirSign) {
  struct Case { int size; int64_t in, want; };
  const Case cases[] = {
      {0, 77, 0}, {1, -1, -1}, {1, 300, 44}, {2, -2, -2}, {2, 70000, 4464},
      {8, INT64_MIN, INT64_MIN}, {3, 5, 0},  // a size that reserves but keeps nothing
  };
  for (const Case &c : cases) {
    List l(c.size);
    zq_xvtr_slist_add_at_elt(&l, nullptr, "x", c.in);
    int64_t got = 99;
    EXPECT_STREQ(zq_xvtr_slist_get_elt(&l, 0, &got), "x");
    EXPECT_EQ(got, c.want) << "size " << c.size;
    zq_xvtr_slist_elt_data_set(&l, zq_xvtr_slist_get_first(&l), -5);
    zq_xvtr_slist_get_elt(&l, 0, &got);
    EXPECT_EQ(got, c.size == 0 || c.size == 3 ? 0 : -5);
  }
  List w(2, true);
  zq_xvtr_swlist_add_at_pos(&w, 0, L"wide", -300);
  int64_t got = 0;
  EXPECT_STREQ(zq_xvtr_swlist_get_elt(&w, 0, &got), L"wide");
  EXPECT_EQ(got, -300);
}

// Text that happens to begin with a list's tag bytes is stored as text: a
// string from a file must never be taken for a pointer to a list record.
TEST(StringList, TagBytesInAStringAreText) {
  List l;
  std::string fake = std::string("\xFFSLIST\xFF") + "1234567890abcdef";
  EXPECT_EQ(zq_xvtr_slist_add_at_elt(&l, nullptr, fake.c_str(), 0), 1);
  EXPECT_EQ(Strings(&l), (V{fake}));
}

TEST(StringList, SpliceMovesAllElementsAndLeavesSourceUsable) {
  List target, source;
  for (const char *s : {"a", "d"}) zq_xvtr_slist_add_at_elt(&target, nullptr, s, 0);
  for (const char *s : {"b", "c"}) zq_xvtr_slist_add_at_elt(&source, nullptr, s, 0);
  EXPECT_EQ(zq_xvtr_slist_splice(&target, zq_xvtr_slist_get_first(&target), &source), 1);
  EXPECT_EQ(Strings(&target), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(zq_xvtr_slist_count(&target), 4);
  EXPECT_EQ(zq_xvtr_slist_count(&source), 0);
  EXPECT_EQ(zq_xvtr_slist_get_first(&source), nullptr);

  zq_xvtr_slist_add_at_elt(&source, nullptr, "z", 0);  // still usable
  EXPECT_EQ(zq_xvtr_slist_splice(&target, nullptr, &source), 1);
  zq_xvtr_slist_add_at_elt(&source, nullptr, "0", 0);
  EXPECT_EQ(zq_xvtr_slist_splice(&target, zq_xvtr_slist_head(&target), &source), 1);
  EXPECT_EQ(Strings(&target), (V{"0", "a", "b", "c", "d", "z"}));

  List wide(0, true);
  zq_xvtr_swlist_add_at_elt(&wide, nullptr, L"w", 0);
  EXPECT_EQ(zq_xvtr_slist_splice(&target, nullptr, &wide), 0);  // kinds differ
  EXPECT_EQ(zq_xvtr_slist_count(&wide), 1);
  EXPECT_EQ(zq_xvtr_slist_splice(&target, nullptr, &target), 0);
}

TEST(StringList, CloneCopiesDataOnlyWhenSizesAgree) {
  List source(2), same(2), other(1);
  zq_xvtr_slist_add_at_elt(&source, nullptr, "one", 1000);
  zq_xvtr_slist_add_at_elt(&source, nullptr, "two", -2);
  ASSERT_EQ(zq_xvtr_slist_clone(&same, &source), 1);
  ASSERT_EQ(zq_xvtr_slist_clone(&other, &source), 1);
  EXPECT_EQ(Strings(&same), (V{"one", "two"}));
  int64_t d = 0;
  zq_xvtr_slist_get_elt(&same, 0, &d);
  EXPECT_EQ(d, 1000);
  zq_xvtr_slist_get_elt(&other, 1, &d);
  EXPECT_EQ(d, 0);
}

TEST(StringList, DestroyFreesOnlyOwnedRecords) {
  struct Holder { int before; s_zq_slistr_sl_def list; int after; } h{1, {}, 2};
  zq_xvtr_slist_init(&h.list, 0);
  zq_xvtr_slist_add_at_elt(&h.list, nullptr, "x", 0);
  zq_xvtr_slist_destroy(&h.list);  // the sanitizer would see a bad free
  EXPECT_EQ(h.list.count, 0);
  EXPECT_EQ(h.list.first, nullptr);
  EXPECT_EQ(h.before + h.after, 3);
  zq_xvtr_slist_add_at_elt(&h.list, nullptr, "again", 0);
  zq_xvtr_slist_elt_list_free(&h.list);
  EXPECT_EQ(h.list.count, 0);
}

TEST(StringList, NoMemoryLeavesTheListAsItWas) {
  List l;
  zq_xvtr_slist_add_at_elt(&l, nullptr, "a", 0);
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zq_xvtr_slist_add_at_elt(&l, nullptr, "b", 0), 0);
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zq_xvtr_slist_add_sorted(&l, "0", 0, 0, 0), 0);
  EXPECT_EQ(Strings(&l), (V{"a"}));

  List source, target;
  for (const char *s : {"x", "y", "z"}) zq_xvtr_slist_add_at_elt(&source, nullptr, s, 0);
  zqc_alloc_fail_at(3);
  EXPECT_EQ(zq_xvtr_slist_clone(&target, &source), 0);
  EXPECT_EQ(zq_xvtr_slist_count(&target), 0);  // what was copied is freed again

  // Failing each allocation of a read in turn: nothing comes back, and the
  // sanitizer's leak check shows that nothing stays allocated.
  const unsigned char form[] = {0, 3, 0, 0, 0, 6, 0, 0, 'a', 0, 'b', 0, 'c', 0};
  int failures = 0;
  for (long n = 1;; n++) {
    zqc_alloc_fail_at(n);
    s_zq_slistr_sl_def *back = zq_slistr_read_buf(form, sizeof form, 0, nullptr);
    zqc_alloc_fail_at(0);
    if (back) {
      EXPECT_EQ(Strings(back), (V{"a", "b", "c"}));
      zq_xvtr_slist_destroy(back);
      break;
    }
    failures++;
  }
  EXPECT_EQ(failures, 4);  // the record and three elements
  zqc_alloc_fail_at(1);
  wxMemoryOutputStream out;
  EXPECT_EQ(zq_slistr_write_stream(&source, out, 2), 0);
  zqc_alloc_fail_at(0);
}

// ---- The binary form ----

std::string Form(const s_zq_slistr_sl_def *list, int w) {
  wxMemoryOutputStream out;
  EXPECT_EQ(zq_slistr_write_stream(list, out, w), 1);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

TEST(StringListForm, DataWordsAreBigEndian) {
  List l(2);
  zq_xvtr_slist_add_at_elt(&l, nullptr, "Body", -1);
  zq_xvtr_slist_add_at_elt(&l, nullptr, "H1", 300);
  std::string form = Form(&l, 2);
  EXPECT_EQ(form, std::string("\x00\x02\x00\x00\x00\x08\x00\x00\xFF\xFF\x01\x2C"
                              "Body\0H1\0", 20));
  EXPECT_EQ(zq_slistr_filesize(&l, 2), 20u);

  size_t end = 0;
  std::string buf = form + "trailing";
  s_zq_slistr_sl_def *back = zq_slistr_read_buf(
      reinterpret_cast<const unsigned char *>(buf.data()), buf.size(), 2, &end);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(end, 20u);
  EXPECT_EQ(back->flags, ZQ_SLIST_OWNED | 8);
  EXPECT_EQ(Strings(back), (V{"Body", "H1"}));
  int64_t d0 = 0, d1 = 0;
  zq_xvtr_slist_get_elt(back, 0, &d0);
  zq_xvtr_slist_get_elt(back, 1, &d1);
  EXPECT_EQ(d0, -1);
  EXPECT_EQ(d1, 300);
  zq_xvtr_slist_destroy(back);  // owned: frees the record too

  // One byte short of the form.
  EXPECT_EQ(zq_slistr_read_buf(reinterpret_cast<const unsigned char *>(form.data()),
                               form.size() - 1, 2, nullptr),
            nullptr);
}

TEST(StringListForm, EmptyListIsEightZeros) {
  List l;
  std::string form = Form(&l, 2);
  EXPECT_EQ(form, std::string(8, '\0'));
  s_zq_slistr_sl_def *back =
      zq_slistr_read_buf(reinterpret_cast<const unsigned char *>(form.data()), 8, 2, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(zq_xvtr_slist_count(back), 0);
  zq_xvtr_slist_destroy(back);
  EXPECT_EQ(zq_slistr_read_buf(reinterpret_cast<const unsigned char *>(form.data()), 7, 2,
                               nullptr),
            nullptr);
}

TEST(StringListForm, FileRoundTripAndShortFiles) {
  zqtest::TempDir dir;
  List l;
  for (const char *s : {"alpha", "", "gamma"}) zq_xvtr_slist_add_at_elt(&l, nullptr, s, 0);
  std::string path = dir.file("list.bin");
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(zq_slistr_write(&l, f, 0), 1);
  List empty;
  EXPECT_EQ(zq_slistr_write(&empty, f, 0), 1);  // two forms back to back
  fclose(f);

  f = fopen(path.c_str(), "rb");
  s_zq_slistr_sl_def *a = zq_slistr_read(f, 0);
  s_zq_slistr_sl_def *b = zq_slistr_read(f, 0);
  s_zq_slistr_sl_def *c = zq_slistr_read(f, 0);  // nothing left
  fclose(f);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Strings(a), (V{"alpha", "", "gamma"}));
  EXPECT_EQ(zq_xvtr_slist_count(b), 0);
  EXPECT_EQ(c, nullptr);
  zq_xvtr_slist_destroy(a);
  zq_xvtr_slist_destroy(b);

  std::string whole = zqtest::ReadFile(path);
  for (size_t cut : {size_t{5}, size_t{8}, size_t{12}}) {
    ASSERT_TRUE(zqtest::WriteFile(path, whole.substr(0, cut)));
    f = fopen(path.c_str(), "rb");
    EXPECT_EQ(zq_slistr_read(f, 0), nullptr) << "cut at " << cut;
    fclose(f);
  }
}

// A string block that does not hold exactly n terminated strings is damaged.
TEST(StringListForm, BlockMustHoldTheStrings) {
  struct Case { const char *name; std::string form; };
  const Case cases[] = {
      {"unterminated", std::string("\x00\x01\x00\x00\x00\x03\x00\x00" "abc", 11)},
      {"too few", std::string("\x00\x02\x00\x00\x00\x02\x00\x00" "a\0", 10)},
      {"bytes left over", std::string("\x00\x01\x00\x00\x00\x04\x00\x00" "a\0b\0", 12)},
      {"strings but n = 0", std::string("\x00\x00\x00\x00\x00\x02\x00\x00" "a\0", 10)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zq_slistr_read_buf(reinterpret_cast<const unsigned char *>(c.form.data()),
                                 c.form.size(), 0, nullptr),
              nullptr)
        << c.name;
}

TEST(StringListForm, ListTooLargeForTheFormIsRefused) {
  List l;
  std::string big(70000, 'x');
  zq_xvtr_slist_add_at_elt(&l, nullptr, big.c_str(), 0);
  wxMemoryOutputStream out;
  EXPECT_EQ(zq_slistr_write_stream(&l, out, 0), 0);
}

}  // namespace
