// Real document frames for the find, replace, go-to and spelling tests: the
// dialogs are stand-ins whose records the tests fill from their own
// handlers, questions are answered through the modal-dialog hook and their
// texts kept, and messages are caught by string number.
#pragma once

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "documents/zorCodeList.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorFind.h"
#include "documents/zorReplace.h"
#include "documents/zorSpell.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/docwin/docwin_fixture.h"
#include "tests/documents/edit_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace findtest {

using edittest::Coded;
using edittest::Shown;

enum { kFind, kReplace, kConfirm, kGoto, kSpell, kDialogs };
const int kNumbers[kDialogs] = {DLG_FIND, DLG_REPLACE, DLG_REPLACE_CONFIRM, DLG_GOTO, DLG_SPELL_OPTIONS};

// What each stand-in dialog does with its record when it is made.
inline std::function<void(void *)> &Fill(int which) {
  static std::function<void(void *)> fills[kDialogs];
  return fills[which];
}

template <int Which>
long StandIn(wxWindow *win, s_event *ev) {
  if (ev->type == XVT_EV_CREATE && Fill(Which)) Fill(Which)(reinterpret_cast<void *>(xvt_vobj_get_data(win)));
  return 0;
}

class Find : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    static bool loaded = false;
    if (!loaded) {
      ASSERT_TRUE(zqwxApp::GetXRCFile()->Load(wxString::FromUTF8(zqtest::DataPath("documents/find_dialogs.xrc"))));
      loaded = true;
    }
    zqwxXVTRegisterDialog(DLG_FIND, "TEST_FIND_DLG");
    zqwxXVTRegisterDialog(DLG_REPLACE, "TEST_REPLACE_DLG");
    zqwxXVTRegisterDialog(DLG_REPLACE_CONFIRM, "TEST_REPLACE_CONFIRM_DLG");
    zqwxXVTRegisterDialog(DLG_GOTO, "TEST_GOTO_DLG");
    zqwxXVTRegisterDialog(DLG_SPELL_OPTIONS, "TEST_SPELL_DLG");
    const EVENT_HANDLER standIns[kDialogs] = {StandIn<kFind>, StandIn<kReplace>, StandIn<kConfirm>, StandIn<kGoto>,
                                              StandIn<kSpell>};
    for (int i = 0; i < kDialogs; ++i) {
      saved_dialogs_[i] = zorCodeDialogHandler(kNumbers[i]);
      zorSetCodeDialogHandler(kNumbers[i], standIns[i]);
    }
    for (int i = 0; i < kDialogs; ++i) Fill(i) = nullptr;
    catcher_ = std::make_unique<zqtest::DialogCatcher>([this](wxDialog *d) { return Answer(d); });
  }
  void TearDown() override {
    catcher_.reset();
    for (int i = 0; i < kDialogs; ++i) zorSetCodeDialogHandler(kNumbers[i], saved_dialogs_[i]);
    for (int i = 0; i < kDialogs; ++i) Fill(i) = nullptr;
    gDisallowEdits = 0;
    DocWin::TearDown();
  }

  zorWindSpecs *Doc(const std::string &text, zor__e_wdt kind = ZOR_WDT_PRINT) {
    zorWindSpecs *d = New(Coded(text), kind);
    EXPECT_TRUE(d && d->m_Editor);
    return d;
  }
  static std::string TextOf(zorWindSpecs *d) { return Shown(doctest::Text(d)); }
  static int64_t Caret(zorWindSpecs *d) { return d->m_Editor->cursor.offset; }
  static void SetCaret(zorWindSpecs *d, int64_t at) { doeUpdateToLoc(d->m_Editor, at); }
  static void Select(zorWindSpecs *d, int64_t anchor, int64_t caret) {
    SetCaret(d, anchor);
    zorStartSel(d);
    SetCaret(d, caret);
  }

  // The answers to the next questions, by button (1 the first).
  void Answers(std::initializer_list<int> buttons) { answers_.assign(buttons); }
  // The text of string id as the boxes show it, formatted with n when given.
  static std::string Text(int id) {
    wxString text;
    zorResText(id, &text);
    return text.utf8_string();
  }
  static std::string Text(int id, int n) {
    wxString text;
    zorResText(id, &text);
    return wxString::Format(text, n).utf8_string();
  }
  // How often the boxes showed text.
  int TimesShown(const std::string &text) const {
    return static_cast<int>(std::count(shown_.begin(), shown_.end(), text));
  }
  // The messages shown by string number ("error 2393;" and "note 2359;").
  static std::string Messages() { return doctest::MessageSink::Shown(); }

  // A find core over text with the options of the letters in options:
  // c match case, b backward, w whole words, s style mode, * wildcards.
  static zorFindCore Core(const std::string &text, const std::string &options = "") {
    zorFindCore c{};
    std::snprintf(c.text, sizeof c.text, "%s", Coded(text).c_str());
    c.matchCase = options.find('c') != std::string::npos;
    c.backward = options.find('b') != std::string::npos;
    c.wholeWord = options.find('w') != std::string::npos;
    c.styleMode = c.styleSearch = options.find('s') != std::string::npos;
    c.wildcardMode = options.find('*') != std::string::npos;
    return c;
  }
  // The Find dialog confirms core.
  static void FindWith(const zorFindCore &core) {
    Fill(kFind) = [core](void *data) {
      auto *f = static_cast<zorFindData *>(data);
      f->core.matchCase = core.matchCase;
      f->core.backward = core.backward;
      f->core.wholeWord = core.wholeWord;
      f->core.styleMode = core.styleMode;
      f->core.styleSearch = core.styleSearch;
      f->core.wildcardMode = core.wildcardMode;
      std::memcpy(f->core.text, core.text, sizeof core.text);
      f->result = 1;
    };
  }
  // The Replace dialog confirms core and replacement, storing them in the
  // document as the real one does; the confirmation then takes the steps
  // of script: Y(es), N(o), A(ll), S(top).
  static void ReplaceWith(const zorFindCore &core, const std::string &replacement, const std::string &script) {
    Fill(kReplace) = [core, replacement](void *data) {
      auto *r = static_cast<zorReplace *>(data);
      std::memcpy(r->core.text, core.text, sizeof core.text);
      r->core.matchCase = core.matchCase;
      r->core.backward = core.backward;
      r->core.wholeWord = core.wholeWord;
      r->core.styleMode = core.styleMode;
      r->core.styleSearch = core.styleSearch;
      r->core.wildcardMode = core.wildcardMode;
      std::snprintf(r->replacement, sizeof r->replacement, "%s", Coded(replacement).c_str());
      r->result = 1;
      r->document->m_Find.replace = r->core;
      std::memcpy(r->document->m_Find.replacement, r->replacement, sizeof r->replacement);
    };
    Fill(kConfirm) = [script](void *data) { Confirm(static_cast<zorReplace *>(data), script); };
  }
  // The confirmation's buttons as its handler works them.
  static void Confirm(zorReplace *r, const std::string &script) {
    zorWindSpecs *d = r->document;
    r->result = ZOR_REPLACE_DONE;
    for (char step : script) {
      if (step == 'A') {
        zorDoReplace(r);
        r->result = ZOR_REPLACE_ALL;
        return;
      }
      if (step == 'S') {
        r->stopMark = d->m_SelectionMark;
        zorEndSel(d);
        r->core.withinSelection = 0;
        return;
      }
      if (step == 'Y') {
        zorDoReplace(r);
      } else {
        zorEndSel(d);
        zorAdjustCursorAfterNoReplace(r);
      }
      if (!zorDoFind(d, &r->segments, &r->core, ZOR_FIND_SELECT)) {
        if (step == 'N') zorUpdateAndMove(d, r->core.backward ? 1 : 0, 1, r->core.skipAssistedHyphens != 0);
        return;
      }
    }
  }

  std::vector<std::string> shown_;

 private:
  int Answer(wxDialog *d) {
    if (dynamic_cast<zqwxXVTDialog *>(d)) return wxID_OK;  // the stand-ins filled their records
    std::string text;
    bool mutableBox = false;
    for (wxWindow *w : d->GetChildren()) {
      if (auto *label = dynamic_cast<wxStaticText *>(w)) text += label->GetLabel().utf8_string();
      mutableBox |= dynamic_cast<wxCheckBox *>(w) != nullptr;
    }
    for (char &c : text) c = c == '\n' ? ' ' : c;  // the boxes wrap their texts
    shown_.push_back(text);
    if (mutableBox) return wxID_OK;
    if (answers_.empty()) return 1;
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  doctest::MessageSink messages_;
  EVENT_HANDLER saved_dialogs_[kDialogs] = {};
  std::deque<int> answers_;
  std::unique_ptr<zqtest::DialogCatcher> catcher_;
};

}  // namespace findtest
