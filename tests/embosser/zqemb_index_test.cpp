// The Index family through the job engine on a file port: the parameter
// setup of the newer firmware, interline ink blocks, floating-dot pages and
// prepared lines.
#include "embosser/zqemb_driver_index.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::SendLines;
using zqembtest::Shown;

const char kElt[] =
    "\"Index Seq\" { Driver = \"Emb_IndexEmbosserDriver\" CanDoInterpoint IndexZfold\n"
    "  IndexMulti Index20Graphics IndexPagemm InitSequence = \"BT0,DP,LS,CH,BI,LP,TM,MC\"\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Form \"A4_side\" = 117 x 83; SinglePage; 48 x 19; 46 x 19\n"
    "  Form \"A4_FOLIO\" = 165 x 117; DoublePage; 34 x 28; 32 x 27\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Index Plain\" { Driver = \"Emb_IndexEmbosserDriver\" CanDoInterpoint\n"
    "  IndexMulti Index20Graphics\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

class Index : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }
  // A job of the model at that firmware generation.
  FileJob *Job(const char *model, int generation) {
    jobs_.emplace_back(new FileJob(defs, model));
    EXPECT_EQ(0, Emb_Configuration_SetInt(jobs_.back()->c(), EMB_ITEM_IndexModel, generation));
    // One side unless a test asks for both: a model that can do both starts
    // with the switch on.
    EXPECT_EQ(0, Emb_Configuration_SetInt(jobs_.back()->c(), EMB_ITEM_Interpoint, 0));
    return jobs_.back().get();
  }
  Definitions defs{kElt};
  std::vector<std::unique_ptr<FileJob>> jobs_;
};

int Page(Emb_Job__struct *job, int) { return SendLines(job, {"AB"}); }

TEST_F(Index, ParameterSetupAndCopies) {
  const std::string setup = "\x1b" "DBT0,DP1,LS50,CH28,BI2,LP26,TM0,MC3;";
  const std::string page = "\r\nab\r\n\f";  // the top margin, the line, the page end
  // The model's sequence filled from the settings, or "BT0" and the settings.
  for (const char *model : {"Index Seq", "Index Plain"}) {
    FileJob *j = Job(model, 5);
    ASSERT_EQ(0, j->Run(Dim("A4", 28, 25, 1, 2), 1, Page, 3)) << model;
    EXPECT_EQ(Shown(setup + page), Shown(j->Bytes())) << model;  // one copy: the embosser makes three
  }
  // One copy sends no copy count; the model's bare "MC" is left out.
  FileJob *j = Job("Index Seq", 5);
  ASSERT_EQ(0, j->Run(Dim("A4", 28, 25, 1, 2), 1, Page, 1));
  EXPECT_EQ(Shown("\x1b" "DBT0,DP1,LS50,CH28,BI2,LP26,TM0;" + page), Shown(j->Bytes()));
  // The older generations send no setup.
  j = Job("Index Plain", 3);
  ASSERT_EQ(0, j->Run(Dim("A4", 28, 25, 0, 2), 1, Page, 2));
  EXPECT_EQ(Shown("  ab\r\n\f  ab\r\n\f"), Shown(j->Bytes()));
}

TEST_F(Index, PaperSizesOfTheFourthGeneration) {
  struct Case {
    const char *model, *form;
    int cells, interpoint;
    const char *setup;
  } cases[] = {
      // Tenths of an inch: a length ending in 5 is sent 2 shorter.
      {"Index Plain", "11_W", 40, 0, "DBT0,DP1,PW110,PL113,IM0,OM2,TM0,BM0;"},
      {"Index Plain", "A4", 30, 1, "DBT0,DP2,PW83,PL117,IM0,OM4,TM0,BM0;"},
  };
  // Millimetres, snapped to the paper's own size; the model's own sequence
  // (which has no PW or PL keys) replaced by the settings themselves.
  FileJob *mm = Job("Index Seq", 4);
  strcpy(mm->c()->model->InitSequence, "");
  ASSERT_EQ(0, mm->Run(Dim("A4", 30, 25), 1, nullptr));
  EXPECT_EQ(0u, mm->Bytes().find("\x1b" "DBT0,DP1,PW210,PL297,IM0,OM4,TM0,BM0;")) << Shown(mm->Bytes());
  for (const Case &k : cases) {
    FileJob *j = Job(k.model, 4);
    ASSERT_EQ(0, Emb_Configuration_SetInt(j->c(), EMB_ITEM_Interpoint, k.interpoint));
    ASSERT_EQ(0, j->Run(Dim(k.form, k.cells, 25, 0, 0, k.interpoint), 1, nullptr));
    EXPECT_EQ(0u, j->Bytes().find(std::string("\x1b") + k.setup)) << k.form << ": " << Shown(j->Bytes());
  }
}

