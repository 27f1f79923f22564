// The shipped WordPerfect character sets: every code of every set has its
// line, each the Quoricode of the character the listing gives; and the 6.x
// text bytes stand for the same letters as the extended characters they map
// to, as another reader of the format sees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "converters/zqwpf.h"
#include "core/zqchi.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wpgen.h"

namespace {

const int kHighest[12] = {233, 27, 87, 84, 34, 234, 228, 206, 43, 101, 184, 255};

std::string Resources() { return std::getenv("ZINDLE_RESOURCES"); }

// The lines of one set's table.
std::vector<std::string> Table(int set) {
  char name[32];
  std::snprintf(name, sizeof name, "wpset%03d.csm", set);
  std::vector<std::string> lines;
  std::string path = Resources() + name;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return lines;
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_fp(&s, f, ZQIOS_READ_BINARY, 1);
  zqtbl__s_lintbl t;
  zqtbl_lintbl_create(&t, nullptr);
  if (zqtbl_lintbl_activate(&t, &s, "-for csm 1") == 0) {
    for (int code = 0; code <= kHighest[set - 1]; ++code) {
      char line[64];
      if (zqtbl_lintbl_read(&t, line, sizeof line) != 0) break;
      lines.push_back(line);
    }
    if (zqtbl_lintbl_deactivate(&t) != 0) lines.push_back("(no end line)");
  }
  zqtbl_lintbl_destroy(&t);
  zqios_stream_destroy(&s);
  return lines;
}

std::string Quoricode(int unicode) {
  std::string bytes;
  char b;
  for (int i = 0, more = 1; more; ++i) {
    more = chdids(static_cast<unsigned>(chudi(unicode)), i, &b);
    bytes += b;
  }
  return bytes;
}

class WpSets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(chiini((Resources() + "chitab.txt").c_str()), 0); }
};

TEST_F(WpSets, EverySetHasALinePerCodeAndItsEndLine) {
  for (int set = 1; set <= 12; ++set) {
    std::vector<std::string> lines = Table(set);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kHighest[set - 1] + 1)) << "set " << set;
    for (const std::string &l : lines) EXPECT_FALSE(l.empty()) << "set " << set;
  }
}

TEST_F(WpSets, CodesGiveTheQuoricodesOfTheirCharacters) {
  const struct {
    int set, code, unicode;
  } cases[] = {
      {1, 27, 0x00E1},  // a acute
      {1, 23, 0x00DF},  // sharp s
      {4, 28, 0x2019},  // the closing quote the converter pairs
      {4, 0, 0x25CF},   // black circle
      {6, 1, 0x00B1},   // plus-minus
      {8, 1, 0x03B1},   // alpha
      {10, 0, 0x0410},  // Cyrillic A
  };
  for (const auto &c : cases) EXPECT_EQ(Table(c.set)[c.code], Quoricode(c.unicode)) << c.set << "," << c.code;
  // A code with no known character is the unmappable one.
  char b;
  std::string unmappable;
  for (int i = 0, more = 1; more; ++i) {
    more = chdids(ZQCHI_UNMAPPABLE, i, &b);
    unmappable += b;
  }
  EXPECT_EQ(Table(12)[0], unmappable);
}

TEST(WpSixTextBytes, StandForTheLettersTheyMapTo) {
  if (!zqtest::HaveWpd2Text()) GTEST_SKIP() << "wpd2text is not installed";
  zqtest::TempDir dir;
  std::string six, five;
  for (int b = 1; b <= 0x20; ++b) {
    six += static_cast<char>(b);
    six += '\xCC';
    five += std::string("\xC0", 1) + static_cast<char>(wp6_chr_map[b][1]) + static_cast<char>(wp6_chr_map[b][0]) + '\xC0';
    five += '\n';
  }
  auto read = [&](const std::string &name, const std::string &bytes) {
    std::string path = dir.file(name);
    EXPECT_TRUE(zqtest::WriteFile(path, bytes));
    return zqtest::Wpd2Text(path);
  };
  std::string theirs6 = read("six.wpd", zqtest::Wp6Document({}, six));
  std::string theirs5 = read("five.wpd", zqtest::Wp5Document(1, {}, five));
  EXPECT_EQ(theirs6, theirs5);
  EXPECT_EQ(theirs6.substr(0, 3), "\xC3\xA5\n");  // byte 0x01 is a ring a
}

}  // namespace
