// The dialog base class.
#include "framework/zqwxDialog.h"

#include "framework/zqwxTextCtrl.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/xrc/xmlres.h>

#include <climits>
#include <cstdarg>

// Gives dialogs loaded from XML resources lookup of controls by id or name, operations on groups
// of controls, a background picture and the mixing in of another dialog's controls. Lookups by id
// first pass through a map from old to new ids, which MixIn fills as it copies controls under
// fresh ids; lookups by name skip the map. The typed finders and the functions that replace, show
// or enable controls all build on these lookups. The dialog owns its background bitmap, and the
// paint handler draws it.
ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxDialog, wxDialog)

wxBEGIN_EVENT_TABLE(zqwxDialog, wxDialog)
  EVT_PAINT(zqwxDialog::OnPaint)
wxEND_EVENT_TABLE()

static const wchar_t kMapReminder[] = L"Perhaps zqwxDialogMixInMap should be based on wxHash";

// ---- Mix-in map ----

zqwxDialogMixInMap::zqwxDialogMixInMap() { zqwxApp::TODO_ForAFutureVersion(kMapReminder); }

// Pairs are only appended. If an old id is added twice, MapId finds the earlier pair and the later
// one has no effect.
int zqwxDialogMixInMap::AddId(int oldId, int newId) {
  m_entries.push_back({oldId, newId});
  return newId;
}

// An id without a pair is returned unchanged, so a dialog with nothing mixed in works with its
// resource ids as they are.
int zqwxDialogMixInMap::MapId(int id) const {
  zqwxApp::TODO_ForAFutureVersion(L"Track original dialog resource *name* too? (So we can tell identical IDs apart");
  for (const zqwxDialogMixInMapEntry &e : m_entries)
    if (e.oldId == id) return e.newId;
  return id;
}

// ---- Construction and resources ----

zqwxDialog::zqwxDialog() { zqwxApp::TODO_ForAFutureVersion(kMapReminder); }

zqwxDialog::~zqwxDialog() { delete m_backgroundBitmap; }

bool zqwxDialog::LoadDialog(wxWindow *parent, const wxString &name, bool flag) {
  return LoadDialog(parent, zqwxApp::GetXRCFile(name), name, flag);
}

bool zqwxDialog::LoadDialog(wxWindow *parent, wxXmlResource *resource, const wxString &name, bool) {
  if (!resource) return false;
  // Fills this already constructed object instead of creating a new one, so a derived class keeps
  // its own type and members.
  return resource->LoadDialog(this, parent, name);
}

// ---- Ids and finders ----

int zqwxDialog::MapId(int id) {
  zqwxApp::TODO_ForAFutureVersion(L"Add original resource name optional parameter");
  return m_mixInMap.MapId(id);
}

int zqwxDialog::GetFirstAvailableId() {
  // An id that has a pair is judged by the window it maps to, so it counts as taken while that
  // copy exists. Each copy must exist before the next call, or the same id would be given out
  // twice.
  for (int i = 0;; i++)
    if (!wxWindowBase::FindWindowById(MapId(i), this)) return i;
}

wxWindow *zqwxDialog::FindWindowById(long id, bool) {
  return wxWindowBase::FindWindowById(MapId(static_cast<int>(id)), this);
}

wxWindow *zqwxDialog::FindWindowById(const wchar_t *name, bool) {
  if (!name) return nullptr;
  // Searches by window name and needs no map, since MixIn gives each copy the name of its
  // original.
  return wxWindowBase::FindWindowByName(name, this);
}

// The finders hand back what they find as the type they name, as callers
// expect of a resource they wrote; they do not check the window's class.
// The pointer is converted as it is (every control class has wxWindow as its
// first base); a checked downcast would turn a control of a neighbouring
// class, which callers hand on as a plain window, into null.
#define ZQWX_FINDER(member, type)                                                 \
  type *zqwxDialog::member(long id, bool flag) {                                  \
    return reinterpret_cast<type *>(FindWindowById(id, flag));                    \
  }                                                                               \
  type *zqwxDialog::member(const wchar_t *name, bool flag) {                      \
    return reinterpret_cast<type *>(FindWindowById(name, flag));                  \
  }
