// The clipboard: deleting, copying and pasting selected coded text without
// breaking code pairs. A selection's pair codes whose partner lies outside
// it stay in the document when it is deleted, and are left out when it is
// copied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class zorWindSpecs;

// A pair code of a selection whose partner is not inside the selection.
struct zorUnpairedCode {
  int64_t m_Offset;  // its 28
  int64_t m_Length;  // 28 to 31 inclusive
};

// The bounds of a selection and its unpaired codes, in text order. Made
// afresh for every operation: the list grows as needed, so that no unpaired
// code of a large selection is lost.
struct zorClipSelection {
  int64_t m_Low;                          // the smaller of caret and anchor
  int64_t m_High;                         // the larger
  std::vector<zorUnpairedCode> m_Unpaired;
};

// Fills sel for the document's selection (empty bounds without one).
void zor_cb_adjust_sel(zorWindSpecs *doc, zorClipSelection *sel);
// True when the active selection is exactly one pair code whose partner is
// somewhere in the text.
bool zorSelectionHasPair(zorWindSpecs *doc);

// Deletes an active selection (keeping its unpaired codes), leaves highlight
// mode, ends the selection and locates the caret. Nothing without one.
void zorDoClear(zorWindSpecs *doc);
// Deletes the selection's text except its unpaired codes; the caret ends at
// the selection's start. The selection itself is not ended.
void zor_cb_clear(zorWindSpecs *doc);

// Copies the selection: a selection that is exactly one pair code copies
// the empty pair (both codes, the first in the text first). Nothing when the
// clipboard cannot be opened.
void zor_cb_copy_both(zorWindSpecs *doc);
// Copies coded text given as wide characters (vemsi code points).
void zor_cb_copy_both_from_buf(const wchar_t *text, bool braille);
// Replaces an active selection by the clipboard's native data, else by its
// Unicode text converted into coded text; the caret ends after it. Nothing
// when the clipboard cannot be opened.
void zor_cb_paste_either(zorWindSpecs *doc);
// True when the clipboard offers Unicode text (the native format alone does
// not enable Paste).
bool zorClipboardEnablePaste();
// The native data into out[size] with its terminator: false when there is
// none or it does not fit.
bool zor_cb_paste_native_to_buf(char *out, int size);
// Unicode text as coded text: line ends become the code "<", tabs ">",
// form feeds "pg", other control characters go; a right single quotation
// mark becomes an apostrophe between two letters or with no quotation open;
// braille documents take the code page's characters (braille patterns by
// their dots 1-6), print documents the vemsi form.
std::string zorCodedTextFromUnicode(const wxString &text, bool braille);
