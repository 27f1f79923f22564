// The line edit buffer, built on the edit buffer: the window, slides and
// write-back are the edit buffer's; this file adds page form and the line
// and page bookkeeping.
//
// Page form is established for the whole window when the buffer is made:
// the edit buffer then never reads text that is not in page form, which
// keeps the bookkeeping free of text that changes under it as it slides.
#include "core/zqebm.h"

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqmem.h"

#include <cassert>
#include <cstring>

ebm__s_state ebm__state = {nullptr, {}};

namespace {

constexpr unsigned char LF = 10, FF = 12;

ebwh *W() {
  assert(ebm__state.current && "no line edit buffer is current");
  return ebm__state.current->edit_buffer;
}

ebm__s_counters &C() { return ebm__state.counters; }

int64_t End() { return ebwgel(W()); }

// Scans [from, to) of the text, calling f(byte, position) until it returns false.
template <class F>
void Scan(int64_t from, int64_t to, F f) {
  unsigned char piece[512];
  for (int64_t p = from; p < to;) {
    int64_t n = to - p < 512 ? to - p : 512;
    if (ebwget(W(), p, piece, static_cast<size_t>(n))) return;
    for (int64_t i = 0; i < n; i++)
      if (!f(piece[i], p + i)) return;
    p += n;
  }
}

// Backwards over [from, to), from to - 1 down.
template <class F>
void ScanBack(int64_t from, int64_t to, F f) {
  unsigned char piece[512];
  for (int64_t p = to; p > from;) {
    int64_t n = p - from < 512 ? p - from : 512;
    if (ebwget(W(), p - n, piece, static_cast<size_t>(n))) return;
    for (int64_t i = n - 1; i >= 0; i--)
      if (!f(piece[i], p - n + i)) return;
    p -= n;
  }
}

int64_t LineLengthFrom(int64_t start) {
  int64_t n = 0;
  Scan(start, End(), [&](unsigned char c, int64_t) {
    if (c == LF || c == FF) return false;
    n++;
    return true;
  });
  return n;
}

int64_t PageLengthFrom(int64_t start) {
  int64_t lines = 0;
  Scan(start, End(), [&](unsigned char c, int64_t) {
    if (c == FF) return false;
    if (c == LF) lines++;
    return true;
  });
  return lines;
}

// The first position after the last LF or FF before p (after the last FF
// only, with pages), or 0.
int64_t StartBefore(int64_t p, bool pages) {
  int64_t at = 0;
  ScanBack(0, p, [&](unsigned char c, int64_t q) {
    if (c == FF || (!pages && c == LF)) {
      at = q + 1;
      return false;
    }
    return true;
  });
  return at;
}

// Counts the bytes of [from, to) into the counters and moves the cursor to
// to. The lengths are counted afresh when a line or page was left.
void Advance(int64_t to) {
  ebm__s_counters &c = C();
  int64_t from = ebwgl(W());
  bool new_line = false;
  int64_t page_start = -1;
  Scan(from, to, [&](unsigned char b, int64_t q) {
    if (b == FF) {
      c.line++, c.page++, c.line_in_page = 0, c.column = 0;
      new_line = true;
      page_start = q + 1;
    } else if (b == LF) {
      c.line++, c.line_in_page++, c.column = 0;
      new_line = true;
    } else {
      c.column++;
    }
    return true;
  });
  ebwmca(W(), to);
  if (page_start >= 0) c.page_length = PageLengthFrom(page_start);
  if (new_line) c.line_length = LineLengthFrom(to - c.column);
}

// Counts everything from the text's start to p afresh and moves there.
void CountTo(int64_t p) {
  ebwgfb(W());
  C() = ebm__s_counters{};
  C().page_length = PageLengthFrom(0);
  C().line_length = LineLengthFrom(0);
  Advance(p);
}

ebm__s_mark *Marks() { return ebm__state.current->marks; }
int MarkCount() { return ebm__state.current->mark_count; }

// Brings the whole window into page form (see the header).
int PageForm(unsigned char boundary) {
  ebwh *w = W();
  ebwgfb(w);
  int prev = -1;
  while (ebwgl(w) < ebwgel(w)) {
    int c = ebwmcn(w);
    if (c == boundary) {
      ebwdis(w, 1, " ");
      c = ' ';
    }
    if (c == FF && prev != -1 && prev != LF && prev != FF) {
      ebwic(w, LF);
      ebwmcr(w);
    }
    prev = c;
    ebwmcr(w);
  }
  if (prev == LF) ebwic(w, FF);
  else if (prev != FF) ebwis(w, "\n\f");
  ebwgfb(w);
  return ebwerr(w);
}

}  // namespace

