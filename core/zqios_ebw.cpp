// Stream kinds over edit buffers and paged files.
#include "core/zqios_ebw.h"

#include "core/zqebw.h"
#include "core/zqebw_int.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "core/zqmem.h"

#include <cassert>
#include <cstdlib>

static int Record(zqerr__s_report *report, int code) {
  zqerr_report_activate(report, "zqios", code);
  return code;
}

// ---- Edit buffers ----

static int64_t ScopeEnd(const zqios__s_ebwrec *r) {
  int64_t end = ebwgel(r->edit_buffer);
  return r->scope_end < end ? r->scope_end : end;
}

int zqios_ebwread(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *record) {
  auto *r = static_cast<zqios__s_ebwrec *>(record);
  *got = 0;
  int64_t left = ScopeEnd(r) - r->position;
  if (left <= 0 || count == 0) return 0;
  size_t n = static_cast<uint64_t>(left) < count ? static_cast<size_t>(left) : count;
  int rc = ebwget(r->edit_buffer, r->position, buffer, n);
  if (rc) return Record(report, rc);
  r->position += static_cast<int64_t>(n);
  *got = n;
  return 0;
}

static int EbwWrite(const void *data, zqerr__s_report *report, size_t count, size_t *put,
                    zqios__s_stream *stream) {
  auto *r = static_cast<zqios__s_ebwrec *>(stream->handle);
  ebwh *h = r->edit_buffer;
  *put = 0;
  int64_t at = ebwgl(h);
  int64_t n = static_cast<int64_t>(count);
  int rc = ebw__insert(h, static_cast<const unsigned char *>(data), n, true);
  if (rc) return Record(report, rc);  // nothing went in
  // What went in counts as accepted even when the cursor could not follow
  // it (the failure is reported): writing it again would double it.
  *put = count;
  r->position += n;
  if (ebwgl(h) != at + n) return Record(report, ebwerr(h) ? ebwerr(h) : EDC_E_READ);
  return 0;
}

static int EbwClose(void *handle, zqerr__s_report *) {
  dalfree(handle, sizeof(zqios__s_ebwrec));
  return 0;
}

static int EbwRewindRead(void *handle, zqerr__s_report *report, int) {
  auto *r = static_cast<zqios__s_ebwrec *>(handle);
  r->position = r->scope_start;
  return 0;
}

static int EbwRewindWrite(void *, zqerr__s_report *report, int) { return Record(report, ZQIOS_E_MODE); }

static int EbwSeek(void *handle, zqerr__s_report *report, int64_t position) {
  auto *r = static_cast<zqios__s_ebwrec *>(handle);
  if (position < 0 || r->scope_start + position > ScopeEnd(r)) return Record(report, ZQIOS_E_RANGE);
  r->position = r->scope_start + position;
  return 0;
}

static int EbwTell(void *handle, zqerr__s_report *, int64_t *position) {
  auto *r = static_cast<zqios__s_ebwrec *>(handle);
  *position = r->position - r->scope_start;
  return 0;
}

