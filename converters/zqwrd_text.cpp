// zqwrd text: blocks, plexes and disk pages read from a Word file, the piece
// table and the text cursor.
//
// A plex of n elements of size s, as stored (lcb = 4(n+1) + s n):
//
//   OFFSET     SIZE    CONTENT
//        0  4(n+1)    positions (CPs or FCs), ascending
//   4(n+1)     s n    the elements
//
// A formatted disk page (FKP), 512 bytes at 512 x page number:
//
//   OFFSET     SIZE    CONTENT
//        0  4(c+1)    FCs: c runs and the end of the last one
//   4(c+1)     s c    one element per run (1 byte for characters, 7 or 13 for paragraphs)
//      511        1    c (crun)
//
// The CLX: entries of type 1 (1 byte type, 16-bit size, that many bytes of
// modifiers), then one of type 2: 32-bit lcb, n+1 CPs and n 8-byte piece
// descriptors with n = (lcb - 4) / 12; a descriptor's 32-bit word at 2 is the
// piece's fc (bit 30: 8-bit text at (fc without bit 30) / 2).
#include "converters/zqwrd.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/zqerr.h"

namespace {

const uint32_t kCompressed = 0x40000000;
// Reads grow their block in steps up to this size, so that a length taken
// from a damaged file costs no more memory than the stream really holds.
const uint32_t kReadStep = 64 * 1024;

int RecordIn(zqerr__s_report *report, int code) {
  zqerr_report_activate(report, "zqwrd", code);
  return code;
}

uint32_t Cp(const zqwrd__s_document *doc, uint32_t i) { return zqwrd_ulong(doc->piece_cps + 4 * i); }

// The characters of Windows-1252 from 0x80 to 0x9F; the five bytes it
// leaves undefined stay as they are.
int32_t Cp1252High(int32_t byte) {
  static const uint16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return kHigh[byte - 0x80];
}

// Bytes per character of piece i.
uint32_t Width(const zqwrd__s_document *doc, int byte_text) {
  return zqwrd_is_word97(doc) && !byte_text ? 2 : 1;
}

// Size of the main stream; the pieces must lie inside it.
uint32_t MainSize(const zqwrd__s_document *doc) {
  return doc->main.ole.active ? doc->main.ole.size : 0xFFFFFFFFu;
}

int Seek(zqwrd__s_document *doc, int64_t fc) { return zqios_stream_seek_set(&doc->main.io, fc); }

// Tables and pages are read at absolute offsets of streams that the cursor
// may be walking (Word 6/95 keeps its tables in the text's stream): each
// read puts the position back.
class KeepPosition {
 public:
  explicit KeepPosition(zqios__s_stream *stream) : stream_(stream) {
    kept_ = stream->active && zqios_stream_tell(stream, &at_) == 0;
  }
  ~KeepPosition() {
    if (kept_) zqios_stream_seek_set(stream_, at_);
  }

 private:
  zqios__s_stream *stream_;
  int64_t at_ = 0;
  bool kept_;
};

}  // namespace

// ---- Blocks ----

int zqwrd_generic_activate_fc_lcb_stream(uint8_t **buffer, uint32_t fc, uint32_t lcb,
                                         zqios__s_stream *stream) {
  assert(buffer && stream);
  if (*buffer) return ZQWRD_E_ACTIVE;
  KeepPosition keep(stream);
  if (!stream->active || zqios_stream_seek_set(stream, fc) != 0) return ZQWRD_E_SHORT;
  size_t capacity = lcb < kReadStep ? (lcb ? lcb : 1) : kReadStep;
  uint8_t *block = static_cast<uint8_t *>(malloc(capacity));
  if (!block) return ZQWRD_E_NOMEM;
  size_t have = 0;
  while (have < lcb) {
    if (have == capacity) {
      size_t grown = capacity * 2 < lcb ? capacity * 2 : lcb;
      uint8_t *bigger = static_cast<uint8_t *>(realloc(block, grown));
      if (!bigger) {
        free(block);
        return ZQWRD_E_NOMEM;
      }
      block = bigger;
      capacity = grown;
    }
    size_t want = capacity - have;
    size_t got = zqios_stream_read(block + have, 1, want, stream);
    have += got;
    if (got < want) break;
  }
  if (have < lcb) {
    free(block);
    return ZQWRD_E_SHORT;
  }
  *buffer = block;
  return 0;
}

