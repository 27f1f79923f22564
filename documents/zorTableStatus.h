// The texts with which the status line names a table and the caret's place
// in it, read from the message catalogue at start-up and after the interface
// language changes.
#pragma once

#include <cstddef>

// Characters of one text, terminator included.
enum { ZOR_TABLE_TEXT_CHARS = 501 };

// Each starts as its English text; printf formats where noted.
extern wchar_t szUnrelated[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szMatrix[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szTableColumnar[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szTableTwoPage[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szTableStairstep[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szTableListed[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szTableLinear[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szAuto[ZOR_TABLE_TEXT_CHARS];        // "%s (Auto)": the table's kind
extern wchar_t szRow[ZOR_TABLE_TEXT_CHARS];         // "Row %d/%d"
extern wchar_t szCol[ZOR_TABLE_TEXT_CHARS];         // "Col %d/%d"
extern wchar_t szLeftFence[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szRightFence[ZOR_TABLE_TEXT_CHARS];
extern wchar_t szSwapped[ZOR_TABLE_TEXT_CHARS];     // "Swapped %s"
extern wchar_t szFailsafe[ZOR_TABLE_TEXT_CHARS];    // "Failsafe %s [%s]"

// Reads the texts in the order above; false at the first one the catalogue
// does not have (it and those after it keep what they held).
bool zorTableReadResStrings();

struct doeh;
// The status line's text while the caret of model is inside a table:
// the table's kind and the caret's row and column, cut to size characters
// (terminator included). False outside a table.
bool zorTableUpdateStatusLine(doeh *model, wchar_t *buffer, size_t size);
// The same for a document's caret (the status bar's hook).
class zorWindSpecs;
bool zorTableStatusLineOf(zorWindSpecs *document, wchar_t *buffer, size_t size);
