// Internals of the edit buffer shared by its sources in core/; included from
// nowhere else.
#pragma once

#include <cstdint>

struct ebwh;

// The window's end: window start + window length.
int64_t ebw__wend(const ebwh *h);
// Reads more text behind the buffer; the cursor must sit just past the
// buffered text with window left after it. 0 or a code.
int ebw__slide_right(ebwh *h);
// Reads text in front of the buffer; the cursor must be on its first byte
// with window before it. 0 or a code.
int ebw__slide_left(ebwh *h);
// Gives a cursor left just past the buffered text (after a failed slide) its byte.
int ebw__settle(ebwh *h);
// Moves to a position inside the window by whole slides. 0 or a code.
int ebw__move_to(ebwh *h, int64_t target);
// Inserts count bytes at the cursor; the cursor ends past them with
// cursor_after, else on the first. 0 when they went in (a failure to move
// the cursor after them stays in the handle), or a code: nothing inserted.
int ebw__insert(ebwh *h, const unsigned char *bytes, int64_t count, bool cursor_after);
