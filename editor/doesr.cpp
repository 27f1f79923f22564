// Search with wildcard items, marks, the whole-document passes that collect
// from the formatter (contents, page map, print page labels) and the
// character-set conversions between the document and the user.
#include <cstdlib>
#include <cstring>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "editor/doe.h"
#include "editor/doe_int.h"
#include "editor/doepg.h"

// ---- Search ----

static const char kWild = 27;

int doeInitSearchSegments(DOE_SEARCH_SEGMENTS *s, const char *find) {
  int64_t items = 0;
  unsigned acc = 0;
  for (int i = 0, k = 0; find && find[i]; ++i) {
    if (chdsdi(static_cast<unsigned char>(find[i]), k, &acc)) {
      k++;
      continue;
    }
    k = 0;
    if (acc == static_cast<unsigned>(kWild)) items++;
  }
  s->count = 2 * items + 1;
  s->segments = static_cast<doeSearchSegment *>(
      std::calloc(static_cast<size_t>(s->count), sizeof(doeSearchSegment)));
  if (!s->segments) s->count = 0;
  return s->segments != nullptr;
}

void doeFreeSearchSegments(DOE_SEARCH_SEGMENTS *s) {
  std::free(s->segments);
  s->segments = nullptr;
  s->count = 0;
}

// The character at *t (assisted hyphens passed over when skipping); false at the end.
static bool ReadText(doeh *m, int64_t *t, bool skip, unsigned *c, int64_t *next) {
  for (;;) {
    if (*t < 0 || *t >= ebwgel(m->ebw)) return false;
    *c = static_cast<unsigned>(doenxc(m->ebw, *t, next));
    if (*next < 0) *next = ebwgel(m->ebw);
    if (!(skip && *c == 0x1D)) return true;
    *t = *next;
  }
}

// Matches find at p, filling the segments.
static bool MatchAt(doeh *m, const char *find, bool match_case, bool skip, int64_t p,
                    DOE_SEARCH_SEGMENTS *segs) {
  int64_t t = p, k = 0;
  auto seg = [&](int64_t i) -> doeSearchSegment & {
    static doeSearchSegment dummy;
    return segs && i < segs->count ? segs->segments[i] : dummy;
  };
  seg(0).start = seg(0).end = p;
  const unsigned char *f = reinterpret_cast<const unsigned char *>(find);
  while (*f) {
    unsigned pc = 0;
    int idx = 0;
    while (chdsdi(*f, idx, &pc) && f[1]) f++, idx++;
    f++;
    if (pc == static_cast<unsigned>(kWild) && *f) {
      unsigned item = chupc(*f);
      seg(k + 1).start = t;
      unsigned c;
      int64_t next;
      while (ReadText(m, &t, skip, &c, &next) && chupc(c) != item) t = next;
      seg(k + 1).end = t;
      k += 2;
      seg(k).start = seg(k).end = t;
      continue;  // the item's character is the next literal piece
    }
    unsigned c;
    int64_t next;
    if (!ReadText(m, &t, skip, &c, &next)) return false;
    if (!match_case) c = chupc(c);
    if (c != pc) return false;
    t = next;
    seg(k).end = t;
  }
  return !doeCodeParity(m, m->cursor.offset, p);
}

int doeFindText(doeh *m, const char *find, int match_case, int skip, int64_t stop,
                DOE_SEARCH_SEGMENTS *segs) {
  int64_t p = m->cursor.offset;
  if (p < 0 || !find || !*find) return 0;
  bool back = stop != -1 && stop < p;
  if (!back && p == stop) return 0;
  int64_t end = ebwgel(m->ebw);
  while (p >= m->startOffset && (back || p != stop)) {
    if (MatchAt(m, find, match_case, skip, p, segs)) {
      doeUpdateToLoc(m, p);
      return 1;
    }
    if (p == stop) return 0;
    if (back) {
      if (p <= m->startOffset) return 0;
      p--;
      if (p > m->startOffset && doe__lead(doe_byte(m, p - 1))) p--;
    } else {
      if (p >= end) return 0;
      unsigned c;
      int64_t next, t = p;
      if (!ReadText(m, &t, skip != 0, &c, &next)) return 0;
      p = next;
    }
  }
  return 0;
}

