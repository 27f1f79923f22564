// The Velloc typewriter's chords into the front document.
#include "documents/vrel.h"

#include <wx/event.h>
#include <wx/window.h>

#include "base/zorSettings.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorWindSpecs.h"
#include "embosser/zqemb_driver_ebt.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxVelloc.h"

zqwxVelloc *velloc = nullptr;

namespace {

const unsigned kEnterKey = 128;

// On the main thread: the front document's drawing window takes the
// character as a typed key; without a document it is dropped.
void TypeIntoFrontDocument(wchar_t character) {
  zorWindSpecs *front = zorTopWindow();
  wxWindow *window = front ? front->m_DrawingWindow : nullptr;
  if (!window) return;
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = static_cast<int>(character);
  key.m_uniChar = character;
  key.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(key);
}

}  // namespace

void vrelStartup(zqwxFTDI *access) {
  if (velloc) return;
  velloc = new zqwxVelloc(PostVellocChord, nullptr, static_cast<uint32_t>(gVellocId), gVellocLog, access);
  Emb_SetGlobalEBTConnection(velloc);
}

void vrelShutdown() {
  if (!velloc) return;
  velloc->Stop();
  Emb_SetGlobalEBTConnection(nullptr);
  delete velloc;
  velloc = nullptr;
}

bool zorIsVellocConnected() { return velloc && velloc->Handle() != nullptr; }

void PostVellocChord(void *, unsigned kind, uint8_t, unsigned character, unsigned keyData, const uint8_t *) {
  if (kind != VELLOC_KEY) return;
  if (character == 0 && keyData == kEnterKey) character = 10;
  if (character == 0) return;
  zqwxApp *app = zqwxApp::GetApp();
  if (!app) return;
  const wchar_t typed = static_cast<wchar_t>(character);
  app->CallAfter([typed] { TypeIntoFrontDocument(typed); });
}
