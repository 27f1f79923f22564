// zqwrd styles: the Word style map (".mws"), its process-wide tables, the
// system names of Word styles, and the description of a paragraph.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/zqwrd_prop.h"

struct zqwrd__s_document;
struct s_zq_slistr_sl_def;

enum {
  ZQWRD_BUILTIN_STYLES = 300,  // Word's built-in style identifiers 0..299
  ZQWRD_STYLE_NAME = 32,       // bytes of a mapped name: 31 characters and the end
};

// Result codes of zqwrd_stylemap_initialize.
enum {
  ZQWRD_MAP_END = 1,        // the file ends inside a definition
  ZQWRD_MAP_SYNTAX = 2,
  ZQWRD_MAP_NOMEM = 120,
  ZQWRD_MAP_NOT_FOUND = 160,
  ZQWRD_MAP_NO_BUILTIN = 180,  // a "BuiltIn" name that no built-in style has
};

// Values of the keyword lists (index in the list).
enum { ZQWRD_IGNORE_NEVER = 0, ZQWRD_IGNORE_IF_BLANK = 1, ZQWRD_IGNORE_IF_ORNAMENTAL = 2,
       ZQWRD_IGNORE_ALWAYS = 3 };
enum { ZQWRD_AGGREGATE_NEVER = 0, ZQWRD_AGGREGATE_ALWAYS = 1, ZQWRD_AGGREGATE_IF_SAME_NAME = 2,
       ZQWRD_AGGREGATE_IF_SAME_CATEGORY = 3 };

// One entry of the map.
struct zqwrd__s_mapped_style {
  zqwrd__s_mapped_core core;
  char mapped_name[ZQWRD_STYLE_NAME];       // the system's style name
  char mapped_name_note[ZQWRD_STYLE_NAME];  // the name in notes
};

// The tables, filled by zqwrd_stylemap_initialize.
extern zqwrd__s_mapped_style zqwrdBuiltinStyleArray[ZQWRD_BUILTIN_STYLES];
extern zqwrd__s_mapped_style zqwrdAltStyle;
extern s_zq_slistr_sl_def *zqwrdUserStyleList;  // data word: a zqwrd__s_mapped_style *
// Word's names of its built-in styles, by sti.
extern const char *const zqwrd_builtin_stylenames[ZQWRD_BUILTIN_STYLES];
extern const char *const zqwrd_style_types[];       // "BuiltIn", "User", "AltText"
extern const char *const mapping_token_list[];

// Loads a map (null: "zor.mws" on the search path). error_text (of
// error_size bytes, as wide characters) gets the map name for 160, the style
// name for 180, the last token for 1 and 2; *line the lines read.
int zqwrd_stylemap_initialize(const wchar_t *map_path, wchar_t *error_text, size_t error_size,
                              int *line, int user_styles_allowed);
void zqwrd_stylemap_finish();
typedef void (*zqwrd__style_iterate_fn)(void *user, int sti, const char *name,
                                        const zqwrd__s_mapped_style *style);
void zqwrd_stylemap_iterate(zqwrd__style_iterate_fn callback, void *user);
void zqwrd_initialize_mapped_style_core(zqwrd__s_mapped_style *style);
// 0 for sti 300 or more; else the names (31 characters) and, with a
// description, its mapped values; 1.
int zqwrd_builtin_style_find_characteristics(int sti, char *mapped_name, char *note_name,
                                             zqwrd__s_paragraph *description);
// The same for a user entry; 0 when there is none.
int zqwrd_user_style_find_characteristics(const char *name, char *mapped_name, char *note_name,
                                          zqwrd__s_paragraph *description);
void zqwrd_get_alt_style_name(char *buffer, size_t size);

// The system name of a style (ZQWRD_STYLE_NAME bytes); 1 when the map knows
// it or it is a built-in style.
int zqwrd_std_map_name(zqwrd__s_document *doc, const uint8_t *std, int std_size, char *name,
                       zqwrd__s_paragraph *description, int want_own_name);

void zqwrd_style_description_initialize(zqwrd__s_paragraph *description, long index);
// Applies a style and its base styles to the description's PAP and CHP.
void zqwrd_style_description_modify(zqwrd__s_document *doc, const uint8_t *std, int std_size,
                                    zqwrd__s_paragraph *description);
// Fills the description of the paragraph starting at fc (istd 0xFFF: the
// PAPX's own); 0, or 1 when its properties were not found.
int zqwrd_style_start_fc_sti(zqwrd__s_document *doc, uint32_t fc, int istd,
                             zqwrd__s_paragraph *description, long index);

// The rules at a paragraph's end: drop, rename, join (1: the current
// paragraph joins the previous one).
int zqwrd_style_bridge(zqwrd__s_document *doc, zqwrd__s_paragraph *current,
                       zqwrd__s_paragraph *previous);
int zqwrd_style_aggregate(const zqwrd__s_paragraph *previous, const zqwrd__s_paragraph *current);
// Writes the paragraph's codes around its text (before the cursor); the
// cursor ends after its trailing material. The text length stays that of
// the text alone.
void zqwrd_style_close(zqwrd__s_document *doc, zqwrd__s_paragraph *description);
// Ends the open character style (doc->csty_name): its start code alone is
// taken back, else its end code is written.
void zqwrd_csty_close(zqwrd__s_document *doc, zqwrd__s_paragraph *description);

extern const char zqwrdHardReturn[];  // "l"

// Writing at the output buffer's cursor; each returns the bytes written.
int zqwrd_insert_code(zqwrd__s_document *doc, const char *format, ...);
int zqwrd_insert_string(zqwrd__s_document *doc, const char *text, int move);
