// Accessibility of the program's windows: whether the desktop's screen
// reader is on, the descriptions and title relations that make dialogs
// readable by it, and a per-window accessibility object with the questions
// a screen reader asks (a subclass answers what it can).
#pragma once

#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxWindow;
class zqwxAccessibility;

typedef std::vector<zqwxAccessibility *> zqwxAccessibilityArray;

class zqwxAccessibility : public wxObject {
 public:
  // Describes window; the second window is not kept. The object is known
  // under its window (For) until it is destroyed.
  zqwxAccessibility(wxWindow *window, wxWindow *unused, const wxString &name,
                    const wxString &description);
  ~zqwxAccessibility() override;
  zqwxAccessibility(const zqwxAccessibility &) = delete;
  zqwxAccessibility &operator=(const zqwxAccessibility &) = delete;

  // Every getter: true when it answered into its out-arguments; here none
  // answers (false, arguments untouched).
  virtual bool GetChildren(zqwxAccessibilityArray &children);
  virtual bool GetRole(wxString &role);
  virtual bool GetRoleDescription(wxString &description);
  virtual bool GetDescription(wxString &description);
  virtual bool GetSelectedTextRange(int &start, int &length);
  virtual bool GetVisibleCharacterRange(int &start, int &length);
  virtual bool GetValue(wxString &value);
  virtual bool GetNumberOfCharacters(int &count);
  virtual bool GetSelectedText(wxString &text);
  virtual bool GetFocused(bool &focused);
  virtual bool GetEnabled(bool &enabled);
  virtual bool GetIsAttributeSettable(const wxString &attribute, bool &settable);
  virtual bool GetInsertionPointLineNumber(int &line);
  virtual bool GetStringForRange(wxString &text, int start, int length);
  virtual bool GetDocPositionForIndex(int &line, int &column, int index);
  virtual bool GetFrameForRange(wxRect &frame, long start, long length);
  virtual bool GetRangeForLine(int &start, int &length, int line);

  // What the window is to a screen reader; a plain window keeps the
  // toolkit's own accessible object.
  enum Kind { kPlain, kTextArea, kStatusBar, kLabel };
  virtual Kind GetKind() { return kPlain; }
  // The name a screen reader speaks for the window.
  virtual bool GetName(wxString &name);
  // The caret's offset: the moving end of a selection.
  virtual bool GetCaretOffset(int &offset);
  virtual bool SetSelectedTextRange(int start, int length);
  // The name of the style in force at offset.
  virtual bool GetStyleName(int offset, wxString &name);
  // Edits asked for by a screen reader, as typing would make them; false
  // when the text takes no edit.
  virtual bool InsertText(int offset, const wxString &text);
  virtual bool DeleteText(int start, int length);
  // Whatever answers at the moment: a change of it is a change of the
  // whole text (another view attached).
  virtual const void *GetSource() { return this; }

  // The text (value) of window changed, or only its caret or selection;
  // the accessible object tells the screen reader what changed, when one
  // has asked for it.
  static void NotifyChanged(const wxWindow *window, bool value);
  // Spoken by the screen reader without moving its focus.
  static void Announce(const wxString &text);

  wxWindow *GetWindow() const { return window; }
  // The object attached to a window, or null.
  static zqwxAccessibility *For(const wxWindow *window);

  // Whether the desktop's screen reader is on (its accessibility setting
  // "screen-reader-enabled"), asked afresh; false without that setting.
  static bool IsVoiceOverRunning();
  // Once per process: from then on every dialog made from resources is
  // described for screen readers (DescribeDialog).
  static void Init();
  static bool IsInited() { return bInited; }
  // Each editable text field, radio button, list and tree labelled by the
  // label or group box in front of it (only radio buttons may stand
  // between); a list or tree on the widget inside it that takes the focus.
  // Nothing before Init.
  static void DescribeDialog(wxWindow *dialog);
  // A message box: an alert whose description is its message; its check
  // box, if any, named by its own text.
  static void DescribeAlert(wxWindow *box, const wxString &message, wxWindow *check);
  // The window that titles control among its siblings, or null.
  static wxWindow *FindTitleElement(const wxWindow *control);
  // Writes the name of every accessibility constant with its value to the
  // debug log.
  static void LogConstantValues();

 private:
  static bool bInited;
  wxWindow *window;  // not owned
  wxString m_name, m_description;
};

// Finds the named windows (the first argument is not read; then wide names
// ended by a null pointer); it has no further effect.
void zqwxAccessibilitySetTitleUI(int unused, const wchar_t *name, ...);
