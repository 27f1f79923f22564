// zqwrd: the reader of binary Word documents (Word 97 and later, Word 6 and
// Word 95): the document record, its streams, the file information block
// (FIB), plexes, formatted disk pages (FKPs), the piece table and the text
// cursor. Every size and offset taken from the file is checked against the
// stream or buffer it refers to before it is used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/zqwrd_prop.h"
#include "core/zqios.h"
#include "core/zqocd.h"

struct zqerr__s_report;
struct ebwh;

// Result codes. Storage and stream codes pass through unchanged.
enum {
  ZQWRD_OK = 0,
  ZQWRD_E_ACTIVE = 1,       // already active; piece table not type 2; no entry found
  ZQWRD_E_NOMEM = 2,        // memory exhausted, or an FKP page cannot be read
  ZQWRD_E_SHORT = 3,        // a block cannot be read completely
  ZQWRD_E_PLEX_SIZE = -1,   // a plex's size does not fit its element size
  ZQWRD_E_HEADER = 100,     // the first 32 bytes of "WordDocument" cannot be read
  ZQWRD_E_VERSION = 110,    // not a Word file of a supported version
  ZQWRD_E_OPEN = 140,       // the record is already open
  ZQWRD_E_CLOSED = 150,     // closing a record that is not open
  ZQWRD_E_ENCRYPTED = 190,  // the file is encrypted
};

enum {
  ZQWRD_PATH_MAX = 256,           // wide characters of the kept path
  ZQWRD_FKP_SIZE = 512,
  ZQWRD_BIT_ENCRYPTED = 1409,     // byte 11, bit 0
  ZQWRD_BIT_WHICH_TABLE = 1425,   // byte 11, bit 1
  ZQWRD_NO_FC = 0x1FFFFFF,        // a CP outside the piece table
  ZQWRD_LAST_WORD6_NFIB = 192,    // nFib of the last Word 6/95 format
};

// Keys of the offset/length table (index in the Word 97 fc/lcb array).
enum {
  ZQWRD_KEY_STSH = 1,
  ZQWRD_KEY_FTN_REF = 2,
  ZQWRD_KEY_FTN_TXT = 3,
  ZQWRD_KEY_ATN_REF = 4,
  ZQWRD_KEY_ATN_TXT = 5,
  ZQWRD_KEY_SED = 6,
  ZQWRD_KEY_HDD = 11,
  ZQWRD_KEY_CHPX_BTE = 12,
  ZQWRD_KEY_PAPX_BTE = 13,
  ZQWRD_KEY_FFN = 15,
  ZQWRD_KEY_DOP = 31,
  ZQWRD_KEY_CLX = 33,
  ZQWRD_KEY_FSPA = 40,
  ZQWRD_KEY_EDN_REF = 46,
  ZQWRD_KEY_EDN_TXT = 47,
  ZQWRD_KEY_DGG = 50,
  ZQWRD_KEY_TXBX = 56,
  ZQWRD_KEY_LST = 73,
  ZQWRD_KEY_LFO = 74,
  ZQWRD_KEY_LVC_BTE = 86,
  ZQWRD_KEY_LVC = 88,
};

extern const char zqwrdOLEStreamName[];  // "WordDocument"

// A compound-document stream and the byte stream bound to it.
struct zqwrd__s_stream {
  ZQOCD__s_stream ole;  // open between zqwrd_stream_activate and _deactivate
  zqios__s_stream io;   // reads ole
};

// A table of n+1 positions followed by n elements of a fixed size.
struct zqwrd__s_plex {
  int active;                 // set by the activate operations
  zqerr__s_report *report;    // bound at creation
  uint32_t count;             // data elements n
  uint32_t element_size;      // bytes per element (0 allowed)
  int owns;                   // the plex allocated block and frees it
  uint8_t *block;             // the positions' memory (owned when owns)
  const uint8_t *positions;   // n+1 little-endian 32-bit positions
  const uint8_t *data;        // the first element, at positions + 4(n+1)
};

// One 512-byte formatted disk page of the main stream.
struct zqwrd__s_fkp {
  int active;
  zqerr__s_report *report;
  uint32_t page;              // page number: the page is at byte 512 x page
  uint8_t bytes[ZQWRD_FKP_SIZE];
};

