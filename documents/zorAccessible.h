// What a screen reader reads of a document window: one accessible object
// for the text area of each view (the current view's is attached to the
// drawing window), one for the status bar and one for the translated line.
// The objects are known to the window layer through its accessibility
// registry; what they post goes through one notification sink that also
// forwards to ATK where GTK has a counterpart.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class wxWindow;
class zorWindSpecs;
struct s__doeCodesLine;
struct pgih;

// An answer that may be none: a string given, or nothing at all (which is
// not the same as an empty string).
typedef std::optional<wxString> zorAccessString;

// The slots of a document's m_AccessibilityHelpers.
enum {
  ZOR_ACCESS_CODED = 0,      // the coded view's text area
  ZOR_ACCESS_FORMATTED = 1,  // the formatted view's text area
  ZOR_ACCESS_VIEW = 2,       // one of the two, the one attached to the drawing window
  ZOR_ACCESS_STATUS = 3,
  ZOR_ACCESS_LINE = 4,       // the translated line
};

// One notification as posted: for the object's window, or for the main
// window with user information (announcements).
struct zorAccessNotification {
  const void *object;  // the accessible object that posted; null for none
  wxWindow *window;    // the window it was posted for
  wxString name;       // "AXValueChanged", "AXSelectedTextChanged", ...
  wxString text;       // the announcement; empty without user information
  int priority;        // the announcement's priority; -1 without
};

// Every notification goes through here: the most recent ones are kept for
// whoever wants to know what a screen reader was told.
class zorAccessNotifications {
 public:
  enum { kKept = 256 };
  static void Post(const zorAccessNotification &n);
  static const std::vector<zorAccessNotification> &Posted();
  static void Clear();
};

class zorAccessBridge;

class wxOSXCocoaAccessibleBase {
 public:
  // Attached to window at once, profiling off.
  wxOSXCocoaAccessibleBase(wxWindow *window, const wxString &role);
  virtual ~wxOSXCocoaAccessibleBase();
  wxOSXCocoaAccessibleBase(const wxOSXCocoaAccessibleBase &) = delete;
  wxOSXCocoaAccessibleBase &operator=(const wxOSXCocoaAccessibleBase &) = delete;

  virtual void EnterCriticalSection() {}
  virtual void LeaveCriticalSection() {}
  virtual zorAccessString GetRole() { return m_Role; }
  virtual zorAccessString GetIdentifier() { return m_Identifier; }
  virtual void SetIdentifier(const wxString &s) { m_Identifier = s; }
  virtual zorAccessString GetRoleDescription() { return m_RoleDescription; }
  virtual void SetRoleDescription(const wxString &s) { m_RoleDescription = s; }
  virtual zorAccessString GetSubRole() { return m_SubRole; }
  virtual void SetSubRole(const wxString &s) { m_SubRole = s; }
  virtual zorAccessString GetTitle() { return m_Title; }
  virtual void SetTitle(const wxString &s) { m_Title = s; }
  virtual zorAccessString GetValue() { return std::nullopt; }
  virtual zorAccessString GetValueDescription() { return m_ValueDescription; }
  virtual void SetValueDescription(const wxString &s) { m_ValueDescription = s; }
  virtual zorAccessString GetSelectedText() { return std::nullopt; }
  virtual zorAccessString GetLabel() { return m_Label; }
  virtual void SetLabel(const wxString &s) { m_Label = s; }
  virtual zorAccessString GetHelp() { return m_Help; }
  virtual void SetHelp(const wxString &s) { m_Help = s; }
  virtual zorAccessString GetDescription() { return std::nullopt; }
  // The queries with reference outputs: true when they answered.
  virtual bool GetInsertionPointLineNumber(int &) { return false; }
  virtual bool GetNumberOfCharacters(int &) { return false; }
  virtual bool GetFocused(bool &) { return false; }
  virtual bool GetEnabled(bool &) { return false; }
  virtual bool GetSelectedTextRange(int &, int &) { return false; }
  // The caret: the end of a selection that moves.
  virtual bool GetCaretOffset(int &) { return false; }
  virtual void SetSelectedTextRange(int, int) {}
  virtual std::optional<std::vector<std::pair<int, int>>> GetSelectedTextRanges() { return std::nullopt; }
  virtual bool GetVisibleCharacterRange(int &, int &) { return false; }
  virtual zorAccessString GetStringForRange(int, int) { return std::nullopt; }
  virtual zorAccessString GetAttributedStringForRange(int, int) { return std::nullopt; }
  virtual bool GetFrameForRange(wxRect &, long, long) { return false; }
  virtual bool GetRangeForLine(int &, int &, int) { return false; }
  virtual bool GetLinePositionForIndex(int &, int &, int) { return false; }

