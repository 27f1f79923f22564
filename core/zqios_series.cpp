// Stream series.
#include "core/zqios_series.h"

#include "core/zqerr.h"
#include "core/zqios_ebw.h"
#include "core/zqios_int.h"

#include <cassert>
#include <cstdio>
#include <cstring>

static int Record(zqios__s_series *s, int code) {
  zqerr_report_activate(s->report, "zqios", code);
  return code;
}

void zqios_series_create(zqios__s_series *s, zqerr__s_report *report, const char *prefix) {
  assert(s);
  std::memset(s, 0, sizeof *s);
  s->report = report;
  if (prefix) std::snprintf(s->prefix, sizeof s->prefix, "%s", prefix);
  s->input = &s->a;
  s->output = &s->b;
  zqios_stream_create(&s->a, report);
  zqios_stream_create(&s->b, report);
}

// Gives the input the read callback only and the output the write callback only.
static void SetRoles(zqios__s_series *s) {
  s->input->read = s->read;
  s->input->write = nullptr;
  s->output->read = nullptr;
  s->output->write = s->write;
}

static int Started(zqios__s_series *s) {
  s->input = &s->a;
  s->output = &s->b;
  SetRoles(s);
  s->passes = 0;
  s->active = 1;
  return 0;
}

static int CheckIdle(zqios__s_series *s) {
  if (s->active) return Record(s, ZQIOS_E_SERIES_ACTIVE);
  if (s->a.active || s->b.active) return Record(s, ZQIOS_E_SERIES_STREAM);
  return 0;
}

int zqios_series_activate(zqios__s_series *s, void *ha, void *hb, zqios__close_fn close,
                          zqios__rewind_fn rewind, zqios__read_fn read, zqios__write_fn write,
                          zqios__seek_fn seek_set, zqios__tell_fn tell) {
  int rc = CheckIdle(s);
  if (rc) return rc;
  if ((rc = zqios_stream_activate(&s->a, ha, close, rewind, read, nullptr, seek_set, tell))) return rc;
  if ((rc = zqios_stream_activate(&s->b, hb, close, rewind, nullptr, write, seek_set, tell))) {
    zqios_stream_deactivate(&s->a, nullptr);
    return rc;
  }
  s->read = read;
  s->write = write;
  return Started(s);
}

// Reading from a growing buffer, which on its own is written only.
static int BufferRead(void *buffer, zqerr__s_report *, size_t count, size_t *got, void *handle) {
  auto *b = static_cast<zqios__s_buffer *>(handle);
  size_t left = static_cast<size_t>(b->start + b->size - b->current);
  size_t n = count < left ? count : left;
  if (n) std::memcpy(buffer, b->current, n);
  b->current += n;
  *got = n;
  return 0;
}

int zqios_series_activate_ram(zqios__s_series *s, size_t initial_size, size_t growth) {
  int rc = CheckIdle(s);
  if (rc) return rc;
  if (zqios_stream_activate_autobuf(&s->a, ZQIOS_WRITE_BINARY, initial_size, growth) != 0)
    return Record(s, ZQIOS_E_SERIES_NOMEM);
  if (zqios_stream_activate_autobuf(&s->b, ZQIOS_WRITE_BINARY, initial_size, growth) != 0) {
    zqios_stream_deactivate(&s->a, nullptr);
    return Record(s, ZQIOS_E_SERIES_NOMEM);
  }
  // The first input holds nothing yet: make its readable length 0.
  zqios_stream_rewind(&s->a, ZQIOS_READ_BINARY);
  s->read = BufferRead;
  s->write = s->b.write;
  return Started(s);
}

int zqios_series_activate_edctmp(zqios__s_series *s) {
  int rc = CheckIdle(s);
  if (rc) return rc;
  if ((rc = zqios_stream_activate_edc(&s->a, nullptr, ZQIOS_READ_BINARY, 0, ZQIOS_TO_END))) return rc;
  if ((rc = zqios_stream_activate_edc(&s->b, nullptr, ZQIOS_WRITE_BINARY, 0, ZQIOS_TO_END))) {
    zqios_stream_deactivate(&s->a, nullptr);
    return rc;
  }
  s->read = s->a.read;
  s->write = s->b.write;
  return Started(s);
}

// Copies the new input into the pass's dump file and rewinds it again.
static void Dump(zqios__s_series *s, int input_mode) {
  char name[ZQIOS_SERIES_PREFIX_MAX + 16];
  std::snprintf(name, sizeof name, "%s%03d%s", s->prefix, s->passes,
                input_mode == ZQIOS_READ_TEXT ? ".txt" : ".bin");
  FILE *f = std::fopen(name, input_mode == ZQIOS_READ_TEXT ? "w" : "wb");
  if (!f) return;  // a dump is a debugging aid: no file, no dump
  for (int c; (c = zqios_stream_getc(s->input)) != -1;) std::fputc(c, f);
  std::fclose(f);
  if (s->input->active) zqios_stream_rewind(s->input, input_mode);
}

int zqios_series_step(zqios__s_series *s, int output_mode, int input_mode) {
  assert(s);
  int rc = 0;
  bool modes = (output_mode == ZQIOS_WRITE_TEXT || output_mode == ZQIOS_WRITE_BINARY) &&
               zqios_mode_is_for_reading(input_mode);
  if (!modes) rc = ZQIOS_E_SERIES_MODES;
  else if (!s->active) rc = ZQIOS_E_SERIES_INACTIVE;
  if (!rc) {
    if ((rc = zqios_stream_rewind(s->input, output_mode)) ||
        (rc = zqios_stream_rewind(s->output, input_mode)))
      return Record(s, rc);
    zqios__s_stream *t = s->input;
    s->input = s->output;
    s->output = t;
    SetRoles(s);
    // A byte pushed back during the last pass belongs to a text now gone.
    s->a.unget1 = s->a.unget2 = s->b.unget1 = s->b.unget2 = -1;
  }
  s->passes++;
  if (s->prefix[0] && zqios_mode_is_for_reading(input_mode)) Dump(s, input_mode);
  return rc ? Record(s, rc) : 0;
}

int zqios_series_deactivate(zqios__s_series *s) {
  if (!s->active) return Record(s, ZQIOS_E_SERIES_INACTIVE);
  int rc = zqios_stream_deactivate(&s->a, nullptr);
  int rc2 = zqios_stream_deactivate(&s->b, nullptr);
  s->active = 0;
  return rc ? rc : rc2;
}

void zqios_series_destroy(zqios__s_series *s) {
  zqios_stream_destroy(&s->a);
  zqios_stream_destroy(&s->b);
  s->active = 0;
}
