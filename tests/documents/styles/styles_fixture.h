// Real document frames with five styles, the stand-in dialog handlers that
// fill a record as a user would, and the question boxes answered by a
// chosen button.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/zqslistr.h"
#include "documents/zorCodeList.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorUndo.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/codes/codes_fixture.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/docwin/docwin_fixture.h"
#include "tests/documents/edit_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace stylestest {

// What the stand-in handlers do to their record when the dialog is made.
inline std::function<void(wxWindow *, void *)> &Answer() {
  static std::function<void(wxWindow *, void *)> a;
  return a;
}

inline long StandIn(wxWindow *dialog, s_event *ev) {
  if (ev->type == XVT_EV_CREATE && Answer()) Answer()(dialog, reinterpret_cast<void *>(xvt_vobj_get_data(dialog)));
  return 0;
}

class Styles : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    codestest::LoadTestDialogs({"DLG_ADD_STYLE", "DLG_MODIFY_STYLE", "DLG_RENAME_STYLE", "DLG_MOD_CODES",
                                "DLG_CREATE_TEMPLATE"});
    for (int d : kDialogs) {
      kept_.push_back(zorCodeDialogHandler(d));
      zorSetCodeDialogHandler(d, StandIn);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < kept_.size(); ++i) zorSetCodeDialogHandler(kDialogs[i], kept_[i]);
    Answer() = nullptr;
    DocWin::TearDown();
  }
  // A document over text (brackets for codes) whose only styles are a to e,
  // each with its own codes.
  zorWindSpecs *FiveStyles(const std::string &text = "ab") {
    zorWindSpecs *d = New(edittest::Coded(text));
    if (!d) return nullptr;
    if (d->m_StyleNames) zq_xvtr_slist_destroy(d->m_StyleNames);
    if (d->m_StyleCodes) zq_xvtr_slist_destroy(d->m_StyleCodes);
    d->m_StyleNames = d->m_StyleCodes = nullptr;
    for (const char *n : {"a", "b", "c", "d", "e"}) {
      std::string s = std::string("\x1Cs-") + n + "\x1F", e = std::string("\x1C" "e-") + n + "\x1F";
      EXPECT_EQ(1, d->AddStyle(n, s.c_str(), e.c_str(), 0));
    }
    return d;
  }
  static std::vector<std::string> Names(zorWindSpecs *d) {
    std::vector<std::string> out;
    for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e; e = zq_xvtr_slist_get_next(d->m_StyleNames, e))
      out.push_back(zq_xvtr_slist_get(d->m_StyleNames, e, nullptr));
    return out;
  }
  static std::string Start(zorWindSpecs *d, const char *name) {
    const char *s = zorDocStyleStartCodes(d, name);
    return s ? s : "<none>";
  }
  static int UndoEntries(zorWindSpecs *d) {
    int n = 0;
    for (ZOR_UNDO_INFO *e = d->m_UndoHead; e; e = e->m_Next) ++n;
    return n;
  }

  static constexpr int kDialogs[] = {1025, 1026, 1027, 1044, 1028};
  std::vector<EVENT_HANDLER> kept_;
};

// Question boxes answered with button (1 the first), other dialogs with OK.
class Answers : public zqtest::DialogCatcher {
 public:
  explicit Answers(int button)
      : zqtest::DialogCatcher([this](wxDialog *d) {
          if (dynamic_cast<zqwxAskDialog *>(d)) {
            ++asked;
            return button_;
          }
          return static_cast<int>(wxID_OK);
        }),
        button_(button) {}
  int asked = 0;

 private:
  int button_;
};

}  // namespace stylestest
