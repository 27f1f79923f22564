#include "framework/zqwxXVTDialog.h"

#include "framework/zqwxXVTMaps.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <functional>
#include <vector>

namespace {

enum {
  kDlg = 1700, kTabbed = 1701, kPage1 = 1702, kPage2 = 1703, kMissing = 1799,
  kCheck = 1, kRadio = 2, kList = 3, kEdit1 = 4, kEdit2 = 5, kPush = 6, kPage1Push = 7,
  kOK = 5100, kCancel = 5101,
};

struct Seen {
  int who;   // 0 the dialog's handler, n page n's
  wxWindow *win;
  s_event ev;
};
std::vector<Seen> gSeen;
std::function<long(int, wxWindow *, s_event *)> gReact;   // runs inside a handler

long Handle(int who, wxWindow *win, s_event *ev) {
  gSeen.push_back({who, win, *ev});
  return gReact ? gReact(who, win, ev) : 0;
}
long DialogHandler(wxWindow *win, s_event *ev) { return Handle(0, win, ev); }
long Page1Handler(wxWindow *win, s_event *ev) { return Handle(1, win, ev); }
long Page2Handler(wxWindow *win, s_event *ev) { return Handle(2, win, ev); }

// The types seen, without the size events that come whenever wx lays the
// dialog out (loading and fitting it included).
std::vector<int> Types() {
  std::vector<int> t;
  for (const Seen &s : gSeen)
    if (s.ev.type != XVT_EV_SIZE) t.push_back(s.ev.type);
  return t;
}
std::vector<const Seen *> OfType(EVENT_TYPE type) {
  std::vector<const Seen *> v;
  for (const Seen &s : gSeen)
    if (s.ev.type == type) v.push_back(&s);
  return v;
}

GtkAllocation TabPlace(wxNotebook *book, int page) {
  GtkNotebook *nb = GTK_NOTEBOOK(book->GetHandle());
  GtkAllocation a;
  gtk_widget_get_allocation(gtk_notebook_get_tab_label(nb, gtk_notebook_get_nth_page(nb, page)), &a);
  return a;
}

// A click on tab page of a shown notebook, as GTK delivers it to the widget.
void ClickTab(wxNotebook *book, int page) {
  GtkWidget *w = book->GetHandle();
  ASSERT_TRUE(zqtest::PumpUntil([&] { return TabPlace(book, page).width > 1; }));
  GtkAllocation a = TabPlace(book, page);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent *ev = gdk_event_new(type);
    ev->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
    ev->button.send_event = TRUE;
    ev->button.time = GDK_CURRENT_TIME;
    ev->button.x = a.x + a.width / 2;
    ev->button.y = a.y + a.height / 2;
    ev->button.button = 1;
    gdk_event_set_device(ev, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(w, ev);
    gdk_event_free(ev);
  }
}

bool IsTopLevel(wxWindow *w) { return wxTopLevelWindows.Find(w) != nullptr; }
int XVTDialogsAlive() {
  int n = 0;
  for (wxWindow *w : wxTopLevelWindows) n += dynamic_cast<zqwxXVTDialog *>(w) != nullptr;
  return n;
}

// Counts modal dialogs shown; they are shown for real.
class ModalWatch : public wxModalDialogHook {
 public:
  ModalWatch() { Register(); }
  ~ModalWatch() override { Unregister(); }
  int entered = 0;
  int lastResult = -1;

