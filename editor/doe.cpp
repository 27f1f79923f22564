// The editor model's record: creation with its formatter handle, the two
// views, locating the cursor and the geometry of the formatted view.
#include "editor/doe.h"

#include <cstdlib>
#include <cstring>

#include "core/zqebw.h"
#include "editor/doe_int.h"
#include "editor/doecm.h"
#include "editor/doepg.h"
#include "editor/pgh.h"
#include "editor/pgift.h"
#include "editor/pgitab.h"

doe__page_loop doe_page_loop = {pgifmt, pgifhd, pgitab_span};

int doe_byte(const doeh *m, int64_t offset) { return doe__byte(m->ebw, offset); }

namespace {
thread_local doe__ReadAhead *tReadAhead = nullptr;
}  // namespace

doe__ReadAhead::doe__ReadAhead(const ebwh *h) : handle_(h), outer_(tReadAhead) { tReadAhead = this; }

doe__ReadAhead::~doe__ReadAhead() { tReadAhead = outer_; }

int doe__ReadAhead::Refill(ebwh *h, int64_t off) {
  if (off < h->window_start || off >= ebwgel(h)) return 0;
  if (off >= h->file_offset && off < h->file_offset + h->buffered) return h->start[off - h->file_offset];
  if (off < start_ || off >= start_ + length_) {
    const int64_t left = ebwgel(h) - off;
    const int n = left < kPiece ? static_cast<int>(left) : kPiece;
    length_ = 0;
    // A piece that does not read whole is read a byte at a time, as
    // without a reading ahead.
    if (ebwget(h, off, bytes_, static_cast<size_t>(n)) != 0) return doe__byte(h, off);
    start_ = off;
    length_ = n;
  }
  return bytes_[off - start_];
}

int doenxc(void *data, int64_t offset, int64_t *next) {
  ebwh *h = static_cast<ebwh *>(data);
  doe__ReadAhead *ahead = tReadAhead && tReadAhead->handle() == h ? tReadAhead : nullptr;
  int b = ahead ? ahead->Byte(h, offset) : doe__byte(h, offset);
  if (b == 0) {
    *next = -1;
    return 32;
  }
  if (doe__lead(b)) {
    int t = ahead ? ahead->Byte(h, offset + 1) : doe__byte(h, offset + 1);
    if (t == 0) {
      *next = -1;
      return 32;
    }
    *next = offset + 2;
    return b * 256 + t;
  }
  *next = offset + 1;
  return b;
}

int doepvc(void *data, int64_t offset, int64_t *start) {
  ebwh *h = static_cast<ebwh *>(data);
  int64_t p = offset - 1;
  if (p >= h->window_start && doe__lead(doe__byte(h, p))) p--;  // offset was inside a character
  if (p < h->window_start) {
    *start = -1;
    return 32;
  }
  int b = doe__byte(h, p);
  if (p - 1 >= h->window_start && doe__lead(doe__byte(h, p - 1))) {
    *start = p - 1;
    return doe__byte(h, p - 1) * 256 + b;
  }
  *start = p;
  return b;
}

static int64_t GetLength(void *data) { return ebwgel(static_cast<ebwh *>(data)); }

doeh *doedci(int, int codes_width, int, int, int, int, int, int, zqerr__s_report *report,
             ebwh *ebw, int64_t start_offset, int rows_per_page, int cells_per_line,
             int start_in_codes, pgi__style_lookup_fn style_lookup, void *doc,
             pgi__option_string_fn option_string, pgi__table_lookup_fn table_lookup,
             const char *hyphen_table, int kind, int interpoint) {
  if (codes_width > DOE_MAX_CODES_WIDTH) return nullptr;
  doeh *m = static_cast<doeh *>(std::calloc(1, sizeof(doeh)));
  if (!m) return nullptr;
  m->rowsPerPage = rows_per_page;
  m->cellsPerLine = cells_per_line;
  m->ebw = ebw;
  m->codesLineWidth = codes_width;
  m->startOffset = start_offset;
  m->cursor.offset = start_offset;
  m->view = start_in_codes ? DOE_VIEW_CODES : DOE_VIEW_FORMATTED;
  pghtab *hyph = nullptr;
  if (!doePagesCreate(m) || !doeCodesCreate(m) ||
      !(hyph = pghini(report, hyphen_table)) ||
      !(m->formatter = pgigin(doenxc, ebw, style_lookup, doc, option_string, table_lookup, hyph,
                              1))) {
    pghfin(hyph);
    doeCodesDelete(m);
    doePagesDelete(m);
    std::free(m);
    return nullptr;
  }
  pgigh *f = m->formatter;
  pgigin_set_cpsic(f);
  pgigis(f);
  pgigeo(f, GetLength);
  // A missing format table leaves the defaults: not a reason to refuse the document.
  if (kind == 0) {
    pgirft(report, f, "amerpb.fct");
    f->print_kind = 0;
  } else if (kind == 1) {
    pgirft(report, f, "amerpr.fct");
    f->print_kind = 1;
  }
  f->double_sided = kind == 0 && interpoint ? 1 : 0;
  return m;
}

