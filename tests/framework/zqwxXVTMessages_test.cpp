#include "framework/zqwxXVTMessages.h"

#include "converters/zqmathtype.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTWin.h"
#include "tests/framework/zqwx_store_home.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_dialogs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/confbase.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textdlg.h>
#include <wx/xrc/xmlres.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using zqtest::DialogCatcher;

using zqtest::ChildrenOf;

// Runs action once the dialog's modal loop runs; the dialog is shown.
int Later(wxDialog *dialog, std::function<void(wxDialog *)> action) {
  dialog->CallAfter([dialog, action] { action(dialog); });
  return wxID_NONE;
}

void Press(wxDialog *dialog, int id) {
  wxWindow *button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent press(wxEVT_BUTTON, id);
  press.SetEventObject(button);
  button->ProcessWindowEvent(press);
}

// What a plain message box showed.
struct Shown {
  std::string message, caption;
  long icon = 0;
  wxWindow *parent = nullptr;
};

int g_destroyEvents = 0;
long TaskHandler(wxWindow *, s_event *ev) {
  if (ev->type == XVT_EV_DESTROY) g_destroyEvents++;
  return 0;
}

// A hidden task window for the application, removed afterwards.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    zqwxtest::UseTestStoreHome();
    app_ = zqwxXVTApp::GetXVTApp();
    ASSERT_NE(app_, nullptr);
    oldTask_ = app_->m_taskWin;
    config_ = XVT_CONFIG{};
    task_ = new zqwxXVTTaskWin(TaskHandler, &config_);
    app_->m_taskWin = task_;
    g_destroyEvents = 0;
  }
  void TearDown() override {
    app_->m_taskWin = oldTask_;
    app_->m_run = 1;
    task_->Destroy();
  }

  std::vector<Shown> Boxes(const std::function<void()> &call) {
    std::vector<Shown> boxes;
    DialogCatcher catcher([&](wxDialog *d) {
      auto *box = dynamic_cast<wxMessageDialogBase *>(d);
      EXPECT_NE(box, nullptr);
      if (box)
        boxes.push_back({box->GetMessage().utf8_string(), box->GetTitle().utf8_string(),
                         box->GetMessageDialogStyle() & wxICON_MASK, d->GetParent()});
      return wxID_OK;
    });
    call();
    return boxes;
  }

  zqwxXVTApp *app_ = nullptr;
  wxWindow *oldTask_ = nullptr;
  XVT_CONFIG config_;
  zqwxXVTTaskWin *task_ = nullptr;
};

TEST_F(Messages, PlainBoxesShowCaptionIconAndText) {
  struct Case {
    const char *name;
    std::function<void()> call;
    const char *message, *caption;
    long icon;
  } cases[] = {
      {"Error", [] { xvt_dm_post_error("disk %d is %s", 2, "full"); }, "disk 2 is full", "Error", wxICON_ERROR},
      {"ErrorWide", [] { xvt_dm_post_error_w(L"wide %ls", L"text"); }, "wide text", "Error", wxICON_ERROR},
      {"FormattedError", [] { zq_xvt_dm_post_formatted_error(L"100% done"); }, "100% done", "Error", wxICON_ERROR},
      {"FormattedNull", [] { zq_xvt_dm_post_formatted_error(nullptr); }, "", "Error", wxICON_ERROR},
      {"Note", [] { xvt_dm_post_note("saved %s", "a.brf"); }, "saved a.brf", "Note", wxICON_INFORMATION},
      {"FormattedNote", [] { zq_xvt_dm_post_formatted_note(L"done"); }, "done", "Note", wxICON_INFORMATION},
      {"Warning", [] { xvt_dm_post_warning("careful"); }, "careful", "Note", wxICON_EXCLAMATION},
  };
  for (const Case &c : cases) {
    std::vector<Shown> boxes = Boxes(c.call);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].message, c.message) << c.name;
    EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
    EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
  }
}

