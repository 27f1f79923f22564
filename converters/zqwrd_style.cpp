// zqwrd styles: the style map file, its tables and the system names of Word
// styles.
//
// A style map is a keyword file:
//
//   BuiltIn "heading 1" { MappedName = "h1" Level = 2 }   # Word's own style
//   User "My Style" { MappedName = "para" Ignore = Never }
//   AltText { MappedName = "caption" }
//
// Keys and keyword values are compared without case.
#include "converters/zqwrd_style.h"

#include <cassert>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "converters/zqwrd.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqslistr.h"
#include "core/zqstr.h"
#include "core/zqtok.h"

zqwrd__s_mapped_style zqwrdBuiltinStyleArray[ZQWRD_BUILTIN_STYLES];
zqwrd__s_mapped_style zqwrdAltStyle;
s_zq_slistr_sl_def *zqwrdUserStyleList;

const char *const zqwrd_builtin_stylenames[ZQWRD_BUILTIN_STYLES] = {
    "Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6",
    "Heading 7", "Heading 8", "Heading 9", "Index 1", "Index 2", "Index 3", "Index 4",
    "Index 5", "Index 6", "Index 7", "Index 8", "Index 9", "TOC 1", "TOC 2", "TOC 3", "TOC 4",
    "TOC 5", "TOC 6", "TOC 7", "TOC 8", "TOC 9", "Normal Indent", "Footnote Text",
    "Annotation Text", "Header", "Footer", "Index Heading", "Caption", "Table of Figures",
    "Envelope Address", "Envelope Return", "Footnote Reference", "Annontation Reference",
    "Line Number", "Page Number", "Endnote Reference", "Endnote Text", "Table of Authorities",
    "Macro Text", "TOA Heading", "List", "List Bullet", "List Number", "List 2", "List 3",
    "List 4", "List 5", "List Bullet 2", "List Bullet 3", "List Bullet 4", "List Bullet 5",
    "List Number 2", "List Number 3", "List Number 4", "List Number 5", "Title", "Closing",
    "Signature", "Default Paragraph Font", "Body Text", "Body Text Indent", "List Continue",
    "List Continue 2", "List Continue 3", "List Continue 4", "List Continue 5",
    "Message Header", "Subtitle", "Salutation", "Date", "Body Text First Indent",
    "Body Text First Indent 2", "Note Heading", "Body Text 2", "Body Text 3",
    "Body Text Indent 2", "Body Text Indent 3", "Block Text", "Hyperlink", "Followed Hyperlink",
    "Strong", "Emphasis", "Document Map", "Plain Text", "E-mail Signature",
    "\?\?msoStyle92\?\?", "\?\?msoStyle93\?\?", "Normal (Web)", "HTML Acronym", "HTML Address",
    "HTML Site", "HTML Code", "HTML Definition", "HTML Keyboard", "HTML Preformatted",
    "HTML Sample", "HTML Typewriter", "HTML Variable", "Table Normal", "\?\?msoStyle106\?\?",
    "No List", "1 / a / i", "1 / 1.1 / 1.1.1", "Article / Section", "Table Simple 1",
    "Table Simple 2", "Table Simple 3", "Table Classic 1", "Table Classic 2", "Table Classic 3",
    "Table Classic 4", "Table Colorful 1", "Table Colorful 2", "Table Colorful 3",
    "Table Columns 1", "Table Columns 2", "Table Columns 3", "Table Columns 4",
    "Table Columns 5", "Table Grid 1", "Table Grid 2", "Table Grid 3", "Table Grid 4",
    "Table Grid 5", "Table Grid 6", "Table Grid 7", "Table Grid 8", "Table List 1",
    "Table List 2", "Table List 3", "Table List 4", "Table List 5", "Table List 6",
    "Table List 7", "Table List 8", "Table 3D effects 1", "Table 3D effects 2",
    "Table 3D effects 3", "Table Contemporary", "Table Elegant", "Table Professional",
    "Table Subtle 1", "Table Subtle 2", "Table Web 1", "Table Web 2", "Table Web 3", "Acetate",
    "Table Grid", "Table Theme", "\?\?msoStyle156\?\?", "No Spacing", "\?\?msoStyle158\?\?",
    "\?\?msoStyle159\?\?", "\?\?msoStyle160\?\?", "\?\?msoStyle161\?\?", "\?\?msoStyle162\?\?",
    "\?\?msoStyle163\?\?", "\?\?msoStyle164\?\?", "\?\?msoStyle165\?\?", "\?\?msoStyle166\?\?",
    "\?\?msoStyle167\?\?", "\?\?msoStyle168\?\?", "\?\?msoStyle169\?\?", "\?\?msoStyle170\?\?",
    "\?\?msoStyle171\?\?", "\?\?msoStyle172\?\?", "\?\?msoStyle173\?\?", "\?\?msoStyle174\?\?",
    "\?\?msoStyle175\?\?", "\?\?msoStyle176\?\?", "\?\?msoStyle177\?\?", "\?\?msoStyle178\?\?",
    "List Paragraph", "Quote", "Intense Quote", "\?\?msoStyle182\?\?", "\?\?msoStyle183\?\?",
    "\?\?msoStyle184\?\?", "\?\?msoStyle185\?\?", "\?\?msoStyle186\?\?", "\?\?msoStyle187\?\?",
    "\?\?msoStyle188\?\?", "\?\?msoStyle189\?\?", "\?\?msoStyle190\?\?", "\?\?msoStyle191\?\?",
    "\?\?msoStyle192\?\?", "\?\?msoStyle193\?\?", "\?\?msoStyle194\?\?", "\?\?msoStyle195\?\?",
    "\?\?msoStyle196\?\?", "\?\?msoStyle197\?\?", "\?\?msoStyle198\?\?", "\?\?msoStyle199\?\?",
    "\?\?msoStyle200\?\?", "\?\?msoStyle201\?\?", "\?\?msoStyle202\?\?", "\?\?msoStyle203\?\?",
    "\?\?msoStyle204\?\?", "\?\?msoStyle205\?\?", "\?\?msoStyle206\?\?", "\?\?msoStyle207\?\?",
    "\?\?msoStyle208\?\?", "\?\?msoStyle209\?\?", "\?\?msoStyle210\?\?", "\?\?msoStyle211\?\?",
    "\?\?msoStyle212\?\?", "\?\?msoStyle213\?\?", "\?\?msoStyle214\?\?", "\?\?msoStyle215\?\?",
    "\?\?msoStyle216\?\?", "\?\?msoStyle217\?\?", "\?\?msoStyle218\?\?", "\?\?msoStyle219\?\?",
    "\?\?msoStyle220\?\?", "\?\?msoStyle221\?\?", "\?\?msoStyle222\?\?", "\?\?msoStyle223\?\?",
    "\?\?msoStyle224\?\?", "\?\?msoStyle225\?\?", "\?\?msoStyle226\?\?", "\?\?msoStyle227\?\?",
    "\?\?msoStyle228\?\?", "\?\?msoStyle229\?\?", "\?\?msoStyle230\?\?", "\?\?msoStyle231\?\?",
    "\?\?msoStyle232\?\?", "\?\?msoStyle233\?\?", "\?\?msoStyle234\?\?", "\?\?msoStyle235\?\?",
    "\?\?msoStyle236\?\?", "\?\?msoStyle237\?\?", "\?\?msoStyle238\?\?", "\?\?msoStyle239\?\?",
    "\?\?msoStyle240\?\?", "\?\?msoStyle241\?\?", "\?\?msoStyle242\?\?", "\?\?msoStyle243\?\?",
    "\?\?msoStyle244\?\?", "\?\?msoStyle245\?\?", "\?\?msoStyle246\?\?", "\?\?msoStyle247\?\?",
    "\?\?msoStyle248\?\?", "\?\?msoStyle249\?\?", "\?\?msoStyle250\?\?", "\?\?msoStyle251\?\?",
    "\?\?msoStyle252\?\?", "\?\?msoStyle253\?\?", "\?\?msoStyle254\?\?", "\?\?msoStyle255\?\?",
    "\?\?msoStyle256\?\?", "\?\?msoStyle257\?\?", "\?\?msoStyle258\?\?", "\?\?msoStyle259\?\?",
    "\?\?msoStyle260\?\?", "\?\?msoStyle261\?\?", "\?\?msoStyle262\?\?", "\?\?msoStyle263\?\?",
    "\?\?msoStyle264\?\?", "\?\?msoStyle265\?\?", "\?\?msoStyle266\?\?", "\?\?msoStyle267\?\?",
    "\?\?msoStyle268\?\?", "\?\?msoStyle269\?\?", "\?\?msoStyle270\?\?", "\?\?msoStyle271\?\?",
    "\?\?msoStyle272\?\?", "\?\?msoStyle273\?\?", "\?\?msoStyle274\?\?", "\?\?msoStyle275\?\?",
    "\?\?msoStyle276\?\?", "\?\?msoStyle277\?\?", "\?\?msoStyle278\?\?", "\?\?msoStyle279\?\?",
    "\?\?msoStyle280\?\?", "\?\?msoStyle281\?\?", "\?\?msoStyle282\?\?", "\?\?msoStyle283\?\?",
    "\?\?msoStyle284\?\?", "\?\?msoStyle285\?\?", "\?\?msoStyle286\?\?", "\?\?msoStyle287\?\?",
    "\?\?msoStyle288\?\?", "\?\?msoStyle289\?\?", "\?\?msoStyle290\?\?", "\?\?msoStyle291\?\?",
    "\?\?msoStyle292\?\?", "\?\?msoStyle293\?\?", "\?\?msoStyle294\?\?", "\?\?msoStyle295\?\?",
    "\?\?msoStyle296\?\?", "\?\?msoStyle297\?\?", "\?\?msoStyle298\?\?", "\?\?msoStyle299\?\?",

};

