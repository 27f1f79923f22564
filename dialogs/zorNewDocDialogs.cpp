// New Document, the template region filter, Create Template and Delete
// Template, and the template choice that New Document shares with the file
// import dialog.
#include "dialogs/zorNewDocDialogs.h"

#include <wx/ctrlsub.h>
#include <wx/window.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/zorDlgUtil.h"
#include "base/zorMessages.h"
#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "base/zorres_ids.h"
#include "core/zqebw.h"
#include "core/zqslistr.h"
#include "dialogs/zorNewDocDialogs_int.h"
#include "documents/zorCodeList.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorOpenByType.h"
#include "docdata/zorStyleList.h"
#include "files/zorTemplateCommands.h"
#include "docdata/zorTemplates.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorTemplateNames.h"
#include "files/zorTocCommands.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTFile.h"
#include "framework/zqwxXVTList.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kOk = 5100, kCancel = 5101 };
using zorres::ASK_RESPONSE_NEGATIVE;
using zorres::ASK_RESPONSE_POSITIVE;
using zorres::DLG_SELECT_REGION_LIST_FIRST;
using zorres::ERRSTR_CANNOT_MAKE_HIDDEN_TEMPLATE_DEFAULT;
using zorres::ERRSTR_NO_TEMPLATES_TO_DELETE;
using zorres::ERRSTR_TEMPLATE_NOCREATE;
using zorres::ERRSTR_TEMPLATE_OVERWRITE;
using zorres::ERRSTR_TMPL_NAME_EMPTY;
using zorres::ERRSTR_TMPL_NAME_TOO_LONG;
using zorres::ERRSTR_WORD_IMPORTER_NO_SMAP_97;
using zorres::UNTITLED_TEMPLATE_NAME;
// A template name: at most 150 characters and the terminator.
enum { kNameChars = 151, kNameMax = 150 };
// The writer's answer for a name it cannot use: the dialog stays open.
enum { kWriterBadName = 22 };
// The regions of the region list, by position; bits of a template's region mask.
enum { kRegionCount = 5 };
const char kWordMapStyle[] = "word:mws";

void CopyName(wchar_t *out, size_t size, const wchar_t *name) {
  std::wmemset(out, 0, size);
  std::wcsncpy(out, name ? name : L"", size - 1);
}

int SelectedCount(wxWindow *list) {
  int none = 0;
  return list ? zq_xvt_list_get_sel_items(list, &none, 0) : 0;
}

// ---- New Document ----

enum { kNewPrint = 7, kNewBraille = 8 };
const zorTemplateChoiceIds kNewIds = {10, 11, 12, 13, 14, 15};

// ---- Region filter ----

enum { kRegionList = 7 };

// ---- Create Template ----

enum {
  kCtName = 8,
  kCtExisting = 10,
  kCtPrinter = 11,
  kCtEmbosser = 12,
  kCtIncText = 13,
  kCtMakeDefault = 14,
  kCtMapBox = 15,
  kCtMapLabel = 16,
  kCtMaps = 17,
  kCtToc = 18,
  kCtUser = 19,
  kCtCommon = 20,
  kCtIsText = 21,
  kCtIsBinary = 22,
};
// Write flags the three boxes invert: printer settings, embosser settings
// and the text are left out or put in.
enum { kFlagPrinter = 0x20, kFlagEmbosser = 0x10, kFlagText = 0x01 };

void ShowTemplateKind(wxWindow *win, const zorTemplate *t) {
  bool text = t->flags == ZOR_TEMPLATE_TEXT_FLAGS;
  xdCtlSetVisible(win, kCtIsText, text);
  xdCtlSetVisible(win, kCtIsBinary, !text);
  win->Layout();
}

void EnableMaps(wxWindow *win, const zorTemplate *t) {
  xdCtlSetEnabled(win, kCtMaps, t->useStyleMap == 1);
  xdCtlSetEnabled(win, kCtMapLabel, t->useStyleMap == 1);
}

