// Word gathering: pieces, codes and their grammar, and the joining of pieces
// into tokens.
#include "editor/pgiwg.h"

#include <cassert>
#include <cstring>

#include "core/zqchi.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgipb.h"
#include "editor/pgirp.h"

namespace {

enum { READING_TEXT = 1, READING_CODE = 2 };

// Code types the gatherer carries out itself.
enum {
  CT_END = 0,
  CT_IGNORED = 1,
  CT_UNKNOWN = 2,
  CT_GROUP_START = 4,
  CT_GROUP_END = 5,
  CT_INLINE = 94,
  CT_INLINE_WORD = 97,
  CT_HYPHENATE = 106,
  CT_WHOLE_WORDS = 107,
  CT_CONTINUATION = 108,
  CT_STYLE_START = 146,
  CT_STYLE_END = 147,
  CT_SKIP_ON = 158,
  CT_SKIP_OFF = 159,
};

// Values beyond this stop growing, so ten times them still fits an int.
const int kParamLimit = 214748363;

// The code being parsed. Kept across calls because a piece may end inside a
// code only when the code is cut; a fresh code always starts clean.
struct CodeParse {
  char name[PGI_NAME_BUF];
  int name_len;
  bool params_begun;
  bool text_begun;
  bool last_was_letter;
  int sign;
};

CodeParse g_code;

bool is_digit(unsigned c) { return c >= '0' && c <= '9'; }
bool is_letter(unsigned c) { return c < 256 && (_vemsi[c].flags & ZQCHI_LETTER); }
unsigned lower(unsigned c) { return c < 256 ? static_cast<unsigned>(_vemsi[c].lower) : c; }

void begin_param(wordata &p) {
  if (p.param_count < PGI_MAX_PARAMS) ++p.param_count;
  g_code.sign = 1;
  g_code.last_was_letter = false;
}

void add_digit(wordata &p, unsigned c) {
  int &v = p.params[p.param_count - 1];
  if (v <= kParamLimit && v >= -kParamLimit) v = v * 10 + static_cast<int>(c - '0') * g_code.sign;
  p.present[p.param_count - 1] = 1;
}

// One character of a code before its text argument. Returns true when the
// character begins the text argument and must be stored as its first cell.
bool code_char(wordata &p, unsigned c) {
  if (!g_code.params_begun) {
    if (g_code.name_len == 0 && c < 256) {
      g_code.name[g_code.name_len++] = static_cast<char>(lower(c));
      return false;
    }
    if (is_digit(c)) {
      g_code.params_begun = true;
      g_code.sign = 1;
      if (g_code.name_len > 0 && g_code.name[g_code.name_len - 1] == '-') {
        g_code.name[--g_code.name_len] = 0;
        g_code.sign = -1;
      }
      p.param_count = 1;
      add_digit(p, c);
      return false;
    }
    if (c == ':' || c == ';') {
      g_code.params_begun = true;
      g_code.sign = 1;
      p.param_count = 1;
      return false;
    }
    if (c == '~' || c == '=') {
      g_code.text_begun = true;
      p.has_text = 1;
      return false;
    }
    if (c < 256) {
      if (g_code.name_len < PGI_NAME_BUF - 1) g_code.name[g_code.name_len++] = static_cast<char>(lower(c));
      return false;
    }
    g_code.text_begun = true;
    p.has_text = 1;
    return true;
  }
  // In the parameter list.
  if (is_digit(c)) {
    if (g_code.last_was_letter) begin_param(p);
    add_digit(p, c);
    g_code.last_was_letter = false;
    return false;
  }
  if (c == ':') {
    begin_param(p);
    return false;
  }
  if (c == '-') {
    if (g_code.last_was_letter) begin_param(p);
    g_code.sign = -1;
    return false;
  }
  if (is_letter(c)) {
    if (p.present[p.param_count - 1]) begin_param(p);
    if (!p.present[p.param_count - 1]) {
      p.params[p.param_count - 1] = static_cast<int>(lower(c));
      p.present[p.param_count - 1] = 1;
    }
    g_code.sign = 0;
    g_code.last_was_letter = true;
    return false;
  }
  g_code.text_begun = true;
  p.has_text = 1;
  return c != '~' && c != '=';
}

void start_code(wordata &p) {
  p.kind = READING_CODE;
  std::memset(&g_code, 0, sizeof g_code);
  g_code.sign = 1;
  p.param_count = 0;
  std::memset(p.params, 0, sizeof p.params);
  std::memset(p.present, 0, sizeof p.present);
  p.code_type = CT_END;
  p.has_text = 0;
}

void end_code(wordata &p, bool live) {
  g_code.name[g_code.name_len < PGICT_NAME_MAX ? g_code.name_len : PGICT_NAME_MAX] = 0;
  p.code_type = dolcn_lookup(g_code.name);
  if (live && p.count > 0 && (!std::strcmp(g_code.name, "fts") || !std::strcmp(g_code.name, "fte"))) {
    unsigned bit = 0;
    switch (p.cells[0].ch) {
      case 'b': case 'B': bit = PGI_ATTR_BOLD; break;
      case 'i': case 'I': bit = PGI_ATTR_ITALIC; break;
      case 'u': case 'U': bit = PGI_ATTR_UNDERLINE; break;
    }
    if (g_code.name[2] == 's') pgixfs_g.font_flags |= bit;
    else pgixfs_g.font_flags &= ~bit;
  }
}

bool store_cell(wordata &p, int limit, unsigned c, int64_t offset) {
  if (p.count >= limit) return false;
  p.cells[p.count] = {c, pgixfs_g.font_flags};
  p.offsets[p.count] = offset;
  p.flags[p.count] = 0;
  ++p.count;
  return true;
}

// Tells the handle where the cursor's offset was met.
void note_cursor(pgigh *h) {
  h->cursor_hier_offset = pgixfs_g.hier_offset;
  h->cursor_hier_level = pgixfs_g.hier_level;
  h->cursor_style_offset = pgixfs_g.style_offset;
  std::memcpy(h->cursor_style_name, pgixfs_g.style_name, sizeof h->cursor_style_name);
}

int page_cells() { return pgixc_g.page ? pgixc_g.page->cells_per_line : PGI_MAX_CELLS; }

void record(int code, int a, int b, int c, int d, bool live) {
  if (live && pgixc_g.page) pgifer(code, a, b, c, d);
}

}  // namespace