const char *const zqwrd_style_types[] = {"BuiltIn", "User", "AltText", nullptr};
const char *const mapping_token_list[] = {
    "Level", "Category", "AggregateForward", "AggregateBackward", "Ignore", "IgnoreContents",
    "IgnoreEmphases", "DisableInToc", "IgnoreCentering", "IgnoreSuperscript", "AggregationStyle",
    "MappedName", "MappedNameInNote", nullptr};

namespace {

const char *const mapping_category_list[] = {"None", "Index", "TOC", nullptr};
const char *const aggregate_category_list[] = {"Never", "Always", "IfSameName", "IfSameCategory", nullptr};
const char *const ignore_category_list[] = {"Never", "IfBlank", "IfOrnamental", "Always", nullptr};
const char *const ignore_emphases_category_list[] = {"Never", "InDef", nullptr};
const char *const aggregation_style_list[] = {"None", "SingleLevel", "MultiLevel", "Paragraphs", nullptr};

enum { kLevel, kCategory, kForward, kBackward, kIgnore, kIgnoreContents, kIgnoreEmphases,
       kDisableInToc, kIgnoreCentering, kIgnoreSuperscript, kAggregationStyle, kMappedName,
       kMappedNameInNote };

s_zq_slistr_sl_def g_user_list;

const wchar_t kDefaultMap[] = L"zor.mws";

void FreeUsers() {
  if (!zqwrdUserStyleList) return;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(zqwrdUserStyleList); e;
       e = zq_xvtr_slist_get_next(zqwrdUserStyleList, e)) {
    int64_t data = 0;
    zq_xvtr_slist_get(zqwrdUserStyleList, e, &data);
    free(reinterpret_cast<zqwrd__s_mapped_style *>(static_cast<intptr_t>(data)));
  }
  zq_xvtr_slist_destroy(zqwrdUserStyleList);
  zqwrdUserStyleList = nullptr;
}

