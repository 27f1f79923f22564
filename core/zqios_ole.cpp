// The "iosole" stream kind: zqios reads, seeks and tells through zqocd.
#include "core/zqios_ole.h"

#include <cassert>
#include <cstdint>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqocd.h"

namespace {

const char kProgram[] = "iosole";

int ReadOle(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *handle) {
  auto *ole = static_cast<ZQOCD__s_stream *>(handle);
  // Ask for no more than the stream still holds: a byte stream ends by
  // delivering less, and that end is no failure of the reader.
  uint32_t left = ole->size - ole->position;
  uint32_t want = count < left ? static_cast<uint32_t>(count) : left;
  uint32_t n = 0;
  int rc = zqocd_stream_read(ole, buffer, want, &n);
  *got = n;
  if (rc != 0) zqerr_report_activate(report, kProgram, rc);
  return rc;
}

int SeekOle(void *handle, zqerr__s_report *report, int64_t position) {
  auto *ole = static_cast<ZQOCD__s_stream *>(handle);
  int rc = position < 0 ? ZQIOS_E_RANGE
                        : zqocd_stream_seek_set(ole, position > UINT32_MAX
                                                         ? UINT32_MAX
                                                         : static_cast<uint32_t>(position));
  if (rc != 0) zqerr_report_activate(report, kProgram, rc);
  return rc;
}

int TellOle(void *handle, zqerr__s_report *report, int64_t *position) {
  uint32_t p = 0;
  int rc = zqocd_stream_tell(static_cast<ZQOCD__s_stream *>(handle), &p);
  *position = p;
  return rc;
}

}  // namespace

int zqios_stream_activate_ole_stream(zqios__s_stream *stream, ZQOCD__s_stream *ole_stream,
                                     int mode) {
  assert(stream && ole_stream);
  if (!zqios_mode_is_for_reading(mode)) return ZQIOS_E_READONLY;
  return zqios_stream_activate(stream, ole_stream, nullptr, nullptr, ReadOle, nullptr, SeekOle,
                               TellOle);
}
