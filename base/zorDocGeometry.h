// Page geometry of a document: lines per page and characters per line, the
// rows of the formatted view with their separator rows, the margins kept
// for line numbers and the smallest page the settings allow.
//
// The functions take the parts of the document record they read, so that
// they serve the record and the dialogs that edit a page before it exists.
#pragma once

#include <cstdint>

struct Emb_Configuration__struct;
struct doeh;
struct pgih;

// Document kinds.
enum { ZOR_DOC_BRAILLE = 0, ZOR_DOC_PRINT = 1 };

// Defaults of a page whose own figure is 0.
enum { ZOR_DEFAULT_BRAILLE_LINES = 25, ZOR_DEFAULT_PRINT_LINES = 54, ZOR_DEFAULT_CHARS = 65 };

// A print page's own depth or width; a braille page's from the program area
// of its embosser configuration (none: 0). 0 gives the default.
int zorPageLinesPerPage(int kind, int printDepth, Emb_Configuration__struct *config);
int zorPageCharsPerLine(int kind, int printWidth, Emb_Configuration__struct *config);

// "MinPageDepth" (default 1) and "MinPageWidth" (default 10 braille, 7 print)
// of the application's settings.
int zorMinPageDepth(char braille);
int zorMinPageWidth(char braille);

// The room in pixels kept for line numbers: 0 for print documents, for the
// coded view in the drawing window and while "ShowLineNumbers" is off;
// else 20 (left) or 40 (both sides) in the drawing window and 150 or 300
// elsewhere (printing).
int zorLineNumberMargin(int kind, bool drawingWindow, bool codedView, bool total);

// Rows of the formatted view: page p, row r is p * (R + 1) + r, R being the
// model's rows per page; the row after each page separates it from the next.
long zorComputeRowOnlyOf(const doeh *model, long absoluteRow);
long zor_row_to_doe_row_of(const doeh *model, long absoluteRow);
// The page holding an absolute row (through the model's pages, none when it
// has not been formatted) and the row within it.
long zorComputePageAndRowOf(doeh *model, long absoluteRow, const pgih **page);
long zorAbsoluteRowOf(const doeh *model, bool codedView, int page, int row);
