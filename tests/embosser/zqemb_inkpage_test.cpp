// The BMP and DotnPrint families through the job engine on a file port: the
// set-up of each paper, ink placed above the braille, page framing and ends.
#include "embosser/zqemb_driver_bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/embosser/zqemb_filejob.h"

namespace {

using zqembtest::Dims;
using zqembtest::Document;
using zqembtest::ExpectGolden;
using zqembtest::Ink;

const char kElt[] =
    "\"BMP\" { Driver = \"Emb_BMP_EmbosserDriver\" Interline\n"
    "  Form \"11_N\" = 85 x 110; SinglePage; BrailleOnly = 32 x 22; 32 x 22; Interline = 32 x 22; 32 x 11\n"
    "  Form \"10_N\" = 85 x 100; SinglePage; BrailleOnly = 32 x 22; 32 x 22; Interline = 32 x 22; 32 x 10\n"
    "  Form \"12_N\" = 85 x 120; SinglePage; BrailleOnly = 32 x 22; 32 x 22; Interline = 32 x 22; 32 x 11\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"DotnPrint\" { Driver = \"Emb_DotnPrint_EmbosserDriver\" Interline\n"
    "  Form \"11_W\" = 110 x 110; SinglePage; BrailleOnly = 40 x 20; 40 x 20; Interline = 40 x 20; 40 x 10\n"
    "  Form \"12_W\" = 110 x 120; SinglePage; BrailleOnly = 40 x 20; 40 x 20; Interline = 40 x 20; 40 x 10\n"
    "  Form \"A4\" = 83 x 117; SinglePage; BrailleOnly = 34 x 20; 34 x 20; Interline = 34 x 20; 34 x 10\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

const std::string kBmpSetup11("\x1b\x1b\x55\x1b\x1b\x4c\x31\x1b\x1b\x4c\x32\x1b\x1b\x50\x35", 15);
const std::string kBmpSetup10("\x1b\x1b\x55\x1b\x1b\x4c\x30\x1b\x1b\x4c\x32\x1b\x1b\x50\x33", 15);
const std::string kBmpFirstPage(
    "\x1c\x2e\x1b\x20\x07\x1b\x6c\x05\x1b\x51\x35\x1b\x20\x00\x1c\x53\x04\x09\x1c\x26\x1c\x2e", 22);

std::string Rows(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "\r\n";
  return s;
}

// A port that fails on a line end (and drops everything).
int RefuseLineEnds(Emb_Job__struct *, void *, const unsigned char *bytes, int length) {
  for (int i = 0; i < length; i++)
    if (bytes[i] == '\r') return -5;
  return 0;
}

class InkPage : public zqembtest::FileJobTest {
 protected:
  InkPage() : FileJobTest(kElt) {}
};

}  // namespace

TEST_F(InkPage, BmpInterlinePages) {
  Emb_Configuration__struct *c = File("BMP", "bmp.prn");
  const Document doc = {
      {{"AB", "CD"}, {{0, 2, L"one"}, {0, 10, L"two"}, {2, 0, L"caf\u00e9"}}},
      {{"EF"}, {}},
  };
  const std::string got = Run(c, Dims("11_N", 22, 32, 0, 1), doc);
  ExpectGolden("bmp_interline_11in.expected.prn", got);

  // The set-up once, then the first page framed by 02 and 03, the ink of
  // its cells 2 and 10 after 4 and 20 spaces, the ink two rows down after
  // two line ends, all 22 braille rows.
  std::string want = kBmpSetup11 + "\x02" + kBmpFirstPage + "    one" + std::string(20, ' ') +
                     "two" + "\r\n\r\n" + "caf\xe9" + "\r\n\x01" + "ab\r\ncd\r\n" + Rows(20) +
                     "\x03";
  // A later page: a form feed after 02, and without ink still 01 and 03.
  want += std::string("\x02\x0c") + "\r\n\x01" + "ef\r\n" + Rows(21) + "\x03";
  EXPECT_EQ(want, got) << zqembtest::FirstDifference(want, got);
}

