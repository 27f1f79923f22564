// Output primitives the families share: stored sequences, the copy count of
// multi-copy models, control characters and the character map's halves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "embosser/zqemb_job.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::Shown;

const char kElt[] =
    "\"Multi\" { VPmulti UsingEscapeCodes\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\"\n"
    "  Encoding = \"display.cpt\", \"North American English Lower Case\" }\n"
    "\"Single\" {\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

TEST(JobOutput, PrimitivesOfAnOpenJob) {
  Definitions defs{kElt};
  ASSERT_EQ(0, defs.rc) << defs.line;
  FileJob multi(defs, "Multi"), single(defs, "Single");
  std::wstring text;
  int automated = -1, plain = -1;
  ASSERT_EQ(0, multi.Run(Dim("11_W", 40, 25), 1, [&](Emb_Job__struct *job, int) {
    for (int count : {5, 10, 12, 100})
      if (int rc = zqemb_Multi_command_start(job, count)) return rc;
    // Stored under the upper-case name; found by any text that starts with it.
    EXPECT_EQ(-1, Emb_Job_RetrieveEscapeSequence(job, "<Init>", &text));
    EXPECT_EQ(0, Emb_Job_StoreEscapeSequence(job, "<Init>", "\x1b@\xe9"));
    EXPECT_EQ(-1, Emb_Job_StoreEscapeSequence(job, "<INIT>", "other"));
    EXPECT_EQ(0, Emb_Job_RetrieveEscapeSequence(job, "<init> and more", &text));
    automated = Emb_Have_Sent_Escape(job, EMB_AUTOMATED_MARGINS);
    return 0;
  }));
  EXPECT_EQ(std::wstring(L"\x1b@\xe9"), text);
  EXPECT_EQ(1, automated);
  EXPECT_EQ(0u, multi.Bytes().find("\x1b(05\x1b(10\x1b(12\x1b(100")) << Shown(multi.Bytes());
  ASSERT_EQ(0, single.Run(Dim("11_W", 40, 25), 1, [&](Emb_Job__struct *job, int) {
    plain = Emb_Have_Sent_Escape(job, EMB_AUTOMATED_MARGINS);
    Emb_Job_Pause_For_PED(job);
    return zqemb_Multi_command_start(job, 5);  // not a multi-copy model: nothing
  }));
  EXPECT_EQ(0, plain);
  EXPECT_EQ("  \r\n\f", single.Bytes());
}

TEST(JobOutput, ControlCharacters) {
  struct Case { int type, ch; bool is; } cases[] = {
      {EMB_CTL_BELOW_32, 31, true},    {EMB_CTL_BELOW_32, 32, false},
      {EMB_CTL_ABOVE_128, 128, false}, {EMB_CTL_ABOVE_128, 129, true},
      {2, 1, false},
  };
  for (const Case &k : cases) EXPECT_EQ(k.is, Emb_Job_IsControlChar(k.type, k.ch)) << k.type << " " << k.ch;
}

TEST(JobOutput, CharacterMapInHalves) {
  Definitions defs{kElt};
  ASSERT_EQ(0, defs.rc) << defs.line;
  zqembtest::Config c(&defs.set, defs.Index("Multi"), sizeof(s__zqemb_braille_dim));
  Emb_Job__struct job{};
  job.configuration = c.c;
  EXPECT_EQ(-1, EMB_Find_CodePage_Name(&job));  // no map yet
  ASSERT_EQ(0, Emb_Allocate_codepage(&job.codePage, &job.lineBuffer));
  EXPECT_EQ(0, job.codePage[0]);
  unsigned char *map = job.codePage;
  ASSERT_EQ(0, Emb_Allocate_codepage(&job.codePage, &job.lineBuffer));
  EXPECT_EQ(map, job.codePage);  // an existing map is kept
  strcpy(c->CodePageTableSection, "North American English Lower Case");
  ASSERT_EQ(0, EMB_Find_CodePage_Name(&job));
  EXPECT_EQ('a', job.codePage['A']);
  EXPECT_EQ('a', job.codePage['a']);
  EXPECT_EQ('4', job.codePage['4']);
  strcpy(c->CodePageTableSection, "Klingon");
  EXPECT_EQ(-1, EMB_Find_CodePage_Name(&job));
  EXPECT_EQ('a', job.codePage['A']);  // unchanged
  EXPECT_EQ(-1, Emb_Allocate_codepage(nullptr, &job.lineBuffer));
  free(job.codePage);
  free(job.lineBuffer);
}

}  // namespace
