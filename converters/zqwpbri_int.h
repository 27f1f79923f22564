// Shared state of the WordPerfect conversion into coded text; included only
// by the converter's own files.
#pragma once

#include <cstdint>

#include "converters/zqwpf.h"

// The conversion's failure: carries the error number back to wpbri.
struct wpbri_abort {
  int code;
};
[[noreturn]] void wpbri_fail(int code);

// The conversion state: cleared at each entry.
struct wpbri_state {
  wp_styleset styles;           // the style set and its stack
  bool styles_loaded;
  uint32_t block_table;         // the block table chosen when attribute 18 starts
  unsigned char *token;         // token buffer (WPF_BUFFER bytes)
  int token_count;
  int token_end;                // one past the token's bytes in the buffer
  int line_mark;                // edit-buffer mark at the end of the last line written
  zqios__s_stream *input;
  zqerr__s_report *report;
  ebwh *out;
  int empty_paragraph;
  int page_top;
  int pending_spaces;
  int soft_return, soft_page;
  int soft_hyphen, hyphen_written;
  int blank_lines;
  int keep_lines, keep_pending;
  int font, previous_font;      // 1 braille, 2 courier, 4 other
  int paragraph_fonts;          // OR of the classes ahead in the paragraph
  int computer_braille;         // 0 none, 1 opened with a word boundary, 2 mixed text
  int braille_zone;
  int left_margin, base_margin;
  int first_margin;
  int margin_reset_once;
  int indent_flags, pending_indent, pending_right_indent;
  int pending_tab, tab_align, dot_leader;
  int leading_tabs, tab_balance;
  int colon_open;
  int flush_right, centre_start, centre_end, entry_open;
  int centre_justify;
  int back_tab;
  int ptys4;
  int block_protect;            // 0 none, 1 open, -1 its end waits for the line end
  int columns_on, columns, column;
  int page, roman;
  int page_at_next;
  int attr18_depth, block_lines;
  int table_state, table_column;
  int outline_open;
  int quote_depth, previous_letter, current_letter;
  int line_flags, line_number, line_interval;
  int nested;
  int bold_pending, italic_pending;
  char language[3];
  int last_char;
  int note_index;
  int current_style;
  int in_notes;                 // notes are being written: their own notes are not collected
  // Notes of the current paragraph: entries of size, length, flags, number, 0, text.
  unsigned char *notes;
  uint32_t notes_size, notes_used;
  int note_count;
};

extern wpbri_state wpbri_sv;
extern wpbri_options wpbri_opt;
extern wpf_context wpf;

// Output.
void wpb_byte(int byte);                 // one byte at the cursor, the cursor past it
void insert_prelims(const char *text, int flag);
void insert_code(const char *format, ...) __attribute__((format(printf, 1, 2)));
void insert_counted(const char *text, int length);
void insert_text(const char *text);      // bytes as they stand, after insert_prelims

// Characters and layout.
void dochar(int c);
void attribute_off(int attribute);
void new_language(const char *code);
void wpb_count_line();                   // a soft line end while line numbering runs
void wpb_text_token(int token);          // tokens 64, 65, 66
void wpb_extended(int set, int code);
int wpb_scan_fonts();                    // fil3, fil5, fil6 by the reader version
int wpb_font_class(const char *name);
int wpb_font_from_token(int token, const unsigned char *bytes, int end);
// One past the bytes a token left in the buffer, by the reader's count.
int wpb_token_end(const unsigned char *bytes, int count);
unsigned char *wpb_note_entry(int length, int flags, int number);

// Function codes.
int doseq_token(int token);
int wpb_paragraph();                     // doseq5, doseq6 or doseq3
int wpb_read();                          // the next token of the version's reader
int wpb_peek();
void dlr_l();
void newpage();
void inpgno(int page, int roman);
void bp_on();
void terminate_dollar_colon();
void insert_es(const unsigned char *name, int length, int dot);
void insert_ee(const unsigned char *name, int length, int dot);
int get_stylename(int number, char *text);   // text holds 40 bytes
int cruise_to_token(int token, int keep);
void do_printer_command(const unsigned char *text, int length);
