// Find, Replace, the replace confirmation, Go To and the spelling dialog.
#include "dialogs/zorFindDialogs.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstring>
#include <cwchar>
#include <strings.h>

#include "base/zorDlgUtil.h"
#include "docdata/zorDocUtil.h"
#include "base/zorMessages.h"
#include "base/zorResStrings.h"
#include "base/zorres_ids.h"
#include "core/zqebw.h"
#include "core/zqslistr.h"
#include "core/zqstr.h"
#include "documents/zorChangeFlags.h"
#include "docdata/zorClipboard.h"
#include "documents/zorCodeList.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorFind.h"
#include "documents/zorReplace.h"
#include "documents/zorSelection.h"
#include "documents/zorSixKey.h"
#include "documents/zorSpell.h"
#include "docdata/zorStyleList.h"
#include "docdata/zorWindSpecs.h"
#include "documents/zorWindowUpdate.h"
#include "editor/doe.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kOk = 5100, kCancel = 5101 };

// Find.
enum {
  kFindText = 7, kFindCase = 8, kFindBackward = 9, kFindWhole = 10,
  kFindLiteral = 12, kFindStyle = 13, kFindWild = 14,
};
// Replace.
enum {
  kReplFind = 7, kReplWith = 9, kReplCase = 10, kReplBackward = 11, kReplWhole = 12,
  kReplLiteral = 14, kReplStyle = 15, kReplWild = 16,
};
// The confirmation.
enum { kConfirmYes = 5, kConfirmNo = 6, kConfirmAll = 7, kConfirmStop = 5124 };
// Go To.
enum { kGotoPage = 7, kGotoRefPage = 8, kGotoLineLabel = 9, kGotoLine = 10, kGotoColumnLabel = 11, kGotoColumn = 12 };
// Spelling.
enum {
  kSpellScope = 7, kSpellWord = 9, kSpellIgnoreOnce = 11, kSpellIgnoreAll = 12, kSpellAdd = 13,
  kSpellReplace = 14, kSpellReplaceLabel = 15, kSpellReplacement = 16, kSpellList = 18,
};

using zorres::ERRSTR_CODE_DELIMS_UNMATCHED;
using zorres::ERRSTR_GOTO_MAX_COLUMN;
using zorres::ERRSTR_GOTO_MAX_LINE;
using zorres::ERRSTR_GOTO_MAX_PAGE;
using zorres::ERRSTR_GOTO_MIN_COLUMN;
using zorres::ERRSTR_GOTO_MIN_LINE;
using zorres::ERRSTR_GOTO_MIN_PAGE;
using zorres::ERRSTR_REPLACE_STR_BOGUS;
using zorres::ERRSTR_REPLACE_STR_TOO_LONG;
using zorres::ERRSTR_REPLACE_STYLENAME_UNDEFINED;
using zorres::ERRSTR_SEARCH_STR_EMPTY;
using zorres::ERRSTR_SEARCH_STR_TOO_LONG;
using zorres::ERRSTR_SPELL_GET_INDEX;
using zorres::ERRSTR_SPELL_GET_WORD;

enum {
  kShownBytes = 303,        // a text with its special bytes written as codes
  kFieldChars = 101,        // a search or replacement field, with its terminator
  kReplacementChars = 80,   // the spelling replacement, with its terminator
};

wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

void Enable(wxWindow *dialog, int control, bool on) {
  if (wxWindow *w = Ctl(dialog, control)) xvt_vobj_set_enabled(w, on);
}

bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}

void Check(wxWindow *dialog, int control, bool on) {
  if (wxWindow *w = Ctl(dialog, control)) xvt_ctl_set_checked(w, on ? 1 : 0);
}

// One radio button of first..last checked.
void Choose(wxWindow *dialog, int first, int last, int chosen) {
  for (int c = first; c <= last; ++c) Check(dialog, c, c == chosen);
}

// A coded text into a codes field with its special bytes as visible codes.
void ShowCoded(wxWindow *dialog, int control, const char *text) {
  char shown[kShownBytes];
  zorConvertSpecialCodesForDisplay(text, shown, sizeof shown);
  zorCodesEditSetTitle(dialog, control, shown);
}