 protected:
  int Enter(wxDialog *) override {
    entered++;
    return wxID_NONE;
  }
  void Exit(wxDialog *dialog) override { lastResult = dialog->GetReturnCode(); }
};

// A control event as wx sends it when the user works the control.
void Notify(wxWindow *control, wxEventType type, int value = 0) {
  wxCommandEvent e(type, control->GetId());
  e.SetEventObject(control);
  e.SetInt(value);
  control->HandleWindowEvent(e);
}

// The focus moving to control, as wxGTK reports it: FindFocus answers the
// control, then a child-focus event travels up from it.
void FocusTo(wxWindow *control) {
  control->SetFocus();
  wxChildFocusEvent e(control);
  control->HandleWindowEvent(e);
}

class XVTDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(zqtest::LoadFrameworkXrc("test_dlg_xvt.xrc"));
    zqwxXVTRegisterDialog(kDlg, "TEST_XVT_DLG");
    zqwxXVTRegisterControl(kDlg, kCheck, "TEST_XVT_CHECK");
    zqwxXVTRegisterControl(kDlg, kRadio, "TEST_XVT_RADIO");
    zqwxXVTRegisterControl(kDlg, kList, "TEST_XVT_LIST");
    zqwxXVTRegisterControl(kDlg, kEdit1, "TEST_XVT_EDIT1");
    zqwxXVTRegisterControl(kDlg, kEdit2, "TEST_XVT_EDIT2");
    zqwxXVTRegisterControl(kDlg, kPush, "TEST_XVT_PUSH");
    zqwxXVTRegisterControl(kDlg, kOK, "wxID_OK");
    zqwxXVTRegisterControl(kDlg, kCancel, "wxID_CANCEL");
    zqwxXVTRegisterDialog(kTabbed, "TEST_XVT_TABBED");
    zqwxXVTRegisterDialog(kPage1, "TEST_XVT_PAGE1");
    zqwxXVTRegisterControl(kPage1, kPage1Push, "TEST_XVT_PAGE1_PUSH");
    zqwxXVTRegisterDialog(kPage2, "TEST_XVT_PAGE2");
  }
  void SetUp() override {
    gSeen.clear();
    gReact = nullptr;
  }
  void TearDown() override {
    gReact = nullptr;
    for (wxWindow *w : wxTopLevelWindows)
      if (auto *d = dynamic_cast<zqwxXVTDialog *>(w)) d->Destroy();
    wxTheApp->ProcessIdle();
  }
  zqwxXVTDialog *Modeless(int id = kDlg) {
    return dynamic_cast<zqwxXVTDialog *>(xvt_dlg_create_res(W_MODELESS, id, ~0UL, DialogHandler, 0, nullptr));
  }
  zqwxXVTDialog *Tabbed(WIN_TYPE kind = W_MODELESS) {
    return dynamic_cast<zqwxXVTDialog *>(xvt_dlg_create_tabbed_res(kind, nullptr, kTabbed, ~0UL, DialogHandler, 11L, 0, 2,
                                                                   kPage1, ~0UL, Page1Handler, 21L,
                                                                   kPage2, ~0UL, Page2Handler, 22L));
  }
  template <class T> T *Control(wxWindow *dlg, const char *name) {
    return dynamic_cast<T *>(wxWindow::FindWindowByName(name, dlg));
  }
};

}  // namespace

TEST_F(XVTDialog, ModalDestroyedInItsCreateEventReturnsNull) {
  ModalWatch watch;
  gReact = [](int, wxWindow *win, s_event *ev) {
    if (ev->type == XVT_EV_CREATE) static_cast<zqwxXVTDialog *>(win)->DestroyXVT();
    return 0L;
  };
  EXPECT_EQ(nullptr, xvt_dlg_create_res(W_MODAL, kDlg, ~0UL, DialogHandler, 5, nullptr));
  EXPECT_EQ((std::vector<int>{XVT_EV_CREATE, XVT_EV_DESTROY}), Types());
  EXPECT_EQ(0, watch.entered);   // never shown
  EXPECT_EQ(0, XVTDialogsAlive());
}

TEST_F(XVTDialog, UnregisteredIdGivesNull) {
  EXPECT_EQ(nullptr, xvt_dlg_create_res(W_MODAL, kMissing, ~0UL, DialogHandler, 0, nullptr));
  EXPECT_EQ(nullptr, xvt_dlg_create_res(W_MODELESS, kMissing, ~0UL, DialogHandler, 0, nullptr));
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(0, XVTDialogsAlive());
  EXPECT_TRUE(gZQWXXVTDialogMap.find(kMissing) != gZQWXXVTDialogMap.end());   // the lookup adds it
}

