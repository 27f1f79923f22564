// Drawing windows of the window layer: the windows the application paints
// itself, the drawing context each drawing call uses, and the counter that
// suspends the painting of every drawing window.
#pragma once

#include "framework/zqwxApp.h"
#include "framework/zqwxChordingTextCtrl.h"
#include "framework/zqwxXVT.h"

#include <wx/window.h>

class wxBitmap;
class wxDC;
class wxFont;
class wxPen;

// Whether a window whose font is from would change on taking to: false when
// both name one font by their description, underline and strike-through.
// The toolkit's own comparison measures both fonts on a fresh screen context
// whenever their point sizes agree; the document windows set their fonts
// often enough for that to be most of a document's font set-up.
bool zqwxXVTFontChanges(const wxFont &from, const wxFont &to);

// A drawing window (kinds 2 and 7). Its input and paint events reach the
// handler as s_event records; the drawing calls of the window layer keep
// their state here.
class zqwxXVTdwin : public wxWindow {
 public:
  zqwxXVTdwin();
  zqwxXVTdwin(wxWindow *parent, int id, EVENT_HANDLER handler, const wxPoint &pos, const wxSize &size,
              long style, const wxString &name);
  ~zqwxXVTdwin() override;

  // While another window paints, its paint context takes the font as well:
  // the application sets a window's font just before it draws with it. The
  // font is kept for drawing only; the widget's style stays as it is.
  bool SetFont(const wxFont &font) override;

  // Takes ownership of bitmap (null for none), deleting the previous one,
  // and repaints the whole window.
  void SetBackgroundBitmap(wxBitmap *bitmap);
  wxBitmap *GetBackgroundBitmap() const { return m_backgroundBitmap; }

  // The chord handler's mode (ZQWX_CHORD_); 0 switches chord entry off.
  void SetKeyMode(int mode) { m_chords.mode = mode; }
  zqwxKeyChordHandler &ChordHandler() { return m_chords; }

  // Gives dc the window's font, drawing mode and current pen.
  void SetupDC(wxDC &dc);

  // The counter that stops every drawing window from painting; Resume never
  // takes it below 0. Neither repaints.
  static void SuspendUpdates();
  static void ResumeUpdates();

  EVENT_HANDLER GetHandler() const { return m_handler; }

  void OnChar(wxKeyEvent &event);
  void OnKeyDown(wxKeyEvent &event);
  void OnKeyUp(wxKeyEvent &event);
  void OnPaint(wxPaintEvent &event);
  void OnLeftDown(wxMouseEvent &event);
  void OnLeftUp(wxMouseEvent &event);
  void OnLeftDClick(wxMouseEvent &event);
  void OnMotion(wxMouseEvent &event);
  void OnSize(wxSizeEvent &event);
  void OnActivate(wxActivateEvent &event);
  void OnSetFocus(wxFocusEvent &event);
  void OnScroll(wxScrollWinEvent &event);
  void OnMouseWheel(wxMouseEvent &event);

  // One paint into dc, whose update area is box: the background, then
  // XVT_EV_UPDATE to the handler, with dc as the paint context throughout.
  // OnPaint calls it with the window's paint context.
  void Paint(wxDC &dc, const wxRect &box);

  // The drawing state that the drawing calls set and apply.
  PNT m_currentPos = {0, 0};        // current drawing position
  int m_drawMode = 5;               // the toolkit's raster operation; 5 is copy
  RCT m_clipRect = {0, 0, 0, 0};    // clipping rectangle, when m_clipSet
  bool m_clipSet = false;           // whether clipping is set
  wxPen *m_currentPen = nullptr;    // from the toolkit's pen list; not owned

 private:
  void Send(s_event &ev);
  void SendMouse(wxMouseEvent &event, EVENT_TYPE type);

  zqwxKeyChordHandler m_chords;           // six-key entry from the keyboard; off at first
  EVENT_HANDLER m_handler = nullptr;      // fixed at construction
  wxBitmap *m_backgroundBitmap = nullptr; // owned

  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTdwin);
};

// Nonzero while no drawing window paints.
extern unsigned zqwxXVTdwinUpdatesSuspended;

// The drawing context of one drawing call, made on the stack: the paint
// context while the window paints, a print window's printer context, or a
// client context of its own, which it deletes.
class xvtDrawingContextFactory {
 public:
  explicit xvtDrawingContextFactory(wxWindow *window);
  ~xvtDrawingContextFactory();
  xvtDrawingContextFactory(const xvtDrawingContextFactory &) = delete;
  xvtDrawingContextFactory &operator=(const xvtDrawingContextFactory &) = delete;

  // The context to draw with, prepared for a drawing window on every call;
  // null for a null window or a print window without a printer context.
  wxDC *GetDC();

  // The window being painted and its paint context; both null outside painting.
  static void BeginPaint(wxWindow *window, wxDC *paintDC);
  static void EndPaint();
  static wxWindow *m_PaintingWindow;
  static wxDC *m_PaintingDC;

 private:
  wxWindow *m_window;       // the window drawn into
  wxDC *m_dc = nullptr;     // chosen on the first GetDC
  bool m_owned = false;     // m_dc was made here
};

// Holds the painting globals for one paint; they are cleared however the
// paint ends, also when the handler throws.
class xvtDrawingContextFactoryPaintLock {
 public:
  xvtDrawingContextFactoryPaintLock(wxWindow *window, wxDC *paintDC) {
    xvtDrawingContextFactory::BeginPaint(window, paintDC);
  }
  ~xvtDrawingContextFactoryPaintLock() { xvtDrawingContextFactory::EndPaint(); }
  xvtDrawingContextFactoryPaintLock(const xvtDrawingContextFactoryPaintLock &) = delete;
  xvtDrawingContextFactoryPaintLock &operator=(const xvtDrawingContextFactoryPaintLock &) = delete;
};