ebmh *ebmini(edch *pf, int64_t length, unsigned char *buffer, int size, unsigned char boundary,
             ebm__s_mark *marks, int mark_count, int reserved, int min_slide) {
  if (size > EBM_MAX_SIZE || mark_count < 0 || (mark_count > 0 && !marks)) return nullptr;
  ebmh *r = static_cast<ebmh *>(dalloc(sizeof(ebmh)));
  if (!r) return nullptr;
  std::memset(r, 0, sizeof *r);
  r->edit_buffer = ebwini(pf, length, 0, length, buffer, size, boundary, nullptr, 0, reserved, min_slide);
  if (!r->edit_buffer) {
    dalfree(r, sizeof *r);
    return nullptr;
  }
  r->marks = marks;
  r->mark_count = mark_count;
  if (mark_count > 0) std::memset(marks, 0, sizeof(ebm__s_mark) * static_cast<size_t>(mark_count));
  ebmh *previous = ebm__state.current;
  if (previous) previous->saved = ebm__state.counters;
  ebm__state.current = r;
  if (PageForm(boundary) != 0) {
    ebwfin(r->edit_buffer, 0);
    dalfree(r, sizeof *r);
    ebm__state.current = previous;
    if (previous) ebm__state.counters = previous->saved;
    return nullptr;
  }
  CountTo(0);
  return r;
}

int ebexe() {
  int rc = ebwelm(W());
  int rc2 = edcepy(W()->paged_file);
  return rc ? rc : rc2;
}

int64_t ebmfin() {
  ebmh *r = ebm__state.current;
  if (!r) return 0;
  int rc = ebexe();
  int64_t total = ebwfin(r->edit_buffer, 0);
  dalfree(r, sizeof *r);
  ebm__state.current = nullptr;
  ebm__state.counters = ebm__s_counters{};
  return rc ? rc : total;
}

void ebmnow(ebmh *record) {
  if (ebm__state.current) ebm__state.current->saved = ebm__state.counters;
  ebm__state.current = record;
  ebm__state.counters = record ? record->saved : ebm__s_counters{};
}

const ebm__s_counters *ebmcnt() { return &ebm__state.counters; }

int ebmmcn() { return ebwmcn(W()); }
int ebmcr() { return ebwmcr(W()); }
int ebmcl() { return ebwmcl(W()); }
void ebic(int byte) { ebwic(W(), byte); }
void ebdc() { ebwdc(W()); }

int ebmmcr() {
  ebwh *w = W();
  if (ebwgl(w) >= ebwgel(w)) return w->boundary;
  Advance(ebwgl(w) + 1);
  return ebwmcn(w);
}

int ebmmcl() {
  ebwh *w = W();
  int64_t p = ebwgl(w);
  if (p <= 0) return w->boundary;
  int c = ebwmcl(w);
  p--;
  ebm__s_counters &k = C();
  if (c == FF || c == LF) {
    k.line--;
    if (c == FF) {
      k.page--;
      int64_t page_start = StartBefore(p, true);
      int64_t lines = 0;
      Scan(page_start, p, [&](unsigned char b, int64_t) {
        lines += b == LF;
        return true;
      });
      k.line_in_page = lines;
      k.page_length = lines;
    } else {
      k.line_in_page--;
    }
    k.column = p - StartBefore(p, false);
    k.line_length = k.column;  // the byte just reached ends the line
  } else {
    k.column--;
  }
  return c;
}

void ebmgfb() { CountTo(0); }
void ebmgfe() { Advance(End()); }

void ebmgal(int64_t line) {
  CountTo(0);
  if (line <= 0) return;
  int64_t seen = 0, target = -1;
  Scan(0, End(), [&](unsigned char b, int64_t q) {
    if (b == LF || b == FF) seen++;
    if (seen == line) {
      target = q + 1;
      return false;
    }
    return true;
  });
  Advance(target < 0 ? End() : target);
}

void ebmglp(const unsigned char *pointer) {
  ebwh *w = W();
  if (pointer < w->start || pointer > w->text_end) return;
  int64_t p = w->file_offset + (pointer - w->start);
  if (p >= ebwgl(w)) Advance(p);
  else CountTo(p);
}

