/*
 * Tests zqwxDialog, the wxDialog that can mix in another dialog's controls, find controls by name
 * or id and rearrange them, against dialogs loaded from two XRC test resources. The fixture loads
 * the resources once for the suite; a test then loads dialogs by name, calls the member under test
 * and compares the result with what plain wx reports about the same windows. The fixture owns the
 * loaded dialogs and destroys them after each test, so a test that deletes one itself must take it
 * off the fixture's list. The id map behind the mixing is also tested on its own, without a
 * dialog.
 */
#include "framework/zqwxDialog.h"

#include "framework/zqwxTextCtrl.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

namespace {

class DialogBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ASSERT needs a function returning void, which this is; without the resources no later load
    // by name could work.
    ASSERT_TRUE(zqtest::LoadFrameworkXrc("test_dlg_mixin.xrc"));
    ASSERT_TRUE(zqtest::LoadFrameworkXrc("test_dlg_layout.xrc"));
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result. The dialog is recorded
  // even when loading fails, so it is still destroyed; the caller must not delete it.
  zqwxDialog *Load(const wxString &name) {
    auto *d = new zqwxDialog;
    EXPECT_TRUE(d->LoadDialog(nullptr, name)) << name;
    made_.push_back(d);
    return d;
  }
  // Destroy on a top-level window only queues it for deletion in idle time. Running the idle step
  // here makes the dialogs really go before the next test starts.
  void TearDown() override {
    for (zqwxDialog *d : made_) d->Destroy();
    wxTheApp->ProcessIdle();
  }
  std::vector<zqwxDialog *> made_;
};

// What a finder returns, as the window it is, whatever class it was given as.
template <class T> wxWindow *AsWindow(T *p) { return reinterpret_cast<wxWindow *>(p); }

// Looks a window up through wx itself, so the tests have an answer that does not depend on the
// finders they check. The search stays below parent; a null parent would make wx search all
// top-level windows.
wxWindow *Named(wxWindow *parent, const wchar_t *name) { return wxWindow::FindWindowByName(name, parent); }

std::vector<std::string> Items(wxChoice *c) {
  std::vector<std::string> v;
  for (unsigned i = 0; i < c->GetCount(); i++) v.push_back(c->GetString(i).utf8_string());
  return v;
}

// Shared by all CountedBitmap objects, so a test sets it back to 0 before counting.
int gBitmapsDeleted = 0;
// Shows when the object handed over is deleted. The destructor is virtual, so deletion through a
// wxBitmap pointer counts too, while plain wxBitmap copies sharing the picture do not.
struct CountedBitmap : wxBitmap {
  CountedBitmap() : wxBitmap(16, 16) {}
  ~CountedBitmap() override { gBitmapsDeleted++; }
};

}  // namespace

TEST_F(DialogBase, LoadingFailsWithoutTheResource) {
  zqwxDialog d;
  EXPECT_FALSE(d.LoadDialog(nullptr, static_cast<wxXmlResource *>(nullptr), "TEST_MIXIN_BASE"));
  {
    // A missing resource makes wx log an error; this silences logging until the inner block ends,
    // so later messages still appear.
    wxLogNull quiet;
    EXPECT_FALSE(d.LoadDialog(nullptr, "NO_SUCH_DIALOG"));
    EXPECT_FALSE(d.MixIn(wxString("NO_SUCH_DIALOG")));
  }
  EXPECT_STREQ(L"zqwxDialog", d.GetClassInfo()->GetClassName());
  EXPECT_STREQ(L"wxDialog", d.GetClassInfo()->GetBaseClassName1());
}

TEST_F(DialogBase, ResourcesCreateTheClassByName) {
  // Loads through the plain wx resource object and not through zqwxDialog::LoadDialog, so the
  // class of the result can come only from what the resource names. The cast proves it, and only
  // then is the dialog recorded for cleanup.
  wxDialog *made = zqwxApp::GetXRCFile()->LoadDialog(nullptr, "TEST_SUBCLASS");
  auto *d = dynamic_cast<zqwxDialog *>(made);
  ASSERT_NE(nullptr, d);
  made_.push_back(d);
  EXPECT_NE(nullptr, d->FindButton(L"SUBCLASS_BUTTON"));
}