// Wide text of a field into coded 8-bit text of size bytes, the visible
// special codes back into their bytes.
void ToCoded(const wchar_t *wide, char *out, int size) {
  unsigned values[kFieldChars + 1];
  size_t n = 0;
  for (; wide[n] && n < kFieldChars; ++n) values[n] = static_cast<unsigned>(wide[n]);
  values[n] = 0;
  if (struds(values, out, size, nullptr) < 0) out[size - 1] = '\0';
  zorConvertSpecialCodesFromDisplay(out);
}

// The text is one style code: 0x1C, code text "es~" or "ee~" (any case), and
// its only 0x1F at the end.
bool IsOneStyleCode(const char *text) {
  size_t n = std::strlen(text);
  if (n < 5 || text[0] != 0x1C || text[n - 1] != 0x1F) return false;
  if (std::memchr(text + 1, 0x1C, n - 1) || std::memchr(text, 0x1F, n - 1)) return false;
  char e = text[1], kind = text[2];
  return (e == 'e' || e == 'E') && std::strchr("eEsS", kind) && text[3] == '~';
}

// The radio group and boxes of Find and Replace: style search takes the
// whole-words box and, in a print document, the case box away.
void SetSearchKind(wxWindow *dialog, const zorWindSpecs *doc, int caseBox, int wholeBox, int literal, int chosen) {
  Choose(dialog, literal, literal + 2, chosen);
  bool style = chosen == literal + 1;
  Enable(dialog, wholeBox, !style);
  if (style) {
    if (doc->m_Kind == ZOR_WDT_PRINT) Enable(dialog, caseBox, false);
  } else {
    Enable(dialog, caseBox, true);
  }
}

void ShowOptions(wxWindow *dialog, const zorWindSpecs *doc, const zorFindCore &core, int caseBox, int backBox,
                 int wholeBox, int literal) {
  Enable(dialog, caseBox, doc->m_Kind == ZOR_WDT_PRINT && !core.styleMode);
  Check(dialog, caseBox, core.matchCase == 1);
  Check(dialog, backBox, core.backward == 1);
  Enable(dialog, wholeBox, !core.styleMode);
  Check(dialog, wholeBox, core.wholeWord == 1);
  Choose(dialog, literal, literal + 2, core.styleMode ? literal + 1 : core.wildcardMode ? literal + 2 : literal);
}

void StoreOptions(wxWindow *dialog, zorFindCore *core, int caseBox, int backBox, int wholeBox, int literal) {
  core->matchCase = Checked(dialog, caseBox);
  core->backward = Checked(dialog, backBox);
  core->wholeWord = Checked(dialog, wholeBox);
  core->styleMode = Checked(dialog, literal + 1);
  core->wildcardMode = Checked(dialog, literal + 2);
}

// A field of 1 (or 0) to 100 characters with paired code delimiters, as
// coded text into out[kFieldChars].
bool ReadField(wxWindow *dialog, int control, int minimum, int emptyMessage, int longMessage, char *out) {
  wchar_t wide[kFieldChars + 1];
  if (!zorDlgEditValidateLengthW(dialog, control, minimum, kFieldChars, emptyMessage, longMessage, wide))
    return false;
  if (!zorCodeDelimitersMatchW(dialog, control, wide)) return false;
  ToCoded(wide, out, kFieldChars);
  return true;
}

}  // namespace

void zorAnswerDocumentQuery(s_event *event, zorWindSpecs *document) {
  if (event->v.ctl.id != ZOR_DOCUMENT_QUERY_ID || !event->v.ctl.ci.win) return;
  *reinterpret_cast<zorWindSpecs **>(event->v.ctl.ci.win) = document;
}

// ---- Find ----

