#include "dialogs/zorImporterDialogs.h"

#include <wx/string.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>

#include "base/zorDlgUtil.h"
#include "base/zorFixed2.h"
#include "base/zorSettings.h"
#include "base/zorres_ids.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kOk = 5100, kCancel = 5101 };
using zorres::DLG_IMPORT_OPTIONS;
using zorres::DLG_WP_IMPORTER;
using zorres::DLG_ZAZOVE_SETTINGS;

void Show(wxWindow *d, int focus) {
  zorCenterDlg(d);
  xvt_vobj_set_visible(d, true);
  if (focus) zorSetControlFocus(d, focus);
}

template <class T>
T *RecordOf(wxWindow *d) {
  return reinterpret_cast<T *>(xvt_vobj_get_data(d));
}

// ---- WordPerfect ----

enum {
  kWpCbc = 6, kWpHardPages = 7, kWpCompress = 8, kWpPrintPages = 9,
  kWpStyleFirst = 11, kWpStyleLast = 14, kWpIndent = 16, kWpInches = 18, kWpCentimetres = 19,
  kWpIndentRead = 6,   // characters of the indent that count
};

unsigned char *WpFlag(zorWordPerfectSettings *s, int control) {
  switch (control) {
    case kWpCbc: return &s->CBCForCourier;
    case kWpHardPages: return &s->PreserveHardPageBreaks;
    case kWpCompress: return &s->CompressSkippedLines;
    case kWpPrintPages: return &s->MarkPrintPageBreaks;
    default: return nullptr;
  }
}

std::string IndentText(wxWindow *d) {
  char text[kWpIndentRead + 1] = "";
  xdGetTitle(d, kWpIndent, text, sizeof text);
  return text;
}

void SetUnits(wxWindow *d, zorWordPerfectSettings *s, int units) {
  s->Units = units;
  xdCheckRadioButton(d, units ? kWpCentimetres : kWpInches, kWpInches, kWpCentimetres);
}

// ---- Import options ----

using zorres::DLG_IMPORT_OPTIONS_HYPERLINKS_ACTION_FIRST;
using zorres::DLG_IMPORT_OPTIONS_HYPERLINKS_SAMPLE_TEXT;
using zorres::DLG_IMPORT_OPTIONS_UNKNOWNS_FIRST;
enum {
  kIoAction = 7, kIoRemoveDups = 8, kIoSample1Html = 11, kIoSample1 = 13, kIoSample2Html = 16, kIoSample2 = 18,
  kIoAutoTag = 19, kIoAddSpaces = 20, kIoDashSpaces = 21, kIoUnknowns = 23, kIoHanAuto = 24,
  kIoHanFirst = 26, kIoHanLast = 30,
  kSampleMost = 199,
};
const char kSampleTarget[] = "https://zindle.org/";

void SetSample(wxWindow *d, int control, const wxString &text) {
  xdSetTitleUnicode(d, control, text.Left(kSampleMost).wc_str());
}

// ---- Formatted braille ----

enum {
  kZzSimple = 6, kZzFirst = 7, kZzLast = 44,
  kZzMainEven = 8, kZzMainOdd = 14, kZzRefEven = 20, kZzRefOdd = 26,
  kZzHeader = 32, kZzFooter = 37, kZzMaxLen = 42, kZzMaxWidth = 44,
  kZzSizeRead = 5,
};

struct Group {
  int first;
  int zorFormattedBrailleSettings::*value;
  int partner;
};
const Group kGroups[] = {
    {kZzMainEven, &zorFormattedBrailleSettings::OddMainPages, kZzRefEven},
    {kZzMainOdd, &zorFormattedBrailleSettings::EvenMainPages, kZzRefOdd},
    {kZzRefEven, &zorFormattedBrailleSettings::OddReferencePages, kZzMainEven},
    {kZzRefOdd, &zorFormattedBrailleSettings::EvenReferencePages, kZzMainOdd},
};

int Clamp(int value, int most) { return value < 0 || value > most ? 0 : value; }

// Every group from its current position: with the exclusions, unless the
// formatting is preserved.
void SetGroups(wxWindow *d, zorFormattedBrailleSettings *s) {
  bool exclude = !s->PreserveFormatting;
  for (const Group &g : kGroups) {
    int p = Clamp(s->*g.value, 4);
    new_number_position(d, g.first, p, 0, exclude ? g.partner : -1);
  }
}

}  // namespace

