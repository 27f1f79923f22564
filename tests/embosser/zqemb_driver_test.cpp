#include "embosser/zqemb_driver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "embosser/zqemb_job.h"
#include "tests/embosser/zqemb_fixture.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] =
    "\"X1\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Sides\" { NoMakeupSides Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Thiel\" { Driver = \"Emb_ThielAdvancedEmbosserDriver\"\n"
    "  Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Tw\" { Driver = \"Emb_Typewriter_EmbosserDriver\" Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Lower\" { Encoding = \"display.cpt\", \"North American English Lower Case\"\n"
    "  Index16Graphics ManualInterpoint Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";

typedef std::vector<std::vector<std::string>> Document;  // pages of lines

// A job over a file port, driven through the configuration's driver record
// in the job engine's order: what the port file holds is what an embosser
// would have received.
class Job {
 public:
  Job(Emb_Configuration__struct *c, const std::string &port, int pages) : port_(port) {
    job.configuration = c;
    strcpy(job.formName, "11_w");
    job.linesPerPage = 25;
    job.charsPerLine = 40;
    job.pageCount = pages;
    job.copies = job.copiesToSend = 1;
    job.graphicsMode = 1;
    fd_ = open(port.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(fd_, 0) << port;
    job.sink = [](Emb_Job__struct *, void *data, const unsigned char *bytes, int n) {
      return write(*static_cast<int *>(data), bytes, static_cast<size_t>(n)) == n ? 0 : -1;
    };
    job.sinkData = &fd_;
    driver = find_driver_map(c);
  }
  ~Job() {
    if (fd_ >= 0) close(fd_);
    if (job.capture) fclose(job.capture);
    free(job.codePage);
    free(job.lineBuffer);
    Emb_Job_FreeEscapeSequences(&job);
  }

  // One pass of one copy; the pages asked for in order.
  int Run(const Document &doc) {
    int rc = Call(driver->OnJobOpening);
    job.passNumber = 1;
    if (rc == 0) rc = Call(driver->OnJobOpened);
    if (rc == 0) rc = Call(driver->PassStart);
    if (rc == 0) rc = Call(driver->OpenCopy);
    for (int n = 1; rc == 0; n++) {
      int page = -1;
      rc = driver->OrderPage(&job, n, &page);
      if (rc || page < 0) break;
      order.push_back(page);
      rc = driver->OpenPage(&job, 1);
      if (page > 0)
        for (const std::string &line : doc[page - 1])
          if (rc == 0) rc = driver->SendLine(&job, line.data(), static_cast<int>(line.size()), 1, 0);
      if (rc == 0) rc = driver->ClosePage(&job);
    }
    if (rc == 0) rc = Call(driver->CloseCopy);
    if (rc == 0) rc = Call(driver->PassEnd);
    if (rc == 0) rc = Call(driver->OnJobClosing);
    if (rc == 0) rc = Call(driver->OnJobClosed);
    if (job.capture) fflush(job.capture);
    return rc;
  }
  std::string Bytes() const { return zqtest::ReadFile(port_); }

  Emb_Job__struct job{};
  const Emb_Driver__struct *driver = nullptr;
  std::vector<int> order;

 private:
  int Call(Emb_JobSlot_fn slot) { return slot ? slot(&job) : 0; }
  std::string port_;
  int fd_ = -1;
};

class EmbDriver : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }
  std::string Port() { return defs.path() + "port" + std::to_string(++ports_) + ".prn"; }
  // The bytes of a document on model index with the settings applied.
  std::string Emboss(int model, const Document &doc,
                     const std::vector<std::pair<int, int>> &settings = {}) {
    Config c(&defs.set, model);
    for (const auto &s : settings) EXPECT_EQ(0, Emb_Configuration_SetInt(c.c, s.first, s.second));
    Job j(c.c, Port(), static_cast<int>(doc.size()));
    EXPECT_EQ(0, j.Run(doc));
    return j.Bytes();
  }

  Definitions defs{kElt};
  int ports_ = 0;
};

std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "\r\n";
  return s;
}

}  // namespace