void ebmglb() {
  ebwh *w = W();
  ebwmca(w, ebwgl(w) - C().column);
  C().column = 0;
}

void ebmgle() {
  int64_t p = ebwgl(W());
  int64_t n = 0;
  Scan(p, End(), [&](unsigned char b, int64_t) {
    if (b == LF || b == FF) return false;
    n++;
    return true;
  });
  Advance(p + n);
}

void ebmic(int byte) {
  ebwh *w = W();
  int64_t p = ebwgl(w);
  int64_t before = ebwgel(w);
  ebwic(w, byte);
  if (ebwgel(w) != before + 1) return;  // not inserted (a paged-file failure)
  ebm__s_counters &k = C();
  unsigned char b = static_cast<unsigned char>(byte);
  for (int i = 0; i < MarkCount(); i++) {
    ebm__s_mark &m = Marks()[i];
    if (m.position == 0 || m.position - 1 < p) continue;
    m.position++;  // a mark at the cursor follows its byte
    if (b == LF || b == FF) {
      if (m.line == k.line) m.column -= k.column;
      m.line++;
    } else if (m.line == k.line) {
      m.column++;
    }
  }
  if (b == LF) {
    k.page_length++;
    k.line_length = k.column;
  } else if (b == FF) {
    k.page_length = k.line_in_page;
    k.line_length = k.column;
  } else {
    k.line_length++;
  }
}

void ebmdc() {
  ebwh *w = W();
  int64_t p = ebwgl(w);
  if (p >= ebwgel(w)) return;
  int c = ebwmcn(w);
  int64_t before = ebwgel(w);
  ebwdc(w);
  if (ebwgel(w) != before - 1) return;
  ebm__s_counters &k = C();
  for (int i = 0; i < MarkCount(); i++) {
    ebm__s_mark &m = Marks()[i];
    if (m.position == 0 || m.position - 1 <= p) continue;
    m.position--;
    if (c == LF || c == FF) {
      if (m.line == k.line + 1) m.column += k.column;
      m.line--;
    } else if (m.line == k.line) {
      m.column--;
    }
  }
  if (c == LF || c == FF) {
    if (c == LF) k.page_length--;
    else k.page_length = PageLengthFrom(StartBefore(p, true));
    k.line_length = LineLengthFrom(p - k.column);
  } else {
    k.line_length--;
  }
}

void ebmis(const char *text) {
  if (!text) return;
  // Each byte goes in at the cursor, which stays on it: the text is built
  // from its end so that it reads in order, with the cursor on its first byte.
  for (size_t i = std::strlen(text); i > 0; i--) ebmic(static_cast<unsigned char>(text[i - 1]));
}

void ebmds(int64_t n) {
  for (int64_t i = 0; i < n; i++) ebmdc();
}

int ebmdm() {
  for (int i = 0; i < MarkCount(); i++) {
    ebm__s_mark &m = Marks()[i];
    if (m.position == 0) {
      m = {ebwgl(W()) + 1, C().line, C().column};
      return i;
    }
  }
  return -1;
}

int ebmmm(int i) {
  if (i < 0 || i >= MarkCount() || Marks()[i].position == 0) return -1;
  Marks()[i] = {ebwgl(W()) + 1, C().line, C().column};
  return i;
}

void ebmfm(int i) {
  if (i >= 0 && i < MarkCount()) Marks()[i] = {0, 0, 0};
}

void ebmgm(int i) {
  if (i < 0 || i >= MarkCount() || Marks()[i].position == 0) return;
  int64_t p = Marks()[i].position - 1;
  if (p < 0 || p > End()) return;
  if (p >= ebwgl(W())) Advance(p);
  else CountTo(p);
}

int64_t ebmrcr(char *buffer, int64_t size) {
  int64_t p = ebwgl(W()), n = 0;
  Scan(p, End(), [&](unsigned char b, int64_t) {
    if (b == LF || b == FF) return false;
    if (buffer && n < size - 1) buffer[n] = static_cast<char>(b);
    n++;
    return true;
  });
  if (buffer && size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
  int64_t to = p + n < End() ? p + n + 1 : End();
  Advance(to);
  return n;
}

int ebmwef(FILE *file) { return ebwwef(W(), file, 0); }
int ebmrrr() { return ebwrrr(W()); }
int ebmrrl() { return ebwrrl(W()); }