  // Attaches the object to another window (or the same one again, in place
  // of whatever object it had).
  void AssignToWindow(wxWindow *window, bool profiling);
  wxWindow *GetWindow() const { return m_Window; }
  bool GetProfiling() const { return m_Profiling; }

  // For the object's window.
  void PostNotification(const wxString &name);
  // For the application's main window, with the announcement and its priority.
  void PostNotificationWithUserInfo(const wxString &name, const wxString &text, int priority);
  void PostAnnouncementRequest(const wxString &text, int priority);
  static wxString DuplicateString(const wxString &s) { return wxString(s.wc_str()); }
  static wxString VoiceOverString(const wxString &s) { return DuplicateString(s); }

 protected:
  wxWindow *m_Window;  // not owned
  wxString m_Role;
  zorAccessString m_Identifier, m_RoleDescription, m_SubRole, m_Title, m_Label, m_Help, m_ValueDescription;
  bool m_Profiling;
};

// The character to speak for one character of a document's text.
class zorAccessibleTextEncoder {
 public:
  explicit zorAccessibleTextEncoder(zorWindSpecs *document) : m_EncoderDocument(document) {}
  // code: a character of the document's 8-bit or 16-bit text. braille: the
  // text is braille (ASCII braille up to 255).
  unsigned UniChar(unsigned code, bool braille) const;

 private:
  zorWindSpecs *m_EncoderDocument;
};

class zorAccessible : public wxOSXCocoaAccessibleBase, public zorAccessibleTextEncoder {
 public:
  zorAccessible(wxWindow *window, wxWindow *frame, const wxString &role, zorWindSpecs *document);
  ~zorAccessible() override;

  // The document's lock, taken directly; the edit buffer's position is put
  // back on leaving, since the reading operations move it.
  void EnterCriticalSection() override;
  void LeaveCriticalSection() override;
  virtual void Test() {}
  virtual void InvalidateCacheData() {}
  virtual void RouteTo(unsigned long) {}
  virtual void ChangeZoomFocus() {}

  void PostValueChangedNotification(bool post);
  void PostSelectedTextChangedNotification(bool post);
  zorWindSpecs *GetDocument() const { return m_Document; }

 protected:
  zorWindSpecs *m_Document;
  int64_t m_SavedPosition;
  int m_Depth = 0;  // a reading operation may call another: the outermost saves
};

// Characters of the edit buffer from its current position.
struct ebwh;
class zorContentExplorer {
 public:
  explicit zorContentExplorer(ebwh *ebw) : m_Ebw(ebw) {}
  // Up to n characters, a lead byte and its trail byte as one, in Unicode;
  // stops early at a character 0. The buffer moves past them.
  wxString ReadString(int n);
  // The same, the buffer left where it was.
  wxString PeekString(int n);
  // One character as the text holds it (lead byte * 256 + trail byte); -1
  // at the end. The buffer moves past it.
  int ReadChar();

 private:
  ebwh *m_Ebw;
};

// A place in the coded view's accessible text.
struct zorCodedLoc {
  const s__doeCodesLine *line;
  int64_t row;
  int64_t column;
};

