// WordPerfect function codes into coded text: one token at a time, with the
// line ends, page breaks, page markers, tabs, tables, embedded texts, notes
// and styles they bring.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converters/zqwpbri_int.h"
#include "converters/zqwpf.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqtxt.h"

namespace {

wpbri_state &S() { return wpbri_sv; }
const unsigned char *B() { return wpbri_sv.token; }

// Bytes of the token in the buffer, 0 past its end: an offset taken from a
// function's own bytes never reads past what the reader gave.
int U8(int at) { return at >= 0 && at < S().token_end ? B()[at] : 0; }
// Both bytes must be present: an offset on the token's last byte gives 0, not half a value.
int U16(int at) { return at >= 0 && at + 1 < S().token_end ? B()[at] | B()[at + 1] << 8 : 0; }
int U16M(int at) { return at >= 0 && at + 1 < S().token_end ? B()[at] << 8 | B()[at + 1] : 0; }
// The length field of a variable-length function.
int Length() { return wpf.reader_version == 3 ? U16M(2) : U16(2); }

// A unit of 0 turns indent codes off; callers test for it before they divide.
int Unit() { return wpbri_opt.indent_unit; }

}  // namespace

// Turns the reader's count into the index one past the token's last byte, since each reader counts
// differently. With the 5.x reader a variable-length function of count 10 ends at 14, a fixed one
// of count 8 at 9, and a plain byte at 1.
int wpb_token_end(const unsigned char *b, int count) {
  const int lead = b[0];
  switch (wpf.reader_version) {
    case 1:
      if (lead >= 0xD0) return count + 4;
      if (lead >= 0xC0) return count + 1;
      return 1;
    case 2:
      if (lead >= 0xD0 && lead <= 0xEF) return count;
      if (lead >= 0xF0) return count + 1;
      return 1;
    default:
      if (lead >= 0xD0) return count;
      if (lead >= 0xC0) return count + 1;
      return 1;
  }
}

// Refills the one shared token buffer, so bytes of the previous token are gone afterwards.
// Whatever must outlast the next read has to be copied first, as PushCopy does.
int wpb_read() {
  wpbri_state &s = S();
  int count = 0;
  const int v = wpf.reader_version;
  const int t = v == 1 ? wprdd5(&wpf, s.token, WPF_BUFFER, &count)
                : v == 2 ? wprdd6(&wpf, s.token, WPF_BUFFER, &count)
                         : wprdd3(&wpf, s.token, WPF_BUFFER, &count);
  s.token_count = count;
  // These tokens carry no usable bytes; an end of 0 makes U8 and U16 return 0 for them.
  s.token_end = t == WPT_END || t == WPT_NEST_END || t == WPT_DAMAGED || t == WPT_TOO_LONG ? 0 : wpb_token_end(s.token, count);
  if (s.token_end > WPF_BUFFER) s.token_end = WPF_BUFFER;
  return t;
}

int wpb_peek() {
  // A buffer of its own keeps the current token intact while its handler looks ahead.
  static unsigned char ahead[WPF_BUFFER];
  int scratch = 0;
  return wppdd(&wpf, ahead, WPF_BUFFER, &scratch);
}

// Runs tokens until doseq_token reports the end of a paragraph: 1 when more may follow, 0 when the
// document or the nested text has ended.
int wpb_paragraph() {
  for (;;) {
    const int t = wpb_read();
    if (!doseq_token(t)) return t == WPT_END || t == WPT_NEST_END ? 0 : 1;
  }
}

// ---- Line ends, pages and page markers ----

void terminate_dollar_colon() {
  // Ends the entry opened by the ":" code. If only one unbroken word stands between that code and
  // the cursor, the code is removed again; otherwise ";" is written to close it.
  ebwh *h = S().out;
  const int64_t here = ebwgl(h);
  int64_t at = here;
  // Back over the run of bytes that are neither 0, space nor a code start.
  while (at > 0) {
    unsigned char b;
    if (ebwget(h, at - 1, &b, 1) != 0 || b == 0 || b == ' ' || b == 0x1C) break;
    --at;
  }
  unsigned char run[3];
  // With the three code bytes at 10 to 12 and "abc" behind them, here is 16 and at is 11. The code
  // at 10 is deleted and the cursor goes to 13, again behind "abc".
  if (at > 0 && here - at + 1 >= 3 && ebwget(h, at - 1, run, 3) == 0 && run[0] == 0x1C && run[1] == ':' &&
      run[2] == 0x1F) {
    ebwmca(h, at - 1);
    ebwds(h, 3);
    ebwmca(h, here - 3);
    return;
  }
  insert_code(";");
}

// Ends an output line. Whatever waits for the line end (an open colon entry, the end of block
// protection, margin changes) is written before the "l" code, and its flags are cleared so that it
// comes once.
void dlr_l() {
  wpbri_state &s = S();
  if (s.colon_open) {
    terminate_dollar_colon();
    s.colon_open = 0;
  }
  s.entry_open = 0;
  // -1 is a request to end the protection, left by the function codes and carried out here.
  if (s.block_protect == -1) {
    insert_code("kpe");
    s.block_protect = 0;
  }
  if (Unit()) {
    if (s.indent_flags & 1) {
      // With a left margin of 1800, a base of 1200 and a unit of 600 this gives 600 / 600 + 1 = 2.
      // A margin left of the base is held at 1.
      const int n = (s.left_margin - s.base_margin) / Unit() + 1;
      insert_code("inm%d", n < 1 ? 1 : n);
    }
    if (s.indent_flags & 2) insert_code("rm%d", 0);
  }
  s.indent_flags = 0;
  s.pending_spaces = 0;
  insert_code("l");
  ebwmcl(s.out);
  // The mark is set in front of the "l" just written; bp_on goes to it and steps over that code to
  // insert right behind the line end.
  if (s.line_mark >= 0) ebwmm(s.out, s.line_mark);
  ebwmcr(s.out);
}