int zqwrd_generic_deactivate(uint8_t **buffer) {
  if (!*buffer) return 1;
  free(*buffer);
  *buffer = nullptr;
  return 0;
}

// ---- Plexes ----

void zqwrd_plex_create(zqwrd__s_plex *plex, zqerr__s_report *report) {
  memset(plex, 0, sizeof *plex);
  plex->report = report;
}

int zqwrd_plex_activate_read(zqwrd__s_plex *plex, zqios__s_stream *stream, uint32_t fc,
                             uint32_t lcb, uint32_t element_size) {
  if (plex->active) return ZQWRD_E_ACTIVE;
  uint64_t step = uint64_t{element_size} + 4;
  if (lcb < 4) return ZQWRD_E_PLEX_SIZE;
  uint64_t n = (lcb - 4) / step;
  if (step * n + 4 != lcb) return ZQWRD_E_PLEX_SIZE;
  uint8_t *block = nullptr;
  int rc = zqwrd_generic_activate_fc_lcb_stream(&block, fc, lcb, stream);
  if (rc) return rc;
  plex->active = 1;
  plex->owns = 1;
  plex->block = block;
  plex->count = static_cast<uint32_t>(n);
  plex->element_size = element_size;
  plex->positions = block;
  plex->data = block + 4 * (n + 1);
  return 0;
}

int zqwrd_plex_activate_fclcb(zqwrd__s_plex *plex, zqwrd__s_document *doc, int key,
                              uint32_t element_size) {
  uint32_t fc, lcb;
  zqwrd_fib_fetch_array_fclcb(doc, key, &fc, &lcb);
  if (lcb == 0) return 0;
  return zqwrd_plex_activate_read(plex, zqwrd_table_stream(doc), fc, lcb, element_size);
}

int zqwrd_plex_activate_fkp(zqwrd__s_plex *plex, const zqwrd__s_fkp *page,
                            uint32_t element_size) {
  if (plex->active) return ZQWRD_E_ACTIVE;
  uint32_t crun = page->bytes[ZQWRD_FKP_SIZE - 1];
  if (4 * (crun + 1) + uint64_t{element_size} * crun > ZQWRD_FKP_SIZE - 1) return ZQWRD_E_PLEX_SIZE;
  plex->active = 1;
  plex->owns = 0;
  plex->block = nullptr;
  plex->count = crun;
  plex->element_size = element_size;
  plex->positions = page->bytes;
  plex->data = page->bytes + 4 * (crun + 1);
  return 0;
}

int zqwrd_plex_activate(zqwrd__s_plex *plex, uint32_t count, uint32_t element_size,
                        uint8_t *memory) {
  if (plex->active) return ZQWRD_E_ACTIVE;
  uint8_t *block = memory;
  if (!block) {
    block = static_cast<uint8_t *>(calloc(1, (uint64_t{element_size} + 4) * count + 4));
    if (!block) return ZQWRD_E_NOMEM;
  }
  plex->active = 1;
  plex->owns = memory == nullptr;
  plex->block = block;
  plex->count = count;
  plex->element_size = element_size;
  plex->positions = block;
  plex->data = block + 4 * (uint64_t{count} + 1);
  return 0;
}

int zqwrd_plex_deactivate(zqwrd__s_plex *plex) {
  if (!plex->active) return 1;
  if (plex->owns) free(plex->block);
  zqerr__s_report *report = plex->report;
  zqwrd_plex_create(plex, report);
  return 0;
}

void zqwrd_plex_destroy(zqwrd__s_plex *plex) {
  if (plex->active) zqwrd_plex_deactivate(plex);
}

uint32_t zqwrd_plex_position(const zqwrd__s_plex *plex, uint32_t i) {
  assert(plex->active && i <= plex->count);
  return zqwrd_ulong(plex->positions + 4 * uint64_t{i});
}

const uint8_t *zqwrd_plex_element(const zqwrd__s_plex *plex, uint32_t i) {
  assert(plex->active && i < plex->count);
  return plex->data + uint64_t{plex->element_size} * i;
}