TEST_F(Messages, LongTextsAreCutWithoutSplittingACharacter) {
  std::string note(400, 'n');
  std::vector<Shown> boxes = Boxes([&] { xvt_dm_post_note("%s", note.c_str()); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, std::string(299, 'n'));

  // In a UTF-8 locale an "é" across the cut (bytes 299 and 300) goes whole.
  std::string old = setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::string text = std::string(298, 'a') + "\xc3\xa9" + "tail";
  boxes = Boxes([&] { xvt_dm_post_error("%s", text.c_str()); });
  std::string shortText = std::string(297, 'a') + "\xc3\xa9";
  std::vector<Shown> fits = Boxes([&] { xvt_dm_post_warning("%s", shortText.c_str()); });
  setlocale(LC_CTYPE, old.c_str());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, std::string(298, 'a'));
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].message, shortText);
}

// GTK gives a dialog no parent that is not on screen, so the task window
// shows itself as it does with no document open.
TEST_F(Messages, ParentIsTheActiveWindowElseTheTaskWindow) {
  task_->ShowMenuFrame(true);
  wxTheApp->Yield(true);
  std::vector<Shown> boxes = Boxes([] { xvt_dm_post_note("x"); });
  ASSERT_EQ(boxes.size(), 1u);
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "document", wxPoint(0, 0), wxSize(200, 100));
  frame->Show();
  frame->Raise();
  for (int i = 0; i < 20 && !frame->IsActive(); i++) {
    wxMilliSleep(10);
    wxTheApp->Yield(true);
  }
  std::vector<Shown> withFrame = Boxes([] { xvt_dm_post_note("y"); });
  bool active = frame->IsActive();
  frame->Destroy();
  wxTheApp->Yield(true);
  EXPECT_EQ(boxes[0].parent, task_);
  ASSERT_EQ(withFrame.size(), 1u);
  EXPECT_EQ(withFrame[0].parent, active ? static_cast<wxWindow *>(frame) : static_cast<wxWindow *>(task_));
}

// The question box's buttons, labels and default, and how it ends.
struct Asked {
  std::vector<std::string> labels;
  std::vector<int> ids;
  int defaultId = -1;
  std::string message;
};

TEST_F(Messages, QuestionWithOneButtonAnswersItOrCancelWhenClosed) {
  Asked asked;
  bool close = false;
  DialogCatcher catcher([&](wxDialog *d) {
    EXPECT_EQ(d->GetTitle(), wxTheApp->GetAppDisplayName()) << "the program's name";
    EXPECT_NE(dynamic_cast<zqwxAskDialog *>(d), nullptr);
    asked = Asked();
    for (auto *b : ChildrenOf<wxButton>(d)) {
      asked.labels.push_back(b->GetLabel().utf8_string());
      asked.ids.push_back(b->GetId());
    }
    if (auto *def = dynamic_cast<wxWindow *>(d->GetDefaultItem())) asked.defaultId = def->GetId();
    for (auto *t : ChildrenOf<wxStaticText>(d)) asked.message = t->GetLabel().utf8_string();
    return Later(d, [close](wxDialog *dd) {
      if (close) dd->Close();
      else Press(dd, 1);
    });
  });
  EXPECT_EQ(xvt_dm_post_ask_w(L"Yes", nullptr, L"", L"Replace %s?", L"w\u00e9de"), 1);
  EXPECT_EQ(asked.labels, std::vector<std::string>{"&Yes"});
  EXPECT_EQ(asked.ids, std::vector<int>{1});
  EXPECT_EQ(asked.defaultId, 1);
  EXPECT_EQ(asked.message, "Replace w\xc3\xa9" "de?");
  close = true;
  EXPECT_EQ(xvt_dm_post_ask_w(L"Yes", L"", nullptr, L"again"), 5101);
  EXPECT_EQ(catcher.shown, 2);
}

