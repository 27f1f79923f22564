// The Enabling Technologies family through the job engine on a file port:
// the named start codes, the user's start text that places them, the short
// setup after pictures, the dummy dot-8 byte and the ink printer's form check.
#include "embosser/zqemb_driver_enabling.h"

#include <gtest/gtest.h>

#include <string>

#include "embosser/zqemb_driver.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::SendLines;
using zqembtest::Shown;

const char kElt[] =
    "\"ET\" { Driver = \"Emb_EnablingEmbosserDriver\" CanDoInterpoint TranSend LabellerROM\n"
    "  ETMediumResGraphics Interline\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; BrailleOnly = 40 x 27; 40 x 25; Interline = 40 x 13; 40 x 12\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"ET Fine\" { Driver = \"Emb_EnablingEmbosserDriver\" ETHighResGraphics\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 40 x 27; 40 x 25 }\n";

class Enabling : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }
  FileJob *Job(int interpoint = 0, int codes = 1) {
    jobs_.emplace_back(new FileJob(defs, "ET"));
    Emb_Configuration__struct *c = jobs_.back()->c();
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, interpoint));
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_ETCAllowEscapeCodes, codes));
    return jobs_.back().get();
  }
  void Custom(FileJob *j, const char *start) {
    ASSERT_EQ(0, Emb_Configuration_SetInt(j->c(), EMB_ITEM_UseCustomSetup, 1));
    ASSERT_EQ(0, Emb_Configuration_SetString(j->c(), EMB_ITEM_CustomSetupStart, start));
  }
  Definitions defs{kElt};
  std::vector<std::unique_ptr<FileJob>> jobs_;
};

int Page(Emb_Job__struct *job, int) { return SendLines(job, {"AB"}); }

// The form settings of the 11_W form with 40 cells: 11 inches, 27 lines.
const std::string kForm = "\x1bTK\x1bQ[\x1bLA\x1bRh";

TEST_F(Enabling, WithoutEscapeCodesOnlyTheUsersText) {
  FileJob *j = Job(0, 0);
  Custom(j, "<esc>Z");
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25), 1, Page));
  EXPECT_EQ(Shown("\x1bZab\r\n\f"), Shown(j->Bytes()));
}

TEST_F(Enabling, FullSetupInOrder) {
  struct Case {
    const char *what;
    int interpoint, ink, speaks;
    std::string want;
  } cases[] = {
      {"interpoint, speech off", 1, 0, 0,
       "\x1bg\x1bX@\x1bK@\x1bW@\x1bH@\x1b&@\x1bSA\x1bjA" + kForm + "\x1bi@\x1bX@"},
      // With the ink printer: its modes, and its lines (115 x 100 / 490).
      {"one side, ink, speech on", 0, 1, 1,
       "\x1bg\x1bX@\x1bKA\x1b" "2\x1bW@\x1bH@\x1b&@\x1bS@\x1bjA\x1bs@\x1bTK\x1bQW\x1bLA\x1bRh"
       "\x1biA\x1bXA"},
  };
  for (const Case &k : cases) {
    FileJob *j = Job(k.interpoint);
    Emb_Configuration__struct *c = j->c();
    c->SendSeekTOF = c->ETSpeaksManaged = 1;
    c->ETSpeaksOn = k.speaks;
    if (k.ink) {
      ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_TranSendInkPrinter, "Ink"));
      ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_TranSendFontSize, 1));
    }
    ASSERT_EQ(0, j->Run(Dim("11_W", 40, 12, 0, 0, k.interpoint, k.ink), 1, nullptr));
    EXPECT_EQ(0u, j->Bytes().find(k.want)) << k.what << ": " << Shown(j->Bytes());
  }
}

