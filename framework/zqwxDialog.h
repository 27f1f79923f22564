// The base class of every dialog built from a dialog resource: loading,
// finding controls by name or by id, lists of controls, sorted choices,
// wrapped texts, scaled fonts, a background picture, nested sizers, and the
// controls of a second resource mixed in above the dialog's own.
#pragma once

#include "framework/zqwxApp.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <vector>

class wxBitmap;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxControl;
class wxListBox;
class wxPanel;
class wxRadioBox;
class wxRadioButton;
class wxSizer;
class wxSpinCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxXmlResource;
class zqwxTextCtrl;

// One control copied by MixIn: the id it had in its own resource and the id
// it has in this dialog.
struct zqwxDialogMixInMapEntry {
  int oldId;
  int newId;
};

// The ids of mixed-in controls, in order of addition. A short list searched
// from the front: a dialog mixes in a handful of controls.
class zqwxDialogMixInMap {
 public:
  zqwxDialogMixInMap();
  // Appends the pair; returns newId.
  int AddId(int oldId, int newId);
  // The new id of the first pair for id; id itself when there is none.
  int MapId(int id) const;
  const std::vector<zqwxDialogMixInMapEntry> &Entries() const { return m_entries; }

 private:
  std::vector<zqwxDialogMixInMapEntry> m_entries;
};

class zqwxDialog : public wxDialog {
 public:
  zqwxDialog();
  ~zqwxDialog() override;

  // Loads the named dialog resource into this object; false without a
  // resource collection or when the resource cannot be loaded. The flag is
  // not used.
  bool LoadDialog(wxWindow *parent, const wxString &name, bool flag = false);
  bool LoadDialog(wxWindow *parent, wxXmlResource *resource, const wxString &name, bool flag = false);

  // Ids through the mix-in map.
  int MapId(int id);
  // The smallest i from 0 for which no window of the dialog has id MapId(i).
  int GetFirstAvailableId();

  // Finders: by id (translated through the mix-in map) or by window name,
  // searching the dialog's window tree; the window is returned as the type
  // named, unchecked; null when none is found. The flag is not used.
  wxWindow *FindWindowById(long id, bool flag = false);
  wxWindow *FindWindowById(const wchar_t *name, bool flag = false);
  wxTextCtrl *FindTextCtrl(long id, bool flag = false);
  wxTextCtrl *FindTextCtrl(const wchar_t *name, bool flag = false);
  wxPanel *FindPanel(long id, bool flag = false);
  wxPanel *FindPanel(const wchar_t *name, bool flag = false);
  wxControl *FindControl(long id, bool flag = false);
  wxControl *FindControl(const wchar_t *name, bool flag = false);
  wxSpinCtrl *FindSpinCtrl(long id, bool flag = false);
  wxSpinCtrl *FindSpinCtrl(const wchar_t *name, bool flag = false);
  wxStaticText *FindStaticText(long id, bool flag = false);
  wxStaticText *FindStaticText(const wchar_t *name, bool flag = false);
  wxChoice *FindChoice(long id, bool flag = false);
  wxChoice *FindChoice(const wchar_t *name, bool flag = false);
  wxListBox *FindListBox(long id, bool flag = false);
  wxListBox *FindListBox(const wchar_t *name, bool flag = false);
  wxComboBox *FindComboBox(long id, bool flag = false);
  wxComboBox *FindComboBox(const wchar_t *name, bool flag = false);
  wxCheckBox *FindCheckBox(long id, bool flag = false);
  wxCheckBox *FindCheckBox(const wchar_t *name, bool flag = false);
  wxStaticBox *FindStaticBox(long id, bool flag = false);
  wxStaticBox *FindStaticBox(const wchar_t *name, bool flag = false);
  wxButton *FindButton(long id, bool flag = false);
  wxButton *FindButton(const wchar_t *name, bool flag = false);
  wxRadioBox *FindRadioBox(long id, bool flag = false);
  wxRadioBox *FindRadioBox(const wchar_t *name, bool flag = false);
  wxRadioButton *FindRadioButton(long id, bool flag = false);
  wxRadioButton *FindRadioButton(const wchar_t *name, bool flag = false);

  // Puts a framework text control in place of the text control found (same
  // parent, id, name, value, place and sizer item; shown as the old one was;
  // the old one hidden). Null when the window is absent, is not a text
  // control or already is a framework one, so a second call gives null.
  zqwxTextCtrl *FindOrCreateTextCtrl(long id, long style, bool flag = false);
  zqwxTextCtrl *FindOrCreateTextCtrl(const wchar_t *name, long style, bool flag = false);

  // Enables or shows the windows named by the arguments, const wchar_t*
  // names ending with a null pointer; names not found are skipped.
  void EnableControls(bool enable, ...);
  void ShowControls(bool show, ...);

  // The dialog's direct children inside area in the given direction
  // (wxVERTICAL, wxHORIZONTAL or wxBOTH). The caller deletes the list.
  wxWindowList *GetWindowsInArea(const wxRect &area, wxOrientation orientation);
  // The area from first's bottom-right corner to second's top-left corner.
  wxWindowList *GetWindowsInArea(wxWindow *first, wxWindow *second, wxOrientation orientation);
  void MoveControls(wxWindowList &windows, wxPoint offset);
  void ShowControls(wxWindowList &windows, bool show);

  // Keeps the items of a choice in ascending order without case; with
  // keepLast the last item stays last. A name equal to an item without case
  // replaces it.
  static void AddItemNameToChoice(const wxString &name, wxChoice *choice, bool keepLast);
  static void RemoveItemNameFromChoice(const wxString &name, wxChoice *choice, bool keepLast);

  // Wraps every static text among the direct children at width.
  void WrapStaticText(int width);
  // Multiplies the point size of every direct child's font by
  // numerator / denominator; 0 for either leaves the sizes alone.
  void ScaleFonts(int numerator, int denominator);

  // Takes ownership of bitmap (null for none), deleting the previous one.
  void SetBackgroundBitmap(wxBitmap *bitmap);
  wxBitmap *GetBackgroundBitmap() const { return m_backgroundBitmap; }
  void OnPaint(wxPaintEvent &event);

  // Puts the controls of other above the dialog's own; always true.
  bool MixIn(zqwxDialog *other);
  // The same with the named resource; false when it cannot be loaded.
  bool MixIn(const wxString &resourceName);

  // Nested sizers: the index-th child sizer (from 0), or a path of such
  // indexes separated by "." ("1.0.3"); null as soon as a step finds none.
  static wxSizer *GetSubsizer(wxSizer *sizer, int index);
  static wxSizer *GetSubsizer(wxSizer *sizer, const wxString &path);
  wxSizer *GetSubsizer(const wxString &path);
  static wxSizer *GetSubsizer(wxPanel *panel, const wxString &path);

  // The control that last had the focus, for the focus notices of the
  // window layer; none when it has been destroyed since.
  wxWeakRef<wxWindow> m_lastFocus;

 protected:
  zqwxDialogMixInMap m_mixInMap;          // ids of the mixed-in controls
  wxBitmap *m_backgroundBitmap = nullptr; // owned

 private:
  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxDialog);
};