long DLG_WP_IMPORTER_eh(wxWindow *dialog, s_event *ev) {
  auto *s = RecordOf<zorWordPerfectSettings>(dialog);
  if (!s) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE: {
      xvt_help_set_win_assoc(nullptr, dialog, "/the_menus/MENU_GLOBAL/Global_WordPerfect_Importer.htm", 0);
      for (int c = kWpCbc; c <= kWpPrintPages; c++) xdSetCheckbox(dialog, c, *WpFlag(s, c) == 1);
      xdCheckRadioButton(dialog, kWpStyleFirst + Clamp(s->ParagraphStyle, 3), kWpStyleFirst, kWpStyleLast);
      char indent[FIXED2_TEXT_SIZE];
      xdSetTitle(dialog, kWpIndent, fixed2toa(indent, s->Indent));
      xdCheckRadioButton(dialog, s->Units ? kWpCentimetres : kWpInches, kWpInches, kWpCentimetres);
      Show(dialog, kWpHardPages);
      break;
    }
    case XVT_EV_CLOSE: xvt_vobj_destroy(dialog); break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (unsigned char *flag = WpFlag(s, id)) {
        *flag = xdToggleCheckBox(dialog, id) ? 1 : 0;
      } else if (id >= kWpStyleFirst && id <= kWpStyleLast) {
        xdCheckRadioButton(dialog, id, kWpStyleFirst, kWpStyleLast);
        s->ParagraphStyle = id - kWpStyleFirst;
      } else if (id == kWpInches || id == kWpCentimetres) {
        SetUnits(dialog, s, id == kWpCentimetres ? 1 : 0);
      } else if (id == kWpIndent && ev->v.ctl.ci.type != W_NONE) {
        // A unit letter typed with the number switches the unit; inches win.
        std::string text = IndentText(dialog);
        if (text.find_first_of("cC") != std::string::npos) SetUnits(dialog, s, 1);
        if (text.find_first_of("iI\"") != std::string::npos) SetUnits(dialog, s, 0);
      } else if (id == kOk) {
        s->Indent = static_cast<int>(atofixed2(IndentText(dialog).c_str()));
        globalSettings.wordPerfect = *s;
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

void refresh_hyperlink_samples(wxWindow *dialog) {
  auto *s = RecordOf<zorImportOptionsSettings>(dialog);
  if (!s) return;
  wchar_t linkText[kSampleMost + 1] = L"";
  xvt_res_get_str_w(DLG_IMPORT_OPTIONS_HYPERLINKS_SAMPLE_TEXT, linkText, kSampleMost + 1);
  wxString text(linkText), target(kSampleTarget);
  SetSample(dialog, kIoSample1Html, wxString::Format("<a href=\"%s\">%s</a>", target, text));
  SetSample(dialog, kIoSample2Html, wxString::Format("<a href=\"%s\">%s</a>", target, target));
  switch (s->Action) {
    case 0:
      SetSample(dialog, kIoSample1, target);
      SetSample(dialog, kIoSample2, target);
      break;
    case 1:
      SetSample(dialog, kIoSample1, text);
      SetSample(dialog, kIoSample2, target);
      break;
    default:
      SetSample(dialog, kIoSample1, wxString::Format("%s (%s)", text, target));
      SetSample(dialog, kIoSample2, s->RemoveDuplicates ? target : wxString::Format("%s (%s)", target, target));
      break;
  }
}

long DLG_IMPORT_OPTIONS_eh(wxWindow *dialog, s_event *ev) {
  auto *s = RecordOf<zorImportOptionsSettings>(dialog);
  if (!s) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, dialog, "/the_menus/MENU_GLOBAL/global_hyperlink_settings.htm", 0);
      xdSetList(dialog, kIoAction, DLG_IMPORT_OPTIONS_HYPERLINKS_ACTION_FIRST, 0, s->Action);
      xdSetCheckbox(dialog, kIoRemoveDups, s->RemoveDuplicates != 0);
      zorSetControlFocus(dialog, kIoAction);
      xdSetCheckbox(dialog, kIoAutoTag, s->AutoTagCBC != 0);
      xdSetCheckbox(dialog, kIoAddSpaces, s->AddSpaces != 0);
      xdSetCheckbox(dialog, kIoDashSpaces, s->RemoveDashSpaces != 0);
      refresh_hyperlink_samples(dialog);
      xdCtlSetEnabled(dialog, kIoRemoveDups, s->Action == 2);
      xdSetList(dialog, kIoUnknowns, DLG_IMPORT_OPTIONS_UNKNOWNS_FIRST, 0, s->UnknownCharacters);
      xdSetCheckbox(dialog, kIoHanAuto, s->HanScriptAuto != 0);
      xdCheckRadioButton(dialog, kIoHanFirst + Clamp(s->HanScriptLanguage, 4), kIoHanFirst, kIoHanLast);
      Show(dialog, 0);
      break;
    case XVT_EV_CLOSE: xvt_vobj_destroy(dialog); break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      switch (id) {
        case kIoAction: {
          int index = xdListGetSelIndex(dialog, kIoAction);
          if (index < 0) break;
          s->Action = index;
          xdCtlSetEnabled(dialog, kIoRemoveDups, index == 2);
          refresh_hyperlink_samples(dialog);
          break;
        }
        case kIoRemoveDups:
          s->RemoveDuplicates = xdToggleCheckBox(dialog, id);
          refresh_hyperlink_samples(dialog);
          break;
        case kIoAutoTag:
          s->AutoTagCBC = xdToggleCheckBox(dialog, id);
          refresh_hyperlink_samples(dialog);
          break;
        case kIoAddSpaces: s->AddSpaces = xdToggleCheckBox(dialog, id); break;
        case kIoDashSpaces: s->RemoveDashSpaces = xdToggleCheckBox(dialog, id); break;
        case kIoHanAuto: s->HanScriptAuto = xdToggleCheckBox(dialog, id) ? 1 : 0; break;
        case kIoUnknowns: {
          int index = xdListGetSelIndex(dialog, kIoUnknowns);
          if (index >= 0) s->UnknownCharacters = static_cast<unsigned char>(index & 0xFF);
          break;
        }
        case kOk:
          globalSettings.importOptions = *s;
          xvt_vobj_destroy(dialog);
          break;
        case kCancel: xvt_vobj_destroy(dialog); break;
        default:
          if (id >= kIoHanFirst && id <= kIoHanLast) {
            xdCheckRadioButton(dialog, id, kIoHanFirst, kIoHanLast);
            s->HanScriptLanguage = static_cast<unsigned char>(id - kIoHanFirst);
          }
          break;
      }
      break;
    }
    default: break;
  }
  return 0;
}