void doeDropMark(doeh *m, doeMark *mark, int view) {
  s__doeLocator saved = m->cursor;
  doe_locate_cursor_mode(m, view);
  doeMarkPlace place{m->cursor.offset, m->cursor.page,
                     view == DOE_VIEW_FORMATTED
                         ? static_cast<int>(doeAbsoluteRowPgiFmt(m, m->cursor.page, m->cursor.row))
                         : m->cursor.row,
                     m->cursor.column};
  mark->start = mark->end = place;
  m->cursor = saved;
}

// ---- Whole-document passes ----

// Formats the whole document again with collection attached.
static void FormatAllWith(doeh *m) {
  doeInvalidatePGIInfo(m, m->startOffset);
  doePagesGetPageAtEnd(m);
}

// The state the formatter left after the document's last page.
static const pgixfs *FinalState(doeh *m) {
  doePageArray *a = m->pages;
  if (a->pageCount() < 0 || static_cast<uint64_t>(a->pageCount()) >= a->count()) return nullptr;
  return &a->item(static_cast<uint64_t>(a->pageCount()))->page->state;
}

int doe_tableOfcontents(doeh *m, pgitoc_entry **entries) {
  *entries = nullptr;
  // The page loop counts entries only while a collection is attached: the
  // first pass attaches one with no room, to learn how many there are.
  pgitoc toc = {nullptr, 0};
  pgi_set_toc_par(m->formatter, &toc);
  FormatAllWith(m);
  pgi_set_toc_par(m->formatter, nullptr);
  const pgixfs *s = FinalState(m);
  int n = s ? s->toc_index : 0;
  if (n <= 0) return 0;
  pgitoc_entry *e = static_cast<pgitoc_entry *>(std::calloc(static_cast<size_t>(n), sizeof *e));
  if (!e) return -1;
  toc = {e, n};
  pgi_set_toc_par(m->formatter, &toc);
  FormatAllWith(m);
  pgi_set_toc_par(m->formatter, nullptr);
  *entries = e;
  return n;
}

static void PutChar(unsigned c, zqios__s_stream *out) {
  char b;
  for (int i = 0;; ++i) {
    int more = chdids(c, i, &b);
    zqios_stream_putc(static_cast<unsigned char>(b), out);
    if (!more) break;
  }
}

// The entry's text with its codes, less those a contents line must not carry.
static void WriteEntryText(doeh *m, const pgitoc_entry &e, int join, zqios__s_stream *out) {
  bool written = false;
  for (int64_t p = e.start; p < e.end;) {
    int b = doe_byte(m, p);
    if (b == 0x1C) {
      char code[100];
      int n = 0;
      int64_t q = p + 1;
      while (q < e.end && n < 99 && (code[n] = static_cast<char>(doe_byte(m, q))) != 0x1F)
        n++, q++;
      if (n <= 98 && q < e.end) {  // a whole code of at most 98 characters
        code[n] = 0;
        bool last = q == e.end - 1;
        p = q + 1;
        if (last || !std::strcmp(code, "vss") || !std::strcmp(code, "vse") ||
            (!written && !std::strcmp(code, "sk1")))
          continue;
        if (join && (!std::strcmp(code, "<") || !std::strcmp(code, "l"))) {
          zqios_stream_putc(' ', out);
        } else {
          zqios_stream_putc(0x1C, out);
          zqios_stream_puts(code, out);
          zqios_stream_putc(0x1F, out);
        }
        written = true;
        continue;
      }
      // Too long for a code: the rest is written as text.
      for (; p < e.end; ++p) zqios_stream_putc(doe_byte(m, p), out);
      return;
    }
    int64_t next;
    unsigned c = static_cast<unsigned>(doenxc(m->ebw, p, &next));
    PutChar(c, out);
    written = true;
    p = next < 0 ? e.end : next;
  }
}

