// The document record's forms of the geometry and utilities: page figures,
// rows and margins of its views, codes in its text, and the invalidation and
// repainting of document windows.
#pragma once

class wxWindow;
class zorWindSpecs;
struct pgih;

int zorDocLinesPerPage(const zorWindSpecs *doc);
int zorDocCharsPerLine(const zorWindSpecs *doc);
// The room for line numbers in target (the document's drawing window, or
// any other window for printing): see zorLineNumberMargin.
int zorGetEffectiveLeftMargin(const zorWindSpecs *doc, wxWindow *target);
int zorGetEffectiveTotalHMargin(const zorWindSpecs *doc, wxWindow *target);

long zorComputeRowOnly(const zorWindSpecs *doc, long absoluteRow);
long zor_row_to_doe_row(const zorWindSpecs *doc, long absoluteRow);
long zorComputePageAndRow(const zorWindSpecs *doc, long absoluteRow, const pgih **page);
long zorAbsoluteRowCursor(zorWindSpecs *doc);
long zorAbsoluteRow(zorWindSpecs *doc, int page, int row);

long entity_length(zorWindSpecs *doc, long offset);
long zorFindCode(zorWindSpecs *doc, const char *name, char exact, int from, int to);

// Places a dialog over its parent out of the way of the caret's line.
void zorCenterDlgAvoidHighlight(wxWindow *dialog, zorWindSpecs *doc);

// doc and every document after it in the open-document list.
void zorUpdateAllWindows(zorWindSpecs *first, int invalidate, int update);
void zorInvalidateAllBrailleWindows();
void zorInvalidateAll(zorWindSpecs *doc);
void zorInvalidateAtOffset(zorWindSpecs *doc, long offset);
// The document's screen fonts again when it has none yet, or when its
// formatted view shows whole pages (their size follows the window's).
void zorDoESize(zorWindSpecs *doc);
// True when window is the frame of an open document.
bool zorIsDocumentWindow(wxWindow *window);
