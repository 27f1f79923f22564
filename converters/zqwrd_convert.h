// zqwrd conversion: an opened Word document into coded text in an edit
// buffer. Codes are written as 0x1C, the code's text and 0x1F. This header
// also holds the list numbering, the drawn objects, pictures and equation
// objects, and the notes, fields, comments and running heads that the
// conversion writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "converters/zqwrd.h"
#include "converters/zqwrd_prop.h"

struct ebwh;

// The Word settings of the program, in the order of the importer's record.
struct zqwrd__s_options {
  uint8_t braille_fonts;               // "BrailleFonts" (not used here)
  uint8_t cbc;                         // "CBC" (not used here)
  uint8_t preserve_hard_page_breaks;   // "PreserveHardPageBreaks": a break writes "pg"
  uint8_t preserve_skipped_lines;      // "PreserveSkippedLines": an empty paragraph writes "l", "<"
  int32_t print_pages;                 // "PrintPages": 0 none, 1 internal, 2 scanned, 3 publishers
  int32_t ignore_bold, ignore_italics, ignore_underline, ignore_language_switches;
  uint8_t codes_as_text;               // codes as "$code "
  uint8_t end_of_word;                 // "Math": count words with zqwrd_eow
  uint8_t allow_codes;                 // "AllowZORCodes": codes given in comments are written
  uint8_t mathtype;                    // equations go to the equation editor's translator
  uint8_t eqn_editor;                  // "EqnEditor": equation data parsed here otherwise
  wchar_t translator_path[256];
  int32_t debug_language_switches;     // "DebugLanguageSwitches"
  int32_t user_styles_allowed;         // passed to the style map
  uint8_t font_codes;                  // a "font~name" code at every font change
  char typeform[6][100];               // "TypeformS", "Typeform1".."Typeform5" (not used here)
};

enum { ZQWRD_PRINT_NONE = 0, ZQWRD_PRINT_INTERNAL = 1, ZQWRD_PRINT_SCANNED = 2,
       ZQWRD_PRINT_PUBLISHERS = 3 };

// Result of a conversion whose page map could not be read.
enum { ZQWRD_E_PAGEMAP = -2 };

typedef int (*zqwrd__style_accept_fn)(void *user, const char *name);

// ---- Lists ----

struct zqwrd__s_lvl {
  int32_t start;                 // iStartAt
  uint8_t nfc;
  uint8_t flags;                 // bit 2 legal numbering, bit 3 no restart
  uint8_t placeholders[9];       // rgbxchNums
  uint8_t follow;                // 0 tab, 1 space, 2 nothing
  int32_t space, indent;
  uint8_t chpx_size, papx_size;
  uint8_t *chpx, *papx;          // owned
  uint16_t text_count;
  uint16_t *text;                // owned; 0..8 are placeholders
};

struct zqwrd__s_lfo_level {
  int64_t value;                 // start number of a start-at override
  zqwrd__s_lvl *lvl;             // the description of a formatting override, owned
  uint8_t level_flags;           // bits 0-3 level, 0x10 start-at, 0x20 formatting
};

struct zqwrd__s_lfo {
  int32_t lsid;
  uint8_t count;
  zqwrd__s_lfo_level *levels;    // owned
  uint8_t applied[9];
};

struct zqwrd__s_lst {
  int32_t lsid, tplc;
  uint16_t styles[9];
  uint8_t flags;                 // bit 0 simple list, bit 1 restart after a heading
  zqwrd__s_lvl *levels[9];       // owned; one for a simple list
  uint8_t started[9];
  int32_t current[9];
};

// ---- Drawn objects ----

struct zqwrd__s_art_shape {
  uint32_t spid, group_spid;
  int32_t txid;                  // high 16 bits the text box, low 16 bits the chain position
  zqwrd__s_art_shape *next;
};