TEST_F(EmbDriver, LinesAndPageEnds) {
  struct Case { const char *name; Document doc; std::vector<std::pair<int, int>> settings; std::string want; };
  const std::string full(42, 'X');
  const Case cases[] = {
      {"EmptyLine", {{""}}, {}, " \r\n\f"},
      {"LettersAsConfigured", {{"AB{"}}, {}, "ab[\r\n\f"},
      {"UpperCase", {{"ab"}}, {{EMB_ITEM_LettersUpperCase, 1}}, "AB\r\n\f"},
      {"PadToTheFormNoFeed", {{"A"}}, {{EMB_ITEM_EndofPage, 2}}, "a\r\n" + Lines(24)},
      {"PadThenPageEnd", {{"A"}}, {{EMB_ITEM_EndofPage, 6}}, "\x12" "a\r\n" + Lines(24) + "\x12"},
      {"OwedLineEndDropped", {{"A", "B"}}, {{EMB_ITEM_EndofPage, 1}}, "a\r\nb\f"},
      {"EmptyPage", {{}}, {}, "  \r\n\f"},
      {"WrapAtTheEdge", {{full}}, {{EMB_ITEM_LineWrap, 1}}, std::string(42, 'x') + "\f"},
      {"NoWrap", {{full}}, {{EMB_ITEM_LineWrap, 0}}, std::string(42, 'x') + "\r\n\f"},
      // The embosser is set for both sides, the job is not: each back is skipped.
      {"BackSkipped", {{"A"}, {"B"}}, {{EMB_ITEM_Interpoint, 1}}, "a\r\n\f\fb\r\n\f\f"},
  };
  for (const Case &k : cases) EXPECT_EQ(k.want, Emboss(0, k.doc, k.settings)) << k.name;
}

TEST_F(EmbDriver, LineEndChoices) {
  // "CR and LF" in the setup stores both switches: that is CR LF, as is neither.
  struct Case { int cr, lf; const char *want; };
  const Case cases[] = {{0, 0, "a\r\n\f"}, {1, 0, "a\r\f"}, {0, 1, "a\n\f"}, {1, 1, "a\r\n\f"}};
  for (const Case &k : cases)
    EXPECT_EQ(k.want, Emboss(0, {{"A"}}, {{EMB_ITEM_CrMac, k.cr}, {EMB_ITEM_LfUnix, k.lf}}))
        << k.cr << k.lf;
}

TEST_F(EmbDriver, MarginsAndCustomSequences) {
  Config c(&defs.set, 0);
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_UseCustomSetup, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_CustomSetupStart, "<esc>@"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_CustomSetupEnd, "<ff><ctrl-d>"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_LeftProg, 1));
  Job j(c.c, Port(), 1);
  j.job.topMargin = 2;
  j.job.leftMargin = 3;
  ASSERT_EQ(0, j.Run({{"A"}}));
  EXPECT_EQ("\x1b@\r\n\r\n  a\r\n\f\f\x04", j.Bytes());

  // The advanced Thiel places margins itself.
  Config thiel(&defs.set, defs.Index("Thiel"));
  Job t(thiel.c, Port(), 1);
  t.job.topMargin = 2;
  t.job.leftMargin = 3;
  ASSERT_EQ(0, Emb_Generic_OnJobOpening(&t.job));
  ASSERT_EQ(0, Emb_Generic_OpenPage(&t.job, 1));
  ASSERT_EQ(0, Emb_Generic_SendLine(&t.job, "A", 1, 1, 0));
  EXPECT_EQ("a\r\n", t.Bytes());
}

TEST_F(EmbDriver, InterpointPageOrder) {
  const Document five = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}};
  for (int model : {0, 1}) {
    Config c(&defs.set, model);
    Job j(c.c, Port(), 5);
    j.job.interpoint = 1;
    ASSERT_EQ(0, j.Run(five));
    // A blank back completes the last sheet, unless the embosser makes it up itself.
    const std::vector<int> want =
        model == 0 ? std::vector<int>{1, 2, 3, 4, 5, 0} : std::vector<int>{1, 2, 3, 4, 5};
    EXPECT_EQ(want, j.order) << model;
    int page = 7;
    EXPECT_EQ(0, Emb_Generic_OrderPage(&j.job, 0, &page));
    EXPECT_EQ(-1, page);
  }
}

