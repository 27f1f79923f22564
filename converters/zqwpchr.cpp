// WordPerfect characters: the pending layout settled before each character,
// font classes and computer braille, attribute blocks, the character sets
// read from "wpset%03d.csm", languages and the look-ahead font scan.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converters/zqwpbri_int.h"
#include "converters/zqwpf.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "core/zqtxt.h"

// ---- Character sets ----

namespace {

// Indexed by set number and inclusive, so a table needs one row more than the value: set 1 has
// codes 0 to 233 and takes 234 rows. Entry 0 is a filler, since wpechr answers set 0 without a
// table.
const int kHival[WPEC_SETS + 1] = {0, 233, 27, 87, 84, 34, 234, 228, 206, 43, 101, 184, 255};
// Sets that keep a table of their own for the whole conversion.
const int kPriority[8] = {1, 4, 5, 6, 2, 3, 7, 12};
// Must hold the largest set outside kPriority. That is set 8, with 207 rows of WPEC_TEXT bytes;
// wpecrd clears and fills the buffer without comparing against this size, so a larger set or a
// wider row needs a larger value here.
enum { kSharedSize = 8192 };

// A table is a run of rows of WPEC_TEXT bytes, row number equal to character code, each row a
// terminated string. Tables are filled on first use; shared_set tells which set the shared buffer
// holds, 0 for none.
struct CharSets {
  char *own[WPEC_SETS + 1];      // tables of the preloaded sets
  bool loaded[WPEC_SETS + 1];
  char *shared;                  // the set used last among the others
  int shared_set;
} g_sets;

bool Preloaded(int set) {
  for (int p : kPriority)
    if (p == set) return true;
  return false;
}

}  // namespace

int wpec_hival(int set) { return set >= 1 && set <= WPEC_SETS ? kHival[set] : 0; }

// Allocates the buffers but reads no file, so a missing set costs nothing until a character asks
// for it. Starting with wpecfn lets it be called again without leaking the old tables. Returns 1
// when memory runs out, with nothing left allocated.
int wpecin() {
  wpecfn();
  g_sets.shared = static_cast<char *>(std::calloc(1, kSharedSize));
  if (!g_sets.shared) return 1;
  for (int p : kPriority) {
    g_sets.own[p] = static_cast<char *>(std::calloc(static_cast<size_t>(kHival[p] + 1), WPEC_TEXT));
    if (!g_sets.own[p]) {
      wpecfn();
      return 1;
    }
  }
  return 0;
}

// Flags are cleared together with the pointers, so after a new wpecin the tables are read again
// instead of being taken as filled. Calling it twice does no harm, since freeing a null pointer
// does nothing.
void wpecfn() {
  for (int i = 0; i <= WPEC_SETS; ++i) {
    std::free(g_sets.own[i]);
    g_sets.own[i] = nullptr;
    g_sets.loaded[i] = false;
  }
  std::free(g_sets.shared);
  g_sets.shared = nullptr;
  g_sets.shared_set = 0;
}

// Line n of the file, counted from 0, becomes the row for code n. When the file can't be opened
// the table stays all empty and the characters of that set produce no text.
void wpecrd(zqerr__s_report *report, int set) {
  if (set < 1 || set > WPEC_SETS) return;
  char *table = Preloaded(set) ? g_sets.own[set] : g_sets.shared;
  if (!table) return;
  const size_t bytes = static_cast<size_t>(kHival[set] + 1) * WPEC_TEXT;
  // The shared buffer may still hold another set, and a file may stop before the last code;
  // without the clearing those codes would show the old set's texts.
  std::memset(table, 0, bytes);
  char name[16];
  std::snprintf(name, sizeof name, "wpset%03d.csm", set);
  char found[4096];
  zqios__s_stream *stream = zqios_search_open(name, found, sizeof found, ZQIOS_READ_BINARY, ZQIOS_BY_PREFIX);
  if (!stream) return;
  zqtbl__s_lintbl lines;
  zqtbl_lintbl_create(&lines, report);
  if (zqtbl_lintbl_activate(&lines, stream, "-for csm 1") == 0) {
    for (int code = 0; code <= kHival[set]; ++code) {
      char text[WPEC_TEXT];
      // An overlong line still counts as the row for its code, so the codes after it keep their
      // places. Any other error, or a line "***", ends the table.
      const int rc = zqtbl_lintbl_read(&lines, text, sizeof text);
      // A short table, or damage: the rest stays empty.
      if ((rc != 0 && rc != ZQTBL_E_LONG) || std::strcmp(text, "***") == 0) break;
      std::memcpy(table + code * WPEC_TEXT, text, WPEC_TEXT);
      // Closes the row inside its own width; otherwise a full row would run on into the text of
      // the next code.
      table[code * WPEC_TEXT + WPEC_TEXT - 1] = 0;
    }
    zqtbl_lintbl_deactivate(&lines);
  }
  zqtbl_lintbl_destroy(&lines);
  zqios_close(stream);
}