void SetError(wchar_t *out, size_t size, const char *text) {
  size_t n = size / sizeof(wchar_t);
  if (!out || n == 0) return;
  size_t i = 0;
  for (; text && text[i] && i + 1 < n; i++) out[i] = static_cast<unsigned char>(text[i]);
  out[i] = 0;
}

void SetErrorW(wchar_t *out, size_t size, const wchar_t *text) {
  size_t n = size / sizeof(wchar_t);
  if (!out || n == 0) return;
  wcsncpy(out, text, n - 1);
  out[n - 1] = 0;
}

// Space and underscore count as one character; case counts.
bool SameUserName(const char *a, const char *b) {
  for (;; a++, b++) {
    char x = *a == ' ' ? '_' : *a, y = *b == ' ' ? '_' : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

bool SameNoCase(const char *a, const char *b) {
  for (;; a++, b++) {
    if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b))) return false;
    if (!*a) return true;
  }
}

zqwrd__s_mapped_style *FindUser(const char *name) {
  if (!zqwrdUserStyleList) return nullptr;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(zqwrdUserStyleList); e;
       e = zq_xvtr_slist_get_next(zqwrdUserStyleList, e)) {
    int64_t data = 0;
    const char *text = zq_xvtr_slist_get(zqwrdUserStyleList, e, &data);
    if (text && SameUserName(text, name))
      return reinterpret_cast<zqwrd__s_mapped_style *>(static_cast<intptr_t>(data));
  }
  return nullptr;
}

void Copy31(char *out, const char *in) {
  if (!out) return;
  strncpy(out, in, ZQWRD_STYLE_NAME - 1);
  out[ZQWRD_STYLE_NAME - 1] = 0;
}

