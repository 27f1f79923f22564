// The running header and footer dialogs: one handler, two help pages and
// two pairs of messages.
#include "dialogs/zorHeadFootDialogs.h"

#include <cstring>

#include "base/zorDlgUtil.h"
#include "documents/zorCodeList.h"
#include "documents/zorSixKey.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kLabel = 6, kText = 7, kAll = 9, kOdd = 10, kEven = 11, kNone = 12, kOk = 5100, kCancel = 5101 };
enum { kTextBytes = 81 };  // at most 80 bytes and the terminator

struct Kind {
  const char *help;
  int emptyMessage, longMessage;
};
const Kind kHeader = {"/the_menus/MENU_LAYOUT/Layout_Header.htm", 2447, 2449};  // ERRSTR_HEADER_TEXT_*
const Kind kFooter = {"/the_menus/MENU_LAYOUT/Layout_Footer.htm", 2403, 2405};  // ERRSTR_FOOTER_TEXT_*

void EnableText(wxWindow *win, bool on) {
  for (int c : {static_cast<int>(kLabel), static_cast<int>(kText)})
    if (wxWindow *w = xvt_win_get_ctl(win, c)) xvt_vobj_set_enabled(w, on);
}

void Choose(wxWindow *win, int chosen) {
  for (int c = kAll; c <= kNone; ++c)
    if (wxWindow *w = xvt_win_get_ctl(win, c)) xvt_ctl_set_checked(w, c == chosen);
}

long HeadFoot(wxWindow *win, s_event *ev, const Kind &kind) {
  auto *info = reinterpret_cast<zorHeadFootInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  zorWindSpecs *doc = info->doc;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, kind.help, 0);
      zorCodesEditSetup(doc, win, kText, 0, 0);
      // Every run starts afresh, whatever the document holds already.
      zorCodesEditSetTitle(win, kText, "");
      Choose(win, kAll);
      info->pages = 3;
      EnableText(win, true);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kText);
      zorCheckControlFocusAndSetSixKey(win, doc);
      break;
    case XVT_EV_FOCUS:
      if (ev->v.active) zorSixKeySetMode(doc);
      break;
    case XVT_EV_CONTROL:
      zorCheckControlFocusAndSetSixKey(win, doc);
      switch (ev->v.ctl.id) {
        case kAll:
        case kOdd:
        case kEven:
          Choose(win, ev->v.ctl.id);
          info->pages = ev->v.ctl.id == kAll ? 3 : ev->v.ctl.id == kOdd ? 1 : 2;
          EnableText(win, true);
          break;
        case kNone:
          Choose(win, kNone);
          info->pages = 0;
          EnableText(win, false);
          break;
        case kOk: {
          if (info->pages != 0) {
            char text[kTextBytes];
            if (!zorDlgEditValidateLengthVEMSI(win, kText, 1, kTextBytes, kind.emptyMessage, kind.longMessage, text))
              break;
            static_assert(sizeof info->text >= kTextBytes, "the record holds the longest text");
            std::memcpy(info->text, text, std::strlen(text) + 1);
          }
          info->confirmed = 1;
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

}  // namespace

long DLG_HEADER_eh(wxWindow *window, s_event *event) { return HeadFoot(window, event, kHeader); }
long DLG_FOOTER_eh(wxWindow *window, s_event *event) { return HeadFoot(window, event, kFooter); }

void zorInstallHeadFootDialogs() {
  zorSetCodeDialogHandler(DLG_HEADER, DLG_HEADER_eh);
  zorSetCodeDialogHandler(DLG_FOOTER, DLG_FOOTER_eh);
}
