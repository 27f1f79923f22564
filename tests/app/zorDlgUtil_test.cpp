#include "base/zorDlgUtil.h"

#include "framework/zqwxTextCtrl.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/app/app_test_support.h"
#include "tests/support/zqtest_chi.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <string>

namespace {

// ---- FIXED_2 ----

TEST(Fixed2, TextForms) {
  struct Case { long value; const char *text; };
  const Case kCases[] = {{5, "0.05"},      {100, "1.00"},      {99999, "999.99"}, {0, "0.00"},
                         {150, "1.50"},    {123456, "1234.56"}, {999, "9.99"},    {1000, "10.00"},
                         {-150, "-1.50"},  {9223372036854775807L, "92233720368547758.07"}};
  for (const Case &c : kCases) {
    char out[FIXED2_TEXT_SIZE];
    EXPECT_STREQ(c.text, fixed2toa(out, c.value)) << c.value;
  }
}

TEST(Fixed2, ReadingRoundsTheThirdDecimalHalfUp) {
  struct Case { const char *text; long value; };
  const Case kCases[] = {{"2.345", 235}, {"2.3449", 234}, {"2.5", 250}, {".5", 50},   {"-1.5", 0},
                         {"1.2.3", 120}, {"12", 1200},    {"", 0},      {"7 .5", 700}, {"0.005", 1},
                         {"0.004", 0},   {"3.", 300},     {"abc", 0},   {"99999999999999999999", 9223372036854775800L}};
  for (const Case &c : kCases) EXPECT_EQ(c.value, atofixed2(c.text)) << c.text;
  EXPECT_EQ(0, atofixed2(nullptr));
}

TEST(Fixed2, Arithmetic) {
  EXPECT_EQ(1, fixed_2_to_int(149));
  EXPECT_EQ(2, fixed_2_to_int(150));
  EXPECT_EQ(0, fixed_2_to_int(-49));
  EXPECT_EQ(225, fixed_2_mul(150, 150));
  EXPECT_EQ(200, fixed_2_div(300, 150));
  EXPECT_EQ(33, fixed_2_div(100, 300));
  EXPECT_EQ(0, fixed_2_div(100, 0));
}

// ---- Controls of a real dialog ----

const int kDialog = 9900;
enum { kInt = 6, kFixed = 7, kLength = 8, kCodes = 9, kRadio = 10, kPartner = 20 };
const int TOO_SMALL = 9901, TOO_LARGE = 9902, TOO_SHORT = 9903, TOO_LONG = 9904;

class DialogFields : public zqtest::ShippedCharTable {
 protected:
  void SetUp() override {
    apptest::UseCatalogue();
    apptest::RegisterString(TOO_SMALL, "At least %d");
    apptest::RegisterString(TOO_LARGE, "At most %d");
    apptest::RegisterString(TOO_SHORT, "Too short");
    apptest::RegisterString(TOO_LONG, "At most %d characters");
    apptest::RegisterString(9905, "At least %s");
    apptest::RegisterString(9906, "At most %s");
    Register(kInt, "ZQTEST_INT");
    Register(kFixed, "ZQTEST_FIXED");
    Register(kLength, "ZQTEST_LENGTH");
    Register(kCodes, "ZQTEST_CODES");
    zqwxXVTRegisterDialog(kDialog, "ZQTEST_DIALOG");
    // Made as a dialog resource makes them: ids and names from the resource.
    dialog_ = new wxDialog(nullptr, XRCID("ZQTEST_DIALOG"), "fields", wxPoint(10, 10), wxSize(400, 300));
    intField_ = new wxTextCtrl(dialog_, XRCID("ZQTEST_INT"), "", wxPoint(10, 10), wxDefaultSize, 0,
                               wxDefaultValidator, "ZQTEST_INT");
    fixedField_ = new wxTextCtrl(dialog_, XRCID("ZQTEST_FIXED"), "", wxPoint(10, 50), wxDefaultSize, 0,
                                 wxDefaultValidator, "ZQTEST_FIXED");
    lengthField_ = new wxTextCtrl(dialog_, XRCID("ZQTEST_LENGTH"), "", wxPoint(10, 90), wxDefaultSize, 0,
                                  wxDefaultValidator, "ZQTEST_LENGTH");
    codesField_ = new zqwxTextCtrl(dialog_, XRCID("ZQTEST_CODES"), "", wxPoint(10, 130), wxDefaultSize, 0,
                                   wxDefaultValidator, "ZQTEST_CODES");
    for (int i = 0; i < 5; i++) {
      std::string name = "ZQTEST_RADIO_" + std::to_string(i);
      std::string partner = "ZQTEST_PARTNER_" + std::to_string(i);
      Register(kRadio + i, name.c_str());
      Register(kPartner + i, partner.c_str());
      new wxRadioButton(dialog_, XRCID(name.c_str()), name, wxPoint(200, 10 + 20 * i), wxDefaultSize,
                        i == 0 ? wxRB_GROUP : 0, wxDefaultValidator, name);
      new wxRadioButton(dialog_, XRCID(partner.c_str()), partner, wxPoint(300, 10 + 20 * i), wxDefaultSize,
                        i == 0 ? wxRB_GROUP : 0, wxDefaultValidator, partner);
    }
    dialog_->Show();
    wxYield();
  }
  void TearDown() override { dialog_->Destroy(); wxYield(); }
  void Register(int control, const char *name) { zqwxXVTRegisterControl(kDialog, control, name); }
  // The field's selection covers its whole text, and it has the focus of
  // its dialog. GTK is asked: the dialog need not be the active window of
  // the display, which other tests share.
  void ExpectBackInField(wxTextCtrl *field) {
    long from = -1, to = -1;
    field->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(field->GetLastPosition(), to);
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(dialog_->GetHandle()));
    GtkWidget *widget = GTK_WIDGET(field->GetHandle());
    EXPECT_TRUE(focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)));
  }
  wxDialog *dialog_ = nullptr;
  wxTextCtrl *intField_ = nullptr, *fixedField_ = nullptr, *lengthField_ = nullptr;
  zqwxTextCtrl *codesField_ = nullptr;
};

