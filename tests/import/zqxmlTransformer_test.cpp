// The transformer: steps-file lines, loading and reloading, applying, the
// timing messages and progress.
#include "import/zqxmlTransformer.h"

#include "core/zqbudget.h"

#include "import/zqxmlPackage.h"
#include "import/zqxmlTransformerSteps.h"
#include "tests/import/import_fixture.h"

#include <sys/stat.h>
#include <utime.h>

#include <new>
#include <regex>
#include <sstream>
#include <thread>

using namespace zqimptest;

namespace {

// A scrub table that turns "a" into "b" and moves from state 1 to 3.
const char kScrubTable[] = "a~b~1~3~\n";

// What one step of a loaded list is.
std::string Describe(zqxmlTransformerStep *s) {
  std::string name(s->GetName().utf8_str());
  if (auto *d = dynamic_cast<zqxmlTransformerDebugStep *>(s))
    return std::string(d->IsFormatted() ? "debug+format " : "debug ") + name;
  if (dynamic_cast<zqxmlTransformerCombineRunsStep *>(s)) return "combineruns " + name;
  if (dynamic_cast<zqxmlTransformerScrubStep *>(s)) return "scrub " + name;
  if (dynamic_cast<zqxmlTransformerTranslationStep *>(s)) return "translation " + name;
  if (dynamic_cast<zqxmlTransformerScriptStep *>(s))
    return std::string(s->IsInPlace() ? "script+inplace " : "script ") + name;
  return "other " + name;
}

std::vector<std::string> Steps(const zqxmlTransformer &t) {
  std::vector<std::string> out;
  for (zqxmlTransformerStep *s = t.GetSteps(); s; s = s->GetNext()) out.push_back(Describe(s));
  return out;
}

struct LineCase {
  const char *name;
  std::string text;                // the steps file
  std::vector<std::string> steps;  // what it builds
  bool loads;                      // Load's answer
  std::vector<std::string> errors; // logged
};

class StepsFileLines : public PipelineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StepsFileLines, BuildTheirSteps) {
  const LineCase &c = GetParam();
  File("clean.sbt", kScrubTable);
  std::string path = File("steps.txt", c.text);
  zqxmlTransformer t(W(path));
  RecordingProvider provider;
  LogCatcher log;
  bool reload = false;
  EXPECT_EQ(c.loads, t.Load(provider, &reload));
  EXPECT_EQ(c.steps, Steps(t));
  EXPECT_EQ(c.errors, log.errors);
}