// For a positive size the text comes back terminated, and empty when the set or code is out of
// range or has no entry. Set 0 needs no table: code 65 gives "A" and code 200 gives "ASCII Code
// 200".
void wpechr(zqerr__s_report *report, int set, int code, char *text, int size) {
  if (size <= 0) return;
  text[0] = 0;
  if (set == 0) {
    if (code >= 32 && code <= 126)
      std::snprintf(text, static_cast<size_t>(size), "%c", code);
    else
      std::snprintf(text, static_cast<size_t>(size), "ASCII Code %d", code);
    return;
  }
  if (set < 1 || set > WPEC_SETS || code < 0 || code > kHival[set]) return;
  const char *table;
  if (Preloaded(set)) {
    if (!g_sets.own[set]) return;
    if (!g_sets.loaded[set]) {
      wpecrd(report, set);
      // Set even if the file was missing, so the search isn't repeated for each further character
      // of the set.
      g_sets.loaded[set] = true;
    }
    table = g_sets.own[set];
  } else {
    if (!g_sets.shared) return;
    // One buffer serves all the other sets, so text that alternates between two of them rereads a
    // file at each switch.
    if (g_sets.shared_set != set) {
      wpecrd(report, set);
      g_sets.shared_set = set;
    }
    table = g_sets.shared;
  }
  // The table text goes in as an argument, not as the format, so a percent sign in it is copied
  // unchanged. Text beyond size is cut.
  std::snprintf(text, static_cast<size_t>(size), "%s", table + code * WPEC_TEXT);
}

// ---- Characters ----