TEST_F(Enabling, UsersTextPlacesNamedCodes) {
  FileJob *j = Job();
  j->c()->ETSpeaksManaged = 1;
  // "<VoiceOff>" is two codes of the setup; the picture stores the form
  // settings again: neither fails the job, and the first text stays.
  Custom(j, "<esc>Y<FormLength><voiceoff><WordWrap>");
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25), 1, [](Emb_Job__struct *job, int) {
    return Emb_Job_SendImage(job, "P", 1, 0, 1, nullptr, nullptr);
  }));
  // Neither code goes out apart: both stand where the user put them.
  EXPECT_EQ(Shown("\x1bK@\x1bH@\x1b&@\x1bS@\x1bjA\x1bQ[\x1bLA\x1bRh\x1biA"
                  "\x1bY\x1bTK\x1bX@\x1bW@"
                  "P\x1bH@\x1b&@\x1bQ[\x1bLA\x1bRh\x1biA\x1bY\x1bTK\x1bX@\x1bW@\f"),
            Shown(j->Bytes()));
}

TEST_F(Enabling, PicturesRestoreTheForm) {
  FileJob *j = Job();
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25), 1, [](Emb_Job__struct *job, int) {
    int x = -1, y = -1;
    if (int rc = Emb_Job_SendImage(job, "PIC", 3, 0, 2, &x, &y)) return rc;
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    return SendLines(job, {"A"});
  }));
  const std::string bytes = j->Bytes();
  const size_t at = bytes.find("PIC");
  ASSERT_NE(std::string::npos, at) << Shown(bytes);
  EXPECT_EQ(Shown("PIC\x1bW@\x1bH@\x1b&@" + kForm + "\x1biAa\r\n\f"), Shown(bytes.substr(at)));
}

// An interpoint job with a picture page: the picture page goes out one-sided
// by codes only where codes are allowed, ends with its form feed, and turns
// interpoint on again at its own end, so the next page is two-sided.
TEST_F(Enabling, APicturePageOfAnInterpointJobEndsWithItsFormFeed) {
  struct Case {
    int codes;
    std::string pages;  // the bytes from the first page's line on
  } cases[] = {
      {1, "\x1biA\x1bS@\x1b" "1pic\r\n\x1b]\f\x1bi@\x1bSAab\r\n\f"},
      {0, "\x1b" "1pic\r\n\x1b]\fab\r\n\f"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.codes);
    FileJob *j = Job(1, k.codes);
    ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25, 0, 0, 1), 2, [](Emb_Job__struct *job, int page) {
      if (page == 1) return Emb_Job_SendLine(job, "pic", 3, 2, 0);
      return SendLines(job, {"AB"});
    }, 1, [](int page) { return page == 1 ? 2 : 1; }));
    const std::string bytes = j->Bytes();
    const size_t at = bytes.find(k.codes ? "\x1biA\x1bS@" : "\x1b" "1pic");
    ASSERT_NE(std::string::npos, at) << Shown(bytes);
    EXPECT_EQ(Shown(k.pages), Shown(bytes.substr(at, k.pages.size())));
    if (!k.codes) {
      EXPECT_EQ(std::string::npos, bytes.find("\x1bi")) << "no codes: " << Shown(bytes);
      EXPECT_EQ(std::string::npos, bytes.find("\x1bS")) << Shown(bytes);
    }
  }
}

// A model of the fine grid alone (as the Juliet Pro 60 and its kin are)
// enters graphics mode for the 1.6 mm pictures it is offered, and leaves it.
TEST_F(Enabling, AModelOfTheFineGridAloneEntersGraphicsMode) {
  FileJob j(defs, "ET Fine");
  ASSERT_EQ(0, j.Run(Dim("11_W", 40, 25), 1, [](Emb_Job__struct *job, int) {
    if (int rc = Emb_Job_SendLine(job, "pic", 3, 8, 0)) return rc;
    return SendLines(job, {"AB"});
  }, 1, [](int) { return 8; }));
  EXPECT_EQ(Shown("\x1b" "6pic\r\n\x1b]ab\r\n\f"), Shown(j.Bytes()));
}