TEST_F(DialogBase, MixInPutsTheOtherControlsAbove) {
  zqwxDialog *base = Load("TEST_MIXIN_BASE");
  zqwxDialog *other = Load("TEST_MIXIN_OTHER");
  base->SetClientSize(300, 200);
  other->SetClientSize(200, 100);
  std::map<wxWindow *, wxPoint> oldPos;
  // The window pointers can serve as keys because mixing in moves the base's own controls and does
  // not recreate them.
  for (wxWindow *w : base->GetChildren()) oldPos[w] = w->GetPosition();
  struct Was { int id; wxPoint pos; wxString name; };
  std::vector<Was> others;
  for (wxWindow *w : other->GetChildren()) others.push_back({w->GetId(), w->GetPosition(), w->GetName()});

  EXPECT_TRUE(base->MixIn(other));
  // The height is the sum, 200 + 100 = 300, and the base's own controls move down by the other's
  // 100. The width stays 300, since the other dialog needs only 200.
  EXPECT_EQ(wxSize(300, 300), base->GetClientSize());
  for (auto &[w, pos] : oldPos) EXPECT_EQ(pos + wxPoint(0, 100), w->GetPosition()) << w->GetName();
  EXPECT_EQ(5u, other->GetChildren().size());   // the other dialog keeps its controls

  for (const Was &o : others) {
    SCOPED_TRACE(o.name.utf8_string());
    // Looks up by the id the control had in the other dialog. The base must answer with its own
    // copy, not the original, which the parent check below confirms.
    wxWindow *copy = base->FindWindowById(o.id);
    if (o.name == "OTHER_CHECK") {   // a check box is not copied
      EXPECT_EQ(nullptr, copy);
      continue;
    }
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(base, copy->GetParent());
    EXPECT_EQ(o.name, copy->GetName());
    EXPECT_EQ(o.pos, copy->GetPosition());
    EXPECT_EQ(copy, Named(base, o.name.wc_str()));
  }
  EXPECT_EQ("typed", base->FindTextCtrl(L"OTHER_TEXT")->GetValue());
  EXPECT_EQ("Push", base->FindButton(L"OTHER_BUTTON")->GetLabel());
  EXPECT_EQ("Box", base->FindStaticBox(L"OTHER_BOX")->GetLabel());

  // An id that was never mapped is used as it is.
  wxWindow *go = Named(base, L"BASE_BUTTON");
  EXPECT_EQ(go->GetId(), base->MapId(go->GetId()));
  EXPECT_EQ(go, base->FindWindowById(go->GetId()));
  // A null dialog counts as success and leaves the size as it was.
  EXPECT_TRUE(base->MixIn(static_cast<zqwxDialog *>(nullptr)));
  EXPECT_EQ(wxSize(300, 300), base->GetClientSize());
}

TEST_F(DialogBase, MixInByName) {
  zqwxDialog *base = Load("TEST_MIXIN_BASE");
  size_t before = base->GetChildren().size();
  EXPECT_TRUE(base->MixIn(wxString("TEST_MIXIN_OTHER")));
  // The other dialog has five controls, and its check box is not copied, so four arrive.
  EXPECT_EQ(before + 4, base->GetChildren().size());
  EXPECT_NE(nullptr, base->FindTextCtrl(L"OTHER_TEXT"));
}