TEST_F(Index, DuplexCharacters) {
  struct Case {
    int generation;
    const char *form;
    int interpoint, zfold;
    char dp;
  } cases[] = {
      {5, "A4", 0, 0, '1'},       {5, "A4", 1, 0, '2'},       {5, "A4", 0, 1, '5'},
      {5, "A4", 1, 1, '3'},       {5, "A4_side", 1, 0, '6'},  {5, "A4_side", 0, 1, '7'},
      {4, "A4_side", 1, 0, '2'},  {6, "A4_FOLIO", 1, 0, '4'}, {6, "A4_FOLIO", 0, 0, '8'},
      {4, "A4_FOLIO", 0, 0, '4'},
  };
  for (const Case &k : cases) {
    FileJob *j = Job("Index Seq", k.generation);
    strcpy(j->c()->model->InitSequence, "DP");
    ASSERT_EQ(0, Emb_Configuration_SetInt(j->c(), EMB_ITEM_Interpoint, k.interpoint));
    j->c()->SetForZfold = k.zfold;
    ASSERT_EQ(0, j->Run(Dim(k.form, 28, 20, 0, 0, k.interpoint), 1, nullptr));
    EXPECT_EQ(0u, j->Bytes().find(std::string("\x1b" "DDP") + k.dp + ";"))
        << k.generation << " " << k.form << " " << k.interpoint << k.zfold << ": " << Shown(j->Bytes());
  }
  // A folio sheet on the fourth generation: its width in millimetres sets
  // the outer margin, the inner and top margins move by the embosser's own.
  FileJob *j = Job("Index Seq", 4);
  strcpy(j->c()->model->InitSequence, "");
  ASSERT_EQ(0, j->Run(Dim("A4_FOLIO", 30, 25, 0), 1, nullptr));
  EXPECT_EQ(0u, j->Bytes().find("\x1b" "DBT0,DP4,PW420,PL297,IM2,OM3,TM1,BM0;")) << Shown(j->Bytes());
}

TEST_F(Index, InterlineBlocks) {
  FileJob *j = Job("Index Plain", 3);
  ASSERT_EQ(0, Emb_Configuration_SetInt(j->c(), EMB_ITEM_Interline, 1));
  const std::wstring longer(250, L'x');
  ASSERT_EQ(0, j->Run(Dim("A4", 28, 25, 0, 0, 0, 1), 2, [&](Emb_Job__struct *job, int page) {
    if (int rc = SendLines(job, {"AB"})) return rc;
    if (page == 1) {
      if (int rc = Emb_Job_SendInterlinePrint(job, L"abc", 3, 0, 0)) return rc;
      if (int rc = Emb_Job_SendInterlinePrint(job, L"de", 2, 0, 5)) return rc;  // two spaces
      return SendLines(job, {"C"});  // the ink of the line before goes first
    }
    return Emb_Job_SendInterlinePrint(job, longer.c_str(), 250, 0, 0);
  }));
  const std::string want = std::string("ab\r\n") + "\x1b\xc0\x07" + std::string(1, '\0') +
                           "abc  de" + "c\r\n\f" + "ab\r\n" + "\x1b\xc0\xc8" +
                           std::string(1, '\0') + std::string(200, 'x') + "\f";
  EXPECT_EQ(Shown(want), Shown(j->Bytes()));
}

TEST_F(Index, FloatingDotPages) {
  FileJob *j = Job("Index Plain", 6);
  ASSERT_EQ(0, j->Run(Dim("A4", 30, 25), 1, [](Emb_Job__struct *job, int) {
    // Centred: (30 x 600 - 350 - 2 x 600) / 2 = 8225; "b" has dots 1 and 2.
    if (int rc = SendLines(job, {"AB"}, 1, 1)) return rc;
    // A 2.0 mm graphics line at the left: dots 1 and 4 of a full cell.
    if (int rc = SendLines(job, {"="}, 4, 0)) return rc;
    // A picture below them; the entry that does not read ends it.
    const std::string pic = "\x1b" "F;1.00:2.00\r\n3.50:0.25\n-1.00:0.00\n9.00:9.00;";
    int x = -1, y = -1;
    if (int rc = Emb_Job_SendImage(job, pic.data(), int(pic.size()), 0, 2, &x, &y)) return rc;
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    return SendLines(job, {"A"}, 1, 0);
  }, 1, [](int) { return 2; }));
  const std::string bytes = j->Bytes();
  const size_t at = bytes.find("\x1b" "F");
  ASSERT_NE(std::string::npos, at) << Shown(bytes);
  EXPECT_EQ(Shown("\x1b" "F;82.25:0.00\n88.25:0.00\n88.25:2.50"
                  "\n0.00:10.00\n0.00:12.00\n0.00:14.00\n2.00:10.00\n2.00:12.00\n2.00:14.00"
                  "\n1.00:18.00\n3.50:16.25"
                  "\n0.00:36.00;\f"),
            Shown(bytes.substr(at)));
  EXPECT_EQ(Shown("\x1b" "DBT0,DP1,LS50,CH30,BI0,LP25,TM0;"), Shown(bytes.substr(0, at)));
}

