// The contents templates as "tocdef.txt" writes them, the shipped file, the
// entry templates' characters and the build time, without a display.
#include "files/zorTocCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"

namespace {

// The templates of text; the error number and its line into *error, *line.
std::vector<zorTocTemplate> Read(const std::string &text, int *error = nullptr, int *line = nullptr) {
  std::vector<zorTocTemplate> out;
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  std::string copy = text;
  EXPECT_EQ(0, zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size()));
  int at = 0;
  int rc = zorTocReadTemplates(&s, &out, &at);
  if (error) *error = rc;
  if (line) *line = at;
  zqios_stream_destroy(&s);
  return out;
}

TEST(TocTemplates, KeysWithoutCaseBooleansAndTheTextFormOfCodes) {
  int error = -1;
  auto t = Read(
      "First { suspendrefpagenums = TRUE; REMOVEINTERNALNEWLINES = true; CenterTopLevel = true;\n"
      "  NumberTopLevel = false; MultiLevelUseMaxRunover = true; OneLevelRunover = 5; MultiLevelRunover = 3;\n"
      "  OneLevelLeft = 2; MultiLevelLeft = 3; MultiLevelLeftIncrement = 4; OneLevelRight = 7;\n"
      "  MultiLevelRight = 8; GuideDots = Dots_36; Use = both; NumPos = \"Last3\"; EndCodes = \"[pg][l]x\";\n"
      "  CenteredHeading = \"ignored\"; LeftColumnHeading = Chapter; RightColumnHeading = 3; }\n"
      "\"Second one\" { }\n",
      &error);
  EXPECT_EQ(0, error);
  ASSERT_EQ(2u, t.size());
  const ZOR_TOC_OPTIONS &o = t[0].options;
  EXPECT_EQ("First", t[0].name);
  EXPECT_EQ(1, o.SuspendRefPageNums);
  EXPECT_EQ(1, o.RemoveInternalNewlines);
  EXPECT_EQ(1, o.CenterTopLevel);
  EXPECT_EQ(0, o.NumberTopLevel);
  EXPECT_EQ(1, o.MultiLevelUseMaxRunover);
  EXPECT_EQ(5, o.OneLevelRunover);
  EXPECT_EQ(3, o.MultiLevelRunover);
  EXPECT_EQ(2, o.OneLevelLeft);
  EXPECT_EQ(3, o.MultiLevelLeft);
  EXPECT_EQ(4, o.MultiLevelLeftIncrement);
  EXPECT_EQ(7, o.OneLevelRight);
  EXPECT_EQ(8, o.MultiLevelRight);
  EXPECT_EQ('-', o.guideDots);
  EXPECT_EQ(2, o.use);
  EXPECT_STREQ("Last3", o.numberPosition);
  EXPECT_STREQ("\x1Cpg\x1F\x1Cl\x1Fx", o.endCodes);
  // A template without assignments keeps every default.
  const ZOR_TOC_OPTIONS &d = t[1].options;
  EXPECT_EQ("Second one", t[1].name);
  ZOR_TOC_OPTIONS defaults;
  zorTocTemplateDefaults(&defaults);
  EXPECT_EQ(0, std::memcmp(&defaults, &d, sizeof d));
  EXPECT_EQ(1, d.NumberTopLevel);
  EXPECT_EQ(4, d.OneLevelRunover);
  EXPECT_EQ(2, d.MultiLevelRunover);
  EXPECT_EQ(6, d.OneLevelRight);
  EXPECT_EQ('"', d.guideDots);
  EXPECT_EQ(0, d.use);
  EXPECT_EQ(99, d.levelLimit);
  EXPECT_STREQ("", d.numberPosition);
}

TEST(TocTemplates, FaultsNameTheirLineAndKeepTheTemplatesBefore) {
  struct Case {
    const char *text;
    int error, line;
    size_t kept;
  };
  const Case cases[] = {
      {"A { Use = print; }\nB { Use = print;\n  Use = sideways; }\n", ZOR_TOC_READ_SYNTAX, 3, 1},
      {"A { }\nB { NoSuchKey = 1; }", ZOR_TOC_READ_SYNTAX, 2, 1},
      {"A { NumberTopLevel = maybe; }", ZOR_TOC_READ_SYNTAX, 1, 0},
      {"A { OneLevelLeft = \"1\"; }", ZOR_TOC_READ_SYNTAX, 1, 0},
      {"A { OneLevelLeft = 1 }", ZOR_TOC_READ_SYNTAX, 1, 0},
      {"A Use = print; }", ZOR_TOC_READ_SYNTAX, 1, 0},
      {"A { }\nB { Use = print;\n", ZOR_TOC_READ_EOF, 3, 1},
      {"A { NumPos = \"Last3456789\"; }", ZOR_TOC_READ_TOO_LONG, 1, 0},
      {"A { EndCodes = \"unended; }", ZOR_TOC_READ_EOF_QUOTE, 1, 0},
      {"A { }\n\"\" { Use = print; }", ZOR_TOC_READ_SYNTAX, 2, 1},
  };
  for (const Case &c : cases) {
    int error = 0, line = 0;
    auto t = Read(c.text, &error, &line);
    EXPECT_EQ(c.error, error) << c.text;
    EXPECT_EQ(c.line, line) << c.text;
    EXPECT_EQ(c.kept, t.size()) << c.text;
  }
  // End codes longer than the record holds are refused, not cut.
  int error = 0;
  Read("A { EndCodes = \"" + std::string(100, 'x') + "\"; }", &error);
  EXPECT_EQ(ZOR_TOC_READ_TOO_LONG, error);
}