namespace {

// Zero means that no positions can be computed: callers test it before dividing, and then drop the
// pending indent or tab without writing a code.
int Unit() { return wpbri_opt.indent_unit; }

// A print page at a soft page break, or a column change (as a soft return).
void SoftPage(bool space_for_column) {
  wpbri_state &s = wpbri_sv;
  // With columns on, a break moves to the next column until the last is used. With three columns,
  // the first two breaks go to columns 2 and 3, and the third starts a new print page at column 1.
  if (s.columns_on && s.column + 1 <= s.columns) {
    ++s.column;
    if (space_for_column) insert_text(" ");
    wpb_count_line();
    return;
  }
  s.column = 1;
  ++s.page;
  inpgno(s.page, s.roman);
}

// Decides at a paragraph's first character whether its blank lines and tabs amount to a plain
// paragraph start, written as "p". True means the pending layout has been used up and dochar skips
// PendingLayout; false leaves it what remains.
bool Tagging() {
  wpbri_state &s = wpbri_sv;
  bool tagged = false;
  if (!s.ptys4 && !s.centre_start && !s.centre_justify && !s.nested) {
    switch (wpbri_opt.paragraph_style) {
      case 1:
        if (s.blank_lines >= 1 && s.leading_tabs == 0) {
          // This blank line is expressed by "p" itself and must not be skipped as well: of three
          // blank lines, two remain for the "sc" code below.
          --s.blank_lines;
          tagged = true;
        }
        break;
      case 2:
      case 3:
        // Style 2 takes a single leading tab as the paragraph sign, style 3 wants a blank line as
        // well. A second tab or an unbalanced one means real positioning and is left to
        // PendingLayout.
        if (s.leading_tabs == 1 && s.tab_balance == 1 && (wpbri_opt.paragraph_style == 2 || s.blank_lines > 0)) {
          if (wpbri_opt.paragraph_style == 3) --s.blank_lines;
          tagged = true;
          s.back_tab = 0;
          s.leading_tabs = s.tab_balance = 0;
          s.pending_tab = 0;
        }
        break;
      default:
        break;
    }
  }
  // Blank lines at the top of a page write no code. Elsewhere "cp" gets the larger of the pending
  // keep and the blank lines: keep 4 with 2 blank lines gives cp4 and sc2:0, keep 2 with 3 gives
  // cp3 and sc3:0.
  if (s.blank_lines >= 1 && !s.page_top) {
    if (wpbri_opt.compress_skipped) s.blank_lines = 1;
    s.keep_lines = s.keep_pending && s.keep_lines > s.blank_lines ? s.keep_lines : s.blank_lines;
    insert_code("cp%d", s.keep_lines);
    insert_code("sc%d:0", s.blank_lines);
  } else if (s.keep_pending) {
    insert_code("cp%d", s.keep_lines);
  }
  if (tagged) {
    if (Unit()) {
      // Positions become cell numbers counted from 1 at the base margin. With a unit of 600, a
      // margin of 1200 and an indent of 2400, the result is (2400 - 1200) / 600 + 1 = 3.
      if (s.pending_indent) insert_code("inm%d", (s.pending_indent - s.base_margin) / Unit() + 1);
      if (s.pending_right_indent) insert_code("rm%d", s.pending_right_indent / Unit());
      s.pending_indent = s.pending_right_indent = 0;
    }
    s.pending_tab = 0;
    s.flush_right = s.centre_start = 0;
    s.pending_spaces = 0;
    s.back_tab = 0;
    insert_code("p");
  }
  // Here tab and indent add up to one position, used for both the margin and the first line. They
  // are cleared so that PendingLayout, which runs next because the result is false, doesn't write
  // them again.
  if (!tagged && s.ptys4) {
    int position = s.pending_tab + (s.pending_indent ? s.pending_indent - s.base_margin : 0);
    if (Unit()) {
      int n = position / Unit() + 1;
      if (n < 1) n = 1;
      insert_code("inm%d", n);
      insert_code("taa%d", n);
    }
    s.pending_spaces = 0;
    s.pending_tab = 0;
    s.pending_indent = 0;
  }
  return tagged;
}

// Writes what has gathered since the last character in a fixed order: indents, tab, flush right,
// centring, back tab. Each item is cleared once handled, even when a zero unit suppresses its
// code, so it can't reappear before the next character.
void PendingLayout() {
  wpbri_state &s = wpbri_sv;
  if (s.pending_indent) {
    if (Unit()) {
      const int n = (s.pending_indent - s.base_margin) / Unit() + 1;
      insert_code("inm%d", n);
      // The indent needs no tab code of its own when a back tab follows, or when a pending tab
      // will place the first line of an empty paragraph.
      if (!s.back_tab && !(s.empty_paragraph && s.pending_tab)) insert_code(s.empty_paragraph ? "taa%d" : "tas%d", n);
    }
    s.pending_spaces = 0;
    s.pending_indent = 0;
  }
  if (s.pending_right_indent) {
    if (Unit()) insert_code("rm%d", s.pending_right_indent / Unit());
    s.pending_right_indent = 0;
  }
  if (s.pending_tab) {
    if (Unit()) {
      // A stop left of the margin goes to cell 1. With unit 600 and margin 1200, a tab at 2400
      // gives 3, one at 900 gives 1 because the division truncates to 0, and one at 0 gives -2 and
      // so 1.
      int n = (s.pending_tab - s.base_margin) / Unit();
      n = n < 0 ? 1 : n + 1;
      if (s.dot_leader)
        insert_code("tas%d%cp\"", n, s.tab_align);
      else if (s.empty_paragraph && s.tab_balance < 0)
        insert_code("taa%d%c", n, s.tab_align);
      else
        insert_code("tas%d%c", n, s.tab_align);
      // colon_open lets several aligned tabs, or a tab and flush right, share a single ":".
      if (s.tab_align != 'L' && !s.colon_open) {
        insert_code(":");
        s.colon_open = 1;
      }
      s.entry_open = 1;
    }
    s.pending_spaces = 0;
    s.pending_tab = 0;
  }
  if (s.flush_right) {
    if (s.dot_leader)
      insert_code("fr;p~\".");
    else
      insert_code("fr");
    if (!s.colon_open) {
      insert_code(":");
      s.colon_open = 1;
    }
    s.entry_open = 1;
    s.flush_right = 0;
  }
  if (s.centre_start) {
    insert_code("hds");
    s.centre_end = 1;
    s.centre_start = 0;
  }
  if (s.back_tab) {
    insert_code(">");
    s.back_tab = 0;
  }
}

void SoftSpace() {
  insert_text(" ");
  wpb_count_line();
}

// Compares the class of the last written character with the current one, so font changes with no
// text between them leave no codes. Classes are 1, 2 and 4, as wpb_font_class returns them.
void FontChange() {
  wpbri_state &s = wpbri_sv;
  if (s.font == s.previous_font) return;
  // The space of a soft return belongs to the old font and has to come before the switching code.
  // Clearing the flag keeps Spacing from writing it a second time.
  if (s.soft_return) {
    SoftSpace();
    s.soft_return = 0;
  }
  const int from = s.previous_font, to = s.font;
  if (to == 2) {
    // computer_braille remembers which opening was used, 2 for "cbi" and 1 for "cb" with "wbcb",
    // because the way out must match: "txi" for the first, "wb" for the second.
    if (s.paragraph_fonts & 4) {
      insert_code("cbi");
      s.computer_braille = 2;
    } else {
      insert_code("cb");
      insert_code("wbcb");
      s.computer_braille = 1;
    }
    s.pending_spaces = 0;
    s.braille_zone = 0;
  } else if (from == 1 && to == 4) {
    if (s.computer_braille == 2)
      insert_code("txi");
    else if (s.computer_braille == 1)
      insert_code("wb"), insert_code("tx");
    else
      insert_code("tx");
    s.computer_braille = 0;
    s.braille_zone = 0;
  } else if (from == 2 && to == 1) {
    if (s.computer_braille == 1)
      insert_code("wb");
    else
      insert_code("txi");
    insert_code("cz");
    s.computer_braille = 0;
    s.braille_zone = 1;
  } else if (from == 2 && to == 4) {
    if (s.computer_braille == 1)
      insert_code("wb"), insert_code("tx");
    else
      insert_code("txi");
    s.computer_braille = 0;
    s.braille_zone = 0;
  } else if (to == 1) {
    insert_code("cz");
    s.pending_spaces = 0;
    s.braille_zone = 1;
  }
  // A change not covered above, such as from an unset class to 4, writes no code but is still
  // recorded.
  s.previous_font = s.font;
}

// Writes at most one space, however many causes are pending: a marked page break comes first, then
// a soft line or page break, then ordinary spaces. Five pending spaces therefore give one.
void Spacing() {
  wpbri_state &s = wpbri_sv;
  const bool marking = wpbri_opt.mark_print_pages != 0;
  if (s.attr18_depth == 0) {
    if (s.soft_page && marking)
      SoftPage(true);
    else if (s.soft_return || s.soft_page)
      SoftSpace();
    else if (s.pending_spaces > 0)
      insert_text(" ");
    return;
  }
  if (s.font == 1 || s.font == 2) {
    if (s.pending_spaces > 0) insert_text(" ");
    return;
  }
  // Inside attribute 18 a line mark is due after any break or space, and before the block's very
  // first character, which is recognised by block_lines still being 0.
  bool mark = true;
  if (s.soft_page && marking)
    SoftPage(true);
  else if (s.soft_page || s.soft_return)
    SoftSpace();
  else if (s.pending_spaces > 0)
    insert_text(" ");
  else
    mark = s.block_lines == 0;
  if (mark) {
    insert_prelims("", 0);
    // Byte 6 is a temporary mark that attribute_off later finds and removes. block_lines must
    // equal the number of marks written, since attribute_off walks back by that count.
    wpb_byte(6);
    ++s.block_lines;
  }
}

}  // namespace