void CreateTemplateStart(wxWindow *win, zorTemplate *t) {
  xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_document/Document_Create_Template.htm", 0);
  t->useStyleMap = 0;
  t->makeDefault = 0;
  if (s_zq_slistr_sl_def *all = zorCreateTemplateList(ZOR_TEMPLATES_ALL))
    xvt_list_add_w(xvt_win_get_ctl(win, kCtExisting), 0, reinterpret_cast<const wchar_t *>(all));
  if (s_zq_slistr_sl_def *maps = zorCreateStyleMapList()) {
    const char *map = t->doc ? zorDocStyleStartCodes(t->doc, kWordMapStyle) : nullptr;
    wxWindow *list = xvt_win_get_ctl(win, kCtMaps);
    xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(maps));
    int at = map && *map ? xdSlistFindMatchW(maps, wxString::FromUTF8(map).wc_str(), 0) : -1;
    if (map && *map) t->useStyleMap = 1;
    xvt_list_set_sel(list, at >= 0 ? at : 0, true);
    zq_xvtr_swlist_destroy(maps);
    xdCtlSetEnabled(win, kCtMapBox, 1);
    xdSetCheckbox(win, kCtMapBox, t->useStyleMap);
    EnableMaps(win, t);
    t->folder = 1;
    xdSetCheckbox(win, kCtUser, 1);
    xdSetCheckbox(win, kCtCommon, 0);
    xdSetCheckbox(win, kCtPrinter, 1);
    xdSetCheckbox(win, kCtEmbosser, 1);
    bool hasText = t->doc && t->doc->m_EditBuffer && ebwgel(t->doc->m_EditBuffer) > 0;
    xdCtlSetEnabled(win, kCtIncText, hasText);
    // Texts 21 and 22 share one place in the resource's layout already.
  }
  xdCtlSetEnabled(win, kCtToc, true);
  // A translation may give a longer untitled name than the record holds.
  wxString untitled = zorResGetString(UNTITLED_TEMPLATE_NAME);
  CopyName(t->name, kNameChars, untitled.Left(kNameMax).wc_str());
  xdSetTitleUnicode(win, kCtName, t->name);
  zorCenterDlg(win);
  zorShowDlgAndSetFocus(win, kCtName);
  xdSelectEditNumber(win, kCtName);
}

// The style map the template names, set on the document for the writer;
// the opener puts the document's own back afterwards.
void ApplyStyleMap(wxWindow *win, zorTemplate *t) {
  if (!t->doc) return;
  wchar_t map[kNameChars] = {};
  if (t->useStyleMap && xvt_list_get_first_sel_w(xvt_win_get_ctl(win, kCtMaps), map, kNameChars) && map[0]) {
    if (!zorStyleMapExists(map, L".mws")) {
      wxCharBuffer narrow = wxString(map).mb_str(wxConvLibc);
      xdDisplayWarning(ERRSTR_WORD_IMPORTER_NO_SMAP_97, narrow.data() ? narrow.data() : "");
    }
    char utf8[256] = {};
    std::strncpy(utf8, wxString(map).utf8_str().data(), sizeof utf8 - 1);
    zorAddStyleToList(t->doc, kWordMapStyle, utf8, "", ZOR_STYLE_REPLACE);
  } else {
    zorAddStyleToList(t->doc, kWordMapStyle, nullptr, nullptr, ZOR_STYLE_REPLACE);
  }
}

void CreateTemplateOk(wxWindow *win, zorTemplate *t) {
  ApplyStyleMap(win, t);
  wchar_t name[kNameChars + 1] = {};
  if (!zorDlgEditValidateLengthW(win, kCtName, 1, kNameChars, ERRSTR_TMPL_NAME_EMPTY, ERRSTR_TMPL_NAME_TOO_LONG, name))
    return;
  CopyName(t->name, ZOR_TEMPLATE_NAME_CHARS, name);
  FILE_SPEC existing{};
  if (zorFindTemplate(&existing, t->name)) {
    wxCharBuffer narrow = wxString(t->name).mb_str(wxConvLibc);
    if (zorAskQuestion(ASK_RESPONSE_NEGATIVE, ASK_RESPONSE_POSITIVE, 0, ERRSTR_TEMPLATE_OVERWRITE,
                       narrow.data() ? narrow.data() : "") != ASK_RESPONSE_POSITIVE)
      return;
  }
  if (std::wcschr(t->name, L'/')) {
    xdDisplayError(ERRSTR_FILENAME_INVALID);
    zorSetControlFocus(win, kCtName);
    return;
  }
  int rc = zorCreateTemplate(t);
  if (rc == 0) {
    if (t->makeDefault == 1) CopyName(globalSettings.DefaultTemplate, kNameChars, t->name);
    xvt_vobj_destroy(win);
  } else if (rc == kWriterBadName) {
    zorSetControlFocus(win, kCtName);
  } else {
    xdDisplayError(ERRSTR_TEMPLATE_NOCREATE);
    xvt_vobj_destroy(win);
  }
}

