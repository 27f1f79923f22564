// Dialog control helpers by control number.
#include "framework/zqwxXD.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTList.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTText.h"
#include "framework/zqwxXVTWin.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <climits>
#include <cmath>

static wxWindow *Ctl(wxWindow *window, int ctl) { return xvt_win_get_ctl(window, ctl); }

// ---- Check boxes and radio buttons ----

// The check state of a check box or radio button; false for anything else.
static bool IsChecked(wxWindow *control, bool *checked) {
  if (auto *box = dynamic_cast<wxCheckBox *>(control)) *checked = box->GetValue();
  else if (auto *radio = dynamic_cast<wxRadioButton *>(control)) *checked = radio->GetValue();
  else return false;
  return true;
}

static void SetChecked(wxWindow *control, bool checked) {
  if (auto *box = dynamic_cast<wxCheckBox *>(control)) box->SetValue(checked);
  else if (auto *radio = dynamic_cast<wxRadioButton *>(control)) radio->SetValue(checked);
}

int xdCheckBoxIsChecked(wxWindow *window, int ctl) {
  bool checked = false;
  return IsChecked(Ctl(window, ctl), &checked) && checked ? 1 : 0;
}

void xdCheckRadioButton(wxWindow *window, int ctl, int, int) {
  if (auto *radio = dynamic_cast<wxRadioButton *>(Ctl(window, ctl))) radio->SetValue(true);
}

void xdSetCheckbox(wxWindow *window, int ctl, int value) { SetChecked(Ctl(window, ctl), value != 0); }

int xdToggleCheckBox(wxWindow *window, int ctl) {
  wxWindow *control = Ctl(window, ctl);
  bool checked = false;
  if (!IsChecked(control, &checked)) return 0;
  SetChecked(control, !checked);
  // GTK cannot clear a radio button by itself: report the state it has.
  IsChecked(control, &checked);
  return checked ? 1 : 0;
}

int xdReadRadioButtonGroup(wxWindow *window, int first, int last) {
  for (int n = first; n <= last; n++) {
    bool checked = false;
    if (IsChecked(Ctl(window, n), &checked) && checked) return n;
  }
  return -1;
}

// ---- State and size ----

bool xdCtlIsVisible(wxWindow *window, int ctl) {
  wxWindow *control = Ctl(window, ctl);
  return control && control->IsShown();
}

void xdCtlSetVisible(wxWindow *window, int ctl, int show) {
  if (wxWindow *control = Ctl(window, ctl)) control->Show(show != 0);
}

void xdCtlGroupSetVisible(wxWindow *window, int first, int last, int show) {
  for (int n = first; n <= last; n++) xdCtlSetVisible(window, n, show);
}

void xdCtlSetEnabled(wxWindow *window, int ctl, int enable) {
  if (wxWindow *control = Ctl(window, ctl)) control->Enable(enable != 0);
}

void xdSetEnabled(wxWindow *window, int ctl, int enable) { xdCtlSetEnabled(window, ctl, enable); }

void xdCtlGroupSetEnabled(wxWindow *window, int first, int last, int enable) {
  for (int n = first; n <= last; n++) xdCtlSetEnabled(window, n, enable);
}

wxSize xdCtlGetSize(wxWindow *window, int ctl) {
  wxWindow *control = Ctl(window, ctl);
  return control ? control->GetSize() : wxSize(0, 0);
}

void xdCtlSetSize(wxWindow *window, int ctl, int width, int height) {
  if (wxWindow *control = Ctl(window, ctl)) control->SetSize(wxSize(width, height));
}

// ---- Texts and numbers ----

char *xdGetTitle(wxWindow *window, int ctl, char *buffer, size_t size) {
  auto *edit = dynamic_cast<wxTextCtrl *>(Ctl(window, ctl));
  if (!edit || !buffer) return nullptr;
  return zqwxXVTCopyNarrow(edit->GetValue(), buffer, size);
}

wchar_t *xdGetTitleUnicode(wxWindow *window, int ctl, wchar_t *buffer, size_t size) {
  wxWindow *control = Ctl(window, ctl);
  if (!control || !buffer) return nullptr;
  return xvt_vobj_get_title_unicode(control, buffer, size > INT_MAX ? INT_MAX : static_cast<int>(size));
}

int xdGetTitleNumber(wxWindow *window, int ctl, int *digits, int *others) {
  if (digits) *digits = 0;
  if (others) *others = 0;
  wxWindow *control = Ctl(window, ctl);
  if (auto *edit = dynamic_cast<wxTextCtrl *>(control)) {
    // Unsigned, so that a long run of digits wraps instead of overflowing.
    unsigned value = 0;
    wxString text = edit->GetValue();
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
      wxUniChar c = *it;
      if (c >= '0' && c <= '9') {
        value = value * 10 + static_cast<unsigned>(c.GetValue() - '0');
        if (digits) ++*digits;
      } else if (others) {
        ++*others;
      }
    }
    return static_cast<int>(value);
  }
  int value;
  if (auto *spin = dynamic_cast<wxSpinCtrl *>(control)) {
    value = spin->GetValue();
  } else if (auto *spinD = dynamic_cast<wxSpinCtrlDouble *>(control)) {
    double v = std::trunc(spinD->GetValue());
    value = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
  } else {
    return 0;
  }
  if (digits) *digits = 1;
  return value;
}

void xdSetTitle(wxWindow *window, int ctl, const char *text) { xvt_vobj_set_title(Ctl(window, ctl), text); }

void xdSetTitleUnicode(wxWindow *window, int ctl, const wchar_t *text) {
  wxWindow *control = Ctl(window, ctl);
  if (control && text) xvt_vobj_set_title_unicode(control, text);
}

