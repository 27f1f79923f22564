// The Braillo family through the job engine on a file port: sheet headers,
// booklet and signature order, picture pages and separator sheets.
#include "embosser/zqemb_driver_braillo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::SendLines;
using zqembtest::Shown;

std::string Model(const char *name, int sub, const char *extra = "") {
  return std::string("\"") + name + "\" { Driver = \"Emb_BrailloEmbosserDriver\" SubModel = " +
         std::to_string(sub) + " CanDoInterpoint " + extra +
         "\n  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25"
         "\n  Form \"L110\" = 110 x 110; SinglePage; 42 x 26; 40 x 25"
         "\n  Form \"L113\" = 110 x 113; SinglePage; 42 x 26; 40 x 25"
         "\n  Form \"11_D\" = 170 x 110; DoublePage; 34 x 26; 32 x 25"
         "\n  Encoding = \"display.cpt\", \"North American English\" }\n";
}

const std::string kElt = Model("B1", 1) + Model("B2", 2) + Model("B7", 7, "BrailloVGapGraphics BrailloHGapGraphics") +
                         Model("B8", 8) + Model("B9", 9) + Model("B10", 10) + Model("B11", 11) +
                         Model("B5", 5);

class Braillo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }
  FileJob *Job(const char *model, int interpoint = 0) {
    jobs_.emplace_back(new FileJob(defs, model));
    EXPECT_EQ(0, Emb_Configuration_SetInt(jobs_.back()->c(), EMB_ITEM_Interpoint, interpoint));
    return jobs_.back().get();
  }
  Definitions defs{kElt};
  std::vector<std::unique_ptr<FileJob>> jobs_;
};

int Page(Emb_Job__struct *job, int) { return SendLines(job, {"AB"}); }

TEST_F(Braillo, PageOrder) {
  struct Case {
    const char *model, *form;
    int interpoint, pages;
    std::vector<int> order;
  } cases[] = {
      // Booklets: the outermost sheet first, or the innermost, reversed.
      {"B7", "11_D", 1, 8, {1, 2, 7, 8, 3, 4, 5, 6}},
      {"B8", "11_D", 1, 8, {6, 5, 4, 3, 8, 7, 2, 1}},
      // Ten pages fill three sheets: pages 11 and 12 are blank.
      {"B7", "11_D", 1, 10, {1, 2, 0, 0, 3, 4, 9, 10, 5, 6, 7, 8}},
      // One side of folio sheets: every back stays blank.
      {"B7", "11_D", 0, 8, {1, 0, 8, 0, 2, 0, 7, 0, 3, 0, 6, 0, 4, 0, 5, 0}},
      // A machine that does not fold: every page once, in order, each on a
      // front (the 440 SW and SWSF; page 3 was lost).
      {"B2", "11_D", 0, 3, {1, 0, 2, 0, 3, 0}},
      {"B10", "11_D", 0, 4, {1, 0, 2, 0, 3, 0, 4, 0}},
      // Single sheets and the other models: the generic order.
      {"B7", "11_W", 1, 3, {1, 2, 3, 0}},
      {"B1", "11_D", 1, 3, {1, 2, 3, 0}},
  };
  for (const Case &k : cases) {
    FileJob *j = Job(k.model, k.interpoint);
    ASSERT_EQ(0, j->Run(Dim(k.form, 32, 25, 0, 0, k.interpoint), k.pages, Page)) << k.model;
    EXPECT_EQ(k.order, j->order) << k.model << " " << k.form << " " << k.pages;
  }
}

