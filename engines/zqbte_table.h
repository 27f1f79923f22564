// Rule tables of the braille translator (".btb"): the record they load into,
// the loader over a byte buffer, and the constants of the file format that
// the translator and our table compiler share.
#pragma once

#include <cstddef>
#include <cstdint>

// Limits of the format.
enum {
  ZQBTE_MAGIC = 6727,            // bytes 47 1A at offset 108
  ZQBTE_VERSION_MIN = 10,
  ZQBTE_VERSION_MAX = 19,
  ZQBTE_NAME_LEN = 40,           // table name at offset 0
  ZQBTE_HEAD_LEN = 108,          // name and the ignored part before the magic
  ZQBTE_MAX_WORDS = 2,           // the translator keeps two 64-bit state words
  ZQBTE_MAX_CLASS_SLOTS = 256,
  ZQBTE_MAX_LITERAL = 63,        // six bits of the flag word (four before version 13)
  ZQBTE_MAX_OUTPUT = 63,         // six bits of the flag word
  ZQBTE_MAX_CONTEXT = 63,        // context window of the translator
};

// Entry flag word.
enum {
  ZQBTE_F_LITERAL = 0x003F,      // literal length
  ZQBTE_F_CONTEXT = 0x00C0,      // kind of the context test, below
  ZQBTE_F_OUTPUT = 0x3F00,       // number of output bytes (>> 8)
  ZQBTE_F_CONSUME2 = 0x4000,     // consumes 2, no consume byte stored
  ZQBTE_F_TRANS1 = 0x8000,       // uses transition 1, no index stored
  ZQBTE_CTX_NONE = 0xC0,
  ZQBTE_CTX_PATTERN = 0x80,      // pattern index in the next two bytes
  ZQBTE_CTX_CLASS1 = 0x40,       // one class bit (or 0xFE and a pattern byte)
  ZQBTE_CTX_CLASS2 = 0x00,       // two class bits (or 0xFE and a pattern byte)
};

// Steps of the pattern program.
enum {
  ZQBTE_P_END = 0xFC,            // end of an alternative
  ZQBTE_P_CHAR = 0xFD,           // the character must be the next byte
  ZQBTE_P_CALL = 0xFE,           // a pattern must match at least one character
  ZQBTE_P_ANY = 0xFF,            // any character; other bytes are class bits 0..63
};

// Loader codes (the translator records them under "bte").
enum {
  ZQBTE_E_MAGIC = 2,
  ZQBTE_E_VERSION = 3,
  ZQBTE_E_SLOTS = 4,
  ZQBTE_E_DAMAGED = 5,           // no memory, a short file, or an index out of range
};

// A loaded rule table. Indices of groups, entries, transitions, conditions
// and state changes are 1-based in the file; the arrays here keep slot 0
// unused so that they can be indexed with the file's values directly.
struct zqbte__s_table {
  char name[ZQBTE_NAME_LEN + 1];  // table name, zero-terminated
  int version;                    // 10..19
  int words;                      // W: state words per condition and change (1 or 2)
  int char_group[256];            // group of each character, 0 = none

  int groups;                     // G
  unsigned char *group_byte;      // [G+1] kept, not used in translation
  uint64_t *group_classes;        // [G+1] class bit b is 1 << b
  int *group_fallback_change;     // [G+1] state change when no entry applies
  unsigned char *group_fallback;  // [G+1] output byte when no entry applies
  int *group_first;               // [G+1] first entry, <= 0 none

  int transitions;                // T
  int *trans_condition;           // [T+1] condition index, 0 none
  int *trans_change;              // [T+1] state-change index, 0 none

  int conditions;                 // K
  uint64_t *cond_mask;            // [(K+1)*2] two words per record
  uint64_t *cond_expected;        // [(K+1)*2]
  int changes;                    // S
  uint64_t *change_mask;          // [(S+1)*2]
  uint64_t *change_value;         // [(S+1)*2]

  int pattern_bytes;              // P
  int alternatives;               // R
  int patterns;                   // U
  int *pattern_start;             // [U+1] first alternative of each pattern
  int *alt_offset;                // [R] offset of each alternative in the program
  unsigned char *pattern_program; // [P]

  int entries;                    // E
  int entry_bytes;                // B
  int *entry_offset;              // [E+1] 1-based byte position in the entry program
  int *entry_link;                // [E+1]
  int *entry_flags;               // [E+1] in the version-13 layout
  unsigned char *entry_program;   // [B]

  int default_char;               // whose group serves characters without one
  int translation_mode;           // 0: control bytes in outputs are commands
  int output_kind;                // 2 print, 3 direct, else braille
  int default_line_mode;          // 0..7 when the caller gives none
  int unknown_mode;               // 1..5 (0 in the file reads as 1)
};

// One entry decoded from the entry program, bounds already checked.
struct zqbte__s_entry {
  int literal_len;
  const unsigned char *literal;
  int context_kind;               // ZQBTE_CTX_*
  int context_pattern;            // pattern index for a pattern test, else -1
  int context_class[2];           // class bits of one or two class tests
  int transition;                 // transition index (1 when the flag says so)
  int consume;                    // characters to consume, the current one counted
  int output_len;
  const unsigned char *output;
};

// Loads a table from the whole file in bytes[size]. 0 or a loader code; on
// failure nothing stays allocated. The table must be zero-filled or released.
int zqbte_table_load(zqbte__s_table *table, const unsigned char *bytes, size_t size);
// Frees every array and zero-fills the record.
void zqbte_table_release(zqbte__s_table *table);
// Decodes entry e (1..E) of a loaded table; 0, or -1 when e is out of range.
int zqbte_table_entry(const zqbte__s_table *table, int e, zqbte__s_entry *out);
// Byte size of one value (a mask or a change) in a file of this version.
int zqbte_value_size(int version, int words);