int zqwrd_plex_find(const zqwrd__s_plex *plex, uint32_t position, const uint8_t **data,
                    uint32_t *index) {
  if (!plex->active || plex->count == 0) return 0;
  // The last i with position(i) <= position; a damaged plex out of order
  // gives some i, which the range check then accepts or refuses.
  uint32_t lo = 0, hi = plex->count;  // answer in [lo, hi)
  if (zqwrd_plex_position(plex, 0) > position) return 0;
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (zqwrd_plex_position(plex, mid) <= position) lo = mid; else hi = mid;
  }
  if (!(zqwrd_plex_position(plex, lo) <= position && position < zqwrd_plex_position(plex, lo + 1)))
    return 0;
  if (data) *data = zqwrd_plex_element(plex, lo);
  if (index) *index = lo;
  return 1;
}

int zqwrd_plex_find_exact(const zqwrd__s_plex *plex, uint32_t position, const uint8_t **data,
                          uint32_t *index) {
  uint32_t i;
  if (!zqwrd_plex_find(plex, position, nullptr, &i) || zqwrd_plex_position(plex, i) != position)
    return 0;
  if (data) *data = zqwrd_plex_element(plex, i);
  if (index) *index = i;
  return 1;
}

int zqwrd_plex_find_fc_equal_or_after(const zqwrd__s_plex *plex, uint32_t position,
                                      uint32_t *found) {
  if (!plex->active) return 0;
  uint32_t lo = 0, hi = plex->count + 1;  // first i with position(i) >= position
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (zqwrd_plex_position(plex, mid) < position) lo = mid + 1; else hi = mid;
  }
  if (lo > plex->count) return 0;
  *found = zqwrd_plex_position(plex, lo);
  return 1;
}

// ---- Disk pages ----

void zqwrd_fkp_create(zqwrd__s_fkp *page, zqerr__s_report *report) {
  page->active = 0;
  page->report = report;
  page->page = 0;
}

int zqwrd_fkp_activate(zqwrd__s_fkp *page, zqios__s_stream *stream, uint32_t page_number) {
  if (page->active) return ZQWRD_E_ACTIVE;
  KeepPosition keep(stream);
  if (!stream->active ||
      zqios_stream_seek_set(stream, int64_t{page_number} * ZQWRD_FKP_SIZE) != 0 ||
      zqios_stream_read(page->bytes, 1, ZQWRD_FKP_SIZE, stream) != ZQWRD_FKP_SIZE)
    return RecordIn(page->report, ZQWRD_E_NOMEM);
  page->active = 1;
  page->page = page_number;
  return 0;
}

int zqwrd_fkp_deactivate(zqwrd__s_fkp *page) {
  if (!page->active) return 1;
  page->active = 0;
  return 0;
}

void zqwrd_fkp_destroy(zqwrd__s_fkp *page) { page->active = 0; }

int zqwrd_fkp_plex_count(const zqwrd__s_fkp *page) { return page->bytes[ZQWRD_FKP_SIZE - 1]; }

// ---- Piece table ----

int zqwrd_invent_clx_info(zqwrd__s_document *doc) {
  zqwrd_release_clx_info(doc);
  doc->clx = static_cast<uint8_t *>(calloc(1, 16));
  if (!doc->clx) return ZQWRD_E_NOMEM;
  doc->clx_size = 16;
  // The text cannot run past the stream: a damaged fcMac would otherwise
  // give billions of characters that cannot be read.
  uint32_t end = doc->fc_mac < MainSize(doc) ? doc->fc_mac : MainSize(doc);
  zqwrd_write_ulong(doc->clx + 4, end > doc->fc_min ? end - doc->fc_min : 0);
  zqwrd_write_ulong(doc->clx + 8 + 2, (doc->fc_min * 2) | kCompressed);
  doc->piece_cps = doc->clx;
  doc->piece_count = 1;
  doc->pcds = doc->clx + 8;
  return 0;
}