// The text cursor: nine 64-bit words, copied whole to save a position.
struct zqwrd__s_reader {
  int64_t result;     // last step: -3 not started, -2 read error, -1 end,
                      // 0 paragraph end, 1 run start, 2 character, 3 break, 4 page mark
  int64_t cp;         // CP of the last character read
  int64_t byte_text;  // 1 for a piece of 8-bit characters
  int64_t cp_limit;   // the cursor reports the end here
  int64_t fc;         // stream offset before the last step
  int64_t piece;      // index of the current piece in the CP array
  int64_t piece_end;  // stream offset where the piece's characters end
  int64_t run_limit;  // stream offset of the next run boundary in the piece
  int64_t character;  // the character read; the index of the next page-map entry above 32 bits
};

// Result kinds of zqwrd_read.
enum {
  ZQWRD_READ_START = -3,
  ZQWRD_READ_ERROR = -2,
  ZQWRD_READ_END = -1,
  ZQWRD_READ_PARAGRAPH = 0,
  ZQWRD_READ_RUN = 1,
  ZQWRD_READ_CHAR = 2,
  ZQWRD_READ_BREAK = 3,
  ZQWRD_READ_PAGE_MARK = 4,
};

// What went wrong with embedded equations during one conversion.
struct zqwrd__s_mathtype_failure {
  uint32_t exceptions;   // processor-exception bits, ORed
  char source[256];      // source of the first exception
  int line;              // its line
  int first_failure;     // the first MathType failure code, 0 none
};

// The Word document. Allocated by zqwrd_document_malloc, cleared and bound by
// zqwrd_document_create; fields are private by agreement.
struct zqwrd__s_document {
  int open;                      // between a good activation and deactivation
  zqerr__s_report *report;       // the caller's; "zqwrd" failures go here
  ZQOCD__s_storage storage;      // the compound file
  zqwrd__s_stream main;          // "WordDocument"
  zqwrd__s_stream table;         // "0Table" or "1Table" (Word 97 only)
  zqwrd__s_stream data;          // "Data" (optional)
  int table_open, data_open;     // those two were opened here
  wchar_t path[ZQWRD_PATH_MAX + 1];  // for logging
  ebwh *output;                  // the edit buffer the conversion writes
  uint16_t w_ident, n_fib, product, lid;  // the first four FIB words
  uint8_t *fib;                  // the FIB copy: fcMin bytes; owned
  uint32_t fib_size;             // its bytes
  uint32_t fc_min;               // first text character; size of the FIB copy
  uint32_t fc_mac;               // end of the text
  int32_t ccp_text, ccp_ftn, ccp_hdd, ccp_atn, ccp_edn, ccp_txbx, ccp_hdr_txbx;
  uint16_t chs;                  // 0 Windows ANSI, 256 Macintosh
  // Piece table.
  uint8_t *clx;                  // the CLX buffer (or the invented table); owned
  uint32_t clx_size;
  const uint8_t *piece_cps;      // n+1 little-endian CPs
  uint32_t piece_count;          // n
  const uint8_t *pcds;           // n 8-byte piece descriptors
  // Property bin tables.
  zqwrd__s_plex papx_bte, chpx_bte, lvc_bte, lvc;
  // Style sheet.
  uint8_t *stsh;                 // owned
  uint32_t stsh_size;
  uint32_t std_base_size;        // cbSTDBaseInFile
  uint32_t stsh_first;           // offset of the first STD entry in stsh
  uint16_t cstd;                 // styles
  // Sections.
  zqwrd__s_plex sed;
  zqwrd__s_sep sep;              // the current section
  long page_counter;             // first page number in force (0 none yet)
  int32_t page_counter_cp;       // where it was set
  // Stories.
  int32_t header_start;          // ccpText + ccpFtn
  int32_t txbx_start;            // ccpText + ccpFtn + ccpHdd + ccpAtn + ccpEdn
  // Conversion state read by the cursor.
  zqwrd__s_chp chp;              // the current run's properties
  uint32_t run_fc;               // offset of the current formatting run
  const int32_t *page_map;       // CPs of page-map marks, or null
  uint32_t page_map_count;
  uint8_t footnote_nfc, endnote_nfc;  // from the document properties
  uint8_t codes_as_text;         // codes written as "$code " (option of the conversion)
  uint8_t in_toc_field;          // the conversion is inside a table-of-contents field
  char csty_name[32];            // the open character style's name, "" none
  zqwrd__s_mathtype_failure mathtype;
  int last_font;                 // -1 at the start of a conversion
  struct zqwrd__s_conversion *conversion;  // during zqwrd_convert_word_document
};