void inpgno(int page, int roman) {
  wpbri_state &s = S();
  s.pending_spaces = 0;
  const bool computer = s.computer_braille == 1 || s.computer_braille == 2;
  // The page number is written outside a braille zone or computer braille; the matching code after
  // it goes back to the mode that was left.
  if (s.braille_zone || computer) insert_code("txn");
  insert_code("lea");
  char text[40];
  if (roman) {
    nroman(page, text);
    for (char *p = text; *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  } else {
    std::snprintf(text, sizeof text, "%d", page);
  }
  insert_text(text);
  if (s.braille_zone)
    insert_code("cz");
  else if (computer)
    insert_code("cbn");
  dlr_l();
}

void newpage() {
  wpbri_state &s = S();
  // Closes a centred heading. A nested text writes no heading codes, so there only the flag is
  // dropped.
  if (s.centre_end && !s.nested) insert_code("hde");
  s.centre_end = 0;
  // Inside columns a break first moves to the next column: with three columns, two breaks go from
  // 1 to 3 and the third is a real page break.
  if (s.columns_on && s.column + 1 <= s.columns) {
    ++s.column;
    return;
  }
  // With both options the line is ended and the marker written; with marking alone only the
  // marker; with preserving alone only "pg". The page count goes up only when pages are marked.
  const bool preserve = wpbri_opt.preserve_hard_pages != 0, marking = wpbri_opt.mark_print_pages != 0;
  if (preserve && marking) {
    s.column = 1;
    if (s.colon_open) {
      terminate_dollar_colon();
      s.colon_open = 0;
    }
    s.pending_spaces = 0;
    insert_code("l");
    insert_code("sl-1");
    ++s.page;
    inpgno(s.page, s.roman);
  } else if (marking) {
    s.column = 1;
    ++s.page;
    inpgno(s.page, s.roman);
  } else if (preserve) {
    s.pending_spaces = 0;
    insert_code("pg");
  }
  s.page_top = 1;
  // Bit 1 of the line flags restarts line numbering on each page.
  if (s.line_flags & 2) s.line_number = 1;
}

void bp_on() {
  wpbri_state &s = S();
  ebwh *h = s.out;
  // Without a finished line there is no place for the code, and the state stays as it was.
  if (s.line_mark < 0) return;
  // Back to where we were by position: a mark at the insertion point
  // itself would not move past the code.
  const int64_t here = ebwgl(h);
  ebwgm(h, s.line_mark);
  ebwmcr(h);
  const int64_t at = ebwgl(h);
  insert_code("kps");
  const int64_t inserted = ebwgl(h) - at;
  // If the cursor was at 120 and a code of 5 bytes went in at 100, the old place is now 125. A
  // cursor in front of the insertion does not shift.
  ebwmca(h, at <= here ? here + inserted : here);
  s.block_protect = 1;
}

namespace {

void Txi() {
  wpbri_state &s = S();
  // Only state 2 is ended at a line end; state 1 carries on into the next line.
  if (s.computer_braille == 2) {
    insert_code("txi");
    s.computer_braille = 0;
    s.previous_font = s.font;
  }
}

void EntryClose() {
  wpbri_state &s = S();
  if (!s.empty_paragraph && s.entry_open && s.colon_open) {
    terminate_dollar_colon();
    s.colon_open = 0;
  }
  if (!s.empty_paragraph && !s.entry_open && s.centre_end && !s.nested) insert_code("hde");
  // Cleared here so that the HardReturn that follows does not write "hde" a second time.
  s.centre_end = 0;
}

void HardReturn() {
  wpbri_state &s = S();
  Txi();
  // An empty paragraph writes no line end, so blank lines in the document do not pile up in the
  // output.
  if (!s.empty_paragraph) {
    if (s.centre_end && !s.nested) insert_code("hde");
    dlr_l();
  }
  s.centre_end = 0;
  if (s.line_flags & 1) {
    if (s.line_flags & 4) {
      // With bit 2 set, a hard return that follows directly means an empty line, which gets no
      // number.
      const int next = wpb_peek();
      if (next == 525 || next == 533 || next == 555) return;
    }
    // An interval of 0 writes no numbers.
    if (s.line_interval > 0 && s.line_number % s.line_interval == 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", s.line_number);
      insert_text(text);
      insert_code(">");
      ++s.line_number;
    }
  }
}

void HardReturnSoftPage() {
  wpbri_state &s = S();
  Txi();
  // Without page marking a soft page break is an ordinary line end, and the page count stays
  // still.
  if (!wpbri_opt.mark_print_pages) {
    if (!s.empty_paragraph) dlr_l();
    return;
  }
  if (s.columns_on && s.column + 1 <= s.columns) {
    ++s.column;
    if (!s.empty_paragraph) dlr_l();
    return;
  }
  s.column = 1;
  ++s.page;
  // No line end is needed before it, as inpgno finishes with dlr_l itself.
  inpgno(s.page, s.roman);
  s.page_top = 1;
}

// Every tab handler starts here, so a tab replaces what an earlier one left pending.
void ClearTab() {
  wpbri_state &s = S();
  s.dot_leader = 0;
  s.flush_right = s.centre_start = 0;
  s.back_tab = 0;
  s.pending_tab = 0;
}

void Count() {
  // Tabs count towards the paragraph's layout only until its first text.
  if (S().empty_paragraph) ++S().leading_tabs;
}

void Balance(int d) {
  // Left tabs add 1 and their backward forms take 1 away, so a tab followed by a backward tab
  // balances to 0.
  if (S().empty_paragraph) S().tab_balance += d;
}

void SetTab(int position, int align) {
  // 0 means that no tab is pending, so a tab at position 0 is kept as 1.
  S().pending_tab = position > 0 ? position : 1;
  S().tab_align = align;
}

void Tab3() {
  wpbri_state &s = S();
  ClearTab();
  Count();
  const int a = U8(1), b = U8(2);
  if ((a == 0 && b == 0) || (a == 6 && b == 2)) {
    Balance(1);
    s.back_tab = 1;
  } else if (a == 1 && b == 1) {
    if (!s.nested) s.centre_start = 1;
  } else if (a == 2 && (b == 2 || b == 0x22)) {
    // The two accepted values differ in one bit, 0x20, which asks for the dot leader.
    s.flush_right = 1;
    if (b == 0x22) s.dot_leader = 1;
  }
}

void Tab5() {
  wpbri_state &s = S();
  ClearTab();
  s.dot_leader = (U8(1) >> 4) & 1;
  Count();
  const int position = U16(4);
  // The mask drops the dot leader bit, already taken above: 0x58 sets the leader and, masked to
  // 0x48, is a right-aligned tab.
  switch (U8(1) & 0xE8) {
    case 0x00: Balance(1); SetTab(position, 'L'); break;
    case 0x80: Balance(-1); SetTab(position, 'L'); break;
    case 0x48: SetTab(position, 'R'); break;
    case 0x60: s.flush_right = 1; break;
    case 0xE0: if (!s.nested) s.centre_start = 1; break;
    default: break;
  }
}

void Tab6() {
  wpbri_state &s = S();
  ClearTab();
  s.dot_leader = (U8(1) >> 1) & 1;
  if (U8(1) > 215) return;
  const int position = U16(7);
  // The upper five bits choose the kind and bit 1 the dot leader: 0x92 gives kind 18, a
  // right-aligned tab with dots.
  switch (U8(1) >> 3) {
    case 0: Count(); Balance(-1); SetTab(position, 'L'); break;
    case 1: case 4: Count(); break;
    case 2: Count(); Balance(1); SetTab(position, 'L'); break;
    // Indents write nothing yet: the position and flags wait, and the margin code follows at the
    // line end or at the function that ends the indent.
    case 6: s.pending_indent = position; s.indent_flags |= 1; break;
    case 7:
      s.pending_indent = s.pending_right_indent = position;
      s.indent_flags |= 3;
      break;
    case 8: if (!s.nested) s.centre_start = 1; break;
    case 10: Count(); SetTab(position, 'C'); break;
    case 16: s.flush_right = 1; break;
    case 18: case 26: Count(); SetTab(position, 'R'); break;
    default: break;
  }
}

// The function holds two lists, each closed by 0xFF. The first is stepped over and codes are
// written from the second. Entries take five bytes, except the single bytes 0x80 and 0x81.
void TabSet3() {
  const int end = S().token_end;
  int at = 4;
  while (at < end && U8(at) != 0xFF) at += (U8(at) != 0x80 && U8(at) != 0x81 && end - at > 4) ? 5 : 1;
  ++at;
  int number = 1, type = 0, previous = 0;
  const char letters[4] = {'L', 'C', 'R', 'D'};
  auto write = [&](int position) {
    if (!Unit()) return;
    const int n = position / Unit();
    // Stops outside 1 to 40 units are dropped without using up a number, so the written stops stay
    // numbered in sequence.
    if (n >= 1 && n <= 40) insert_code("stb%d%c%d", number++, letters[type & 3], n);
  };
  while (at < end) {
    const int b = U8(at);
    if (b == 0xFF) break;
    if (b == 0x80 || b == 0x81) {
      insert_code("ctb");
      ++at;
      continue;
    }
    // Scales to 1/1200 inch: a stored 72 becomes 1200, one inch.
    const int position = U16M(at + 1) * 50 / 3;
    if (b < 0x80) {
      type = b & 0x0F;
      write(position);
      previous = position;
    } else {
      // A high byte is a repeat count, 0x100 minus b, and the position is then a distance. With b
      // = 0xFD, previous 600 and distance 300, stops go to 900, 1200 and 1500, in the alignment
      // last given.
      for (int k = 1; k <= 0x101 - b - 1; ++k) write(previous + position * k);
      previous += position * (0x101 - b - 1);
    }
    at += 5;
  }
}

// Pushes an embedded text and converts it until its end.
void Embedded(int context, bool whole, bool flag) {
  // The text's source must already be pushed. The context pushed here is popped by doseq_token at
  // the nested end, so the style stack balances only if that end is reached; a caller that stops
  // earlier pops it itself.
  wpbri_state &s = S();
  if (wpss_push_context(&s.styles, context)) wpbri_fail(WPBRI_E_STYLES);
  const int saved_nested = s.nested;
  if (flag) s.nested = 1;
  for (;;) {
    const int t = wpb_read();
    if (doseq_token(t)) continue;
    // Without whole, the first paragraph end is enough; otherwise paragraphs are read up to the
    // end of the text.
    if (!whole || t == WPT_END || t == WPT_NEST_END) break;
  }
  if (flag) s.nested = saved_nested;
}

// Copies a 5.x or 3.x function's text out of the token buffer before it is
// reused, and pushes it.
struct Held {
  // The nested source reads straight from this memory, so the holder has to live until the source
  // has ended or been dropped.
  unsigned char *bytes = nullptr;
  ~Held() { std::free(bytes); }
};

void PushCopy(Held &held, int from) {
  const int end = S().token_end;
  // Also keeps the size below at one byte or more.
  if (from >= end) wpbri_fail(WPBRI_E_NEST);
  held.bytes = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(end - from)));
  if (!held.bytes) wpbri_fail(WPBRI_E_NOMEM);
  std::memcpy(held.bytes, B() + from, static_cast<size_t>(end - from));
  if (wptitk(&wpf, held.bytes, end - from)) wpbri_fail(WPBRI_E_NEST);
}