// The state of one conversion, reached through the document record.
struct zqwrd__s_conversion {
  zqwrd__s_options options;
  zqwrd__style_accept_fn accept;
  void *accept_user;
  int open_bold, open_italic, open_underline;
  int open_iss;                  // 0 none, 1 "ps" written, 2 "bs" written
  uint16_t cell;                 // current cell of the row
  int equation;                  // an equation field was met
  int equations;                 // equation fields met, for the notes that name them
  int toc_depth;                 // field nesting inside a table of contents, 0 outside
  int hyperlink;                 // a hyperlink's address was written
  uint32_t high_surrogate;       // the first half of a pair, waiting for its second; 0 none
  int32_t *page_map;             // owned
  uint32_t page_map_count, page_map_capacity;
  int page_map_error;
  int32_t level_counters[10];    // Word 6 numbering, levels 1..10
  long footnote_counter, endnote_counter;
  long header_section;           // sections whose running heads were asked for
  // Tables read at the start.
  zqwrd__s_plex fspa, txbx, atn_ref, atn_txt, ftn_ref, ftn_txt, edn_ref, edn_txt;
  int32_t *hdd;                  // header story starts (owned), hdd_count entries
  uint32_t hdd_count;
  int fonts_loaded;
  std::vector<std::string> fonts;  // font names by index
  zqwrd__s_lfo *lfo;             // owned
  uint32_t lfo_count;
  zqwrd__s_lst *lst;             // owned
  uint32_t lst_count;
  zqwrd__s_art_shape *shapes;
  int lvc_active;
  int last_character;
  // The paragraph machinery: previous and current descriptions.
  zqwrd__s_paragraph paragraphs[2];
  zqwrd__s_paragraph *previous, *current;
  long paragraph_counter;
  int in_table;
};

// ---- The conversion ----

// Converts the document (its header read) into coded text at the buffer's
// cursor. 0; -2 when the page map cannot be read (after converting); the
// style map's codes; the tables' codes; 1 when the text cannot be read.
int zqwrd_convert_word_document(zqwrd__s_document *doc, ebwh *buffer, int64_t *end_position,
                                const zqwrd__s_options *options, const wchar_t *page_map_path,
                                const wchar_t *style_map_path, zqwrd__style_accept_fn accept,
                                void *accept_user, wchar_t *error_text, size_t error_size,
                                int *line);

// The short name of a language ("fr"), or null.
const char *zqwrd_language_get_str(uint16_t lid);

// Writers at the cursor; each returns the bytes written.
int zqwrd_insert_uni(zqwrd__s_document *doc, uint32_t character);
int zqwrd_insert_quoricode(zqwrd__s_document *doc, int character);
int zqwrd_insert_num(zqwrd__s_document *doc, long number, int format);
int zqwrd_insert_soft_pagenum(zqwrd__s_document *doc);
int zqwrd_insert_format(zqwrd__s_document *doc, const char *format, ...);
int zqwrd_iss_analyze(zqwrd__s_document *doc, int *state, int iss, int ignore_superscript);
int zqwrd_font_analyze(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                       const zqwrd__s_chp *chp);
int zqwrd_get_fn(zqwrd__s_document *doc, int font, char *buffer, size_t size);
int zqwrd_font_count(zqwrd__s_document *doc);
void zqwrd_font_end();
void zqwrd_eow(zqwrd__s_document *doc, long paragraph_length);
long zqwrd_eow_count();
int isexpression();
// The failure text of an equation written in its place; code becomes the
// document's first failure when none is recorded.
int zqwrd_insert_failure_message(zqwrd__s_document *doc, int code);
// The transcriber's note in place of the current equation field's object,
// which could not be read; the bytes written.
int zqwrd_insert_equation_note(zqwrd__s_document *doc);

int zqwrd_sttbfffn_activate(zqwrd__s_document *doc);
void zqwrd_sttbfffn_deactivate(zqwrd__s_document *doc);
int zqwrd_hf_activate(zqwrd__s_document *doc);
void zqwrd_hf_deactivate(zqwrd__s_document *doc);
int zqwrd_pagemap_activate(zqwrd__s_document *doc, const wchar_t *path);
void zqwrd_pagemap_deactivate(zqwrd__s_document *doc);
void xxx_paragraph_preread(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                           const zqwrd__s_reader *cursor);
void zqwrd_new_pap(zqwrd__s_document *doc, int in_table, zqwrd__s_paragraph *previous,
                   zqwrd__s_paragraph *current);
