// The code reader. Mode 0 reads in three levels, each pulling from the one
// below: the code scanner (bytes, watching "lnb" and style codes), the
// white-space level (two-byte characters, blank runs, tabs, form feeds) and
// the line level (line ends, paragraphs, line-end hyphens); the delivery
// level on top merges runs and writes them as the input table asks.
#include "engines/zqbin.h"

#include <cassert>
#include <cctype>
#include <cstring>

#include "core/zqchi.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_text.h"

namespace {

constexpr int kScanEnd = -1;     // end of the stream
constexpr int kScanLnb = -2;     // ended by "lnb"

bool is_run(int v) { return v >= ZQBIN_RUN && v < 0xFFFC; }
int run_units(int v) { return v == ZQBIN_BLANK ? 1 : v - ZQBIN_RUN; }

int saturating_inc(int n) { return n == 2147483647 ? n : n + 1; }

// Whether text holds a code "lnb" (followed by '~', the code end, a space or
// '`'): such a code in a style's text ends the input at the style.
bool holds_lnb(const zqbin__s_engine *e, const char *text) {
  return text && (zqbin_code_in_str(e, text, "lnb", 2) || zqbin_code_in_str(e, text, "lnb~", 0));
}

// Level 0: bytes with unified line ends; watches codes.
int scan(zqbin__s_engine *e) {
  if (e->ended) return kScanLnb;
  if (e->draining) return kScanEnd;
  int c = zqios_stream_gcmt(e->input);
  if (c < 0) return kScanEnd;
  if (c < 0x20 && e->scan_state != 0 && c != e->code_start) {
    // The end of a code: act on what it was.
    if (e->scan_kind == 1) {
      e->ended = 1;
    } else if ((e->scan_kind == 2 || e->scan_kind == 3) && e->scan_state == 23 && e->style) {
      e->style_name[e->style_len] = 0;
      zqc_style st = e->style(e->style_data, e->style_name, e->scan_kind == 3, nullptr);
      if (holds_lnb(e, st.selected)) e->ended = 1;
    }
    e->scan_state = 0;
    e->scan_kind = 0;
    return c;
  }
  if (e->scan_state == 0) {  // plain text: the common case, kept short
    if (c == e->code_start) e->scan_state = 1;
    return c;
  }
  int l = c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  switch (e->scan_state) {
    case 1:
      e->scan_state = l == 'l' ? 10 : l == 'e' ? 20 : 2;
      break;
    case 10:
      e->scan_state = l == 'n' ? 11 : 2;
      break;
    case 11:
      e->scan_state = 2;
      if (l == 'b') e->scan_kind = 1;
      break;
    case 20:
      e->scan_state = l == 's' ? 21 : l == 'e' ? 22 : 2;
      break;
    case 21:
    case 22:
      if (c == '~') {
        e->scan_kind = e->scan_state == 21 ? 2 : 3;
        e->scan_state = 23;
        e->style_len = 0;
      } else {
        e->scan_state = 2;
      }
      break;
    case 23:
      if (e->style_len >= 31) {  // too long for a style name: stop watching
        e->scan_state = 2;
        e->scan_kind = 0;
      } else {
        e->style_name[e->style_len++] = char(c);
      }
      break;
    default:
      break;
  }
  return c;
}

// Level 1 below the runs: one decoded character (two-byte characters whole).
int decoded(zqbin__s_engine *e) {
  int b = scan(e);
  if (b == kScanLnb) return ZQBIN_END_LNB;
  unsigned acc = 0;
  int index = 0;
  while (chibdi(b == kScanEnd ? -1 : b, index, &acc)) {
    b = scan(e);
    if (b == kScanLnb) return ZQBIN_END_LNB;
    ++index;
  }
  return int(acc);
}

// Level 1: white space gathered into runs.
int white(zqbin__s_engine *e) {
  if (e->ws_ff >= 0) {
    int c = (unsigned char)e->form_feed[e->ws_ff];
    if (c) {
      ++e->ws_ff;
      return c;
    }
    e->ws_ff = -1;
  }
  int run = 0;
  for (;;) {
    int c;
    if (e->ws_ahead >= 0) {
      c = e->ws_ahead;
      e->ws_ahead = -1;
    } else {
      c = decoded(e);
    }
    if (run + ZQBIN_RUN >= 0xFFFC) run -= 250;
    if (c == ' ') {
      ++run;
    } else if (c == '\t') {
      if (e->tab_width < 0) e->bad_tabs = saturating_inc(e->bad_tabs);
      else run += e->tab_width;
    } else if (c == '\n') {
      e->lines++;
      if (e->drop_trailing || run == 0) return '\n';
      e->ws_ahead = '\n';
      return ZQBIN_RUN + run;
    } else if (c == 0x0C) {
      unsigned char f = (unsigned char)e->form_feed[0];
      if (f >= 0x20) {
        e->ws_ff = 0;
        return ZQBIN_RUN + run + 1;
      }
      if (f == 0x15) e->bad_form_feeds = saturating_inc(e->bad_form_feeds);
    } else {
      if (c == ZQBIN_EOS) c = ZQBIN_END;
      if (run == 0) return c;
      e->ws_ahead = c;
      return ZQBIN_RUN + run;
    }
  }
}

int line_raw(zqbin__s_engine *e) {
  if (e->stack_len > 0) return e->stack[--e->stack_len];
  return white(e);
}

void push(zqbin__s_engine *e, int v) {
  assert(e->stack_len < 8 && "push-back stack overflow");
  e->stack[e->stack_len++] = v;
}

// Level 2: line ends, blank lines and line-end hyphens.
int line(zqbin__s_engine *e) {
  for (;;) {
    int c = line_raw(e);
    if (e->line_start) {
      bool para = (c == '\n' && (e->blank_lines == 1 || e->blank_lines == 3)) ||
                  ((is_run(c) || c == ZQBIN_BLANK) && run_units(c) >= 2 &&
                   (e->blank_lines == 2 || e->blank_lines == 3));
      if (para) {
        int d;
        do d = line_raw(e);
        while (d == '\n' || is_run(d) || d == ZQBIN_BLANK);
        push(e, d);
        push(e, ZQBIN_BLANK);
        for (int i = e->para_prefix_len - 1; i >= 0; --i) push(e, (unsigned char)e->para_prefix[i]);
        push(e, e->code_start);
        e->line_start = 0;
        return ZQBIN_BLANK;
      }
    }
    if (c == '\n') {
      e->line_start = 1;
      if (e->line_end == 1) return ZQBIN_BLANK;
      if (e->line_end == 2) {
        push(e, ZQBIN_BLANK);
        push(e, '<');
        push(e, e->code_start);
        return ZQBIN_BLANK;
      }
      continue;  // the lines join
    }
    if (c == '-' && e->hyphens >= 1) {
      if (e->hyphen_pass) {
        e->hyphen_pass = 0;
      } else {
        int d = line_raw(e);
        if (d == '\n') continue;  // the word's halves join
        if (e->hyphens == 2 && d == '-') e->hyphen_pass = 1;
        push(e, d);
      }
    }
    if (!(is_run(c) || c == ZQBIN_BLANK)) e->line_start = 0;
    return c;
  }
}

// Queues what a blank run of n units becomes.
int write_run(zqbin__s_engine *e, int n) {
  const bool coded = e->code_start == 0x1C;
  e->pend_len = e->pend_pos = 0;
  auto q = [&](int v) { e->pend[e->pend_len++] = v; };
  switch (e->space_runs) {
    case 3:
      if (coded) {
        q(0x1C), q('>'), q(0x1F);
      } else {
        q(' '), q(e->code_start), q('>'), q(' ');
      }
      break;
    case 1:
      q(' ');
      if (n >= 2 && e->after_code_end) {
        if (coded) e->pend_hard = n - 1;
        else q(e->code_start), q('\''), q(' ');
      }
      break;
    case 2:
    case 4:
      q(' ');
      if (n >= 2) e->pend_hard = n - 1;
      break;
    default:
      q(' ');
      break;
  }
  e->pend_pos = 1;
  return e->pend[0];
}

int pending(zqbin__s_engine *e) {
  if (e->pend_pos < e->pend_len) return e->pend[e->pend_pos++];
  if (e->pend_hard > 0) {
    if (e->code_start == 0x1C) {
      --e->pend_hard;
      return 0x1E;
    }
    if (!e->pend_hard_half) {
      e->pend_hard_half = 1;
      return e->code_start;
    }
    e->pend_hard_half = 0;
    --e->pend_hard;
    return '\'';
  }
  return -1;
}

// Out of line: the plain-text path of getc should not pay for its registers.
__attribute__((noinline)) int deliver(zqbin__s_engine *e) {
  int v = pending(e);
  if (v >= 0) return v;
  int c;
  if (e->deliver_ahead >= 0) {
    c = e->deliver_ahead;
    e->deliver_ahead = -1;
  } else {
    c = line(e);
  }
  if (e->escape_count > 0) {
    --e->escape_count;
    if (e->escape_count == 0) {
      e->drop_run = e->escape_drop;
      e->escape_drop = 0;
    }
    return c;
  }
  if (is_run(c) || c == ZQBIN_BLANK) {
    int total = run_units(c);
    int d;
    for (;;) {
      d = line(e);
      if (!(is_run(d) || d == ZQBIN_BLANK)) break;
      total += run_units(d);
      if (total >= 250) total -= 250;
    }
    e->deliver_ahead = d;
    if (e->drop_run) {
      e->drop_run = 0;
      return deliver(e);
    }
    if (d == 0x17 && (e->space_runs == 0 || e->space_runs == 1)) e->escape_drop = 1;
    if (total == 1 && e->space_runs != 3) return ' ';
    return write_run(e, total);
  }
  e->drop_run = 0;
  if (c == 0x17 && e->escape_count == 0) e->escape_count = 1;
  return c;
}

void reset_reading(zqbin__s_engine *e) {
  e->last = 0;
  e->lines = 1;
  e->bad_form_feeds = e->bad_tabs = 0;
  e->ended = 0;
  e->draining = 0;
  e->scan_state = e->scan_kind = e->style_len = 0;
  e->ws_ahead = e->ws_ff = -1;
  e->stack_len = 0;
  e->line_start = 1;
  e->hyphen_pass = 0;
  e->pend_len = e->pend_pos = e->pend_hard = e->pend_hard_half = 0;
  e->escape_count = 0;
  e->drop_run = 0;
  e->escape_drop = 0;
  e->after_code_end = 0;
  e->deliver_ahead = -1;
}

// A character getc passes straight from the stream.
bool plain(const zqbin__s_engine *e, int c) {
  return c > 0x20 && c != e->code_start && c != 0x17 && !(c == '-' && e->hyphens >= 1) &&
         !(_vemsi[c].flags & ZQCHI_LEAD);
}

}  // namespace

