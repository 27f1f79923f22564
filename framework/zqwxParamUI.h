// Three small helpers of the framework: a message formatter with named
// placeholders, a temporary file that lives as long as its object, and a
// scoped, nestable opening of the clipboard.
#pragma once

#include <wx/string.h>

class wxClipboard;

// The message text itself. Message fetches a text by identifier and
// replaces each "{name}" by the value of the item "name=%fmt" of a blank-
// separated list ("\ " keeps a blank in an item), formatted from the
// variable arguments in order: a format ending in "s" (a wide string) or
// "d" (an int) uses its argument up; any other format formats the current
// argument and leaves it for the next item. Placeholders without an item
// stay as they are.
class zqwxParamUI : public wxString {
 public:
  typedef wchar_t *(*TextById)(int identifier, wchar_t *buffer, int size);
  explicit zqwxParamUI(TextById textById);
  ~zqwxParamUI();
  zqwxParamUI *Message(int identifier, const char *formats, ...);

 private:
  TextById m_textById;   // the window layer's string lookup in the program
};

// The full path of a new empty file whose name begins with prefix: in this
// user's private temporary folder when the prefix names no folder, else in
// that folder; created exclusively. Empty when no file could be made. The
// destructor removes the file.
class zqwxTempFileName : public wxString {
 public:
  explicit zqwxTempFileName(const wxString &prefix);
  ~zqwxTempFileName();
  zqwxTempFileName(const zqwxTempFileName &) = delete;
  zqwxTempFileName &operator=(const zqwxTempFileName &) = delete;
};

// Opens the clipboard unless it is open already, and closes it at the end
// only when this context opened it, so contexts nest.
class zqwxClipboardAccessContext {
 public:
  explicit zqwxClipboardAccessContext(wxClipboard *clipboard);
  ~zqwxClipboardAccessContext();
  zqwxClipboardAccessContext(const zqwxClipboardAccessContext &) = delete;
  zqwxClipboardAccessContext &operator=(const zqwxClipboardAccessContext &) = delete;
  // Whether the clipboard is open now (false without one).
  bool IsOk() const;
  // Opens clipboard when given and not open; true when this call opened it.
  static bool DoOpen(wxClipboard *clipboard);

 private:
  wxClipboard *m_clipboard;   // may be null
  bool m_opened;              // this context opened it
};