ZQWX_FINDER(FindTextCtrl, wxTextCtrl)
ZQWX_FINDER(FindPanel, wxPanel)
ZQWX_FINDER(FindControl, wxControl)
ZQWX_FINDER(FindSpinCtrl, wxSpinCtrl)
ZQWX_FINDER(FindStaticText, wxStaticText)
ZQWX_FINDER(FindChoice, wxChoice)
ZQWX_FINDER(FindListBox, wxListBox)
ZQWX_FINDER(FindComboBox, wxComboBox)
ZQWX_FINDER(FindCheckBox, wxCheckBox)
ZQWX_FINDER(FindStaticBox, wxStaticBox)
ZQWX_FINDER(FindButton, wxButton)
ZQWX_FINDER(FindRadioBox, wxRadioBox)
ZQWX_FINDER(FindRadioButton, wxRadioButton)
#undef ZQWX_FINDER

// ---- Replacing a text control ----

static zqwxTextCtrl *ReplaceTextCtrl(wxWindow *found, wxSizer *sizer, long style) {
  // Gives null when nothing was found, when the control is not a text control and when it is a
  // zqwxTextCtrl already. A second call for a replaced control therefore returns null.
  if (!found || dynamic_cast<zqwxTextCtrl *>(found)) return nullptr;
  auto *old = dynamic_cast<wxTextCtrl *>(found);
  if (!old) return nullptr;
  bool shown = old->IsShown();
  auto *ctrl = new zqwxTextCtrl(old, style);
  ctrl->Show(shown);
  old->Hide();
  // The true makes the search go down into nested sizers. The old control is only hidden here, so
  // without this step the sizer would go on laying out the hidden one.
  if (sizer) sizer->Replace(old, ctrl, true);
  // Both carry the same id and name; the new control must be the one that
  // later lookups find first, and it takes the old one's place in the tab
  // order too.
  ctrl->MoveBeforeInTabOrder(old);
  return ctrl;
}

zqwxTextCtrl *zqwxDialog::FindOrCreateTextCtrl(long id, long style, bool flag) {
  return ReplaceTextCtrl(FindWindowById(id, flag), GetSizer(), style);
}

zqwxTextCtrl *zqwxDialog::FindOrCreateTextCtrl(const wchar_t *name, long style, bool flag) {
  return ReplaceTextCtrl(FindWindowById(name, flag), GetSizer(), style);
}

// ---- Lists of controls ----

void zqwxDialog::EnableControls(bool enable, ...) {
  // The names are wide strings and the list must end with a null pointer, which is the only thing
  // that stops the loop. Names that match no window are passed over.
  va_list names;
  va_start(names, enable);
  while (const wchar_t *name = va_arg(names, const wchar_t *))
    if (wxWindow *w = FindWindowById(name)) w->Enable(enable);
  va_end(names);
}

void zqwxDialog::ShowControls(bool show, ...) {
  va_list names;
  va_start(names, show);
  while (const wchar_t *name = va_arg(names, const wchar_t *))
    if (wxWindow *w = FindWindowById(name)) w->Show(show);
  va_end(names);
}

// Looks at direct children only, and a child must lie wholly within the area in each direction
// asked for. The list is new on every path and belongs to the caller; it refers to the windows
// without owning them.
wxWindowList *zqwxDialog::GetWindowsInArea(const wxRect &area, wxOrientation orientation) {
  auto *list = new wxWindowList;
  for (wxWindow *child : GetChildren()) {
    wxRect r = child->GetRect();
    bool inside = true;
    if (orientation & wxVERTICAL) inside = inside && r.GetTop() >= area.GetTop() && r.GetBottom() <= area.GetBottom();
    if (orientation & wxHORIZONTAL) inside = inside && r.GetLeft() >= area.GetLeft() && r.GetRight() <= area.GetRight();
    if (inside) list->Append(child);
  }
  return list;
}

wxWindowList *zqwxDialog::GetWindowsInArea(wxWindow *first, wxWindow *second, wxOrientation orientation) {
  if (!first || !second) return new wxWindowList;
  // The area runs from the first window's lower right corner to the second's upper left. With the
  // first at (10,10) sized 80 by 20 and the second at (10,100), it covers y from 30 to 100, so
  // wxVERTICAL selects controls lying between the two.
  wxPoint corner = first->GetPosition() + first->GetSize();
  return GetWindowsInArea(wxRect(corner, second->GetPosition()), orientation);
}