const LineCase kLines[] = {
    {"CommentSkipped", "| x\n\n   \n", {}, true, {}},
    {"BarAloneIsAStep", "|\n", {"script |"}, true, {}},
    {"DebugFormat", "debug: format: out.xml\n", {"debug+format out.xml"}, true, {}},
    {"FormatDebugNoSpaces", "format:debug:out.xml\n", {"debug+format out.xml"}, true, {}},
    {"DebugOnly", "  debug:   dump.bin  \n", {"debug dump.bin"}, true, {}},
    {"CombineRuns", "combineruns\n", {"combineruns combineruns"}, true, {}},
    {"CombineRunsCapitalsIsAScript", "CombineRuns\n", {"script CombineRuns"}, true, {}},
    {"OptionalCustomSilent", "optional: custom: x\n", {}, true, {}},
    {"CustomFails", "custom: x\n", {}, false, {"Failed to load table x"}},
    {"CustomFailureDoesNotStopTheRest",
     "custom: x\ncombineruns\n",
     {"combineruns combineruns"},
     false,
     {"Failed to load table x"}},
    {"Translation", "amerc.btb+engtxt.sct\n", {"translation amerc.btb+engtxt.sct"}, true, {}},
    {"TranslationInputMissing", "amerc.btb+missing.sct\n", {"script amerc.btb+missing.sct"}, true,
     {}},
    {"TranslationRulesMissing", "missing.btb+engtxt.sct\n", {"script missing.btb+engtxt.sct"},
     true, {}},
    {"Scrub", "clean.sbt\n", {"scrub clean.sbt"}, true, {}},
    {"InplaceScript", "inplace: fix.applescript\n", {"script+inplace fix.applescript"}, true, {}},
    {"LineEnds", "combineruns\r\n|\r|\n\rCombineRuns",
     {"combineruns combineruns", "script |", "script |", "script CombineRuns"}, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, StepsFileLines, ::testing::ValuesIn(kLines),
                         [](const auto &i) { return std::string(i.param.name); });

using Transformer = PipelineTest;

TEST_F(Transformer, LongLineIsReadAs255ThenTheRest) {
  std::string path = File("steps.txt", std::string(300, 'a') + "\n");
  zqxmlTransformer t(W(path));
  RecordingProvider provider;
  bool reload = false;
  ASSERT_TRUE(t.Load(provider, &reload));
  EXPECT_EQ(Steps(t), (std::vector<std::string>{"script " + std::string(255, 'a'),
                                                "script " + std::string(45, 'a')}));
}

// Counts the custom lines it is asked to build; builds none.
class CountingTransformer : public zqxmlTransformer {
 public:
  using zqxmlTransformer::zqxmlTransformer;
  int asked = 0;
  bool AddCustomStep(const wxString &) override {
    ++asked;
    return false;
  }
  void SetReloadWhenModified(bool on) { reloadWhenModified = on; }
};

TEST_F(Transformer, FailedLoadIsTriedAgainAtTheNextApply) {
  std::string path = File("steps.txt", "custom: x\n");
  CountingTransformer t(W(path));
  RecordingProvider provider;
  LogCatcher log;
  wxCharBuffer out;
  EXPECT_FALSE(t.Apply(out, Buf("text"), provider));
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_TRUE(t.NeedsLoad());
  EXPECT_FALSE(t.Apply(out, Buf("text"), provider));
  EXPECT_EQ(t.asked, 2);
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(Transformer, MissingOrEmptyStepsFileGivesTheBytesBack) {
  for (std::string name : {std::string("no-such-steps.txt"), File("steps.txt", "| only\n\n")}) {
    zqxmlTransformer t(W(name));
    RecordingProvider provider;
    wxCharBuffer out;
    ASSERT_TRUE(t.Apply(out, Buf("keep these bytes"), provider)) << name;
    EXPECT_EQ(Str(out), "keep these bytes");
    EXPECT_EQ(t.GetSteps(), nullptr);
  }
  zqxmlTransformer missing(W("no-such-steps.txt"));
  RecordingProvider provider;
  bool reload = false;
  EXPECT_TRUE(missing.Load(provider, &reload));
  EXPECT_TRUE(missing.GetFoundPath().empty());
}

TEST_F(Transformer, TouchedStepsFileReloadsOnlyWhenAskedTo) {
  for (bool reloadOn : {true, false}) {
    std::string path = File("steps.txt", "first.applescript\n");
    CountingTransformer t(W(path));
    t.SetReloadWhenModified(reloadOn);
    RecordingProvider provider;
    wxCharBuffer out;
    ASSERT_TRUE(t.PrepareForApply(provider));
    ASSERT_EQ(Steps(t).size(), 1u);
    File("steps.txt", "first.applescript\nsecond.applescript\n");
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    struct utimbuf later = {st.st_atime + 10, st.st_mtime + 10};
    ASSERT_EQ(0, utime(path.c_str(), &later));
    EXPECT_EQ(t.NeedsLoad(), reloadOn);
    ASSERT_TRUE(t.PrepareForApply(provider));
    EXPECT_EQ(Steps(t).size(), reloadOn ? 2u : 1u) << reloadOn;
  }
}

// A tree step that counts its runs.
class CountingTreeStep : public zqxmlTransformerTreeStep {
 public:
  CountingTreeStep(const wxString &name, int *runs) : zqxmlTransformerTreeStep(name), runs(runs) {}
  bool Load(zqxmlTransformer &) override { return true; }
  using zqxmlTransformerTreeStep::Apply;
  bool Apply(zqxmlPackage &, _xmlDoc *tree, zqxmlTransformParamsProvider &,
             zqxmlTransformParams *) override {
    ++*runs;
    return tree != nullptr;
  }
  int *runs;
};


TEST_F(Transformer, RefusedStepIsSkippedButTimedAndTallied) {
  zqxmlTransformer t(wxString{});
  int skippedRuns = 0, keptRuns = 0;
  ASSERT_TRUE(t.AddStep(new CountingTreeStep("skipped", &skippedRuns)));
  ASSERT_TRUE(t.AddStep(new CountingTreeStep("kept", &keptRuns)));
  RecordingProvider provider;
  provider.refuse = {"skipped"};
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf("<r/>"));
  EXPECT_TRUE(t.ApplySteps(package, doc, provider));
  EXPECT_EQ(skippedRuns, 0);
  EXPECT_EQ(keptRuns, 1);
  EXPECT_EQ(package.tallies, (std::vector<int>{1, 1}));
  EXPECT_EQ(package.texts, (std::vector<std::string>{"skipped", "kept"}));

  std::vector<Logged> steps;
  for (const Logged &l : provider.logged)
    if (l.withDoc) steps.push_back(l);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].message, "Starting import");
  EXPECT_EQ(steps[0].name, "start");
  std::regex timing(R"(\d{3}\.\d{3} to complete step (\w+) for file )");
  EXPECT_TRUE(std::regex_match(steps[1].message, timing)) << steps[1].message;
  EXPECT_EQ(steps[1].name, "skipped");
  EXPECT_TRUE(std::regex_match(steps[2].message, timing)) << steps[2].message;
}