TEST(TocTemplates, TheShippedFileUsesEveryKey) {
  std::string text = zqtest::ReadFile(zqtest::ResourcesDir() + "tocdef.txt");
  ASSERT_FALSE(text.empty());
  int error = -1;
  auto t = Read(text, &error);
  EXPECT_EQ(0, error);
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ("Standard", t[0].name) << "the English default, number 1";
  EXPECT_EQ("Francais", t[1].name) << "the French default, number 2";
  EXPECT_EQ('"', t[0].options.guideDots);
  EXPECT_STREQ("Right", t[0].options.numberPosition);
  EXPECT_STREQ("\x1Cpg\x1F", t[0].options.endCodes);
  EXPECT_STREQ("Last4", t[1].options.numberPosition);
  EXPECT_EQ('\'', t[1].options.guideDots);
  for (const char *key : {"SuspendRefPageNums", "RemoveInternalNewlines", "CenterTopLevel", "NumberTopLevel",
                          "OneLevelRunover", "MultiLevelRunover", "MultiLevelUseMaxRunover", "OneLevelLeft",
                          "MultiLevelLeft", "MultiLevelLeftIncrement", "OneLevelRight", "MultiLevelRight",
                          "GuideDots", "Use", "NumPos", "EndCodes", "CenteredHeading", "LeftColumnHeading",
                          "RightColumnHeading"})
    EXPECT_NE(std::string::npos, text.find(std::string("    ") + key + " =")) << key;
  bool print = false, both = false, dot6 = false, dots36 = false;
  for (const zorTocTemplate &x : t) {
    print |= x.options.use == 1;
    both |= x.options.use == 2;
    dot6 |= x.options.guideDots == ',';
    dots36 |= x.options.guideDots == '-';
  }
  EXPECT_TRUE(print && both && dot6 && dots36);
}

TEST(TocTemplates, EntryTemplatesTurnTheirMarksIntoBytesBeforeFormatting) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
  zorTocString s(L"^%lc^t[tab%dlp~%lc.]", static_cast<wint_t>(L'n'), 38, static_cast<wint_t>(L'"'));
  EXPECT_EQ(std::wstring(L"\x1bn\x1bt\x1ctab38lp~\".\x1f"), s.text());
  const uint32_t *c = s.convert();
  std::vector<uint32_t> got;
  for (; *c; ++c) got.push_back(*c);
  std::vector<uint32_t> want;
  for (wchar_t w : s.text()) want.push_back(w < 32 ? static_cast<uint32_t>(w) : static_cast<uint32_t>(chudi(w)));
  EXPECT_EQ(want, got);
  EXPECT_EQ(27u, got.at(0));
  EXPECT_EQ(0x1Cu, got.at(4));
  // The marks of the format are turned before the arguments go in: an
  // argument's "[" stays.
  zorTocString arg(L"%ls", L"[^]");
  EXPECT_EQ(std::wstring(L"[^]"), arg.text());
}

TEST(TocTemplates, BuildTimeFromTheCompilersTexts) {
  struct Case {
    const char *date, *time;
    int want[6];
  };
  const Case cases[] = {
      {"Mar  7 2024", "09:05:01", {2024, 3, 7, 9, 5, 1}},
      {"dec 31 1999", "23:59:58", {1999, 12, 31, 23, 59, 58}},
      {"Foo 12 2020", "10:11", {2020, 0, 12, 10, 11, 0}},
      {"", "", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    int v[6] = {-1, -1, -1, -1, -1, -1};
    zorGetBuildTime(c.date, c.time, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.want[i], v[i]) << c.date << " " << c.time << " #" << i;
  }
  int year = 0, second = -1;
  zorGetBuildTime("Mar  7 2024", "09:05:01", &year, nullptr, nullptr, nullptr, nullptr, &second);
  EXPECT_EQ(2024, year);
  EXPECT_EQ(1, second);
  int month = 0;
  zorGetBuildTime(nullptr, nullptr, nullptr, &month, nullptr, nullptr, nullptr, nullptr);
  zorGetBuildTime(&year, &month, nullptr, nullptr, nullptr, nullptr);
  EXPECT_GE(year, 2024);
  EXPECT_GE(month, 1);
}

}  // namespace
