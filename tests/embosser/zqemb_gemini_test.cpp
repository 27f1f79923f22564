// The Gemini family through the job engine on a file port: the page header
// of each pass, the ink and braille blocks, the ink lines fitted to the
// paper and the page's bounds.
#include "embosser/zqemb_driver_gemini.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/zqchi.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::SendLines;
using zqembtest::Shown;

std::string Model(const char *name, int sub) {
  return std::string("\"") + name + "\" { Driver = \"Emb_Gemini_EmbosserDriver\" SubModel = " +
         std::to_string(sub) + " CanDoInterpoint Interline\n"
         "  Form \"11_GEM\" = 100 x 110; SinglePage; BrailleOnly = 38 x 26; 38 x 25; Interline = 32 x 13; 32 x 12\n"
         "  Encoding = \"display.cpt\", \"North American English\" }\n";
}
const std::string kElt = Model("G0", 0) + Model("G2", 2);

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

class Gemini : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, defs.rc) << "line " << defs.line;
    // The ink printer's characters come through the character tables, which
    // the program's definitions folder holds beside "emb.elt".
    chiini((zqtest::ResourcesDir() + "chitab.txt").c_str());
  }
  FileJob *Job(const char *model, int interpoint = 0) {
    jobs_.emplace_back(new FileJob(defs, model));
    EXPECT_EQ(0, Emb_Configuration_SetInt(jobs_.back()->c(), EMB_ITEM_Interpoint, interpoint));
    return jobs_.back().get();
  }
  Definitions defs{kElt};
  std::vector<std::unique_ptr<FileJob>> jobs_;
};

TEST_F(Gemini, HeaderBlocksAndPasses) {
  FileJob *j = Job("G0");
  ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 12, 0, 0, 0, 1), 2, [](Emb_Job__struct *job, int page) {
    if (int rc = SendLines(job, {"AB"})) return rc;
    return page == 1 ? Emb_Job_SendInterlinePrint(job, L"Hello", 5, 0, 0) : 0;
  }));
  const std::string header =
      B({0x01, 0x18, 0x13, 0x1B, 0x1B, 0x43, 32, 0x1B, 0x1B, 0x48, 0x64, 0x1B, 0x1B, 0x56, 0x6E,
         0x1B, 0x1B, 0x49, 0x02, 0x1B, 0x1B, 0x42, 0x02, 0x1B, 0x1B, 0x4D, 0x02}) +
      B({0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x01, 0x1B, 0x50, 0x1B, 0x6C, 0x0F, 0x1B, 0x51, 0x5A,
         0x1C, 0x53, 0x00, 0x0D});
  const std::string page1 = B({0x02, 0x00, 0x01, 0x07, 0x00}) + "Hello\r\n" +
                            B({0x02, 0x01, 0x01, 0x04}) + "ab\r\n";
  const std::string page2 = "\f" + B({0x02, 0x00, 0x01, 0x02, 0x00}) + "\r\n" +
                            B({0x02, 0x01, 0x01, 0x04}) + "ab\r\n";
  EXPECT_EQ(Shown(header + page1 + page2 + "\x03"), Shown(j->Bytes()));
}

TEST_F(Gemini, HeaderValues) {
  struct Case {
    const char *model;
    int interpoint, interline, passes, customize;
    const char *start;
    std::string want;  // the first 27 bytes, then what follows the header
  } cases[] = {
      // Braille alone, one pass: no ink printer set-up.
      {"G0", 0, 0, 1, 0, nullptr,
       B({0x01, 0x18, 0x00, 0x1B, 0x1B, 0x43, 38, 0x1B, 0x1B, 0x48, 100, 0x1B, 0x1B, 0x56, 110,
          0x1B, 0x1B, 0x49, 0x02, 0x1B, 0x1B, 0x42, 0x02, 0x1B, 0x1B, 0x4D, 0x00, 0x02, 0x01})},
      // Interpoint in one pass; the cells of the second sub-model; the
      // start text counted by the bytes it sends (a "#d" tag is one).
      {"G2", 1, 0, 1, 5, "<#d065>B",
       B({0x01, 0x1A, 0x00, 0x1B, 0x1B, 0x43, 32, 0x1B, 0x1B, 0x48, 100, 0x1B, 0x1B, 0x56, 110,
          0x1B, 0x1B, 0x49, 0x03, 0x1B, 0x1B, 0x42, 0x02, 0x1B, 0x1B, 0x4D, 0x04}) + "AB" +
           B({0x02, 0x01})},
  };
  for (const Case &k : cases) {
    FileJob *j = Job(k.model, k.interpoint);
    j->c()->defaults.Customize = k.customize;
    j->c()->defaults.Interline = 0;
    if (k.start) {
      ASSERT_EQ(0, Emb_Configuration_SetInt(j->c(), EMB_ITEM_UseCustomSetup, 1));
      ASSERT_EQ(0, Emb_Configuration_SetString(j->c(), EMB_ITEM_CustomSetupStart, k.start));
    }
    ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 12, 0, 2, k.interpoint, k.interline), 1,
                        [](Emb_Job__struct *job, int) { return SendLines(job, {"A"}); }));
    EXPECT_EQ(0u, j->Bytes().find(k.want)) << k.model << ": " << Shown(j->Bytes());
  }
}