void Header(int context, const char *open, const char *close, bool on) {
  if (!on) return;
  insert_code("%s", open);
  // In 6.x the function only names a packet that holds the text; in the other versions the text
  // stands in the function itself, from byte 14.
  if (wpf.reader_version == 2) {
    if (wptipk(&wpf, U16(6))) wpbri_fail(WPBRI_E_NEST);
    Embedded(context, true, true);
  } else {
    Held held;
    PushCopy(held, 14);
    Embedded(context, true, true);
  }
  insert_code("%s", close);
}

void Footref(int number) {
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", number);
  for (const char *p = digits; *p; ++p) dochar(static_cast<unsigned char>(*p));
}

// The reference number goes into the running text at once, while the note's body is copied into an
// entry of its own, because the token buffer will be reused.
void Footnote(int from, int flags, int number) {
  const int end = S().token_end;
  Footref(number);
  if (from > end) return;
  unsigned char *e = wpb_note_entry(end - from, flags, number);
  if (e) std::memcpy(e, B() + from, static_cast<size_t>(end - from));
}

void Footnote6() {
  wpbri_state &s = S();
  // A note inside a note is ignored.
  if (s.in_notes) return;
  int64_t back = 0;
  // The document is read from this same stream, so its position is kept and put back before the
  // next token.
  if (zqios_stream_tell(wpf.stream, &back) != 0) wpbri_fail(WPBRI_E_NOTE);
  wpf_packet p;
  bool ok = wpldp(&wpf, U16(6), &p) == 1;
  unsigned char head[6];
  ok = ok && zqios_stream_seek_set(wpf.stream, p.offset) == 0 && zqios_stream_read(head, 1, 6, wpf.stream) == 6;
  uint64_t length = 0;
  uint32_t text = 0;
  if (ok) {
    // The packet starts with a block count of two bytes, a text offset of four and then one
    // four-byte length per block. Two blocks of 100 and 50 make 150 bytes, read from that offset
    // within the packet.
    const unsigned blocks = head[0] | head[1] << 8;
    text = static_cast<uint32_t>(head[2] | head[3] << 8 | head[4] << 16 | static_cast<uint32_t>(head[5]) << 24);
    for (unsigned i = 0; ok && i < blocks; ++i) {
      unsigned char b[4];
      ok = zqios_stream_read(b, 1, 4, wpf.stream) == 4;
      length += static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    // The sum is held against the packet's size before it is cast to int and used as a size.
    ok = ok && length <= p.size;
  }
  unsigned char *e = ok ? wpb_note_entry(static_cast<int>(length), 0, 0) : nullptr;
  if (ok && e) {
    ok = zqios_stream_seek_set(wpf.stream, static_cast<int64_t>(p.offset) + text) == 0 &&
         zqios_stream_read(e, 1, length, wpf.stream) == length;
  }
  // The position is restored first, whether or not the packet could be read.
  if (zqios_stream_seek_set(wpf.stream, back) != 0 || !ok) wpbri_fail(WPBRI_E_NOTE);
}

// ---- Styles ----

void StyleName(const unsigned char *name, int length, bool dot, bool start) {
  wpbri_state &s = S();
  char code[40];
  int n = 0;
  const char *lead = start ? "es~" : "ee~";
  for (const char *p = lead; *p; ++p) code[n++] = *p;
  // Three bytes of lead leave room for 34 characters of name, then the dot and the zero, inside
  // the 40 bytes. "Heading 1" becomes "es~Heading_1", since a blank is written as "_".
  for (int i = 0; i < length && n < 37 && name[i]; ++i) code[n++] = name[i] == ' ' ? '_' : static_cast<char>(name[i]);
  if (dot) code[n++] = '.';
  code[n] = 0;
  (void)s;
  insert_code("%s", code);
}

}  // namespace