int zqwrd_read_clx_info(zqwrd__s_document *doc) {
  uint32_t fc, lcb;
  zqwrd_fib_fetch_array_fclcb(doc, ZQWRD_KEY_CLX, &fc, &lcb);
  if (lcb == 0) return zqwrd_invent_clx_info(doc);
  zqwrd_release_clx_info(doc);
  int rc = zqwrd_generic_activate_fc_lcb_stream(&doc->clx, fc, lcb, zqwrd_table_stream(doc));
  if (rc) return rc;
  doc->clx_size = lcb;
  const uint8_t *clx = doc->clx;
  uint64_t at = 0;
  while (at < lcb && clx[at] == 1) {
    if (at + 3 > lcb) break;
    at += 3 + zqwrd_ushort(clx + at + 1);
  }
  if (at >= lcb || clx[at] != 2) {
    zqwrd_release_clx_info(doc);
    return ZQWRD_E_ACTIVE;
  }
  if (at + 5 > lcb) {
    zqwrd_release_clx_info(doc);
    return ZQWRD_E_SHORT;
  }
  uint32_t table = zqwrd_ulong(clx + at + 1);
  uint64_t n = table >= 4 ? (table - 4) / 12 : 0;
  if (table < 4 || at + 5 + 4 * (n + 1) + 8 * n > lcb) {
    zqwrd_release_clx_info(doc);
    return ZQWRD_E_SHORT;
  }
  doc->piece_cps = clx + at + 5;
  doc->piece_count = static_cast<uint32_t>(n);
  doc->pcds = doc->piece_cps + 4 * (n + 1);
  // CPs must ascend from 0 and every piece must lie inside the main stream,
  // so that the cursor never walks text that is not there.
  for (uint32_t i = 0; i < doc->piece_count; i++) {
    int byte_text;
    uint64_t start = zqwrd_cp_to_fc_local(doc, i, &byte_text);
    int64_t length = int64_t{static_cast<int32_t>(Cp(doc, i + 1))} - static_cast<int32_t>(Cp(doc, i));
    if (static_cast<int32_t>(Cp(doc, i)) < 0 || length < 0 ||
        start + uint64_t(length) * Width(doc, byte_text) > MainSize(doc)) {
      zqwrd_release_clx_info(doc);
      return ZQWRD_E_SHORT;
    }
  }
  return 0;
}

void zqwrd_release_clx_info(zqwrd__s_document *doc) {
  zqwrd_generic_deactivate(&doc->clx);
  doc->clx_size = 0;
  doc->piece_cps = nullptr;
  doc->piece_count = 0;
  doc->pcds = nullptr;
}

uint32_t zqwrd_cp_to_fc_local(const zqwrd__s_document *doc, uint32_t piece, int *byte_text) {
  assert(piece < doc->piece_count);
  uint32_t raw = zqwrd_ulong(doc->pcds + 8 * uint64_t{piece} + 2);
  int compressed = (raw & kCompressed) != 0;
  if (byte_text) *byte_text = compressed || !zqwrd_is_word97(doc);
  return compressed ? (raw & ~kCompressed) / 2 : raw;
}

uint32_t zqwrd_cp_to_fc(const zqwrd__s_document *doc, int32_t cp) {
  if (!doc->piece_count) return ZQWRD_NO_FC;
  if (cp == 0 && zqwrd_ulong(doc->pcds + 2) == 0x40001000 && static_cast<int16_t>(doc->product) >= 0)
    return 0x600;
  for (uint32_t i = 0; i < doc->piece_count; i++) {
    int32_t from = static_cast<int32_t>(Cp(doc, i)), to = static_cast<int32_t>(Cp(doc, i + 1));
    if (from <= cp && cp < to) {
      int byte_text;
      uint32_t start = zqwrd_cp_to_fc_local(doc, i, &byte_text);
      return start + static_cast<uint32_t>(cp - from) * Width(doc, byte_text);
    }
  }
  return ZQWRD_NO_FC;
}

int64_t zqwrd_fc_tell(zqwrd__s_document *doc) {
  int64_t at = 0;
  return zqios_stream_tell(&doc->main.io, &at) == 0 ? at : 0;
}

// ---- Formatting runs ----

