// The step families and the general step kinds.
#include "import/zqxmlTransformerSteps.h"

#include "core/zqebw.h"
#include "core/zqios_text.h"
#include "import/zqxmlPackage.h"
#include "tests/import/import_fixture.h"

#include <libxml/tree.h>
#include <wx/dir.h>

#include <sys/stat.h>

using namespace zqimptest;

namespace {

// Upper-cases its input; fails when told to.
class UpperStep : public zqxmlTransformerStreamStep {
 public:
  explicit UpperStep(const wxString &name, bool fail = false)
      : zqxmlTransformerStreamStep(name), fail(fail) {}
  bool Load(zqxmlTransformer &) override { return true; }
  using zqxmlTransformerStreamStep::Apply;
  bool Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in, zqxmlTransformParamsProvider &,
             zqxmlTransformParams *) override {
    for (int c; (c = zqios_stream_getc(in)) >= 0;) zqios_stream_putc(toupper(c), out);
    return !fail;
  }
  bool fail;
};

class EBWWriter : public zqxmlTransformerEBWStep {
 public:
  EBWWriter() : zqxmlTransformerEBWStep("ebw") {}
  bool Load(zqxmlTransformer &) override { return true; }
  using zqxmlTransformerEBWStep::Apply;
  bool Apply(zqxmlPackage &, ebwh *eb, zqxmlStream &in, zqxmlTransformParamsProvider &,
             zqxmlTransformParams *) override {
    ebwis(eb, "coded ");
    ebwgfe(eb);
    for (int c; (c = zqios_stream_getc(in)) >= 0;) {
      ebwic(eb, c);
      ebwmcr(eb);
    }
    return true;
  }
};

class ReverseBuffer : public zqxmlTransformerCharBufferStep {
 public:
  ReverseBuffer() : zqxmlTransformerCharBufferStep("reverse") {}
  bool Load(zqxmlTransformer &) override { return true; }
  using zqxmlTransformerCharBufferStep::Apply;
  bool Apply(zqxmlPackage &, wxCharBuffer &out, const wxCharBuffer &in,
             zqxmlTransformParamsProvider &, zqxmlTransformParams *) override {
    std::string s = Str(in);
    out = Buf(std::string(s.rbegin(), s.rend()));
    return true;
  }
};

// Starts scrub steps in a chosen state.
class StateParams : public zqxmlTransformParams {
 public:
  explicit StateParams(int state) : state(state) {}
  int GetInitialScrubState(const wxString &, zqios__s_stream *) override { return state; }
  int state;
};

using StepKinds = PipelineTest;

TEST_F(StepKinds, StreamStepBeforeInPlaceScriptsWritesTheDestination) {
  std::string dest = tmp.file("out.docx");
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddStep(new UpperStep("upper")));
  ASSERT_TRUE(t.AddScriptStep("fix.applescript", true));
  ASSERT_TRUE(t.AddScriptStep("tidy.applescript", true));
  RecordingProvider provider;
  provider.destinationFileName = W(dest);
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf("abc"));
  LogCatcher log;
  EXPECT_FALSE(t.ApplySteps(package, doc, provider));  // no script service: the scripts fail
  EXPECT_EQ(zqtest::ReadFile(dest), "ABC");
  EXPECT_EQ(std::string(doc.GetFileName().utf8_str()), dest);
  struct stat st;
  ASSERT_EQ(stat(dest.c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);  // as a plain create makes it
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("fix.applescript"), std::string::npos);
  EXPECT_NE(log.errors[0].find("not"), std::string::npos);
  wxStringToStringHashMap params = zqxmlTransformerScriptStep::GetScriptParams(provider);
  EXPECT_EQ(params["inputname"], W(dest));
  EXPECT_EQ(params["outputname"], W(dest));
  // The next input stream reads the file, not the stale bytes.
  zqxmlStream in(doc);
  EXPECT_EQ(zqios_stream_getc(in), 'A');
}