TEST_F(Gemini, TopMarginsAndCounts) {
  struct Case { int top, prog; std::string ink, braille; } cases[] = {
      {2, 0, B({0x02, 0x00, 0x05, 0x02, 0x00}) + "\r\n" + B({0x02, 0x00}) + "\r\n",
       B({0x02, 0x01, 0x05, 0x02}) + "\r\n" + B({0x02}) + "\r\n"},
      // Below the embosser's own top margin: no blank lines, lower counts.
      {0, 1, B({0x02, 0x00, 0x02}), B({0x02, 0x01, 0x02})},
  };
  for (const Case &k : cases) {
    FileJob *j = Job("G0");
    j->c()->TopProg = k.prog;
    ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 12, k.top, 0, 0, 1), 1, [](Emb_Job__struct *job, int) {
      return SendLines(job, {"A", "", "C"});
    }));
    const std::string lines = B({0x02, 0x00}) + "\r\n" + B({0x02, 0x00}) + "\r\n" +
                              B({0x02, 0x00}) + "\r\n";
    const std::string rows = B({0x03}) + "a\r\n" + B({0x03}) + " \r\n" + B({0x03}) + "c\r\n";
    const std::string bytes = j->Bytes();
    EXPECT_EQ(Shown(k.ink + lines + k.braille + rows + "\x03"), Shown(bytes.substr(46))) << k.top;
  }
}

// The machine's page holds 30 lines: a full page announces as many lines
// as it sends; a 31st line fails the page with the reason, rather than be
// announced and dropped.
TEST_F(Gemini, APageHoldsThirtyLines) {
  const std::vector<std::string> thirty(30, "A");
  FileJob *j = Job("G0");
  ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 40), 1, [&](Emb_Job__struct *job, int) { return SendLines(job, thirty); }));
  std::string rows;
  for (int i = 0; i < 30; i++) rows += B({0x03}) + "a\r\n";
  EXPECT_NE(std::string::npos, j->Bytes().find(B({0x02, 0x01, 30}) + rows + "\x03")) << Shown(j->Bytes());
  FileJob *over = Job("G0");
  std::vector<std::string> more = thirty;
  more.push_back("B");
  EXPECT_EQ(EINVAL, over->Run(Dim("11_GEM", 30, 40), 1, [&](Emb_Job__struct *job, int) { return SendLines(job, more); }));
}

TEST_F(Gemini, InkOutsideThePageIsRefused) {
  FileJob *j = Job("G0");
  ASSERT_EQ(0, j->Run(Dim("11_GEM", 28, 12, 0, 2, 0, 1), 1, [](Emb_Job__struct *job, int) {
    if (int rc = SendLines(job, {"A"})) return rc;
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, 30, 0));
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, 0, 30));  // 30 + the margin of 2
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, -1, 0));
    EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, L"ok", 2, 0, 29));
    return 0;
  }));
  // The page is unharmed: the accepted text at cell 31, 64 characters in.
  const std::string bytes = j->Bytes();
  EXPECT_NE(std::string::npos, bytes.find(B({0x02, 0x00, 0x01, 68, 0x00}) + std::string(64, ' ') + "ok\r\n"))
      << Shown(bytes);
  EXPECT_NE(std::string::npos, bytes.find(B({0x02, 0x01, 0x01, 0x05}) + "  a\r\n")) << Shown(bytes);
}

TEST_F(Gemini, LongInkLinesLoseTheirWidestGapsFirst) {
  struct Ink { int column; std::wstring text; };
  struct Case { const char *what; std::vector<Ink> ink; std::string line; } cases[] = {
      // 1 + 40 spaces + 1 + 9 spaces + 30: six too many for 100 - 25.
      {"widest gap", {{0, L"a"}, {20, L"b"}, {25, std::wstring(30, L'c')}},
       "a" + std::string(34, ' ') + "b" + std::string(9, ' ') + std::string(30, 'c')},
      // Single spaces only: a leading space goes, then the end is cut.
      {"cut", {{0, std::wstring(40, L'x')}, {20, std::wstring(40, L'y')}},
       std::string(40, 'x') + " " + std::string(34, 'y')},
  };
  for (const Case &k : cases) {
    FileJob *j = Job("G0");
    ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 12, 0, 0, 0, 1), 1, [&](Emb_Job__struct *job, int) {
      if (int rc = SendLines(job, {"A"})) return rc;
      for (const Ink &i : k.ink)
        if (int rc = Emb_Job_SendInterlinePrint(job, i.text.c_str(), int(i.text.size()), 0, i.column))
          return rc;
      return 0;
    }));
    const std::string want = B({0x02, 0x00, 0x01, 77, 0x00}) + k.line + "\r\n";
    EXPECT_NE(std::string::npos, j->Bytes().find(want)) << k.what << ": " << Shown(j->Bytes());
  }
}

TEST_F(Gemini, InterpointOrderAndCopies) {
  FileJob *j = Job("G0", 1);
  ASSERT_EQ(0, j->Run(Dim("11_GEM", 30, 12, 0, 0, 1), 3, [](Emb_Job__struct *job, int) {
    return SendLines(job, {"A"});
  }, 2));
  // Three pages and the blank back of the last sheet, in each copy.
  EXPECT_EQ(std::vector<int>({1, 2, 3, 0, 1, 2, 3, 0}), j->order);
  const std::string bytes = j->Bytes();
  EXPECT_EQ(7, std::count(bytes.begin(), bytes.end(), '\f'));
  EXPECT_EQ('\x03', bytes.back());
}

}  // namespace