int zqwrd_chpx_next_run_lim(uint32_t *limit, zqwrd__s_document *doc, uint32_t fc,
                            uint32_t piece_end) {
  *limit = piece_end;
  const zqwrd__s_plex *bte = &doc->chpx_bte;
  while (fc < piece_end) {
    const uint8_t *entry;
    if (!zqwrd_plex_find(bte, fc, &entry)) return ZQWRD_E_ACTIVE;
    uint32_t pn = zqwrd_uvar(entry, static_cast<int>(bte->element_size));
    zqwrd__s_fkp page;
    zqwrd_fkp_create(&page, doc->report);
    zqwrd__s_plex runs;
    zqwrd_plex_create(&runs, doc->report);
    // Each further page lies 512 bytes on, so this ends at the stream's end.
    for (;;) {
      int rc = zqwrd_fkp_activate(&page, &doc->main.io, pn);
      if (rc) return rc;
      if (zqwrd_plex_activate_fkp(&runs, &page, 1) != 0) return ZQWRD_E_NOMEM;
      if (fc < zqwrd_plex_position(&runs, runs.count)) break;
      zqwrd_plex_deactivate(&runs);
      zqwrd_fkp_deactivate(&page);
      if (++pn == 0) return ZQWRD_E_NOMEM;
    }
    uint32_t at;
    if (zqwrd_plex_find_fc_equal_or_after(&runs, fc, &at)) {
      if (at < piece_end) *limit = at;
      return 0;
    }
    fc = zqwrd_plex_position(&runs, runs.count);
  }
  return 0;
}

// ---- The cursor ----

int zqwrd_read_seek_set(zqwrd__s_document *doc, zqwrd__s_reader *cursor, int32_t cp,
                        int32_t cp_limit) {
  memset(cursor, 0, sizeof *cursor);
  cursor->result = ZQWRD_READ_START;
  uint32_t n = doc->piece_count;
  if (!n) return 1;
  uint32_t j = 0;
  while (j <= n && static_cast<int32_t>(Cp(doc, j)) <= cp) j++;
  if (j == 0 || j > n) return 1;
  uint32_t i = j - 1;
  int byte_text;
  uint32_t start = zqwrd_cp_to_fc_local(doc, i, &byte_text);
  uint32_t width = Width(doc, byte_text);
  uint32_t fc = start + static_cast<uint32_t>(cp - static_cast<int32_t>(Cp(doc, i))) * width;
  int rc = Seek(doc, fc);
  if (rc) return rc;
  cursor->fc = fc;
  cursor->cp = int64_t{cp} - 1;
  cursor->cp_limit = cp_limit;
  cursor->byte_text = byte_text;
  cursor->piece = i;
  cursor->piece_end = start + int64_t{static_cast<int32_t>(Cp(doc, i + 1) - Cp(doc, i))} * width;
  uint32_t limit;
  rc = zqwrd_chpx_next_run_lim(&limit, doc, fc + 1, static_cast<uint32_t>(cursor->piece_end));
  if (rc) return rc;
  cursor->run_limit = limit;
  return 0;
}

namespace {

int Result(zqwrd__s_reader *cursor, int result) {
  cursor->result = result;
  return result;
}

void SetCharacter(zqwrd__s_reader *cursor, int32_t character) {
  cursor->character = (cursor->character & ~int64_t{0xFFFFFFFF}) | static_cast<uint32_t>(character);
}

}  // namespace