void pgiwge(int limit, bool in_group, bool word_empty, int64_t offset, int64_t position,
            int64_t *out_offset, int64_t *out_position, const char *expansion, bool live) {
  wordata &p = pgixc_g.piece;
  pgigh *h = pgixc_g.page ? pgixc_g.page->handle : nullptr;
  p.kind = READING_TEXT;
  p.count = 0;
  p.cursor_index = -1;
  p.start_offset = offset;
  p.start_position = position;
  p.break_offset = -1;
  p.has_text = 0;
  p.param_count = 0;
  p.code_type = CT_END;
  std::memset(p.present, 0, sizeof p.present);
  bool is_gd = false;

  int64_t off = offset, pos = position;
  for (;;) {
    if (pos < 0 && off < 0) {  // the document has ended
      p.end_reason = PGIWG_END_TEXT;
      break;
    }
    // Read one character; (next_off, next_pos) is where the one after it is.
    unsigned c;
    int64_t c_off, next_off = off, next_pos = pos;
    bool from_doc = pos < 0;
    if (!from_doc) {
      c = expansion ? static_cast<unsigned char>(expansion[pos]) : 0;
      if (c == 0) {
        c = 0x1F;
        next_pos = -1;
      } else {
        next_pos = expansion[pos + 1] ? pos + 1 : -1;
      }
      c_off = PGI_NO_SOURCE;
    } else {
      assert(h && h->read_char && "reading the document needs a handle");
      c = static_cast<unsigned>(h->read_char(h->read_data, off, &next_off));
      c_off = off;
      if (live && off == h->cursor_offset) {
        p.cursor_index = p.count;
        note_cursor(h);
      }
    }

    // A line end or tab right after a word's text (of a text file, of
    // preformatted text) ends the word as a space does; elsewhere, as after
    // a code, it carries nothing.
    if ((c == '\n' || c == '\r' || c == '\t') && p.kind == READING_TEXT && p.count > 0 && !in_group) c = ' ';
    bool consume = true, done = false;
    if (c == 0x1C) {
      if (p.kind == READING_TEXT && p.count == 0 && !p.has_text) {
        start_code(p);
        p.start_offset = off;
        p.start_position = pos;
      } else {
        p.end_reason = PGIWG_END_CODE;  // a code left open is returned as type 0
        consume = false;
        done = true;
      }
    } else if (c == 0x1F) {
      if (p.kind == READING_CODE) {
        end_code(p, live);
        p.end_reason = PGIWG_END_GROUP;
        done = true;
      }
    } else if (c == 0x1D) {
      if (p.count > 0) p.flags[p.count - 1] |= 1;
    } else if (c < 0x1C) {
      // Control characters carry nothing on a page.
    } else if (c == ' ') {
      bool end_space = from_doc && h && h->end_space_flag && next_off <= 0;
      if (end_space || p.kind == READING_CODE) {
        // dropped
      } else if (in_group || (word_empty && (p.count == 0 || p.cells[p.count - 1].ch == ' '))) {
        if (!store_cell(p, limit, c, c_off)) {
          p.end_reason = PGIWG_END_FULL;
          consume = false;
          done = true;
        }
      } else {
        p.end_reason = PGIWG_END_SPACE;
        p.break_offset = c_off;
        done = true;
      }
    } else {  // an ordinary character (a hard space included)
      bool cell = p.kind == READING_TEXT || g_code.text_begun;
      if (!cell) {
        cell = code_char(p, c);
        if (g_code.text_begun) is_gd = !std::strcmp(g_code.name, "gd");
      }
      if (cell && !store_cell(p, limit, c, c_off)) {
        if (!(p.kind == READING_CODE && is_gd)) {
          p.end_reason = PGIWG_END_FULL;
          consume = false;
          done = true;
        }
      }
    }

    if (consume) {
      off = next_off;
      pos = next_pos;
      if (!done && pos < 0 && off < 0) {
        p.end_reason = PGIWG_END_TEXT;
        done = true;
      }
    }
    if (done) break;
  }

  // Whitespace at the very end of the text becomes the end-of-text code.
  if (p.end_reason == PGIWG_END_TEXT && p.kind == READING_TEXT && !(h && h->end_space_flag)) {
    bool blank = p.count <= 2;
    for (int i = 0; blank && i < p.count; ++i) blank = p.cells[i].ch == ' ';
    if (blank) {
      p.kind = READING_CODE;
      p.code_type = CT_END;
      p.param_count = 1;
      p.has_text = 0;
      p.count = 0;
    }
  }
  p.next_offset = off;
  *out_offset = off;
  *out_position = pos;
}

