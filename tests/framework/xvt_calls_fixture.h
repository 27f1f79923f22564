// What the tests of the window-layer calls share: the dialog and menu bar of
// "xvt_calls.xrc" with their numbers, and a switch of the C library's
// character type for a test's duration.
#pragma once

#include "framework/zqwxApp.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/xrc/xmlres.h>

#include <clocale>
#include <string>

namespace xvtcalls {

enum {
  kDialog = 1600,
  kEdit = 101, kLabel = 102, kRadio1 = 103, kRadio2 = 104, kRadio3 = 105, kCheck = 106,
  kList = 107, kMulti = 108, kChoice = 109, kCombo = 110, kSpin = 111, kOk = 5100,
  kUnregistered = 199,
};

inline void LoadResources() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  ASSERT_TRUE(zqwxApp::GetXRCFile()->Load(wxString::FromUTF8(zqtest::DataPath("framework/xvt_calls.xrc"))));
  zqwxXVTRegisterDialog(kDialog, "TEST_XVT_DLG");
  const struct { int number; const char *name; } controls[] = {
      {kEdit, "TEST_XVT_DLG_EDIT"},     {kLabel, "TEST_XVT_DLG_LABEL"},   {kRadio1, "TEST_XVT_DLG_R1"},
      {kRadio2, "TEST_XVT_DLG_R2"},     {kRadio3, "TEST_XVT_DLG_R3"},     {kCheck, "TEST_XVT_DLG_CHECK"},
      {kList, "TEST_XVT_DLG_LIST"},     {kMulti, "TEST_XVT_DLG_MULTI"},   {kChoice, "TEST_XVT_DLG_CHOICE"},
      {kCombo, "TEST_XVT_DLG_COMBO"},   {kSpin, "TEST_XVT_DLG_SPIN"},     {kOk, "wxID_OK"},
  };
  for (const auto &c : controls) zqwxXVTRegisterControl(kDialog, c.number, c.name);
}

// The dialog of the resource, not shown; destroyed with the fixture.
class CallsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadResources();
    dialog_ = new wxDialog;
    ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(dialog_, nullptr, "TEST_XVT_DLG"));
  }
  void TearDown() override {
    dialog_->Destroy();
    wxTheApp->ProcessIdle();
  }
  wxDialog *dialog_ = nullptr;
};

// The C library's character type for the test's duration.
class CtypeLocale {
 public:
  explicit CtypeLocale(const char *name) : old_(setlocale(LC_CTYPE, nullptr)) { ok_ = setlocale(LC_CTYPE, name) != nullptr; }
  ~CtypeLocale() { setlocale(LC_CTYPE, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

}  // namespace xvtcalls