void zqbin_engine_create(zqbin__s_engine *e, zqerr__s_report *report) {
  assert(e);
  memset(e, 0, sizeof *e);
  e->report = report;
}

int zqbin_engine_activate(zqbin__s_engine *e, zqios__s_stream *input, int mode) {
  assert(e);
  e->mode = mode == 0 ? -1 : mode;
  e->input = input;
  reset_reading(e);
  e->active = 1;
  return 0;
}

int zqbin_engine_reactivate(zqbin__s_engine *e, zqios__s_stream *input) {
  return zqbin_engine_activate(e, input, e->mode == -1 ? 0 : e->mode);
}

// Whether getc's plain-text path applies now: nothing pending at any level.
bool plain_reading(const zqbin__s_engine *e) {
  return e->scan_state == 0 && !e->line_start && e->stack_len == 0 && e->ws_ahead < 0 && e->ws_ff < 0 &&
         e->deliver_ahead < 0 && e->escape_count == 0 && e->pend_pos >= e->pend_len &&
         e->pend_hard == 0 && !e->ended && !e->draining;
}

int zqbin_engine_getc(zqbin__s_engine *e) {
  assert(e);
  if (!e->input) return ZQBIN_END;
  if (e->mode == 1 || e->mode == 2) {
    int c = e->mode == 1 ? zqios_stream_gcmt(e->input) : zqios_stream_getc(e->input);
    return e->last = c < 0 ? ZQBIN_END : c;
  }
  // Other modes read as full processing: no mode reads nothing at all.
  if (e->last == ZQBIN_END || e->last == ZQBIN_END_LNB) return e->last;
  // Most characters are plain text with nothing pending: they pass every
  // level unchanged, so they are taken straight from the stream. Anything
  // else goes back to the stream and through the levels.
  if (plain_reading(e)) {
    const unsigned char *span;
    if (const size_t avail = zqios_stream_span(e->input, &span)) {
      // The same, looked at in place: what is not taken stays unread.
      const int c = span[0];
      if (plain(e, c)) {
        zqios_stream_skip(e->input, 1);
        e->drop_run = 0;
        e->after_code_end = c == e->code_end;
        return e->last = c;
      }
      if (c == ' ' && e->space_runs != 3 && !e->drop_run && avail > 1 && plain(e, span[1])) {
        zqios_stream_skip(e->input, 1);
        e->after_code_end = ' ' == e->code_end;
        return e->last = ' ';
      }
    } else {
      int c = zqios_stream_getc(e->input);
      if (plain(e, c)) {
        e->drop_run = 0;
        e->after_code_end = c == e->code_end;
        return e->last = c;
      }
      // A single space between plain characters is a run of one blank, which
      // the levels deliver as the space itself.
      if (c == ' ' && e->space_runs != 3 && !e->drop_run) {
        int n = zqios_stream_getc(e->input);
        if (plain(e, n)) {
          zqios_stream_ungetc(n, e->input);
          e->after_code_end = ' ' == e->code_end;
          return e->last = ' ';
        }
        // Both go back (two reads leave both pushed-back places empty).
        e->input->unget1 = c;
        e->input->unget2 = n;
      } else if (c >= 0) {
        zqios_stream_ungetc(c, e->input);
      }
    }
  }
  int v = deliver(e);
  if (v == ZQBIN_EOS) v = ZQBIN_END;
  e->after_code_end = v == e->code_end;
  return e->last = v;
}

