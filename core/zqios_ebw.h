// Stream kinds over an edit buffer (whole window, scoped read, monitored
// read) and over a paged file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/zqios.h"

struct ebwh;
struct edch;

// "Up to the end", for scope ends and paged-file stream ends: the window's
// end, or the paged file's logical end, as it is at each read. No real
// offset can take this value.
constexpr int64_t ZQIOS_TO_END = INT64_MAX;

// Codes of these kinds besides the stream layer's, recorded under "zqios".
// Paged-file failures (EDC_E_*) pass through as they are.
enum {
  ZQIOS_E_SCOPE = -14,     // a scope outside the window
  ZQIOS_E_EDCMEM = -25,    // no memory for a paged-file stream
  ZQIOS_E_EDCTEMP = -26,   // no temporary paged file
};

// Handle of the edit-buffer kinds; owned by the stream, freed on close.
struct zqios__s_ebwrec {
  int64_t position;      // absolute in the text
  int64_t scope_start;   // first position of the scope
  int64_t scope_end;     // position after it, or ZQIOS_TO_END
  void *context;         // the monitored kind's caller's context, else null
  ebwh *edit_buffer;     // not owned
};

// Handle of the paged-file kind.
struct zqios__s_edcrec {
  int64_t position;      // next byte
  int64_t end;           // reading stops here; ZQIOS_TO_END = the logical end
  edch *paged_file;
  int owned;             // 1 when the stream made the paged file and closes it
};

// Mode 1 reads the whole window from its start; mode 3 inserts at the edit
// buffer's cursor and moves it past what was written. Seek and tell count
// from the window's start (a seek beyond its end gives -10); rewind only in
// mode 1. -6 for other modes, -2 without memory, -1 on an active stream.
int zqios_stream_activate_ebw(zqios__s_stream *stream, int mode, ebwh *handle);
// Reads [from, to) of the window (to may be ZQIOS_TO_END); -14 unless
// 0 <= from <= to and from is not past the window's end. Seek and tell count
// from from; a seek beyond to gives -10. mode is not used.
int zqios_stream_activate_ebw_scoped(zqios__s_stream *stream, int mode, ebwh *handle,
                                     int64_t from, int64_t to);
// Like the scoped kind, but reads go through read_callback with the stream's
// zqios__s_ebwrec as handle, so that it can take a lock, check the context
// and end with zqios_ebwread.
int zqios_stream_activate_ebw_monitored(zqios__s_stream *stream, int mode, ebwh *handle,
                                        int64_t from, int64_t to, zqios__read_fn read_callback,
                                        void *context);
// The read callback of the edit-buffer kinds: up to count bytes from the
// record's position, cut at the scope's end; never moves the cursor.
int zqios_ebwread(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *record);

// A stream over a paged file from start up to end (ZQIOS_TO_END: the logical
// end at each read); reading for modes 0 and 1, writing otherwise. With
// paged_file null the stream opens a temporary one and closes and deletes it
// on deactivation. -1 on an active stream, -25 no memory, -26 no temporary
// paged file.
int zqios_stream_activate_edc(zqios__s_stream *stream, edch *paged_file, int mode, int64_t start,
                              int64_t end);
