// Internals shared by the print-image importer's reader (zqpim.cpp), page
// analysis (zqpim_analyse.cpp) and output (zqpim_write.cpp).
#pragma once

#include "engines/zqpim.h"

struct zqbte__s_engine;

// Class bits of the character table.
enum {
  PIM_DIGIT = 0x001,
  PIM_LETTER = 0x002,
  PIM_LOWER = 0x004,
  PIM_UPPER = 0x008,
  PIM_ENDS = 0x010,        // closes a sentence or clause at a line end
  PIM_HRULE = 0x020,       // can draw a horizontal rule
  PIM_VRULE = 0x040,       // can draw a vertical rule
  PIM_SYMBOL = 0x080,      // symbol of program text
  PIM_SYM_LETTER = 0x100,  // symbol when a letter follows directly
  PIM_SYM_START = 0x200,   // symbol at a word's start
  PIM_FOLLOWS = 0x400,     // may follow a word
  PIM_PRECEDES = 0x800,    // may precede a word
};

// Attribute plane bits.
enum {
  PIM_A_EMPH = 0x01,       // overstruck with itself or "_"
  PIM_A_OVER = 0x02,       // overstruck with another character
  PIM_A_VRULE = 0x04,
  PIM_A_HRULE = 0x10,
  PIM_A_EXT = 0x20,        // extended character
};

// Format plane marks, set before a box is written.
enum {
  PIM_F_EMPH = 0x01,       // "_"
  PIM_F_EMPH2 = 0x02,      // "__" in place of "_"
  PIM_F_EMPH_END = 0x04,   // "&@": emphasis ends inside the word
  PIM_F_BLANK = 0x08,      // written as a blank (a removed rule)
  PIM_F_EXT = 0x10,        // "%"
  PIM_F_QUOTE = 0x20,      // written as a grave accent
};

// Box kinds.
enum {
  PIM_TEXT_BLOCK = 40,
  PIM_COMPUTER = 50,
  PIM_CENTRED = 100,
  PIM_FLUSH_LEFT = 110,
  PIM_CLOSE = 114,
  PIM_SALUTATION = 116,
  PIM_PAGE = 120,
  PIM_BODY = 130,
  PIM_BOTTOM = 140,
  PIM_COLUMN = 160,
  PIM_NUMBER = 200,
  PIM_FOOT = 210,
  PIM_HEAD = 214,
  PIM_TOP = 240,
  PIM_TABLE = 260,
  PIM_TABLE_COLUMN = 280,
  PIM_PLAIN = 320,
};

struct zqpim__s_box {
  int chlf;  // left column
  int chrt;  // right column
  int lntp;  // top line
  int lnbt;  // bottom line
  int btyp;  // kind
  int bapa;  // 40: indents vary (outline); 320: continues the last paragraph
  int bapb;  // left indent measured by the kind's test
  int bapc;  // right gap measured by the kind's test
  int ptpa;  // parent, -1 none
  int ptch;  // first child, -1 none
  int ptol;  // previous sibling, -1 none
  int ptyo;  // next sibling, -1 none; the link of the free list
};

struct zqpim__s_page {
  int number;       // the previous page's plus 1, from 1
  int columns;      // text columns of the body
  bool hyphenated;  // enough lines end in a hyphen to take them as soft
};

struct zqpim__s_char {
  int cls;      // PIM_ class bits
  int attr;     // PIM_A_ bits the cell gets
  int ch[3];    // the cell's character in mapping modes 0, 1, 2
};

struct zqpim__s_state {
  zqpim__s_engine *owner;
  bool styles;                  // style codes in place of format codes
  int mapping;                  // 0..2
  zqpim__s_char chars[256];
  zqios__s_stream *input;       // of the current process call
  zqios__s_stream *output;
  bool dump;                    // "zq_dbg": pages and boxes to standard output
  int factor[ZQPIM_VALUES];     // copy of the factor table
  int style[ZQPIM_VALUES];      // copy of the style table; entry 3 may be set
  int depth, width;             // of the page read
  zqpim__s_page pages[3];
  zqpim__s_page *current, *previous, *spare;
  int max_lines, max_columns;   // bounds of the planes
  int *text;                    // characters: 0 empty, 0x20 blank
  int *attr;                    // PIM_A_ bits
  int *format;                  // PIM_F_ marks
  zqpim__s_box *box;            // ZQPIM_BOXES, box 0 the page
  int free_box;                 // head of the free list, -1 none
  bool boxes_out;               // the page ran out of boxes
  int last_gap;                 // blanks after the last plain line of a column
  bool last_ended;              // that line ended a sentence
  bool salutation_seen;         // until a close is found
  int hyphen_lines, ended_lines;
  int previous_element;         // 0 text, 1 ended with a blank line, 2 page number
  bool head_written;            // a running head has been written
  int lines_per_page, cells_per_line;
  char slot[ZQPIM_SLOTS][81];   // code texts of the language
  zqbte__s_engine *braille;     // measures braille widths; may be null
  bool width_exceeded, strange;
  // Table work arrays, one entry per table column.
  int col_width[ZQPIM_COLUMNS_MAX];
  int col_align[ZQPIM_COLUMNS_MAX];   // 0 left, 1 right, 2 decimal
  int col_decimal[ZQPIM_COLUMNS_MAX]; // decimal point's offset in the column
  int col_box[ZQPIM_COLUMNS_MAX];
};

typedef zqpim__s_state PimState;
typedef zqpim__s_box PimBox;

inline int &pim_text(PimState *s, int line, int col) { return s->text[line * s->max_columns + col]; }
inline int &pim_attr(PimState *s, int line, int col) { return s->attr[line * s->max_columns + col]; }
inline int &pim_fmt(PimState *s, int line, int col) { return s->format[line * s->max_columns + col]; }
inline bool pim_blank(int c) { return c == 0 || c == 0x20; }
// Characters above 0x7E have no class: printable, nothing more.
inline int pim_class(const PimState *s, int c) { return c > 0x20 && c <= 0x7E ? s->chars[c].cls : 0; }

// zqpim_analyse.cpp
int pim_box_alloc(PimState *s);                            // -1 when none is left
void pim_box_free_tree(PimState *s, int b);
void pim_box_link(PimState *s, int b, int parent, int after);  // after -1: first child
void pim_box_unlink(PimState *s, int b);
bool pim_analyse(PimState *s, int b);
bool pim_enumerator(PimState *s, int line, int first, int last, bool start_only);
int pim_leading_blanks(PimState *s, int line, int first, int last);
int pim_trailing_blanks(PimState *s, int line, int first, int last);

// zqpim_write.cpp
void pim_set_language(PimState *s, int language);
void pim_write_box(PimState *s, int b);