// Names beginning with "hl" are outline levels: the first opens the outline, and each is written
// bare, without the "es~" lead. The outline stays open over following styles until Style6 closes
// it.
void insert_es(const unsigned char *name, int length, int dot) {
  wpbri_state &s = S();
  if (length >= 2 && name[0] == 'h' && name[1] == 'l') {
    if (!s.outline_open) {
      insert_code("es~outline.");
      s.outline_open = 1;
    }
    char code[40];
    int n = 0;
    for (int i = 0; i < length && n < 39 && name[i]; ++i) code[n++] = static_cast<char>(name[i]);
    code[n] = 0;
    insert_code("%s", code);
    return;
  }
  StyleName(name, length, dot != 0, true);
}

void insert_ee(const unsigned char *name, int length, int dot) { StyleName(name, length, dot != 0, false); }

int get_stylename(int number, char *text) {
  // The fallback is written first, so a failed read or an empty name leaves "Style" and the
  // number. text must hold 40 bytes, the size passed here.
  std::snprintf(text, 40, "Style%d", number);
  wpf_packet p;
  int64_t back = 0;
  if (zqios_stream_tell(wpf.stream, &back) != 0 || wpldp(&wpf, number, &p) != 1) return static_cast<int>(std::strlen(text));
  unsigned char b[100] = {0};
  const size_t want = p.size < sizeof b ? p.size : sizeof b;
  const bool ok = zqios_stream_seek_set(wpf.stream, p.offset) == 0 && zqios_stream_read(b, 1, want, wpf.stream) == want;
  zqios_stream_seek_set(wpf.stream, back);
  if (!ok) return static_cast<int>(std::strlen(text));
  // Character i of the packet, or 0 once it would pass the bytes read.
  auto w = [&](size_t i) { return 2 * i + 1 < want ? b[2 * i] | b[2 * i + 1] << 8 : 0; };
  const int v = w(0);
  if (v >= 180 && v <= 187) {
    // The first word selects a built-in name: 182 gives "hl3", and in the branch below 198 gives
    // "Heading 3".
    std::snprintf(text, 40, "hl%d", v - 179);
  } else if (v >= 196 && v <= 200 && w(1) == 0 && w(2) == v && w(3) == 0) {
    std::snprintf(text, 40, "Heading %d", v - 195);
  } else {
    int n = 0;
    for (size_t i = 0; i < 34 && 2 * i + 1 < want && n < 34; ++i) {
      const int c = w(i);
      if (c == 0) break;
      if (c < 256) {
        text[n++] = static_cast<char>(c);
      } else {
        char t[32];
        // Above 255 the high byte is the character set and the low byte the code; the replacement
        // may be several letters, so the limit of 34 is checked for each.
        wpechr(S().report, c >> 8, c & 0xFF, t, sizeof t);
        for (const char *q = t; *q && n < 34; ++q) text[n++] = *q;
      }
    }
    if (n > 0) text[n] = 0;
  }
  return static_cast<int>(std::strlen(text));
}