// ---- Delete Template ----

enum { kDelList = 7 };

void DeleteTemplateChoose(wxWindow *win, zorDeleteTemplateInfo *info) {
  std::wmemset(info->name, 0, ZOR_TEMPLATE_NAME_CHARS);
  wchar_t name[kNameChars] = {};
  if (xvt_list_get_first_sel_w(xvt_win_get_ctl(win, kDelList), name, kNameChars)) CopyName(info->name, kNameChars, name);
  info->result = 1;
  xvt_vobj_destroy(win);
}

}  // namespace

// ---- The template choice ----

void refresh_enable_button(wxWindow *dialog, const zorTemplateChoiceIds &ids) {
  int n = SelectedCount(xvt_win_get_ctl(dialog, ids.list));
  xdCtlSetVisible(dialog, kOk, n == 1);
  xdCtlSetVisible(dialog, ids.setDefault, n == 1);
  if (n == 0) {
    xdCtlSetVisible(dialog, ids.show, 0);
    xdCtlSetEnabled(dialog, ids.hide, 0);
  } else if (zorAllSelectedTemplatesHidden(dialog, ids.list)) {
    xdCtlSetVisible(dialog, ids.hide, 0);
    xdCtlSetVisible(dialog, ids.show, 1);
  } else {
    xdCtlSetVisible(dialog, ids.hide, 1);
    xdCtlSetEnabled(dialog, ids.hide, 1);
    xdCtlSetVisible(dialog, ids.show, 0);
  }
  dialog->Layout();
}

void refresh_view(wxWindow *dialog, const zorTemplateChoiceIds &ids, const wchar_t *name) {
  wxWindow *list = xvt_win_get_ctl(dialog, ids.list);
  s_zq_slistr_sl_def *all = zorCreateTemplateList(ZOR_TEMPLATES_ALL);
  if (!all || !list) {
    refresh_enable_button(dialog, ids);
    return;
  }
  wchar_t keep[kNameChars] = {};
  if (name) CopyName(keep, kNameChars, name);
  else xvt_list_get_first_sel_w(list, keep, kNameChars);
  xvt_list_clear(list);
  s_zq_slistr_sl_def *filtered = nullptr;
  if (!xdCheckBoxIsChecked(dialog, ids.all)) {
    filtered = zorGetFilteredTemplateList(all);
    if (!filtered) {
      refresh_enable_button(dialog, ids);
      return;
    }
  }
  s_zq_slistr_sl_def *shown = filtered ? filtered : all;
  if (zq_xvtr_slist_count(shown) > 0) xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(shown));
  int at = xdSlistFindMatchW(shown, keep, 0);
  xvt_list_set_sel(list, at >= 0 ? at : 0, true);
  if (filtered) zq_xvtr_swlist_destroy(filtered);
  refresh_enable_button(dialog, ids);
}

