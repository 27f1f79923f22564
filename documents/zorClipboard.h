// The clipboard: deleting, copying and pasting selected coded text without
// breaking code pairs. A selection's pair codes whose partner lies outside
// it stay in the document when it is deleted, and are left out when it is
// copied.
#pragma once

#include <cstdint>
#include <vector>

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
