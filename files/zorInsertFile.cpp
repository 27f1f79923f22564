// The copies of text into a document that Edit > Insert File and the table
// of contents share.
#include "files/zorInsertFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "docdata/zorDocUtil.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqslistr.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorStyleList.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "files/zorEmbedded.h"
#include "files/zorFileDialogs.h"
#include "framework/zqwxXVTMessages.h"

namespace {

// length bytes at the cursor, the cursor left after them. A zero byte would
// end a string, so a piece holding one goes in byte by byte.
void InsertBytes(ebwh *h, const char *bytes, size_t length) {
  if (!length) return;
  if (!std::memchr(bytes, 0, length)) {
    std::string piece(bytes, length);
    int64_t before = ebwgel(h);
    int64_t at = ebwgl(h);
    ebwis(h, piece.c_str());
    ebwmca(h, at + (ebwgel(h) - before));
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    int64_t before = ebwgel(h);
    ebwic(h, static_cast<unsigned char>(bytes[i]));
    if (ebwgel(h) != before) ebwmcr(h);
  }
}

}  // namespace

void ebwcpy(ebwh *destination, ebwh *source) {
  if (!destination || !source) return;
  int64_t kept = ebwgl(source);
  int64_t start = ebwgl(destination);
  int64_t length = ebwgel(source);
  char piece[ZOR_EBWCPY_PIECE];
  for (int64_t p = 0; p < length;) {
    size_t n = static_cast<size_t>(std::min<int64_t>(length - p, ZOR_EBWCPY_PIECE));
    if (ebwget(source, p, piece, n) != 0) break;  // unreadable: what was copied stays
    InsertBytes(destination, piece, n);
    p += static_cast<int64_t>(n);
  }
  ebwmca(destination, start);
  ebwmca(source, kept);
}

int64_t insert_stream_into_document(zqios__s_stream *stream, int64_t offset, zorWindSpecs *doc) {
  if (!stream || !doc || !doc->m_EditBuffer) return 0;
  ebwh *h = doc->m_EditBuffer;
  if (zqios_stream_rewind(stream, ZQIOS_READ_BINARY) != 0) return 0;
  ebwmca(h, offset);
  int64_t before = ebwgel(h);
  char block[ZOR_INSERT_STREAM_BLOCK];
  for (size_t n; (n = zqios_stream_read(block, 1, sizeof block, stream)) > 0;) InsertBytes(h, block, n);
  int64_t inserted = ebwgel(h) - before;
  if (inserted > 0) zorUndoInsertStringByOffsetAndLen(doc, offset, inserted);
  return inserted;
}