void wpb_count_line() {
  if (wpbri_sv.line_flags & 1) ++wpbri_sv.line_number;
}

void dochar(int c) {
  wpbri_state &s = wpbri_sv;
  // The order matters from here on. Layout codes come before the font code, the font code before
  // the space, and the space before the character. Tagging reads page_top and empty_paragraph, so
  // both are cleared after it.
  if (!(s.empty_paragraph && Tagging())) PendingLayout();
  s.page_top = 0;
  s.empty_paragraph = 0;
  FontChange();
  Spacing();
  // Attribute starts wait until a character is really written, so they follow the layout codes and
  // the space instead of preceding them.
  if (s.italic_pending) insert_code("fts~i");
  if (s.bold_pending) insert_code("fts~b");
  s.italic_pending = s.bold_pending = 0;
  insert_prelims("", 0);
  wpb_byte(c);
  s.pending_spaces = 0;
  s.soft_return = s.soft_page = 0;
  s.soft_hyphen = s.hyphen_written = 0;
  s.keep_pending = 0;
  s.last_char = c;
}

// ---- Text tokens ----

void wpb_extended(int set, int code) {
  wpbri_state &s = wpbri_sv;
  // Opening quotes are counted because code 28 serves as both closing quote and apostrophe; the
  // depth helps tell them apart.
  if (set == 4 && (code == 27 || code == 29)) {
    dochar(0x60);
    ++s.quote_depth;
    return;
  }
  if (set == 4 && code == 28) {
    if (s.quote_depth == 0) {
      dochar('\'');
      return;
    }
    // With a quote open, code 28 between two letters is an apostrophe, as in "don't" within a
    // quotation, and the depth stays. wppdd peeks at the next token without moving the reader.
    if (wpf.reader_version == 2 && s.previous_letter) {
      unsigned char ahead[WPF_BUFFER];
      int n = 0;
      const int next = wppdd(&wpf, ahead, WPF_BUFFER, &n);
      if (next == 66) {
        const unsigned char *m = wpf.character_map[ahead[0] & 0x7F];
        if (m[0] == 0 && std::isalpha(m[1])) {
          dochar('\'');
          return;
        }
        if (m[0] == 1) {  // the accented letters of the text bytes
          dochar('\'');
          return;
        }
      }
    }
    --s.quote_depth;
  }
  char text[100];
  wpechr(s.report, set, code, text, sizeof text);
  // A character may expand to several. Its spaces are held as pending, so they merge with
  // neighbouring ones and vanish if layout codes follow.
  for (const char *p = text; *p; ++p) {
    if (*p == ' ')
      ++s.pending_spaces;
    else
      dochar(static_cast<unsigned char>(*p));
  }
}