void appwd(wordata *word) {
  const wordata &p = pgixc_g.piece;
  if (word->count == 0) {
    word->start_offset = p.start_offset;
    word->start_position = p.start_position;
  }
  word->end_reason = p.end_reason;
  word->break_offset = p.break_offset;
  word->next_offset = p.next_offset;
  word->has_text = p.has_text;
  word->param_count = p.param_count;
  word->code_type = p.code_type;
  std::memcpy(word->params, p.params, sizeof word->params);
  std::memcpy(word->present, p.present, sizeof word->present);
  int n = p.count;
  if (word->count + n > PGI_MAX_CELLS) n = PGI_MAX_CELLS - word->count;
  std::memcpy(word->cells + word->count, p.cells, n * sizeof(pgich));
  std::memcpy(word->offsets + word->count, p.offsets, n * sizeof(int64_t));
  std::memcpy(word->flags + word->count, p.flags, n * sizeof(uint32_t));
  word->count += n;
}

void pgiwgw(int64_t offset, int64_t position, int64_t *out_offset, int64_t *out_position,
            zqc_style *expansion, bool live, wordata *word) {
  assert(word && out_offset && out_position && "outputs");
  if (live) pgi_assert_main_thread();
  if (pgixfs_g.fill_increment != 0) {
    pgiAutoFillRefPageNum(word, offset, position);
    pgixfs_g.fill_increment = 0;
    *out_offset = offset;
    *out_position = position;
    return;
  }
  pgigh *h = pgixc_g.page ? pgixc_g.page->handle : nullptr;
  wordata &p = pgixc_g.piece;
  word->count = 0;
  word->cursor_index = -1;
  word->end_mode = word->start_mode;
  word->kind = 1;
  bool group = false, skipping = false;
  int64_t off = offset, pos = position;
  int before = 0;

  for (;;) {
    if (before > PGI_WORD_LIMIT - 1) {
      word->end_reason = PGIWG_END_FULL;
      break;
    }
    before = word->count;
    int64_t noff, npos;
    pgiwge(PGI_WORD_LIMIT - word->count, group, word->count == 0, off, pos, &noff, &npos,
           expansion ? expansion->selected : nullptr, live);
    word->start_offset = p.start_offset;
    word->start_position = p.start_position;
    if (word->cursor_index < 0 && p.cursor_index >= 0) word->cursor_index = p.cursor_index + before;

    if (p.kind == READING_TEXT) {
      off = noff;
      pos = npos;
      if (skipping) {
        if (pgixfs_g.toc_open) pgixfs_g.toc_first_line = 1;
        if (p.end_reason == PGIWG_END_TEXT) {
          word->end_reason = PGIWG_END_TEXT;
          word->next_offset = p.next_offset;
          break;
        }
        continue;
      }
      appwd(word);
      word->kind = 1;
      if (p.end_reason == PGIWG_END_CODE) continue;
      break;
    }

    // A code.
    int type = p.code_type;
    bool handled = true;
    switch (type) {
      case CT_IGNORED:
        break;
      case CT_UNKNOWN:
        record(1, CT_UNKNOWN, p.params[0], p.params[1], p.params[2], live);
        break;
      case CT_GROUP_START:
        if (group) record(7, 0, 0, 0, 0, live);
        group = true;
        break;
      case CT_GROUP_END:
        if (!group) record(9, 0, 0, 0, 0, live);
        group = false;
        word->kind = 1;
        word->end_reason = PGIWG_END_GROUP;
        word->next_offset = p.next_offset;
        *out_offset = noff;
        *out_position = npos;
        return;
      case CT_INLINE:
      case CT_INLINE_WORD: {
        for (int i = 0; i < p.count && word->count < PGI_MAX_CELLS; ++i) {
          word->cells[word->count] = p.cells[i];
          word->offsets[word->count] = i == 0 ? p.start_offset : PGI_NO_SOURCE;
          word->flags[word->count] = p.flags[i];
          ++word->count;
        }
        word->next_offset = p.next_offset;
        if (type == CT_INLINE_WORD) {
          if (!group) {
            word->kind = 1;
            word->end_reason = PGIWG_END_SPACE;
            word->break_offset = PGI_NO_SOURCE;
            *out_offset = noff;
            *out_position = npos;
            return;
          }
          if (word->count <= PGI_MAX_CELLS - 1) {
            word->cells[word->count] = {' ', 0};
            word->offsets[word->count] = PGI_NO_SOURCE;
            word->flags[word->count] = 0;
            ++word->count;
          }
        }
        break;
      }
      case CT_HYPHENATE:
      case CT_WHOLE_WORDS:
      case CT_CONTINUATION: {
        int mode = type == CT_HYPHENATE ? 0 : type == CT_WHOLE_WORDS ? 1 : (page_cells() > 4 ? 2 : 1);
        word->end_mode = mode;
        if (word->count == 0) word->start_mode = mode;
        if (type == CT_HYPHENATE && live) pgixfs_g.hyph_min = p.present[0] ? p.params[0] - 1 : -1;
        break;
      }
      case CT_STYLE_START:
      case CT_STYLE_END: {
        if (p.start_position >= 0 || !h || !h->style_lookup || !expansion) break;
        char name[PGI_STYLE_NAME];
        int n = p.count < PGI_STYLE_NAME - 1 ? p.count : PGI_STYLE_NAME - 1;
        for (int i = 0; i < n; ++i) name[i] = static_cast<char>(p.cells[i].ch);
        name[n] = 0;
        bool paragraph = n > 0 && name[n - 1] == '.';
        zqc_style found;
        // The formatter reads without moving the edit buffer's cursor: a
        // lookup that needs the code's place finds it here.
        h->style_code_end = noff - 1;
        h->style_lookup(&found, h->style_doc, name, type == CT_STYLE_END ? 1 : 0, nullptr);
        h->style_code_end = -1;
        if (live && paragraph) {
          if (type == CT_STYLE_START) {
            std::memcpy(pgixfs_g.style_name, name, sizeof name);
            pgixfs_g.style_offset = p.start_offset;
            pgixfs_g.hier_offset = p.start_offset;
          } else {
            pgixfs_g.style_name[0] = 0;
          }
        }
        *expansion = found;
        if (found.selected && found.selected[0]) {
          off = noff;
          pos = 0;
          continue;
        }
        break;
      }
      case CT_SKIP_ON:
        skipping = true;
        if (live) ++pgixfs_g.skip_starts;
        break;
      case CT_SKIP_OFF:
        skipping = false;
        if (live) ++pgixfs_g.skip_ends;
        break;
      default:
        handled = false;
    }
    if (handled) {
      off = noff;
      pos = npos;
      if (p.end_reason == PGIWG_END_TEXT || (pos < 0 && off < 0)) {
        word->end_reason = PGIWG_END_TEXT;
        word->next_offset = off;
        break;
      }
      continue;
    }

    // Any other code: it ends the word, or is the token itself.
    if (group) record(8, type, p.count, 0, 0, live);
    if (word->count > 0) {
      word->kind = 1;
      word->end_reason = PGIWG_END_CODE;
      word->next_offset = p.start_offset;
      *out_offset = p.start_offset;
      *out_position = p.start_position;
      return;
    }
    word->kind = 2;
    appwd(word);
    off = noff;
    pos = npos;
    break;
  }
  *out_offset = off;
  *out_position = pos;
}
