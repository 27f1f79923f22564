// The codes text control: a chording text control that strokes a rounded
// box around its text, and the window-layer lookup of the main window.
#pragma once

#include <wx/gdicmn.h>

#include "framework/zqwxChordingTextCtrl.h"

typedef struct _cairo cairo_t;
typedef struct _GtkWidget GtkWidget;

class wxWindow;

// Registered with zqwxTextCtrl as its wx base, not the chording control: a
// loop that switches chord entry on for every chording control of a dialog
// leaves codes fields out.
class zqwxCodesTextCtrl : public zqwxChordingTextCtrl {
 public:
  zqwxCodesTextCtrl() {}

  // Draws the box around the text from now on; once (later calls do nothing).
  void InstallPlatformHooks();
  bool HooksInstalled() const { return m_textView != nullptr; }

  // The box: radius 5, the system's button-text colour, the default line
  // width, around r.
  static void DrawRoundedRect(const wxRect &r, cairo_t *cr);

 private:
  GtkWidget *m_textView = nullptr;  // the text view that draws the box; owned by the control

  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxCodesTextCtrl);
};

// The program's active top-level window; null while none is active.
wxWindow *zqwxCocoaFindMainWindow();
