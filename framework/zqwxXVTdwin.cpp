// Drawing windows, their painting and the drawing context factory.
#include "framework/zqwxXVTdwin.h"

#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTPPWin.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcprint.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <cstring>

unsigned zqwxXVTdwinUpdatesSuspended = 0;
wxWindow *xvtDrawingContextFactory::m_PaintingWindow = nullptr;
wxDC *xvtDrawingContextFactory::m_PaintingDC = nullptr;

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTdwin, wxWindow)

wxBEGIN_EVENT_TABLE(zqwxXVTdwin, wxWindow)
  EVT_CHAR(zqwxXVTdwin::OnChar)
  EVT_KEY_DOWN(zqwxXVTdwin::OnKeyDown)
  EVT_KEY_UP(zqwxXVTdwin::OnKeyUp)
  EVT_PAINT(zqwxXVTdwin::OnPaint)
  EVT_LEFT_DOWN(zqwxXVTdwin::OnLeftDown)
  EVT_LEFT_UP(zqwxXVTdwin::OnLeftUp)
  EVT_LEFT_DCLICK(zqwxXVTdwin::OnLeftDClick)
  EVT_MOTION(zqwxXVTdwin::OnMotion)
  EVT_SIZE(zqwxXVTdwin::OnSize)
  EVT_ACTIVATE(zqwxXVTdwin::OnActivate)
  EVT_SET_FOCUS(zqwxXVTdwin::OnSetFocus)
  EVT_SCROLLWIN_TOP(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_BOTTOM(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_LINEUP(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_LINEDOWN(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_PAGEUP(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_PAGEDOWN(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_THUMBTRACK(zqwxXVTdwin::OnScroll)
  EVT_SCROLLWIN_THUMBRELEASE(zqwxXVTdwin::OnScroll)
  EVT_MOUSEWHEEL(zqwxXVTdwin::OnMouseWheel)
wxEND_EVENT_TABLE()

zqwxXVTdwin::zqwxXVTdwin() = default;

zqwxXVTdwin::zqwxXVTdwin(wxWindow *parent, int id, EVENT_HANDLER handler, const wxPoint &pos,
                         const wxSize &size, long style, const wxString &name)
    : wxWindow(parent, id, pos, size, style, name), m_handler(handler) {
  // Until its owner says otherwise, a drawing window types what is typed.
  m_chords.mode = ZQWX_CHORD_OFF;
}

zqwxXVTdwin::~zqwxXVTdwin() {
  delete m_backgroundBitmap;
  // A window destroyed inside its own paint must not leave the globals
  // pointing at it.
  if (xvtDrawingContextFactory::m_PaintingWindow == this) xvtDrawingContextFactory::EndPaint();
}

bool zqwxXVTFontChanges(const wxFont &from, const wxFont &to) {
  if (from.IsSameAs(to)) return false;
  if (!from.IsOk() || !to.IsOk()) return from.IsOk() != to.IsOk();
  return from.GetUnderlined() != to.GetUnderlined() || from.GetStrikethrough() != to.GetStrikethrough() ||
         from.GetNativeFontInfoDesc() != to.GetNativeFontInfoDesc();
}

bool zqwxXVTdwin::SetFont(const wxFont &font) {
  if (xvtDrawingContextFactory::m_PaintingDC) xvtDrawingContextFactory::m_PaintingDC->SetFont(font);
  if (!zqwxXVTFontChanges(m_font, font)) return false;
  // The font is the drawing's, given to every context it draws on. Handed
  // to the toolkit it would restyle the widget, which queues a new size
  // allocation and a paint: set from inside a paint, the window would never
  // come to rest.
  m_font = font;
  m_hasFont = font.IsOk();
  return true;
}

void zqwxXVTdwin::SetBackgroundBitmap(wxBitmap *bitmap) {
  SetBackgroundStyle(bitmap ? wxBG_STYLE_PAINT : wxBG_STYLE_SYSTEM);
  if (bitmap != m_backgroundBitmap) delete m_backgroundBitmap;
  m_backgroundBitmap = bitmap;
  Refresh(true);
}

void zqwxXVTdwin::SetupDC(wxDC &dc) {
  dc.SetFont(GetFont());
  // Raster operations are the toolkit's codes 0 (clear) to 15 (set); a mode
  // outside them draws as copy rather than as an undefined operation.
  int mode = m_drawMode >= wxCLEAR && m_drawMode <= wxSET ? m_drawMode : wxCOPY;
  dc.SetLogicalFunction(static_cast<wxRasterOperationMode>(mode));
  if (m_currentPen) dc.SetPen(*m_currentPen);
}

void zqwxXVTdwin::SuspendUpdates() { zqwxXVTdwinUpdatesSuspended++; }

void zqwxXVTdwin::ResumeUpdates() {
  if (zqwxXVTdwinUpdatesSuspended > 0) zqwxXVTdwinUpdatesSuspended--;
}

void zqwxXVTdwin::Send(s_event &ev) {
  if (m_handler) m_handler(this, &ev);
}

void zqwxXVTdwin::OnChar(wxKeyEvent &event) {
  s_event ev;
  if (!m_handler || zqwxXVTTranslateChar(event, &ev) == ZQ_CHAR_PASS_ON) {
    event.Skip();
    return;
  }
  m_handler(this, &ev);
}

// A key that chord entry does not use goes on to wx, which then sends its
// character event.
void zqwxXVTdwin::OnKeyDown(wxKeyEvent &event) {
  if (!m_chords.HandleKeyDownEvent(this, event)) event.Skip();
}

void zqwxXVTdwin::OnKeyUp(wxKeyEvent &event) {
  if (!m_chords.HandleKeyUpEvent(this, event)) event.Skip();
}

void zqwxXVTdwin::OnPaint(wxPaintEvent &) {
  if (zqwxXVTdwinUpdatesSuspended != 0) return;
  wxPaintDC dc(this);
  Paint(dc, GetUpdateRegion().GetBox());
}

void zqwxXVTdwin::Paint(wxDC &dc, const wxRect &box) {
  xvtDrawingContextFactoryPaintLock lock(this, &dc);
  if (m_backgroundBitmap && m_backgroundBitmap->IsOk()) dc.DrawBitmap(*m_backgroundBitmap, 0, 0, false);
  else dc.Clear();
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_UPDATE;
  ev.v.update.rct.left = box.x;
  ev.v.update.rct.top = box.y;
  ev.v.update.rct.right = box.x + box.width - 1;
  ev.v.update.rct.bottom = box.y + box.height - 1;
  Send(ev);
}

void zqwxXVTdwin::SendMouse(wxMouseEvent &event, EVENT_TYPE type) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = type;
  ev.v.mouse.where.h = event.GetX();
  ev.v.mouse.where.v = event.GetY();
  Send(ev);
}

void zqwxXVTdwin::OnLeftDown(wxMouseEvent &event) { SendMouse(event, XVT_EV_MOUSE_DOWN); }
void zqwxXVTdwin::OnLeftUp(wxMouseEvent &event) { SendMouse(event, XVT_EV_MOUSE_UP); }
void zqwxXVTdwin::OnLeftDClick(wxMouseEvent &event) { SendMouse(event, XVT_EV_MOUSE_DBL); }
void zqwxXVTdwin::OnMotion(wxMouseEvent &event) { SendMouse(event, XVT_EV_MOUSE_MOVE); }

void zqwxXVTdwin::OnSize(wxSizeEvent &event) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_SIZE;
  ev.v.size.height = static_cast<int16_t>(event.GetSize().GetHeight());
  ev.v.size.width = static_cast<int16_t>(event.GetSize().GetWidth());
  Send(ev);
  // A window with a sizer lays out its children in wx's own size handler:
  // the drawing window inside a scroll window grows with it.
  event.Skip();
}

void zqwxXVTdwin::OnActivate(wxActivateEvent &event) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_FOCUS;
  ev.v.active = event.GetActive();
  Send(ev);
}

// GTK sends activation to top-level windows only; the focus is what a
// drawing window itself receives.
void zqwxXVTdwin::OnSetFocus(wxFocusEvent &event) {
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_FOCUS;
  ev.v.active = 1;
  Send(ev);
  event.Skip();
}

void zqwxXVTdwin::OnScroll(wxScrollWinEvent &event) {
  s_event ev;
  zqwxXVTTranslateScroll(event, &ev);
  Send(ev);
}

void zqwxXVTdwin::OnMouseWheel(wxMouseEvent &event) { zqwxXVTDeliverWheel(m_handler, this, event); }

// ---- Drawing context factory ----

xvtDrawingContextFactory::xvtDrawingContextFactory(wxWindow *window) : m_window(window) {}

xvtDrawingContextFactory::~xvtDrawingContextFactory() {
  if (m_owned) delete m_dc;
}

void xvtDrawingContextFactory::BeginPaint(wxWindow *window, wxDC *paintDC) {
  m_PaintingWindow = window;
  m_PaintingDC = paintDC;
}

void xvtDrawingContextFactory::EndPaint() {
  m_PaintingWindow = nullptr;
  m_PaintingDC = nullptr;
}

wxDC *xvtDrawingContextFactory::GetDC() {
  if (!m_window) return nullptr;
  if (!m_dc) {
    if (auto *print = dynamic_cast<zqwxXVTPPWin *>(m_window)) {
      m_dc = print->m_printerDC;
    } else if (m_window == m_PaintingWindow && m_PaintingDC) {
      m_dc = m_PaintingDC;
    } else if (!zqwxXVTScreenDrawn()) {
      return nullptr;   // even a context's creation reads the font configuration
    } else {
      m_dc = new wxClientDC(m_window);
      m_owned = true;
    }
  }
  // The application changes a window's font, mode and pen between drawing
  // calls on one factory, so the context is prepared every time.
  if (m_dc)
    if (auto *dwin = dynamic_cast<zqwxXVTdwin *>(m_window)) dwin->SetupDC(*m_dc);
  return m_dc;
}
