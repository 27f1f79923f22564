// Loading ".btb" rule tables: header checks, both value layouts, and damaged
// files refused rather than read as garbage.
#include "engines/zqbte_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/zqtest.h"

namespace {

std::string Compiled(const char *name) {
  std::string b = zqtest::ReadFile(std::string(ZQ_TEST_TABLES) + name);
  EXPECT_FALSE(b.empty()) << name;
  return b;
}

int Load(const std::string &bytes, zqbte__s_table *t) {
  memset(t, 0, sizeof *t);
  return zqbte_table_load(t, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

int LoadCode(const std::string &bytes) {
  zqbte__s_table t;
  int rc = Load(bytes, &t);
  zqbte_table_release(&t);
  return rc;
}

void Put16(std::string *b, size_t at, int v) {
  (*b)[at] = char(v & 0xFF);
  (*b)[at + 1] = char((v >> 8) & 0xFF);
}

// A minimal version-19 file by hand: no groups, Q slots, no patterns, no
// entries; the tail gives the unknown-character mode.
std::string Minimal(int version, int slots, int unknown) {
  std::string b(108, '\0');
  auto i16 = [&](int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
  };
  i16(6727);
  i16(version);
  if (version >= 18) i16(1);
  for (int i = 0; i < 4; ++i) i16(0);  // G T K S
  i16(slots);
  for (int i = 0; i < slots; ++i) i16(0);
  if (version >= 12) {
    i16(0), i16(0), i16(0);  // P R U
    i16(0);                  // start of pattern 0 = end
  }
  i16(0);                    // E
  if (version < 13) i16(0); else i16(0), i16(0);  // B
  b += '\0';                 // default character
  for (int i = 0; i < 6; ++i) i16(0);
  i16(unknown);
  return b;
}

TEST(RuleTable, HeaderChecks) {
  EXPECT_EQ(LoadCode(Minimal(19, 0, 1)), 0);
  std::string b = Minimal(19, 0, 1);
  Put16(&b, 108, 6728);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_MAGIC);
  EXPECT_EQ(LoadCode(Minimal(9, 0, 1)), ZQBTE_E_VERSION);
  EXPECT_EQ(LoadCode(Minimal(20, 0, 1)), ZQBTE_E_VERSION);
  EXPECT_EQ(LoadCode(Minimal(19, 256, 1)), 0);
  EXPECT_EQ(LoadCode(Minimal(19, 257, 1)), ZQBTE_E_SLOTS);
  EXPECT_EQ(LoadCode(Minimal(12, 0, 1)), 0);
  EXPECT_EQ(LoadCode(Minimal(10, 0, 1)), 0);
}

TEST(RuleTable, UnknownModeZeroReadsAsOne) {
  zqbte__s_table t;
  ASSERT_EQ(Load(Minimal(19, 0, 0), &t), 0);
  EXPECT_EQ(t.unknown_mode, 1);
  zqbte_table_release(&t);
  ASSERT_EQ(Load(Minimal(19, 0, 4), &t), 0);
  EXPECT_EQ(t.unknown_mode, 4);
  zqbte_table_release(&t);
}

TEST(RuleTable, MoreStateWordsThanKeptIsRefused) {
  std::string b = Minimal(19, 0, 1);
  Put16(&b, 112, 3);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
  Put16(&b, 112, 0);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
}

TEST(RuleTable, VersionNineteenWithTwoWords) {
  zqbte__s_table t;
  ASSERT_EQ(Load(Compiled("loader.btb"), &t), 0);
  EXPECT_STREQ(t.name, "loader test");
  EXPECT_EQ(t.version, 19);
  EXPECT_EQ(t.words, 2);
  EXPECT_EQ(t.unknown_mode, 4);
  EXPECT_EQ(t.default_line_mode, 5);
  EXPECT_GT(t.patterns, 0);
  ASSERT_GT(t.char_group['a'], 0);
  EXPECT_EQ(t.group_classes[t.char_group['a']], 1u);   // letter is class 0
  EXPECT_EQ(t.group_classes[t.char_group['5']], 2u);   // digit is class 1
  EXPECT_EQ(t.char_group['A'], 0);
  // The condition "!inword" over two words: bit 0 of word 0 must be clear.
  bool found = false;
  for (int i = 1; i <= t.conditions; ++i)
    found |= t.cond_mask[2 * i] == 1 && t.cond_expected[2 * i] == 0 && t.cond_mask[2 * i + 1] == 0;
  EXPECT_TRUE(found);
  zqbte__s_entry x;
  ASSERT_EQ(zqbte_table_entry(&t, t.group_first[t.char_group['a']], &x), 0);
  zqbte_table_release(&t);
}

TEST(RuleTable, VersionTenHasShortValuesAndNoWordField) {
  zqbte__s_table t;
  std::string b = Compiled("loader10.btb");
  ASSERT_GE(b.size(), 114u);
  EXPECT_EQ(b[110], 10);
  ASSERT_EQ(Load(b, &t), 0);
  EXPECT_EQ(t.version, 10);
  EXPECT_EQ(t.words, 1);
  EXPECT_EQ(t.patterns, 0);
  // "if s15" is the i16 mask 0x8000, sign-extended like every value.
  ASSERT_EQ(t.conditions, 1);
  EXPECT_EQ(t.cond_mask[2], 0xFFFFFFFFFFFF8000ull);
  EXPECT_EQ(t.cond_expected[2], 0xFFFFFFFFFFFF8000ull);
  zqbte__s_entry x;
  int e = t.group_first[t.char_group['a']];
  bool found = false;
  for (; e > 0 && e <= t.entries; ++e) {
    ASSERT_EQ(zqbte_table_entry(&t, e, &x), 0);
    if (x.output_len == 1 && x.output[0] == 'Q') {
      found = true;
      EXPECT_EQ(x.consume, 3);
      EXPECT_EQ(x.context_kind, ZQBTE_CTX_CLASS1);
      EXPECT_GT(x.transition, 1);
      break;
    }
  }
  EXPECT_TRUE(found);
  zqbte_table_release(&t);
}

// Every cut of a good file is refused: nothing is read past its end.
TEST(RuleTable, ShortFileIsRefused) {
  for (const char *name : {"loader.btb", "loader10.btb"}) {
    std::string b = Compiled(name);
    ASSERT_EQ(LoadCode(b), 0);
    for (size_t n = 0; n < b.size(); ++n)
      ASSERT_NE(LoadCode(b.substr(0, n)), 0) << name << " cut at " << n;
  }
}

// Indices that point outside their arrays give 5.
TEST(RuleTable, IndicesOutsideTheirArraysAreRefused) {
  const std::string good = Compiled("loader.btb");
  zqbte__s_table t;
  ASSERT_EQ(Load(good, &t), 0);
  const int G = t.groups, E = t.entries;
  zqbte_table_release(&t);
  const size_t groups_at = 108 + 2 + 2 + 2 + 8;  // magic, version, W, counts
  const size_t group_size = 1 + 8 + 2 + 1 + 2;
  const size_t slots_at = groups_at + G * group_size;

  std::string b = good;  // first entry of group 1 beyond the entries
  Put16(&b, groups_at + 12, E + 1);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
  b = good;              // fallback state change beyond the changes
  Put16(&b, groups_at + 9, 999);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
  b = good;              // character 'a' in a group that does not exist
  Put16(&b, slots_at + 2 + 2 * 'a', G + 1);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
  b = good;
  Put16(&b, slots_at + 2 + 2 * 'a', -1);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);

  // A pattern call to a pattern that does not exist.
  const size_t pat_at = slots_at + 2 + 2 * 256;
  b = good;
  int P = (unsigned char)b[pat_at] | ((unsigned char)b[pat_at + 1] << 8);
  int R = (unsigned char)b[pat_at + 2] | ((unsigned char)b[pat_at + 3] << 8);
  int U = (unsigned char)b[pat_at + 4] | ((unsigned char)b[pat_at + 5] << 8);
  size_t prog_at = pat_at + 6 + 2 * (U + 1) + 2 * R;
  bool patched = false;
  for (int i = 0; i < P; ++i)
    if ((unsigned char)b[prog_at + i] == ZQBTE_P_CALL) {
      Put16(&b, prog_at + i + 1, U);
      patched = true;
      break;
    }
  ASSERT_TRUE(patched);
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);

  // An entry offset outside the entry program, and a link past the last entry.
  const size_t entries_at = prog_at + P;
  b = good;
  Put16(&b, entries_at + 6, 0x7FFF);  // offset of entry 1 (i32, low half)
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
  b = good;
  Put16(&b, entries_at + 6 + 4 * E, E + 1);  // link of entry 1
  EXPECT_EQ(LoadCode(b), ZQBTE_E_DAMAGED);
}

}  // namespace