int zqwrd_read(zqwrd__s_document *doc, zqwrd__s_reader *cursor) {
  int64_t fc = zqwrd_fc_tell(doc);
  cursor->fc = fc;
  uint32_t mark = static_cast<uint32_t>(static_cast<uint64_t>(cursor->character) >> 32);
  if (doc->page_map && mark < doc->page_map_count && doc->page_map[mark] <= cursor->cp + 1) {
    cursor->character = (int64_t{mark + 1} << 32) | (cursor->character & 0xFFFFFFFF);
    return Result(cursor, ZQWRD_READ_PAGE_MARK);
  }
  if (fc >= cursor->run_limit) {
    if (fc >= cursor->piece_end) {
      uint32_t i = static_cast<uint32_t>(cursor->piece);
      uint32_t from, to;
      do {
        if (++i >= doc->piece_count) return Result(cursor, ZQWRD_READ_END);
        from = Cp(doc, i);
        to = Cp(doc, i + 1);
      } while (from == to);
      int byte_text;
      uint32_t start = zqwrd_cp_to_fc_local(doc, i, &byte_text);
      if (Seek(doc, start) != 0) return Result(cursor, ZQWRD_READ_ERROR);
      cursor->piece = i;
      cursor->byte_text = byte_text;
      cursor->piece_end = start + int64_t{static_cast<int32_t>(to - from)} * Width(doc, byte_text);
      fc = start;
    }
    uint32_t limit;
    if (zqwrd_chpx_next_run_lim(&limit, doc, static_cast<uint32_t>(fc) + 1,
                                static_cast<uint32_t>(cursor->piece_end)) != 0)
      return Result(cursor, ZQWRD_READ_ERROR);
    cursor->run_limit = limit;
    fc = zqwrd_fc_tell(doc);
    cursor->fc = fc;
    if (zqwrd_chpx_sprms_find_chp(doc, nullptr, static_cast<uint32_t>(fc), nullptr, nullptr) == 0)
      return Result(cursor, ZQWRD_READ_RUN);
  }
  cursor->cp++;
  if (cursor->cp >= cursor->cp_limit) return Result(cursor, ZQWRD_READ_END);
  int32_t c;
  if (!cursor->byte_text) {
    uint8_t unit[2];
    c = zqios_stream_read(unit, 1, 2, &doc->main.io) == 2 ? zqwrd_ushort(unit) : -2;
  } else {
    c = zqios_stream_getc(&doc->main.io);
    if (c < 0) c = -2;
    // A compressed piece of a Word 97 file holds Windows-1252 bytes: those
    // from 0x80 to 0x9F are the dashes, quotes and symbols, not controls.
    if (c >= 0x80 && c <= 0x9F && zqwrd_is_word97(doc)) c = Cp1252High(c);
  }
  SetCharacter(cursor, c);
  if (c == 13) return Result(cursor, ZQWRD_READ_PARAGRAPH);
  if (c == 12) return Result(cursor, ZQWRD_READ_BREAK);
  return Result(cursor, ZQWRD_READ_CHAR);
}

int zqwrd_read_seek_restore(zqwrd__s_document *doc, const zqwrd__s_reader *saved) {
  int rc = Seek(doc, saved->fc);
  if (rc) return rc;
  if (saved->result == ZQWRD_READ_START || saved->result == ZQWRD_READ_RUN ||
      saved->result == ZQWRD_READ_PAGE_MARK)
    return 0;
  zqwrd__s_reader copy = *saved;
  copy.cp--;
  zqwrd_read(doc, &copy);
  return 0;
}

int zqwrd_read_peek_next(zqwrd__s_document *doc, const zqwrd__s_paragraph *description,
                         const zqwrd__s_reader *saved, zqwrd__s_reader *work,
                         zqwrd__s_chp *chp, int flags) {
  zqwrd__s_chp kept = doc->chp;
  if (chp) *chp = kept;
  *work = *saved;
  int result;
  for (;;) {
    result = zqwrd_read(doc, work);
    if (result == ZQWRD_READ_BREAK || result == ZQWRD_READ_PAGE_MARK) continue;
    if (result == ZQWRD_READ_CHAR) {
      int32_t c = static_cast<int32_t>(work->character & 0xFFFFFFFF);
      if ((c == ' ' && !(flags & 1)) || (c > ' ' && !(flags & 2))) continue;
    }
    break;
  }
  if (chp && (result == ZQWRD_READ_RUN || result == ZQWRD_READ_PARAGRAPH)) {
    uint8_t direct = 0;
    if (description) {
      *chp = description->chp;
    } else {
      zqwrd_chp_initialize(chp, 1);
    }
    uint32_t at = result == ZQWRD_READ_RUN ? static_cast<uint32_t>(work->fc) : doc->run_fc;
    zqwrd_chpx_sprms_find_chp(doc, description, at, chp, &direct);
  }
  int rc = zqwrd_read_seek_restore(doc, saved);
  doc->chp = kept;
  return rc ? ZQWRD_READ_ERROR : result;
}
