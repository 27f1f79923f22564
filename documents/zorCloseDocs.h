// Closing documents, with the question whether to save their changes.
#pragma once

class zorWindSpecs;

// Results of zorCloseWindow.
enum {
  ZOR_CLOSE_CLOSED = 0,      // the document is gone
  ZOR_CLOSE_CANCELLED = 1,   // the user kept it open
  ZOR_CLOSE_FAILED = 2,      // an error kept it open (also: no document)
};

// Closes the document. With ask, a document with unsaved changes first asks
// Save, Discard or Cancel (its frame raised); a save that fails shows
// "Error Saving File!" and keeps the document open.
int zorCloseWindow(zorWindSpecs *document, unsigned char ask);
// Closes every document, the frontmost first, and stops at the first that
// stays open: 1 when all are closed (or none was open), else 0.
int zorCloseAllWindows(unsigned char ask);

// The question's name of a document: its file name, or for an untitled one
// the untitled text of its kind with its number.
void zorCloseQuestionName(const zorWindSpecs *document, wchar_t *out, unsigned long size);