void doedcf(doeh *m) {
  if (!m) return;
  doeCodesDelete(m);
  doePagesDelete(m);
  if (m->formatter) pghfin(pgigfi(m->formatter));
  std::free(m->modelText.text);
  std::free(m);
}

int doemls(int, int, int) { return DOE_MARK_SLOTS; }

void doeSetApplicationErrorHandler(doeh *m, doe__error_fn handler, void *data) {
  m->errorHandler = handler;
  m->errorData = data;
}

void doeReportError(doeh *m, const char *message) {
  if (m->errorHandler) m->errorHandler(m, m->errorData, message);
}

// ---- Locating and views ----

int doe_locate_cursor_mode(doeh *m, int view) {
  int ok = 0;
  int64_t end = ebwgel(m->ebw);
  if (view == DOE_VIEW_CODES) {
    if (m->cursor.offset == end && end == m->startOffset) {
      m->cursor.page = m->cursor.row = m->cursor.column = 0;
      ok = 1;
    } else if (m->cursor.offset == end) {
      const s__doeCodesLine *l = doeCodesGetLineAtOffset(m, end);
      if (l) {
        m->cursor.page = 0;
        m->cursor.row = static_cast<int>(l->row);
        m->cursor.column = l->model_length;
        ok = 1;
      }
    } else {
      ok = doeLocateCodeCursor(m, m->cursor.offset) == 0;
    }
  } else if (view == DOE_VIEW_FORMATTED) {
    s__doeLocator loc = m->cursor;
    if (doeLocateFilePositionInFormattedView(m, m->cursor.offset, &loc)) {
      loc.offset = m->cursor.offset;
      m->cursor = loc;
      ok = 1;
    }
  }
  if (ok) ebwmca(m->ebw, m->cursor.offset);
  return ok;
}

int doe_locate_cursor(doeh *m) { return doe_locate_cursor_mode(m, m->view); }

int doeUpdateToLoc(doeh *m, int64_t offset) {
  m->cursor.offset = offset;
  return doe_locate_cursor(m);
}

int doeGotoBegOfDoc(doeh *m) { return doeUpdateToLoc(m, m->startOffset); }
int doeGotoEndOfDoc(doeh *m) { return doeUpdateToLoc(m, ebwgel(m->ebw)); }

void doe_view_codes(doeh *m) {
  if (m->view == DOE_VIEW_CODES) return;
  m->view = DOE_VIEW_CODES;
  doeInvalidateAll(m);
  doe_locate_cursor(m);
  m->goalColumn = 0;
}

void doe_view_formatted(doeh *m) {
  if (m->view == DOE_VIEW_FORMATTED) return;
  m->view = DOE_VIEW_FORMATTED;
  // A position no page shows (inside hidden text) moves on to one that is shown.
  while (!doe_locate_cursor(m))
    if (!doe_move(m, DOE_RIGHT)) break;
  m->goalColumn = 0;
}

void doeInvalidatePGIInfo(doeh *m, int64_t offset) {
  doePagesInvalidateAtOffset(m, offset);
  doeCodesInvalidateAtOffset(m, offset);
}

void doeInvalidateAll(doeh *m) {
  doeInvalidatePGIInfo(m, m->startOffset);
  doePagesGetInitialStatus(m);
}

void doeSuspendPGI(doeh *m) { m->suspended = 1; }
void doeResumePGI(doeh *m) { m->suspended = 0; }

int doeResizePages(doeh *m, int rows, int cells, int interpoint) {
  int sided = interpoint && m->formatter->print_kind == 0 ? 1 : 0;
  if (rows == m->rowsPerPage && cells == m->cellsPerLine && m->formatter->double_sided == sided)
    return 0;
  doeInvalidatePGIInfo(m, 0);
  doePagesDeleteAll(m);
  m->formatter->double_sided = sided;
  m->rowsPerPage = rows;
  m->cellsPerLine = cells;
  return 1;
}

int doeChangeHyphenTable(doeh *m, zqerr__s_report *report, const char *name) {
  doeInvalidatePGIInfo(m, m->startOffset);
  pghfin(m->formatter->hyph_table);
  m->formatter->hyph_table = pghini(report, name);
  return m->formatter->hyph_table != nullptr;
}

int64_t doeGetDocumentRowsMode(doeh *m, int view, int separators, int *estimated) {
  if (estimated) *estimated = 0;
  if (view == DOE_VIEW_CODES) return doeCodesGetDocumentRows(m, estimated);
  if (view == DOE_VIEW_FORMATTED) return doePageGetDocumentRows(m, separators, estimated);
  return 0;
}

int64_t doeGetDocumentRows(doeh *m, int separators, int *estimated) {
  return doeGetDocumentRowsMode(m, m->view, separators, estimated);
}

int64_t doeAbsoluteRowPgiFmt(doeh *m, int page, int row) {
  return static_cast<int64_t>(page) * m->rowsPerPage + row;
}

int64_t doellf(const doeh *m) { return ebwgel(m->ebw) - m->startOffset; }
