// Helpers that the dialog handlers share: placing dialogs, moving the focus,
// filling and enabling controls addressed by control number, and checking
// what the user typed before a dialog is accepted.
#pragma once

#include <cstddef>

#include "base/zorFixed2.h"
#include "framework/zqwxXVT.h"

class wxWindow;

// The control numbered control of a dialog (its registered control name);
// null when the dialog has none.
wxWindow *zorDlgGetCtl(wxWindow *dialog, int control);

// Placement and focus.
void zorCenterDlg(wxWindow *dialog);
// Puts the dialog over its parent's client area, centred across and at one
// third down, then out of the way of the highlighted text: above it when
// there is room (a line's height between them), else below it, else where
// it was. The highlight is given in the parent's client coordinates.
void zorCenterDlgAvoidHighlightAt(wxWindow *dialog, int highlightTop, int highlightBottom, int lineHeight);
void zorSetControlFocus(wxWindow *dialog, int control);
void zorShowDlgAndSetFocus(wxWindow *dialog, int control);
// True when the focused window or one of its parents is a modal dialog.
bool zorModalDialogHasFocus();

// Filling and enabling.
void zorSetEditFieldInt(wxWindow *control, int value);
void zorSetEditFieldFIXED_2(wxWindow *control, long value);
// Quoricode or vemsi text shown as Unicode, at most 199 characters.
void zorSetEditQuoricode(wxWindow *dialog, int control, const unsigned *text);
void zorSetEditVEMSI(wxWindow *dialog, int control, const char *text);
void enable_control_range(wxWindow *dialog, int first, int last, unsigned char enable);
// Page-number positions: checks base + position of the five radio buttons
// base ... base + 4; with partnerBase not negative, enables the partner
// group's button of old (unless 0) and disables that of position (unless 0).
int new_number_position(wxWindow *dialog, int base, int position, int old, int partnerBase);
int new_headfoot_position(wxWindow *dialog, int base, int position);

// Codes fields: the raw text with its codes (a codes text control) or the
// plain text, cut to size including the terminator; select and focus. The
// 8-bit forms are the documents' 8-bit code (vemsi), not the locale's.
// Setup makes a codes text control draw its codes as boxes; the document
// and the options are not needed here. SetTitle leaves other controls as
// they are; SetEnabled does nothing, so a codes field stays usable.
void zorCodesEditSetup(void *document, wxWindow *dialog, int control, int option1, int option2);
void zorCodesEditSetTitleW(wxWindow *dialog, int control, const wchar_t *text);
void zorCodesEditSetTitle(wxWindow *dialog, int control, const char *text);
void zorCodesEditSetEnabled(wxWindow *dialog, int control, bool enabled);
void zorCodesEditGetTitle(wxWindow *dialog, int control, char *out, int size);
void zorCodesEditGetTitleW(wxWindow *dialog, int control, wchar_t *out, int size);
void zorCodesEditSetSel(wxWindow *dialog, int control, int start, int end);
void zorCodesEditSetFocus(wxWindow *dialog, int control);

// Validators: true when the field is acceptable; otherwise the error has been
// shown, the field's text selected and focused, and out left alone.
bool zorDlgEditValidateInt(wxWindow *dialog, int control, int min, int max, int tooSmallMessage,
                           int tooLargeMessage, int *out);
// True (and value stored) when the field is empty.
bool zorDlgEditSetDefaultInt(wxWindow *dialog, int control, int *out, int value);
bool zorDlgEditValidateFIXED_2(wxWindow *dialog, int control, long min, long max, int tooSmallMessage,
                               int tooLargeMessage, long *out);
// Lengths from minLength up to maxLength - 1 are accepted; out has room for
// maxLength elements and a terminator.
bool zorDlgEditValidateLength(wxWindow *dialog, int control, int minLength, int maxLength, int tooShortMessage,
                              int tooLongMessage, char *out);
bool zorDlgEditValidateLengthW(wxWindow *dialog, int control, int minLength, int maxLength, int tooShortMessage,
                               int tooLongMessage, wchar_t *out);
bool zorDlgEditValidateLengthQuoricode(wxWindow *dialog, int control, int minLength, int maxLength,
                                       int tooShortMessage, int tooLongMessage, unsigned *out);
bool zorDlgEditValidateLengthVEMSI(wxWindow *dialog, int control, int minLength, int maxLength,
                                   int tooShortMessage, int tooLongMessage, char *out);
// Every 0x1C closed by a 0x1F before the next 0x1C, no 0x1F outside a code.
bool zorCodeDelimitersMatch(wxWindow *dialog, int control, const char *text);
bool zorCodeDelimitersMatchW(wxWindow *dialog, int control, const wchar_t *text);

// Coded text for a codes field: the assisted hyphen 0x1D and the hard space
// 0x1E written as the codes "-" and "'" while the three bytes fit, else
// copied; the output is always terminated.
void zorConvertSpecialCodesForDisplay(const char *text, char *out, int size);

// A numeric attribute of the display times 100: 3 colour (1), 11 and 12 the
// width and height of its client area; others 0.
long fixed_2_value(int attribute);

// A settings dialog over a copy of a block of globalSettings: the handler
// gets the copy as its data and stores what the user accepts into the
// block itself. False, with ERRSTR_DLG_FAILED, when the dialog cannot be
// made.
bool zorRunSettingsDialog(int dialog, EVENT_HANDLER handler, const void *block, size_t size);