TEST_F(DialogFields, ControlsAreFoundByNumber) {
  EXPECT_EQ(intField_, zorDlgGetCtl(dialog_, kInt));
  EXPECT_EQ(codesField_, zorDlgGetCtl(dialog_, kCodes));
  EXPECT_EQ(nullptr, zorDlgGetCtl(dialog_, 77));
  EXPECT_EQ(nullptr, zorDlgGetCtl(nullptr, kInt));
  zorSetEditFieldInt(intField_, -42);
  EXPECT_EQ("-42", intField_->GetValue());
  zorSetEditFieldFIXED_2(fixedField_, 0);
  EXPECT_EQ("0.00", fixedField_->GetValue());
  zorSetEditVEMSI(dialog_, kLength, "abc");
  EXPECT_EQ("abc", lengthField_->GetValue());
  const unsigned q[] = {'x', 'y', 0};
  zorSetEditQuoricode(dialog_, kLength, q);
  EXPECT_EQ("xy", lengthField_->GetValue());
  zorSetEditVEMSI(dialog_, 77, "ignored");   // a missing control: nothing
}

TEST_F(DialogFields, IntegerFields) {
  struct Case { const char *text; bool ok; int value; const char *message; };
  const Case kCases[] = {
      {"", false, 0, "Please enter a whole number."},   {"-", false, 0, "Please enter a whole number."},
      {"12a", false, 0, "Please enter a whole number."}, {" 5", false, 0, "Please enter a whole number."},
      {"--5", false, 0, "Please enter a whole number."}, {"0", false, 0, "At least 1"},
      {"41", false, 0, "At most 40"},                    {"1", true, 1, nullptr},
      {"40", true, 40, nullptr},                         {"000012", true, 12, nullptr},
      {"123456", false, 0, "At most 40"},                {"99999999999999999999", false, 0, "At most 40"},
      {"-99999999999999999999", false, 0, "At least 1"},
  };
  for (const Case &c : kCases) {
    intField_->ChangeValue(c.text);
    apptest::LogCatcher log;
    int out = -7;
    EXPECT_EQ(c.ok, zorDlgEditValidateInt(dialog_, kInt, 1, 40, TOO_SMALL, TOO_LARGE, &out)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.value, out) << c.text;
      EXPECT_TRUE(log.entries.empty()) << c.text;
    } else {
      EXPECT_EQ(-7, out) << c.text;
      ASSERT_EQ(1u, log.entries.size()) << c.text;
      EXPECT_EQ(c.message, log.entries[0].text) << c.text;
      ExpectBackInField(intField_);
    }
  }
  intField_->ChangeValue("-0");
  int out = 5;
  EXPECT_TRUE(zorDlgEditValidateInt(dialog_, kInt, -3, 3, TOO_SMALL, TOO_LARGE, &out));
  EXPECT_EQ(0, out);
}

