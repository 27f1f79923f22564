// Six-key braille entry from the keyboard: the chord handler, which turns six
// dot keys pressed together into one braille character, and the text control
// that types with one.
#pragma once

#include <wx/event.h>

#include "framework/zqwxBrailleEncoder.h"
#include "framework/zqwxTextCtrl.h"

class wxWindow;

// Chord entry modes.
enum {
  ZQWX_CHORD_OFF = 0,        // keys type normally
  ZQWX_CHORD_SHIFTED = 1,    // chords only while Shift is held
  ZQWX_CHORD_UNSHIFTED = 2,  // chords only while Shift is not held
};

// One per window that takes chords. The table of dot keys and the state of
// the keyboard (which keys are held) are shared by every handler of the
// process, as the keyboard is.
class zqwxKeyChordHandler {
 public:
  // On the first construction in the process the dot keys become "fdsjkl".
  zqwxKeyChordHandler();

  // The six dot keys, dot 1 first, for every handler. False, keeping the old
  // keys, unless there are six different keys that QWERTYToVK knows.
  static bool AssignKeys(const wxString &keys);
  // The wx key code of a dot-key character: a letter's capital, or one of
  // ' , . / ; [ \ ] itself; 0 for anything else.
  static int QWERTYToVK(wxChar character);
  // The reverse: a capital gives its lower case; 0 for a code of no dot key.
  static wxChar VKToQWERTY(int code);

  // True when chord entry used the event up (the caller then drops it).
  bool HandleKeyDownEvent(wxWindow *window, wxKeyEvent &event);
  bool HandleKeyUpEvent(wxWindow *window, wxKeyEvent &event);

  // Types character into window: a text control takes it as typed, any
  // other window gets a character event.
  void SendCharEvent(wxWindow *window, wchar_t character);
  void SendCharEventToTextCtrl(wxTextCtrl *control, wchar_t character);

  // When the machine started, in seconds since the epoch with microseconds;
  // 0 when the clocks cannot be read.
  static double UpTime();

  bool sending = false;            // set while this handler types into a text control
  int mode = ZQWX_CHORD_UNSHIFTED; // a ZQWX_CHORD_ mode
  int chordBits = 0;               // key values pressed since the last character, or-ed
  int heldBits = 0;                // key values of the chord keys still held
  int dotMask = 0x3F0;             // the dot bits of a key value
  zqwxBrailleEncoder encoder;      // dot pattern to character

 private:
  static void InitializeModule();
};

// A text control that types braille from six keys. It types what is typed
// (mode 0) until its owner sets the mode that its purpose asks for: a field
// for codes or print must never take its letters as chords.
class zqwxChordingTextCtrl : public zqwxTextCtrl {
 public:
  zqwxChordingTextCtrl() { m_chords.mode = ZQWX_CHORD_OFF; }
  zqwxChordingTextCtrl(wxWindow *parent, wxWindowID id, const wxString &value = wxEmptyString,
                       const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                       long style = 0, const wxValidator &validator = wxDefaultValidator,
                       const wxString &name = wxTextCtrlNameStr)
      : zqwxTextCtrl(parent, id, value, pos, size, style, validator, name) {
    m_chords.mode = ZQWX_CHORD_OFF;
  }
  zqwxChordingTextCtrl(wxTextCtrl *existing, long style) : zqwxTextCtrl(existing, style) {
    m_chords.mode = ZQWX_CHORD_OFF;
  }

  // mode is a ZQWX_CHORD_ value; keys, when not null, become the dot keys of
  // every handler in the process (see AssignKeys).
  void SetKeyMode(int mode, const wxChar *keys = nullptr);

  zqwxKeyChordHandler &ChordHandler() { return m_chords; }

 private:
  void OnKeyDown(wxKeyEvent &event);
  void OnKeyUp(wxKeyEvent &event);

  zqwxKeyChordHandler m_chords;

  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxChordingTextCtrl);
};
