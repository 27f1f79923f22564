// The script runner: text preparation, and running refused on this system.
#include "framework/zqwxAppleScript.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "tests/support/zqtest.h"

namespace {

wxStringToStringHashMap Params() {
  wxStringToStringHashMap p;
  p["inputname"] = "/in/a \"b\"\\c.docx";
  p["outputname"] = "/out/x.xml";
  return p;
}

TEST(AppleScript, PreparedTexts) {
  struct Case {
    const char *name, *script, *prepared;
  } cases[] = {
      {"run handler: the code outside, then the filled-in call alone",
       "property x : 1\non run {a, b}\n  set y to 2\n  convert(inputname, outputname, -1)\nend run\n"
       "on convert(p, q, r)\nreturn p\nend convert\n",
       "property x : 1\non convert(p, q, r)\nreturn p\nend convert\n"
       "convert(\"/in/a \\\"b\\\"\\\\c.docx\",\"/out/x.xml\",-1)"},
      {"\"on run\" alone starts no handler", "on run\nconvert(inputname)\nend run\n",
       "on run\nconvert(inputname)\nend run\n"},
      {"comment lines go everywhere, -- lines stay", "# top\n-- kept\non run x\n# in\nf()\nend run\n",
       "-- kept\nf()"},
      {"indentation and blank lines go", "   a\n\n\t b  \n", "a\nb\n"},
      {"empty argument list", "on run x\nf()\nend run", "f()"},
      {"a call without parentheses", "on run x\nstart\nend run", "start()start"},
      {"a backslash joins lines", "a \\\nb\n", "a \nb\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(wxString::FromUTF8(c.prepared), zqwxAppleScript::PrepareWithParams(wxString::FromUTF8(c.script), Params()))
        << c.name;
  // The three line-end forms give one text.
  const wxString lf = zqwxAppleScript::PrepareWithParams("a\non run x\nf(inputname)\nend run", Params());
  EXPECT_EQ(lf, zqwxAppleScript::PrepareWithParams("a\r\non run x\r\nf(inputname)\r\nend run", Params()));
  EXPECT_EQ(lf, zqwxAppleScript::PrepareWithParams("a\ron run x\rf(inputname)\rend run", Params()));
}

TEST(AppleScript, CallLinesAndLiterals) {
  const wxStringToStringHashMap p = Params();
  EXPECT_EQ("go(\"/out/x.xml\",5,other)", zqwxAppleScript::ReplaceParamNamesWithValues("go(outputname, 5, other)", p));
  EXPECT_EQ("go(\"/out/x.xml\")!", zqwxAppleScript::ReplaceParamNamesWithValues("go( outputname )!", p));
  EXPECT_EQ("\"a\\\\b\\\"c\"", zqwxAppleScript::ParamValueForScript("a\\b\"c"));
}

TEST(AppleScript, NothingRunsAndNamesStayInTheResources) {
  struct Counter : wxLog {
    int errors = 0;
    void DoLogRecord(wxLogLevel level, const wxString &, const wxLogRecordInfo &) override {
      if (level == wxLOG_Error) errors++;
    }
  };
  auto *counter = new Counter;
  wxLog *old = wxLog::SetActiveTarget(counter);
  EXPECT_FALSE(zqwxAppleScript::Execute("beep", -1));
  EXPECT_FALSE(zqwxAppleScript::Execute("on run x\nf(inputname)\nend run", Params(), -1));
  EXPECT_FALSE(zqwxAppleScript::ExecuteBundledScript("makedocx.applescript", Params(), -1));
  EXPECT_FALSE(zqwxAppleScript::ExecuteBundledScript("makedocx.applescript", -1));
  wxLog::FlushActive();
  EXPECT_EQ(4, counter->errors);
  wxLog::SetActiveTarget(old);
  delete counter;
  // Only bare names of the resources folder are read.
  EXPECT_EQ("", zqwxAppleScript::ReadBundledScript("../emb.elt"));
  EXPECT_EQ("", zqwxAppleScript::ReadBundledScript("UniMap/default.txt"));
  EXPECT_EQ("", zqwxAppleScript::ReadBundledScript("missing.applescript"));
  EXPECT_EQ("", zqwxAppleScript::ReadBundledScript("."));  // the folder itself
  EXPECT_FALSE(zqwxAppleScript::ReadBundledScript("mfc.txt").empty());
}

class Errors : public wxLog {
 public:
  Errors() { old = wxLog::SetActiveTarget(this); }
  ~Errors() override { wxLog::SetActiveTarget(old); }
  std::vector<std::string> seen;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    if (level == wxLOG_Error) seen.push_back(std::string(msg.utf8_str()));
  }

 private:
  wxLog *old;
};

TEST(AppleScript, EveryRunIsRefusedWithTheReason) {
  wxStringToStringHashMap params;
  params["inputname"] = "/tmp/in.docx";
  Errors log;
  EXPECT_FALSE(zqwxAppleScript::ExecuteBundledScript("makedocx.applescript", params, -1));
  EXPECT_FALSE(zqwxAppleScript::ExecuteBundledScript("makepages09.applescript", -1));
  EXPECT_FALSE(zqwxAppleScript::Execute("return 1", -1));
  EXPECT_FALSE(zqwxAppleScript::Execute("return 1", params, -1));
  ASSERT_EQ(log.seen.size(), 4u);
  EXPECT_EQ(log.seen[0],
            "The script \"makedocx.applescript\" cannot run: no script service is installed.");
  EXPECT_NE(log.seen[1].find("makepages09.applescript"), std::string::npos);
}

}  // namespace