// The next token; a punctuation character is also kept as the token's text,
// for the error report.
int Next(zqios__s_stream *in, char *token, size_t size, int *line) {
  int t = zqtfpParseNextToken(in, token, size, line);
  if (t > 0 && t < 256 && t != ZQTOK_TOOLONG && t != ZQTOK_EOF_QUOTE && size > 1) {
    token[0] = static_cast<char>(t);
    token[1] = 0;
  }
  return t;
}

// Reads the assignments of one definition, after its "{".
int ReadAssignments(zqios__s_stream *in, char *token, size_t size, int *line,
                    zqwrd__s_mapped_style *style) {
  for (;;) {
    int t = Next(in, token, size, line);
    if (t == ZQTOK_EOF) return ZQWRD_MAP_END;
    if (t == '}') return 0;
    if (t != ZQTOK_WORD) return ZQWRD_MAP_SYNTAX;
    int key = zqtfpParseLookupToken(mapping_token_list, token);
    if (key < 0) {
      // An unknown key is passed over; what follows it must still make sense.
      continue;
    }
    zqwrd__s_mapped_core *c = &style->core;
    int rc;
    switch (key) {
      case kLevel: rc = zqtfpParseIntAssignment(in, token, size, line, 1, &c->level); break;
      case kCategory:
        rc = zqtfpParseTokenAssignment(in, token, size, line, mapping_category_list, 1, &c->category);
        break;
      case kForward:
        rc = zqtfpParseTokenAssignment(in, token, size, line, aggregate_category_list, 1,
                                       &c->aggregate_forward);
        break;
      case kBackward:
        rc = zqtfpParseTokenAssignment(in, token, size, line, aggregate_category_list, 1,
                                       &c->aggregate_backward);
        break;
      case kIgnore:
        rc = zqtfpParseTokenAssignment(in, token, size, line, ignore_category_list, 1, &c->ignore);
        break;
      case kIgnoreContents:
        rc = zqtfpParseTokenAssignment(in, token, size, line, ignore_category_list, 1,
                                       &c->ignore_contents);
        break;
      case kIgnoreEmphases:
        rc = zqtfpParseTokenAssignment(in, token, size, line, ignore_emphases_category_list, 1,
                                       &c->ignore_emphases);
        break;
      case kDisableInToc:
        rc = zqtfpParseTokenAssignment(in, token, size, line, zqtfpBoolean, 1, &c->disable_in_toc);
        break;
      case kIgnoreCentering:
        rc = zqtfpParseTokenAssignment(in, token, size, line, zqtfpBoolean, 1, &c->ignore_centering);
        break;
      case kIgnoreSuperscript:
        rc = zqtfpParseTokenAssignment(in, token, size, line, zqtfpBoolean, 1, &c->ignore_superscript);
        break;
      case kAggregationStyle:
        rc = zqtfpParseTokenAssignment(in, token, size, line, aggregation_style_list, 1,
                                       &c->aggregation_style);
        break;
      case kMappedName:
        rc = zqtfpParseStringAssignment(in, token, size, line, 1, style->mapped_name,
                                        sizeof style->mapped_name);
        break;
      default:
        rc = zqtfpParseStringAssignment(in, token, size, line, 1, style->mapped_name_note,
                                        sizeof style->mapped_name_note);
        break;
    }
    if (rc) return rc;
  }
}

int ReadMap(zqios__s_stream *in, char *token, size_t size, int *line, int user_styles_allowed,
            wchar_t *error_text, size_t error_size) {
  for (;;) {
    int t = Next(in, token, size, line);
    if (t == ZQTOK_EOF) return 0;
    if (t != ZQTOK_WORD) return SetError(error_text, error_size, token), ZQWRD_MAP_SYNTAX;
    int type = zqtfpParseLookupToken(zqwrd_style_types, token);
    if (type < 0) continue;
    zqwrd__s_mapped_style *style = nullptr;
    if (type == 2) {
      style = &zqwrdAltStyle;
    } else {
      t = Next(in, token, size, line);
      if (t == ZQTOK_EOF) return SetError(error_text, error_size, token), ZQWRD_MAP_END;
      if (t != ZQTOK_STRING) return SetError(error_text, error_size, token), ZQWRD_MAP_SYNTAX;
      if (type == 0) {
        for (int sti = 0; sti < ZQWRD_BUILTIN_STYLES && !style; sti++)
          if (SameNoCase(zqwrd_builtin_stylenames[sti], token)) style = &zqwrdBuiltinStyleArray[sti];
        if (!style && !user_styles_allowed)
          return SetError(error_text, error_size, token), ZQWRD_MAP_NO_BUILTIN;
      }
      if (!style) {
        style = static_cast<zqwrd__s_mapped_style *>(calloc(1, sizeof *style));
        if (!style) return ZQWRD_MAP_NOMEM;
        if (!zq_xvtr_slist_add_at_pos(zqwrdUserStyleList, 0x7FFFFFFF, token,
                                      static_cast<int64_t>(reinterpret_cast<intptr_t>(style)))) {
          free(style);
          return ZQWRD_MAP_NOMEM;
        }
      }
    }
    memset(style, 0, sizeof *style);
    zqwrd_initialize_mapped_style_core(style);
    t = Next(in, token, size, line);
    if (t == ZQTOK_EOF) return SetError(error_text, error_size, token), ZQWRD_MAP_END;
    if (t != '{') return SetError(error_text, error_size, token), ZQWRD_MAP_SYNTAX;
    int rc = ReadAssignments(in, token, size, line, style);
    if (rc) return SetError(error_text, error_size, token), rc;
  }
}

}  // namespace

