// String resources: interface texts by string number. The string map gives a
// number's message key and the catalogues of the interface language its text;
// a key without a translation shows as the key, a number without a key as
// the number.
#pragma once

#include <wx/string.h>

#include <cstddef>

struct s_zq_slistr_sl_def;

// Size of the text that the list forms fetch and split, terminator included.
enum { ZQ_XVT_STR_LIST_TEXT = 500 };

// The text of number in the C library's multibyte encoding, cut to size - 1
// bytes between characters; when that leaves nothing, the number in decimal.
// Returns buffer; size 0 (or less) writes nothing.
char *xvt_res_get_str(int number, char *buffer, int size);
// The text of number, or the number in decimal when the text is empty, cut
// to size - 1 characters. Returns buffer.
wchar_t *xvt_res_get_str_w(int number, wchar_t *buffer, int size);

// The first 499 bytes (wide: characters) of the text of number as a new list
// of its lines, 8 bytes of data per element, owned by the caller (destroy it
// with zq_xvtr_slist_destroy or zq_xvtr_swlist_destroy). A line ends at any
// character below 0x20; a line feed right after it belongs to the same
// break. Null when memory runs out.
s_zq_slistr_sl_def *xvt_res_get_str_as_list(int number);
s_zq_slistr_sl_def *xvt_res_get_str_as_list_w(int number);

// The splitting of the list forms on its own: the lines of text as a new
// list, null without memory.
s_zq_slistr_sl_def *zq_xvt_split_lines(const char *text);
s_zq_slistr_sl_def *zq_xvt_split_lines_w(const wchar_t *text);

// The message key's translation for number; empty for a number without a key.
wxString zqwxXVTStringText(int number);