TEST_F(Messages, QuestionButtonsKeepAnAmpersandAndAnswerTheirNumber) {
  Asked asked;
  DialogCatcher catcher([&](wxDialog *d) {
    for (auto *b : ChildrenOf<wxButton>(d)) asked.labels.push_back(b->GetLabel().utf8_string());
    return Later(d, [](wxDialog *dd) { Press(dd, 3); });
  });
  EXPECT_EQ(xvt_dm_post_ask("Save", "Do&n't save", "Cancel", "Save %d files?", 3), 3);
  EXPECT_EQ(asked.labels, (std::vector<std::string>{"&Save", "Do&n't save", "&Cancel"}));
}

TEST_F(Messages, StringPromptReturnsItsBufferEmptyWhenCancelled) {
  bool cancel = false;
  std::string shownDefault;
  DialogCatcher catcher([&](wxDialog *d) {
    auto *entry = dynamic_cast<wxTextEntryDialog *>(d);
    EXPECT_NE(entry, nullptr);
    if (!entry) return wxID_CANCEL;
    EXPECT_EQ(d->GetTitle(), wxTheApp->GetAppDisplayName()) << "the program's name";
    shownDefault = entry->GetValue().utf8_string();
    entry->SetValue("typed answer");
    return cancel ? wxID_CANCEL : wxID_OK;
  });
  char buffer[8] = "old";
  EXPECT_EQ(xvt_dm_post_string_prompt("Name?", buffer, sizeof buffer), buffer);
  EXPECT_EQ(shownDefault, "old");
  EXPECT_STREQ(buffer, "typed a");   // cut to the buffer
  cancel = true;
  EXPECT_EQ(xvt_dm_post_string_prompt("Name?", buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "");
}

TEST_F(Messages, StringPromptByNumberShowsItsText) {
  zqwxXVTRegisterString(9501, "Name of the copy?");
  std::string label;
  DialogCatcher catcher([&](wxDialog *d) {
    for (auto *t : ChildrenOf<wxStaticText>(d)) label += t->GetLabel().utf8_string();
    static_cast<wxTextEntryDialog *>(d)->SetValue("copy 2");
    return wxID_OK;
  });
  char buffer[32] = "";
  EXPECT_STREQ(xdDisplayStringPrompt(9501, buffer, sizeof buffer), "copy 2");
  EXPECT_EQ(label, "Name of the copy?");
}

class MutableBox : public Messages {
 protected:
  void SetUp() override {
    Messages::SetUp();
    zqwxXVTRegisterString(9301, "Really delete %s?");
    store_ = zqwxApp::UserSettings();
    store_->DeleteGroup("Mutable");
    store_->DeleteEntry("RootKey");
  }
  void TearDown() override {
    store_->DeleteGroup("Mutable");
    store_->DeleteEntry("RootKey");
    Messages::TearDown();
  }
  wxConfigBase *store_ = nullptr;
};

TEST_F(MutableBox, IconFollowsTheFlags) {
  struct Case {
    long flags;
    const char *icon;
  } cases[] = {{276, "icon-exclamation"},
               {wxOK, "icon-information"},
               {wxOK | wxCANCEL, "icon-information"},
               {wxYES_NO, "icon-question"},
               {wxOK | wxICON_HAND, "icon-error"}};
  for (const Case &c : cases) {
    std::string icon, text;
    DialogCatcher catcher([&](wxDialog *d) {
      for (auto *b : ChildrenOf<wxStaticBitmap>(d)) icon = b->GetName().utf8_string();
      for (auto *t : ChildrenOf<wxStaticText>(d)) text = t->GetLabel().utf8_string();
      EXPECT_EQ(d->GetTitle(), wxTheApp->GetAppDisplayName()) << "the program's name";
      // A screen reader hears an alert with its message, and the check
      // box by its own text.
      AtkObject *box = gtk_widget_get_accessible(static_cast<GtkWidget *>(d->GetHandle()));
      EXPECT_EQ(atk_object_get_role(box), ATK_ROLE_ALERT);
      EXPECT_STREQ(atk_object_get_description(box), "Really delete a.brf?");
      for (auto *check : ChildrenOf<wxCheckBox>(d)) {
        AtkObject *a = gtk_widget_get_accessible(static_cast<GtkWidget *>(check->GetHandle()));
        AtkRelationSet *set = atk_object_ref_relation_set(a);
        AtkRelation *by = atk_relation_set_get_relation_by_type(set, ATK_RELATION_LABELLED_BY);
        GPtrArray *targets = by ? atk_relation_get_target(by) : nullptr;
        EXPECT_TRUE(targets && targets->len == 1);
        if (targets && targets->len == 1)
          EXPECT_STREQ(atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, 0))), "Don't show this again");
        g_object_unref(set);
      }
      return wxID_CANCEL;
    });
    zqwxMutableMessageBox(L"pkg", L"Mutable", L"Icon", c.flags, 9301, L"a.brf");
    EXPECT_EQ(icon, c.icon) << c.flags;
    EXPECT_EQ(text, "Really delete a.brf?");
  }
}