TEST_F(XVTDialog, BuiltInProgressDialog) {
  zqwxXVTDialog *dlg = Modeless(ZQ_XVT_PROGRESS_DIALOG);
  ASSERT_NE(nullptr, dlg);
  EXPECT_EQ("Embossing...", dlg->GetTitle());
  EXPECT_EQ(ZQ_XVT_PROGRESS_DIALOG, dlg->GetId());
  EXPECT_EQ(wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, dlg->GetWindowStyle() & (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX));
  EXPECT_FALSE(dlg->IsShown());   // a modeless dialog's handler shows it
  auto *first = dynamic_cast<wxStaticText *>(dlg->FindWindow(11));
  auto *second = dynamic_cast<wxStaticText *>(dlg->FindWindow(12));
  auto *cancel = dynamic_cast<wxButton *>(dlg->FindWindow(16));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  ASSERT_NE(nullptr, cancel);
  EXPECT_EQ("", first->GetLabel());
  EXPECT_EQ("Cancel", cancel->GetLabel());
  ASSERT_NE(nullptr, dlg->GetSizer());
  ASSERT_EQ(3u, dlg->GetSizer()->GetItemCount());
  EXPECT_EQ(cancel, dlg->GetSizer()->GetItem(2)->GetWindow());
  EXPECT_EQ(wxALIGN_CENTER, dlg->GetSizer()->GetItem(2)->GetFlag() & wxALIGN_CENTER);
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(XVT_EV_CREATE, gSeen[0].ev.type);
  EXPECT_EQ(dlg, gSeen[0].win);

  Notify(cancel, wxEVT_BUTTON);   // reaches the handler, ends nothing
  EXPECT_EQ(XVT_EV_CONTROL, gSeen.back().ev.type);
  EXPECT_EQ(cancel, gSeen.back().ev.v.ctl.ci.win);
  dlg->DestroyXVT();
  EXPECT_EQ(XVT_EV_DESTROY, gSeen.back().ev.type);
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(IsTopLevel(dlg));
}

TEST_F(XVTDialog, TabbedDialogPagesAndTheirHandlers) {
  zqwxXVTDialog *dlg = Tabbed();
  ASSERT_NE(nullptr, dlg);
  wxNotebook *book = dlg->GetNotebook();
  ASSERT_NE(nullptr, book);
  ASSERT_EQ(2u, book->GetPageCount());
  wxWindow *page1 = book->GetPage(0), *page2 = book->GetPage(1);
  EXPECT_EQ("TEST_XVT_PAGE1", book->GetPageText(0));
  EXPECT_EQ("TEST_XVT_PAGE2", book->GetPageText(1));
  EXPECT_EQ(reinterpret_cast<void *>(11L), dlg->GetClientData());
  EXPECT_EQ(reinterpret_cast<void *>(21L), page1->GetClientData());
  EXPECT_EQ(reinterpret_cast<void *>(22L), page2->GetClientData());
  EXPECT_EQ(wxPoint(0, 0), book->GetPosition());

  // Create events: the last page first, the dialog last, each with its window.
  auto creates = OfType(XVT_EV_CREATE);
  ASSERT_EQ(3u, creates.size());
  EXPECT_EQ(2, creates[0]->who);
  EXPECT_EQ(page2, creates[0]->win);
  EXPECT_EQ(1, creates[1]->who);
  EXPECT_EQ(page1, creates[1]->win);
  EXPECT_EQ(0, creates[2]->who);
  EXPECT_EQ(dlg, creates[2]->win);

  // The notebook holds the largest page with room for its tabs; the dialog
  // holds the notebook.
  wxSize n = book->GetSize(), d = dlg->GetClientSize();
  EXPECT_GE(n.x, 420);
  EXPECT_GE(n.y, 150 + 30);
  EXPECT_GE(n.y, book->CalcSizeFromPage(wxSize(380, 150)).y);
  EXPECT_GE(d.x, n.x + 2);
  EXPECT_GE(d.y, n.y + 30);

  gSeen.clear();
  Notify(wxWindow::FindWindowByName("TEST_XVT_PAGE1_PUSH", dlg), wxEVT_BUTTON);
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(1, gSeen[0].who);
  EXPECT_EQ(dlg, gSeen[0].win);
  EXPECT_EQ(kPage1Push, gSeen[0].ev.v.ctl.id);
  EXPECT_EQ(WC_PUSHBUTTON, gSeen[0].ev.v.ctl.ci.type);

  EXPECT_EQ(0, zq_xvtwin_tabdialog_get_active_pane_index(dlg));
  book->SetSelection(1);
  EXPECT_EQ(1, zq_xvtwin_tabdialog_get_active_pane_index(dlg));
  EXPECT_EQ(-1, zq_xvtwin_tabdialog_get_active_pane_index(Modeless()));

  gSeen.clear();
  dlg->DestroyXVT();
  ASSERT_EQ(3u, gSeen.size());
  EXPECT_EQ((std::vector<int>{2, 1, 0}), (std::vector<int>{gSeen[0].who, gSeen[1].who, gSeen[2].who}));
  for (const Seen &s : gSeen) EXPECT_EQ(XVT_EV_DESTROY, s.ev.type);
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(IsTopLevel(dlg));
}