TEST_F(Enabling, DummyDot8ByCodePage) {
  struct Case { const char *file, *section; std::string byte; } cases[] = {
      {"display.cpt", "North American English", "\x7f"},
      {"DISPLAY.CPT", "italian", "\x7f"},
      {"display.cpt", "Spanish", " "},
      {"display.cpt", "British", ""},
      {"other.cpt", "North American English", ""},
  };
  for (const Case &k : cases) {
    FileJob *j = Job(0, 0);
    ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25), 1, [&](Emb_Job__struct *job, int) {
      strcpy(job->configuration->CodePageTableFile, k.file);
      strcpy(job->configuration->CodePageTableSection, k.section);
      return Emb_Job_Write_DummyDot8(job);
    }));
    EXPECT_EQ(Shown(k.byte + "  \r\n\f"), Shown(j->Bytes())) << k.section;
  }
  // An empty 1.6 mm graphics line ends with it before its line end.
  FileJob *j = Job(0, 0);
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 25), 1, [](Emb_Job__struct *job, int) {
    return Emb_Job_SendLine(job, "", 0, 8, 0);
  }, 1, [](int) { return 2; }));
  EXPECT_EQ(Shown("\x1b" "1 \x7f\r\n\x1b]\f"), Shown(j->Bytes()));
}

TEST_F(Enabling, InkPrinterFormCheck) {
  zqembtest::Config c(&defs.set, defs.Index("ET"), sizeof(s__zqemb_braille_dim));
  Emb_FormValidateSettings_fn check = Emb_Driver_Get_FormValidateSettings(c.c);
  ASSERT_EQ(reinterpret_cast<void *>(Emb_Enable_FormValidateSettings), reinterpret_cast<void *>(check));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_Interpoint, 0));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_Interline, 0));  // the printer's ink alone
  struct Case {
    const char *printer;
    int font, lines, cells, interline, lineFlags, cellFlags;
  } cases[] = {
      // The ink printer's pitch: 115 x 100 / 490 = 23 lines, 40 cells.
      {"Ink", 1, 23, 40, 1, 0, 0},
      {"Ink", 1, 24, 41, EMB_LIM_ALONE, EMB_LIM_ALONE, EMB_LIM_ALONE},
      {"Ink", 0, 28, 40, 1, 0, 0},  // 115 x 100 / 400
      {"Ink", 0, 29, 40, 1, EMB_LIM_ALONE, 0},
      // No printer: the generic check, with the form's interline limits.
      {"", 1, 14, 40, 1, EMB_LIM_ALONE, 0},
      // No interline print asked: the braille limits.
      {"Ink", 1, 27, 40, 0, 0, 0},
  };
  for (const Case &k : cases) {
    ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_TranSendInkPrinter, k.printer));
    ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_TranSendFontSize, k.font));
    s__zqemb_braille_dim dim = Dim("11_w", k.cells, k.lines, 0, 0, 0, k.interline ? 1 : 0);
    int request = -1, lines = -1, cells = -1, formLines = -1, formCells = -1;
    ASSERT_EQ(0, check(c.c, &dim, &request, &lines, &cells, &formLines, &formCells)) << k.lines;
    EXPECT_EQ(k.printer[0] ? 0 : EMB_REQ_INTERLINE, request) << k.lines;
    EXPECT_EQ(k.lineFlags, lines & EMB_LIM_ALONE) << k.printer << " " << k.lines;
    EXPECT_EQ(k.cellFlags, cells & EMB_LIM_ALONE) << k.cells;
    EXPECT_EQ(25, formLines);
    EXPECT_EQ(40, formCells);
  }
  s__zqemb_braille_dim dim = Dim("B5", 40, 20, 0, 0, 0, 1);
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_TranSendInkPrinter, "Ink"));
  EXPECT_EQ(-1, check(c.c, &dim, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