// A place in the formatted view's accessible text.
struct zorFormattedLoc {
  pgih *page;
  int pageNumber;
  int line;    // on the page
  int column;
};

class zorEditorAccessibility : public zorAccessible {
 public:
  explicit zorEditorAccessibility(zorWindSpecs *document);

  zorAccessString GetIdentifier() override { return GetWindowTitle(); }
  bool GetFocused(bool &focused) override;
  bool GetEnabled(bool &enabled) override;
  virtual wxString GetWindowTitle();
  // A screen reader's edits: text in at offset, or length characters from
  // start out; false when the document takes no edit.
  bool InsertText(int offset, const wxString &text);
  bool DeleteText(int start, int length);

  // The rows of rect (window pixels, its top the scroll position).
  static void GetVisibleRows(zorWindSpecs *doc, const wxRect &rect, int &firstRow, int &rowCount);
  // The selection's ends as file offsets (rows for the Row forms); the
  // caret's without a selection.
  static int64_t GetRawSelStart(zorWindSpecs *doc);
  static int64_t GetRawSelEnd(zorWindSpecs *doc);
  static int64_t GetRawSelStartRow(zorWindSpecs *doc);
  static int64_t GetRawSelEndRow(zorWindSpecs *doc);
  // At most 100 characters of s, for logging.
  static wxString LoggableValue(const wxString &s);

 protected:
  // The drawing window's visible rectangle, its top where the view is scrolled to.
  wxRect VisibleRect() const;
  // Text as a screen reader receives it: braille documents mapped outside codes.
  wxString SpeechText(const uint16_t *text, int64_t length) const;
  // The screen zoom follows the caret at x in its row.
  void ZoomTo(int x, int64_t row);
  void Profile(const char *what, const wxString &value) const;
};

class zorCodedViewAccessibility : public zorEditorAccessibility {
 public:
  explicit zorCodedViewAccessibility(zorWindSpecs *document);

  zorAccessString GetValue() override;
  zorAccessString GetSelectedText() override;
  bool GetInsertionPointLineNumber(int &line) override;
  bool GetNumberOfCharacters(int &n) override;
  bool GetSelectedTextRange(int &start, int &length) override;
  bool GetCaretOffset(int &offset) override;
  void SetSelectedTextRange(int start, int length) override;
  std::optional<std::vector<std::pair<int, int>>> GetSelectedTextRanges() override { return std::nullopt; }
  bool GetVisibleCharacterRange(int &start, int &length) override;
  zorAccessString GetStringForRange(int start, int length) override;
  zorAccessString GetAttributedStringForRange(int start, int length) override;
  bool GetFrameForRange(wxRect &rect, long start, long end) override;
  bool GetRangeForLine(int &start, int &length, int row) override;
  bool GetLinePositionForIndex(int &row, int &column, int index) override;
  void InvalidateCacheData() override {}
  void RouteTo(unsigned long position) override { SetSelectedTextRange(static_cast<int>(position), 0); }
  void ChangeZoomFocus() override;
  virtual bool GetDocPositionForIndex(int &row, int &column, int index);

  // The file offset for a column of a line of the accessible text: a
  // column inside a code gives the code's start.
  int64_t GetRoutableFileOffset(const zorCodedLoc &loc);
  int64_t RestrictLocToModel(int64_t offset);
  bool GetModelledLoc(int64_t offset, zorCodedLoc &loc);
  // The accessible offset of a file offset on line; -1 when none.
  int64_t FindAModelOffset(const s__doeCodesLine *line, int64_t fileOffset);

 private:
  int64_t ModelOffsetOf(int64_t fileOffset);
  int64_t Length();
  wxString Text(int64_t start, int64_t length);
};

class zorFormattedViewAccessibility : public zorEditorAccessibility {
 public:
  explicit zorFormattedViewAccessibility(zorWindSpecs *document);

