// Page numbering, set page and the teaching-series step.
#include "dialogs/zorPageDialogs.h"

#include <climits>
#include <cstdio>

#include "base/zorDlgUtil.h"
#include "base/zorres_ids.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorCodeList.h"
#include "docdata/zorTollip.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kOk = 5100, kCancel = 5101 };
using zorres::ERRSTR_PAGENUM_DISPLAY_MAX;
using zorres::ERRSTR_PAGENUM_DISPLAY_MIN;
using zorres::ERRSTR_SET_PAGENUM_MAX;
using zorres::ERRSTR_SET_PAGENUM_MIN;

// ---- Page numbering ----

// The first radio of each five-radio group (none, upper left, upper right,
// lower left, lower right) and of its companion group: braille and print
// numbers of one page side never share a corner.
enum { kBrailleEven = 7, kBrailleOdd = 13, kPrintEven = 19, kPrintOdd = 25, kGroupSize = 5 };
enum { kFirstNumber = 31 };

struct Group {
  int first, partner;
  int32_t zorPageNumbering::*position;
};
const Group kGroups[] = {
    {kBrailleEven, kPrintEven, &zorPageNumbering::m_BrailleEven},
    {kBrailleOdd, kPrintOdd, &zorPageNumbering::m_BrailleOdd},
    {kPrintEven, kBrailleEven, &zorPageNumbering::m_PrintEven},
    {kPrintOdd, kBrailleOdd, &zorPageNumbering::m_PrintOdd},
};

int Corner(int32_t position) { return position >= 0 && position < kGroupSize ? position : 0; }

void PageNumberingOk(wxWindow *win, zorPageNumberingInfo *info) {
  int first = 0;
  if (!zorDlgEditValidateInt(win, kFirstNumber, 1, INT_MAX, ERRSTR_PAGENUM_DISPLAY_MIN, ERRSTR_PAGENUM_DISPLAY_MAX,
                             &first))
    return;
  info->numbering.m_FirstPageNumber = first;
  zorWindSpecs *doc = info->doc;
  if (doc && zorSetChangeFlag(doc, ZOR_CHANGE_SETTINGS | ZOR_CHANGE_REPAINT)) {
    const zorPageNumbering &n = info->numbering;
    if (doc->m_Editor)
      doeSetPageNumbering(doc->m_Editor, n.m_BrailleOdd, n.m_BrailleEven, n.m_PrintOdd, n.m_PrintEven,
                          n.m_FirstPageNumber);
    doc->m_PageNumbering = n;
    doc->m_PageNumbering.m_Owner = doc;
  }
  xvt_vobj_destroy(win);
}

// ---- Set page ----

enum { kPageNumber = 7, kArabic = 9, kRoman = 10 };

// ---- Teaching series ----

enum { kSteps = 7 };

}  // namespace

long DLG_PAGE_NUMBERING_eh(wxWindow *win, s_event *ev) {
  auto *info = reinterpret_cast<zorPageNumberingInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_document/Document_Page_Numbering.htm", 0);
      xdSetTitleNumber(win, kFirstNumber, info->numbering.m_FirstPageNumber);
      xdSelectEditNumber(win, kFirstNumber);
      for (const Group &g : kGroups) {
        int32_t &at = info->numbering.*g.position;
        at = new_number_position(win, g.first, Corner(at), 0, g.partner);
      }
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kBrailleEven + info->numbering.m_BrailleEven);
      break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      for (const Group &g : kGroups) {
        if (id < g.first || id >= g.first + kGroupSize) continue;
        int32_t &at = info->numbering.*g.position;
        at = new_number_position(win, g.first, id - g.first, at, g.partner);
        return 0;
      }
      if (id == kOk) PageNumberingOk(win, info);
      else if (id == kCancel) xvt_vobj_destroy(win);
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

long DLG_SET_PAGE_eh(wxWindow *win, s_event *ev) {
  auto *info = reinterpret_cast<zorSetPageInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/MENU_LAYOUT/Layout_Set_Page_Number.htm", 0);
      char text[16];
      std::snprintf(text, sizeof text, "%d", info->number);
      xdSetTitle(win, kPageNumber, text);
      int checked = info->roman == 1 ? kRoman : kArabic;
      xdCheckRadioButton(win, checked, kArabic, kRoman);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kPageNumber);
      xdSelectEditNumber(win, kPageNumber);
      break;
    }
    case XVT_EV_CONTROL:
      switch (ev->v.ctl.id) {
        case kArabic:
        case kRoman:
          xdCheckRadioButton(win, ev->v.ctl.id, kArabic, kRoman);
          info->roman = ev->v.ctl.id == kRoman ? 1 : 0;
          break;
        case kOk: {
          int number = 0;
          if (!zorDlgEditValidateInt(win, kPageNumber, 1, INT_MAX, ERRSTR_SET_PAGENUM_MIN, ERRSTR_SET_PAGENUM_MAX,
                                     &number))
            break;
          info->number = number;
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

long DLG_TOLLIP_eh(wxWindow *win, s_event *ev) {
  auto *info = reinterpret_cast<zorTollipInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      int offset = 0;
      if (info->doc) zorFillTollipDotsListBox(info->doc, win, kSteps, info->seriesMenuId, &offset);
      info->stepOffset = offset;
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kSteps);
      break;
    }
    case XVT_EV_CONTROL:
      if (ev->v.ctl.id == kOk) {
        // A document that takes no settings change keeps the dialog open.
        if (!info->doc || !zorSetChangeFlag(info->doc, ZOR_CHANGE_SETTINGS)) break;
        info->doc->m_TranslationMenuId = info->seriesMenuId;
        zorTollipDotsSetTablename(info->doc, win, kSteps, info->stepOffset);
        xvt_vobj_destroy(win);
      } else if (ev->v.ctl.id == kCancel) {
        xvt_vobj_destroy(win);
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

void zorInstallPageDialogs() {
  zorSetCodeDialogHandler(DLG_PAGE_NUMBERING, DLG_PAGE_NUMBERING_eh);
  zorSetCodeDialogHandler(DLG_SET_PAGE, DLG_SET_PAGE_eh);
  zorSetCodeDialogHandler(DLG_TOLLIP, DLG_TOLLIP_eh);
}