// wx sets a vetoed page back only after the GTK event that asked for it, so
// the page is changed by a click on its tab, as the user changes it.
TEST_F(XVTDialog, PageChangingHandlerCanKeepThePage) {
  zqwxXVTDialog *dlg = Tabbed();
  ASSERT_NE(nullptr, dlg);
  wxNotebook *book = dlg->GetNotebook();
  dlg->Show();
  ASSERT_TRUE(zqtest::PumpUntil([&] { return book->IsShownOnScreen() && book->GetSize().x > 1; }));
  zqtest::Pump(50);
  long answer = 1;
  gReact = [&](int, wxWindow *, s_event *ev) { return ev->type == XVT_EV_PAGE_CHANGE && ev->v.page.changing ? answer : 0L; };
  gSeen.clear();
  ClickTab(book, 1);
  EXPECT_EQ(0, book->GetSelection());
  auto pages = OfType(XVT_EV_PAGE_CHANGE);
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ(0, pages[0]->who);
  EXPECT_EQ(dlg, pages[0]->win);
  EXPECT_EQ(1, pages[0]->ev.v.page.changing);
  EXPECT_EQ(book->GetPage(0), pages[0]->ev.v.page.left);
  EXPECT_EQ(nullptr, pages[0]->ev.v.page.entered);

  answer = 0;
  gSeen.clear();
  ClickTab(book, 1);
  zqtest::Pump(20);
  EXPECT_EQ(1, book->GetSelection());
  pages = OfType(XVT_EV_PAGE_CHANGE);
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(1, pages[0]->ev.v.page.changing);
  EXPECT_EQ(0, pages[1]->ev.v.page.changing);
  EXPECT_EQ(dlg, pages[1]->win);
  EXPECT_EQ(book->GetPage(0), pages[1]->ev.v.page.left);
  EXPECT_EQ(book->GetPage(1), pages[1]->ev.v.page.entered);
}

TEST_F(XVTDialog, CheckBoxNoticeComesWhileTheBoxShowsItsOldState) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  auto *box = Control<wxCheckBox>(dlg, "TEST_XVT_CHECK");
  ASSERT_NE(nullptr, box);
  int seenState = -1;
  bool toggle = false;
  gReact = [&](int, wxWindow *, s_event *ev) {
    if (ev->type != XVT_EV_CONTROL) return 0L;
    seenState = xvt_ctl_is_checked(ev->v.ctl.ci.win);
    if (toggle) xvt_ctl_set_checked(ev->v.ctl.ci.win, !xvt_ctl_is_checked(ev->v.ctl.ci.win));
    return 0L;
  };
  auto click = [&] {   // wx has toggled the box before it reports the click
    box->SetValue(!box->GetValue());
    Notify(box, wxEVT_CHECKBOX, box->GetValue());
  };
  gSeen.clear();
  click();
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(kCheck, gSeen[0].ev.v.ctl.id);
  EXPECT_EQ(WC_CHECKBOX, gSeen[0].ev.v.ctl.ci.type);
  EXPECT_EQ(0, seenState);
  EXPECT_FALSE(box->GetValue());   // a handler that does nothing leaves it

  toggle = true;
  click();
  EXPECT_EQ(0, seenState);
  EXPECT_TRUE(box->GetValue());
  click();
  EXPECT_EQ(1, seenState);
  EXPECT_FALSE(box->GetValue());
}

TEST_F(XVTDialog, ControlNoticesOfEachKind) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  struct Case {
    const char *control;
    wxEventType type;
    int id;
    WIN_TYPE kind;
    bool dbl;
  };
  const Case cases[] = {
      {"TEST_XVT_LIST", wxEVT_LISTBOX, kList, WC_LBOX, false},
      {"TEST_XVT_LIST", wxEVT_LISTBOX_DCLICK, kList, WC_LBOX, true},
      {"TEST_XVT_RADIO", wxEVT_RADIOBUTTON, kRadio, WC_RADIOBUTTON, false},
      {"TEST_XVT_EDIT1", wxEVT_TEXT, kEdit1, WC_EDIT, false},
      {"TEST_XVT_PUSH", wxEVT_BUTTON, kPush, WC_PUSHBUTTON, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.control << " " << c.type);
    gSeen.clear();
    wxWindow *control = wxWindow::FindWindowByName(c.control, dlg);
    ASSERT_NE(nullptr, control);
    Notify(control, c.type);
    ASSERT_EQ(1u, gSeen.size());
    EXPECT_EQ(dlg, gSeen[0].win);
    EXPECT_EQ(XVT_EV_CONTROL, gSeen[0].ev.type);
    EXPECT_EQ(c.id, gSeen[0].ev.v.ctl.id);
    EXPECT_EQ(c.kind, gSeen[0].ev.v.ctl.ci.type);
    EXPECT_EQ(control, gSeen[0].ev.v.ctl.ci.win);
    EXPECT_EQ(c.dbl, gSeen[0].ev.v.ctl.ci.v.lbox.dbl_click);
  }
}

