// Message texts by string number: lookups with their fallbacks, the
// formatted error texts, and the texts cached for drawing and the status bar.
#pragma once

#include <wx/string.h>

#include <cstdarg>

// Most characters of a text built from a message, and the buffer it needs.
enum { ZOR_MSG_MAX = 501, ZOR_MSG_SIZE = ZOR_MSG_MAX + 1 };

// The catalogue text of a string number into text; false when the number has
// no text (never registered, or registered without a key).
bool zorResText(int number, wxString *text);
// The text, at most 2048 characters; "String %d" and "Resource #%d" (with the
// number) when it has none.
wxString zorResGetString(int message);
wxString zorGetResString(int message);
// True when the catalogue's language word exists and is language, case counting.
bool zorLanguageEquals(const char *language);

// The text of message formatted with args, or "Error message %d" when message
// is 0 or has no text; at most ZOR_MSG_MAX characters into out[ZOR_MSG_SIZE].
// A "%s" takes a narrow (char*) argument in both forms. Returns out.
char *zorMakeErrorStringA(char *out, int message, va_list args);
wchar_t *zorMakeErrorStringW(wchar_t *out, int message, va_list args);

// Cached texts, refilled by zorReadResStrings.
extern char zorResStrCodeReturn[512];
extern char zorResStrCodeTab[512];
extern char zorResStrCodeSetPage[512];
extern wchar_t zorResStrStyleInfoTemplate1[504];
extern wchar_t zorResStrStyleInfoTemplateN[504];
extern char zorResStrStyleInfoNoStyle[512];
extern wchar_t zorResStrStyleInfoNoStyleUnicode[504];
extern wchar_t zorResStrCursorInfoPage[504];
extern wchar_t zorResStrCursorInfoLine[504];
extern wchar_t zorResStrCursorInfoColumn[504];
extern wchar_t zorResStrCursorInfoKeymode[504];
extern char zorResStrCodePrefixElementStart[512];
extern char zorResStrCodePrefixElementEnd[512];

// The table status texts are the table layer's; it installs its reader here
// (none: nothing more to read).
extern bool (*zorTableReadResStringsHook)();

// Fills the cached texts; true when every one (and the table status texts)
// could be read. A text that cannot be read is left empty.
bool zorReadResStrings();