// The finders do not check the class of what they find: asking for a text control under a button's
// name gives the button's address. A result that is not null therefore does not prove the type,
// and the caller must know it. Here the pointers are only compared, never used as the type they
// claim.
TEST_F(DialogBase, FindersReturnWhatTheyFindAsTheirType) {
  zqwxDialog *d = Load("TEST_MIXIN_BASE");
  wxWindow *button = Named(d, L"BASE_BUTTON");
  ASSERT_NE(nullptr, button);
  const wchar_t *name = L"BASE_BUTTON";
  // Kept as long so that the calls below pick the overload taking an id.
  long id = button->GetId();
  std::vector<std::pair<const char *, wxWindow *>> byName = {
      {"FindWindowById", AsWindow(d->FindWindowById(name))},   {"FindTextCtrl", AsWindow(d->FindTextCtrl(name))},
      {"FindPanel", AsWindow(d->FindPanel(name))},             {"FindControl", AsWindow(d->FindControl(name))},
      {"FindSpinCtrl", AsWindow(d->FindSpinCtrl(name))},
      {"FindStaticText", AsWindow(d->FindStaticText(name))},   {"FindChoice", AsWindow(d->FindChoice(name))},
      {"FindListBox", AsWindow(d->FindListBox(name))},         {"FindComboBox", AsWindow(d->FindComboBox(name))},
      {"FindCheckBox", AsWindow(d->FindCheckBox(name))},       {"FindStaticBox", AsWindow(d->FindStaticBox(name))},
      {"FindButton", AsWindow(d->FindButton(name))},           {"FindRadioBox", AsWindow(d->FindRadioBox(name))},
      {"FindRadioButton", AsWindow(d->FindRadioButton(name))},
  };
  std::vector<std::pair<const char *, wxWindow *>> byId = {
      {"FindWindowById", AsWindow(d->FindWindowById(id))},   {"FindTextCtrl", AsWindow(d->FindTextCtrl(id))},
      {"FindPanel", AsWindow(d->FindPanel(id))},             {"FindControl", AsWindow(d->FindControl(id))},
      {"FindSpinCtrl", AsWindow(d->FindSpinCtrl(id))},
      {"FindStaticText", AsWindow(d->FindStaticText(id))},   {"FindChoice", AsWindow(d->FindChoice(id))},
      {"FindListBox", AsWindow(d->FindListBox(id))},         {"FindComboBox", AsWindow(d->FindComboBox(id))},
      {"FindCheckBox", AsWindow(d->FindCheckBox(id))},       {"FindStaticBox", AsWindow(d->FindStaticBox(id))},
      {"FindButton", AsWindow(d->FindButton(id))},           {"FindRadioBox", AsWindow(d->FindRadioBox(id))},
      {"FindRadioButton", AsWindow(d->FindRadioButton(id))},
  };
  for (auto &[member, w] : byName) EXPECT_EQ(button, w) << member << " by name";
  for (auto &[member, w] : byId) EXPECT_EQ(button, w) << member << " by id";
  EXPECT_EQ(nullptr, d->FindButton(L"NO_SUCH_CONTROL"));
  EXPECT_EQ(nullptr, d->FindButton(static_cast<const wchar_t *>(nullptr)));
  EXPECT_EQ(nullptr, d->FindButton(123456L));
}

TEST_F(DialogBase, ChoiceNamesStayInOrder) {
  // One call on a list filled with start: add chooses between adding and removing item. With
  // keepLast the final entry stands outside the order: "Zulu" added to Alpha, Delta, Other lands
  // before "Other", but after it without keepLast. Case is ignored in comparing, so "DELTA"
  // replaces "Delta" instead of joining it, and "other" cannot remove a kept last entry.
  struct Case {
    const char *name;
    std::vector<const char *> start;
    bool add;
    const char *item;
    bool keepLast;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"AddBetween", {"Alpha", "Delta", "Other"}, true, "charlie", true, {"Alpha", "charlie", "Delta", "Other"}},
      {"AddReplacesEqual", {"Alpha", "Delta", "Other"}, true, "DELTA", true, {"Alpha", "DELTA", "Other"}},
      {"AddAfterAllButLast", {"Alpha", "Delta", "Other"}, true, "Zulu", true, {"Alpha", "Delta", "Zulu", "Other"}},
      {"AddAtEndWithoutKeepLast", {"Alpha", "Delta", "Other"}, true, "Zulu", false, {"Alpha", "Delta", "Other", "Zulu"}},
      {"AddFirst", {"Alpha", "Delta", "Other"}, true, "aaron", true, {"aaron", "Alpha", "Delta", "Other"}},
      {"AddToEmpty", {}, true, "One", false, {"One"}},
      {"AddBeforeOnlyLast", {"Other"}, true, "Zulu", true, {"Zulu", "Other"}},
      {"RemoveWithoutCase", {"Alpha", "Delta", "Other"}, false, "delta", true, {"Alpha", "Other"}},
      {"RemoveSkipsKeptLast", {"Alpha", "Delta", "Other"}, false, "other", true, {"Alpha", "Delta", "Other"}},
      {"RemoveLastWithoutKeepLast", {"Alpha", "Delta", "Other"}, false, "OTHER", false, {"Alpha", "Delta"}},
      {"RemoveMissing", {"Alpha"}, false, "Beta", false, {"Alpha"}},
  };
  zqwxDialog *d = Load("TEST_MIXIN_BASE");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh control for each case, so no entries carry over from the one before.
    auto *choice = new wxChoice(d, wxID_ANY);
    for (const char *s : c.start) choice->Append(s);
    if (c.add) zqwxDialog::AddItemNameToChoice(c.item, choice, c.keepLast);
    else zqwxDialog::RemoveItemNameFromChoice(c.item, choice, c.keepLast);
    EXPECT_EQ(c.want, Items(choice));
    choice->Destroy();
  }
  zqwxDialog::AddItemNameToChoice("x", nullptr, true);   // nothing happens
}