TEST_F(InkPage, BmpPaperModesAndSides) {
  struct Case {
    const char *name, *form;
    int interline, interpointItem, interpoint, pages;
    std::string want;
  };
  const std::string page = "ab\r\n" + Rows(21);
  const Case cases[] = {
      {"TenInch", "10_N", 1, 0, 0, 1,
       kBmpSetup10 + "\x02" + kBmpFirstPage + "ink\r\n\x01" + page + "\x03"},
      // Without interline print no set-up, no framing and no ink.
      {"BrailleOnly", "12_N", 0, 0, 0, 2, page + "\x0c" + page},
      {"InterlineTwo", "11_N", 2, 0, 0, 1, page},
      // An embosser set for both sides by hand skips the back of each sheet.
      {"SidesSetByHand", "11_N", 0, 1, 0, 2, page + "\x0c\x0c" + page},
      // Both sides: the back of the last sheet is a blank page, and the
      // back page's margin is measured from the right edge.
      {"Interpoint", "11_N", 0, 1, 1, 1, page + "\x0c" + Rows(22)},
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File("BMP", "mode" + std::to_string(++n) + ".prn");
    ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, k.interpointItem));
    Document doc;
    for (int i = 0; i < k.pages; i++) doc.push_back({{"AB"}, {{0, 0, L"ink"}}});
    const std::string got = Run(c, Dims(k.form, 22, 32, k.interpoint, k.interline), doc);
    EXPECT_EQ(k.want, got) << k.name << ": " << zqembtest::FirstDifference(k.want, got);
  }

  // A back page with text: RightMostProg 32 less 30 cells gives 2 spaces.
  Emb_Configuration__struct *c = File("BMP", "back.prn");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 1));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_RightMostProg, 32));
  const std::string got = Run(c, Dims("11_N", 22, 30, 1, 0), {{{"AB"}, {}}, {{"CD"}, {}}});
  EXPECT_EQ(page + "\x0c" + "  cd\r\n" + Rows(21), got);
}

// The top margin's line ends go out with their own page, after its frame and
// form feed: written at the page's start they fed the sheet before it.
TEST_F(InkPage, BmpTopMarginLineEndsFollowTheirPagesFrame) {
  const std::string page = "ab\r\n" + Rows(21);
  struct Case {
    const char *name;
    int interline;
    std::string want;
  } cases[] = {
      {"BrailleOnly", 0, "\r\n\r\n" + page + "\x0c\r\n\r\n" + page},
      {"Interline", 1,
       kBmpSetup11 + "\x02" + kBmpFirstPage + "\r\n\r\nink\r\n\x01" + page + "\x03" + "\x02\x0c" +
           "\r\n\r\nink\r\n\x01" + page + "\x03"},
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File("BMP", "top" + std::to_string(++n) + ".prn");
    const std::string got =
        Run(c, Dims("11_N", 20, 32, 0, k.interline, 2), {{{"AB"}, {{0, 0, L"ink"}}}, {{"AB"}, {{0, 0, L"ink"}}}});
    EXPECT_EQ(k.want, got) << k.name << ": " << zqembtest::FirstDifference(k.want, got);
  }
}

TEST_F(InkPage, BmpRefusesInterlineOnOtherPaper) {
  Emb_Configuration__struct *c = File("BMP", "twelve.prn");
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, Dims("12_N", 22, 32, 0, 1), 1));
  EXPECT_EQ(-1, Emb_Job_PassStart(job));
  Emb_Job_Close(&job);
  EXPECT_EQ("", zqtest::ReadFile(Out("twelve.prn")));
}

TEST_F(InkPage, DotnPrintInterlinePages) {
  Emb_Configuration__struct *c = File("DotnPrint", "dnp.prn");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_UseCustomSetup, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupEnd, "<esc>E"));
  const Document doc = {
      {{"AB", "CD"}, {{0, 10, L"X"}, {0, 0, L"abcde"}, {1, 3, L"y"}}},
      {{"EF"}, {}},
  };
  const std::string got = Run(c, Dims("11_W", 20, 40, 0, 1), doc);
  ExpectGolden("dotnprint_interline_11in.expected.prn", got);
  // Paper, fixed settings and print mode; the ink of cell 10 after one of
  // five characters at cell 0 starts at column 24, after two leading blanks;
  // a row's ink line before its braille; each page ends with a line end and
  // a form feed; the custom end, then 1B 31.
  const std::string want = std::string("\x1b\x62\x31\x1b\x63\x30\x1b\x64\x30\x1b\x61\x34") +
                           "  abcde" + std::string(19, ' ') + "X\r\n" + "ab\r\n" + "  " +
                           std::string(7, ' ') + "y\r\n" + "cd\r\n" + "\r\n\f" + "\r\n" +
                           "ef\r\n" + "\r\n\f" + "\x1b" "E" + "\x1b" "1";
  EXPECT_EQ(want, got) << zqembtest::FirstDifference(want, got);
}