void wpb_text_token(int token) {
  wpbri_state &s = wpbri_sv;
  const int b = s.token[0];
  if (token != 66) {
    if (b == ' ')
      ++s.pending_spaces;
    else
      dochar(b);
    return;
  }
  // Token 66 is a text byte of 6.x, translated through the map into a set and a code. The mask
  // keeps the index within the 128 entries.
  const unsigned char *m = wpf.character_map[b & 0x7F];
  if (m[0] == 0) {
    if (m[1] == ' ')
      ++s.pending_spaces;
    else
      dochar(m[1]);
    if (std::isalpha(m[1])) s.current_letter = 1;
    return;
  }
  wpb_extended(m[0], m[1]);
  s.current_letter = 1;  // the text bytes above ASCII are letters
}

// ---- Attributes and languages ----

void attribute_off(int a) {
  wpbri_state &s = wpbri_sv;
  if (a == 12) {
    insert_code("fte~b");
    s.bold_pending = 0;
    return;
  }
  if (a == 8) {
    insert_code("fte~i");
    s.italic_pending = 0;
    return;
  }
  if (a != 18) return;
  // An end without a start only resets the counts, so an unbalanced document can't drive the depth
  // below zero.
  if (s.attr18_depth <= 0) {
    s.attr18_depth = 0;
    s.block_lines = 0;
    return;
  }
  // Nested starts make one block: only the end that brings the depth to 0, with at least one mark
  // written, goes on to rewrite the output.
  if (--s.attr18_depth > 0 || s.block_lines <= 0) {
    if (s.attr18_depth == 0) s.block_lines = 0;
    return;
  }
  ebwh *h = s.out;
  const wp_styleset &set = s.styles;
  // The block's texts; none when the table has none.
  const wpss_text *record = nullptr;
  if (s.block_table < static_cast<uint32_t>(set.block_count)) {
    const uint32_t t = set.blocks[s.block_table].text[18];
    if (t < static_cast<uint32_t>(set.text_count)) record = &set.texts[t];
  }
  auto text = [&](int i) -> const char * {
    if (!record) return nullptr;
    // A text is an offset into the pool. 0xFFFF or an offset beyond the pool means no text, and
    // put then writes nothing.
    const uint32_t at = record->texts[i];
    if (at == 0xFFFF || at >= set.pool_size) return nullptr;
    return set.pool + at;
  };
  auto put = [&](const char *t) {
    if (!t) return;
    for (; *t; ++t) wpb_byte(static_cast<unsigned char>(*t));
  };
  const int64_t end = ebwgl(h);
  // Back to the block's first line mark.
  int passed = 0;
  // Moves back until block_lines marks have been passed, which puts the position at the block's
  // first mark even if earlier output contains other bytes of value 6.
  while (ebwgl(h) > 0) {
    if (ebwmcl(h) == 6 && ++passed == s.block_lines) break;
  }
  if (ebwmcn(h) != 6) ebwmcr(h);
  const int64_t start = ebwgl(h);
  put(text(0));
  auto next_mark = [&]() -> bool {
    while (ebwgl(h) < ebwgel(h)) {
      if (ebwmcn(h) == 6) return true;
      ebwmcr(h);
    }
    return false;
  };
  const int lines = s.block_lines;
  // Above the threshold just the ends get texts: with 5 lines and threshold 3, the first mark
  // becomes text 1, three marks are deleted and the last becomes text 3. Otherwise each mark
  // becomes text 2, or simply disappears when there is no record.
  if (record && record->threshold < lines) {
    if (next_mark()) {
      ebwdc(h);
      put(text(1));
    }
    for (int i = 0; i < lines - 2; ++i)
      if (next_mark()) ebwdc(h);
    if (next_mark()) {
      ebwdc(h);
      put(text(3));
    }
  } else {
    for (int i = 0; i < lines; ++i)
      if (next_mark()) {
        ebwdc(h);
        put(text(2));
      }
  }
  (void)start;
  (void)end;
  ebwgfe(h);
  put(text(4));
  s.block_lines = 0;
}