TEST_F(XVTDialog, FocusNoticesBetweenEditFields) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  auto *edit1 = Control<wxTextCtrl>(dlg, "TEST_XVT_EDIT1");
  auto *edit2 = Control<wxTextCtrl>(dlg, "TEST_XVT_EDIT2");
  auto *push = Control<wxButton>(dlg, "TEST_XVT_PUSH");
  struct Notice { int id; bool gained; };
  auto notices = [] {
    std::vector<Notice> v;
    for (const Seen &s : gSeen) {
      if (s.ev.type != XVT_EV_CONTROL) continue;
      EXPECT_TRUE(s.ev.v.ctl.ci.v.edit.focus_change);
      EXPECT_EQ(W_NONE, s.ev.v.ctl.ci.type);
      EXPECT_EQ(nullptr, s.ev.v.ctl.ci.win);
      v.push_back({s.ev.v.ctl.id, s.ev.v.ctl.ci.v.edit.active});
    }
    gSeen.clear();
    return v;
  };
  FocusTo(edit1);
  auto got = notices();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(kEdit1, got[0].id);
  EXPECT_TRUE(got[0].gained);

  edit2->SetSelection(0, 0);
  FocusTo(edit2);
  got = notices();
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(kEdit1, got[0].id);
  EXPECT_FALSE(got[0].gained);
  EXPECT_EQ(kEdit2, got[1].id);
  EXPECT_TRUE(got[1].gained);
  long from, to;
  edit2->GetSelection(&from, &to);
  EXPECT_EQ(0, from);
  EXPECT_EQ(edit2->GetLastPosition(), to);

  FocusTo(push);
  got = notices();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(kEdit2, got[0].id);
  EXPECT_FALSE(got[0].gained);

  FocusTo(edit1);
  got = notices();   // from the button: only the gain
  ASSERT_EQ(1u, got.size());
  EXPECT_TRUE(got[0].gained);

  // The remembered control may go away before the focus moves on.
  edit1->Destroy();
  FocusTo(edit2);
  got = notices();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(kEdit2, got[0].id);
}

TEST_F(XVTDialog, NestedModalBoxDeliversOnceNestedAndDropsTheThirdLevel) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  wxWindow *push = wxWindow::FindWindowByName("TEST_XVT_PUSH", dlg);
  int depth = 0, deepest = 0, calls = 0;
  gReact = [&](int, wxWindow *, s_event *ev) {
    if (ev->type != XVT_EV_CONTROL) return 0L;
    calls++;
    depth++;
    deepest = std::max(deepest, depth);
    // A message box whose nested loop delivers another click to this dialog.
    wxDialog box(nullptr, wxID_ANY, "nested");
    box.CallAfter([&] {
      Notify(push, wxEVT_BUTTON);
      box.EndModal(wxID_OK);
    });
    box.ShowModal();
    depth--;
    return 0L;
  };
  Notify(push, wxEVT_BUTTON);
  EXPECT_EQ(2, calls);
  EXPECT_EQ(2, deepest);
  EXPECT_EQ(0, depth);

  // The depth is counted again from zero afterwards.
  calls = 0;
  Notify(push, wxEVT_BUTTON);
  EXPECT_EQ(2, calls);
}

TEST_F(XVTDialog, CheckedStateOfControls) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  auto *box = Control<wxCheckBox>(dlg, "TEST_XVT_CHECK");
  auto *radio = Control<wxRadioButton>(dlg, "TEST_XVT_RADIO");
  auto *push = Control<wxButton>(dlg, "TEST_XVT_PUSH");
  auto *edit = Control<wxTextCtrl>(dlg, "TEST_XVT_EDIT2");
  struct Case { wxWindow *control; unsigned char set; int want; };
  const Case cases[] = {
      {box, 1, 1}, {box, 0, 0}, {box, 2, 1}, {radio, 1, 1}, {push, 1, 0}, {edit, 1, 0}, {nullptr, 1, 0},
  };
  for (const Case &c : cases) {
    xvt_ctl_set_checked(c.control, c.set);
    EXPECT_EQ(c.want, xvt_ctl_is_checked(c.control)) << (c.control ? c.control->GetName() : "null");
  }
  EXPECT_EQ("Push", push->GetLabel());   // a push button is left as it was

  xvt_ctl_set_text_sel(edit, 2, 5);
  long from, to;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(2, from);
  EXPECT_EQ(5, to);
  xvt_ctl_set_text_sel(push, 0, 1);   // not a text control: nothing happens
  EXPECT_EQ(push->GetId(), xvt_ctl_get_id(push));
  EXPECT_EQ(XRCID("TEST_XVT_PUSH"), xvt_ctl_get_id(push));
}

