// zqwrd: the Word document record, its streams and the file information
// block. Plexes, pages and the piece table are in zqwrd_text.cpp.
//
// The start of the FIB, in both generations of the format:
//
//   OFFSET SIZE CONTENT
//        0    2 wIdent: 0xA5EC Word 97 and later, 0xA5DC Word 6/95
//        2    2 nFib: the version (101..192 Word 6/95, 193 and above Word 97)
//        4    2 product word
//        6    2 lid
//       10    2 flags: bit 8 fEncrypted, bit 9 fWhichTblStm
//       20    2 chs: character set of 8-bit text
//       24    4 fcMin: first text byte; the FIB is the stream's first fcMin bytes
//       28    4 fcMac: end of the text
//
// Word 97 continues at 32 with csw and csw 16-bit words, cslw and cslw 32-bit
// words, cbRgFcLcb and cbRgFcLcb (fc, lcb) pairs. Word 6/95 keeps its pairs
// at fixed offsets (kWord6Keys).
#include "converters/zqwrd.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/zqerr.h"
#include "core/zqios_ole.h"

// Opens a Word document's compound file, copies its FIB into memory and answers later questions
// about offsets and lengths from that copy. A record is created, activated on a path or FILE,
// given its main stream through zqwrd_stream_activate, and then passed to zqwrd_read_header; the
// table stream comes after that, because its name is a FIB flag. The header read sets n_fib and
// fib, which the accessors share: n_fib selects fixed Word 6/95 offsets or the counted Word 97
// arrays, and decides which stream holds the tables. Deactivation closes the file and drops the
// FIB, while the piece table, style sheet and plexes last until destroy.
const char zqwrdOLEStreamName[] = "WordDocument";

namespace {

const char kProgram[] = "zqwrd";

// Hands the code back so that a failing function can report and return in one statement.
int Record(zqwrd__s_document *doc, int code) {
  zqerr_report_activate(doc->report, kProgram, code);
  return code;
}

// Word 6/95: offset of the fc of each key that such files have.
struct Word6Key {
  int key;
  // The lcb follows directly, 4 bytes later: for ZQWRD_KEY_CLX the fc is at 352 and the lcb at
  // 356.
  uint32_t offset;
};
const Word6Key kWord6Keys[] = {
    {ZQWRD_KEY_STSH, 96},      {ZQWRD_KEY_SED, 136},      {ZQWRD_KEY_CHPX_BTE, 184},
    {ZQWRD_KEY_PAPX_BTE, 192}, {ZQWRD_KEY_FFN, 208},      {ZQWRD_KEY_CLX, 352},
};

// The byte stream reads through the compound-document stream, so it is closed first. The active
// tests make a call on a closed or half-open pair harmless; result codes are dropped.
void CloseStream(zqwrd__s_stream *stream) {
  if (stream->io.active) zqios_stream_deactivate(&stream->io, nullptr);
  if (stream->ole.active) zqocd_stream_deactivate(&stream->ole);
}

}  // namespace

// ---- Little-endian helpers ----

uint32_t zqwrd_uvar(const uint8_t *bytes, int n) {
  // Starts at the highest byte, so bytes 34 12 (hex) with n = 2 give 0x12 and then 0x1234. At most
  // four bytes are used, and n of 0 or less gives 0.
  uint32_t v = 0;
  for (int i = n < 4 ? n : 4; i-- > 0;) v = (v << 8) | bytes[i];
  return v;
}

// Like zqwrd_uvar, but bytes at index available and beyond count as 0 and are not read: byte 34
// (hex) with n = 2 and available = 1 gives 0x0034.
uint32_t zqwrd_uvar_zero_padded(const uint8_t *bytes, int n, int available) {
  uint32_t v = 0;
  for (int i = n < 4 ? n : 4; i-- > 0;) v = (v << 8) | (i < available ? bytes[i] : 0);
  return v;
}