// A stream step of the test's own: it looks at its whole input first and
// goes back (as a scrub whose initial state depends on the text does), then
// copies it with its name in front, or writes part of it and fails. Kinds:
// 'C' runs on a worker, 'F' too and fails, 'L' leads workers from the
// calling thread, 'M' too and fails, 'N' runs on the calling thread alone,
// 'X' runs on a worker and finds no memory.
class CopyingStreamStep : public zqxmlTransformerStreamStep {
 public:
  CopyingStreamStep(const wxString &name, char kind)
      : zqxmlTransformerStreamStep(name), kind(kind), fails(kind == 'F' || kind == 'M') {}
  bool Load(zqxmlTransformer &) override { return true; }
  using zqxmlTransformerStreamStep::Apply;
  bool Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in, zqxmlTransformParamsProvider &,
             zqxmlTransformParams *) override {
    return ApplyOnWorker(out, in);
  }
  bool PrepareForWorker(zqxmlTransformParams *) override { return kind == 'C' || kind == 'F' || kind == 'X'; }
  bool LeadsWorkers() const override { return kind == 'L' || kind == 'M'; }
  bool ApplyOnWorker(zqxmlStream &out, zqxmlStream &in) override {
    thread = std::this_thread::get_id();
    int64_t at = -1;
    zqios_stream_tell(in.GetStream(), &at);
    std::string all, again;
    char block[1000];
    for (size_t n; (n = zqios_stream_read(block, 1, sizeof block, in.GetStream())) > 0;) all.append(block, n);
    zqios_stream_seek_set(in.GetStream(), at);
    for (size_t n; (n = zqios_stream_read(block, 1, sizeof block, in.GetStream())) > 0;) again.append(block, n);
    if (kind == 'X') throw std::bad_alloc();
    std::string text = std::string(name.utf8_str()) + ":" + (all == again ? again : "read apart");
    if (fails) text.resize(text.size() / 2);
    zqios_stream_write(text.data(), 1, text.size(), out.GetStream());
    return !fails;
  }
  char kind;
  bool fails;
  std::thread::id thread;
};

// A step out of memory on a thread of its own ends the run of steps, not
// the process: the import's budget is spent, naming the step, and the steps
// after it do not run.
TEST_F(Transformer, AStepOutOfMemoryOnItsThreadEndsTheImport) {
  File("ab.sbt", "a~b~1~1~\n");
  zqxmlTransformer t(wxString{});
  auto *starved = new CopyingStreamStep("X1", 'X'), *after = new CopyingStreamStep("C2", 'C');
  ASSERT_TRUE(t.AddScrubStep(W("ab.sbt")));
  ASSERT_TRUE(t.AddStep(starved));
  ASSERT_TRUE(t.AddStep(after));
  ASSERT_TRUE(t.AddStep(new CopyingStreamStep("N3", 'N')));
  RecordingProvider provider;
  provider.logging = false;  // the steps run side by side only when nobody watches
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf(std::string(100000, 'a')));
  zqbudget_scope budget;
  EXPECT_FALSE(t.ApplySteps(package, doc, provider));
  EXPECT_TRUE(zqbudget_spent());
  EXPECT_STREQ("X1", zqbudget_spent_part());
}