TEST_F(EmbDriver, FailuresOfTheSlots) {
  Config c(&defs.set, 0);
  Job j(c.c, Port(), 1);
  ASSERT_EQ(0, Emb_Generic_OnJobOpening(&j.job));
  strcpy(j.job.formName, "11_W");  // forms are named exactly
  EXPECT_EQ(-1, Emb_Generic_SendLine(&j.job, "A", 1, 1, 0));
  EXPECT_EQ(-1, Emb_Generic_ClosePage(&j.job));
  EXPECT_EQ(-1, Emb_Generic_CloseCopy(&j.job));
  EXPECT_EQ(0, Emb_Generic_OnJobClosing(&j.job));
  EXPECT_EQ(-1, Emb_Generic_OnJobClosing(&j.job));  // the tables are already gone

  // A family's opened slot that fails stops the job before a byte is sent:
  // the typewriter's direct device that is not open.
  Config tw(&defs.set, defs.Index("Tw"));
  Job i(tw.c, Port(), 1);
  i.job.port.state = EMB_PORT_FTDI;
  EXPECT_NE(0, i.Run({{"A"}}));
  EXPECT_EQ("", i.Bytes());
}

TEST_F(EmbDriver, CaptureCopiesThePortBytes) {
  const std::string folder = defs.path() + "capture/";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  {
    zqembConfig store(ZQEMB_ALL_USERS, defs.set.tag, ZQEMB_PLAIN);
    ASSERT_TRUE(store.Write("/DebugCapturePath", wxString(folder)));
  }
  // An existing capture is never written over.
  ASSERT_TRUE(zqtest::WriteFile(folder + "dbg0002.prn", "keep"));
  ASSERT_EQ(0, symlink((defs.path() + "elsewhere").c_str(), (folder + "dbg0003.prn").c_str()));

  Config c(&defs.set, 0);
  std::string names[3];
  for (int n = 0; n < 3; n++) {
    Job j(c.c, Port(), 1);
    j.job.capture = Emb_DebugCaptureFile(defs.set.tag, "prn", j.job.captureBrfPath,
                                         sizeof j.job.captureBrfPath);
    ASSERT_NE(nullptr, j.job.capture) << n;
    ASSERT_EQ(0, j.Run({{"A", ""}}));
    names[n] = j.job.captureBrfPath;
    const std::string prn = names[n].substr(0, names[n].size() - 3) + "prn";
    EXPECT_EQ(j.Bytes(), zqtest::ReadFile(prn)) << n;
  }
  EXPECT_EQ(folder + "dbg0001.brf", names[0]);
  EXPECT_EQ(folder + "dbg0004.brf", names[1]);
  EXPECT_EQ(folder + "dbg0005.brf", names[2]);
  EXPECT_EQ("keep", zqtest::ReadFile(folder + "dbg0002.prn"));
  EXPECT_NE(0, access((defs.path() + "elsewhere").c_str(), F_OK));

  char path[256];
  {
    zqembConfig store(ZQEMB_ALL_USERS, defs.set.tag, ZQEMB_PLAIN);
    ASSERT_TRUE(store.Write("/DebugCapturePath", wxString(defs.path() + "missing/")));
  }
  EXPECT_EQ(nullptr, Emb_DebugCaptureFile(defs.set.tag, "prn", path, sizeof path));
}

TEST(EmbEscapes, UserEscapeTexts) {
  Emb_Job__struct job{};
  char out[64];
  ASSERT_TRUE(Convert_user_escapes(&job, out, "<esc>A<ctrl-b><#d065><x41><0101><65><lt>"));
  EXPECT_EQ(std::string("\x1b" "A\x02" "AAAA<"), out);
  for (const char *bad : {"<foo>", "<x100>", "a<esc", "<256>", "<ctrl-!>"})
    EXPECT_FALSE(Convert_user_escapes(&job, out, bad)) << bad;

  ASSERT_EQ(0, Emb_Job_StoreEscapeSequence(&job, "<init>", "\x1b@"));
  EXPECT_EQ(-1, Emb_Job_StoreEscapeSequence(&job, "<INIT>", "x"));  // the first stays
  ASSERT_TRUE(Convert_user_escapes(&job, out, "<Init><cr>"));
  EXPECT_EQ(std::string("\x1b@\r"), out);
  Emb_Job_FreeEscapeSequences(&job);

  EXPECT_EQ(0, count_user_escape("<#d065>"));
  EXPECT_EQ(3, count_user_escape("<esc>AB"));
  EXPECT_EQ(2, count_user_escape("<CTRL-a><gt>"));
}