void zqwrd_initialize_mapped_style_core(zqwrd__s_mapped_style *style) {
  memset(&style->core, 0, sizeof style->core);
  style->core.ignore = ZQWRD_IGNORE_IF_ORNAMENTAL;
}

int zqwrd_stylemap_initialize(const wchar_t *map_path, wchar_t *error_text, size_t error_size,
                              int *line, int user_styles_allowed) {
  int lines = 0;
  if (line) *line = 0;
  memset(zqwrdBuiltinStyleArray, 0, sizeof zqwrdBuiltinStyleArray);
  memset(&zqwrdAltStyle, 0, sizeof zqwrdAltStyle);
  FreeUsers();
  zqtfpParseInitialize();
  zqwrdUserStyleList = zq_xvtr_slist_init(&g_user_list, 8);
  if (!zqwrdUserStyleList) return ZQWRD_MAP_NOMEM;
  const wchar_t *name = map_path && map_path[0] ? map_path : kDefaultMap;
  zqios__s_stream *in = zqios_search_open_w(name, nullptr, 0, ZQIOS_READ_BINARY, ZQIOS_NAME_THEN_PREFIX);
  if (!in) {
    SetErrorW(error_text, error_size, name);
    return ZQWRD_MAP_NOT_FOUND;
  }
  char token[256];
  token[0] = 0;
  int rc = ReadMap(in, token, sizeof token, &lines, user_styles_allowed, error_text, error_size);
  zqios_close(in);
  // An error names the line it is on; a good map, the lines it has.
  if (line) *line = rc ? lines + 1 : lines;
  if (rc) FreeUsers();
  return rc;
}

void zqwrd_stylemap_finish() { FreeUsers(); }

void zqwrd_stylemap_iterate(zqwrd__style_iterate_fn callback, void *user) {
  for (int sti = 0; sti < ZQWRD_BUILTIN_STYLES; sti++)
    callback(user, sti, zqwrd_builtin_stylenames[sti], &zqwrdBuiltinStyleArray[sti]);
  if (!zqwrdUserStyleList) return;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(zqwrdUserStyleList); e;
       e = zq_xvtr_slist_get_next(zqwrdUserStyleList, e)) {
    int64_t data = 0;
    const char *text = zq_xvtr_slist_get(zqwrdUserStyleList, e, &data);
    callback(user, -1, text, reinterpret_cast<zqwrd__s_mapped_style *>(static_cast<intptr_t>(data)));
  }
}

namespace {

int Characteristics(const zqwrd__s_mapped_style *style, char *mapped_name, char *note_name,
                    zqwrd__s_paragraph *description) {
  Copy31(mapped_name, style->mapped_name);
  Copy31(note_name, style->mapped_name_note);
  if (description) description->core = style->core;
  return 1;
}

}  // namespace

int zqwrd_builtin_style_find_characteristics(int sti, char *mapped_name, char *note_name,
                                             zqwrd__s_paragraph *description) {
  if (sti < 0 || sti >= ZQWRD_BUILTIN_STYLES) return 0;
  return Characteristics(&zqwrdBuiltinStyleArray[sti], mapped_name, note_name, description);
}

int zqwrd_user_style_find_characteristics(const char *name, char *mapped_name, char *note_name,
                                          zqwrd__s_paragraph *description) {
  const zqwrd__s_mapped_style *style = FindUser(name);
  return style ? Characteristics(style, mapped_name, note_name, description) : 0;
}