long DLG_ZAZOVE_SETTINGS_eh(wxWindow *dialog, s_event *ev) {
  auto *s = RecordOf<zorFormattedBrailleSettings>(dialog);
  if (!s) return 0;
  switch (ev->type) {
    case XVT_EV_CREATE:
      xvt_help_set_win_assoc(nullptr, dialog, "/the_menus/MENU_GLOBAL/Global_Formatted_Braille_Importer.htm", 0);
      xdSetTitleNumber(dialog, kZzMaxLen, s->MaxLen);
      xdSetTitleNumber(dialog, kZzMaxWidth, s->MaxWidth);
      xdSetCheckbox(dialog, kZzSimple, s->PreserveFormatting != 0);
      if (s->PreserveFormatting) enable_control_range(dialog, kZzFirst, kZzLast, 0);
      SetGroups(dialog, s);
      new_headfoot_position(dialog, kZzHeader, Clamp(s->Header, 3));
      new_headfoot_position(dialog, kZzFooter, Clamp(s->Footer, 3));
      Show(dialog, kZzMainEven + Clamp(s->OddMainPages, 4));
      break;
    case XVT_EV_CLOSE: xvt_vobj_destroy(dialog); break;
    case XVT_EV_CONTROL: {
      int id = ev->v.ctl.id;
      if (id == kZzSimple) {
        s->PreserveFormatting = xdToggleCheckBox(dialog, id);
        enable_control_range(dialog, kZzFirst, kZzLast, s->PreserveFormatting ? 0 : 1);
        if (!s->PreserveFormatting) SetGroups(dialog, s);
        break;
      }
      for (const Group &g : kGroups) {
        if (id < g.first || id > g.first + 4) continue;
        int old = s->*g.value;
        s->*g.value = new_number_position(dialog, g.first, id - g.first, Clamp(old, 4),
                                          s->PreserveFormatting ? -1 : g.partner);
        return 0;
      }
      if (id >= kZzHeader && id < kZzHeader + 4) {
        s->Header = new_headfoot_position(dialog, kZzHeader, id - kZzHeader);
      } else if (id >= kZzFooter && id < kZzFooter + 4) {
        s->Footer = new_headfoot_position(dialog, kZzFooter, id - kZzFooter);
      } else if (id == kOk) {
        char text[kZzSizeRead + 1] = "";
        xdGetTitle(dialog, kZzMaxLen, text, sizeof text);
        s->MaxLen = std::atoi(text);
        xdGetTitle(dialog, kZzMaxWidth, text, sizeof text);
        s->MaxWidth = std::atoi(text);
        globalSettings.formattedBraille = *s;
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

bool do_global_importer() {
  return zorRunSettingsDialog(DLG_WP_IMPORTER, DLG_WP_IMPORTER_eh, &globalSettings.wordPerfect,
                              sizeof globalSettings.wordPerfect);
}

bool do_global_import_options() {
  return zorRunSettingsDialog(DLG_IMPORT_OPTIONS, DLG_IMPORT_OPTIONS_eh, &globalSettings.importOptions,
                              sizeof globalSettings.importOptions);
}

bool do_global_zazove_setup() {
  return zorRunSettingsDialog(DLG_ZAZOVE_SETTINGS, DLG_ZAZOVE_SETTINGS_eh, &globalSettings.formattedBraille,
                              sizeof globalSettings.formattedBraille);
}