TEST_F(MutableBox, RemembersThePressedButtonOnlyWhenTicked) {
  bool tick = false;
  int press = wxID_CANCEL;
  DialogCatcher catcher([&](wxDialog *d) {
    auto checks = ChildrenOf<wxCheckBox>(d);
    EXPECT_EQ(checks.size(), 1u);
    if (!checks.empty()) {
      EXPECT_EQ(checks[0]->GetLabel(), "Don't show this again");
      checks[0]->SetValue(tick);
    }
    return Later(d, [press](wxDialog *dd) { Press(dd, press); });
  });
  auto ask = [](const wchar_t *section) {
    return zqwxMutableMessageBox(L"pkg", section, section[0] ? L"Ask" : L"RootKey", wxOK | wxCANCEL, 9301, L"x");
  };
  // Unticked: shown every time, 0 kept.
  EXPECT_EQ(ask(L"Mutable"), wxID_CANCEL);
  EXPECT_EQ(ask(L"Mutable"), wxID_CANCEL);
  EXPECT_EQ(catcher.shown, 2);
  EXPECT_EQ(store_->ReadLong("Mutable/Ask", -1), 0);
  // Ticked with Cancel: Cancel comes back without a box.
  tick = true;
  EXPECT_EQ(ask(L"Mutable"), wxID_CANCEL);
  EXPECT_EQ(ask(L"Mutable"), wxID_CANCEL);
  EXPECT_EQ(catcher.shown, 3);
  // Forgetting the group shows it again; ticked with OK answers OK after.
  store_->DeleteGroup("Mutable");
  press = wxID_OK;
  EXPECT_EQ(ask(L"Mutable"), wxID_OK);
  EXPECT_EQ(ask(L"Mutable"), wxID_OK);
  EXPECT_EQ(catcher.shown, 4);
  // An empty section keeps the answer at the root.
  EXPECT_EQ(ask(L""), wxID_OK);
  EXPECT_EQ(store_->ReadLong("/RootKey", 0), wxID_OK);
  // A "true" of earlier versions is an OK.
  store_->Write("Mutable/Old", true);
  EXPECT_EQ(zqwxMutableMessageBox(L"pkg", L"Mutable", L"Old", wxYES_NO, 9301, L"x"), wxID_OK);
  EXPECT_EQ(catcher.shown, 5);
}

TEST_F(MutableBox, CloseBoxAnswersCancel) {
  DialogCatcher catcher([&](wxDialog *d) { return Later(d, [](wxDialog *dd) { dd->Close(); }); });
  EXPECT_EQ(zqwxMutableMessageBox(L"pkg", L"Mutable", L"Close", wxYES_NO, 9301, L"x"), 5101);
}

