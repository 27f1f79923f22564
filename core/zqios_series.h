// Stream series: the two streams of a multi-pass conversion. At every step
// the stream just written becomes the next pass's input and the one just
// read is emptied for its output, so any number of passes needs two buffers.
#pragma once

#include "core/zqios.h"

// Codes of the series, recorded under "zqios".
enum {
  ZQIOS_E_SERIES_ACTIVE = -20,    // already active
  ZQIOS_E_SERIES_INACTIVE = -21,  // not active
  ZQIOS_E_SERIES_MODES = -23,     // a step's modes are not a writing and a reading mode
  ZQIOS_E_SERIES_STREAM = -24,    // one of its streams is already active
  ZQIOS_E_SERIES_NOMEM = -25,     // no memory for a buffer or stream record
  ZQIOS_E_SERIES_NOTEMP = -26,    // no temporary paged file
};

constexpr int ZQIOS_SERIES_PREFIX_MAX = 255;  // characters of a dump prefix

// Caller-owned, usually a local.
struct zqios__s_series {
  int active;                    // 1 after a successful activation
  zqerr__s_report *report;       // shared with both streams
  zqios__s_stream a;             // first stream
  zqios__s_stream b;             // second stream
  zqios__s_stream *input;        // what the next pass reads (a after activation)
  zqios__s_stream *output;       // what the next pass writes (b after activation)
  char prefix[ZQIOS_SERIES_PREFIX_MAX + 1];  // path prefix of dump files; "" = none
  int passes;                    // steps taken
  zqios__read_fn read;           // the read callback, moved to whichever stream is input
  zqios__write_fn write;         // the write callback, moved to whichever is output
};

// Clears the record, binds report, copies prefix (cut at 255 characters; null
// = no dumps) and creates both streams. Never fails.
void zqios_series_create(zqios__s_series *series, zqerr__s_report *report, const char *prefix);
// Binds a to handle_a (everything but write) and b to handle_b (everything
// but read). -20 when active, -24 when a stream is active, a stream's
// activation code (a failure of b also deactivates a), or 0.
int zqios_series_activate(zqios__s_series *series, void *handle_a, void *handle_b,
                          zqios__close_fn close, zqios__rewind_fn rewind, zqios__read_fn read,
                          zqios__write_fn write, zqios__seek_fn seek_set, zqios__tell_fn tell);
// The same over two growing memory buffers; -25 when one cannot be allocated.
int zqios_series_activate_ram(zqios__s_series *series, size_t initial_size, size_t growth);
// The same over two new temporary paged files, each owned by its stream;
// -25 without memory, -26 when a paged file cannot be opened.
int zqios_series_activate_edctmp(zqios__s_series *series);
// Ends a pass: the output is rewound with input_mode and becomes the input,
// the input is rewound with output_mode and becomes the output. With a dump
// prefix and a reading input_mode, the new input is copied to
// "<prefix><nnn>.txt" (mode 0) or ".bin" (mode 1). -23 for wrong modes, -21
// when inactive (the pass still counts and dumps), a rewind's code, or 0.
int zqios_series_step(zqios__s_series *series, int output_mode, int input_mode);
// Deactivates a, then b; -21 when not active, else a stream's failure or 0.
int zqios_series_deactivate(zqios__s_series *series);
// Destroys both streams (closing what is open).
void zqios_series_destroy(zqios__s_series *series);