void new_language(const char *code) {
  wpbri_state &s = wpbri_sv;
  // Keeps two letters at most and doesn't read past an empty code. The same code goes to wpdtin,
  // so dates follow the document's language.
  char c[3] = {code[0], code[0] ? code[1] : '\0', 0};
  wpdtin(c);
  std::memcpy(s.language, c, 3);
  auto is = [&](const char *x) { return std::strcmp(c, x) == 0; };
  const bool english = is("US") || is("EN") || is("UK") || is("OZ");
  // With grade 2, "CE" is treated like English and gets "g2", other languages a language code and
  // "g1". Without it, "CE" gets "fl-lifg" and English writes nothing.
  if (wpbri_opt.grade2) {
    if (english || is("CE")) {
      insert_code("g2");
    } else {
      insert_code(is("ES") ? "fl-span" : "fl-lifg");
      insert_code("g1");
    }
  } else if (is("ES")) {
    insert_code("fl-span");
  } else if (!english) {
    insert_code("fl-lifg");
  }
}

// The classes are single bits, so wpb_scan_fonts can combine them in one value. Unknown names and
// null count as ordinary text, 4.
int wpb_font_class(const char *name) {
  if (!name) return 4;
  if (sisic(name, "braille")) return 1;
  if (sisic(name, "courier")) return wpbri_opt.courier_computer ? 2 : 4;
  return 4;
}