int zqbin_engine_take_plain(zqbin__s_engine *e, int *out, int max, int *space) {
  assert(e && out);
  if (space) *space = 0;
  if (!e->input || e->mode == 1 || e->mode == 2 || e->last == ZQBIN_END || e->last == ZQBIN_END_LNB ||
      !plain_reading(e))
    return 0;
  int n = 0;
  const unsigned char *span;
  if (const size_t avail = zqios_stream_span(e->input, &span)) {
    // Scanned in place; the character that stops the scan stays unread.
    const int lim = avail < size_t(max) ? int(avail) : max;
    while (n < lim && plain(e, span[n]) && span[n] != e->code_end) {
      out[n] = span[n];
      ++n;
    }
    // The space getc's plain path would give next (after a character taken
    // here no blank run is being dropped).
    if (space && n > 0 && n < lim && span[n] == ' ' && e->space_runs != 3 && size_t(n) + 1 < avail &&
        plain(e, span[n + 1])) {
      zqios_stream_skip(e->input, size_t(n) + 1);
      *space = 1;
      e->drop_run = 0;
      e->after_code_end = ' ' == e->code_end;
      e->last = ' ';
      return n;
    }
    zqios_stream_skip(e->input, size_t(n));
    max = n;  // nothing more is read below
  }
  while (n < max) {
    const int c = zqios_stream_getc(e->input);
    if (!plain(e, c) || c == e->code_end) {
      // Back for getc, which reads it through the levels (or as the end).
      if (c >= 0) zqios_stream_ungetc(c, e->input);
      break;
    }
    out[n++] = c;
  }
  if (n > 0) {
    e->drop_run = 0;
    e->after_code_end = 0;  // the code end is never taken here
    e->last = out[n - 1];
  }
  return n;
}

