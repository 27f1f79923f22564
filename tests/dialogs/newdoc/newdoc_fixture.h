// Real dialogs over real documents with a small set of templates: two of
// the user's (America, Asia) and three default ones (Europe, Asia,
// America), whose tables belong to three catalogue languages of one region
// each. The machine's common folder is only read past. Dialogs are opened
// modeless over their records and worked with the toolkit's own events.
#pragma once

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "core/zqslistr.h"
#include "files/zorTemplateCommands.h"
#include "docdata/zorTemplates.h"
#include "docdata/zorTollip.h"
#include "framework/zqwxXVTWin.h"
#include "tests/app/app_test_support.h"
#include "tests/documents/docwin/docwin_fixture.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_dialogs.h"
#include "tests/support/zqtest_env.h"

namespace newdoctest {

inline wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

inline void Click(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}

// Selects exactly the items with these texts, then tells the dialog.
inline void Select(wxWindow *dialog, int control, const std::vector<std::string> &texts) {
  auto *box = dynamic_cast<wxListBox *>(Ctl(dialog, control));
  ASSERT_NE(box, nullptr) << control;
  box->DeselectAll();
  int last = -1;
  for (const std::string &t : texts) {
    int at = box->FindString(wxString::FromUTF8(t), true);
    ASSERT_NE(at, wxNOT_FOUND) << t;
    box->SetSelection(at);
    last = at;
  }
  wxCommandEvent ev(wxEVT_LISTBOX, box->GetId());
  ev.SetEventObject(box);
  ev.SetInt(last);
  box->GetEventHandler()->ProcessEvent(ev);
}

// Chooses entry of a choice control, as the user does.
inline void Choose(wxWindow *dialog, int control, int entry) {
  auto *choice = dynamic_cast<wxChoice *>(Ctl(dialog, control));
  ASSERT_NE(choice, nullptr) << control;
  choice->SetSelection(entry);
  wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
  ev.SetEventObject(choice);
  ev.SetInt(entry);
  choice->GetEventHandler()->ProcessEvent(ev);
}

inline void TypeIn(wxWindow *dialog, int control, const std::string &utf8) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(dialog, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->ChangeValue(wxString::FromUTF8(utf8));
}

inline std::vector<std::string> Items(wxWindow *dialog, int control) {
  std::vector<std::string> out;
  if (auto *c = dynamic_cast<wxItemContainer *>(Ctl(dialog, control)))
    for (unsigned i = 0; i < c->GetCount(); ++i) out.push_back(c->GetString(i).utf8_string());
  return out;
}

inline std::vector<std::string> SelectedItems(wxWindow *dialog, int control) {
  std::vector<std::string> out;
  if (auto *box = dynamic_cast<wxListBox *>(Ctl(dialog, control))) {
    wxArrayInt at;
    box->GetSelections(at);
    for (int i : at) out.push_back(box->GetString(static_cast<unsigned>(i)).utf8_string());
  }
  return out;
}

inline bool Shown(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && w->IsShown();
}
inline bool Enabled(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && w->IsEnabled();
}
inline bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}

inline std::string Message(int id) {
  wxString text;
  zorResText(id, &text);
  return text.utf8_string();
}

inline std::string Narrow(const wchar_t *w) { return wxString(w).utf8_string(); }