TEST_F(DialogFields, EmptyIntegerFieldTakesItsDefault) {
  int out = 0;
  intField_->ChangeValue("");
  EXPECT_TRUE(zorDlgEditSetDefaultInt(dialog_, kInt, &out, 9));
  EXPECT_EQ(9, out);
  intField_->ChangeValue("3");
  EXPECT_FALSE(zorDlgEditSetDefaultInt(dialog_, kInt, &out, 4));
  EXPECT_EQ(9, out);
}

TEST_F(DialogFields, Fixed2Fields) {
  struct Case { const char *text; bool ok; long value; const char *message; };
  const Case kCases[] = {
      {"1.2.3", true, 120, nullptr},  {"-1.5", false, 0, "At least 0.50"}, {"2.345", true, 235, nullptr},
      {".", false, 0, "At least 0.50"}, {"", false, 0, "Please enter a whole number."},
      {"1,5", false, 0, "Please enter a whole number."}, {"12", false, 0, "At most 10.00"},
  };
  for (const Case &c : kCases) {
    fixedField_->ChangeValue(c.text);
    apptest::LogCatcher log;
    long out = -7;
    EXPECT_EQ(c.ok, zorDlgEditValidateFIXED_2(dialog_, kFixed, 50, 1000, 9905, 9906, &out)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.value, out) << c.text;
    } else {
      EXPECT_EQ(-7, out);
      ASSERT_EQ(1u, log.entries.size()) << c.text;
      EXPECT_EQ(c.message, log.entries[0].text) << c.text;
      ExpectBackInField(fixedField_);
    }
  }
}

TEST_F(DialogFields, LengthFieldsInEveryForm) {
  char narrow[11];
  wchar_t wide[11];
  unsigned quori[11];
  char vemsi[11];
  for (int n : {9, 10, 0}) {
    lengthField_->ChangeValue(std::string(n, 'k'));
    apptest::LogCatcher log;
    bool want = n == 9;
    memset(narrow, 0, sizeof narrow);
    EXPECT_EQ(want, zorDlgEditValidateLength(dialog_, kLength, 1, 10, TOO_SHORT, TOO_LONG, narrow)) << n;
    EXPECT_EQ(want, zorDlgEditValidateLengthW(dialog_, kLength, 1, 10, TOO_SHORT, TOO_LONG, wide)) << n;
    EXPECT_EQ(want, zorDlgEditValidateLengthQuoricode(dialog_, kLength, 1, 10, TOO_SHORT, TOO_LONG, quori)) << n;
    EXPECT_EQ(want, zorDlgEditValidateLengthVEMSI(dialog_, kLength, 1, 10, TOO_SHORT, TOO_LONG, vemsi)) << n;
    if (want) {
      EXPECT_STREQ("kkkkkkkkk", narrow);
      EXPECT_STREQ(L"kkkkkkkkk", wide);
      EXPECT_EQ('k', quori[8]);
      EXPECT_EQ(0u, quori[9]);
      EXPECT_STREQ("kkkkkkkkk", vemsi);
      EXPECT_TRUE(log.entries.empty());
    } else {
      ASSERT_EQ(4u, log.entries.size());
      for (const auto &e : log.entries) EXPECT_EQ(n == 0 ? "Too short" : "At most 9 characters", e.text);
      ExpectBackInField(lengthField_);
    }
  }
}