TEST_F(XVTDialog, ClosedModalDialogIsGoneAfterTheNextIdleTime) {
  ModalWatch watch;
  zqwxXVTDialog *shown = nullptr;
  bool wasModal = false;
  gReact = [&](int, wxWindow *win, s_event *ev) {
    auto *dlg = static_cast<zqwxXVTDialog *>(win);
    if (ev->type == XVT_EV_CREATE) {
      EXPECT_TRUE(dlg->IsCreating());
      dlg->CallAfter([dlg] { Notify(dlg->FindWindow(wxID_OK), wxEVT_BUTTON); });
    }
    if (ev->type == XVT_EV_CONTROL && ev->v.ctl.id == kOK) {
      shown = dlg;
      wasModal = dlg->IsModal();
      dlg->DestroyXVT();
    }
    return 0L;
  };
  wxWindow *result = xvt_dlg_create_res(W_MODAL, kDlg, ~0UL, DialogHandler, 0, nullptr);
  ASSERT_NE(nullptr, result);
  EXPECT_EQ(shown, result);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(1, watch.entered);
  EXPECT_EQ(0, watch.lastResult);   // the loop ended with 0
  EXPECT_EQ((std::vector<int>{XVT_EV_CREATE, XVT_EV_CONTROL, XVT_EV_DESTROY}), Types());
  EXPECT_TRUE(IsTopLevel(result));   // still there for the caller's test
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(IsTopLevel(result));
}

TEST_F(XVTDialog, CloseBoxAndEscapeOnlyReportToTheHandler) {
  zqwxXVTDialog *dlg = Modeless();
  ASSERT_NE(nullptr, dlg);
  dlg->Show();
  gSeen.clear();
  EXPECT_FALSE(dlg->Close());
  ASSERT_EQ(1u, OfType(XVT_EV_CLOSE).size());
  EXPECT_EQ(dlg, OfType(XVT_EV_CLOSE)[0]->win);

  gSeen.clear();
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(dlg);
  dlg->HandleWindowEvent(escape);   // wx clicks the Cancel button
  auto controls = OfType(XVT_EV_CONTROL);
  ASSERT_EQ(1u, controls.size());
  EXPECT_EQ(kCancel, controls[0]->ev.v.ctl.id);
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(IsTopLevel(dlg));
  EXPECT_TRUE(dlg->IsShown());
}

TEST_F(XVTDialog, SizeAndResolvedEventsGoToTheirEntries) {
  zqwxXVTDialog *dlg = Tabbed();
  ASSERT_NE(nullptr, dlg);
  gSeen.clear();
  wxSizeEvent size(wxSize(333, 222));
  dlg->HandleWindowEvent(size);
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(XVT_EV_SIZE, gSeen[0].ev.type);
  EXPECT_EQ(0, gSeen[0].who);
  EXPECT_EQ(333, gSeen[0].ev.v.size.width);

  gSeen.clear();
  s_event ev = {};
  ev.type = XVT_EV_CONTROL;
  wxCommandEvent any;
  dlg->OnResolvedXVTEvent(any, &ev, 2);
  dlg->OnResolvedXVTEvent(any, &ev, 3);   // no such entry
  dlg->OnXVTEvent(any, &ev);              // no window as its object
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(2, gSeen[0].who);
  EXPECT_EQ(dlg, gSeen[0].win);
  EXPECT_EQ(3u, dlg->GetHandlerMaps().size());
  EXPECT_STREQ(L"zqwxXVTDialog", dlg->GetClassInfo()->GetClassName());
  EXPECT_STREQ(L"zqwxDialog", dlg->GetClassInfo()->GetBaseClassName1());
  wxObject *made = wxCreateDynamicObject("zqwxXVTDialog");
  EXPECT_NE(nullptr, dynamic_cast<zqwxXVTDialog *>(made));
  delete made;
}