// Stream steps next to one another run side by side on threads when no log
// watches them, and give what one at a time gives: the bytes, the skipped
// and the failed steps, the progress; a failed step leaves the document as
// the step before it made it, and the steps after it go on from there.
TEST_F(Transformer, StreamStepsSideBySideGiveWhatOneAtATimeGives) {
  File("ab.sbt", "a~b~1~1~\n");
  File("bcc.sbt", "b~cc~1~1~\n");
  std::string input;
  while (input.size() < 300000) input += "abcab x ";
  struct Case {
    const char *name;
    std::string steps;  // "ab", "bcc": scrubs; else a copying step of the kind its first letter names
    std::vector<std::string> refuse;
    bool ok;
    const char *failed;
    size_t lasts = 1;  // runs whose last step the calling thread takes
  } cases[] = {
      {"scrubs", "ab bcc", {}, true, ""},
      {"scrubs and copies", "C1 ab C2 bcc C3", {}, true, ""},
      {"refused between", "ab C1 bcc", {"C1"}, true, ""},
      {"fails in the middle", "ab C1 F2 bcc C3", {}, false, "F2"},
      {"fails first", "F1 ab bcc", {}, false, "F1"},
      {"fails last", "ab bcc F1", {}, false, "F1"},
      {"two fail", "ab F1 C2 F3 bcc", {}, false, "F1"},
      {"led", "L1 ab C2 bcc", {}, true, ""},
      {"leader refused", "L1 ab C2 bcc", {"L1"}, true, ""},
      {"leader fails", "M1 ab C2", {}, false, "M1"},
      {"a leader only leads", "ab L1 C2", {}, true, ""},
      {"one that stays apart", "ab C1 N2 bcc C3", {}, true, "", 2},
  };
  for (const Case &c : cases) {
    std::string results[2];
    std::vector<int> tallies[2];
    std::vector<std::string> texts[2];
    bool oks[2];
    std::string failed[2];
    for (int logging = 0; logging < 2; ++logging) {
      zqxmlTransformer t(wxString{});
      std::vector<CopyingStreamStep *> own;
      std::istringstream words(c.steps);
      for (std::string w; words >> w;) {
        if (w[0] >= 'A' && w[0] <= 'Z') {
          own.push_back(new CopyingStreamStep(W(w), w[0]));
          ASSERT_TRUE(t.AddStep(own.back()));
        } else {
          ASSERT_TRUE(t.AddScrubStep(W(w + ".sbt"))) << w;
        }
      }
      RecordingProvider provider;
      provider.logging = logging != 0;
      provider.refuse = c.refuse;
      TallyPackage package;
      zqxmlDocImpl doc(provider, Buf(input));
      oks[logging] = t.ApplySteps(package, doc, provider);
      results[logging] = Str(doc.GetCharData());
      tallies[logging] = package.tallies;
      texts[logging] = package.texts;
      failed[logging] = std::string(t.GetFailedStep().utf8_str());
      // Without the log the copying steps for workers ran away from this
      // thread, all but each run's last, which this thread takes itself
      // unless a step leads the run from here; the others ran here.
      if (!logging && c.ok) {
        size_t ran = 0, away = 0;
        for (CopyingStreamStep *s : own) {
          bool here = s->thread == std::this_thread::get_id();
          if (s->kind == 'L' || s->kind == 'N') {
            EXPECT_TRUE(here || s->thread == std::thread::id()) << c.name;
          }
          if (s->kind != 'C') continue;
          ran += s->thread != std::thread::id();
          away += s->thread != std::thread::id() && !here;
        }
        EXPECT_GE(away + c.lasts, ran) << c.name;
      }
    }
    EXPECT_EQ(results[1], results[0]) << c.name;
    EXPECT_EQ(tallies[1], tallies[0]) << c.name;
    EXPECT_EQ(texts[1], texts[0]) << c.name;
    EXPECT_EQ(c.ok, oks[0]) << c.name;
    EXPECT_EQ(oks[1], oks[0]) << c.name;
    EXPECT_EQ(c.failed, failed[0]) << c.name;
    EXPECT_EQ(failed[1], failed[0]) << c.name;
  }
}

TEST_F(Transformer, NothingIsLoggedWithLoggingOff) {
  std::string path = File("steps.txt", "combineruns\n");
  zqxmlTransformer t(W(path));
  RecordingProvider provider;
  provider.logging = false;
  wxCharBuffer out;
  t.Apply(out, Buf("<r/>"), provider);
  EXPECT_TRUE(provider.logged.empty());
}

TEST_F(Transformer, LoadMessagesNameEachStep) {
  std::string path = File("steps.txt", "combineruns\nfix.applescript\n");
  zqxmlTransformer t(W(path));
  RecordingProvider provider;
  bool reload = false;
  ASSERT_TRUE(t.Load(provider, &reload));
  ASSERT_EQ(provider.logged.size(), 2u);
  std::regex timing(R"(\d{3}\.\d{3} to load step fix\.applescript)");
  EXPECT_TRUE(std::regex_match(provider.logged[1].message, timing)) << provider.logged[1].message;
  EXPECT_EQ(provider.logged[1].name, "fix.applescript");
}