TEST_F(DialogFields, LengthOfACodesFieldCountsItsCodes) {
  codesField_->SetRawText(wxString::FromUTF8("a\x1c" "pg\x1f" "b"));   // 6 characters
  wchar_t wide[7];
  EXPECT_TRUE(zorDlgEditValidateLengthW(dialog_, kCodes, 0, 7, TOO_SHORT, TOO_LONG, wide));
  EXPECT_STREQ(L"a\x1cpg\x1f" L"b", wide);
  apptest::LogCatcher log;
  EXPECT_FALSE(zorDlgEditValidateLengthW(dialog_, kCodes, 0, 6, TOO_SHORT, TOO_LONG, wide));
}

TEST_F(DialogFields, CodePairing) {
  struct Case { const char *text; bool ok; };
  const Case kCases[] = {{"plain text", true},         {"", true},
                         {"a\x1cpg\x1f b\x1c<\x1f", true}, {"\x1f" "a\x1c" "b\x1f", false},
                         {"\x1c\x1cpg\x1f", false},      {"a\x1cpg", false},
                         {"\x1cpg\x1f\x1f", false}};
  for (const Case &c : kCases) {
    apptest::LogCatcher log;
    EXPECT_EQ(c.ok, zorCodeDelimitersMatch(dialog_, kLength, c.text)) << c.text;
    wxString wide = wxString::FromUTF8(c.text);
    EXPECT_EQ(c.ok, zorCodeDelimitersMatchW(dialog_, kLength, wide.wc_str())) << c.text;
    if (!c.ok) {
      ASSERT_EQ(2u, log.entries.size());
      EXPECT_EQ("The codes in the text are not closed properly: every code must begin with [ and end with ].",
                log.entries[0].text);
    }
  }
}

TEST_F(DialogFields, EnablingAndPositionGroups) {
  enable_control_range(dialog_, kInt, kLength, 0);
  EXPECT_FALSE(intField_->IsEnabled());
  EXPECT_FALSE(lengthField_->IsEnabled());
  EXPECT_TRUE(codesField_->IsEnabled());
  enable_control_range(dialog_, kLength, kInt, 1);   // last below first: nothing
  EXPECT_FALSE(intField_->IsEnabled());
  enable_control_range(dialog_, kInt, kLength, 1);
  EXPECT_TRUE(fixedField_->IsEnabled());

  auto radio = [&](int n) { return static_cast<wxRadioButton *>(zorDlgGetCtl(dialog_, n)); };
  EXPECT_EQ(3, new_number_position(dialog_, kRadio, 3, 0, kPartner));
  EXPECT_TRUE(radio(kRadio + 3)->GetValue());
  EXPECT_FALSE(radio(kPartner + 3)->IsEnabled());
  EXPECT_EQ(2, new_number_position(dialog_, kRadio, 2, 3, kPartner));
  EXPECT_TRUE(radio(kRadio + 2)->GetValue());
  EXPECT_FALSE(radio(kRadio + 3)->GetValue());
  EXPECT_TRUE(radio(kPartner + 3)->IsEnabled());
  EXPECT_FALSE(radio(kPartner + 2)->IsEnabled());
  EXPECT_EQ(0, new_number_position(dialog_, kRadio, 0, 2, kPartner));
  EXPECT_TRUE(radio(kPartner + 2)->IsEnabled());
  EXPECT_TRUE(radio(kPartner + 0)->IsEnabled());
  EXPECT_EQ(1, new_headfoot_position(dialog_, kRadio, 1));
  EXPECT_TRUE(radio(kRadio + 1)->GetValue());
}