  zorAccessString GetValue() override;
  zorAccessString GetSelectedText() override;
  bool GetInsertionPointLineNumber(int &line) override;
  bool GetNumberOfCharacters(int &n) override;
  bool GetSelectedTextRange(int &start, int &length) override;
  bool GetCaretOffset(int &offset) override;
  void SetSelectedTextRange(int start, int length) override;
  std::optional<std::vector<std::pair<int, int>>> GetSelectedTextRanges() override { return std::nullopt; }
  bool GetVisibleCharacterRange(int &start, int &length) override;
  zorAccessString GetStringForRange(int start, int length) override;
  zorAccessString GetAttributedStringForRange(int start, int length) override;
  bool GetFrameForRange(wxRect &rect, long start, long end) override;
  bool GetRangeForLine(int &start, int &length, int line) override;
  bool GetLinePositionForIndex(int &line, int &column, int index) override;
  void InvalidateCacheData() override {}
  void RouteTo(unsigned long position) override { SetSelectedTextRange(static_cast<int>(position), 0); }
  void ChangeZoomFocus() override;
  virtual bool GetDocPositionForIndex(int &line, int &column, int index);

  // Past the end: on the last line of the last page, the column counted on.
  bool GetModelledLoc(int64_t offset, zorFormattedLoc &loc);
  // Past the end: page 0, line 0, column 0.
  bool GetFormattedLoc(int64_t offset, zorFormattedLoc &loc);
  // Captures page when needed: its length in the text, 0 when it cannot be
  // captured yet.
  int64_t CheckModelTextCapture(const pgih *page);
  // The editor model's place of a file offset on page; false when not there.
  bool FindFc(long offset, const pgih *page, zorFormattedLoc &loc);

 private:
  // Finds the page of offset; the last page when past the end.
  bool Locate(int64_t offset, zorFormattedLoc &loc, bool *pastEnd);
  pgih *Page(int number);
  int64_t End();
  // Place of a file offset in the text; false when the model cannot place it.
  bool TextOffsetOf(int64_t fileOffset, int64_t &offset);
};

class zorStatusBarAccessibility : public zorAccessible {
 public:
  explicit zorStatusBarAccessibility(zorWindSpecs *document);
  zorAccessString GetValue() override;
  bool GetEnabled(bool &enabled) override {
    enabled = true;
    return true;
  }
  bool GetIsAttributeSettable(const wxString &name, bool &settable);
};

class zorTranslatedLineAccessibility : public zorAccessible {
 public:
  explicit zorTranslatedLineAccessibility(zorWindSpecs *document);
  zorAccessString GetValue() override;
  bool GetEnabled(bool &enabled) override {
    enabled = true;
    return true;
  }
  bool GetIsAttributeSettable(const wxString &name, bool &settable);
};

// When the document window is built: the four objects, the formatted
// view's attached; each posts that its window was created.
void zorCreateAccessibilityHelpers(zorWindSpecs *doc);
// On every view change: the current view's object is attached and posts a
// value change.
void zorSetViewSpecificAccessibilityHelper(zorWindSpecs *doc);
// From the document's destructor.
void zorDestroyAccessibilityHelpers(zorWindSpecs *doc);
// Whether the desktop's screen reader is on.
bool screen_reader_is_installed();
// Always false on this platform: nothing depends on a macOS release here.
bool IsBigSur();
// Writes text to the system log.
void zorAccessLog(const char *text);
// After a change of the view: its cached text is dropped and a value (1)
// or selection (0) change posted, the zoom focus follows.
void zorAccessibleViewChanged(zorWindSpecs *doc, int valueChanged);
// The status bar and the translated line post value changes.
void zorAccessibleStatusAndLineChanged(zorWindSpecs *doc);
// The view's object routed to a cell, as a display's routing key does.
void zorAccessibleRouteTo(zorWindSpecs *doc, int position);
