// The stream kind over a stream of a compound document (core/zqocd.h):
// read-only, seekable; the compound-document stream stays the caller's.
#pragma once

struct zqios__s_stream;
struct ZQOCD__s_stream;

// Binds an inactive stream to an open compound-document stream for reading
// (modes 0 and 1). -9 for any other mode (nothing recorded); otherwise the
// result of zqios_stream_activate. Failures of the reader are recorded under
// "iosole"; reaching the end of the stream is not a failure.
int zqios_stream_activate_ole_stream(zqios__s_stream *stream, ZQOCD__s_stream *ole_stream,
                                     int mode);