TEST(EmbJobString, Replace) {
  embJobString s("W{w}H{h}{w}");
  s.Replace("{w}", 9, 0, 8);
  EXPECT_EQ("W8H{h}8", s);
  s.Replace("{h}", 3, 5, 4);  // an empty range changes nothing
  EXPECT_EQ("W8H{h}8", s);
  s.Replace("{h}", -2, 0, 8);
  EXPECT_EQ("W8H08", s);
  s = "a-a-a";
  s.Replace("a", "b", false);
  EXPECT_EQ("b-a-a", s);
  s.Replace("a", "c", true);
  EXPECT_EQ("b-c-c", s);
  s = nullptr;
  EXPECT_TRUE(s.empty());
}

TEST_F(EmbDriver, CharacterMapThroughACodePageTable) {
  Config c(&defs.set, defs.Index("Lower"));
  Job j(c.c, Port(), 1);
  ASSERT_EQ(0, Emb_Allocate_and_Populate_codepage(&j.job));
  // The table sends letters small and every other cell as Braille ASCII.
  for (int ch = 32; ch < 96; ch++) {
    const int want = ch >= 'A' && ch <= 'Z' ? ch + 32 : ch;
    EXPECT_EQ(want, j.job.codePage[ch]) << ch;
  }
  for (int ch = 96; ch < 128; ch++) EXPECT_EQ(j.job.codePage[ch - 32], j.job.codePage[ch]) << ch;
  EXPECT_EQ(7, j.job.codePage[7]);  // control codes stay as they are

  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_CodePageTableSection, "Klingon"));
  EXPECT_EQ(-1, Emb_Allocate_and_Populate_codepage(&j.job));
  EXPECT_EQ('A', j.job.codePage['A']);  // the identity stays
}

TEST_F(EmbDriver, GraphicsModeOfAnOlderIndexSetup) {
  Config c(&defs.set, defs.Index("Lower"));
  Job j(c.c, Port(), 1);
  ASSERT_EQ(0, zqemb_graphics_command(&j.job, 8));
  ASSERT_EQ(0, zqemb_graphics_command(&j.job, 4));  // graphics to graphics: nothing
  ASSERT_EQ(0, zqemb_graphics_command(&j.job, 1));
  ASSERT_EQ(0, zqemb_graphics_command(&j.job, 2));  // the set-up goes once per job
  std::string fields;
  for (int i = 1; i <= 40; i++) fields += i == 27 ? "2," : "x,";
  EXPECT_EQ("\x1b\x0f\x02" + fields + "\x1b\x0f" "\x1b" "1" "\x1b]" "\x1b" "1", j.Bytes());
  EXPECT_EQ(2, j.job.graphicsMode);

  // Lines of graphics go nowhere on an embosser that cannot draw.
  Config plain(&defs.set, 0);
  Job p(plain.c, Port(), 1);
  ASSERT_EQ(0, Emb_Generic_OnJobOpening(&p.job));
  ASSERT_EQ(0, Emb_Generic_OpenPage(&p.job, 3));
  EXPECT_EQ(0, Emb_Generic_SendLine(&p.job, "AB", 2, 8, 0));
  EXPECT_EQ(0, p.job.linesOnPage);
  EXPECT_EQ("", p.Bytes());
}

TEST_F(EmbDriver, ManualInterpointNeedsModelSidesAndOption) {
  Config c(&defs.set, defs.Index("Lower"));
  Emb_Job__struct job{};
  job.configuration = c.c;
  job.interpoint = 1;
  job.options = EMB_JOB_MANUAL_INTERPOINT;
  EXPECT_EQ(1, Emb_DoManualInterpoint(&job));
  job.options = EMB_JOB_INK_PREPASS | EMB_JOB_EXTRA_PASS;
  EXPECT_EQ(0, Emb_DoManualInterpoint(&job));
  job.options = EMB_JOB_MANUAL_INTERPOINT;
  job.interpoint = 0;
  EXPECT_EQ(0, Emb_DoManualInterpoint(&job));
  Config plain(&defs.set, 0);
  job.configuration = plain.c;
  job.interpoint = 1;
  EXPECT_EQ(0, Emb_DoManualInterpoint(&job));
  EXPECT_EQ(0, Emb_DoManualInterpoint(nullptr));
}