int doe_tocgen(doeh *m, int max_level, int join, const uint32_t *t1, const uint32_t *t,
               zqios__s_stream *out, int *highest) {
  pgitoc_entry *entries;
  int n = doe_tableOfcontents(m, &entries);
  *highest = 0;
  if (n <= 0) return 0;
  int result = 0;
  for (int i = 0; i < n; ++i) {
    const pgitoc_entry &e = entries[i];
    if (max_level && e.level > max_level) continue;
    if (e.level > *highest) *highest = e.level;
    const uint32_t *tp = e.level == 1 && t1 && *t1 ? t1 : t;
    for (; tp && *tp; ++tp) {
      if (*tp != 27 || !tp[1]) {
        PutChar(*tp, out);
        continue;
      }
      switch (*++tp) {
        case 'i':
          for (int k = e.page_len - 1; k >= 0; --k) zqios_stream_putc(e.page_text[k], out);
          break;
        case 'm':
        case 'n':
          zqios_stream_printf(out, "hl%d", *tp == 'm' ? e.level - 1 : e.level);
          break;
        case 'r':
          for (int k = 0; k < e.pnum_len && k < PGI_PNUM_MAX && e.pnum[k]; ++k)
            PutChar(e.pnum[k], out);
          result = e.pnum_len == 0;
          break;
        case 't':
          WriteEntryText(m, e, join, out);
          break;
        default:
          break;
      }
    }
  }
  std::free(entries);
  return result;
}

int doe_create_internal_page_map(doeh *m, PGI_INT_PAGE_MAP **map) {
  *map = nullptr;
  pgih *last = doePagesGetPageAtEnd(m);
  if (!last) return 0;
  int n = last->state.page_index + 1;
  PGI_INT_PAGE_MAP *e =
      static_cast<PGI_INT_PAGE_MAP *>(std::calloc(static_cast<size_t>(n) + 1, sizeof *e));
  if (!e) return -1;
  pgi_set_int_page_map(m->formatter, e, n);
  FormatAllWith(m);
  pgi_set_int_page_map(m->formatter, nullptr, 0);
  *map = e;
  return n;
}

void doe_destroy_internal_page_map(PGI_INT_PAGE_MAP **map) {
  std::free(*map);
  *map = nullptr;
}

namespace {
struct RefSearch {
  uint32_t wanted[DOE_REF_LABEL + 1];  // Quoricode, 0-terminated
  int64_t found;                       // offset recorded, -1 none
};
}  // namespace

int doeRefPageCallback(void *data, int, int) {
  RefSearch *s = static_cast<RefSearch *>(data);
  if (s->found >= 0) return 0;
  const pgixfs &st = pgixfs_g;
  int len = st.pnum_len < DOE_REF_LABEL ? st.pnum_len : DOE_REF_LABEL;
  for (int i = 0; i <= len; ++i) {
    uint32_t a = i < len ? st.pnum_text[i] : 0;
    if (a != s->wanted[i]) return 0;
  }
  s->found = pgixc_g.pos;  // the word that completed the indicator's line start
  return 0;
}

static void RefSearchInit(RefSearch *s, const uint32_t *label) {
  std::memset(s, 0, sizeof *s);
  s->found = -1;
  for (int i = 0; i < DOE_REF_LABEL && label[i]; ++i)
    s->wanted[i] = static_cast<uint32_t>(chudi(static_cast<int>(label[i])));
}

int doeGotoRefPage(doeh *m, const uint32_t *label) {
  RefSearch s;
  RefSearchInit(&s, label);
  pgi_set_ref_page_fcn(m->formatter, doeRefPageCallback, &s);
  doeInvalidateAll(m);
  for (int64_t n = 0; s.found < 0 && doePagesGetPageByNumber(m, n); ++n) {
  }
  pgi_set_ref_page_fcn(m->formatter, nullptr, nullptr);
  if (s.found > 0) return doeUpdateToLoc(m, s.found), 1;
  doe_locate_cursor(m);
  return 0;
}

void zqios_stream_insert_chics(const uint32_t *chars, int n, zqios__s_stream *stream) {
  for (int i = 0; i < n && chars[i]; ++i) PutChar(chars[i], stream);
}

// ---- Conversions ----

static void Split(unsigned c, unsigned *o1, unsigned *o2) {
  char b[2] = {0, 0};
  int more = chdids(c, 0, &b[0]);
  if (more) chdids(c, 1, &b[1]);
  *o1 = static_cast<unsigned char>(b[0]);
  *o2 = more ? static_cast<unsigned char>(b[1]) : 0;
}

void doeUnicodeToVemsi(unsigned u, unsigned *o1, unsigned *o2) {
  Split(static_cast<unsigned>(chudi(static_cast<int>(u))), o1, o2);
}
void doeMacRomanToVemsi(int b, unsigned *o1, unsigned *o2) {
  Split(static_cast<unsigned>(chmrdi(b)), o1, o2);
}
void doeWinAnsiToVemsi(int b, unsigned *o1, unsigned *o2) {
  Split(static_cast<unsigned>(chwadi(b)), o1, o2);
}

