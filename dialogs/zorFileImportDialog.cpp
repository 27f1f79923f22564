// The file import dialog over its zorImportSpec.
#include "dialogs/zorFileImportDialog.h"

#include <wx/window.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/zorAppUtil.h"
#include "base/zorDlgUtil.h"
#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "core/zqslistr.h"
#include "dialogs/zorNewDocDialogs_int.h"
#include "documents/zorCodeList.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorOpenByType.h"
#include "base/zorCodePage.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTList.h"
#include "framework/zqwxXVTWin.h"
#include "import/zorUDImport.h"

namespace {

enum { kOk = 5100, kCancel = 5101 };
enum {
  kTemplateLabel = 6,
  kTemplates = 7,
  kSetDefault = 8,
  kFilterLabel = 13,
  kFilters = 14,
  kCodePageLabel = 15,
  kCodePages = 16,
};
const zorTemplateChoiceIds kImportIds = {kTemplates, kSetDefault, 9, 10, 11, 12};

// A filter number: the import method in the low byte, the code-page list
// the filter needs in the second.
enum { kMethodMask = 0xFF, kKindMask = 0xFF00, kKindPrint = 256, kKindBraille = 512 };
// User-defined importers are numbered from 21; the method must stay in the low byte.
enum { kFirstUserNumber = 21, kMaxUserImporters = 256 - kFirstUserNumber };
enum { kUserNameChars = 101, kTemplateChars = 151, kTemplateMax = 150 };

struct Filter {
  int message;   // the string that names it; 0 for those named otherwise
  int number;
};
// In list order; "TXX File" and the user-defined importers stand before the last.
const Filter kFilterTable[] = {
    {3049, 0},    // FILETYPE_WORDPERFECT
    {3051, 1},    // FILETYPE_WORD_BINARY
    {3017, 258},  // FILETYPE_QUORVANE_TEXT_WIN
    {3009, 515},  // FILETYPE_QUORVANE_BRAILLE
    {3039, 516},  // FILETYPE_ORBIT_READER
    {3025, 261},  // FILETYPE_FORMATTED_TEXT
    {3021, 518},  // FILETYPE_FORMATTED_BRAILLE
    {3005, 519},  // FILETYPE_BRF_FOR_UEB
    {3043, 8},    // FILETYPE_SGML
    {3007, 9},    // FILETYPE_DAISY
    {3045, 10},   // FILETYPE_TEX
    {3037, 11},   // FILETYPE_OPENXML
    {3019, 12},   // FILETYPE_EXCEL2007
    {3035, 13},   // FILETYPE_ODF
    {3033, 16},   // FILETYPE_HWP
    {3041, 14},   // FILETYPE_PAGES
};
const Filter kUnsupported = {3047, METHOD_IMPORT_UNSUPPORTED};   // FILETYPE_UNSUPPORTED

s_zq_slistr_sl_def *NewList(bool wide) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(std::malloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return wide ? zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8) : zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | 8);
}

void AddFilter(s_zq_slistr_sl_def *list, const wchar_t *name, int number) {
  zq_xvtr_swlist_add_at_pos(list, INT_MAX, name, number);
}

s_zq_slistr_sl_def *BuildFilters() {
  s_zq_slistr_sl_def *list = NewList(true);
  if (!list) return nullptr;
  for (const Filter &f : kFilterTable) AddFilter(list, zorResGetString(f.message).wc_str(), f.number);
  if (zorConfigFlagIsSet("TXX", 0)) AddFilter(list, L"TXX File", METHOD_IMPORT_TXX);
  int users = zorUDImportCount();
  for (int i = 0; i < users && i < kMaxUserImporters; ++i) {
    wchar_t name[kUserNameChars] = {};
    if (zorUDImportName(i, name, static_cast<int>(sizeof name))) AddFilter(list, name, kFirstUserNumber + i);
  }
  AddFilter(list, zorResGetString(kUnsupported.message).wc_str(), kUnsupported.number);
  return list;
}

// The number of the filter selected in the list; -1 for none.
int SelectedFilter(wxWindow *win, const zorImportSpec *request) {
  int at = xdListGetSelIndex(win, kFilters);
  if (at < 0 || !request->filters) return -1;
  int64_t number = -1;
  if (!zq_xvtr_swlist_get_elt(request->filters, at, &number)) return -1;
  return static_cast<int>(number);
}

void CopyCut(wchar_t *out, size_t size, const wchar_t *text) {
  std::wmemset(out, 0, size);
  std::wcsncpy(out, text ? text : L"", size - 1);
}

}  // namespace

void read_filter_selection(wxWindow *win, zorImportSpec *request, wxWindow *filterList, bool updateDetail,
                           wxWindow *codePageList) {
  (void)filterList;
  int number = SelectedFilter(win, request);
  if (number < 0) return;
  int method = number & kMethodMask;
  int kind = number & kKindMask;
  request->method = method;
  if (codePageList && kind != request->codePageKind) {
    xvt_list_clear(codePageList);
    if (kind == kKindBraille) {
      if (zq_xvtr_slist_count(request->brailleCodePages) > 0)
        xvt_list_add(codePageList, 0, reinterpret_cast<const char *>(request->brailleCodePages));
      xdListSelectTextW(win, kCodePages, globalSettings.BrailleEncoding);
      xvt_vobj_set_enabled(codePageList, true);
    } else if (kind == kKindPrint) {
      zorAddPrintCodePagesToControl(codePageList, globalSettings.CodePage);
      xvt_vobj_set_enabled(codePageList, true);
    } else {
      xvt_vobj_set_enabled(codePageList, false);
    }
  }
  request->codePageKind = kind;
  if (method > METHOD_NEW_FROM_TEMPLATE) {
    request->method = METHOD_EXTERNAL_IMPORTER;
    if (updateDetail) request->detail = method - kFirstUserNumber;
  } else if (updateDetail) {
    request->detail = 0;
  }
}

