// The pass-through engine.
#include "engines/zqtrb.h"

#include <cassert>
#include <cstring>

#include "core/zqerr.h"
#include "core/zqios.h"

namespace {
int fail(zqtrb__s_engine *e, int code) {
  zqerr_report_activate(e->report, "transb", code);
  return code;
}
}  // namespace

void zqtrb_engine_create(zqtrb__s_engine *e, zqerr__s_report *report) {
  assert(e);
  memset(e, 0, sizeof *e);
  e->report = report;
  zqnin_engine_create(&e->nin, report);
}

int zqtrb_engine_activate(zqtrb__s_engine *e, zqios__s_stream *table, zqios__s_stream *input,
                          int mode_hint) {
  assert(e);
  if (e->active) return fail(e, ZQTRB_E_ACTIVE);
  if (zqnin_engine_activate(&e->nin, table, input, mode_hint, nullptr, nullptr) != 0)
    return fail(e, ZQTRB_E_READER);
  e->active = 1;
  return 0;
}

int zqtrb_engine_activate_tablename(zqtrb__s_engine *e, const char *name, zqios__s_stream *input,
                                    int mode_hint) {
  assert(e);
  if (e->active) return fail(e, ZQTRB_E_ACTIVE);
  zqios__s_stream *table = zqios_search_open(name, nullptr, 255, 0, ZQIOS_NAME_THEN_PREFIX);
  if (!table) return fail(e, ZQTRB_E_NOTFOUND);
  table->report = e->report;
  int rc = zqtrb_engine_activate(e, table, input, mode_hint);
  table->report = nullptr;
  zqios_close(table);
  return rc;
}

int zqtrb_engine_process(zqtrb__s_engine *e, zqios__s_stream *output) {
  assert(e);
  if (!e->active) return 0;
  for (int c; (c = zqnin_engine_getc(&e->nin)) != ZQNIN_END;) zqios_stream_putc(c, output);
  return 0;
}

int zqtrb_engine_deactivate(zqtrb__s_engine *e) {
  assert(e);
  if (!e->active) return fail(e, ZQTRB_E_INACTIVE);
  if (zqnin_engine_deactivate(&e->nin) != 0) return fail(e, ZQTRB_E_READER);
  e->active = 0;
  return 0;
}

void zqtrb_engine_destroy(zqtrb__s_engine *e) {
  assert(e);
  if (e->active) zqtrb_engine_deactivate(e);
  zqnin_engine_destroy(&e->nin);
}
