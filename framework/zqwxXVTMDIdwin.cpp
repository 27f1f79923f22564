// Document windows.
#include "framework/zqwxXVTMDIdwin.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTdwin.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <cstring>
#include <vector>

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTMDIdwin, wxFrame)

wxBEGIN_EVENT_TABLE(zqwxXVTMDIdwin, wxFrame)
  EVT_SIZE(zqwxXVTMDIdwin::OnSize)
  EVT_SIZING(zqwxXVTMDIdwin::OnSizing)
  EVT_CLOSE(zqwxXVTMDIdwin::OnClose)
  EVT_ACTIVATE(zqwxXVTMDIdwin::OnActivate)
wxEND_EVENT_TABLE()

bool zqwxXVTMDIdwin::ms_unseen = false;


zqwxXVTMDIdwin::zqwxXVTMDIdwin() { SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)); }

zqwxXVTMDIdwin::zqwxXVTMDIdwin(zqwxXVTTaskWin *parent, int id, const wxString &title, EVENT_HANDLER handler,
                               const wxPoint &pos, const wxSize &size, long style, const wxString &name)
    : wxFrame(parent, id, title, pos, size, style, name), m_handler(handler) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  if (!ms_unseen)
    if (wxMenuBar *bar = zqwxXVTApp::LoadMenuBarForTaskWin()) {
      SetMenuBar(bar);
      const std::vector<wxAcceleratorEntry> &extras = zqwxXVTApp::ExtraShortcuts();
      if (!extras.empty())
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(extras.size()), extras.data()));
    }
  if (parent) parent->ShowMenuFrame(false);
}

// The last document frame to go shows the task frame, so that its menus stay
// reachable; not while the program tears the task window down, nor in a run
// that shows no window.
zqwxXVTMDIdwin::~zqwxXVTMDIdwin() {
  if (ms_unseen) return;
  auto *task = dynamic_cast<zqwxXVTTaskWin *>(GetParent());
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (!task || !app || app->m_taskWin != task || task->IsBeingDeleted() || wxPendingDelete.Member(task)) return;
  for (wxWindow *w : wxTopLevelWindows) {
    if (w == this) continue;
    auto *doc = dynamic_cast<zqwxXVTMDIdwin *>(w);
    if (doc && !doc->IsBeingDeleted() && !wxPendingDelete.Member(doc)) return;
  }
  task->ShowMenuFrame(true);
}

bool zqwxXVTMDIdwin::SetFont(const wxFont &font) {
  if (xvtDrawingContextFactory::m_PaintingDC) xvtDrawingContextFactory::m_PaintingDC->SetFont(font);
  if (!zqwxXVTFontChanges(m_font, font)) return false;
  // Restyling the frame would restyle its bars and every window in it.
  m_font = font;
  m_hasFont = font.IsOk();
  return true;
}

void zqwxXVTMDIdwin::Send(s_event &ev) {
  if (m_handler) m_handler(this, &ev);
}

void zqwxXVTMDIdwin::OnSize(wxSizeEvent &event) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_SIZE;
  ev.v.size.height = static_cast<int16_t>(event.GetSize().GetHeight());
  ev.v.size.width = static_cast<int16_t>(event.GetSize().GetWidth());
  Send(ev);
}

void HideCaret(wxWindow *window) {
  if (!window) return;
  // Shows and hides of a caret nest; hide until it is really hidden.
  if (wxCaret *caret = window->GetCaret())
    while (caret->IsVisible()) caret->Hide();
  for (wxWindow *child : window->GetChildren()) HideCaret(child);
}

// The carets come back where the application places them after the resize.
void zqwxXVTMDIdwin::OnSizing(wxSizeEvent &event) {
  HideCaret(this);
  event.Skip();
}

void zqwxXVTMDIdwin::OnClose(wxCloseEvent &event) {
  // The application decides whether the window goes (xvt_vobj_destroy).
  if (event.CanVeto()) event.Veto();
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_CLOSE;
  Send(ev);
}

void zqwxXVTMDIdwin::OnActivate(wxActivateEvent &event) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_FOCUS;
  ev.v.active = event.GetActive();
  Send(ev);
  event.Skip();   // wx gives the focus back to the child that had it
}
