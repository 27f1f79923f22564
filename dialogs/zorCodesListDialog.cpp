// The codes list dialog.
#include "dialogs/zorCodesListDialog.h"

#include <cstring>

#include "base/zorDlgUtil.h"
#include "base/zorres_ids.h"
#include "documents/zorCodeList.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTWin.h"

int aCategoriesAll = 1;    // box 8 checked at first
int aCategoriesFlags = 7;  // page, line and tab at first

namespace {

enum {
  kHelp = 6, kAll = 8, kFirstCategory = 9, kLastCategory = 16, kList = 18, kChosen = 20, kParameters = 22,
  kOk = 5100, kCancel = 5101,
};
using zorres::ERRSTR_GENERIC_TEXT_TOO_LONG;
using zorres::ERRSTR_PARAM_HAS_SPACES;
enum {
  kHelpEvent = 18,
};

bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = xvt_win_get_ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}

// The selected row into the record; without one the record holds no code.
void ShowChosen(wxWindow *win, zorCodeListInfo *info) {
  int index = -1;
  if (!zorGetCodeAndDisplay(&index, &info->isCode, info->text, sizeof info->text, xvt_win_get_ctl(win, kList),
                            xvt_win_get_ctl(win, kChosen)))
    info->text[0] = '\0';
}

void BackIntoParameters(wxWindow *win) {
  zorCodesEditSetSel(win, kParameters, 0, -1);
  zorSetControlFocus(win, kParameters);
}

// OK; false keeps the dialog open.
bool Accept(wxWindow *win, zorCodeListInfo *info) {
  aCategoriesFlags = categories_summary(win, 0);
  aCategoriesAll = Checked(win, kAll) ? 1 : 0;
  ShowChosen(win, info);
  if (!info->text[0]) {
    info->confirmed = 0;
    return true;
  }
  wxWindow *field = xvt_win_get_ctl(win, kParameters);
  if (field && zorCheckForSpaces(field)) {
    xdDisplayError(ERRSTR_PARAM_HAS_SPACES);
    BackIntoParameters(win);
    return false;
  }
  char parameters[ZOR_CODE_SHOWN_SIZE * 4 + 1] = "";
  zorCodesEditGetTitle(win, kParameters, parameters, sizeof parameters);
  // The code and its parameters share one field of 51 bytes: what does not
  // fit is refused, never written past it or cut.
  size_t room = sizeof info->text - 1 - std::strlen(info->text);
  if (std::strlen(parameters) > room) {
    xdDisplayError(ERRSTR_GENERIC_TEXT_TOO_LONG, static_cast<int>(sizeof info->text - 1));
    BackIntoParameters(win);
    return false;
  }
  std::strcat(info->text, parameters);
  info->confirmed = 1;
  return true;
}

}  // namespace

int categories_summary(wxWindow *dialog, int value) {
  int mask = Checked(dialog, kAll) ? value : 0;
  for (int c = kFirstCategory; c <= kLastCategory; ++c)
    if (Checked(dialog, c)) mask |= 1 << (c - kFirstCategory);
  return mask;
}

void refill_codes_list(wxWindow *dialog) {
  zorDCListFill(xvt_win_get_ctl(dialog, kList), categories_summary(dialog, -1), 0);
}

long DLG_CODES_LIST_eh(wxWindow *win, s_event *ev) {
  auto *info = reinterpret_cast<zorCodeListInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/MENU_LAYOUT/Layout_Code_List.htm", 0);
      if (wxWindow *w = xvt_win_get_ctl(win, kAll)) xvt_ctl_set_checked(w, aCategoriesAll != 0);
      for (int c = kFirstCategory; c <= kLastCategory; ++c)
        if (wxWindow *w = xvt_win_get_ctl(win, c)) xvt_ctl_set_checked(w, (aCategoriesFlags >> (c - kFirstCategory)) & 1);
      refill_codes_list(win);
      ShowChosen(win, info);
      zorCodesEditSetTitle(win, kParameters, "");
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kList);
      break;
    case kHelpEvent:
      break;  // the help button's own event: nothing to do
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (id == kHelp) {
        s_event help{};
        help.type = kHelpEvent;
        DLG_CODES_LIST_eh(win, &help);
      } else if (id >= kAll && id <= kLastCategory) {
        xdToggleCheckBox(win, id);
        refill_codes_list(win);
      } else if (id == kList) {
        ShowChosen(win, info);
        if (ev->v.ctl.ci.v.lbox.dbl_click && Accept(win, info)) xvt_vobj_destroy(win);
      } else if (id == kOk) {
        if (Accept(win, info)) xvt_vobj_destroy(win);
      } else if (id == kCancel) {
        xvt_vobj_destroy(win);
      }
      break;
    }
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    default:
      break;
  }
  return 0;
}

void zorInstallCodesListDialog() { zorSetCodeDialogHandler(DLG_CODES_LIST, DLG_CODES_LIST_eh); }