TEST_F(DialogBase, SubsizersByDottedPath) {
  zqwxDialog *d = Load("TEST_LAYOUT");
  wxSizer *top = d->GetSizer();
  ASSERT_NE(nullptr, top);
  // The expected sizers come from the controls they contain, independently of the path lookup.
  wxSizer *field = Named(d, L"LAYOUT_FIELD")->GetContainingSizer();
  wxSizer *inner = Named(d, L"LAYOUT_INNER")->GetContainingSizer();
  wxSizer *outer = zqwxDialog::GetSubsizer(top, 1);
  // Each number in a path is a zero-based index one level further down: "1.0" takes index 1 of the
  // top sizer, then index 0 inside that. An index with no subsizer gives null, and so does
  // malformed text such as an empty path, a trailing dot, a letter or a minus sign.
  const std::pair<const char *, wxSizer *> cases[] = {
      {"0", field}, {"1", outer}, {"1.0", inner}, {"5", nullptr}, {"1.0.0", nullptr},
      {"2", nullptr}, {"", nullptr}, {"1.", nullptr}, {"a", nullptr}, {"-1", nullptr},
  };
  // outer comes from the function under test. If it were null, the "1" row would compare null with
  // null and pass.
  ASSERT_NE(nullptr, outer);
  for (auto &[path, want] : cases) EXPECT_EQ(want, d->GetSubsizer(wxString(path))) << "path " << path;
  EXPECT_EQ(inner, zqwxDialog::GetSubsizer(outer, 0));
  EXPECT_EQ(nullptr, zqwxDialog::GetSubsizer(static_cast<wxSizer *>(nullptr), 0));
  EXPECT_EQ(nullptr, zqwxDialog::GetSubsizer(static_cast<wxPanel *>(nullptr), wxString("0")));
  auto *panel = new wxPanel(d);
  auto *ps = new wxBoxSizer(wxVERTICAL);
  auto *child = new wxBoxSizer(wxHORIZONTAL);
  ps->Add(child);
  // The panel now owns ps and, through it, child; the dialog owns the panel, so nothing is deleted
  // here. The lookup below starts from the panel's own sizer.
  panel->SetSizer(ps);
  EXPECT_EQ(child, zqwxDialog::GetSubsizer(panel, wxString("0")));
}

