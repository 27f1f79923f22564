#include "dialogs/zorWordImporterDlg.h"

#include <wx/window.h>

#include <cstring>

#include "base/zorDlgUtil.h"
#include "base/zorSettings.h"
#include "base/zorres_ids.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTList.h"
#include "framework/zqwxXVTWin.h"

namespace {

using zorres::DLG_WORD_IMPORTER;
enum { kOk = 5100, kCancel = 5101 };
using zorres::WORD_IMPORTER_PRINT_PAGES_FIRST;
enum {
  kCbc = 6, kHardPages = 7, kSkipped = 8, kPrintPages = 10, kBrailleFonts = 11, kCodes = 12,
  kIgnoreBold = 14, kIgnoreItalics = 15, kIgnoreUnderline = 16, kIgnoreLanguage = 17,
  kFirstChoice = 20, kSlots = 6, kRuleSize = 100,
};

const zorTypeformChoice kChoices[] = {
    {"(Unused)", ""},           {"Font Is", "font:"},           {"Font Contains", "fontContains:"},
    {"Highlight Is", "highlight:"}, {"Text Color Is", "textColor:"}, {"Drop Shadow", "dropShadow"},
    {"Outline", "outline"},
};

unsigned char *Flag(zorWordSettings *s, int control) {
  switch (control) {
    case kCbc: return &s->CBC;
    case kHardPages: return &s->PreserveHardPageBreaks;
    case kSkipped: return &s->PreserveSkippedLines;
    case kBrailleFonts: return &s->BrailleFonts;
    case kCodes: return &s->AllowZORCodes;
    case kIgnoreBold: return &s->IgnoreBold;
    case kIgnoreItalics: return &s->IgnoreItalics;
    case kIgnoreUnderline: return &s->IgnoreUnderline;
    case kIgnoreLanguage: return &s->IgnoreLanguageSwitches;
    default: return nullptr;
  }
}

bool TakesValue(const char *keyword) {
  size_t n = std::strlen(keyword);
  return n > 0 && keyword[n - 1] == ':';
}

int ChoiceOf(wxWindow *dialog, int control) {
  int index = xdListGetSelIndex(dialog, control);
  int count = 0;
  getTypeformChoices(&count);
  return index >= 0 && index < count ? index : -1;
}

}  // namespace

const zorTypeformChoice *getTypeformChoices(int *count) {
  if (count) *count = static_cast<int>(sizeof kChoices / sizeof kChoices[0]);
  return kChoices;
}

wxString baseTypeform(const wxString &rule) { return rule.BeforeFirst(':'); }

void enableOrDisableTypeformValue(wxWindow *dialog, int choiceControl) {
  int choice = ChoiceOf(dialog, choiceControl);
  xdCtlSetEnabled(dialog, choiceControl + 1, choice >= 0 && TakesValue(kChoices[choice].keyword));
}

long DLG_WORD_IMPORTER_eh(wxWindow *dialog, s_event *ev) {
  auto *s = reinterpret_cast<zorWordSettings *>(xvt_vobj_get_data(dialog));
  if (!s) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, dialog, "/the_menus/MENU_GLOBAL/Global_Word_Importer.htm", 0);
      for (int c : {kCbc, kHardPages, kBrailleFonts, kCodes, kSkipped}) xdSetCheckbox(dialog, c, *Flag(s, c) != 0);
      xdSetList(dialog, kPrintPages, WORD_IMPORTER_PRINT_PAGES_FIRST, 0, s->PrintPages);
      for (int c = kIgnoreBold; c <= kIgnoreLanguage; c++) xdSetCheckbox(dialog, c, *Flag(s, c) != 0);
      zorSetControlFocus(dialog, kCbc);
      int count = 0;
      const zorTypeformChoice *choices = getTypeformChoices(&count);
      for (int k = 0; k < kSlots; k++) {
        int control = kFirstChoice + 3 * k;
        wxWindow *list = xvt_win_get_ctl(dialog, control);
        if (!list) continue;
        xvt_list_clear(list);
        for (int i = 0; i < count; i++) xvt_list_add(list, -1, choices[i].name);
        xvt_list_set_sel(list, 0, true);
        wxString rule(s->typeforms.rule[k], wxConvLibc);
        wxString base = baseTypeform(rule);
        for (int i = 0; i < count; i++)
          if (baseTypeform(choices[i].keyword) == base) xvt_list_set_sel(list, i, true);
        xdSetTitleUnicode(dialog, control + 1, rule.Find(':') == wxNOT_FOUND ? L"" : rule.AfterFirst(':').wc_str());
        enableOrDisableTypeformValue(dialog, control);
      }
      zorCenterDlg(dialog);
      xvt_vobj_set_visible(dialog, true);
      break;
    }
    case XVT_EV_CLOSE: xvt_vobj_destroy(dialog); break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (unsigned char *flag = Flag(s, id)) {
        *flag = xdToggleCheckBox(dialog, id) ? 1 : 0;
      } else if (id == kPrintPages) {
        int index = xdListGetSelIndex(dialog, kPrintPages);
        if (index >= 0) s->PrintPages = static_cast<unsigned char>(index);
      } else if (id >= kFirstChoice && id < kFirstChoice + 3 * kSlots && (id - kFirstChoice) % 3 == 0) {
        enableOrDisableTypeformValue(dialog, id);
      } else if (id == kOk) {
        for (int k = 0; k < kSlots; k++) {
          int control = kFirstChoice + 3 * k;
          if (!xvt_win_get_ctl(dialog, control) || !xvt_win_get_ctl(dialog, control + 1)) continue;
          int choice = ChoiceOf(dialog, control);
          if (choice < 0) continue;
          wxString rule = kChoices[choice].keyword;
          if (TakesValue(kChoices[choice].keyword)) {
            wchar_t value[kRuleSize] = L"";
            xdGetTitleUnicode(dialog, control + 1, value, kRuleSize);
            rule += value;
          }
          // Cut to the slot between characters of the locale's encoding.
          wxString kept;
          for (wxUniChar c : rule) {
            wxString next = kept + c;
            if (std::strlen(next.mb_str(wxConvLibc).data()) > kRuleSize - 1) break;
            kept = next;
          }
          std::memset(s->typeforms.rule[k], 0, kRuleSize);
          std::strncpy(s->typeforms.rule[k], kept.mb_str(wxConvLibc).data(), kRuleSize - 1);
        }
        globalSettings.word = *s;
        xvt_vobj_destroy(dialog);
      } else if (id == kCancel) {
        xvt_vobj_destroy(dialog);
      }
      break;
    }
    default: break;
  }
  return 0;
}

bool do_global_word() {
  return zorRunSettingsDialog(DLG_WORD_IMPORTER, DLG_WORD_IMPORTER_eh, &globalSettings.word,
                              sizeof globalSettings.word);
}
