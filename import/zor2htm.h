// The HTML converter: vemsi text already scrubbed into HTML markup becomes
// an HTML document whose characters outside ASCII are numeric character
// references (or UTF-8 on request). An engine with the usual life cycle
// that works line by line from one stream to another.
#pragma once

#include <cstdint>

struct zqios__s_stream;

// Room of the line buffer, and the length at which a line without a line
// feed is converted as a chunk of its own (the difference leaves room for a
// two-byte character or a trail entity that straddles the cut).
enum { ZOR2HTM_LINE = 40000, ZOR2HTM_CHUNK = 39950 };

// Results of the life cycle.
enum { ZOR2HTM_OK = 0, ZOR2HTM_ALREADY_ACTIVE = 1, ZOR2HTM_NOT_ACTIVE = 2 };

// The caller allocates the record; create, deactivate and destroy zero it.
struct ZOR2HTM_ENGINE {
  int32_t active;         // 1 between activate and deactivate
  int32_t position;       // index of the byte being handled in line
  int32_t emit;           // the handled byte may still be written as itself
  int32_t italicPending;  // a trail was written as "<it>"; its "</it>" is skipped
  int32_t korean;         // 0 none, 1 initial, 2 initial and vowel, 3 with final
  int32_t L, V, T;        // initial, vowel and final index of the pending syllable
  int32_t length;         // bytes held in line
  char line[ZOR2HTM_LINE + 1];  // the line, NUL-terminated
};

void zor2htm_engine_create(ZOR2HTM_ENGINE *engine);
// 0, or 1 (nothing changed) when already active.
int zor2htm_engine_activate(ZOR2HTM_ENGINE *engine);
// Converts in to its end into out: the head, every line, the tail. 0, or 2
// when the engine is not active. Failed writes are recorded in out's report.
int zor2htm_engine_process(ZOR2HTM_ENGINE *engine, zqios__s_stream *out, zqios__s_stream *in,
                           bool writeUTF8);
// 0, or 2 when not active; zeroes the record.
int zor2htm_engine_deactivate(ZOR2HTM_ENGINE *engine);
void zor2htm_engine_destroy(ZOR2HTM_ENGINE *engine);
