// Whole jobs of each driver family against their saved byte streams: both
// sides of the paper, page and line ends, the user's start and end texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/zqchi.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::Golden;
using zqembtest::SendLines;
using zqembtest::Shown;

const char kElt[] =
    "\"Index\" { Driver = \"Emb_IndexEmbosserDriver\" CanDoInterpoint IndexMulti Index20Graphics\n"
    "  IndexVersions = IV - IV IndexPagemm\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Braillo\" { Driver = \"Emb_BrailloEmbosserDriver\" SubModel = 7 CanDoInterpoint\n"
    "  BrailloVGapGraphics BrailloHGapGraphics\n"
    "  Form \"11_D\" = 170 x 110; DoublePage; 34 x 26; 32 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Enabling\" { Driver = \"Emb_EnablingEmbosserDriver\" CanDoInterpoint ETMediumResGraphics\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 40 x 27; 40 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Gemini\" { Driver = \"Emb_Gemini_EmbosserDriver\" SubModel = 0 CanDoInterpoint Interline\n"
    "  Form \"11_GEM\" = 100 x 110; SinglePage; BrailleOnly = 38 x 26; 38 x 25; Interline = 32 x 13; 32 x 12\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

// Three pages: two lines, a graphics line, and ink under the first line.
int Document(Emb_Job__struct *job, int page) {
  const std::string first = "PAGE" + std::to_string(page);
  if (int rc = SendLines(job, {first, "AB CD"})) return rc;
  if (page == 2) {
    if (int rc = SendLines(job, {"=="}, 4)) return rc;
  }
  return page == 1 && job->interlineMode ? Emb_Job_SendInterlinePrint(job, L"Page one", 8, 0, 0) : 0;
}

TEST(FamilyJobs, MatchTheirSavedBytes) {
  Definitions defs{kElt};
  ASSERT_EQ(0, defs.rc) << defs.line;
  chiini((zqtest::ResourcesDir() + "chitab.txt").c_str());
  struct Case {
    const char *model, *form, *file;
    int cells, lines, top, binding, interline;
    std::function<void(Emb_Configuration__struct *)> set;
    std::function<int(int)> kind;
  } cases[] = {
      // The fourth generation's setup; line feeds alone; the start text.
      {"Index", "A4", "index.prn", 30, 25, 1, 2, 0,
       [](Emb_Configuration__struct *c) {
         c->defaults.LfUnix = 1;
         c->UseCustomSetup = 1;
         strcpy(c->CustomSetupStart, "<esc>W<cr>");
       },
       nullptr},
      // Booklet order with the serial number, and a picture page whose back
      // is a picture page too.
      {"Braillo", "11_D", "braillo.prn", 30, 25, 0, 0, 0,
       [](Emb_Configuration__struct *c) {
         c->defaults.BrailloSerialNo = 1;
         c->UseCustomSetup = 1;
         strcpy(c->CustomSetupEnd, "<esc>Z");
       },
       [](int page) { return page == 3 ? 2 : 1; }},
      // Escape codes, a one-sided graphics page between two-sided ones, and
      // line ends owed until the next line.
      {"Enabling", "11_W", "enabling.prn", 40, 25, 0, 1, 0,
       [](Emb_Configuration__struct *c) {
         c->defaults.ETCAllowEscapeCodes = 1;
         c->defaults.EndofPage = 1;
       },
       [](int page) { return page == 2 ? 2 : 1; }},
      // Ink text lines, the blank back of the last sheet, the pass end.
      {"Gemini", "11_GEM", "gemini.prn", 30, 12, 1, 0, 1,
       [](Emb_Configuration__struct *c) { c->defaults.Interline = 0; }, nullptr},
  };
  for (const Case &k : cases) {
    FileJob j(defs, k.model);
    ASSERT_EQ(0, Emb_Configuration_SetInt(j.c(), EMB_ITEM_Interpoint, 1));
    k.set(j.c());
    ASSERT_EQ(0, j.Run(Dim(k.form, k.cells, k.lines, k.top, k.binding, 1, k.interline), 3, Document,
                       1, k.kind))
        << k.model;
    EXPECT_EQ(Shown(Golden(std::string("families/") + k.file)), Shown(j.Bytes())) << k.model;
  }
}

}  // namespace
