// The pass-through engine: runs coded text through an input reader and
// writes every character it delivers, untranslated, so that an input table's
// normalisations (line ends, blank runs, case, indicators, setting codes)
// can be applied on their own.
#pragma once

#include "engines/zqnin.h"

// Codes, recorded under "transb".
enum {
  ZQTRB_E_ACTIVE = 500,
  ZQTRB_E_INACTIVE = 501,
  ZQTRB_E_READER = 502,      // the input reader failed to activate or deactivate
  ZQTRB_E_NOTFOUND = 503,    // input table not found
};

struct zqtrb__s_engine {
  int active;
  zqerr__s_report *report;
  zqnin__s_engine nin;
};

void zqtrb_engine_create(zqtrb__s_engine *engine, zqerr__s_report *report);
int zqtrb_engine_activate(zqtrb__s_engine *engine, zqios__s_stream *table,
                          zqios__s_stream *input, int mode_hint);
int zqtrb_engine_activate_tablename(zqtrb__s_engine *engine, const char *table_name,
                                    zqios__s_stream *input, int mode_hint);
// Writes every delivered character to output. 0.
int zqtrb_engine_process(zqtrb__s_engine *engine, zqios__s_stream *output);
int zqtrb_engine_deactivate(zqtrb__s_engine *engine);
void zqtrb_engine_destroy(zqtrb__s_engine *engine);