// Skips tokens up to t; also stops at the end of the document or of a nested
// text, which the caller then sees as the paragraph's end.
int cruise_to_token(int t, int keep) {
  for (;;) {
    const int token = wpb_read();
    if (token == t) return token;
    if (token == WPT_END || token == WPT_NEST_END) return token;
    // With keep, text met on the way is still written; the other tokens in between have no effect.
    if (keep && token == 66) wpb_text_token(token);
  }
}

// A printer command's text as codes: "$" opens a code, a space or "`" ends it.
// A code holding bytes below 32 is dropped: they would break the framing.
void do_printer_command(const unsigned char *text, int length) {
  char code[64];
  int n = -1;  // -1: no code open
  bool spaced = false;
  auto close = [&]() {
    code[n] = 0;
    // A "$" with nothing behind it gives no code.
    bool clean = n > 0;
    for (int i = 0; i < n; ++i)
      if (static_cast<unsigned char>(code[i]) < 32) clean = false;
    if (clean) insert_code("%s", code);
    n = -1;
  };
  // For "$hds$l text" the second "$" closes "hds", the space closes "l" and is itself dropped, and
  // "text" is written as ordinary characters.
  for (int i = 0; i < length && text[i]; ++i) {
    const int c = text[i];
    if (c == '$') {
      if (n >= 0) close();
      n = 0;
      spaced = false;
    } else if (c == ' ') {
      if (n >= 0) {
        close();
        spaced = true;
      } else if (!spaced) {
        // A run of spaces outside a code counts as one.
        ++S().pending_spaces;
        spaced = true;
      }
    } else if (c == 0x60) {
      if (n >= 0)
        close();
      else
        dochar(c);
      spaced = false;
    } else if (n >= 0) {
      // Only the first 38 characters of a code are kept; the rest is read and dropped.
      if (n < 38) code[n++] = static_cast<char>(c);
      spaced = false;
    } else {
      dochar(c);
      spaced = false;
    }
  }
  if (n >= 0) close();
}

