// Dialog resources of the tests' own for the dialogs whose handlers the
// tests supply, the program's messages caught, and real document frames.
#pragma once

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

#include "framework/zqwxApp.h"
#include "tests/documents/docwin/docwin_fixture.h"
#include "tests/support/zqtest.h"

namespace codestest {

// The texts logged (the program's error messages) while it lives.
class LogCatcher : public wxLog {
 public:
  LogCatcher() : old_(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> texts;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString &msg) override { texts.push_back(msg.utf8_string()); }

 private:
  wxLog *old_;
};

// A dialog with a codes field (10), a plain field (11), a list (18) and a
// chosen-text label (20), under each name not already defined.
inline void LoadTestDialogs(const std::vector<std::string> &names) {
  static zqtest::TempDir dir;
  wxXmlResource *res = zqwxApp::GetXRCFile();
  for (const std::string &name : names) {
    if (res->GetResourceNode(name)) continue;
    std::string xrc =
        "<?xml version=\"1.0\"?>\n<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
        "<object class=\"wxDialog\" name=\"" + name + "\"><title>" + name + "</title>\n"
        "<object class=\"wxBoxSizer\"><orient>wxVERTICAL</orient>\n"
        "<object class=\"sizeritem\"><object class=\"zorCodesTextCtrl\" name=\"" + name + "_CODES\"/></object>\n"
        "<object class=\"sizeritem\"><object class=\"wxTextCtrl\" name=\"" + name + "_PLAIN\"/></object>\n"
        "<object class=\"sizeritem\"><object class=\"wxPanel\" name=\"" + name + "_PANEL\">"
        "<object class=\"zorCodesTextCtrl\" name=\"" + name + "_INNER\"/></object></object>\n"
        "<object class=\"sizeritem\"><object class=\"wxListBox\" name=\"" + name + "_LIST\"/></object>\n"
        "<object class=\"sizeritem\"><object class=\"wxStaticText\" name=\"" + name + "_SHOWN\"><label/></object></object>\n"
        "<object class=\"sizeritem\"><object class=\"wxButton\" name=\"wxID_OK\"><label>OK</label></object></object>\n"
        "</object></object>\n</resource>\n";
    std::string path = dir.file(name + ".xrc");
    ASSERT_TRUE(zqtest::WriteFile(path, xrc));
    ASSERT_TRUE(res->Load(wxString::FromUTF8(path)));
  }
}

}  // namespace codestest
