// The families that differ from the generic driver at the start (and for
// ThielAdvanced the end) of a job, and the ink pre-pass that stands in for a
// family's page operations while the ink printer prints alone.
#include "embosser/zqemb_driver_openers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "embosser/zqemb_driver.h"
#include "tests/embosser/zqemb_filejob.h"

namespace {

using zqembtest::Dims;
using zqembtest::Document;

const char kElt[] =
    "\"VP\" { Driver = \"Emb_VersapointEmbosserDriver\" VPGraphics\n"
    "  Form \"11_W\" = 110 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 27; 32 x 27 }\n"
    "\"Thiel\" { Driver = \"Emb_ThielEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"11_W\" = 110 x 110; SinglePage; 42 x 25; 40 x 25\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 27; 32 x 27 }\n"
    "\"Thiel One Side\" { Driver = \"Emb_ThielEmbosserDriver\"\n"
    "  Form \"11_W\" = 110 x 110; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Thiel Advanced\" { Driver = \"Emb_ThielAdvancedEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 42 x 28; 32 x 27\n"
    "  Encoding = \"display.cpt\", \"North American English\"\n"
    "  Encoding = \"display.cpt\", \"British\" }\n"
    "\"Ohtsuki\" { Driver = \"Emb_OhtsukiEmbosserDriver\" Interline\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; BrailleOnly = 40 x 27; 40 x 25; Interline = 40 x 13; 40 x 12 }\n"
    "\"Mountbatten\" { Driver = \"Emb_MountbattenEmbosserDriver\" VPGraphics\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25 }\n"
    "\"BMP\" { Driver = \"Emb_BMP_EmbosserDriver\" Interline\n"
    "  Form \"11_N\" = 85 x 110; SinglePage; BrailleOnly = 32 x 22; 32 x 22; Interline = 32 x 22; 32 x 11 }\n";

const std::string kPage = "ab\r\n\f";

class Openers : public zqembtest::FileJobTest {
 protected:
  Openers() : FileJobTest(kElt) {}
};

}  // namespace

TEST_F(Openers, StartSequences) {
  struct Case {
    const char *name, *model, *form;
    int interpoint, interline;
    const char *custom;  // CustomSetupStart with UseCustomSetup on; null: off
    std::string want;
  };
  const Case cases[] = {
      {"VersapointWholeInches", "VP", "11_W", 0, 0, nullptr, "\x1b" "D11\x1b" "C25\x1b" "l00" + kPage},
      // 11.7 inches is no whole number: the custom set-up alone.
      {"VersapointA4", "VP", "A4", 0, 0, "<esc>X", "\x1bX" + kPage},
      {"ThielOneSide", "Thiel", "11_W", 0, 0, nullptr,
       "\x1b(\x1bP\x1b/1\x1b*\x1b" "3\x1b.;\x1b" "0X\x1b" "1I" + kPage},
      {"ThielBothSides", "Thiel", "11_W", 1, 0, "<esc>Z",
       "\x1b(\x1bQ\x1b/1\x1b*\x1b" "3\x1b.;\x1b" "0X\x1b" "1I\x1bZ" + kPage + "  \r\n\f"},
      {"ThielWithoutSides", "Thiel One Side", "11_W", 0, 0, nullptr,
       "\x1b(\x1b/1\x1b*\x1b" "3\x1b.;\x1b" "0X\x1b" "1I" + kPage},
      {"ThielA4", "Thiel", "A4", 0, 0, "<esc>Z", "\x1bZ" + kPage},
      {"OhtsukiInterline", "Ohtsuki", "11_W", 0, 1, nullptr, "\x1b" "B" + kPage},
      {"OhtsukiBraille", "Ohtsuki", "11_W", 0, 0, "<esc>Z", "\x1b" "O\x1bZ" + kPage},
      {"MountbattenNothing", "Mountbatten", "11_W", 0, 0, "<esc>Z", kPage},
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = File(k.model, "open" + std::to_string(++n) + ".prn");
    ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, k.interpoint));
    if (k.custom) {
      ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_UseCustomSetup, 1));
      ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupStart, k.custom));
    }
    const std::string got = Run(c, Dims(k.form, 25, 40, k.interpoint, k.interline), {{{"AB"}, {}}});
    EXPECT_EQ(k.want, got) << k.name << ": " << zqembtest::FirstDifference(k.want, got);
  }
}

// The Thiel width byte is "0" plus the cells: the widest line it can state
// goes out as 0xFF; a wider one fails the start, never wraps to a narrow width.
TEST_F(Openers, ThielWidthsBeyondItsByteFailTheStart) {
  Emb_Configuration__struct *c = File("Thiel One Side", "wide.prn");
  EXPECT_EQ("\x1b(\x1b/1\x1b*\x1b" "3\x1b.;\x1b" "0\xff\x1b" "1I" + kPage,
            Run(c, Dims("11_W", 25, 207), {{{"AB"}, {}}}));
  c = File("Thiel One Side", "wider.prn");
  int rc = 0;
  EXPECT_EQ("", Run(c, Dims("11_W", 25, 300), {{{"AB"}, {}}}, &rc));
  EXPECT_EQ(EINVAL, rc);
}