TEST_F(StepKinds, StreamStepBeforeADebugStepWritesToMemory) {
  std::string dest = tmp.file("out.txt");
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddStep(new UpperStep("upper")));
  ASSERT_TRUE(t.AddDebugStep(W(tmp.file("dump.bin")), false));
  ASSERT_TRUE(t.AddScriptStep("fix.applescript", true));
  RecordingProvider provider;
  provider.destinationFileName = W(dest);
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf("abc"));
  LogCatcher log;
  t.ApplySteps(package, doc, provider);
  EXPECT_EQ(Str(doc.GetCharData()), "ABC");
  EXPECT_TRUE(doc.GetFileName().empty());
  EXPECT_FALSE(wxFileExists(W(dest)));
  EXPECT_EQ(zqtest::ReadFile(tmp.file("dump.bin")), "ABC");
}

TEST_F(StepKinds, FailedStreamStepLeavesTheDocument) {
  std::string dest = tmp.file("out.txt");
  RecordingProvider provider;
  provider.destinationFileName = W(dest);
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf("abc"));
  File("out.txt", "the good old file");
  UpperStep failing("upper", true);
  EXPECT_FALSE(failing.zqxmlTransformerStreamStep::Apply(package, doc, provider, nullptr));
  EXPECT_EQ(Str(doc.GetCharData()), "abc");
  EXPECT_TRUE(doc.GetFileName().empty());
  EXPECT_EQ(zqtest::ReadFile(dest), "the good old file");
  wxArrayString left;
  EXPECT_EQ(wxDir::GetAllFiles(W(tmp.path()), &left, "", wxDIR_FILES | wxDIR_HIDDEN), 1u);

  // A destination that cannot be created fails the step the same way.
  provider.destinationFileName = W(tmp.file("no/such/folder/out.txt"));
  UpperStep upper("upper");
  EXPECT_FALSE(upper.zqxmlTransformerStreamStep::Apply(package, doc, provider, nullptr));
  EXPECT_EQ(Str(doc.GetCharData()), "abc");
  EXPECT_TRUE(doc.GetFileName().empty());
}

TEST_F(StepKinds, ScrubStepStatesAndParameterSets) {
  File("state.sbt", "a~b~1~3~\nb~c~2~3~\n");
  zqxmlTransformer t(wxString{});
  auto *scrub = new zqxmlTransformerScrubStep("state.sbt");
  ASSERT_TRUE(t.AddStep(scrub));
  RecordingProvider provider;
  TallyPackage package;

  zqxmlDocImpl doc(provider, Buf("ab"));
  ASSERT_TRUE(t.ApplySteps(package, doc, provider));  // no parameter set: the table's state 1
  EXPECT_EQ(Str(doc.GetCharData()), "bb");
  EXPECT_EQ(std::string(scrub->LogMessageSupplement().utf8_str()), " (states 1/3)");

  StateParams two(2);
  provider.defaultParams = &two;
  zqxmlDocImpl second(provider, Buf("ab"));
  ASSERT_TRUE(t.ApplySteps(package, second, provider));
  EXPECT_EQ(Str(second.GetCharData()), "ac");
  EXPECT_EQ(std::string(scrub->LogMessageSupplement().utf8_str()), " (states 2/3)");

  provider.defaultParams = nullptr;  // keeps the state it was last given
  zqxmlDocImpl third(provider, Buf("ab"));
  ASSERT_TRUE(t.ApplySteps(package, third, provider));
  EXPECT_EQ(Str(third.GetCharData()), "ac");

  // The supplement is part of the step's timing message.
  bool found = false;
  for (const Logged &l : provider.logged)
    found |= l.message.find("for file  (states 2/3)") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(StepKinds, ScrubWithATableStream) {
  zqxmlStream table(Buf("x~y~\n")), in(Buf("xxz")), out;
  ASSERT_TRUE(zqxmlTransformer::Scrub(table, out, in));
  EXPECT_EQ(Str(out.Close()), "yyz");
  zqxmlStream broken(Buf("x~y~z~\n")), in2(Buf("x")), out2;  // a state must be a number
  EXPECT_FALSE(zqxmlTransformer::Scrub(broken, out2, in2));
}

TEST_F(StepKinds, TranslationStepTranslatesAfreshEachTime) {
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddTranslationStep("amerc.btb+engtxt.sct"));
  EXPECT_FALSE(t.AddTranslationStep("amerc.btb"));
  EXPECT_FALSE(t.AddTranslationStep("amerc.btb+missing.sct"));
  RecordingProvider provider;
  TallyPackage package;
  std::string first;
  for (int i = 0; i < 2; ++i) {
    zqxmlDocImpl doc(provider, Buf("the cat and the dog"));
    ASSERT_TRUE(t.ApplySteps(package, doc, provider));
    std::string out = Str(doc.GetCharData());
    EXPECT_FALSE(out.empty());
    EXPECT_NE(out, "the cat and the dog");
    if (i == 0) first = out;
    else EXPECT_EQ(out, first);
  }
}