TEST_F(Index, FloatingDotsNeverGoLeftOfThePage) {
  struct Case {
    const char *what;
    int cells, interpoint;
    std::string expected;
  } cases[] = {
      // Ten centred cells on thirty: the first dot at 58.25 mm.
      {"centred", 30, 0, ";58.25:0.00\n64.25:0.00"},
      // As wide as the page, right-justified: from the left edge.
      {"full width", 10, 0, ";0.00:0.00\n6.00:0.00"},
      // Asked for the back of the sheet by the caller: no page end.
      {"interpoint", 30, 1, ";58.25:0.00\n64.25:0.00"},
  };
  for (const Case &k : cases) {
    FileJob *j = Job("Index Plain", 6);
    ASSERT_EQ(0, j->Run(Dim("A4", k.cells, 25, 0, 0, k.interpoint), 1, [&](Emb_Job__struct *job, int) {
      return SendLines(job, {"AAAAAAAAAA"}, 1, k.cells == 10 ? 2 : 1);
    }, 1, [](int) { return 2; }));
    const std::string bytes = j->Bytes();
    const size_t at = bytes.find("\x1b" "F");
    ASSERT_NE(std::string::npos, at) << k.what;
    EXPECT_EQ(at + 2, bytes.find(k.expected, at + 2)) << k.what << ": " << Shown(bytes);
    EXPECT_EQ(k.interpoint ? ";" : ";\f", bytes.substr(bytes.size() - (k.interpoint ? 1 : 2))) << k.what;
    EXPECT_EQ(std::string::npos, bytes.find('-')) << k.what;
  }
  // A picture wider than the page, right-justified, starts at the edge too.
  FileJob *j = Job("Index Plain", 6);
  ASSERT_EQ(0, j->Run(Dim("A4", 1, 25), 1, [](Emb_Job__struct *job, int) {
    const std::string pic = "\x1b" "F;10.00:0.00;";
    return Emb_Job_SendImage(job, pic.data(), int(pic.size()), 2, 1, nullptr, nullptr);
  }, 1, [](int) { return 2; }));
  EXPECT_NE(std::string::npos, j->Bytes().find("\x1b" "F;10.00:0.00;\f")) << Shown(j->Bytes());
}

TEST_F(Index, PreparedLinesAndOtherPictures) {
  FileJob *j = Job("Index Plain", 3);
  j->c()->defaults.EndofPage = 1;  // the line end is owed until the next line
  ASSERT_EQ(0, j->Run(Dim("A4", 28, 25), 1, [](Emb_Job__struct *job, int) {
    if (int rc = SendLines(job, {"A", "\x1b" "12"})) return rc;
    // Not a dot list, or not a floating-dot page: sent as it is.
    return Emb_Job_SendImage(job, "\x1b" "F;1.00:1.00", 12, 0, 1, nullptr, nullptr);
  }));
  EXPECT_EQ(Shown("a\r\n\x1b" "12" "\x1b" "F;1.00:1.00\f"), Shown(j->Bytes()));
}

TEST_F(Index, SetupNeedsTheForm) {
  FileJob *j = Job("Index Plain", 5);
  Emb_Job__struct *job = nullptr;
  const s__zqemb_braille_dim dim = Dim("A4", 28, 25);
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, j->c(), nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1,
                              EMB_JOB_EXTRA_PASS, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  strcpy(job->formName, "B5");  // the model has no such form
  EXPECT_EQ(-1, Emb_Job_PassStart(job));
  EXPECT_EQ(-1, Emb_Job_Close(&job));  // a failed job is not finished by its close
  EXPECT_EQ("", j->Bytes());
}

TEST_F(Index, InitTokens) {
  FileJob *j = Job("Index Seq", 5);
  Emb_Job__struct *job = nullptr;
  const s__zqemb_braille_dim dim = Dim("A4", 28, 25);
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, j->c(), nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1,
                              EMB_JOB_EXTRA_PASS, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  struct Case { const char *sequence, *settings, *want; } cases[] = {
      {"XY,DP,,MC", "DP1,DP2,MC1", "\x1b" "DXY,DP2;"},  // the last setting of a key
      {"MC1,MC", "MC2", "\x1b" "DMC2;"},                 // a key filled in is sent
      {"MC", "", ""},                                    // nothing to send
  };
  std::string want;
  for (const Case &k : cases) {
    strcpy(j->c()->model->InitSequence, k.sequence);
    EXPECT_EQ(0, Emb_Job_WriteIndexInit(job, k.settings, 1)) << k.sequence;
    want += k.want;
  }
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ(Shown(want), Shown(j->Bytes()));
}

}  // namespace
