// Formatting of message texts that come from the catalogues.
//
// The texts are printf formats, since their callers pass arguments for
// them, but a translated or damaged text may hold conversions its callers
// never pass. Only the conversions the callers use are honoured; any other
// directive ("%n", "*" widths, positional "%1$s", "%f", ...) is shown as it
// stands and reads no argument.
#pragma once

#include <wx/string.h>

#include <cstdarg>
#include <vector>

// Honoured: d i u x X (int, or long with "l"), c (a character code), s and
// ls (a wide string; null shows "(null)"), each with flags "-+ #0", a width
// and a precision written as digits, and "%%". The result is cut to
// limit - 1 characters.
wxString zqwxFormatWCharDefault(const wchar_t *format, va_list args, size_t limit = 1024);
wxString zqwxFormatW(size_t limit, const wchar_t *format, ...);

// The conversions of format in order, each as its conversion letters
// ("d", "lu", "s" for s and ls alike, "c"); a directive that is not honoured
// appears as "!" followed by its text. "%%" is no conversion.
std::vector<wxString> zqwxFormatConversions(const wxString &format);
