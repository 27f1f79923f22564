// Dialog control helpers: read or change one control of a dialog in one
// call, naming it by its control number (found with xvt_win_get_ctl). A
// number that names no control never stops a helper: changes are skipped and
// queries give their "none" result. Narrow texts are in the C library's
// multibyte encoding; buffer sizes count the terminator (narrow: bytes, wide:
// characters), and a buffer always receives one. Main thread only.
//
// The string-list helpers work without a window.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>

class wxWindow;
struct s_zq_slistr_sl_def;

// ---- Check boxes and radio buttons ----

int xdCheckBoxIsChecked(wxWindow *window, int ctl);   // 1 checked, else 0
// Checks the radio button (wx clears the others of its group); first and last are not used.
void xdCheckRadioButton(wxWindow *window, int ctl, int first, int last);
void xdSetCheckbox(wxWindow *window, int ctl, int value);
// Inverts the check state; the new state, 1 or 0.
int xdToggleCheckBox(wxWindow *window, int ctl);
// The first number from first to last of a checked check box or radio
// button; -1 for none and when first is above last.
int xdReadRadioButtonGroup(wxWindow *window, int first, int last);

// ---- State and size ----

bool xdCtlIsVisible(wxWindow *window, int ctl);
void xdCtlSetVisible(wxWindow *window, int ctl, int show);
void xdCtlGroupSetVisible(wxWindow *window, int first, int last, int show);
void xdCtlSetEnabled(wxWindow *window, int ctl, int enable);
void xdSetEnabled(wxWindow *window, int ctl, int enable);
void xdCtlGroupSetEnabled(wxWindow *window, int first, int last, int enable);
wxSize xdCtlGetSize(wxWindow *window, int ctl);   // 0 by 0 without a control
// Keeps the control's position.
void xdCtlSetSize(wxWindow *window, int ctl, int width, int height);

// ---- Texts and numbers ----

// A text control's text; null for any other control.
char *xdGetTitle(wxWindow *window, int ctl, char *buffer, size_t size);
// xvt_vobj_get_title_unicode of the control (size as it takes it, in bytes).
wchar_t *xdGetTitleUnicode(wxWindow *window, int ctl, wchar_t *buffer, size_t size);
// The digits of a text control's text read as one number, every other
// character skipped; a spin control's value. *digits and *others (either may
// be null) count what was read. 0 for other controls.
int xdGetTitleNumber(wxWindow *window, int ctl, int *digits, int *others);
void xdSetTitle(wxWindow *window, int ctl, const char *text);
void xdSetTitleUnicode(wxWindow *window, int ctl, const wchar_t *text);
// A spin control's value (no change notice), else the decimal text.
void xdSetTitleNumber(wxWindow *window, int ctl, int value);
// Selects all of the control's text.
void xdSelectEditNumber(wxWindow *window, int ctl);

// ---- List controls: combo boxes, list boxes and choices ----

// As xvt_list_add: a text, or a string list in its place.
bool xdListAdd(wxWindow *window, int ctl, char *text);
bool xdListAddW(wxWindow *window, int ctl, wchar_t *text);
int xdListCountAll(wxWindow *window, int ctl);      // 0 for other controls
int xdListGetSelIndex(wxWindow *window, int ctl);   // -1 for none and other controls
bool xdListIsItemSelected(wxWindow *window, int ctl, int n);
// The combo box's text, or the selected item's; 1, or 0 (buffer untouched)
// for other controls.
int xdListGetSelText(wxWindow *window, int ctl, char *buffer, int size);
int xdListGetSelTextW(wxWindow *window, int ctl, wchar_t *buffer, int size);
// Removes item n; 1, or 0 for other controls and n outside the items.
int xdListRemIndex(wxWindow *window, int ctl, int n);
// Selects item n (a list box scrolls it into view); n outside the items selects nothing.
void xdListSetSelIndex(wxWindow *window, int ctl, int n);
int xdListSelectItem(wxWindow *window, int ctl, int n);   // 1
// Selects every item from the last to the first: a single selection ends on
// item 0. Always 0.
int xdListSelectAll(wxWindow *window, int ctl);
// Combo box: its text becomes text (no change notice); list box: the item
// with that text is selected and scrolled to the top; choice: selected. 1,
// or 0 for other controls. Items match as wx's item lookup matches them.
int xdListSelectText(wxWindow *window, int ctl, const char *text);
int xdListSelectTextW(wxWindow *window, int ctl, const wchar_t *text);
// Replaces the items by the lines of string resource stringId and selects
// item selection; the fourth argument is not used.
void xdSetList(wxWindow *window, int ctl, int stringId, int, int selection);

// ---- String lists ----

// The data word of element n of a narrow list with 8-byte data words; null
// for a null list, a negative n or no element n.
void *xdGetIndexedSLISTData(s_zq_slistr_sl_def *list, int n);
long xdGetIndexedSWLISTData(s_zq_slistr_sl_def *list, int n);   // 0 for none
// Index of the first element equal to text (strcmp, or strcic without
// case); -1 for none.
int xdSlistFindMatch(s_zq_slistr_sl_def *list, const char *text, int caseSensitive);
// The same for a wide list; a null text is empty.
int xdSlistFindMatchW(s_zq_slistr_sl_def *list, const wchar_t *text, int caseSensitive);
// Index of the first element whose data word equals data; -1 for none.
int xdSlistFindMatchData(s_zq_slistr_sl_def *list, long data);
// 1 when element n was removed, 0 for a null list or no element n.
int xdSlistRemIndex(s_zq_slistr_sl_def *list, int n);
// Removes what the find would find; 1 when removed, 0 for none.
int xdSlistRemMatch(s_zq_slistr_sl_def *list, const char *text, int caseSensitive);
int xdSlistRemMatchW(s_zq_slistr_sl_def *list, const wchar_t *text, int caseSensitive);