uint16_t zqwrd_ushort(const uint8_t *b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
int16_t zqwrd_short(const uint8_t *b) { return static_cast<int16_t>(zqwrd_ushort(b)); }
uint32_t zqwrd_ulong(const uint8_t *b) {
  // The top byte is widened to unsigned before the shift, because a value of 128 or more would
  // otherwise move into the sign bit of an int.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
int32_t zqwrd_long(const uint8_t *b) { return static_cast<int32_t>(zqwrd_ulong(b)); }

void zqwrd_write_ushort(uint8_t *b, uint16_t v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

void zqwrd_write_ulong(uint8_t *b, uint32_t v) {
  for (int i = 0; i < 4; i++) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t zqwrd_write_bit_value(uint16_t word, int first_bit, int width, uint16_t value) {
  // The field is width + 1 bits wide, so width 0 means one bit. With word 0xFFFF, first_bit 4,
  // width 3 and value 5 the mask is 0xF0 and the result 0xFF5F; value bits that do not fit the
  // field are cut off by the mask.
  uint32_t mask = ((1u << (width + 1)) - 1) << first_bit;
  return static_cast<uint16_t>((word & ~mask) | ((static_cast<uint32_t>(value) << first_bit) & mask));
}

// ---- Life cycle ----

zqwrd__s_document *zqwrd_document_malloc() {
  return static_cast<zqwrd__s_document *>(malloc(sizeof(zqwrd__s_document)));
}

void zqwrd_document_create(zqwrd__s_document *doc, zqerr__s_report *report) {
  assert(doc);
  // Overwrites every field without releasing anything, so a record that still owns buffers or
  // streams must go through zqwrd_document_destroy first.
  memset(doc, 0, sizeof *doc);
  doc->report = report;
  zqocd_storage_create(&doc->storage, report);
  zqocd_stream_create(&doc->main.ole, report);
  zqocd_stream_create(&doc->table.ole, report);
  // "Data" is optional: failing to open it must not become the job's error.
  zqocd_stream_create(&doc->data.ole, nullptr);
  zqios_stream_create(&doc->main.io, report);
  zqios_stream_create(&doc->table.io, report);
  zqios_stream_create(&doc->data.io, report);
  zqwrd_plex_create(&doc->papx_bte, report);
  zqwrd_plex_create(&doc->chpx_bte, report);
  zqwrd_plex_create(&doc->lvc_bte, report);
  zqwrd_plex_create(&doc->lvc, report);
  zqwrd_plex_create(&doc->sed, report);
  // These three need starting values other than plain zeros or their own set-up, so they follow
  // the memset.
  zqwrd_chp_initialize(&doc->chp, 1);
  zqwrd_sep_initialize(&doc->sep);
  doc->last_font = -1;
}

int zqwrd_document_activate_w(zqwrd__s_document *doc, const wchar_t *path) {
  assert(doc && path);
  if (doc->open) return Record(doc, ZQWRD_E_OPEN);
  int rc = zqocd_storage_activate_w(&doc->storage, path, ZQOCD_READ);
  if (rc) return rc;
  wcsncpy(doc->path, path, ZQWRD_PATH_MAX);
  // wcsncpy writes no terminator when the path fills all ZQWRD_PATH_MAX characters; the array has
  // one element more for it.
  doc->path[ZQWRD_PATH_MAX] = 0;
  doc->open = 1;
  return 0;
}

int zqwrd_document_activate(zqwrd__s_document *doc, const char *path) {
  assert(doc && path);
  if (doc->open) return Record(doc, ZQWRD_E_OPEN);
  int rc = zqocd_storage_activate(&doc->storage, path, ZQOCD_READ);
  if (rc) return rc;
  size_t i = 0;
  // Each byte becomes one wide character without any character-set conversion. The unsigned cast
  // keeps bytes above 127 from turning into negative values.
  for (; path[i] && i < ZQWRD_PATH_MAX - 1; i++) doc->path[i] = static_cast<unsigned char>(path[i]);
  doc->path[i] = 0;
  doc->open = 1;
  return 0;
}

int zqwrd_document_activate_fp(zqwrd__s_document *doc, FILE *file) {
  assert(doc && file);
  if (doc->open) return Record(doc, ZQWRD_E_OPEN);
  int rc = zqocd_storage_activate_fp(&doc->storage, file, ZQOCD_READ);
  if (rc) return rc;
  // A FILE brings no name, so the kept path is empty.
  doc->path[0] = 0;
  doc->open = 1;
  return 0;
}

zqwrd__s_stream *zqwrd_document_main_stream(zqwrd__s_document *doc) { return &doc->main; }

int zqwrd_stream_activate(zqwrd__s_stream *stream, zqwrd__s_document *doc, const char *name) {
  assert(stream && doc && name);
  // Success here does not prove that the stream is open: with no active storage nothing happens.
  // Callers that need to know test io.active.
  if (!doc->storage.active) return 0;
  int rc = zqocd_stream_activate(&stream->ole, &doc->storage, name, ZQOCD_READ);
  if (rc) return rc;
  rc = zqios_stream_activate_ole_stream(&stream->io, &stream->ole, ZQIOS_READ_BINARY);
  // Undoes the first half, so that a failure does not leave the compound-document stream open
  // without its byte stream.
  if (rc) zqocd_stream_deactivate(&stream->ole);
  return rc;
}

int zqwrd_stream_deactivate(zqwrd__s_stream *stream, zqwrd__s_document *doc) {
  assert(stream && doc);
  (void)doc;
  int rc = stream->io.active ? zqios_stream_deactivate(&stream->io, nullptr) : 0;
  int rc2 = stream->ole.active ? zqocd_stream_deactivate(&stream->ole) : 0;
  // Both halves are closed even when the first fails; the earlier failure is the one returned.
  return rc ? rc : rc2;
}

int zqwrd_read_header(zqwrd__s_document *doc) {
  assert(doc);
  uint8_t head[32];
  zqios__s_stream *io = &doc->main.io;
  if (!io->active || zqios_stream_seek_set(io, 0) != 0 ||
      zqios_stream_read(head, 1, sizeof head, io) != sizeof head)
    return Record(doc, ZQWRD_E_HEADER);
  // The bytes of wIdent are in file order, low byte first: EC A5 is 0xA5EC and DC A5 is 0xA5DC.
  if (!((head[0] == 0xEC || head[0] == 0xDC) && head[1] == 0xA5))
    return Record(doc, ZQWRD_E_VERSION);
  // Stored ahead of the version check, so the caller can still see which version was refused.
  // n_fib must also be set before the array fetches below, which choose their layout by it.
  doc->w_ident = zqwrd_ushort(head);
  doc->n_fib = zqwrd_ushort(head + 2);
  doc->product = zqwrd_ushort(head + 4);
  doc->lid = zqwrd_ushort(head + 6);
  // A version too old is an answer, not a failure of the job.
  if ((doc->w_ident == 0xA5EC && doc->n_fib < 193) || (doc->w_ident == 0xA5DC && doc->n_fib < 101))
    return ZQWRD_E_VERSION;
  uint32_t fc_min = zqwrd_ulong(head + 24);
  // Needs doc->fib to be null: a second header read without a deactivation in between fails with
  // code 1.
  int rc = zqwrd_generic_activate_fc_lcb_stream(&doc->fib, 0, fc_min, io);
  if (rc) return Record(doc, rc);
  // Must precede the flag test: with fib_size still 0, zqwrd_fib_fetch_bit would return 0 and an
  // encrypted file would pass as plain.
  doc->fib_size = fc_min;
  if (zqwrd_fib_fetch_bit(doc, ZQWRD_BIT_ENCRYPTED)) return ZQWRD_E_ENCRYPTED;
  doc->fc_min = fc_min;
  doc->run_fc = fc_min;
  doc->fc_mac = zqwrd_ulong(head + 28);
  doc->chs = zqwrd_ushort(head + 20);
  // Word 6/95 files yield only the main text length here; the other lengths are 0, so header_start
  // and txbx_start both equal ccp_text.
  doc->ccp_text = zqwrd_fib_fetch_array_long(doc, 3);
  doc->ccp_ftn = zqwrd_fib_fetch_array_long(doc, 4);
  doc->ccp_hdd = zqwrd_fib_fetch_array_long(doc, 5);
  doc->ccp_atn = zqwrd_fib_fetch_array_long(doc, 7);
  doc->ccp_edn = zqwrd_fib_fetch_array_long(doc, 8);
  doc->ccp_txbx = zqwrd_fib_fetch_array_long(doc, 9);
  doc->ccp_hdr_txbx = zqwrd_fib_fetch_array_long(doc, 10);
  // Unsigned sums: lengths from a damaged file must not overflow a signed int.
  doc->header_start = static_cast<int32_t>(static_cast<uint32_t>(doc->ccp_text) +
                                           static_cast<uint32_t>(doc->ccp_ftn));
  doc->txbx_start = static_cast<int32_t>(
      static_cast<uint32_t>(doc->header_start) + static_cast<uint32_t>(doc->ccp_hdd) +
      static_cast<uint32_t>(doc->ccp_atn) + static_cast<uint32_t>(doc->ccp_edn));
  return 0;
}

int zqwrd_document_deactivate(zqwrd__s_document *doc) {
  assert(doc);
  if (!doc->open) return Record(doc, ZQWRD_E_CLOSED);
  // Cleared before the closing steps, so the record counts as closed even if the storage reports a
  // failure, and a second call gets ZQWRD_E_CLOSED.
  doc->open = 0;
  zqwrd_generic_deactivate(&doc->fib);
  doc->fib_size = 0;
  // The compound-document streams share the storage's tables: they go first.
  CloseStream(&doc->table);
  CloseStream(&doc->data);
  int rc;
  if (doc->storage.active) {
    CloseStream(&doc->main);
    rc = zqocd_storage_deactivate(&doc->storage);
  } else {
    // Without an active storage only the byte stream of main can be open, and its result stands in
    // for the storage's.
    rc = doc->main.io.active ? zqios_stream_deactivate(&doc->main.io, nullptr) : 0;
  }
  if (rc) Record(doc, rc);
  return rc;
}

void zqwrd_document_destroy(zqwrd__s_document *doc) {
  assert(doc);
  // The later CloseStream calls also cover streams of a record that was not open. Destruction runs
  // from the byte streams to the compound-document streams beneath them and ends with the storage.
  // The record's own memory is not freed.
  if (doc->open) zqwrd_document_deactivate(doc);
  zqwrd_stsh_deactivate(doc);
  zqwrd_release_clx_info(doc);
  zqwrd_plex_destroy(&doc->papx_bte);
  zqwrd_plex_destroy(&doc->chpx_bte);
  zqwrd_plex_destroy(&doc->lvc_bte);
  zqwrd_plex_destroy(&doc->lvc);
  zqwrd_plex_destroy(&doc->sed);
  CloseStream(&doc->table);
  CloseStream(&doc->data);
  CloseStream(&doc->main);
  zqios_stream_destroy(&doc->main.io);
  zqios_stream_destroy(&doc->table.io);
  zqios_stream_destroy(&doc->data.io);
  zqocd_stream_destroy(&doc->main.ole);
  zqocd_stream_destroy(&doc->table.ole);
  zqocd_stream_destroy(&doc->data.ole);
  zqocd_storage_destroy(&doc->storage);
}

// ---- The table and data streams ----

int zqwrd_table_stream_activate(zqwrd__s_document *doc) {
  // Word 6/95 has no separate table stream, so there is nothing to open and zqwrd_table_stream
  // returns the main stream instead. The header must have been read, since both the version and
  // the flag come from it.
  if (!zqwrd_is_word97(doc)) return 0;
  const char *name = zqwrd_fib_fetch_bit(doc, ZQWRD_BIT_WHICH_TABLE) ? "1Table" : "0Table";
  int rc = zqwrd_stream_activate(&doc->table, doc, name);
  // The code alone is not enough, because zqwrd_stream_activate also returns 0 when the storage is
  // inactive.
  doc->table_open = rc == 0 && doc->table.io.active;
  return rc;
}

zqios__s_stream *zqwrd_table_stream(zqwrd__s_document *doc) {
  return zqwrd_is_word97(doc) ? &doc->table.io : &doc->main.io;
}

int zqwrd_table_stream_deactivate(zqwrd__s_document *doc) {
  // For Word 6/95 the tables are in the main stream, which must stay open for the text.
  if (!zqwrd_is_word97(doc)) return 0;
  doc->table_open = 0;
  return zqwrd_stream_deactivate(&doc->table, doc);
}

// Returns 0 even when the document has no "Data" stream; data_open tells whether it can be read.
int zqwrd_data_stream_activate(zqwrd__s_document *doc) {
  if (zqwrd_stream_activate(&doc->data, doc, "Data") == 0) doc->data_open = doc->data.io.active;
  return 0;
}

zqios__s_stream *zqwrd_data_stream(zqwrd__s_document *doc) { return &doc->data.io; }

int zqwrd_data_stream_deactivate(zqwrd__s_document *doc) {
  doc->data_open = 0;
  CloseStream(&doc->data);
  return 0;
}

// ---- FIB access ----

int zqwrd_fib_fetch_bit(const zqwrd__s_document *doc, int bit) {
  // A bit code packs three numbers: byte x 128 + shift x 16 + mask. ZQWRD_BIT_WHICH_TABLE, 1425,
  // is 11 x 128 + 1 x 16 + 1, so byte 11 is shifted right by 1 and masked with 1. A mask above 1
  // would return a field of several bits.
  uint32_t byte = static_cast<uint32_t>(bit) / 128;
  int shift = (bit % 128) / 16;
  int mask = bit % 16;
  if (!doc->fib || byte >= doc->fib_size) return 0;
  return (doc->fib[byte] >> shift) & mask;
}

int zqwrd_fib_fetch_short(const zqwrd__s_document *doc, uint32_t offset) {
  // Testing the size first keeps fib_size - 2 from wrapping below zero. With 100 bytes, 98 is the
  // last offset accepted.
  if (!doc->fib || doc->fib_size < 2 || offset > doc->fib_size - 2) return 0;
  return zqwrd_short(doc->fib + offset);
}

uint32_t zqwrd_fib_fetch_long(const zqwrd__s_document *doc, uint32_t offset) {
  if (!doc->fib || doc->fib_size < 4 || offset > doc->fib_size - 4) return 0;
  return zqwrd_ulong(doc->fib + offset);
}

uint32_t zqwrd_fib_fetch_array_location(const uint8_t *fib, uint32_t fib_size, int part,
                                        uint32_t index) {
  static const uint32_t kWidth[3] = {2, 4, 8};
  if (!fib || part < 0 || part > 2) return 0;
  // With csw = 14, part 1 has its count at 32 + 2 + 28 = 62; with cslw = 22, part 2 has its count
  // at 62 + 2 + 88 = 152, and its entry 1 is at 154 + 8 = 162. Entries start at 34 or later, so 0
  // is free to mean "not there".
  uint64_t at = 32;  // each array: a 16-bit count, then its entries
  for (int p = 0;; p++) {
    // Also stops the walk when an earlier array's count carries it past the end of the FIB copy.
    if (at + 2 > fib_size) return 0;
    uint32_t count = zqwrd_ushort(fib + at);
    if (p == part) {
      if (index >= count) return 0;
      uint64_t entry = at + 2 + uint64_t{kWidth[p]} * index;
      return entry + kWidth[p] <= fib_size ? static_cast<uint32_t>(entry) : 0;
    }
    at += 2 + uint64_t{kWidth[p]} * count;
  }
}

void zqwrd_fib_fetch_array_fclcb(const zqwrd__s_document *doc, int key, uint32_t *fc,
                                 uint32_t *lcb) {
  *fc = *lcb = 0;
  // Stays 0 for a key this version lacks, which leaves (0, 0) as the answer.
  uint32_t at = 0;
  if (!zqwrd_is_word97(doc)) {
    for (const Word6Key &k : kWord6Keys)
      if (k.key == key) at = k.offset;
  } else if (key >= 0) {
    at = zqwrd_fib_fetch_array_location(doc->fib, doc->fib_size, 2, static_cast<uint32_t>(key));
  }
  // The whole 8-byte pair must fit: the fixed Word 6/95 offsets have not been checked against the
  // FIB size until here.
  if (!at || !doc->fib || doc->fib_size < 8 || at > doc->fib_size - 8) return;
  *fc = zqwrd_ulong(doc->fib + at);
  *lcb = zqwrd_ulong(doc->fib + at + 4);
}

int32_t zqwrd_fib_fetch_array_long(const zqwrd__s_document *doc, int index) {
  // Word 6/95 has no counted array, so index 3, the main text length, is read from its fixed place
  // at 52 and other indexes give 0.
  if (!zqwrd_is_word97(doc))
    return index == 3 ? static_cast<int32_t>(zqwrd_fib_fetch_long(doc, 52)) : 0;
  if (index < 0) return 0;
  uint32_t at = zqwrd_fib_fetch_array_location(doc->fib, doc->fib_size, 1, static_cast<uint32_t>(index));
  return at ? zqwrd_long(doc->fib + at) : 0;
}

int zqwrd_fib_fetch_array_short(const zqwrd__s_document *doc, int index) {
  if (!zqwrd_is_word97(doc) || index < 0) return 0;
  uint32_t at = zqwrd_fib_fetch_array_location(doc->fib, doc->fib_size, 0, static_cast<uint32_t>(index));
  return at ? zqwrd_short(doc->fib + at) : 0;
}

// ---- Equation failures ----

int zqwrd_get_first_mathtype_failure(const zqwrd__s_document *doc) {
  return doc ? doc->mathtype.first_failure : 0;
}

void zqwrd_record_processor_exception(zqwrd__s_mathtype_failure *failure, uint32_t bits,
                                      const char *source, int line) {
  if (!failure) return;
  // Bits accumulate over all calls, while source and line keep the first call that names a source.
  // A call with a null or empty source adds its bits and leaves the place open for a later one.
  failure->exceptions |= bits;
  if (source && !failure->source[0]) {
    strncpy(failure->source, source, sizeof failure->source - 1);
    // strncpy leaves a source of 255 or more characters unterminated, so the last byte is set
    // here.
    failure->source[sizeof failure->source - 1] = 0;
    failure->line = line;
  }
}

uint32_t zqwrd_get_processor_exception_set(const zqwrd__s_mathtype_failure *failure) {
  return failure ? failure->exceptions : 0;
}
