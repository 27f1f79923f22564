// Generic window calls of the window layer: geometry, data, parent, titles,
// visibility and attributes.
#include "framework/zqwxXVTWin.h"

#include "framework/zqwxApp.h"
#include "framework/zqwxDialog.h"
#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTdwin.h"
#include "framework/zqwxXVTText.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <cstring>

long gConfig = 0;
// The command line's prompt mode: read where a question would stop a
// script (0 ask, 1 go on, 2 stop).
static long gPromptMode = 0;
wxString gDebugFileName;

static bool IsScreen(wxWindow *window) { return window == NULL_WIN_MARKER; }
static bool IsWindow(wxWindow *window) { return window && window != NULL_WIN_MARKER; }

// The window kinds whose titles the layer reads and sets: text controls,
// dialogs, labels, radio buttons and document windows. Wide titles leave out
// radio buttons and, when read, document windows.
static bool TitleOf(wxWindow *window, bool wide, wxString *text) {
  if (auto *edit = dynamic_cast<wxTextCtrl *>(window)) *text = edit->GetValue();
  else if (auto *dialog = dynamic_cast<wxDialog *>(window)) *text = dialog->GetTitle();
  else if (auto *label = dynamic_cast<wxStaticText *>(window)) *text = label->GetLabel();
  else if (auto *radio = dynamic_cast<wxRadioButton *>(window); radio && !wide) *text = radio->GetLabel();
  else if (auto *doc = dynamic_cast<zqwxXVTMDIdwin *>(window); doc && !wide) *text = doc->GetTitle();
  else return false;
  return true;
}

static void SetTitleOf(wxWindow *window, bool wide, const wxString &text) {
  if (auto *edit = dynamic_cast<wxTextCtrl *>(window)) edit->SetValue(text);   // with its change notice
  else if (auto *dialog = dynamic_cast<wxDialog *>(window)) dialog->SetTitle(text);
  else if (auto *label = dynamic_cast<wxStaticText *>(window)) label->SetLabel(text);
  else if (auto *radio = dynamic_cast<wxRadioButton *>(window); radio && !wide) radio->SetLabel(text);
  else if (auto *doc = dynamic_cast<zqwxXVTMDIdwin *>(window)) doc->SetTitle(text);
}

// Hands picture to the window that keeps and paints it; false when the
// window has no place for one.
static bool SetBackgroundPicture(wxWindow *window, wxBitmap *picture) {
  if (auto *drawing = dynamic_cast<zqwxXVTdwin *>(window)) drawing->SetBackgroundBitmap(picture);
  else if (auto *dialog = dynamic_cast<zqwxDialog *>(window)) dialog->SetBackgroundBitmap(picture);
  else return false;
  return true;
}

RCT *xvt_vobj_get_client_rect(wxWindow *window, RCT *rct) {
  if (!rct) return rct;
  int w = 0, h = 0;
  if (IsScreen(window)) wxDisplaySize(&w, &h);
  else if (window) window->GetClientSize(&w, &h);
  else return rct;
  rct->left = 0;
  rct->top = 0;
  rct->right = w;
  rct->bottom = h;
  return rct;
}

RCT *xvt_vobj_get_outer_rect(wxWindow *window, RCT *rct) {
  if (!rct || !IsWindow(window)) return rct;
  wxPoint pos = window->GetPosition();
  wxSize size = window->GetSize();
  wxPoint origin = window->GetClientAreaOrigin();
  rct->left = pos.x - origin.x;
  rct->top = pos.y - origin.y;
  rct->right = pos.x + size.x - 1 + origin.x;
  rct->bottom = pos.y + size.y - 1 + origin.y;
  return rct;
}

void xvt_vobj_move(wxWindow *window, const RCT *rct) {
  if (!rct || !IsWindow(window)) return;
  wxSize border = window->GetWindowBorderSize();
  int title = 0;
  if (window->IsTopLevel()) {
    // GTK may not know the caption's height (-1): it counts 0 then.
    int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, window);
    title = (caption > 0 ? caption : 0) + 20;
  }
  window->SetSize(rct->left - border.x / 2, rct->top - title - border.y / 2, border.x + rct->right - rct->left,
                  border.y + title + rct->bottom - rct->top);
}

// Screen position of the client origin; 0, 0 for the screen and null.
static wxPoint ClientOrigin(wxWindow *window) {
  if (!IsWindow(window)) return wxPoint(0, 0);
  return window->ClientToScreen(wxPoint(0, 0));
}

void xvt_vobj_translate_points(wxWindow *from, wxWindow *to, PNT *points, int count) {
  if (!points || count < 1) return;
  wxPoint shift = ClientOrigin(from) - ClientOrigin(to);
  for (int i = 0; i < count; i++) {
    points[i].h += shift.x;
    points[i].v += shift.y;
  }
}