int count_punctuation(ebwh *buffer, long limit);

// ---- Lists ----

int zqwrd_list_activate(zqwrd__s_document *doc);
void zqwrd_list_deactivate(zqwrd__s_document *doc);
zqwrd__s_lvl *fetchlvl(uint32_t *position, zqios__s_stream *stream);
void zqwrd_lvl_free(zqwrd__s_lvl *lvl);
int zqwrd_lst_index(zqwrd__s_document *doc, int32_t lsid);
void zqwrd_paragraph_number_inc(zqwrd__s_document *doc, const zqwrd__s_paragraph *description,
                                int level);
long zqwrd_paragraph_number_get(zqwrd__s_document *doc, const zqwrd__s_paragraph *description,
                                int level, const zqwrd__s_lvl **lvl);
// Writes the number text of a list paragraph (Word 97 lists, the ANLD of
// ilfo 2047, or Word 6 numbering); the bytes written.
int zqwrd_insert_paragraph_number(zqwrd__s_document *doc, zqwrd__s_paragraph *description);
int zqwrd_read_lvc_info(zqwrd__s_document *doc);
void zqwrd_release_lvc_info(zqwrd__s_document *doc);
int zqwrd_get_lvcx_fkp_pn(zqwrd__s_document *doc, uint32_t fc, uint32_t *page, uint32_t *limit);
int zqwrd_find_lvcx(zqwrd__s_document *doc, uint32_t fc, uint8_t *buffer);

// ---- Drawn objects, pictures, equations ----

int zqwrd_art_activate(zqwrd__s_document *doc);
int zqwrd_art_deactivate(zqwrd__s_document *doc);
void free_art(zqwrd__s_art_shape *shape);
void handle_msofbtSpgrContainer(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end);
void handle_msofbtSpContainer(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end,
                              uint32_t *group_spid);
int32_t zqwrd_art_txid_from_spid(zqwrd__s_document *doc, uint32_t spid);
int zqwrd_insert_picture(zqwrd__s_document *doc);
int zqwrd_equation_read(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                        ZQOCD__s_storage *storage, long object, int old_object);
// Writes one object list of equation data (after its header); *position
// moves past it.
int zqwrd_equation_parse(zqwrd__s_document *doc, int version, const uint8_t **position,
                         const uint8_t *end);
// Equation data written as at an equation field: through the equation
// editor's translator, else parsed here ("ts" ... "te"); bytes written.
int zqwrd_equation_write(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                         const uint8_t *data, size_t length);
// The equation as the MathML that data (an object's whole native data)
// carries, through zqwrd_mathml_reader, between "ts" and "te": bytes
// written, 0 when there is no MathML that reads or it holds nothing (and
// nothing is written).
int zqwrd_equation_write_mathml(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                                const uint8_t *data, size_t length);
// The whole equation data: its header, then every object list.
int zqwrd_equation_parse_all(zqwrd__s_document *doc, const uint8_t *data, size_t length);

// ---- Notes, fields, comments, running heads ----

void insert_footnote_or_endnote(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                                const zqwrd__s_reader *cursor, int automatic);
int zqwrd_insert_subdocument(zqwrd__s_document *doc, zqwrd__s_reader *cursor, int32_t end_cp);
int zqwrd_insert_string_at(zqwrd__s_document *doc, const zqwrd__s_reader *cursor, int32_t cp,
                           int32_t cp_limit);
int zqwrd_field_read(zqwrd__s_document *doc, zqwrd__s_reader *cursor,
                     zqwrd__s_paragraph *description);
int zqwrd_process_sed_headfoot(zqwrd__s_document *doc, const zqwrd__s_reader *cursor, int32_t cp);
// Character 5: the code given in the comment at the cursor; bytes written.
int zqwrd_insert_annotation_code(zqwrd__s_document *doc, const zqwrd__s_reader *cursor);
// Character 8: the text box of the drawn object at the cursor, as trailing
// material of the paragraph; bytes written.
int zqwrd_insert_text_box(zqwrd__s_document *doc, const zqwrd__s_reader *cursor,
                          zqwrd__s_paragraph *description);