int zqbin_engine_deactivate(zqbin__s_engine *e) {
  assert(e);
  if (!e->active) {
    zqerr_report_activate(e->report, "biniq", ZQBIN_E_INACTIVE);
    return ZQBIN_E_INACTIVE;
  }
  e->active = 0;
  int rc = e->bad_form_feeds ? ZQBIN_E_FORMFEED : e->bad_tabs ? ZQBIN_E_TAB : 0;
  if (rc) zqerr_report_activate(e->report, "biniq", rc);
  return rc;
}

void zqbin_engine_destroy(zqbin__s_engine *e) {
  assert(e);
  if (e->active) zqbin_engine_deactivate(e);
  e->active = 0;
}

int zqbin_code_in_str(const zqbin__s_engine *e, const char *text, const char *name, int mode) {
  if (!text || !name) return 0;
  const size_t n = strlen(name);
  for (const char *p = text; *p; ++p) {
    if ((unsigned char)*p != e->code_start) continue;
    const char *q = p + 1;
    size_t j = 0;
    while (j < n && q[j] && tolower((unsigned char)q[j]) == tolower((unsigned char)name[j])) ++j;
    unsigned char after = (unsigned char)q[j];
    bool ended = after == 0x1F || after == ' ' || after == '`';
    if (j == n && (ended || mode == 0 || mode == 1)) return 1;
    if (mode == 1 && j >= 1 && after == '~') return 1;
  }
  return 0;
}