TEST_F(Openers, MissingFormFailsTheStart) {
  for (const char *model : {"VP", "Thiel", "Thiel Advanced"}) {
    Emb_Configuration__struct *c = File(model, std::string(model) + "-noform.prn");
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, Dims("A4", 25, 32), 1));
    // The model's form list changes under the job: the slot finds no form.
    strcpy(job->formName, "XX");
    EXPECT_EQ(-1, Emb_Job_PassStart(job)) << model;
    Emb_Job_Close(&job);
  }
}

TEST_F(Openers, MountbattenMarksEachGraphicsChange) {
  Emb_Configuration__struct *c = File("Mountbatten", "graphics.prn");
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, Dims("11_W", 25, 40), 1));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  ASSERT_EQ(0, Emb_Job_OpenPage(job, 3));
  ASSERT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
  ASSERT_EQ(0, Emb_Job_SendLine(job, "GG", 2, 2, 0));
  ASSERT_EQ(0, Emb_Job_SendLine(job, "GG", 2, 4, 0));
  ASSERT_EQ(0, Emb_Job_SendLine(job, "CD", 2, 1, 0));
  ASSERT_EQ(0, Emb_Job_ClosePage(job));
  ASSERT_EQ(0, Emb_Job_CloseCopy(job));
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  Emb_Job_Close(&job);
  EXPECT_EQ("ab\r\n{GF}gg\r\n{GF}gg\r\n{GF}cd\r\n\f", zqtest::ReadFile(c->PortName));
}

TEST_F(Openers, ThielAdvancedPlacesTheMarginsItself) {
  Emb_Configuration__struct *c = File("Thiel Advanced", "advanced.prn");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 0));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_UseCustomSetup, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupStart, "<esc>S"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupEnd, "<esc>E"));
  // Left margin 10 and top margin 6: the gutter and top margin are clamped
  // to 8 and 20; the right margin is 42 - 10 - 30.
  const std::string got = Run(c, Dims("A4", 20, 30, 0, 0, 6, 10), {{{"AB"}, {}}});
  const std::string want =
      "\x1b~PB6\n\x1b~TS4\n\x1b~LP11\n\x1b~AP42\n\x1b~CI1\n\x1b~EN8\n\x1b~LF0\n\x1b~MS20\n"
      "\x1b~MI0\n\x1b~MZ0\n\x1b~MD2\n\x1b~TP\n\x1b~IL1\n" "\x1bS" "ab\r\n\f" "\x1b" "E\x1b~T\n";
  EXPECT_EQ(want, got) << zqembtest::FirstDifference(want, got);

  // Another code page, both sides: character set 1 and three embossing sides.
  c = File("Thiel Advanced", "advanced2.prn");
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CodePageTableSection, "British"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 1));
  const std::string two = Run(c, Dims("A4", 20, 32, 1, 0, 0, 0), {{{"AB"}, {}}});
  EXPECT_NE(std::string::npos, two.find("\x1b~TS1\n")) << two;
  EXPECT_NE(std::string::npos, two.find("\x1b~CI3\n")) << two;
  EXPECT_NE(std::string::npos, two.find("\x1b~MS0\n\x1b~MI0\n\x1b~MZ0\n\x1b~MD10\n")) << two;
}

namespace {

// A print server whose one queue takes the ink pre-pass's drawing context.
int g_documents = 0;
const Emb_PrintServer kInkServer = {
    [](std::vector<std::string> *names) {
      *names = {"Ink"};
      return true;
    },
    [](const char *) { return true; },
    [](const char *, const char *, const char *, bool) { return true; },
    [](const char *, const wchar_t *, bool, int, int, bool) -> void * { return &g_documents; },
    [](void *, bool) {},
};

std::string g_seen;
int Collect(Emb_Job__struct *, void *, const unsigned char *bytes, int length) {
  g_seen.append(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
  return 0;
}

}  // namespace

TEST_F(Openers, InkPrePassSendsNoBraille) {
  Emb_SetPrintServer(&kInkServer);
  Emb_Configuration__struct *c = File("BMP", "ink.prn");
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_TranSendInkPrinter, "Ink"));
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, Dims("11_N", 22, 32, 0, 1), 1, EMB_JOB_INK_PREPASS | 4));
  ASSERT_EQ(2, Emb_Job_GetPassCount(job));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  // Whatever the page operations of this pass wrote would be seen here.
  g_seen.clear();
  job->sink = Collect;
  EXPECT_EQ(0, Emb_Job_OpenCopy(job));
  EXPECT_EQ(0, Emb_Job_OpenPage(job, 1));
  EXPECT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
  EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, L"ink", 3, 0, 0));
  EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, L"far", 3, 99, 99));  // not even checked
  EXPECT_EQ(0, Emb_Job_ClosePage(job));
  EXPECT_EQ(0, Emb_Job_CloseCopy(job));
  EXPECT_EQ("", g_seen);
  job->sink = nullptr;
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  // The braille pass on the embosser: its set-up, then the page.
  EXPECT_EQ(0, zqembtest::Emboss(job, {{{"AB"}, {{0, 0, L"ink"}}}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  Emb_SetPrintServer(nullptr);
  const std::string got = zqtest::ReadFile(c->PortName);
  EXPECT_EQ(0u, got.find("\x1b\x1b\x55")) << got;
  EXPECT_NE(std::string::npos, got.find("ink\r\n\x01" "ab\r\n")) << got;
}