bool zorTemplateChoiceControl(wxWindow *dialog, const zorTemplateChoiceIds &ids, int control) {
  if (control == ids.list) {
    refresh_enable_button(dialog, ids);
  } else if (control == ids.setDefault) {
    wchar_t name[kNameChars] = {};
    if (!xvt_list_get_first_sel_w(xvt_win_get_ctl(dialog, ids.list), name, kNameChars)) return true;
    if (zorIsTemplateShown(name)) CopyName(globalSettings.DefaultTemplate, kNameChars, name);
    else xdDisplayError(ERRSTR_CANNOT_MAKE_HIDDEN_TEMPLATE_DEFAULT);
  } else if (control == ids.hide) {
    zorHideOrShowTemplates(dialog, ids.list, 1);
    if (globalSettings.ShowAllTemplates) refresh_enable_button(dialog, ids);
    else refresh_view(dialog, ids, globalSettings.DefaultTemplate);
  } else if (control == ids.show) {
    zorHideOrShowTemplates(dialog, ids.list, 0);
    refresh_enable_button(dialog, ids);
  } else if (control == ids.region) {
    if (zorRunDocDialog(DLG_SELECT_REGION, nullptr, dialog)) refresh_view(dialog, ids, nullptr);
  } else if (control == ids.all) {
    globalSettings.ShowAllTemplates = static_cast<unsigned char>(xdToggleCheckBox(dialog, ids.all));
    refresh_view(dialog, ids, nullptr);
  } else {
    return false;
  }
  return true;
}

// ---- Handlers ----