TEST_F(InkPage, DotnPrintPaperAndModes) {
  struct Case {
    const char *name, *form;
    int interline;
    std::string want;
  };
  const std::string page = "ab\r\n\r\n\f";
  const Case cases[] = {
      {"TwelveInchBrailleOnly", "12_W", 0,
       std::string("\x1b\x62\x33\x1b\x63\x30\x1b\x64\x30\x1b\x61\x32") + page + "\x1b" "1"},
      // Interline print 2 sends no set-up and no ink, and still ends the job.
      {"InterlineTwo", "11_W", 2, page + "\x1b" "1"},
      // A length the machine has no setting for sends nothing at the start;
      // the ink of cell 1 goes to column 2, after the two leading blanks.
      {"OtherLength", "A4", 1, "    i\r\n" + page + "\x1b" "1"},
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File("DotnPrint", "dnp" + std::to_string(++n) + ".prn");
    const std::string got = Run(c, Dims(k.form, 20, 34, 0, k.interline), {{{"AB"}, {{0, 1, L"i"}}}});
    EXPECT_EQ(k.want, got) << k.name << ": " << zqembtest::FirstDifference(k.want, got);
  }
}

TEST_F(InkPage, InkOutsideThePageAndLongInk) {
  struct Case { const char *model, *form; int rows, cells; };
  const Case cases[] = {{"BMP", "11_N", 22, 32}, {"DotnPrint", "11_W", 20, 40}};
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File(k.model, std::string(k.model) + "-long.prn");
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, Dims(k.form, k.rows, k.cells, 0, 1), 1));
    ASSERT_EQ(0, Emb_Job_PassStart(job));
    ASSERT_EQ(0, Emb_Job_OpenCopy(job));
    ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, k.rows, 0)) << k.model;
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, 0, k.cells)) << k.model;
    EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, -1, 0)) << k.model;
    EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, L"x", 1, k.rows - 1, k.cells - 1)) << k.model;
    // A text longer than the machine takes is cut, not lost.
    const std::wstring longText(300, L'w');
    EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, longText.c_str(), 300, 0, 0)) << k.model;
    // A graphics line the model cannot emboss leaves no row behind.
    EXPECT_EQ(0, Emb_Job_SendLine(job, "GG", 2, 2, 0)) << k.model;
    EXPECT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0)) << k.model;
    ASSERT_EQ(0, Emb_Job_ClosePage(job));
    ASSERT_EQ(0, Emb_Job_CloseCopy(job));
    ASSERT_EQ(0, Emb_Job_PassEnd(job));
    Emb_Job_Close(&job);
    const std::string got = zqtest::ReadFile(c->PortName);
    EXPECT_NE(std::string::npos, got.find(std::string(EMB_INK_TEXT_MAX, 'w'))) << k.model;
    EXPECT_EQ(std::string::npos, got.find(std::string(EMB_INK_TEXT_MAX + 1, 'w'))) << k.model;
    EXPECT_NE(std::string::npos, got.find("ab\r\n")) << k.model;
    EXPECT_EQ(std::string::npos, got.find("gg")) << k.model;
  }
  EXPECT_EQ(std::string(EMB_INK_TEXT_MAX, 'a'),
            Emb_InkPage_Ansi(std::wstring(250, L'a').c_str(), -1));
  EXPECT_EQ("\xe9t\xe9", Emb_InkPage_Ansi(L"\u00e9t\u00e9", -1));
  EXPECT_EQ("ab", Emb_InkPage_Ansi(L"abc", 2));
}

TEST_F(InkPage, FailedLineEndsAreReported) {
  struct Case { const char *model, *form; int top; };
  // Both page ends write line ends, and so does a page start with a top margin.
  const Case cases[] = {{"BMP", "11_N", 0}, {"BMP", "11_N", 2}, {"DotnPrint", "11_W", 0},
                        {"DotnPrint", "11_W", 2}};
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File(k.model, "fail" + std::to_string(++n) + ".prn");
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, Dims(k.form, 20, 32, 0, 0, k.top), 1));
    ASSERT_EQ(0, Emb_Job_PassStart(job));
    ASSERT_EQ(0, Emb_Job_OpenCopy(job));
    const Emb_Job_Sink port = job->sink;
    // BMP pages write their top margin with the rest of the page, at its
    // close, so only DotnPrint's page start can fail on a line end.
    if (k.top && std::string(k.model) == "DotnPrint") {
      job->sink = RefuseLineEnds;
      EXPECT_EQ(-5, Emb_Job_OpenPage(job, 1)) << k.model;
      job->sink = port;
    }
    ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
    ASSERT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
    job->sink = RefuseLineEnds;
    EXPECT_EQ(-5, Emb_Job_ClosePage(job)) << k.model;
    job->sink = port;
    Emb_Job_Close(&job);
  }
}