TEST_F(DialogBase, WrapStaticTextSetsTheSizeHints) {
  zqwxDialog *d = Load("TEST_LAYOUT");
  d->WrapStaticText(300);
  // The minimum and maximum width are equal, which fixes the width at 16 more than the wrap width,
  // while the height may still vary from 16 to 2000.
  EXPECT_EQ(316, d->GetMinSize().GetWidth());
  EXPECT_EQ(16, d->GetMinSize().GetHeight());
  EXPECT_EQ(316, d->GetMaxSize().GetWidth());
  EXPECT_EQ(2000, d->GetMaxSize().GetHeight());
  for (const wchar_t *name : {L"LAYOUT_LONG", L"LAYOUT_FIELD_LABEL", L"LAYOUT_INNER"})
    EXPECT_EQ(wxSize(300, 400), Named(d, name)->GetMaxSize()) << name;
  EXPECT_GT(Named(d, L"LAYOUT_LONG")->GetLabel().Freq('\n'), 0);   // wrapped into lines

  zqwxDialog *loose = Load("TEST_MIXIN_BASE");   // no sizer: hints stay
  loose->WrapStaticText(300);
  EXPECT_EQ(wxDefaultSize, loose->GetMinSize());
}

TEST_F(DialogBase, ScaleFontsMultipliesThePointSizes) {
  struct Case { int start, numerator, denominator, want; };
  // The size is multiplied first and then divided as whole numbers: 12 * 3 / 2 = 18, and 13 * 1 /
  // 2 = 6 with the half dropped. A zero on either side leaves the fonts alone, which also avoids
  // dividing by zero.
  const Case cases[] = {{12, 0, 5, 12}, {12, 3, 2, 18}, {13, 1, 2, 6}, {12, 5, 0, 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.numerator << "/" << c.denominator);
    zqwxDialog *d = Load("TEST_LAYOUT");
    for (wxWindow *w : d->GetChildren()) w->SetFont(wxFont(wxFontInfo(c.start)));
    d->ScaleFonts(c.numerator, c.denominator);
    for (wxWindow *w : d->GetChildren()) EXPECT_EQ(c.want, w->GetFont().GetPointSize()) << w->GetName();
  }
}

TEST_F(DialogBase, EnableAndShowNamedControls) {
  zqwxDialog *d = Load("TEST_LAYOUT");
  // The names end with nullptr. An unknown name is passed over without ending the list, so the
  // button after it is still disabled.
  d->EnableControls(false, L"LAYOUT_FIELD", L"NO_SUCH_CONTROL", L"LAYOUT_BUTTON", nullptr);
  EXPECT_FALSE(Named(d, L"LAYOUT_FIELD")->IsEnabled());
  EXPECT_FALSE(Named(d, L"LAYOUT_BUTTON")->IsEnabled());
  EXPECT_TRUE(Named(d, L"LAYOUT_INNER")->IsEnabled());
  d->ShowControls(false, L"LAYOUT_BUTTON", nullptr);
  EXPECT_FALSE(Named(d, L"LAYOUT_BUTTON")->IsShown());
  d->ShowControls(true, L"LAYOUT_HIDDEN", L"LAYOUT_BUTTON", nullptr);
  EXPECT_TRUE(Named(d, L"LAYOUT_HIDDEN")->IsShown());
  EXPECT_TRUE(Named(d, L"LAYOUT_BUTTON")->IsShown());
  d->EnableControls(true, nullptr);   // an empty list
}

