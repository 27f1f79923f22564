// Texts between wx strings and the window layer's caller buffers: narrow
// buffers hold the C library's multibyte encoding, wide ones wchar_t.
#pragma once

#include <wx/string.h>

#include <cstddef>

// Copies text into buffer[size] in the C library's multibyte encoding, cut to
// at most size - 1 bytes and always terminated (size 0 writes nothing). The
// cut falls between characters: a character cut in half would make the whole
// text unreadable to the next conversion. A text that cannot be converted is
// copied as an empty text. Returns buffer.
char *zqwxXVTCopyNarrow(const wxString &text, char *buffer, size_t size);

// Copies at most size - 1 characters and always terminates (size 0 writes
// nothing). Returns buffer.
wchar_t *zqwxXVTCopyWide(const wxString &text, wchar_t *buffer, size_t size);

// A narrow text of the caller (C library's multibyte encoding) as a wx
// string; null, and a text that cannot be converted, give an empty string.
wxString zqwxXVTFromNarrow(const char *text);

// A wide text of the caller; null gives an empty string.
wxString zqwxXVTFromWide(const wchar_t *text);