void zqwxDialog::MoveControls(wxWindowList &windows, wxPoint offset) {
  for (wxWindow *w : windows)
    if (w) w->Move(w->GetPosition() + offset);
}

void zqwxDialog::ShowControls(wxWindowList &windows, bool show) {
  for (wxWindow *w : windows)
    if (w) w->Show(show);
}

// ---- Choices, texts, fonts and the background ----

void zqwxDialog::AddItemNameToChoice(const wxString &name, wxChoice *choice, bool keepLast) {
  // Keeps the items in order without regard to case; keepLast leaves the final item out of that
  // order. Adding "beta" to "Alpha", "Gamma" and a kept last item stops at position 1 and inserts
  // it there. A name already present is deleted and inserted again, so it takes the new spelling.
  if (!choice) return;
  int count = static_cast<int>(choice->GetCount());
  int n = count - (keepLast ? 1 : 0);
  int pos = 0;
  if (n >= 1)
    while (pos < n && name.CmpNoCase(choice->GetString(pos)) > 0) pos++;
  if (pos < count && choice->GetString(pos).IsSameAs(name, false)) choice->Delete(pos);
  if (pos <= static_cast<int>(choice->GetCount())) choice->Insert(name, pos);
}

void zqwxDialog::RemoveItemNameFromChoice(const wxString &name, wxChoice *choice, bool keepLast) {
  if (!choice) return;
  // With keepLast the final item is outside the search and cannot be removed. Only the first match
  // goes.
  int n = static_cast<int>(choice->GetCount()) - (keepLast ? 1 : 0);
  for (int i = 0; i < n; i++) {
    if (choice->GetString(i).IsSameAs(name, false)) {
      choice->Delete(i);
      return;
    }
  }
}

void zqwxDialog::WrapStaticText(int width) {
  for (wxWindow *child : GetChildren()) {
    if (auto *text = dynamic_cast<wxStaticText *>(child)) {
      text->Wrap(width);
      text->SetMaxSize(wxSize(width, 400));
    }
  }
  if (GetSizer()) {
    // Equal least and greatest widths fix the dialog's width, 316 for a width of 300, so Fit can
    // change only the height to suit the wrapped lines.
    SetSizeHints(width + 16, 16, width + 16, 2000);
    Layout();
    Fit();
  }
}

void zqwxDialog::ScaleFonts(int numerator, int denominator) {
  // A denominator of 0 would divide by zero; it scales nothing, like a
  // numerator of 0.
  if (numerator != 0 && denominator != 0) {
    for (wxWindow *child : GetChildren()) {
      wxFont font = child->GetFont();
      if (!font.IsOk()) continue;
      // Multiplying before dividing keeps the fraction: 9 points by 3/2 gives 13, whereas 3/2
      // alone would round to 1. Each call starts from the current size, so scaling back by 2/3
      // gives 8, not 9.
      font.SetPointSize(font.GetPointSize() * numerator / denominator);
      child->SetFont(font);
    }
  }
  if (GetSizer()) {
    Layout();
    Fit();
  }
}

void zqwxDialog::SetBackgroundBitmap(wxBitmap *bitmap) {
  SetBackgroundStyle(bitmap ? wxBG_STYLE_PAINT : wxBG_STYLE_SYSTEM);
  // The dialog takes ownership of the bitmap and frees the one before it. Setting the same pointer
  // again must not delete it; null removes the picture.
  if (bitmap != m_backgroundBitmap) delete m_backgroundBitmap;
  m_backgroundBitmap = bitmap;
  Refresh();
}

void zqwxDialog::OnPaint(wxPaintEvent &event) {
  if (!m_backgroundBitmap || !m_backgroundBitmap->IsOk()) {
    // Skipping hands the event on to the default painting; a wxPaintDC is made only when the
    // picture is really drawn.
    event.Skip();
    return;
  }
  wxPaintDC dc(this);
  dc.DrawBitmap(*m_backgroundBitmap, 0, 0, false);
}

// ---- Mixing in ----