void zqwrd_get_alt_style_name(char *buffer, size_t size) {
  if (!buffer || !size) return;
  strncpy(buffer, zqwrdAltStyle.mapped_name, size - 1);
  buffer[size - 1] = 0;
}

namespace {

// The style's own name: low bytes, a space as "_", at most 31 characters.
void OwnName(zqwrd__s_document *doc, const uint8_t *std, int std_size, char *name) {
  char raw[ZQWRD_STYLE_NAME];
  if (zqwrd_stsh_std_name(doc, std, std_size, raw, sizeof raw) < 0) raw[0] = 0;
  for (char *p = raw; *p; p++)
    if (*p == ' ') *p = '_';
  Copy31(name, raw);
}

// Windows ANSI into ASCII, for names that become part of codes.
void ToAscii(char *name) {
  char out[ZQWRD_STYLE_NAME * 4];
  int rc = strconv(name, 2, out, 9, sizeof out, nullptr);
  if (rc > 0 && rc < static_cast<int>(sizeof out)) {
    Copy31(name, out);
    return;
  }
  char *w = name;
  for (const char *r = name; *r; r++)
    if (static_cast<unsigned char>(*r) < 128) *w++ = *r;
  *w = 0;
}

}  // namespace

int zqwrd_std_map_name(zqwrd__s_document *doc, const uint8_t *std, int std_size, char *name,
                       zqwrd__s_paragraph *description, int want_own_name) {
  name[0] = 0;
  if (!std) return 0;
  int sti = zqwrd_ushort(std) & 0xFFF;
  char own[ZQWRD_STYLE_NAME] = "";
  if (want_own_name || sti == 0xFFE) OwnName(doc, std, std_size, own);
  if (sti == 0xFFE) {
    if (zqwrd_user_style_find_characteristics(own, name, nullptr, description)) return 1;
    if (want_own_name) {
      Copy31(name, own);
      ToAscii(name);
    }
    return 0;
  }
  if (sti >= ZQWRD_BUILTIN_STYLES) {
    if (description) {
      memset(&description->core, 0, sizeof description->core);
      description->core.ignore = ZQWRD_IGNORE_IF_ORNAMENTAL;
    }
    return 1;
  }
  zqwrd_builtin_style_find_characteristics(sti, name, nullptr, description);
  if (want_own_name) {
    if (!name[0]) {
      Copy31(name, own);
      ToAscii(name);
    }
    if (SameNoCase(name, "none") ||
        (zqwrdBuiltinStyleArray[sti].core.disable_in_toc && doc->in_toc_field))
      name[0] = 0;
  }
  return 1;
}

void zqwrd_style_description_initialize(zqwrd__s_paragraph *description, long index) {
  memset(description, 0, sizeof *description);
  description->valid = 1;
  zqwrd_pap_initialize(&description->pap, 1);
  zqwrd_chp_initialize(&description->chp, 1);
  zqwrd_tap_initialize(&description->tap);
  description->index = index;
  description->core.ignore = ZQWRD_IGNORE_IF_ORNAMENTAL;
}

namespace {

// Base styles are applied first; a damaged sheet may chain styles in a
// circle, so the chain is cut after as many steps as there are styles, and
// at 64 steps, far more than any real sheet chains, so that a sheet of
// thousands of chained styles does not exhaust the stack.
const int kMaxBaseDepth = 64;

void Modify(zqwrd__s_document *doc, const uint8_t *std, int std_size,
            zqwrd__s_paragraph *description, int depth) {
  if (!std || depth > doc->cstd || depth > kMaxBaseDepth) return;
  uint16_t second = zqwrd_ushort(std + 2);
  if (second <= 0xFFEF) {
    int base_size = 0;
    const uint8_t *base = zqwrd_stsh_find_std(doc, second >> 4, &base_size);
    if (base) Modify(doc, base, base_size, description, depth + 1);
  }
  uint8_t direct = 0;
  zqwrd_stsh_grpprl_apply_pap(doc, std, std_size, &description->pap, &direct);
  zqwrd_stsh_grpprl_apply_chp(doc, std, std_size, &description->chp, &direct, 0);
}

}  // namespace

void zqwrd_style_description_modify(zqwrd__s_document *doc, const uint8_t *std, int std_size,
                                    zqwrd__s_paragraph *description) {
  Modify(doc, std, std_size, description, 0);
}