class Dialogs : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    saved_hidden_ = globalSettings.HiddenTemplates;
    globalSettings.HiddenTemplates = nullptr;
    std::memcpy(saved_default_, globalSettings.DefaultTemplate, sizeof saved_default_);
    std::memcpy(saved_code_page_, globalSettings.CodePage, sizeof saved_code_page_);
    std::memcpy(saved_braille_, globalSettings.BrailleEncoding, sizeof saved_braille_);
    saved_show_all_ = globalSettings.ShowAllTemplates;
    globalSettings.ShowAllTemplates = 0;
    std::wcscpy(globalSettings.DefaultTemplate, L"D-America");
    // Three languages of one region each: America 1, Europe 2, Asia 4.
    saved_count_ = zorMaximumLanguageIndex;
    std::memcpy(saved_languages_, zorLanguageDefinition, sizeof saved_languages_);
    const struct {
      const char *prefix;
      int region;
    } kLanguages[] = {{"AM", ZOR_REGION_AMERICA}, {"EU", ZOR_REGION_EUROPE}, {"AS", ZOR_REGION_ASIA}};
    for (int i = 0; i < 3; ++i) {
      zorLanguageSpec &l = zorLanguageDefinition[i];
      std::memset(&l, 0, sizeof l);
      std::snprintf(l.name, sizeof l.name, "%s", kLanguages[i].prefix);
      l.regionMask = kLanguages[i].region;
      for (int t = 0; t < 4; ++t) std::snprintf(l.tables[t], sizeof l.tables[t], "%s%d", kLanguages[i].prefix, t + 1);
    }
    zorMaximumLanguageIndex = 3;
    PutTemplate(User(), "U-America", "AM");
    PutTemplate(User(), "U-Asia", "AS");
    PutTemplate(Default(), "D-Europe", "EU");
    PutTemplate(Default(), "D-Asia", "AS");
    PutTemplate(Default(), "D-America", "AM");
    zorInvalidateTemplateList();
  }
  void TearDown() override {
    for (wxWindow *w : wxTopLevelWindows)
      if (auto *d = dynamic_cast<wxDialog *>(w)) d->Destroy();
    wxTheApp->ProcessIdle();
    gDisallowEdits = 0;
    zorInvalidateTemplateList();
    if (globalSettings.HiddenTemplates) zq_xvtr_swlist_destroy(globalSettings.HiddenTemplates);
    globalSettings.HiddenTemplates = saved_hidden_;
    std::memcpy(globalSettings.DefaultTemplate, saved_default_, sizeof saved_default_);
    std::memcpy(globalSettings.CodePage, saved_code_page_, sizeof saved_code_page_);
    std::memcpy(globalSettings.BrailleEncoding, saved_braille_, sizeof saved_braille_);
    globalSettings.ShowAllTemplates = saved_show_all_;
    std::memcpy(zorLanguageDefinition, saved_languages_, sizeof saved_languages_);
    zorMaximumLanguageIndex = saved_count_;
    DocWin::TearDown();
  }

  std::string User() const { return home_.data() + "zindle/Templates/"; }
  std::string Default() const { return resources_.path() + "Templates/"; }
  // A text template whose four tables are the language's.
  static void PutTemplate(const std::string &folder, const std::string &name, const std::string &language) {
    std::filesystem::create_directories(folder);
    std::string tables = language + "1+" + language + "2/" + language + "3+" + language + "4";
    ASSERT_TRUE(zqtest::WriteFile(folder + name + ".zqt", "-zorzqt 1\nTranslationTables: " + tables + "\nStyles:\n"));
  }
  static void Hide(const std::vector<const wchar_t *> &names) {
    s_zq_slistr_sl_def *hidden = zorHiddenTemplateList();
    for (const wchar_t *n : names) zq_xvtr_swlist_add_at_pos(hidden, INT_MAX, n, 0);
  }
  static std::vector<std::string> Hidden() {
    std::vector<std::string> out;
    for (auto *e = zq_xvtr_slist_get_first(globalSettings.HiddenTemplates); e;
         e = zq_xvtr_slist_get_next(globalSettings.HiddenTemplates, e))
      out.push_back(Narrow(zq_xvtr_swlist_get(globalSettings.HiddenTemplates, e, nullptr)));
    return out;
  }
  static wxWindow *Open(int dialog, EVENT_HANDLER handler, void *record) {
    wxWindow *w = xvt_dlg_create_res(W_MODELESS, dialog, ~0ul, handler, reinterpret_cast<long>(record), nullptr);
    EXPECT_NE(w, nullptr) << dialog;
    return w;
  }
  static bool Ended(wxWindowID id) {
    wxTheApp->ProcessIdle();
    return wxWindow::FindWindowById(id) == nullptr;
  }
  // Whether the message was shown; a message with arguments by its text before them.
  bool Logged(int id) const {
    std::string want = Message(id);
    want = want.substr(0, want.find('%'));
    for (const std::string &t : log_.texts)
      if (t.find(want) != std::string::npos) return true;
    return false;
  }

  apptest::ScratchHome home_;
  zqtest::TempDir resources_;
  zqtest::ResourcesAt at_{resources_.path()};
  zqtest::LogCatcher log_;
  s_zq_slistr_sl_def *saved_hidden_ = nullptr;
  wchar_t saved_default_[151];
  wchar_t saved_code_page_[sizeof globalSettings.CodePage / sizeof(wchar_t)];
  wchar_t saved_braille_[sizeof globalSettings.BrailleEncoding / sizeof(wchar_t)];
  unsigned char saved_show_all_ = 0;
  int saved_count_ = 0;
  zorLanguageSpec saved_languages_[3];
};

}  // namespace newdoctest