TEST_F(StepKinds, CombineRunsChecksItsTree) {
  zqxmlTransformerCombineRunsStep step(ZQXML_MARKED_NS);
  EXPECT_EQ(std::string(step.GetName().utf8_str()), "combineruns");
  RecordingProvider provider;
  TallyPackage package;
  zqxmlTransformParams params;
  const std::string plain = "<?xml version=\"1.0\"?>\n<doc><p>x</p></doc>\n";
  zqxmlDocImpl doc(provider, Buf(plain));
  ASSERT_NE(static_cast<_xmlDoc *>(doc), nullptr);
  std::string before = Str(doc.GetCharData());
  EXPECT_FALSE(step.Apply(package, doc, provider, &params));  // namespace not declared
  EXPECT_EQ(Str(doc.GetCharData()), before);
  EXPECT_FALSE(step.Apply(package, doc, provider, nullptr));  // no parameter set
  zqxmlDocImpl empty(provider, Buf("not xml"));
  zqxmlTransformerCombineRunsStep any((wxString()));
  EXPECT_FALSE(any.Apply(package, empty, provider, &params));  // no root
}

TEST_F(StepKinds, EditBufferAndCharBufferFamilies) {
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddStep(new EBWWriter));
  ASSERT_TRUE(t.AddStep(new ReverseBuffer));
  RecordingProvider provider;
  TallyPackage package;
  zqxmlDocImpl doc(provider, Buf("text"));
  ASSERT_TRUE(t.ApplySteps(package, doc, provider));
  EXPECT_EQ(Str(doc.GetCharData()), "txet dedoc");
}

TEST_F(StepKinds, DebugStepWritesTreesAndBytes) {
  RecordingProvider provider;
  TallyPackage package;
  zqxmlDocImpl tree(provider, Buf("<a><b>x</b></a>"));
  ASSERT_NE(static_cast<_xmlDoc *>(tree), nullptr);
  zqxmlTransformerDebugStep formatted(W(tmp.file("f.xml")), true);
  zqxmlTransformerDebugStep flat(W(tmp.file("p.xml")), false);
  EXPECT_TRUE(formatted.Apply(package, tree, provider, nullptr));
  EXPECT_TRUE(flat.Apply(package, tree, provider, nullptr));
  EXPECT_EQ(zqtest::ReadFile(tmp.file("f.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>x</b>\n</a>\n");
  EXPECT_EQ(zqtest::ReadFile(tmp.file("p.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b>x</b></a>\n");
  EXPECT_TRUE(tree.HasTree());  // not changed
  zqxmlTransformerDebugStep nowhere(W(tmp.file("no/such/dir/x.bin")), false);
  zqxmlDocImpl bytes(provider, Buf("raw"));
  EXPECT_FALSE(nowhere.Apply(package, bytes, provider, nullptr));
  EXPECT_EQ(Str(bytes.GetCharData()), "raw");
}

TEST_F(StepKinds, FutureStepsAndInPlaceFlags) {
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddStep(new UpperStep("first")));
  ASSERT_TRUE(t.AddScriptStep("Fix.applescript", true));
  zqxmlTransformerStep *first = t.GetSteps();
  EXPECT_TRUE(first->HasFutureStep("fix.APPLESCRIPT", false));
  EXPECT_FALSE(first->HasFutureStep("fix.applescript", true));
  EXPECT_TRUE(first->HasFutureStep("", false));
  EXPECT_FALSE(first->HasFutureStep("", true));
  EXPECT_FALSE(first->GetNext()->HasFutureStep("", false));
}

}  // namespace
