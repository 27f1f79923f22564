// Six-key braille entry: the key mode of a document's drawing window and the
// key handler's entry points. Chords are recognised by the drawing windows
// and chording text controls themselves; the six keys are fixed.
#pragma once

#include <cstddef>

class wxWindow;
class zorWindSpecs;

// The six chord keys, dot 1 to dot 6.
#define ZOR_SIX_KEYS "fdsjkl"

// Arguments of zorKeyHandlerSetMode.
enum zorKeyHandlerMode { ZOR_KH_OFF = 0, ZOR_KH_SHIFTED = 1, ZOR_KH_UNSHIFTED = 2 };
enum zorKeyHandlerOneKeyMode { ZOR_KH_ONE_KEY_OFF = 0, ZOR_KH_ONE_KEY_ON = 1 };
enum zorKeyHandlerSixKeyMode { ZOR_KH_SIX_KEY_OFF = 0, ZOR_KH_SIX_KEY_ON = 1 };

// The drawing window's mode: chords without Shift while six-key entry is
// on, with Shift in a braille document, none in a print document. Null
// does nothing.
void zorSixKeySetMode(zorWindSpecs *doc);
// Gives every chording field below window (codes fields too) the mode and
// the six keys. Null does nothing.
void zorSixKeySetModeForControls(wxWindow *window, int mode);
// For a dialog that opens or whose focus moves: with a document, its fields
// take the document's mode; then the key handler's mode follows the focused
// control and the document's kind.
void zorCheckControlFocusAndSetSixKey(wxWindow *window, zorWindSpecs *doc);
// Copies the six keys into out (size characters with the terminator); true.
bool zorKeyHandlerGetKeys(wchar_t *out, size_t size);
// The keys cannot be changed: accepted and ignored; true.
bool zorKeyHandlerSetKeys(const wchar_t *keys);
// No effect here: chords are recognised by the windows and controls
// themselves, which keep their own modes.
void zorKeyHandlerSetMode(zorKeyHandlerMode mode, zorKeyHandlerOneKeyMode oneKey,
                          zorKeyHandlerSixKeyMode sixKey);
void zorKeyHandlerInstall();
void zorKeyHandlerRemove();
void zorKeyHandlerSetEscapeFocus(wxWindow *window, int flag);