// The suppressible question of a dialog resource.
class MutableQuestion : public Messages {
 protected:
  enum { kDialog = 1850, kText = 1, kCheck = 2, kYes = 3, kNo = 4 };
  void SetUp() override {
    Messages::SetUp();
    static bool loaded = false;
    if (!loaded) {
      ASSERT_TRUE(zqwxApp::GetXRCFile()->Load(wxString::FromUTF8(zqtest::DataPath("framework/mutable_question.xrc"))));
      zqwxXVTRegisterDialog(kDialog, "TEST_MUTABLE_QUESTION");
      zqwxXVTRegisterControl(kDialog, kText, "TEST_MQ_TEXT");
      zqwxXVTRegisterControl(kDialog, kCheck, "TEST_MQ_CHECK");
      zqwxXVTRegisterControl(kDialog, kYes, "TEST_MQ_YES");
      zqwxXVTRegisterControl(kDialog, kNo, "TEST_MQ_NO");
      zqwxXVTRegisterString(9601, "Replace the style %s?");
      loaded = true;
    }
  }
  int Ask() {
    return xdAskMutableQuestion(L"pkg", L"Mutable", L"Key", kDialog, kYes, kNo, kYes, kCheck, kText, 9601, L"Heading");
  }
};

// A control notice as the toolkit sends it for a click.
void Click(wxWindow *control, wxEventType type) {
  wxCommandEvent click(type, control->GetId());
  click.SetEventObject(control);
  control->ProcessWindowEvent(click);
}

TEST_F(MutableQuestion, YesAnswersOneNoAndCloseZero) {
  struct Case {
    const char *name;
    std::function<void(wxDialog *)> end;
    int want;
  } cases[] = {
      {"Yes", [](wxDialog *d) { Click(d->FindWindow("TEST_MQ_YES"), wxEVT_BUTTON); }, 1},
      {"No", [](wxDialog *d) { Click(d->FindWindow("TEST_MQ_NO"), wxEVT_BUTTON); }, 0},
      {"CloseBox", [](wxDialog *d) { d->Close(); }, 0},
  };
  for (const Case &c : cases) {
    std::string text;
    DialogCatcher catcher([&](wxDialog *d) {
      if (auto *label = dynamic_cast<wxStaticText *>(d->FindWindow("TEST_MQ_TEXT"))) text = label->GetLabel().utf8_string();
      return Later(d, c.end);
    });
    EXPECT_EQ(Ask(), c.want) << c.name;
    EXPECT_EQ(catcher.shown, 1) << c.name;
    EXPECT_EQ(text, "Replace the style Heading?") << c.name;
  }
}

TEST_F(MutableQuestion, CheckBoxTogglesAndTheDialogSitsAtOneThird) {
  std::vector<bool> states;
  RCT outer{}, room{};
  wxSize border;
  int allowance = 0;
  DialogCatcher catcher([&](wxDialog *d) {
    return Later(d, [&](wxDialog *dd) {
      xvt_vobj_get_outer_rect(dd, &outer);
      border = dd->GetWindowBorderSize();
      int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, dd);
      allowance = (caption > 0 ? caption : 0) + 20;
      xvt_vobj_get_client_rect(NULL_WIN_MARKER, &room);
      auto *check = dynamic_cast<wxCheckBox *>(dd->FindWindow("TEST_MQ_CHECK"));
      ASSERT_NE(check, nullptr);
      for (int i = 0; i < 2; i++) {
        Click(check, wxEVT_CHECKBOX);
        states.push_back(check->IsChecked());
      }
      Click(dd->FindWindow("TEST_MQ_YES"), wxEVT_BUTTON);
    });
  });
  EXPECT_EQ(Ask(), 1);
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // The rectangle was placed through xvt_vobj_move, which adds the border
  // and, above, the title allowance: take them off to find what was placed.
  int width = outer.right - outer.left - border.x + 1;
  int height = outer.bottom - outer.top - allowance - border.y + 1;
  EXPECT_NEAR(outer.left + border.x / 2, room.left + ((room.right - room.left) - width) / 2, 1);
  EXPECT_NEAR(outer.top + allowance + border.y / 2, room.top + ((room.bottom - room.top) - height) / 3, 1);
}

// Records what the wx log receives.
class RecordingLog : public wxLog {
 public:
  std::vector<std::pair<wxLogLevel, std::string>> records;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    records.emplace_back(level, msg.utf8_string());
  }
};