long DLG_FIND_eh(wxWindow *win, s_event *ev) {
  auto *data = reinterpret_cast<zorFindData *>(xvt_vobj_get_data(win));
  if (!data) return 0;
  zorWindSpecs *doc = data->document;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_edit/edit_find.htm", 0);
      zorCodesEditSetup(doc, win, kFindText, 0, 0);
      ShowCoded(win, kFindText, data->core.text);
      ShowOptions(win, doc, data->core, kFindCase, kFindBackward, kFindWhole, kFindLiteral);
      zorCodesEditSetSel(win, kFindText, 0, -1);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kFindText);
      zorCheckControlFocusAndSetSixKey(win, doc);
      break;
    case XVT_EV_FOCUS:
      if (ev->v.active) zorSixKeySetMode(doc);
      break;
    case XVT_EV_CONTROL:
      zorCheckControlFocusAndSetSixKey(win, doc);
      switch (ev->v.ctl.id) {
        case kFindCase:
        case kFindBackward:
        case kFindWhole:
          xdToggleCheckBox(win, ev->v.ctl.id);
          break;
        case kFindLiteral:
        case kFindStyle:
        case kFindWild:
          SetSearchKind(win, doc, kFindCase, kFindWhole, kFindLiteral, ev->v.ctl.id);
          break;
        case kOk: {
          wchar_t wide[kFieldChars + 1];
          if (!zorDlgEditValidateLengthW(win, kFindText, 1, kFieldChars, ERRSTR_SEARCH_STR_EMPTY,
                                         ERRSTR_SEARCH_STR_TOO_LONG, wide) ||
              !zorCodeDelimitersMatchW(win, kFindText, wide))
            break;
          data->result = 1;
          ToCoded(wide, data->core.text, sizeof data->core.text);
          StoreOptions(win, &data->core, kFindCase, kFindBackward, kFindWhole, kFindLiteral);
          // One whole style code is searched as it stands.
          data->core.styleSearch = data->core.styleMode && !IsOneStyleCode(data->core.text);
          xvt_vobj_destroy(win);
          break;
        }
        case kCancel:
          xvt_vobj_destroy(win);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    case ZOR_EV_DOCUMENT_QUERY:
      zorAnswerDocumentQuery(ev, doc);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Replace ----

namespace {

// OK of Replace; false keeps the dialog open.
bool AcceptReplace(wxWindow *win, zorReplace *r) {
  zorWindSpecs *doc = r->document;
  zorFindCore &c = r->core;
  // The options count even when a text is refused.
  StoreOptions(win, &c, kReplCase, kReplBackward, kReplWhole, kReplLiteral);
  char text[kFieldChars], replacement[kFieldChars];
  if (!ReadField(win, kReplFind, 1, ERRSTR_SEARCH_STR_EMPTY, ERRSTR_SEARCH_STR_TOO_LONG, text)) return false;
  if (!ReadField(win, kReplWith, 0, ERRSTR_REPLACE_STR_BOGUS, ERRSTR_REPLACE_STR_TOO_LONG, replacement))
    return false;
  r->result = 1;
  std::memcpy(c.text, text, sizeof c.text);
  std::memcpy(r->replacement, replacement, sizeof r->replacement);
  c.styleSearch = 0;
  bool close = true;
  if (c.styleMode) {
    c.styleSearch = IsOneStyleCode(text) == IsOneStyleCode(replacement);
    int answer = ASK_RESPONSE_POSITIVE;
    if (c.styleSearch) {
      if (!doc->StyleExists(text))
        answer = zorAskQuestion(ASK_RESPONSE_NEGATIVE, ASK_RESPONSE_POSITIVE, ASK_RESPONSE_CANCEL,
                                ERRSTR_REPLACE_STYLENAME_UNDEFINED, text, text, replacement);
      else if (!zorStyleNameValid(replacement)) {
        xdDisplayError(ERRSTR_STYLE_NAME_INVALID);
        zorCodesEditSetSel(win, kReplWith, 0, -1);
        zorCodesEditSetFocus(win, kReplWith);
        r->result = 0;
        return false;
      } else if (replacement[0] && !doc->StyleExists(replacement))
        answer = zorAskQuestion(ASK_RESPONSE_NEGATIVE, ASK_RESPONSE_POSITIVE, ASK_RESPONSE_CANCEL,
                                ERRSTR_REPLACE_STYLENAME_UNDEFINED, replacement, text, replacement);
    }
    if (answer == ASK_RESPONSE_NEGATIVE) {
      r->result = 0;
      return false;
    }
    if (answer != ASK_RESPONSE_POSITIVE) r->result = 0;  // cancelled: closed, the record still stored
  }
  doc->m_Find.replace = c;
  std::memcpy(doc->m_Find.replacement, r->replacement, sizeof doc->m_Find.replacement);
  return close;
}

}  // namespace

long DLG_REPLACE_eh(wxWindow *win, s_event *ev) {
  auto *r = reinterpret_cast<zorReplace *>(xvt_vobj_get_data(win));
  if (!r) return 0;
  zorWindSpecs *doc = r->document;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_edit/edit_replace.htm", 0);
      zorCodesEditSetup(doc, win, kReplFind, 0, 0);
      zorCodesEditSetup(doc, win, kReplWith, 0, 0);
      // The wide form, as Find: the 8-bit one would read "é" as two characters.
      ShowCoded(win, kReplFind, r->core.text);
      ShowCoded(win, kReplWith, r->replacement);
      ShowOptions(win, doc, r->core, kReplCase, kReplBackward, kReplWhole, kReplLiteral);
      zorCodesEditSetSel(win, kReplFind, 0, -1);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kReplFind);
      zorCheckControlFocusAndSetSixKey(win, doc);
      break;
    case XVT_EV_CONTROL:
      zorCheckControlFocusAndSetSixKey(win, doc);
      switch (ev->v.ctl.id) {
        case kReplCase:
        case kReplBackward:
        case kReplWhole:
          xdToggleCheckBox(win, ev->v.ctl.id);
          break;
        case kReplLiteral:
        case kReplStyle:
        case kReplWild:
          SetSearchKind(win, doc, kReplCase, kReplWhole, kReplLiteral, ev->v.ctl.id);
          break;
        case kOk:
          if (AcceptReplace(win, r)) xvt_vobj_destroy(win);
          break;
        case kCancel:
          xvt_vobj_destroy(win);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    case ZOR_EV_DOCUMENT_QUERY:
      zorAnswerDocumentQuery(ev, doc);
      break;
    default:
      break;
  }
  return 0;
}