namespace {

bool Ends(int token) { return token == WPT_END || token == WPT_NEST_END; }

void AttributeOn(int a) {
  wpbri_state &s = S();
  // A waiting soft return is written out as a space first, so that the space stands before the
  // attribute, not inside it.
  if (s.soft_return) {
    insert_text(" ");
    wpb_count_line();
    s.soft_return = 0;
  }
  if (a == 12) s.bold_pending = 1;
  if (a == 8) s.italic_pending = 1;
  if (a == 18 && wpf.reader_version != 3) {
    // Only the outermost of nested switches picks the block table, from the style in force at that
    // moment; a missing record or 0xFFFF falls back to the default table.
    if (s.attr18_depth++ == 0) {
      const uint32_t record = wpss_current(&s.styles);
      uint32_t blocks = s.styles.header.default_blocks;
      if (record < static_cast<uint32_t>(s.styles.output_count) && s.styles.outputs[record].blocks != 0xFFFF)
        blocks = s.styles.outputs[record].blocks;
      s.block_table = blocks;
      s.block_lines = 0;
    }
  }
}

void Justify(int value, int centre) {
  wpbri_state &s = S();
  if (value == centre) {
    if (!s.nested && !s.centre_justify) {
      s.centre_justify = 1;
      // The line is ended before "hds" and, on the way out, after "hde", so the centred lines
      // stand apart from the text around them.
      dlr_l();
      insert_code("hds");
    }
  } else if (s.centre_justify) {
    s.centre_justify = 0;
    insert_code("hde");
    dlr_l();
  }
}

void Margin(int value, bool right_too) {
  wpbri_state &s = S();
  // The first margin of the document becomes the base and writes nothing. Later ones are steps
  // from it: base 1200, new margin 2400 and unit 600 give "inm3".
  if (s.first_margin) {
    s.first_margin = 0;
    s.left_margin = s.base_margin = value;
    return;
  }
  s.left_margin = value;
  if (Unit()) {
    insert_code("inm%d", (s.left_margin - s.base_margin) / Unit() + 1);
    if (right_too) insert_code("rm%d", 0);
  }
}

void Language(const char *code) {
  // The second letter is looked at only when there is a first, so an empty code is not read past
  // its zero.
  char c[3] = {code[0], code[0] ? code[1] : '\0', 0};
  new_language(c);
}

void Font(int token) {
  const int c = wpb_font_from_token(token, B(), S().token_end);
  // A result of 0 or less keeps the font that was in use.
  if (c > 0) S().font = c;
}

void Date(const unsigned char *format, int length) {
  char text[100];
  wpdate(format, length, text, sizeof text);
  for (const char *p = text; *p; ++p) {
    if (*p == ' ')
      ++S().pending_spaces;
    else
      dochar(static_cast<unsigned char>(*p));
  }
}

void RowEnd() {
  // The table state is 0 outside, 1 between rows, 2 in a row and 3 in a cell.
  if (S().table_state == 2 || S().table_state == 3) S().table_state = 1;
}
void RowStart() {
  S().table_state = 2;
  S().table_column = 0;
}
void CellStart() {
  // Each cell is written as an outline level numbered by its column, so the third cell of a row
  // gets "hl3".
  insert_code("hl%d", ++S().table_column);
  S().table_state = 3;
}

int Style6(int token) {
  // Carries an end token met while skipping back to doseq_token, which must still act on it; 0 or
  // the token searched for means to go on.
  int stop = 0;
  wpbri_state &s = S();
  const int number = U16(6);
  if (wpbri_opt.styles_based) {
    char name[40];
    switch (token) {
      case 773:
      case 777: {
        const int n = get_stylename(number, name);
        insert_es(reinterpret_cast<const unsigned char *>(name), n, token == 777);
        stop = cruise_to_token(token == 773 ? 774 : 780, 1);
        if (Ends(stop)) return stop;
        if (s.outline_open) {
          // Text kept from the style's start is separated from what follows by a space, unless a
          // code end (0x1F) or a space is already there.
          const int before = ebwpcl(s.out);
          if (before != 0x1F && before != ' ') insert_text(" ");
        }
        break;
      }
      case 775:
      case 781: {
        if (!s.outline_open) {
          const int n = get_stylename(number, name);
          insert_ee(reinterpret_cast<const unsigned char *>(name), n, token == 781);
        }
        stop = cruise_to_token(token == 775 ? 776 : 782, 0);
        if (Ends(stop)) return stop;
        if (s.outline_open) {
          // The outline closes only when no further style begins directly behind this one;
          // otherwise its levels would be split over several outlines.
          const int next = wpb_peek();
          if (next != 773 && next != 777) {
            insert_code("ee~outline.");
            s.outline_open = 0;
          }
        }
        break;
      }
      case 783: stop = cruise_to_token(784, 0); break;
      default: break;
    }
    return stop;
  }
  auto map = [&]() -> const wp_stylemap * {
    // packet_values holds map numbers plus one, as wppkin stored them; 0 means the style matches
    // no map.
    if (number <= 0 || number >= wpf.packet_value_count || !wpf.packet_values) return nullptr;
    const uint32_t m = wpf.packet_values[number];
    return m >= 1 && m <= static_cast<uint32_t>(s.styles.style_count) ? &s.styles.styles[m - 1] : nullptr;
  };
  // Styles without a map push 0xFFFF too, so that the pops at the later tokens stay paired with
  // the pushes.
  auto push = [&](uint32_t record) {
    if (wpss_push_record(&s.styles, record)) wpbri_fail(WPBRI_E_STYLES);
  };
  // The map remembered from the style's opening token, looked up before set_current can replace
  // it; tokens 774 and 780 take the body record from it.
  const wp_stylemap *current = s.current_style > 0 &&
                                       s.current_style <= s.styles.style_count
                                   ? &s.styles.styles[s.current_style - 1]
                                   : nullptr;
  auto set_current = [&]() {
    const wp_stylemap *m = map();
    s.current_style = m ? static_cast<int>(m - s.styles.styles) + 1 : 0;
    return m;
  };
  switch (token) {
    case 773:
    case 777: {
      const wp_stylemap *m = set_current();
      push(m ? m->start : 0xFFFF);
      break;
    }
    case 783: {
      const wp_stylemap *m = set_current();
      push(m ? m->body : 0xFFFF);
      break;
    }
    case 774:
    case 780:
      // A style passes through up to three records: the start is replaced by the body here, the
      // body by the end at 775 or 781, and the last token only pops.
      wpss_pop(&s.styles);
      push(current ? current->body : 0xFFFF);
      break;
    case 775:
    case 781: {
      wpss_pop(&s.styles);
      const wp_stylemap *m = set_current();
      push(m ? m->end : 0xFFFF);
      break;
    }
    default:
      wpss_pop(&s.styles);
      break;
  }
  return 0;
}

}  // namespace