TEST_F(Braillo, Signatures) {
  FileJob *j = Job("B9", 1);
  j->c()->defaults.SignatureSheets = 1;
  j->c()->defaults.SignatureSheetsTarget = 4;
  j->c()->defaults.SignatureSheetsMinimum = 2;
  Emb_Braillo_SigInfo first{}, later{};
  ASSERT_EQ(0, j->Run(Dim("11_D", 32, 25, 0, 0, 1), 40, [&](Emb_Job__struct *job, int) {
    first = Emb_Braillo_Compute_SigInfo(job, 0);
    later = Emb_Braillo_Compute_SigInfo(job, 30);
    return 0;
  }));
  // Ten sheets as signatures of 4, 3 and 3 sheets.
  EXPECT_EQ(4, first.groups[0].sheetsPerSignature);
  EXPECT_EQ(1, first.groups[0].signatures);
  EXPECT_EQ(3, first.groups[1].sheetsPerSignature);
  EXPECT_EQ(1, first.groups[1].signatures);
  EXPECT_EQ(3, first.groups[2].sheetsPerSignature);
  EXPECT_EQ(2, later.group);
  EXPECT_EQ(2, later.position);
  EXPECT_EQ(28, later.firstPage);
  // Each signature is announced with its sheets; no count for the copy.
  const std::string bytes = j->Bytes();
  const size_t a = bytes.find("\x1bP04"), b = bytes.find("\x1bP03"), c = bytes.rfind("\x1bP03");
  EXPECT_EQ(0u, bytes.find("\x1b" "A1\x1bH1\x1b" "B32"));
  EXPECT_TRUE(a < b && b < c && c != std::string::npos) << Shown(bytes);
  EXPECT_EQ(3, std::count(bytes.begin(), bytes.end(), 'P'));
  // Every page once, signature by signature.
  std::vector<int> pages = j->order, all;
  pages.erase(std::remove(pages.begin(), pages.end(), 0), pages.end());
  std::sort(pages.begin(), pages.end());
  for (int p = 1; p <= 40; p++) all.push_back(p);
  EXPECT_EQ(all, pages);
  // Innermost sheet first, each sheet's pages reversed, signature by signature.
  EXPECT_EQ(std::vector<int>({10, 9, 8, 7}),
            std::vector<int>(j->order.begin(), j->order.begin() + 4));
  EXPECT_EQ(16 + 8, j->order[16]);  // the second signature's innermost sheet
}

TEST_F(Braillo, SheetHeaders) {
  struct Case {
    const char *model, *form;
    int cells, interpoint, copies;
    std::string start;
  } cases[] = {
      {"B2", "L110", 40, 0, 1, "\x1b" "6\x1b" "A\x1b\x1f" "D\x1b\x1e" "9\x1b" "E"},
      {"B2", "L113", 30, 0, 1, "\x1b" "6\x1b" "A\x1b\x1f" "3\x1b" "E"},
      {"B7", "11_W", 42, 1, 1, "\x1b" "A0\x1bH1\x1b" "B42\x1bP01"},
      {"B1", "L110", 40, 0, 1, "\x1bS1\x1b" "C0\x1bJ0\x1b" "A22\x1b" "B40\x1bN0\x1bM16\x1bR0ab"},
      {"B1", "L113", 40, 0, 1, "ab"},  // no length code: no header
      // The embosser makes the copies: the document goes out once.
      {"B9", "11_W", 40, 0, 3, "\x1b" "A0\x1bH0\x1b" "B40\x1bU003\x1bP02ab\r\n\fab\r\n\f"},
  };
  for (const Case &k : cases) {
    FileJob *j = Job(k.model, k.interpoint);
    ASSERT_EQ(0, j->Run(Dim(k.form, k.cells, 25, 0, 0, k.interpoint), 2, Page, k.copies)) << k.model;
    const std::string bytes = j->Bytes();
    EXPECT_EQ(0u, bytes.find(k.start)) << k.model << " " << k.form << ": " << Shown(bytes);
    if (k.copies > 1) {
      EXPECT_EQ(k.start.size(), bytes.size()) << Shown(bytes);
    }
  }
}