// ---- The confirmation ----

namespace {

// The next match after a replacement or a skip; false when there is none.
bool NextMatch(wxWindow *win, zorReplace *r) {
  zorWindSpecs *doc = r->document;
  if (!zorDoFind(doc, &r->segments, &r->core, ZOR_FIND_SELECT)) return false;
  zorUpdateDocWindow(doc);
  zorCenterDlgAvoidHighlight(win, doc);
  return true;
}

void Done(wxWindow *win, zorReplace *r, int result) {
  r->result = result;
  xvt_vobj_destroy(win);
}

}  // namespace

long DLG_REPLACE_CONFIRM_eh(wxWindow *win, s_event *ev) {
  auto *r = reinterpret_cast<zorReplace *>(xvt_vobj_get_data(win));
  if (!r) return 0;
  zorWindSpecs *doc = r->document;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_edit/edit_replace.htm", 0);
      zorKeyHandlerSetEscapeFocus(win, kConfirmStop);
      r->result = ZOR_REPLACE_DONE;
      zorCenterDlgAvoidHighlight(win, doc);
      break;
    case XVT_EV_DESTROY:
      zorKeyHandlerSetEscapeFocus(nullptr, 0);
      break;
    case XVT_EV_CONTROL:
      switch (ev->v.ctl.id) {
        case kConfirmYes:
          zorDoReplace(r);
          if (doc->m_DrawingWindow) doc->m_DrawingWindow->Refresh();
          if (!NextMatch(win, r)) Done(win, r, ZOR_REPLACE_DONE);
          break;
        case kConfirmNo:
          zorEndSel(doc);
          zorAdjustCursorAfterNoReplace(r);
          if (!NextMatch(win, r)) {
            zorUpdateAndMove(doc, r->core.backward ? 1 : 0, 1, r->core.skipAssistedHyphens != 0);
            Done(win, r, ZOR_REPLACE_DONE);
          }
          break;
        case kConfirmAll:
          zorDoReplace(r);
          Done(win, r, ZOR_REPLACE_ALL);
          break;
        case kConfirmStop:
          r->stopMark = doc->m_SelectionMark;
          zorEndSel(doc);
          r->core.withinSelection = 0;
          Done(win, r, ZOR_REPLACE_DONE);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      Done(win, r, ZOR_REPLACE_DONE);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Go To ----

long DLG_GOTO_eh(wxWindow *win, s_event *ev) {
  auto *g = reinterpret_cast<zorGotoData *>(xvt_vobj_get_data(win));
  if (!g) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_edit/Edit_Goto.htm", 0);
      zorSetEditFieldInt(Ctl(win, kGotoPage), g->page);
      zorSetEditFieldInt(Ctl(win, kGotoLine), g->line);
      zorSetEditFieldInt(Ctl(win, kGotoColumn), g->column);
      Check(win, kGotoRefPage, g->useRefPage == 1);
      enable_control_range(win, kGotoLineLabel, kGotoColumn, g->useRefPage == 0);
      xdSelectEditNumber(win, kGotoPage);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kGotoPage);
      break;
    case XVT_EV_CONTROL:
      switch (ev->v.ctl.id) {
        case kGotoRefPage:
          g->useRefPage = !g->useRefPage;
          Check(win, kGotoRefPage, g->useRefPage);
          enable_control_range(win, kGotoLineLabel, kGotoColumn, !g->useRefPage);
          break;
        case kOk: {
          // The line and column are checked also while they are not used.
          int page = 0, line = 0, column = 0;
          if (!zorDlgEditValidateInt(win, kGotoPage, 1, g->maxPage, ERRSTR_GOTO_MIN_PAGE, ERRSTR_GOTO_MAX_PAGE,
                                     &page) ||
              !zorDlgEditValidateInt(win, kGotoLine, 1, g->maxLine, ERRSTR_GOTO_MIN_LINE, ERRSTR_GOTO_MAX_LINE,
                                     &line) ||
              !zorDlgEditValidateInt(win, kGotoColumn, 1, g->maxColumn, ERRSTR_GOTO_MIN_COLUMN,
                                     ERRSTR_GOTO_MAX_COLUMN, &column))
            break;
          g->page = page;
          g->line = line;
          g->column = column;
          g->result = 1;
          xvt_vobj_destroy(win);
          break;
        }
        case kCancel:
          xvt_vobj_destroy(win);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Spelling ----

int do_find_next(wxWindow *dialog, zorSpellCheckData *run, wxWindow *list, wxWindow *word) {
  zorWindSpecs *doc = run->document;
  if (!zorFindNextMisspelling(doc, run->start, run->end, run->word, sizeof run->word)) return 0;
  char part[ZOR_SPELL_WORD];
  zorFetchActualMisspelling(part, sizeof part);
  if (word) zorSetEditVEMSI(dialog, kSpellWord, part);
  if (auto *box = dynamic_cast<wxListBox *>(list)) {
    box->Freeze();
    box->Clear();
    s_zq_slistr_sl_def suggestions;
    zq_xvtr_slist_init(&suggestions, 0);
    zorSetupReplacementSLIST(&suggestions);
    for (zq_slistr_elt *e = zq_xvtr_slist_get_first(&suggestions); e; e = zq_xvtr_slist_get_next(&suggestions, e)) {
      char shown[ZOR_SPELL_WORD * 4];
      zorMakeNativeForSLIST(shown, zq_xvtr_slist_get(&suggestions, e, nullptr), sizeof shown);
      box->Append(wxString::FromUTF8(shown));
    }
    zq_xvtr_slist_destroy(&suggestions);
    box->Thaw();
  }
  zorCenterDlgAvoidHighlight(dialog, doc);
  Choose(dialog, kSpellIgnoreOnce, kSpellReplace, kSpellIgnoreOnce);
  run->choice = ZOR_SPELL_IGNORE_ONCE;
  enable_control_range(dialog, kSpellReplaceLabel, kSpellList, 0);
  zorUpdateDocWindow(doc);
  return 1;
}

void do_OK(wxWindow *dialog, zorSpellCheckData *run, wxWindow *replacement) {
  zorWindSpecs *doc = run->document;
  run->finished = 1;
  char part[ZOR_SPELL_WORD];
  zorFetchActualMisspelling(part, sizeof part);
  switch (run->choice) {
    case ZOR_SPELL_IGNORE_ALL:
      zorAddToDictionary(part, '*');
      break;
    case ZOR_SPELL_ADD:
      zorAddToDictionary(part, '+');
      break;
    case ZOR_SPELL_REPLACE:
      // A document that takes no edits is left alone; the check goes on.
      if (zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE | ZOR_CHANGE_REPAINT)) {
        char text[kReplacementChars];
        if (replacement) zorCodesEditGetTitle(dialog, kSpellReplacement, text, sizeof text);
        else text[0] = '\0';
        zorDoClear(doc);
        int64_t caret = doc->m_Editor->cursor.offset;
        ebwmca(doc->m_EditBuffer, caret);
        zorInvalidateAtOffset(doc, static_cast<long>(caret));
        zorInsertString(doc, text);
      }
      break;
    default:
      break;
  }
  wxWindow *focus = wxWindow::FindFocus();
  if (focus && focus == Ctl(dialog, kSpellList)) zorSetControlFocus(dialog, kOk);
  run->start = doc->m_Editor->cursor.offset;
  if (!do_find_next(dialog, run, Ctl(dialog, kSpellList), Ctl(dialog, kSpellWord))) xvt_vobj_destroy(dialog);
}

long DLG_SPELL_OPTIONS_eh(wxWindow *win, s_event *ev) {
  auto *run = reinterpret_cast<zorSpellCheckData *>(xvt_vobj_get_data(win));
  if (!run) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_edit/edit_spell_check.htm", 0);
      char scope[256];
      xvt_res_get_str(run->scope, scope, sizeof scope);
      if (wxWindow *w = Ctl(win, kSpellScope)) xvt_vobj_set_title(w, scope);
      if (!do_find_next(win, run, Ctl(win, kSpellList), Ctl(win, kSpellWord))) xvt_vobj_destroy(win);
      break;
    }
    case XVT_EV_CONTROL:
      switch (ev->v.ctl.id) {
        case kSpellIgnoreOnce:
        case kSpellIgnoreAll:
        case kSpellAdd:
          Choose(win, kSpellIgnoreOnce, kSpellReplace, ev->v.ctl.id);
          run->choice = ev->v.ctl.id - kSpellIgnoreOnce;
          enable_control_range(win, kSpellReplaceLabel, kSpellList, 0);
          break;
        case kSpellReplace:
          Choose(win, kSpellIgnoreOnce, kSpellReplace, kSpellReplace);
          run->choice = ZOR_SPELL_REPLACE;
          enable_control_range(win, kSpellReplaceLabel, kSpellList, 1);
          break;
        case kSpellList: {
          auto *box = dynamic_cast<wxListBox *>(Ctl(win, kSpellList));
          int index = box ? box->GetSelection() : wxNOT_FOUND;
          if (index == wxNOT_FOUND) {
            xdDisplayError(ERRSTR_SPELL_GET_INDEX);
            break;
          }
          wxString chosen = box->GetString(static_cast<unsigned>(index));
          if (chosen.empty()) {
            xdDisplayError(ERRSTR_SPELL_GET_WORD);
            break;
          }
          if (wxWindow *w = Ctl(win, kSpellReplacement))
            xvt_vobj_set_title_unicode(w, chosen.Left(kReplacementChars - 1).wc_str());
          if (ev->v.ctl.ci.v.lbox.dbl_click)
            do_OK(win, run, Ctl(win, kSpellReplacement));
          break;
        }
        case kOk:
          do_OK(win, run, Ctl(win, kSpellReplacement));
          break;
        case kCancel:
          run->finished = 0;
          xvt_vobj_destroy(win);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      run->finished = 0;
      xvt_vobj_destroy(win);
      break;
    default:
      break;
  }
  return 0;
}

void zorInstallFindDialogs() {
  zorSetCodeDialogHandler(DLG_FIND, DLG_FIND_eh);
  zorSetCodeDialogHandler(DLG_REPLACE, DLG_REPLACE_eh);
  zorSetCodeDialogHandler(DLG_REPLACE_CONFIRM, DLG_REPLACE_CONFIRM_eh);
  zorSetCodeDialogHandler(DLG_GOTO, DLG_GOTO_eh);
  zorSetCodeDialogHandler(DLG_SPELL_OPTIONS, DLG_SPELL_OPTIONS_eh);
}