TEST_F(DialogFields, FocusHelpers) {
  zorSetControlFocus(dialog_, kFixed);
  GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(dialog_->GetHandle()));
  EXPECT_TRUE(focus && (focus == GTK_WIDGET(fixedField_->GetHandle()) ||
                        gtk_widget_is_ancestor(focus, GTK_WIDGET(fixedField_->GetHandle()))));
  EXPECT_FALSE(zorModalDialogHasFocus());
  bool seen = false;
  wxDialog modal(nullptr, wxID_ANY, "modal");
  auto *field = new wxTextCtrl(&modal, wxID_ANY);
  // While the modal dialog runs, wait for its field to take the focus.
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    field->SetFocus();
    seen = zorModalDialogHasFocus();
    if (seen || ++ticks > 250) modal.EndModal(wxID_OK);
  });
  timer.Start(20);
  modal.ShowModal();
  timer.Stop();
  EXPECT_TRUE(seen);
}

// ---- Placing a dialog beside the highlight ----

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = new wxFrame(nullptr, wxID_ANY, "doc", wxPoint(0, 0), wxSize(800, 600));
    parent_->Show();
    dialog_ = new wxDialog(parent_, wxID_ANY, "find", wxDefaultPosition, wxSize(300, 150));
    wxYield();
  }
  void TearDown() override {
    dialog_->Destroy();
    parent_->Destroy();
    wxYield();
  }
  // The dialog's top relative to the parent's client area.
  int TopInClient() { return dialog_->GetPosition().y - parent_->ClientToScreen(wxPoint(0, 0)).y; }
  wxFrame *parent_ = nullptr;
  wxDialog *dialog_ = nullptr;
};

TEST_F(Placement, MovesAboveBelowOrStays) {
  int clientH = parent_->GetClientSize().y;
  int h = dialog_->GetSize().y;
  int third = (clientH - h) / 3;
  const int L = 16;
  ASSERT_GT(third, L + 20);   // the cases below need room on both sides
  // A highlight away from the dialog leaves it at one third, centred across.
  zorCenterDlgAvoidHighlightAt(dialog_, 2, 2 + L, L);
  EXPECT_EQ(third, TopInClient());
  EXPECT_EQ((parent_->GetClientSize().x - dialog_->GetSize().x) / 2,
            dialog_->GetPosition().x - parent_->ClientToScreen(wxPoint(0, 0)).x);
  // The highlight's top inside the dialog, room above: the dialog's bottom a
  // line above the highlight.
  int top = third + h - 10;
  zorCenterDlgAvoidHighlightAt(dialog_, top, top + L, L);
  EXPECT_EQ(top - L - h, TopInClient());
  // Too little room above, room below: its top a line below the highlight.
  top = third + 2;
  zorCenterDlgAvoidHighlightAt(dialog_, top, top + L, L);
  EXPECT_EQ(top + L + L, TopInClient());
  // The highlight's bottom on the dialog's top edge counts as covered.
  zorCenterDlgAvoidHighlightAt(dialog_, third - L, third, L);
  EXPECT_EQ(third + L, TopInClient());
}

TEST_F(Placement, NoRoomEitherSideKeepsOneThird) {
  dialog_->SetSize(wxSize(300, parent_->GetClientSize().y - 40));
  int third = (parent_->GetClientSize().y - dialog_->GetSize().y) / 3;
  zorCenterDlgAvoidHighlightAt(dialog_, third + 5, third + 21, 16);
  EXPECT_EQ(third, TopInClient());
}

}  // namespace
