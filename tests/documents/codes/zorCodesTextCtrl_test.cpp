// The codes field on a real control made from a dialog resource: the two
// code keys, the keys it passes on, and the attributes after a text update.
#include "documents/zorCodesTextCtrl.h"

#include <wx/dialog.h>
#include <wx/xrc/xmlres.h>

#include "tests/documents/codes/codes_fixture.h"

namespace {

class CodesField : public ::testing::Test {
 protected:
  void SetUp() override {
    codestest::LoadTestDialogs({"ZQTEST_CODES_FIELD"});
    dialog_ = zqwxApp::GetXRCFile()->LoadDialog(nullptr, "ZQTEST_CODES_FIELD");
    ASSERT_NE(dialog_, nullptr);
    field_ = dynamic_cast<zorCodesTextCtrl *>(dialog_->FindWindow(XRCID("ZQTEST_CODES_FIELD_CODES")));
    ASSERT_NE(field_, nullptr);
  }
  void TearDown() override {
    if (dialog_) dialog_->Destroy();
  }
  // A key down as wxGTK delivers it to the control; true when it was used up.
  bool Key(int code, bool ctrl, bool alt = false, bool meta = false) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.SetEventObject(field_);
    down.m_keyCode = code;
    down.m_uniChar = code;
    down.SetControlDown(ctrl);
    down.SetAltDown(alt);
    down.SetMetaDown(meta);
    return field_->HandleWindowEvent(down);
  }
  std::string Raw() const { return field_->GetRawText().utf8_string(); }

  wxDialog *dialog_ = nullptr;
  zorCodesTextCtrl *field_ = nullptr;
};

TEST_F(CodesField, TheResourceMakesOneOnTheChordingBase) {
  EXPECT_TRUE(field_->IsKindOf(wxCLASSINFO(zqwxChordingTextCtrl)));
  EXPECT_STREQ(field_->GetClassInfo()->GetClassName(), L"zorCodesTextCtrl");
  EXPECT_STREQ(field_->GetClassInfo()->GetBaseClassName1(), L"zqwxChordingTextCtrl");
  // Made by name, as any resource asks for it.
  wxObject *made = wxCreateDynamicObject("zorCodesTextCtrl");
  EXPECT_NE(dynamic_cast<zorCodesTextCtrl *>(made), nullptr);
  delete made;
}

TEST_F(CodesField, CommandKeysInsertCodeBoxesAtTheInsertionPoint) {
  struct Case {
    int key;
    const char *want;
  };
  const Case kCases[] = {
      {'[', "ab\x1C" "code\x1F" "cd"},
      {',', "ab\x1C" "es~style\x1F" "cd"},
  };
  for (const Case &c : kCases) {
    field_->SetRawText("abcd");
    field_->SetInsertionPoint(2);
    EXPECT_TRUE(Key(c.key, true)) << c.key;
    EXPECT_EQ(c.want, Raw()) << c.key;
  }
}

TEST_F(CodesField, OtherKeysArePassedOnUnchanged) {
  struct Case {
    int key;
    bool ctrl, alt, meta;
  };
  const Case kCases[] = {
      {'[', true, true, false},    // with Option
      {',', true, false, true},    // with the design's Control
      {'[', false, false, false},  // without Command
      {'x', true, false, false},   // another Command key
  };
  for (const Case &c : kCases) {
    field_->SetRawText("abcd");
    field_->SetInsertionPoint(2);
    EXPECT_FALSE(Key(c.key, c.ctrl, c.alt, c.meta)) << c.key << c.ctrl << c.alt << c.meta;
    EXPECT_EQ("abcd", Raw());
  }
}

TEST_F(CodesField, ATextUpdateRestoresTheDelimiterAttributes) {
  field_->SetRawText("x\x1C" "fts~b\x1F" "y");
  wxTextAttr red(*wxRED);
  red.SetFontWeight(wxFONTWEIGHT_BOLD);
  field_->SetStyle(0, 1, red);
  field_->SetStyle(8, 9, red);
  auto foreign = [&] {
    int n = 0;
    for (unsigned a : field_->GetAttributedString().attrs) n += (a & ZQWX_ATTR_FOREIGN) ? 1 : 0;
    return n;
  };
  ASSERT_EQ(2, foreign());
  wxCommandEvent update(wxEVT_TEXT, field_->GetId());
  update.SetEventObject(field_);
  field_->HandleWindowEvent(update);
  EXPECT_EQ(0, foreign());
  zqwxAttributedString shown = field_->GetAttributedString();
  ASSERT_EQ(9u, shown.attrs.size());
  EXPECT_TRUE(shown.attrs[1] & ZQWX_ATTR_CODE_START);
  EXPECT_TRUE(shown.attrs[7] & ZQWX_ATTR_CODE_END);
  EXPECT_EQ("x\x1C" "fts~b\x1F" "y", Raw());
}

}  // namespace