long DLG_FILE_IMPORT_eh(wxWindow *win, s_event *ev) {
  auto *request = reinterpret_cast<zorImportSpec *>(xvt_vobj_get_data(win));
  if (!request) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/MENU_FILE/file_open.htm", 0);
      request->filterEnabled = request->method != METHOD_IMPORT_OTHER;
      xdCtlGroupSetEnabled(win, kFilterLabel, kFilters, request->filterEnabled);
      xdCtlGroupSetEnabled(win, kTemplateLabel, kSetDefault, request->templateEnabled);
      request->brailleCodePages = NewList(false);
      if (request->brailleCodePages) zorAddBrailleCodePagesToSLIST(request->brailleCodePages);
      request->filters = BuildFilters();
      wxWindow *filters = xvt_win_get_ctl(win, kFilters);
      if (zq_xvtr_slist_count(request->filters) > 0)
        xvt_list_add_w(filters, 0, reinterpret_cast<const wchar_t *>(request->filters));
      request->codePageKind = -1;
      int wanted = request->method == METHOD_EXTERNAL_IMPORTER ? kFirstUserNumber + request->detail : request->method;
      int position = 0;
      for (zq_slistr_elt *e = zq_xvtr_slist_get_first(request->filters); e; e = zq_xvtr_slist_get_next(request->filters, e), ++position) {
        int64_t number = 0;
        zq_xvtr_swlist_get(request->filters, e, &number);
        if ((number & kMethodMask) == wanted) {
          xvt_list_set_sel(filters, position, true);
          break;
        }
      }
      read_filter_selection(win, request, filters, false, xvt_win_get_ctl(win, kCodePages));
      xdSetCheckbox(win, kImportIds.all, globalSettings.ShowAllTemplates ? 1 : 0);
      if (!request->templateName[0]) CopyCut(request->templateName, kTemplateChars, globalSettings.DefaultTemplate);
      refresh_view(win, kImportIds, request->templateName);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kTemplates);
      break;
    }
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (id == kFilters) {
        read_filter_selection(win, request, xvt_win_get_ctl(win, kFilters), false, xvt_win_get_ctl(win, kCodePages));
        xdCtlSetEnabled(win, kOk, request->method != METHOD_IMPORT_UNSUPPORTED);
      } else if (id == kOk) {
        if (request->filterEnabled) {
          int number = SelectedFilter(win, request);
          if (number >= 0) {
            int low = number & kMethodMask;
            request->method = low;
            request->codePageKind = number & kKindMask;
            // The importer chosen here runs, not the one detection found.
            if (low >= kFirstUserNumber) {
              request->method = METHOD_EXTERNAL_IMPORTER;
              request->detail = low - kFirstUserNumber;
            }
          }
        }
        wchar_t name[kTemplateChars] = {};
        xvt_list_get_first_sel_w(xvt_win_get_ctl(win, kTemplates), name, kTemplateChars);
        CopyCut(request->templateName, kTemplateChars, name);
        globalSettings.ShowAllTemplates = static_cast<unsigned char>(xdCheckBoxIsChecked(win, kImportIds.all));
        if (request->codePageKind == kKindPrint || request->codePageKind == kKindBraille) {
          wchar_t page[100] = {};
          if (xdListGetSelTextW(win, kCodePages, page, 100)) {
            wchar_t *target = request->codePageKind == kKindPrint ? globalSettings.CodePage : globalSettings.BrailleEncoding;
            const size_t size = request->codePageKind == kKindPrint ? sizeof globalSettings.CodePage / sizeof(wchar_t)
                                                                 : sizeof globalSettings.BrailleEncoding / sizeof(wchar_t);
            CopyCut(target, size, page);
          }
        }
        request->accepted = 1;
        xvt_vobj_destroy(win);
      } else if (id == kCancel) {
        xvt_vobj_destroy(win);
      } else {
        zorTemplateChoiceControl(win, kImportIds, id);
      }
      break;
    }
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    case XVT_EV_DESTROY:
      zq_xvtr_slist_destroy(request->brailleCodePages);
      zq_xvtr_swlist_destroy(request->filters);
      request->brailleCodePages = nullptr;
      request->filters = nullptr;
      break;
    default:
      break;
  }
  return 0;
}

bool zorFileImportDialog(zorImportSpec *request) {
  return xvt_dlg_create_res(W_MODAL, DLG_FILE_IMPORT, ~0UL, DLG_FILE_IMPORT_eh, reinterpret_cast<long>(request),
                            nullptr) != nullptr;
}

void zorInstallFileImportDialog() {
  zorSetCodeDialogHandler(DLG_FILE_IMPORT, DLG_FILE_IMPORT_eh);
}