// ---- The look-ahead font scan ----

namespace {

// Looks up a 6.x font packet and gives -1 for an index out of range or a value it doesn't know, so
// the caller keeps the font it has. Value 2 follows the same courier option as the name test.
int PacketClass(int packet) {
  if (packet <= 0 || packet >= wpf.packet_value_count || !wpf.packet_values) return -1;
  const uint32_t v = wpf.packet_values[packet];
  if (v == 1) return 1;
  if (v == 2) return wpbri_opt.courier_computer ? 2 : 4;
  if (v == 4) return 4;
  return -1;
}

}  // namespace

// Each token keeps its font elsewhere: an index at byte 29 for 381, the name itself from byte 17
// for 156, a packet number in bytes 6 and 7, low byte first, for 639. count must cover the bytes
// read, or the result is -1.
int wpb_font_from_token(int token, const unsigned char *b, int count) {
  if (token == 381 && count > 29) {
    const char *name = wpfnlu(&wpf, b[29]);
    return name ? wpb_font_class(name) : -1;
  }
  if (token == 156 && count > 17) {
    char name[64];
    int n = 0;
    for (int i = 17; i < count && n < 63 && b[i]; ++i) name[n++] = static_cast<char>(b[i]);
    name[n] = 0;
    return wpb_font_class(name);
  }
  if (token == 639 && count > 7) return PacketClass(b[6] | b[7] << 8);
  return -1;
}

// Reads on to the end of the paragraph and returns the classes its text uses, ORed together: text
// in class 4 followed by text in class 2 gives 6. The reader is then put back where it was.
int wpb_scan_fonts() {
  int64_t position = 0;
  if (zqios_stream_tell(wpf.stream, &position) != 0) wpbri_fail(WPBRI_E_READ);
  wpf_source sources[WPF_MAX_NEST];
  // The token readers change the nested sources, their depth and the skip levels as well as the
  // file position; all must be restored, or the main loop would go on in a different source.
  std::memcpy(sources, wpf.sources, sizeof sources);
  const int depth = wpf.depth, level3 = wpf.skip_level3, level6 = wpf.skip_level6;
  unsigned char *b = static_cast<unsigned char *>(std::malloc(WPF_BUFFER));
  if (!b) wpbri_fail(WPBRI_E_NOMEM);
  int font = wpbri_sv.font, result = 0;
  const int v = wpf.reader_version;
  for (;;) {
    int count = 0;
    const int t = v == 1 ? wprdd5(&wpf, b, WPF_BUFFER, &count)
                  : v == 2 ? wprdd6(&wpf, b, WPF_BUFFER, &count)
                           : wprdd3(&wpf, b, WPF_BUFFER, &count);
    if (t == WPT_END || t == WPT_NEST_END) break;
    bool end = false;
    if (v == 1) end = t == 10 || t == 12 || t == 308;
    if (v == 2) end = (t >= 533 && t <= 538) || (t >= 552 && t <= 557);
    if (v == 3) end = t == 67 || t == 68 || t == 252 || t == 253 || t == 257;
    if (end) break;
    if ((v == 1 && (t == 64 || t == 360 || t == 445)) || (v == 2 && (t == 66 || t == 647 || t == 937)) ||
        (v == 3 && (t == 65 || t == 131)))
      result |= font;
    if ((v == 1 && t == 381) || (v == 3 && t == 156) || (v == 2 && t == 639)) {
      const int c = wpb_font_from_token(t, b, wpb_token_end(b, count));
      if (c > 0) {
        font = c;
        // In 6.x a font change counts at once, even if no text follows it in the paragraph.
        if (v == 2) result |= c;
      }
    }
  }
  std::free(b);
  std::memcpy(wpf.sources, sources, sizeof sources);
  wpf.depth = depth;
  wpf.skip_level3 = level3;
  wpf.skip_level6 = level6;
  if (zqios_stream_seek_set(wpf.stream, position) != 0) wpbri_fail(WPBRI_E_READ);
  return result;
}
