// The translation of TeX mathematics into braille mathematics codes: the
// entry that parses a TeX stream with the grammar "notebook.gmr" and writes
// coded text, the output record and writers every part of the translation
// writes through, and the walk over parsed trees.
//
// The translation keeps its state in module variables: one conversion at a
// time, on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>

struct zqios__s_stream;
struct tagTNODE;

// The output of one conversion; made on the stack by zqmavis_convert.
struct ZQMAV_STREAM {
  zqios__s_stream *out;   // the caller's stream; never owned
  int32_t flags;          // ZQMAV_ option bits
  int32_t lineUsed;       // 1 once anything but a line feed is on the current line
  int32_t last = 0;       // the last byte written
  int32_t lastLead = 0;   // 1 when the byte before it began a two-byte character
};

// Option bits.
enum {
  ZQMAV_TRACE = 1,             // codes as "[...]", other bytes as "{D+XXXX}"
  ZQMAV_TRACE_STRUCTURE = 2,   // the uID of every structure node before it, as a code
  ZQMAV_TRACE_CHARACTERS = 4,  // the same for character nodes
  ZQMAV_UTF8 = 8,              // characters above 127 in UTF-8 instead of vemsi bytes
  ZQMAV_XML = 16,              // " & < > as entities
};

enum ZQMAV_PARAGRAPH_STYLE {
  ZQMAV_PARA_PLAIN = 0,
  ZQMAV_PARA_H1 = 1,
  ZQMAV_PARA_H2 = 2,
  ZQMAV_PARA_H3 = 3,
  ZQMAV_PARA_BODY = 4,
  ZQMAV_PARA_CONTINUE = 5,
  ZQMAV_PARA_LIST = 6,
};

// Results of zqmavis_convert.
enum {
  ZQMAV_OK = 0,
  ZQMAV_LOGGED = -1,      // the parser recorded messages in its log
  ZQMAV_NOMEM = -2,       // no work buffer
  ZQMAV_NOGRAMMAR = -3,   // "notebook.gmr" is not on the search path; nothing written
  ZQMAV_STOPPED = -4,     // a syntax error stopped the reading: the text after it is missing
};

// The walk's state, copied into every level of the walk.
struct ZQMAV_STATUS {
  int32_t depth;          // nesting level of QuorTranslateTree calls
  int32_t rootLevel;      // enclosing roots
  int32_t fractionLevel;  // 1 simple, 2 holding a fraction, ...; -1 a mixed number
  int32_t listLevel;      // enclosing lists
  int32_t listKind;       // 1 enumerated, 0 itemized
  int32_t leftFence;      // fence kinds of a big fence pair: 0xFFFF none, 0xFFFE array
  int32_t rightFence;
  int32_t techEnd;        // the look-ahead state for short texts between mathematics
  int32_t xarrowParts;    // texts of the current extensible arrow
};

// Parses in (TeX or a whole LaTeX file) and writes its translation to out,
// between "tcs" and "tce" and inside a body paragraph. log (may be null)
// receives the parser's messages. Results above.
int zqmavis_convert(zqios__s_stream *out, zqios__s_stream *in, FILE *log, int options);

// Resets every module variable of the translation.
void quor_global_init();
void quor_translator_start_paragraph_style(ZQMAV_STREAM *stream, int style);
void quor_translator_resolve_paragraph_style(ZQMAV_STREAM *stream);

// ---- Writers ----
void zqmav_stream_putc(int byte, ZQMAV_STREAM *stream);
// Formats at most 99 characters and writes them with insert_char.
void zqmav_stream_printf(ZQMAV_STREAM *stream, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void insert_char(int character, ZQMAV_STREAM *stream);
void insert_byte(int byte, ZQMAV_STREAM *stream);
void insert_raw_byte(int byte, ZQMAV_STREAM *stream);   // straight to out
void insert_text(const char *text, ZQMAV_STREAM *stream);
void insert_code_string(const char *code, ZQMAV_STREAM *stream);
void insert_code_char(int character, ZQMAV_STREAM *stream);
int insert_vemsii(unsigned character, ZQMAV_STREAM *stream);
int insert_indexed_vemsii(const uint32_t *table, int count, int index, ZQMAV_STREAM *stream);
int insert_multy_vemsii(const uint32_t *table, int count, ZQMAV_STREAM *stream);
int insert_integral(const uint32_t *table, int count, ZQMAV_STREAM *stream);
int insert_two_vert_char(const uint32_t (*table)[3], int row, ZQMAV_STREAM *stream);
int insert_three_vert_char(const uint32_t (*table)[5], int row, ZQMAV_STREAM *stream);
// One code of the table's entry with the fraction or root level digit.
int insert_string(const char *const *table, int count, int index, int fractionLevel,
                  int rootLevel, ZQMAV_STREAM *stream);
int insert_function(const char *const *table, int count, const tagTNODE *node, int index,
                    ZQMAV_STREAM *stream);
// Kind 2: a letter label (1 a .. 26 z, 27 aa); otherwise decimal.
void insert_digits(int kind, long number, ZQMAV_STREAM *stream);
void insert_array_flag(const tagTNODE *node);
void insert_blackboard_bold(int letter, ZQMAV_STREAM *stream);

// ---- The walk over parsed trees ----
void QuorTranslateTree(ZQMAV_STREAM *stream, tagTNODE *node, ZQMAV_STATUS status);
void QuorTranslateNode(ZQMAV_STREAM *stream, tagTNODE *node, const char *uid,
                       ZQMAV_STATUS &status);
void QuorNodeAfterParts(ZQMAV_STREAM *stream, tagTNODE *node, ZQMAV_STATUS &status);
void insert_optional_space_after_function(const tagTNODE *node, ZQMAV_STREAM *stream);
int context_is_limits(const tagTNODE *node);
int CheckTechEnd(const tagTNODE *node, int first);
void CheckLeftFence(const tagTNODE *node, ZQMAV_STATUS &status);
void CheckRightFence(const tagTNODE *node, ZQMAV_STATUS &status);
int IsMixedNumber(const tagTNODE *node);
int GetFractionLevel(const tagTNODE *list, int depth, int limit);
int GetXArrowType(const tagTNODE *node);
void SetPointer(ZQMAV_STREAM *stream, tagTNODE *node, ZQMAV_STATUS &status);

// The private-use characters given by number: the output for value, or -1
// for "the Quoricode character of that Unicode value".
struct zqmav__s_private_output {
  int count;              // characters in chars (0 when byte is used)
  uint32_t chars[4];      // Quoricode characters
  int byte;               // a raw byte, or -1
  int viaInsertChar;      // 1: byte through insert_char
};
int zqmav_private_use(uint32_t value, zqmav__s_private_output *out);