void get_absolute_position(wxWindow *window, int *x, int *y) {
  wxPoint origin = ClientOrigin(window);
  if (x) *x = origin.x;
  if (y) *y = origin.y;
}

long xvt_vobj_get_data(wxWindow *window) {
  if (!IsWindow(window)) return 0;
  return reinterpret_cast<long>(window->GetClientData());
}

void xvt_vobj_set_data(wxWindow *window, long data) {
  if (IsWindow(window)) window->SetClientData(reinterpret_cast<void *>(data));
}

wxWindow *xvt_vobj_get_parent(wxWindow *window) {
  if (!IsWindow(window)) return nullptr;
  wxWindow *parent = window->GetParent();
  return parent ? parent : NULL_WIN_MARKER;
}

char *xvt_vobj_get_title(wxWindow *window, char *buffer, int size) {
  if (!IsWindow(window) || !buffer || size <= 0) return nullptr;
  wxString text;
  if (!TitleOf(window, false, &text)) return nullptr;
  return zqwxXVTCopyNarrow(text, buffer, static_cast<size_t>(size));
}

wchar_t *xvt_vobj_get_title_unicode(wxWindow *window, wchar_t *buffer, int size) {
  if (!IsWindow(window) || !buffer || size < 0) return nullptr;
  wxString text;
  if (!TitleOf(window, true, &text)) return nullptr;
  size_t n = static_cast<size_t>(size) / sizeof(wchar_t);
  // As wcsncpy: at most n characters, the rest of the n zeros.
  wxString::const_iterator it = text.begin();
  for (size_t i = 0; i < n; i++) {
    if (it != text.end()) buffer[i] = static_cast<wchar_t>((*it++).GetValue());
    else buffer[i] = L'\0';
  }
  if (n > 0) buffer[n - 1] = L'\0';
  return buffer;
}

void xvt_vobj_set_title(wxWindow *window, const char *text) {
  if (IsWindow(window)) SetTitleOf(window, false, zqwxXVTFromNarrow(text));
}

void xvt_vobj_set_title_unicode(wxWindow *window, const wchar_t *text) {
  if (IsWindow(window)) SetTitleOf(window, true, zqwxXVTFromWide(text));
}

bool xvt_vobj_get_visible(wxWindow *window) { return IsWindow(window) && window->IsShown(); }

void xvt_vobj_set_visible(wxWindow *window, bool show) {
  if (IsWindow(window)) window->Show(show);
}

void xvt_vobj_set_enabled(wxWindow *window, bool enable) {
  if (IsWindow(window)) window->Enable(enable);
}

void xvt_vobj_raise(wxWindow *window) {
  if (IsWindow(window)) window->Raise();
}

// Each text is its own reminder, counted apart.
static void Reminder(const wchar_t *text) { zqwxApp::TODO_BeforeBeta(text); }

long xvt_vobj_get_attr(wxWindow *window, int attribute) {
  switch (attribute) {
    case ATTR_HAVE_COLOR: return wxColourDisplay() ? 1 : 0;
    case ATTR_SCREEN_HEIGHT:
    case ATTR_SCREEN_WIDTH: {
      int index = IsWindow(window) ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
      wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
      return attribute == ATTR_SCREEN_HEIGHT ? area.height : area.width;
    }
    case ATTR_QUOR_CARET_ASCENT: Reminder(L"ATTR_QUOR_CARET_ASCENT (get/set)"); return 0;
    case ATTR_QUOR_BASELINE_TO_BOTTOM: Reminder(L"ATTR_QUOR_BASELINE_TO_BOTTOM (get/set)"); return 0;
    case ATTR_QUOR_CHAR_WIDTH: Reminder(L"ATTR_QUOR_CHAR_WIDTH (get/set)"); return 0;
    case ATTR_QUOR_SPLASH_SCREEN: Reminder(L"ATTR_QUOR_SPLASH_SCREEN (get/set)"); return 0;
    case ATTR_QUOR_PROMPT_MODE: return gPromptMode;
    case ATTR_QUOR_LANGUAGE: return zqwxApp::GetInterfaceLanguage();
    case ATTR_QUOR_CONFIG: return gConfig;
    default: return 0;
  }
}

void xvt_vobj_set_attr(wxWindow *window, int attribute, long value) {
  switch (attribute) {
    case ATTR_DEBUG_FILENAME: gDebugFileName = zqwxXVTFromNarrow(reinterpret_cast<const char *>(value)); break;
    case ATTR_QUOR_BACKGROUND_PICTURE: {
      auto *picture = reinterpret_cast<wxBitmap *>(value);
      if (!IsWindow(window)) {
        delete picture;   // owned from now on, and nothing would keep it
        break;
      }
      if (!SetBackgroundPicture(window, picture)) delete picture;
      window->Refresh();
      window->Update();
      break;
    }
    case ATTR_QUOR_CONFIG: gConfig = value; break;
    case ATTR_QUOR_PROMPT_MODE: gPromptMode = value; break;
    default: break;
  }
}