TEST_F(DialogBase, WindowsInAnAreaAndMovingThem) {
  zqwxDialog *d = Load("TEST_MIXIN_BASE");
  // GetWindowsInArea hands its list to the caller, who deletes it; the windows in it live on. An
  // empty result is still a list and not null, so it can be walked and deleted the same way.
  auto names = [](wxWindowList *list) {
    std::vector<std::string> v;
    for (wxWindow *w : *list) v.push_back(w->GetName().utf8_string());
    delete list;
    return v;
  };
  using V = std::vector<std::string>;
  wxRect area(0, 0, 100, 40);   // x 0..99, y 0..39
  // wxVERTICAL tests only the rows and wxHORIZONTAL only the columns; wxBOTH needs both.
  // BASE_BUTTON covers x 10..89 and begins at y 50, so it passes for columns 0..99 but not for
  // rows 0..39.
  EXPECT_EQ((V{"BASE_LABEL", "BASE_FAR", "BASE_TOPLEFT"}), names(d->GetWindowsInArea(area, wxVERTICAL)));
  EXPECT_EQ((V{"BASE_LABEL", "BASE_BUTTON", "BASE_TOPLEFT"}), names(d->GetWindowsInArea(area, wxHORIZONTAL)));
  EXPECT_EQ((V{"BASE_LABEL", "BASE_TOPLEFT"}), names(d->GetWindowsInArea(area, wxBOTH)));
  // A window ending on the area's last row is inside; one row more is not.
  EXPECT_EQ((V{"BASE_LABEL", "BASE_TOPLEFT"}), names(d->GetWindowsInArea(wxRect(0, 0, 90, 30), wxBOTH)));
  // With height 29 the last row is 28. BASE_LABEL ends on row 29, so it was inside at height 30
  // and drops out here.
  EXPECT_EQ((V{"BASE_TOPLEFT"}), names(d->GetWindowsInArea(wxRect(0, 0, 90, 29), wxBOTH)));

  // Between the bottom-right corner of one and the top-left of another.
  wxWindow *tl = Named(d, L"BASE_TOPLEFT"), *br = Named(d, L"BASE_BOTTOMRIGHT");
  EXPECT_EQ((V{"BASE_LABEL", "BASE_BUTTON", "BASE_FAR"}), names(d->GetWindowsInArea(tl, br, wxBOTH)));
  EXPECT_EQ(V{}, names(d->GetWindowsInArea(nullptr, br, wxBOTH)));

  // Kept in a variable because two calls use the same list, so it is deleted by hand at the end.
  wxWindowList *list = d->GetWindowsInArea(tl, br, wxBOTH);
  d->MoveControls(*list, wxPoint(5, 7));
  // The point is an offset, not a target: the button goes from (10, 50) to (10 + 5, 50 + 7), and
  // its size stays.
  EXPECT_EQ(wxPoint(15, 57), Named(d, L"BASE_BUTTON")->GetPosition());
  EXPECT_EQ(wxSize(80, 30), Named(d, L"BASE_BUTTON")->GetSize());
  d->ShowControls(*list, false);
  EXPECT_FALSE(Named(d, L"BASE_FAR")->IsShown());
  EXPECT_TRUE(tl->IsShown());
  delete list;
}

TEST_F(DialogBase, FindOrCreateTextCtrlTakesTheOldPlace) {
  zqwxDialog *d = Load("TEST_LAYOUT");
  auto *old = dynamic_cast<wxTextCtrl *>(Named(d, L"LAYOUT_FIELD"));
  ASSERT_NE(nullptr, old);
  wxSizer *place = old->GetContainingSizer();
  ASSERT_NE(nullptr, place);
  wxSizerItem *item = place->GetItem(old);
  // Read before the call, because the replacement takes the old control out of the sizer and this
  // item goes with it.
  int flags = item->GetFlag(), proportion = item->GetProportion();

  // The new control takes over id, name, value, visibility and sizer settings. The old one is
  // hidden and leaves the sizer but is not deleted, so old can still be read below. From then on
  // the finder returns the new control although both share an id, and asking for the same field
  // again gives null.
  zqwxTextCtrl *ctrl = d->FindOrCreateTextCtrl(L"LAYOUT_FIELD", 0);
  ASSERT_NE(nullptr, ctrl);
  EXPECT_EQ(d, ctrl->GetParent());
  EXPECT_EQ(old->GetId(), ctrl->GetId());
  EXPECT_EQ("LAYOUT_FIELD", ctrl->GetName());
  EXPECT_EQ("value", ctrl->GetValue());
  EXPECT_TRUE(ctrl->IsShown());
  EXPECT_FALSE(old->IsShown());
  EXPECT_EQ(nullptr, place->GetItem(old, true));
  ASSERT_NE(nullptr, place->GetItem(ctrl));
  EXPECT_EQ(flags, place->GetItem(ctrl)->GetFlag());
  EXPECT_EQ(proportion, place->GetItem(ctrl)->GetProportion());
  EXPECT_EQ(ctrl, d->FindTextCtrl(L"LAYOUT_FIELD"));
  EXPECT_EQ(nullptr, d->FindOrCreateTextCtrl(L"LAYOUT_FIELD", 0));   // a second call
  EXPECT_EQ(nullptr, d->FindOrCreateTextCtrl(old->GetId(), 0));

  // A hidden field stays hidden; missing and non-text windows give null.
  zqwxTextCtrl *hidden = d->FindOrCreateTextCtrl(Named(d, L"LAYOUT_HIDDEN")->GetId(), 0);
  ASSERT_NE(nullptr, hidden);
  EXPECT_FALSE(hidden->IsShown());
  EXPECT_NE(nullptr, d->GetSizer()->GetItem(hidden));
  EXPECT_EQ(nullptr, d->FindOrCreateTextCtrl(L"NO_SUCH_CONTROL", 0));
  EXPECT_EQ(nullptr, d->FindOrCreateTextCtrl(L"LAYOUT_INNER", 0));
}