// Handles one token whose bytes are in the shared buffer, and returns 1 while the paragraph goes
// on, 0 when it has ended. Unlisted tokens are passed over with 1.
int doseq_token(int t) {
  wpbri_state &s = S();
  // Shifted for each token, so a letter counts as the previous one only for the token right after
  // it.
  s.previous_letter = s.current_letter;
  s.current_letter = 0;
  const int v = wpf.reader_version;
  switch (t) {
    case 64: case 65: case 66:
      wpb_text_token(t);
      return 1;
    case 131: wpb_extended(U8(2), U8(3)); return 1;
    case 360: case 937: wpb_extended(U8(2), U8(1)); return 1;
    case 315: case 477: ++s.pending_spaces; return 1;
    case 328: case 478: insert_prelims("", 0); wpb_byte(0x1E); return 1;
    case 89: case 263: case 337: case 481: dochar('-'); return 1;
    case 262: case 266: case 338: case 480:
      dochar('-');
      s.hyphen_written = 1;
      s.soft_return = 1;
      return 1;
    case 264: case 267: case 341:
      s.soft_hyphen = 1;
      s.soft_return = 1;
      return 1;
    case 339:
      dochar('-');
      s.hyphen_written = 1;
      s.soft_page = 1;
      return 1;
    case 342:
      // The hyphen is printed only when print pages are marked; otherwise it is treated as the
      // soft hyphen at a line end.
      if (wpbri_opt.mark_print_pages) {
        dochar('-');
        s.hyphen_written = 1;
      } else {
        s.soft_hyphen = 1;
      }
      s.soft_page = 1;
      return 1;
    case 13: case 250: case 251: case 527: case 528: case 530: case 531: case 549: case 550:
      s.soft_return = 1;
      return 1;
    case 11: case 532: case 551: s.soft_page = 1; return 1;
    case 67: case 252:
      EntryClose();
      HardReturn();
      return 0;
    case 10: case 321: case 484: case 525: case 533: case 534: case 536: case 552: case 553: case 555:
      HardReturn();
      return 0;
    case 253:
      EntryClose();
      HardReturnSoftPage();
      return 0;
    case 308: case 535: case 537: case 554: case 556:
      HardReturnSoftPage();
      return 0;
    case 12: case 68: case 257: case 501: case 520: case 538: case 557:
      newpage();
      return 0;
    case WPT_END:
      if (!s.empty_paragraph) dlr_l();
      return 0;
    case WPT_NEST_END:
      // Removes the context that Embedded pushed for this text.
      wpss_pop(&s.styles);
      return 0;
    case 299: case 485: case 486:
      EntryClose();
      s.centre_start = s.centre_end = 0;
      return 1;
    case 132: Tab3(); return 1;
    case 361: Tab5(); return 1;
    case 923: Tab6(); return 1;
    case 133: case 362: {
      // The 3.x value is a distance from the base margin: with a base of 1200 and a stored 36 the
      // position is 1200 + 600 = 1800. The other form is used as it stands.
      const int position = t == 133 ? s.base_margin + U16M(2) * 50 / 3 : U16(6);
      s.pending_indent = position;
      s.indent_flags |= 1;
      if (U8(1) & 1) {
        s.pending_right_indent = position;
        s.indent_flags |= 2;
      }
      return 1;
    }
    case 366:
      if (Unit()) {
        if (s.indent_flags & 1) insert_code("inm%d", (s.left_margin - s.base_margin) / Unit() + 1);
        if (s.indent_flags & 2) insert_code("rm%d", 0);
      }
      // The margins were written here, so the flags are cleared to keep dlr_l from writing them
      // again.
      s.indent_flags = 0;
      return 1;
    case 369: Margin(U16(8), true); return 1;
    case 586: Margin(U16(7), false); return 1;
    case 587:
      if (s.margin_reset_once) {
        s.margin_reset_once = 0;
        insert_code("rm0");
      }
      return 1;
    case 144: TabSet3(); return 1;
    case 134: {
      const int a = U8(1);
      // Brings 3.x attribute numbers to the numbering AttributeOn and attribute_off work with;
      // numbers not listed become 9.
      const int mapped = a == 0 ? 12 : a == 1 ? 8 : a == 2 ? 14 : a == 10 ? 6 : a == 11 ? 5 : a == 18 ? 15 : 9;
      if (U8(2) == 1)
        AttributeOn(mapped);
      else
        attribute_off(mapped);
      return 1;
    }
    case 363: case 939: AttributeOn(U8(1)); return 1;
    case 364: case 940: attribute_off(U8(1)); return 1;
    case 135: case 365:
      if (U8(1) == 0) {
        if (s.block_protect != 1) bp_on();
      } else {
        s.block_protect = -1;
      }
      return 1;
    case 651: if (s.block_protect != 1) bp_on(); return 1;
    case 652: s.block_protect = -1; return 1;
    case 450: case 644: {
      const int n = t == 450 ? U8(4) + 1 : U8(7);
      // Of several requests before the next use the largest wins: with 3 pending, a 450 holding 4
      // asks for 5 lines.
      s.keep_lines = s.keep_pending && s.keep_lines > n ? s.keep_lines : n;
      s.keep_pending = 1;
      return 1;
    }
    case 146: Justify(U8(5), 1); return 1;
    case 374: if (U8(5) < 5) Justify(U8(5), 2); return 1;
    case 595: if (U8(7) < 6) Justify(U8(7), 2); return 1;
    case 303: s.columns_on = 1; s.column = 1; return 1;
    case 304: s.columns_on = 0; return 1;
    case 385: s.columns = U8(101) & 0x1F; return 1;
    case 181: case 406: {
      const int value = t == 181 ? U16M(8) : U16(6);
      s.roman = (value >> 15) & 1;
      // The top bit asks for roman numerals and the rest is the page number: 0x8005 is roman page
      // 5. With page_at_next, one is taken off, because the coming page break adds it before the
      // marker is written.
      s.page = (value & 0x7FFF) - (s.page_at_next ? 1 : 0);
      return 1;
    }
    case 713: s.page = U16(9); return 1;
    case 723: s.roman = U8(8) == 3 || U8(8) == 4; return 1;
    case 194: {
      const int l = U16M(8);
      Language(l == 8 ? "ES" : l == 0 ? "US" : "FR");
      return 1;
    }
    case 419: case 641: {
      const int at = t == 419 ? 6 : 7;
      const char code[3] = {static_cast<char>(U8(at)), static_cast<char>(U8(at + 1)), 0};
      if (code[0]) Language(code);
      return 1;
    }
    case 156: case 381: case 639: Font(t); return 1;
    case 221: {
      // Two counted texts from 15: a name, then the format with its length byte.
      const int skip = U8(15), from = 17 + skip, length = U8(16 + skip);
      if (from + length <= s.token_end) Date(B() + from, length);
      return 1;
    }
    case 445: {
      int length = 0;
      while (4 + length < s.token_end && B()[4 + length]) ++length;
      Date(B() + 4, length);
      return 1;
    }
    case 427: case 701: Header(v == 2 ? 3 : 2, "tls", "tle", U8(v == 2 ? 10 : 11) != 0); return 1;
    case 429: case 703: Header(v == 2 ? 3 : 2, "rfs", "rfe", U8(v == 2 ? 10 : 11) != 0); return 1;
    case 207: case 208:
      Footnote(43, U8(4), U16M(13));
      return 1;
    case 431: case 432:
      // The note text starts at a fixed place for 432, but for 431 it follows a list of two-byte
      // items counted in byte 7: three items put it at 25.
      Footnote(t == 432 ? 11 : 19 + 2 * U8(7), U8(4), U16(5));
      return 1;
    case 707: case 709: Footnote6(); return 1;
    case 440: {
      Held held;
      PushCopy(held, 5);
      for (;;) {
        const int k = wpb_read();
        if (k == WPT_NEST_END || k == WPT_END) wpbri_fail(WPBRI_E_NO_ZERO);
        // Everything before the zero byte is read and dropped; the text proper starts behind it.
        if (k == 0) break;
      }
      Embedded(1, true, false);
      return 1;
    }
    case 446: {
      Held held;
      // Taken before the push, to tell afterwards whether the text ran to its end or stopped at
      // its first paragraph.
      const int depth = wpf.depth;
      PushCopy(held, 21);
      Embedded(5, false, false);
      // Its copy goes with this function: what is left of it is dropped.
      if (wpf.depth > depth) {
        wpf.depth = depth;
        // No nested end token will come for the dropped text, so its context is popped here.
        wpss_pop(&s.styles);
      }
      return 1;
    }
    case 449: {
      const int length = Length();
      if (length >= 6 && U8(4) == 0 && U8(5) == '$') {
        const int end = length < s.token_end ? length : s.token_end;
        unsigned char text[WPF_BUFFER];
        std::memcpy(text, B() + 5, static_cast<size_t>(end - 5));
        do_printer_command(text, end - 5);
      }
      return 1;
    }
    case 634: {
      if (Length() >= 12 && U8(5) == 1 && U8(10) == 1) {
        wpf_packet p;
        int64_t back = 0;
        if (zqios_stream_tell(wpf.stream, &back) == 0 && wpldp(&wpf, U16(6), &p) == 1) {
          unsigned char text[101] = {0};
          // At most 100 bytes of the packet are used, and its last byte read is not passed on.
          const size_t want = p.size < 100 ? p.size : 100;
          const bool ok =
              zqios_stream_seek_set(wpf.stream, p.offset) == 0 && zqios_stream_read(text, 1, want, wpf.stream) == want;
          zqios_stream_seek_set(wpf.stream, back);
          if (ok && want > 1 && text[0] == '$') do_printer_command(text, static_cast<int>(want) - 1);
        }
      }
      return 1;
    }
    case 608: {
      // With the top bit of byte 4 set, the fields lie three bytes further on: the flags at 17
      // instead of 14.
      const int k = (U8(4) & 0x80) ? 3 : 0;
      s.line_flags = U8(14 + k);
      s.line_number = static_cast<signed char>(U8(17 + k));
      s.line_interval = U8(19 + k);
      return 1;
    }
    case 453: insert_code("ptys4"); s.ptys4 = 1; return 1;
    case 346:
      if (Unit()) {
        insert_code("ptye");
        insert_code("ind1");
      }
      s.ptys4 = 0;
      return 1;
    case 395: case 655: insert_code("es~outline."); s.table_state = 1; return 1;
    case 470: case 512: case 546: insert_code("ee~outline."); s.table_state = 0; return 1;
    case 469: case 518: RowStart(); return 1;
    case 468: case 519: case 539: CellStart(); return 1;
    case 540: RowStart(); CellStart(); return 1;
    case 473: case 542: RowEnd(); insert_code("leaf"); CellStart(); return 1;
    case 475: RowEnd(); newpage(); RowStart(); return 1;
    case 513: case 545: RowEnd(); newpage(); CellStart(); return 1;
    case 464: case 465: case 466:
      if (wpbri_opt.styles_based) {
        const int at = t == 464 ? 16 : t == 465 ? 22 : 7;
        // The name takes the rest of the function from at up to one byte before its stated length.
        const int length = Length() - at - 1;
        if (length > 0 && at + length <= s.token_end) {
          unsigned char name[40];
          const int n = length < 39 ? length : 39;
          std::memcpy(name, B() + at, static_cast<size_t>(n));
          // 464 writes only the opening code, 465 only the closing one, and 466 both, closing the
          // same name at once.
          if (t != 465) insert_es(name, n, 0);
          if (t != 464) insert_ee(name, n, 0);
        }
        const int stop = cruise_to_token(467, 0);
        // An end found while skipping still has to finish the paragraph and pop the context, so it
        // is handled as if it had been read normally.
        if (Ends(stop)) return doseq_token(stop);
      }
      return 1;
    case 773: case 774: case 775: case 776: case 777: case 780: case 781: case 782: case 783: case 784:
    {
      const int stop = Style6(t);
      return Ends(stop) ? doseq_token(stop) : 1;
    }
    default:
      return 1;
  }
}