TEST_F(Transformer, ProgressWeightsByKind) {
  File("clean.sbt", kScrubTable);
  std::string path = File("steps.txt",
                          "clean.sbt\namerc.btb+engtxt.sct\nfix.applescript\n"
                          "debug: dump.xml\ncombineruns\n");
  zqxmlTransformer t(W(path));
  RecordingProvider provider;
  EXPECT_EQ(t.GetProgressTotal(provider), 3 + 3 + 3 + 0 + 16);
  int runs = 0;
  CountingTreeStep family("f", &runs);
  EXPECT_EQ(family.GetProgressContribution(), 1);
  EXPECT_EQ(family.GetProgressTally(), 1);
}

TEST_F(Transformer, FlagsStripInAnyOrder) {
  struct Case {
    const char *text, *rest;
    bool optional, custom, debug, format, inPlace;
  } cases[] = {
      {"optional: custom:x", "x", true, true, false, false, false},
      {"inplace:   format: debug: a b", "a b", false, false, true, true, true},
      {"Optional: x", "Optional: x", false, false, false, false, false},  // flags keep their case
      {"x optional:", "x optional:", false, false, false, false, false},
  };
  for (const Case &c : cases) {
    wxString text = c.text;
    bool o = false, cu = false, d = false, f = false, i = false;
    while (zqxmlTransformer::StripOneFlag(text, o, cu, d, f, i)) {
    }
    EXPECT_EQ(std::string(text.utf8_str()), c.rest) << c.text;
    EXPECT_EQ((std::vector<bool>{o, cu, d, f, i}),
              (std::vector<bool>{c.optional, c.custom, c.debug, c.format, c.inPlace}))
        << c.text;
  }
}

TEST_F(Transformer, TableFoundSearchesBareNamesOnly) {
  std::string path = File("clean.sbt", kScrubTable);
  wxString bare = "clean.sbt";
  EXPECT_TRUE(zqxmlTransformerStep::TableFound(bare));
  EXPECT_EQ(std::string(bare.utf8_str()), path);
  wxString missing = "no-such.sbt";
  EXPECT_FALSE(zqxmlTransformerStep::TableFound(missing));
  EXPECT_TRUE(missing.empty());
  wxString full = W(tmp.file("sub/clean.sbt"));  // a path is used as it stands
  EXPECT_FALSE(zqxmlTransformerStep::TableFound(full));
  EXPECT_FALSE(full.empty());
}

// Values reach XPath as literals, whatever quotes they hold.
TEST(TransformParams, ValuesBecomeStringLiterals) {
  struct Case {
    const char *value, *literal;
  } cases[] = {
      {"plain", "'plain'"},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's \"x\"", "concat('it', \"'\", 's \"x\"')"},
      {"'\"", "concat(\"'\", '\"')"},
      {"", "''"},
  };
  for (const Case &c : cases) {
    zqxmlTransformParams params;
    params.AddParam("v", W(c.value), true);
    EXPECT_EQ(std::string(params.GetParameters().at("v").utf8_str()), c.literal) << c.value;
  }
  zqxmlTransformParams params;
  EXPECT_EQ(params.GetNativeParams(), nullptr);
  EXPECT_EQ(zqxmlTransformParams::GetNativeParams(nullptr), nullptr);
  params.AddParam("b", true);
  params.AddParam("a", "1 + 1", false);
  const char **native = params.GetNativeParams();
  ASSERT_NE(native, nullptr);
  EXPECT_STREQ(native[0], "a");
  EXPECT_STREQ(native[1], "1 + 1");
  EXPECT_STREQ(native[2], "b");
  EXPECT_STREQ(native[3], "'true'");
  EXPECT_EQ(native[4], nullptr);
  EXPECT_EQ(params.GetNativeParams(), native);  // kept until the next change
  params.AddParam("c", false);
  EXPECT_STREQ(params.GetNativeParams()[5], "'false'");
  EXPECT_EQ(zqxmlTransformParams::strdup(nullptr), nullptr);
}

TEST(TransformParams, CreatableByClassName) {
  wxObject *made = wxCreateDynamicObject("zqxmlTransformParams");
  ASSERT_NE(made, nullptr);
  auto *params = dynamic_cast<zqxmlTransformParams *>(made);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->GetInitialScrubState("x.sbt", nullptr), 1);
  EXPECT_TRUE(params->AllowHlCodes("h1"));
  delete made;
}

}  // namespace