TEST_F(DialogBase, BackgroundBitmapIsOwned) {
  zqwxDialog *d = Load("TEST_LAYOUT");
  gBitmapsDeleted = 0;
  // The dialog takes ownership, so the test never deletes these bitmaps. Setting another one, or
  // null, deletes the one before, and the dialog's destructor deletes the last: the count goes 1,
  // 2, 3. The background style is the paint style while there is a picture and the system style
  // once it is removed.
  d->SetBackgroundBitmap(new CountedBitmap);
  EXPECT_EQ(wxBG_STYLE_PAINT, d->GetBackgroundStyle());
  d->Show();
  zqtest::Pump(100);   // paints with the picture
  d->SetBackgroundBitmap(new CountedBitmap);
  EXPECT_EQ(1, gBitmapsDeleted);
  d->SetBackgroundBitmap(nullptr);
  EXPECT_EQ(2, gBitmapsDeleted);
  EXPECT_EQ(wxBG_STYLE_SYSTEM, d->GetBackgroundStyle());
  zqtest::Pump(100);   // paints as wx does
  d->SetBackgroundBitmap(new CountedBitmap);
  delete d;
  // The dialog is already deleted; left in the list, it would be destroyed a second time in
  // TearDown.
  made_.clear();
  EXPECT_EQ(3, gBitmapsDeleted);
}

TEST_F(DialogBase, RemindersAreCountedWithTheirTexts) {
  // Screen_TODO counts a text and tells whether it had been issued fewer than
  // three times before: after three issues it is false.
  zqwxDialog *base = Load("TEST_MIXIN_BASE");
  zqwxDialog *other = Load("TEST_MIXIN_OTHER");
  // Three rounds reach the limit even if no earlier test issued these texts. Counts from earlier
  // tests only add to them, so the order of the tests does not matter.
  for (int i = 0; i < 3; i++) {
    zqwxDialogMixInMap map;
    map.MapId(i);
    base->MapId(i);
    base->MixIn(other);
  }
  for (const wchar_t *text : {L"Perhaps zqwxDialogMixInMap should be based on wxHash",
                              L"Track original dialog resource *name* too? (So we can tell identical IDs apart",
                              L"Add original resource name optional parameter",
                              L"Allow different styles of zqwxDialog::MixIn (e.g. putting new controls on *bottom*)",
                              L"Retain style in *all* windows and add wxWindow::GetStyle()"})
    EXPECT_FALSE(zqwxApp::Screen_TODO(text)) << wxString(text);
  EXPECT_TRUE(zqwxApp::Screen_TODO(L"a reminder never issued"));
}

// AddId returns the new id it was given, even for an old id that is already there. The second pair
// is stored as well, hence two entries, but MapId answers with the first: 3 gives 7, not 9.
// Looking up the unknown 4 returns 4 and adds no entry.
TEST(DialogMixInMap, FirstPairWinsAndUnknownIdsStay) {
  zqwxDialogMixInMap map;
  EXPECT_EQ(7, map.AddId(3, 7));
  EXPECT_EQ(9, map.AddId(3, 9));
  EXPECT_EQ(7, map.MapId(3));
  EXPECT_EQ(4, map.MapId(4));
  EXPECT_EQ(2u, map.Entries().size());
}
