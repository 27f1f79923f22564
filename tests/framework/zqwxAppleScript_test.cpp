// The script runner refuses every run, naming the script, as no script
// service is installed.
#include "framework/zqwxAppleScript.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace {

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