// Bytes of one character set into vemsi bytes; codes pass as they are with pass_codes.
static void ToVemsi(char *out, const char *in, int size, int pass, int drop, int (*conv)(int)) {
  if (size <= 0) return;
  int w = 0, open = -1;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(in); *p && w < size - 1;
       ++p) {
    if (pass && (*p == 0x1C || *p == 0x1F)) {
      open = *p == 0x1C ? w : -1;
      out[w++] = static_cast<char>(*p);
      continue;
    }
    unsigned o1, o2;
    Split(static_cast<unsigned>(conv(*p)), &o1, &o2);
    if (w + (o2 ? 2 : 1) > size - 1) break;
    out[w++] = static_cast<char>(o1);
    if (o2) out[w++] = static_cast<char>(o2);
  }
  out[w] = 0;
  if (pass && drop && open >= 0) out[open] = 0;
}

void doeMacRomanToVemsiM(char *out, const char *in, int size, int pass, int drop) {
  ToVemsi(out, in, size, pass, drop, chmrdi);
}
void doeWinAnsiToVemsiM(char *out, const char *in, int size, int pass, int drop) {
  ToVemsi(out, in, size, pass, drop, chwadi);
}

// vemsi text into a character set, each character as its full form.
static void FromVemsiM(char *out, const char *in, int size, int pass, int drop,
                       int (*conv)(int, int, char *)) {
  if (size <= 0) return;
  int w = 0, open = -1;
  unsigned acc = 0;
  int k = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(in); *p; ++p) {
    if (pass && !k && (*p == 0x1C || *p == 0x1F)) {
      if (w >= size - 1) break;
      open = *p == 0x1C ? w : -1;
      out[w++] = static_cast<char>(*p);
      continue;
    }
    if (chdsdi(*p, k, &acc)) {
      k++;
      continue;
    }
    k = 0;
    char piece[32];
    int n = 0;
    for (int i = 0; n < 31; ++i) {
      int more = conv(static_cast<int>(acc), i, &piece[n++]);
      if (!more) break;
    }
    if (w + n > size - 1) break;
    std::memcpy(out + w, piece, static_cast<size_t>(n));
    w += n;
  }
  out[w] = 0;
  if (pass && drop && open >= 0) out[open] = 0;
}

void doeVemsiToMacRomanM(char *out, const char *in, int size, int pass, int drop) {
  FromVemsiM(out, in, size, pass, drop, chdimrm);
}
void doeVemsiToWinAnsiM(char *out, const char *in, int size, int pass, int drop) {
  FromVemsiM(out, in, size, pass, drop, chdiwam);
}

static void FromVemsiS(char *out, const char *in, int size, int (*conv)(int, char *)) {
  if (size <= 0) return;
  int w = 0, k = 0;
  unsigned acc = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(in); *p && w < size - 1;
       ++p) {
    if (chdsdi(*p, k, &acc)) {
      k++;
      continue;
    }
    k = 0;
    conv(static_cast<int>(acc), &out[w++]);
  }
  out[w] = 0;
}

void doeVemsiToMacRomanS(char *out, const char *in, int size) {
  FromVemsiS(out, in, size, chdimrs);
}
void doeVemsiToWinAnsiS(char *out, const char *in, int size) {
  FromVemsiS(out, in, size, chdiwas);
}

static void FromQuoricodeS(char *out, const uint32_t *in, int in_count, int n,
                           int (*conv)(int, char *)) {
  int w = 0;
  for (int i = 0; i < n && i < in_count - 1 && in[i]; ++i) conv(static_cast<int>(in[i]), &out[w++]);
  out[w] = 0;
}

void doeQuoricodeToMacRomanS(char *out, const uint32_t *in, int in_count, int n) {
  FromQuoricodeS(out, in, in_count, n, chdimrs);
}
void doeQuoricodeToWinAnsiS(char *out, const uint32_t *in, int in_count, int n) {
  FromQuoricodeS(out, in, in_count, n, chdiwas);
}
void doeQuoricodeToUnicode(uint32_t *out, const uint32_t *in, int in_count, int n) {
  int w = 0;
  for (int i = 0; i < n && i < in_count - 1 && in[i]; ++i)
    out[w++] = static_cast<uint32_t>(chdiu(static_cast<int>(in[i])));
  out[w] = 0;
}