static zqios__s_ebwrec *NewRecord(zqios__s_stream *stream, ebwh *h, int64_t from, int64_t to,
                                  void *context, int *rc) {
  *rc = 0;
  if (stream->active) {
    *rc = zqios_stream_activate(stream, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return nullptr;
  }
  auto *r = static_cast<zqios__s_ebwrec *>(dalloc(sizeof(zqios__s_ebwrec)));
  if (!r) {
    *rc = Record(stream->report, ZQIOS_E_NOMEM);
    return nullptr;
  }
  r->position = from;
  r->scope_start = from;
  r->scope_end = to;
  r->context = context;
  r->edit_buffer = h;
  return r;
}

int zqios_stream_activate_ebw(zqios__s_stream *stream, int mode, ebwh *h) {
  assert(stream && h);
  if (mode != ZQIOS_READ_BINARY && mode != ZQIOS_WRITE_BINARY) return Record(stream->report, ZQIOS_E_MODE);
  bool reading = mode == ZQIOS_READ_BINARY;
  int rc;
  zqios__s_ebwrec *r = NewRecord(stream, h, h->window_start, ZQIOS_TO_END, nullptr, &rc);
  if (!r) return rc;
  if (!reading) r->position = ebwgl(h);
  return zqios_stream_activate(stream, r, EbwClose, reading ? EbwRewindRead : EbwRewindWrite,
                               reading ? zqios_ebwread : nullptr, reading ? nullptr : EbwWrite,
                               EbwSeek, EbwTell);
}

static bool ScopeOk(ebwh *h, int64_t from, int64_t to) {
  return from >= 0 && to >= from && from >= h->window_start && from <= ebwgel(h);
}

int zqios_stream_activate_ebw_scoped(zqios__s_stream *stream, int, ebwh *h, int64_t from,
                                     int64_t to) {
  assert(stream && h);
  if (!ScopeOk(h, from, to)) return Record(stream->report, ZQIOS_E_SCOPE);
  int rc;
  zqios__s_ebwrec *r = NewRecord(stream, h, from, to, nullptr, &rc);
  if (!r) return rc;
  return zqios_stream_activate(stream, r, EbwClose, EbwRewindRead, zqios_ebwread, nullptr, EbwSeek,
                               EbwTell);
}

int zqios_stream_activate_ebw_monitored(zqios__s_stream *stream, int, ebwh *h, int64_t from,
                                        int64_t to, zqios__read_fn read_callback, void *context) {
  assert(stream && h && read_callback);
  if (!ScopeOk(h, from, to)) return Record(stream->report, ZQIOS_E_SCOPE);
  int rc;
  zqios__s_ebwrec *r = NewRecord(stream, h, from, to, context, &rc);
  if (!r) return rc;
  return zqios_stream_activate(stream, r, EbwClose, EbwRewindRead, read_callback, nullptr, EbwSeek,
                               EbwTell);
}

// ---- Paged files ----

static int EdcRead(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *handle) {
  auto *r = static_cast<zqios__s_edcrec *>(handle);
  *got = 0;
  int64_t end = r->end == ZQIOS_TO_END ? edceof(r->paged_file) : r->end;
  int64_t left = end - r->position;
  if (left <= 0 || count == 0) return 0;
  size_t n = static_cast<uint64_t>(left) < count ? static_cast<size_t>(left) : count;
  int rc = edcrd(r->paged_file, r->position, buffer, n);
  if (rc) return Record(report, rc);
  r->position += static_cast<int64_t>(n);
  *got = n;
  return 0;
}

static int EdcWrite(const void *data, zqerr__s_report *report, size_t count, size_t *put,
                    zqios__s_stream *stream) {
  auto *r = static_cast<zqios__s_edcrec *>(stream->handle);
  *put = 0;
  int rc = edcwr(r->paged_file, r->position, data, count);
  if (rc) return Record(report, rc);  // nothing was written
  r->position += static_cast<int64_t>(count);
  *put = count;
  return 0;
}

static int EdcRewind(void *handle, zqerr__s_report *, int mode) {
  auto *r = static_cast<zqios__s_edcrec *>(handle);
  if (!zqios_mode_is_for_reading(mode)) edcpov(r->paged_file);
  r->position = 0;
  return 0;
}

static int EdcSeek(void *handle, zqerr__s_report *, int64_t position) {
  static_cast<zqios__s_edcrec *>(handle)->position = position;
  return 0;
}

static int EdcTell(void *handle, zqerr__s_report *, int64_t *position) {
  *position = static_cast<zqios__s_edcrec *>(handle)->position;
  return 0;
}

static int EdcClose(void *handle, zqerr__s_report *report) {
  auto *r = static_cast<zqios__s_edcrec *>(handle);
  int rc = r->owned ? edccla(r->paged_file) : 0;
  dalfree(r, sizeof *r);
  if (rc) Record(report, rc);
  return rc;
}

int zqios_stream_activate_edc(zqios__s_stream *stream, edch *pf, int mode, int64_t start,
                              int64_t end) {
  assert(stream);
  if (stream->active)
    return zqios_stream_activate(stream, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  auto *r = static_cast<zqios__s_edcrec *>(dalloc(sizeof(zqios__s_edcrec)));
  if (!r) return Record(stream->report, ZQIOS_E_EDCMEM);
  r->owned = 0;
  if (!pf) {
    if (!(pf = edcopn(nullptr, 0, nullptr))) {
      dalfree(r, sizeof *r);
      return Record(stream->report, ZQIOS_E_EDCTEMP);
    }
    r->owned = 1;
  }
  r->position = start;
  r->end = end;
  r->paged_file = pf;
  bool reading = zqios_mode_is_for_reading(mode);
  return zqios_stream_activate(stream, r, EdcClose, EdcRewind, reading ? EdcRead : nullptr,
                               reading ? nullptr : EdcWrite, EdcSeek, EdcTell);
}