TEST_F(Braillo, PicturePages) {
  FileJob *j = Job("B1");
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 4), 1, [](Emb_Job__struct *job, int) {
    if (int rc = SendLines(job, {"A", "B"})) return rc;
    return SendLines(job, {"C"}, 2);  // a graphics line: two dot columns, three rows a cell
  }, 1, [](int) { return 2; }));
  // Text lines and graphics drawn into one picture and read back: the blank
  // cell row at the end still goes out, as two spaces.
  EXPECT_EQ(Shown("\x1bS1\x1b" "C0\x1bJ0\x1b" "A23\x1b" "B40\x1bN0\x1bM16\x1bR0"
                  "a\r\nb\r\nc\r\n  \r\n\f"),
            Shown(j->Bytes()));

  // With gaps between cells and lines, and the embosser's graphics spacing.
  j = Job("B7");
  ASSERT_EQ(0, j->Run(Dim("11_W", 2, 2), 1, [](Emb_Job__struct *job, int) {
    return SendLines(job, {"LL"});
  }, 1, [](int) { return 2; }));
  // "l" is dots 1, 2, 3: the second cell starts three dot columns on, so its
  // dots stand in the right column of the picture's second cell (dots 4, 5, 6).
  EXPECT_EQ(Shown("\x1b" "A0\x1bH0\x1b" "B02\x1bP01\x1bN0\x1bM08" "l_\r\n  \r\n  \r\n\f"),
            Shown(j->Bytes()));
}

TEST_F(Braillo, SeparatorSheets) {
  FileJob *j = Job("B10");
  j->c()->BrailloSepSheet = 1;
  ASSERT_EQ(0, j->Run(Dim("11_W", 40, 2), 1, Page, 2));
  const std::string header = "\x1bS1\x1b" "C0\x1bJ0\x1b" "A23\x1b" "B40\x1bN0\x1bM16\x1bR0";
  const std::string separator = "\x1bS1\x1b" "C0\x1bJ0\x1b" "A24\x1b" "B40\x1bN0\x1bM16\x1bR0";
  const std::string sheet = separator + "  \r\n  \r\n\f";
  // After the last copy the sheet header is not sent again: no copy follows.
  EXPECT_EQ(Shown(header + "ab\r\n\f" + sheet + header + "ab\r\n\f" + sheet),
            Shown(j->Bytes()));
}

TEST_F(Braillo, Capabilities) {
  struct Case { const char *model; int signatures, separator, copies, spacing; } cases[] = {
      {"B1", 0, 0, 0, 1}, {"B5", 0, 0, 0, 1}, {"B9", 1, 0, 1, 0},
      {"B10", 0, 1, 0, 1}, {"B11", 1, 0, 1, 0}, {"B7", 0, 0, 0, 0},
  };
  for (const Case &k : cases) {
    zqembtest::Config c(&defs.set, defs.Index(k.model));
    EXPECT_EQ(k.signatures, Emb_Braillo_SupportsSignatures(c.c)) << k.model;
    EXPECT_EQ(k.separator, Emb_Braillo_SupportsSepSheet(c.c)) << k.model;
    EXPECT_EQ(k.copies, Emb_Braillo_SupportsCopyCount(c.c, 2)) << k.model;
    EXPECT_EQ(0, Emb_Braillo_SupportsCopyCount(c.c, 1000)) << k.model;
    EXPECT_EQ(k.spacing, Emb_Braillo_SupportsSpacing(c.c)) << k.model;
  }
  EXPECT_EQ(0, Emb_Braillo_SupportsSignatures(nullptr));
}

TEST_F(Braillo, MissingFormFails) {
  FileJob *j = Job("B7");
  Emb_Job__struct *job = nullptr;
  const s__zqemb_braille_dim dim = Dim("11_W", 40, 25);
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, j->c(), nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1,
                              EMB_JOB_EXTRA_PASS, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  strcpy(job->formName, "B5");
  EXPECT_EQ(-1, Emb_Job_PassStart(job));
  EXPECT_EQ(-1, Emb_Job_OpenCopy(job));
  int page = 0;
  EXPECT_EQ(-1, Emb_Braillo440_OrderPage(job, 8, 1, &page));
  EXPECT_EQ(-1, page);
  // Closed before its last pass: the picture is freed all the same, and
  // the failed job is not finished by its close.
  EXPECT_EQ(-1, Emb_Job_Close(&job));
  EXPECT_EQ("", j->Bytes());
}

}  // namespace