long DLG_NEW_eh(wxWindow *win, s_event *ev) {
  auto *newDoc = reinterpret_cast<zorNewDocumentSpec *>(xvt_vobj_get_data(win));
  if (!newDoc) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/MENU_FILE/file_new.htm", 0);
      xdSetCheckbox(win, kNewIds.all, globalSettings.ShowAllTemplates ? 1 : 0);
      refresh_view(win, kNewIds, globalSettings.DefaultTemplate);
      xdCheckRadioButton(win, kNewPrint, kNewPrint, kNewBraille);
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kNewPrint);
      break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (id == kNewPrint || id == kNewBraille) {
        xdCheckRadioButton(win, id, kNewPrint, kNewBraille);
        newDoc->kind = id == kNewPrint ? ZOR_WDT_PRINT : ZOR_WDT_BRAILLE;
      } else if (id == kOk) {
        wchar_t name[kNameChars] = {};
        xvt_list_get_first_sel_w(xvt_win_get_ctl(win, kNewIds.list), name, kNameChars);
        CopyName(newDoc->templateName, ZOR_TEMPLATE_NAME_SIZE, name);
        newDoc->confirmed = 1;
        globalSettings.ShowAllTemplates = static_cast<unsigned char>(xdCheckBoxIsChecked(win, kNewIds.all));
        xvt_vobj_destroy(win);
      } else if (id == kCancel) {
        xvt_vobj_destroy(win);
      } else {
        zorTemplateChoiceControl(win, kNewIds, id);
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

long DLG_SELECT_REGION_eh(wxWindow *win, s_event *ev) {
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/MENU_FILE/Select_Region.htm", 0);
      wxWindow *list = xvt_win_get_ctl(win, kRegionList);
      if (s_zq_slistr_sl_def *regions = xvt_res_get_str_as_list_w(DLG_SELECT_REGION_LIST_FIRST)) {
        if (zq_xvtr_slist_count(regions) > 0) xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(regions));
        zq_xvtr_swlist_destroy(regions);
      }
      zorCenterDlg(win);
      zorShowDlgAndSetFocus(win, kRegionList);
      // The toolkit selects the first line as the list takes the focus: no
      // region is chosen yet.
      if (wxItemContainer *items = zqwxXVTListOf(list)) items->SetSelection(wxNOT_FOUND);
      break;
    }
    case XVT_EV_CONTROL:
      if (ev->v.ctl.id == kOk) {
        s_zq_slistr_sl_def *all = zorCreateTemplateList(ZOR_TEMPLATES_ALL);
        s_zq_slistr_sl_def *hidden = zorHiddenTemplateList();
        if (hidden) zq_xvtr_slist_elt_list_free(hidden);
        int at = xdListGetSelIndex(win, kRegionList);
        // The last line and no choice at all stand for every region: nothing is hidden.
        if (hidden && at >= 0 && at < kRegionCount) {
          const int64_t mask = int64_t{1} << at;
          for (zq_slistr_elt *e = zq_xvtr_slist_get_first(all); e; e = zq_xvtr_slist_get_next(all, e)) {
            int64_t region = 0;
            const wchar_t *name = zq_xvtr_swlist_get(all, e, &region);
            if ((region & mask) == 0) zq_xvtr_swlist_add_at_pos(hidden, INT_MAX, name, 0);
          }
        }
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

long DLG_CREATE_TEMPLATE_eh(wxWindow *win, s_event *ev) {
  auto *t = reinterpret_cast<zorTemplate *>(xvt_vobj_get_data(win));
  if (!t) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      CreateTemplateStart(win, t);
      break;
    case XVT_EV_CONTROL:
      switch (ev->v.ctl.id) {
        case kCtExisting: {
          wchar_t name[kNameChars] = {};
          if (xvt_list_get_first_sel_w(xvt_win_get_ctl(win, kCtExisting), name, kNameChars))
            xdSetTitleUnicode(win, kCtName, name);
          break;
        }
        case kCtPrinter:
        case kCtEmbosser:
        case kCtIncText: {
          int id = ev->v.ctl.id;
          xdToggleCheckBox(win, id);
          t->flags ^= id == kCtPrinter ? kFlagPrinter : id == kCtEmbosser ? kFlagEmbosser : kFlagText;
          ShowTemplateKind(win, t);
          break;
        }
        case kCtMakeDefault:
          t->makeDefault = static_cast<unsigned char>(xdToggleCheckBox(win, kCtMakeDefault));
          break;
        case kCtMapBox:
          t->useStyleMap = xdToggleCheckBox(win, kCtMapBox);
          EnableMaps(win, t);
          break;
        case kCtToc:
          if (t->doc) zorTOCSetOptions(t->doc);
          break;
        case kCtUser:
        case kCtCommon:
          t->folder = ev->v.ctl.id == kCtUser ? 1 : 0;
          xdSetCheckbox(win, kCtUser, t->folder);
          xdSetCheckbox(win, kCtCommon, !t->folder);
          break;
        case kOk:
          CreateTemplateOk(win, t);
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
    default:
      break;
  }
  return 0;
}

long DLG_TEMPLATE_DELETE_eh(wxWindow *win, s_event *ev) {
  auto *info = reinterpret_cast<zorDeleteTemplateInfo *>(xvt_vobj_get_data(win));
  if (!info) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, win, "/the_menus/menu_document/Document_Delete_Template.htm", 0);
      info->result = 0;
      wxWindow *list = xvt_win_get_ctl(win, kDelList);
      s_zq_slistr_sl_def *mine = zorCreateTemplateList(ZOR_TEMPLATES_USER | ZOR_TEMPLATES_COMMON);
      if (zq_xvtr_slist_count(mine) > 0) {
        xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(mine));
        xvt_list_set_sel(list, 0, true);
        zorCenterDlg(win);
        zorShowDlgAndSetFocus(win, kDelList);
      } else {
        xdDisplayError(ERRSTR_NO_TEMPLATES_TO_DELETE);
        zorCenterDlg(win);
      }
      break;
    }
    case XVT_EV_CONTROL:
      if (ev->v.ctl.id == kOk || (ev->v.ctl.id == kDelList && ev->v.ctl.ci.v.lbox.dbl_click))
        DeleteTemplateChoose(win, info);
      else if (ev->v.ctl.id == kCancel)
        xvt_vobj_destroy(win);
      break;
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(win);
      break;
    default:
      break;
  }
  return 0;
}

bool zorNewDocumentDialog(zorNewDocumentSpec *newDoc) {
  return xvt_dlg_create_res(W_MODAL, DLG_NEW, ~0UL, DLG_NEW_eh, reinterpret_cast<long>(newDoc), nullptr) != nullptr;
}

void zorInstallNewDocDialogs() {
  zorSetCodeDialogHandler(DLG_NEW, DLG_NEW_eh);
  zorSetCodeDialogHandler(DLG_SELECT_REGION, DLG_SELECT_REGION_eh);
  zorSetCodeDialogHandler(DLG_CREATE_TEMPLATE, DLG_CREATE_TEMPLATE_eh);
  zorSetCodeDialogHandler(DLG_TEMPLATE_DELETE, DLG_TEMPLATE_DELETE_eh);
}