int zqwrd_style_start_fc_sti(zqwrd__s_document *doc, uint32_t fc, int istd,
                             zqwrd__s_paragraph *description, long index) {
  uint16_t papx_istd = 0;
  if (zqwrd_papx_find(doc, fc, nullptr, nullptr, nullptr, &papx_istd) != 0) return 1;
  zqwrd_style_description_initialize(description, index);
  int style = istd == 0xFFF ? papx_istd : istd;
  int std_size = 0;
  const uint8_t *std = zqwrd_stsh_find_std(doc, style, &std_size);
  description->std = std;
  description->std_size = std_size;
  zqwrd_style_description_modify(doc, std, std_size, description);
  description->pap.istd = static_cast<uint16_t>(style);
  zqwrd_std_map_name(doc, std, std_size, description->mapped_name, description, 0);
  description->direct = 0;
  zqwrd_papx_find(doc, fc, &description->pap, &description->tap, &description->direct, nullptr);
  description->pap.istd = static_cast<uint16_t>(style);
  return 0;
}

// ---- Writing into the output buffer ----

int zqwrd_insert_string(zqwrd__s_document *doc, const char *text, int move) {
  if (!doc->output || !text || !text[0]) return 0;
  int n = static_cast<int>(strlen(text));
  int64_t at = ebwgl(doc->output);
  ebwis(doc->output, text);
  if (move) ebwmca(doc->output, at + n);
  return n;
}

int zqwrd_insert_code(zqwrd__s_document *doc, const char *format, ...) {
  if (!doc->output || !format || !format[0]) return 0;
  char code[100];
  va_list args;
  va_start(args, format);
  vsnprintf(code, sizeof code, format, args);
  va_end(args);
  // Names from the document become part of codes: a control byte among
  // them would end the code early or open another.
  char *w = code;
  for (const char *r = code; *r; r++)
    if (static_cast<unsigned char>(*r) >= 32) *w++ = *r;
  *w = 0;
  if (!code[0]) return 0;
  char text[104];
  if (doc->codes_as_text) {
    int before = ebwgl(doc->output) > 0 ? ebwpcl(doc->output) : 0;
    bool space = before != 0 && before != ' ' && strcmp(code, "l") != 0;
    snprintf(text, sizeof text, "%s$%s ", space ? " " : "", code);
  } else {
    snprintf(text, sizeof text, "\x1C%s\x1F", code);
  }
  return zqwrd_insert_string(doc, text, 1);
}

// ---- The rules at a paragraph's end ----

const char zqwrdHardReturn[] = "l";

namespace {

const char kStripped[] = "idle~stripped_by_wrdpost.sbt";

// The side a paragraph of this language is aligned to when nothing says otherwise.
int NaturalJc(const zqwrd__s_paragraph *p) { return p->lid == 0x40D || p->lid == 0x401 ? 2 : 0; }

void DeleteText(zqwrd__s_document *doc, zqwrd__s_paragraph *p) {
  if (doc->output && p->text_length > 0) {
    int64_t at = ebwgl(doc->output);
    ebwmca(doc->output, at - p->text_length);
    ebwds(doc->output, p->text_length);
  }
  p->text_length = 0;
}

void NameH1(zqwrd__s_paragraph *p) {
  strcpy(p->mapped_name, "h1");
  p->state = 3;
  p->core.aggregate_forward = ZQWRD_AGGREGATE_IF_SAME_NAME;
  p->core.aggregate_backward = ZQWRD_AGGREGATE_IF_SAME_NAME;
  p->direct &= static_cast<uint8_t>(~ZQWRD_DIRECT_JC);
}

bool Allows(int rule, const zqwrd__s_paragraph *a, const zqwrd__s_paragraph *b) {
  bool plain = a->direct == 0 && b->direct == 0;
  switch (rule) {
    case ZQWRD_AGGREGATE_ALWAYS: return true;
    case ZQWRD_AGGREGATE_IF_SAME_CATEGORY: return plain && a->core.category == b->core.category;
    case ZQWRD_AGGREGATE_IF_SAME_NAME:
      return plain && a->mapped_name[0] && strcmp(a->mapped_name, b->mapped_name) == 0;
    default: return false;
  }
}

}  // namespace

int zqwrd_style_aggregate(const zqwrd__s_paragraph *previous, const zqwrd__s_paragraph *current) {
  return Allows(previous->core.aggregate_forward, previous, current) &&
         Allows(current->core.aggregate_backward, current, previous);
}