class Logged : public Messages {
 protected:
  void SetUp() override {
    Messages::SetUp();
    zqwxXVTRegisterString(9401, "Saved %s at %d%%");
    log_ = new RecordingLog;
    old_ = wxLog::SetActiveTarget(log_);
  }
  void TearDown() override {
    wxLog::SetActiveTarget(old_);
    delete log_;
    Messages::TearDown();
  }
  RecordingLog *log_ = nullptr;
  wxLog *old_ = nullptr;
};

TEST_F(Logged, DisplayFunctionsLogAtTheirLevels) {
  xdDisplayNote(9401, L"w\u00e9de.brf", 50);
  xdDisplayWarning(9401, L"b", 1);
  xdDisplayError(9401, L"c", 2);
  wxLog::FlushActive();
  ASSERT_EQ(log_->records.size(), 3u);
  EXPECT_EQ(log_->records[0], std::make_pair(wxLogLevel(wxLOG_Message), std::string("Saved w\xc3\xa9" "de.brf at 50%")));
  EXPECT_EQ(log_->records[0].first, 3u);
  EXPECT_EQ(log_->records[1].first, 2u);
  EXPECT_EQ(log_->records[2].first, 1u);
  // A level that is not enabled logs nothing.
  wxLogLevel level = wxLog::GetLogLevel();
  wxLog::SetLogLevel(wxLOG_Error);
  xdDisplayNote(9401, L"d", 3);
  wxLog::SetLogLevel(level);
  wxLog::FlushActive();
  EXPECT_EQ(log_->records.size(), 3u);
}

TEST_F(Logged, OtherThreadsLogOnlyWhileThreadLoggingIsOn) {
  std::thread on([] { xdDisplayNote(9401, L"on", 1); });
  on.join();
  std::thread off([] {
    wxLog::EnableLogging(false);   // in another thread: this thread's logging
    xdDisplayNote(9401, L"off", 2);
  });
  off.join();
  wxLog::FlushActive();
  ASSERT_EQ(log_->records.size(), 1u);
  EXPECT_EQ(log_->records[0].second, "Saved on at 1%");
}

// A bridge instance whose end the test can see.
bool g_shimEnded = false;
class FakeShim : public MathTypeShim {
 public:
  FakeShim() { m_Shim = this; }
  ~FakeShim() override { g_shimEnded = true; }
};

TEST_F(Messages, FatalExitUnwindsThroughTheTaskHandler) {
  new FakeShim;
  g_shimEnded = false;
  std::vector<Shown> boxes = Boxes([] { xvt_dm_post_fatal_exit("cannot go on: %d", 7); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "cannot go on: 7");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(g_destroyEvents, 1);
  EXPECT_EQ(app_->m_run, 0);
  EXPECT_TRUE(g_shimEnded);
}

TEST_F(Messages, FatalDisplayShowsTheErrorAndEndsTheSameWay) {
  zqwxXVTRegisterString(9402, "Fatal: %s");
  std::vector<Shown> boxes = Boxes([] { xdDisplayFatalError(9402, L"out of memory"); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "Fatal: out of memory");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(g_destroyEvents, 1);
  EXPECT_EQ(app_->m_run, 0);
}

// The application pointer cleared for a test's duration.
class NoApplication : public zqwxApp {
 public:
  static zqwxApp *Swap(zqwxApp *app) {
    zqwxApp *old = ms_app;
    ms_app = app;
    return old;
  }
};

TEST_F(Messages, FatalExitWithoutApplicationOnlyShowsTheBox) {
  new FakeShim;
  g_shimEnded = false;
  zqwxApp *app = NoApplication::Swap(nullptr);
  std::vector<Shown> boxes = Boxes([] { xvt_dm_post_fatal_exit("alone"); });
  NoApplication::Swap(app);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].parent, nullptr);
  EXPECT_EQ(g_destroyEvents, 0);
  EXPECT_EQ(app_->m_run, 1);
  EXPECT_TRUE(g_shimEnded);
}

}  // namespace
