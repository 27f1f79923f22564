// Six-key braille entry: the chord handler and the chording text control.
#include "framework/zqwxChordingTextCtrl.h"

#include <wx/window.h>

#include <ctime>

#include "framework/zqwxApp.h"
#include "framework/zqwxXVT.h"

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxChordingTextCtrl, zqwxTextCtrl)

wxBEGIN_EVENT_TABLE(zqwxChordingTextCtrl, zqwxTextCtrl)
  EVT_KEY_DOWN(zqwxChordingTextCtrl::OnKeyDown)
  EVT_KEY_UP(zqwxChordingTextCtrl::OnKeyUp)
wxEND_EVENT_TABLE()

namespace {

// Key values: 0 an ordinary key; 4 a letter that is no dot key; for dot n,
// (0x10 << (n - 1)) | 4. The 4 marks every key that takes part in chords.
const int kChordKey = 4;
const int kChordKeyBits = 0x0E;
const int kKeyCodes = 512;  // codes from here on share entry 0

// The keyboard is one for the whole process, and so is its state.
int key_state[kKeyCodes];
bool key_down[kKeyCodes];
int key_down_count = 0;
bool shift_down_alone = false;  // Shift went down alone and nothing followed
bool bModuleInitialized = false;

int TableIndex(const wxKeyEvent &event) {
  int code = event.GetKeyCode();
  return code >= 0 && code < kKeyCodes ? code : 0;
}

bool IsPunctuationKey(int c) {
  switch (c) {
    case '\'': case ',': case '.': case '/': case ';': case '[': case '\\': case ']': return true;
    default: return false;
  }
}

}  // namespace

zqwxKeyChordHandler::zqwxKeyChordHandler() {
  if (!bModuleInitialized) InitializeModule();
}

void zqwxKeyChordHandler::InitializeModule() {
  bModuleInitialized = true;
  AssignKeys("fdsjkl");
}

int zqwxKeyChordHandler::QWERTYToVK(wxChar c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') return c;
  return IsPunctuationKey(c) ? c : 0;
}

wxChar zqwxKeyChordHandler::VKToQWERTY(int code) {
  if (code >= 'A' && code <= 'Z') return static_cast<wxChar>(code - 'A' + 'a');
  if (code >= 'a' && code <= 'z') return static_cast<wxChar>(code);
  return IsPunctuationKey(code) ? static_cast<wxChar>(code) : 0;
}

bool zqwxKeyChordHandler::AssignKeys(const wxString &keys) {
  if (keys.length() != 6) return false;
  int codes[6];
  for (int n = 0; n < 6; ++n) {
    codes[n] = QWERTYToVK(static_cast<wxChar>(keys[n].GetValue()));
    if (codes[n] == 0) return false;
    for (int k = 0; k < n; ++k)
      if (codes[k] == codes[n]) return false;
  }
  for (int &v : key_state) v = 0;
  for (int c = 'A'; c <= 'Z'; ++c) key_state[c] = kChordKey;
  for (int n = 0; n < 6; ++n) key_state[codes[n]] = (0x10 << n) | kChordKey;
  return true;
}

bool zqwxKeyChordHandler::HandleKeyDownEvent(wxWindow *window, wxKeyEvent &event) {
  if (sending) return false;
  int code = TableIndex(event);
  if (!key_down[code]) {
    shift_down_alone = code == WXK_SHIFT && key_down_count == 0;
    key_down[code] = true;
    ++key_down_count;
  }
  if (code == WXK_SPACE) {
    // The space bar types the chord at once; its release types it again.
    if (!(chordBits & dotMask)) return false;
    SendCharEvent(window, encoder.encode(static_cast<unsigned char>((chordBits & dotMask) >> 4)));
    return true;
  }
  int value = key_state[code];
  if ((value & kChordKeyBits) != kChordKey) return false;
  if (zqwxXVTCommandDown(event) || zqwxXVTOptionDown(event)) return false;
  if (event.ShiftDown() ? mode != ZQWX_CHORD_SHIFTED : mode != ZQWX_CHORD_UNSHIFTED) return false;
  // A letter that is no dot key is swallowed: it would type into the braille.
  chordBits |= value;
  heldBits |= value;
  return true;
}

bool zqwxKeyChordHandler::HandleKeyUpEvent(wxWindow *window, wxKeyEvent &event) {
  int code = TableIndex(event);
  if (key_down[code]) {
    key_down[code] = false;
    if (key_down_count > 0) --key_down_count;
    if (code == WXK_SHIFT && key_down_count == 0 && shift_down_alone) {
      shift_down_alone = false;
      wxNotifyEvent released(zqwxEVT_SHIFT_RELEASE, 0);
      released.SetEventObject(window);
      window->GetEventHandler()->ProcessEvent(released);
      return false;
    }
  }
  if (code == WXK_SHIFT) shift_down_alone = false;
  int value = key_state[code];
  if ((value & kChordKeyBits) != kChordKey) return false;
  if (!(value & dotMask) || !(chordBits & dotMask)) return true;
  heldBits &= ~value;
  if (heldBits & dotMask) return true;
  // The chord is every dot key pressed since the last character, also those
  // released while others were still held.
  SendCharEvent(window, encoder.encode(static_cast<unsigned char>((chordBits & dotMask) >> 4)));
  chordBits = 0;
  return false;
}

void zqwxKeyChordHandler::SendCharEvent(wxWindow *window, wchar_t character) {
  if (!window) return;
  if (wxTextCtrl *text = dynamic_cast<wxTextCtrl *>(window)) {
    SendCharEventToTextCtrl(text, character);
    return;
  }
  wxKeyEvent ch(wxEVT_CHAR);
  ch.m_keyCode = static_cast<int>(character);
  ch.m_uniChar = character;
  ch.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(ch);
}

// GTK offers no way to hand a character to a text view as if it were typed;
// WriteText does what typing does (replaces the selection at the caret and
// notifies the change), and a read-only control takes no typing.
void zqwxKeyChordHandler::SendCharEventToTextCtrl(wxTextCtrl *control, wchar_t character) {
  if (!control || !control->IsEditable()) return;
  sending = true;
  control->WriteText(wxString(character));
  sending = false;
}

double zqwxKeyChordHandler::UpTime() {
  timespec now, since;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || clock_gettime(CLOCK_BOOTTIME, &since) != 0) return 0;
  long long us = (now.tv_sec - since.tv_sec) * 1000000LL + (now.tv_nsec - since.tv_nsec) / 1000;
  return static_cast<double>(us) / 1e6;
}

void zqwxChordingTextCtrl::SetKeyMode(int mode, const wxChar *keys) {
  m_chords.mode = mode;
  if (keys) zqwxKeyChordHandler::AssignKeys(keys);
}

void zqwxChordingTextCtrl::OnKeyDown(wxKeyEvent &event) {
  if (!m_chords.HandleKeyDownEvent(this, event)) event.Skip();
}

void zqwxChordingTextCtrl::OnKeyUp(wxKeyEvent &event) {
  if (!m_chords.HandleKeyUpEvent(this, event)) event.Skip();
}