int zqwrd_style_bridge(zqwrd__s_document *doc, zqwrd__s_paragraph *current,
                       zqwrd__s_paragraph *previous) {
  const int ignore = current->core.ignore, contents = current->core.ignore_contents;
  if (ignore == ZQWRD_IGNORE_ALWAYS || (ignore == ZQWRD_IGNORE_IF_ORNAMENTAL && current->content == 0)) {
    DeleteText(doc, current);
    current->trailing_length = 0;
    current->mapped_name[0] = 0;
    current->state = 1;
    return 0;
  }
  bool had_text = current->text_length > 0;
  if (contents == ZQWRD_IGNORE_ALWAYS || (contents == ZQWRD_IGNORE_IF_ORNAMENTAL && current->content == 0)) {
    DeleteText(doc, current);
    current->text_length = zqwrd_insert_code(doc, "%s", kStripped);
  }
  if (ignore == ZQWRD_IGNORE_IF_BLANK && !had_text) {
    current->mapped_name[0] = 0;
    current->state = 1;
    return 0;
  }
  if (previous->text_length == 0) current->blank_before = 1;
  if (!current->mapped_name[0]) {
    if (previous->state == 3) {
      if (current->direct < 2 && current->pap.jc == 1) NameH1(current);
    } else if (previous->state == 2) {
      previous->state = 0;
      previous->mapped_name[0] = 0;
    } else if (previous->state == 1 && current->direct < 2) {
      if (current->pap.jc == 3 || current->pap.jc == NaturalJc(current)) {
        strcpy(current->mapped_name, "para");
        current->state = 2;
        current->direct &= static_cast<uint8_t>(~ZQWRD_DIRECT_JC);
      } else if (current->pap.jc == 1) {
        NameH1(current);
      }
    }
  }
  return zqwrd_style_aggregate(previous, current);
}

void zqwrd_style_close(zqwrd__s_document *doc, zqwrd__s_paragraph *p) {
  if (!doc->output) return;
  ebwh *out = doc->output;
  int64_t end = ebwgl(out);
  if (p->state != 1) {
    enum { kStyle, kCentre, kPlain } how;
    const int jc = p->pap.jc;
    if (p->mapped_name[0] && p->direct == 0) {
      how = kStyle;
    } else if (p->mapped_name[0] && p->direct == 1 &&
               (jc == 3 || jc == NaturalJc(p) || (jc == 1 && p->core.ignore_centering))) {
      how = kStyle;
    } else if (p->mapped_name[0] && p->direct == 1) {
      how = jc == 1 ? kCentre : kPlain;
    } else {
      how = (p->direct & ZQWRD_DIRECT_JC) && jc == 1 ? kCentre : kPlain;
    }
    ebwmca(out, end - p->text_length);
    int before = 0, after = 0;
    if (how == kCentre) {
      before = zqwrd_insert_code(doc, "hds");
    } else if (how == kPlain) {
      if (p->blank_before && p->index != 0) before = zqwrd_insert_code(doc, "sk1");
    } else {
      before = zqwrd_insert_code(doc, "es~%s.", p->mapped_name);
      if (p->core.level > 1) before += zqwrd_insert_code(doc, "hl%d", p->core.level);
    }
    ebwmca(out, end + before);
    if (how == kCentre) after = zqwrd_insert_code(doc, "hde");
    else if (how == kPlain) after = zqwrd_insert_code(doc, "%s", zqwrdHardReturn);
    else after = zqwrd_insert_code(doc, "ee~%s.", p->mapped_name);
    end += before + after;
  }
  ebwmca(out, end + p->trailing_length);
}

void zqwrd_csty_close(zqwrd__s_document *doc, zqwrd__s_paragraph *p) {
  if (!doc->csty_name[0] || !doc->output) return;
  char start[104];
  if (doc->codes_as_text)
    snprintf(start, sizeof start, "$es~%s ", doc->csty_name);
  else
    snprintf(start, sizeof start, "\x1C" "es~%s\x1F", doc->csty_name);
  const int64_t n = static_cast<int64_t>(strlen(start));
  const int64_t at = ebwgl(doc->output);
  char before[104] = "";
  // With codes as text, a separating space may stand before the code.
  if (at >= n && ebwget(doc->output, at - n, before, static_cast<size_t>(n)) == 0 &&
      memcmp(before, start, static_cast<size_t>(n)) == 0) {
    ebwmca(doc->output, at - n);
    ebwds(doc->output, n);
    if (p) p->text_length -= static_cast<long>(n);
  } else {
    int written = zqwrd_insert_code(doc, "ee~%s", doc->csty_name);
    if (p) p->text_length += written;
  }
  doc->csty_name[0] = 0;
}