void xdSetTitleNumber(wxWindow *window, int ctl, int value) {
  wxWindow *control = Ctl(window, ctl);
  if (!control) return;
  if (auto *spin = dynamic_cast<wxSpinCtrl *>(control)) {
    spin->SetValue(value);
  } else if (auto *spinD = dynamic_cast<wxSpinCtrlDouble *>(control)) {
    spinD->SetValue(value);
  } else {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    xvt_vobj_set_title(control, text);
  }
}

void xdSelectEditNumber(wxWindow *window, int ctl) {
  if (auto *entry = dynamic_cast<wxTextEntry *>(Ctl(window, ctl))) entry->SetSelection(0, 0x7FFF);
}

// ---- List controls ----

bool xdListAdd(wxWindow *window, int ctl, char *text) { return xvt_list_add(Ctl(window, ctl), 0, text); }

bool xdListAddW(wxWindow *window, int ctl, wchar_t *text) { return xvt_list_add_w(Ctl(window, ctl), 0, text); }

int xdListCountAll(wxWindow *window, int ctl) { return xvt_list_count_all(Ctl(window, ctl)); }

int xdListGetSelIndex(wxWindow *window, int ctl) { return zqwxXVTListSelection(Ctl(window, ctl)); }

static bool InRange(wxItemContainer *list, int n) { return n >= 0 && static_cast<unsigned>(n) < list->GetCount(); }

bool xdListIsItemSelected(wxWindow *window, int ctl, int n) {
  wxWindow *control = Ctl(window, ctl);
  wxItemContainer *list = zqwxXVTListOf(control);
  if (!list) return false;
  if (auto *box = dynamic_cast<wxListBox *>(control); box && !dynamic_cast<wxComboBox *>(control))
    return InRange(list, n) && box->IsSelected(n);
  return n == list->GetSelection();
}

// The text a list control reads out: a combo box's own text, else the
// selected item's (empty for none).
static bool SelText(wxWindow *control, wxString *text) {
  wxItemContainer *list = zqwxXVTListOf(control);
  if (!list) return false;
  if (auto *combo = dynamic_cast<wxComboBox *>(control)) {
    *text = combo->GetValue();
    return true;
  }
  int selection = zqwxXVTListSelection(control);
  *text = InRange(list, selection) ? list->GetString(static_cast<unsigned>(selection)) : wxString();
  return true;
}

int xdListGetSelText(wxWindow *window, int ctl, char *buffer, int size) {
  wxString text;
  if (!buffer || size <= 0 || !SelText(Ctl(window, ctl), &text)) return 0;
  zqwxXVTCopyNarrow(text, buffer, static_cast<size_t>(size));
  return 1;
}

int xdListGetSelTextW(wxWindow *window, int ctl, wchar_t *buffer, int size) {
  wxString text;
  if (!buffer || size <= 0 || !SelText(Ctl(window, ctl), &text)) return 0;
  zqwxXVTCopyWide(text, buffer, static_cast<size_t>(size));
  return 1;
}

int xdListRemIndex(wxWindow *window, int ctl, int n) {
  wxItemContainer *list = zqwxXVTListOf(Ctl(window, ctl));
  if (!list || !InRange(list, n)) return 0;
  list->Delete(static_cast<unsigned>(n));
  return 1;
}

// Selects item n of control; a list box also scrolls it into view.
static void SelectIndex(wxWindow *control, int n) {
  wxItemContainer *list = zqwxXVTListOf(control);
  if (!list || !InRange(list, n)) return;
  list->SetSelection(n);
  if (auto *box = dynamic_cast<wxListBox *>(control)) box->EnsureVisible(n);
}

void xdListSetSelIndex(wxWindow *window, int ctl, int n) { SelectIndex(Ctl(window, ctl), n); }

int xdListSelectItem(wxWindow *window, int ctl, int n) {
  xdListSetSelIndex(window, ctl, n);
  return 1;
}

int xdListSelectAll(wxWindow *window, int ctl) {
  wxWindow *control = Ctl(window, ctl);
  if (wxItemContainer *list = zqwxXVTListOf(control))
    for (int n = static_cast<int>(list->GetCount()) - 1; n >= 0; n--) SelectIndex(control, n);
  return 0;
}

static int SelectText(wxWindow *control, const wxString &text) {
  if (auto *combo = dynamic_cast<wxComboBox *>(control)) {
    combo->ChangeValue(text);
    return 1;
  }
  if (auto *box = dynamic_cast<wxListBox *>(control)) {
    int n = box->FindString(text);
    if (n != wxNOT_FOUND) {
      box->SetSelection(n);
      box->SetFirstItem(n);
    }
    return 1;
  }
  if (auto *choice = dynamic_cast<wxChoice *>(control)) {
    choice->SetStringSelection(text);
    return 1;
  }
  return 0;
}

int xdListSelectText(wxWindow *window, int ctl, const char *text) {
  return SelectText(Ctl(window, ctl), zqwxXVTFromNarrow(text));
}

int xdListSelectTextW(wxWindow *window, int ctl, const wchar_t *text) {
  return SelectText(Ctl(window, ctl), zqwxXVTFromWide(text));
}

void xdSetList(wxWindow *window, int ctl, int stringId, int, int selection) {
  s_zq_slistr_sl_def *lines = xvt_res_get_str_as_list(stringId);
  if (!lines) return;
  if (wxWindow *control = Ctl(window, ctl)) {
    xvt_list_clear(control);
    xvt_list_add(control, 0, reinterpret_cast<const char *>(lines));
    SelectIndex(control, selection);
  }
  zq_xvtr_slist_destroy(lines);
}