// ---- Life cycle ----

// An uncleared record, or null when memory is exhausted; free it with free().
zqwrd__s_document *zqwrd_document_malloc();
void zqwrd_document_create(zqwrd__s_document *doc, zqerr__s_report *report);
// Opens the file as a compound document; 140 when open, else the storage's code.
int zqwrd_document_activate_w(zqwrd__s_document *doc, const wchar_t *path);
int zqwrd_document_activate(zqwrd__s_document *doc, const char *path);
// The same over a file the caller opened for binary reading and closes.
int zqwrd_document_activate_fp(zqwrd__s_document *doc, FILE *file);
zqwrd__s_stream *zqwrd_document_main_stream(zqwrd__s_document *doc);
// Opens the named stream of the storage and binds its byte stream; 0 and
// nothing done when the storage is not open.
int zqwrd_stream_activate(zqwrd__s_stream *stream, zqwrd__s_document *doc, const char *name);
int zqwrd_stream_deactivate(zqwrd__s_stream *stream, zqwrd__s_document *doc);
// Checks and loads the FIB.
int zqwrd_read_header(zqwrd__s_document *doc);
// 150 when not open; else closes the storage and returns its code.
int zqwrd_document_deactivate(zqwrd__s_document *doc);
void zqwrd_document_destroy(zqwrd__s_document *doc);

// The table stream (Word 97) and the data stream.
int zqwrd_table_stream_activate(zqwrd__s_document *doc);
zqios__s_stream *zqwrd_table_stream(zqwrd__s_document *doc);
int zqwrd_table_stream_deactivate(zqwrd__s_document *doc);
int zqwrd_data_stream_activate(zqwrd__s_document *doc);
zqios__s_stream *zqwrd_data_stream(zqwrd__s_document *doc);
int zqwrd_data_stream_deactivate(zqwrd__s_document *doc);

// ---- FIB access (0 for anything outside the FIB copy) ----

int zqwrd_fib_fetch_bit(const zqwrd__s_document *doc, int bit);
// (fc, lcb) of a key; (0, 0) when the key is not in this version's table.
void zqwrd_fib_fetch_array_fclcb(const zqwrd__s_document *doc, int key, uint32_t *fc,
                                 uint32_t *lcb);
int32_t zqwrd_fib_fetch_array_long(const zqwrd__s_document *doc, int index);
int zqwrd_fib_fetch_array_short(const zqwrd__s_document *doc, int index);
int zqwrd_fib_fetch_short(const zqwrd__s_document *doc, uint32_t offset);
uint32_t zqwrd_fib_fetch_long(const zqwrd__s_document *doc, uint32_t offset);
// Offset in the FIB of entry index of the variable part: part 0 the 16-bit
// array, 1 the 32-bit array, 2 the fc/lcb array (entries of 8 bytes). 0 when
// the entry lies beyond its array or the FIB copy.
uint32_t zqwrd_fib_fetch_array_location(const uint8_t *fib, uint32_t fib_size, int part,
                                        uint32_t index);

// ---- Blocks, plexes, pages ----

// Reads lcb bytes at fc into a new buffer: 1 when *buffer is set, 2 out of
// memory, 3 on a short read (nothing kept). Memory grows with what arrives,
// so a size the stream does not hold allocates little.
int zqwrd_generic_activate_fc_lcb_stream(uint8_t **buffer, uint32_t fc, uint32_t lcb,
                                         zqios__s_stream *stream);
int zqwrd_generic_deactivate(uint8_t **buffer);

void zqwrd_plex_create(zqwrd__s_plex *plex, zqerr__s_report *report);
int zqwrd_plex_activate_read(zqwrd__s_plex *plex, zqios__s_stream *stream, uint32_t fc,
                             uint32_t lcb, uint32_t element_size);
int zqwrd_plex_activate_fclcb(zqwrd__s_plex *plex, zqwrd__s_document *doc, int key,
                              uint32_t element_size);
