// A document frame's title and its status bar: the style or table at the
// caret in field 0, then the caret's page, line and cell, the character or
// code at the caret and the key mode (with "ShowOffsetOnStatus", the caret's
// offset first).
#pragma once

#include <wx/string.h>

#include <cstddef>

class wxWindow;
class zorWindSpecs;
struct zorStatusField;

// The shared title buffer and the buffer its format is read into.
enum { ZOR_TITLE_SIZE = 756, ZOR_TITLE_FORMAT_SIZE = 504 };
// The status bar's text size: the interface font's.
enum { ZOR_STATUS_FONT_SIZE = 9 };
// Field 0's text at most, and a code's characters shown at most.
enum { ZOR_STATUS_TITLE_SIZE = 100, ZOR_STATUS_CODE_CHARS = 97 };

// One field after field 0 as fld_sb_create takes it.
struct fld_sb_field {
  const wchar_t *label;   // ends with a colon; empty for none
  int width;              // pixels
  int ignored;            // kept for the older window layer
  int value;              // shown first
};

// The status bar on parent with count fields after field 0 (field 0
// stretches); left and top are the older layer's and not used. Each field
// keeps its label, value and enabled state, so that it can be relabelled
// and shown without its value while disabled. Null for a null parent.
wxWindow *fld_sb_create(int left, int top, wxWindow *parent, int count, const fld_sb_field *fields);
void fld_sb_set_title(wxWindow *bar, const wchar_t *text);
// Field index (from 0 after field 0) shows its label and value.
void fld_sb_set_field(wxWindow *bar, int index, int value);
void fld_sb_set_field_text(wxWindow *bar, int index, const wchar_t *text);
void fld_sb_set_field_code(wxWindow *bar, int index, const wchar_t *text);
// The key-mode value: 6 in six-key mode, else 1 (the other two are not shown).
void fld_sb_set_input_field(wxWindow *bar, int index, int sixKey, int highlight, int deviceConnected);
// At the bottom of the parent's client area, its full width, own height kept.
void fld_sb_autosize(wxWindow *bar);
void fld_sb_set_field_label(wxWindow *bar, int index, const wchar_t *label);
// Fields first to last (inclusive) with their values (enable) or without.
void fld_sb_enable_fields(wxWindow *bar, int first, int last, int enable);
// The text shown in the toolkit's field n (field 0 is the title, n = index
// + 1 for the others); "" for none.
wxString fld_sb_get_text(wxWindow *bar, int n);

// The document's status bar from the fields of document creation.
wxWindow *zorCreateStatusBar(zorWindSpecs *doc, wxWindow *frame, const zorStatusField *fields, int count);
// Labels from the cached catalogue texts again (after a language change).
void zorRelabelStatusBar(zorWindSpecs *doc);

// Formats the title, sets it on the frame when there is one; the shared
// buffer (until the next call).
const wchar_t *zorSetWindowTitle(zorWindSpecs *doc);
// Refreshes the status bar from the caret.
void zorSetTitleCursorInfo(zorWindSpecs *doc);
// Page, line and cell fields with values in the formatted view only.
void zorSetTitleCursorLen(zorWindSpecs *doc);
// The key-mode field from six-key entry, highlight mode and the typewriter.
void zorShowKeyMode(zorWindSpecs *doc);

// Formats format into out[size] with only the conversions expected: each
// argument, in order, is taken by the next "%s"/"%ls" (texts) or "%d"/"%i"
// (numbers) of its kind; "%%" is "%"; every other "%" shows as it stands.
// At most size - 1 characters and the terminator. Returns out.
struct zorFormatArg {
  const wchar_t *text;   // a text argument, or null for a number
  long number;
};
wchar_t *zorSafeFormat(wchar_t *out, size_t size, const wchar_t *format, const zorFormatArg *args, int count);

// Appends " +" and the last two digits of a positive margin adjustment
// (one digit below 10) to text[size].
void zorAppendMarginAdjustment(wchar_t *text, size_t size, int adj);

// The text of the character field for the character c at the caret: "(end)"
// at the text's end (c < 0), codes as "[...]", "<style>" or "</style>",
// hyphen and hard-space marks, else the character (with "SpellCodedView"
// its code point). code holds the code's bytes after 0x1C up to 0x1F.
void zorCaretCharText(int c, const unsigned char *code, size_t codeLength, bool spell, wchar_t *out,
                      size_t size, bool *asCode);
