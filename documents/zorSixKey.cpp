// Six-key entry modes.
#include "documents/zorSixKey.h"

#include "docdata/zorWindSpecs.h"
#include "framework/zqwxChordingTextCtrl.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTdwin.h"

#include <cwchar>

#include <wx/window.h>

namespace {

int ModeOf(const zorWindSpecs *doc) {
  if (doc->m_SixKeyEntry) return ZQWX_CHORD_UNSHIFTED;
  return doc->m_Kind == ZOR_WDT_BRAILLE ? ZQWX_CHORD_SHIFTED : ZQWX_CHORD_OFF;
}

// Fields may sit inside panels and notebook pages of the dialog.
void SetModeBelow(wxWindow *window, int mode) {
  for (wxWindow *child : window->GetChildren()) {
    if (auto *field = dynamic_cast<zqwxChordingTextCtrl *>(child)) field->SetKeyMode(mode, wxT(ZOR_SIX_KEYS));
    SetModeBelow(child, mode);
  }
}

}  // namespace

void zorSixKeySetMode(zorWindSpecs *doc) {
  if (!doc) return;
  if (auto *w = dynamic_cast<zqwxXVTdwin *>(doc->m_DrawingWindow)) w->SetKeyMode(ModeOf(doc));
}

void zorSixKeySetModeForControls(wxWindow *window, int mode) {
  if (window) SetModeBelow(window, mode);
}

void zorCheckControlFocusAndSetSixKey(wxWindow *window, zorWindSpecs *doc) {
  if (doc) zorSixKeySetModeForControls(window, ModeOf(doc));
  wxWindow *focus = xvt_scr_get_focus_vobj();
  if (doc && focus && xvt_vobj_get_type(focus) == WC_EDIT && doc->m_Kind == ZOR_WDT_BRAILLE)
    zorKeyHandlerSetMode(doc->m_SixKeyEntry ? ZOR_KH_UNSHIFTED : ZOR_KH_SHIFTED, ZOR_KH_ONE_KEY_ON,
                         ZOR_KH_SIX_KEY_OFF);
  else
    zorKeyHandlerSetMode(ZOR_KH_OFF, ZOR_KH_ONE_KEY_OFF, ZOR_KH_SIX_KEY_ON);
}

bool zorKeyHandlerGetKeys(wchar_t *out, size_t size) {
  if (!out || size == 0) return true;
  std::wcsncpy(out, L"" ZOR_SIX_KEYS, size - 1);
  out[size - 1] = L'\0';
  return true;
}

// The view preferences show the keys read-only, so nothing typed is lost here.
bool zorKeyHandlerSetKeys(const wchar_t *) { return true; }

void zorKeyHandlerSetMode(zorKeyHandlerMode, zorKeyHandlerOneKeyMode, zorKeyHandlerSixKeyMode) {}

void zorKeyHandlerInstall() {}

void zorKeyHandlerRemove() {}

void zorKeyHandlerSetEscapeFocus(wxWindow *, int) {}