// -1 when the page's run count does not fit the page.
int zqwrd_plex_activate_fkp(zqwrd__s_plex *plex, const zqwrd__s_fkp *page,
                            uint32_t element_size);
int zqwrd_plex_activate(zqwrd__s_plex *plex, uint32_t count, uint32_t element_size,
                        uint8_t *memory);
int zqwrd_plex_deactivate(zqwrd__s_plex *plex);
void zqwrd_plex_destroy(zqwrd__s_plex *plex);
uint32_t zqwrd_plex_position(const zqwrd__s_plex *plex, uint32_t i);
const uint8_t *zqwrd_plex_element(const zqwrd__s_plex *plex, uint32_t i);
// 1 and the element (and its index when index is not null) when found, else 0.
int zqwrd_plex_find(const zqwrd__s_plex *plex, uint32_t position, const uint8_t **data,
                    uint32_t *index = nullptr);
int zqwrd_plex_find_exact(const zqwrd__s_plex *plex, uint32_t position, const uint8_t **data,
                          uint32_t *index = nullptr);
int zqwrd_plex_find_fc_equal_or_after(const zqwrd__s_plex *plex, uint32_t position,
                                      uint32_t *found);

void zqwrd_fkp_create(zqwrd__s_fkp *page, zqerr__s_report *report);
int zqwrd_fkp_activate(zqwrd__s_fkp *page, zqios__s_stream *stream, uint32_t page_number);
int zqwrd_fkp_deactivate(zqwrd__s_fkp *page);
void zqwrd_fkp_destroy(zqwrd__s_fkp *page);
int zqwrd_fkp_plex_count(const zqwrd__s_fkp *page);

// ---- Piece table and text cursor ----

int zqwrd_read_clx_info(zqwrd__s_document *doc);
int zqwrd_invent_clx_info(zqwrd__s_document *doc);
void zqwrd_release_clx_info(zqwrd__s_document *doc);
uint32_t zqwrd_cp_to_fc(const zqwrd__s_document *doc, int32_t cp);
uint32_t zqwrd_cp_to_fc_local(const zqwrd__s_document *doc, uint32_t piece, int *byte_text);
int64_t zqwrd_fc_tell(zqwrd__s_document *doc);

int zqwrd_read_seek_set(zqwrd__s_document *doc, zqwrd__s_reader *cursor, int32_t cp,
                        int32_t cp_limit);
int zqwrd_read(zqwrd__s_document *doc, zqwrd__s_reader *cursor);
int zqwrd_read_seek_restore(zqwrd__s_document *doc, const zqwrd__s_reader *saved);
int zqwrd_read_peek_next(zqwrd__s_document *doc, const zqwrd__s_paragraph *description,
                         const zqwrd__s_reader *saved, zqwrd__s_reader *work,
                         zqwrd__s_chp *chp, int flags);
int zqwrd_chpx_next_run_lim(uint32_t *limit, zqwrd__s_document *doc, uint32_t fc,
                            uint32_t piece_end);

// ---- Little-endian helpers ----

uint32_t zqwrd_uvar(const uint8_t *bytes, int n);
uint32_t zqwrd_uvar_zero_padded(const uint8_t *bytes, int n, int available);
uint16_t zqwrd_ushort(const uint8_t *bytes);
int16_t zqwrd_short(const uint8_t *bytes);
uint32_t zqwrd_ulong(const uint8_t *bytes);
int32_t zqwrd_long(const uint8_t *bytes);
void zqwrd_write_ushort(uint8_t *bytes, uint16_t value);
void zqwrd_write_ulong(uint8_t *bytes, uint32_t value);
// Sets width + 1 bits of word from first_bit to value.
uint16_t zqwrd_write_bit_value(uint16_t word, int first_bit, int width, uint16_t value);

// ---- Equation failures ----

int zqwrd_get_first_mathtype_failure(const zqwrd__s_document *doc);
void zqwrd_record_processor_exception(zqwrd__s_mathtype_failure *failure, uint32_t bits,
                                      const char *source, int line);
uint32_t zqwrd_get_processor_exception_set(const zqwrd__s_mathtype_failure *failure);

// 1 for a Word 97 or later file (nFib above 192).
inline int zqwrd_is_word97(const zqwrd__s_document *doc) {
  return doc->n_fib > ZQWRD_LAST_WORD6_NFIB;
}