bool zqwxDialog::MixIn(zqwxDialog *other) {
  if (!other) return true;
  zqwxApp::TODO_ForAFutureVersion(L"Allow different styles of zqwxDialog::MixIn (e.g. putting new controls on *bottom*)");
  // Room is made at the top: a client area of 300 by 200 and another dialog 50 high give 300 by
  // 250, with the old controls moved down by 50. The copies then keep the positions they had in
  // the other dialog.
  int h = other->GetClientSize().GetHeight();
  wxSize own = GetClientSize();
  SetClientSize(own.GetWidth(), own.GetHeight() + h);
  // The copies made below must not move with the old controls.
  wxWindowList old = GetChildren();
  for (wxWindow *child : old) child->Move(child->GetPosition() + wxPoint(0, h));

  for (wxWindow *child : other->GetChildren()) {
    wxPoint pos = child->GetPosition();
    wxSize size = child->GetSize();
    int newId = GetFirstAvailableId();
    wxValidator *validator = child->GetValidator();
    // wx clones the validator passed to a control, so the copy does not depend on the other
    // dialog's after that dialog is deleted.
    const wxValidator &valid = validator ? *validator : wxDefaultValidator;
    wxString name = child->GetName();
    wxWindow *copy = nullptr;
    if (auto *text = dynamic_cast<wxTextCtrl *>(child))
      copy = new wxTextCtrl(this, newId, text->GetValue(), pos, size, 0, valid, name);
    else if (auto *label = dynamic_cast<wxStaticText *>(child))
      copy = new wxStaticText(this, newId, label->GetLabel(), pos, size, 0, name);
    else if (auto *box = dynamic_cast<wxStaticBox *>(child))
      copy = new wxStaticBox(this, newId, box->GetLabel(), pos, size, 0, name);
    else if (auto *button = dynamic_cast<wxButton *>(child))
      copy = new wxButton(this, newId, button->GetLabel(), pos, size, 0, valid, name);
    // Only a copy gets a pair: the id of a child left out would otherwise map
    // to the id that the next copy is given, and finding it would find that.
    if (!copy) continue;
    m_mixInMap.AddId(child->GetId(), newId);
    zqwxApp::TODO_ForAFutureVersion(L"Retain style in *all* windows and add wxWindow::GetStyle()");
  }
  return true;
}

bool zqwxDialog::MixIn(const wxString &resourceName) {
  // The loaded dialog serves only as a pattern. MixIn makes new controls and takes none of its
  // windows, so it can be deleted at once.
  auto *other = new zqwxDialog;
  bool loaded = other->LoadDialog(nullptr, resourceName, false);
  if (loaded) MixIn(other);
  delete other;
  return loaded;
}

// ---- Nested sizers ----

wxSizer *zqwxDialog::GetSubsizer(wxSizer *sizer, int index) {
  if (!sizer || index < 0) return nullptr;
  for (wxSizerItem *item : sizer->GetChildren()) {
    if (!item->IsSizer()) continue;
    // Only items that are sizers count. Among a window, sizer A, a spacer and sizer B, index 1
    // gives B.
    if (index-- == 0) return item->GetSizer();
  }
  return nullptr;
}

wxSizer *zqwxDialog::GetSubsizer(wxSizer *sizer, const wxString &path) {
  // Each step is an index within the sizer reached so far: "1.0" is the first subsizer of the
  // second one. Empty steps are returned too, so "1..0" fails at the number check instead of being
  // read as "1.0".
  wxStringTokenizer steps(path, ".", wxTOKEN_RET_EMPTY_ALL);
  if (!steps.HasMoreTokens()) return nullptr;
  while (sizer && steps.HasMoreTokens()) {
    long index;
    // The upper bound matters where long is wider than int: a larger number would change in the
    // cast and could pick a wrong sizer.
    if (!steps.GetNextToken().ToLong(&index) || index < 0 || index > INT_MAX) return nullptr;
    sizer = GetSubsizer(sizer, static_cast<int>(index));
  }
  return sizer;
}

wxSizer *zqwxDialog::GetSubsizer(const wxString &path) { return GetSubsizer(GetSizer(), path); }

wxSizer *zqwxDialog::GetSubsizer(wxPanel *panel, const wxString &path) {
  // The path starts at the panel's own sizer, not the dialog's; a null panel or one without a
  // sizer gives null.
  return panel ? GetSubsizer(panel->GetSizer(), path) : nullptr;
}
