// Major format contexts while pages are formatted: a context start switches
// the page type (the running title of the pages it covers), measures how deep
// its level codes go and sets up the indentation hierarchy for its lines.
#include <cstring>

#include "core/zqchi.h"
#include "core/zqtxt.h"
#include "editor/pgi.h"
#include "editor/pgifmt.h"
#include "editor/pgimfc.h"
#include "editor/pgiwg.h"

namespace {

enum { CT_END = 0, CT_LEVEL = 150, CT_CONTEXT_END = 178 };
enum { LEVEL_MAX = 256 };

const wxString strNoPageType;

class pgiMfcInstance {
 public:
  pgiMfcInstance(pgigh *handle, const wxString &name, int64_t offset, int64_t subposition)
      : start_offset(offset), start_subposition(subposition), name(name.Lower()), handle(handle) {
    pgiMfcDocStyle *style = pgiMfcDocStyle::Find(handle);
    context = style ? style->FindContext(this->name) : nullptr;
  }

  // The context name the current code carries: its text argument as
  // Unicode, in lower case.
  static wxString GetNameFromCode(const pgich *cells, int count) {
    wxString s;
    for (int i = 0; i < count; ++i) s += wxUniChar(static_cast<unsigned>(chdiu(static_cast<int>(cells[i].ch))));
    return s.Lower();
  }

  const wxString &GetPageTypeName() const {
    return context ? context->page_type_name : strNoPageType;
  }

  // Reads ahead from the start code to the context's end (or the end of the
  // text) for the deepest level code; returns the code type that ended it.
  int InitScannedData() {
    deepest = 1;
    scan_offset = start_offset;
    scan_subposition = start_subposition;
    zqc_style expansion = pgixfs_g.style;
    wordata *item = new wordata();
    int ended = CT_END;
    bool first = true;
    for (;;) {
      int64_t next_offset = 0, next_position = 0;
      pgiwgw(scan_offset, scan_subposition, &next_offset, &next_position, &expansion, false, item);
      bool progressed = next_offset != scan_offset || next_position != scan_subposition;
      scan_offset = next_offset;
      scan_subposition = next_position;
      if (item->kind == 2 && !first) {
        if (item->code_type == CT_END || item->code_type == CT_CONTEXT_END) {
          ended = item->code_type;
          break;
        }
        if (item->code_type == CT_LEVEL && item->present[0]) {
          int level = item->params[0];
          if (level < 1) level = 1;
          if (level > LEVEL_MAX) level = LEVEL_MAX;
          if (level > deepest) deepest = level;
        }
      }
      first = false;
      // A text without its end code ends the look-ahead at the end of the text.
      if (!progressed || (scan_offset < 0 && scan_subposition < 0) ||
          item->end_reason == PGIWG_END_TEXT)
        break;
    }
    delete item;
    scanned = true;
    return ended;
  }

  int64_t start_offset;        // the start code's offset (0 for an end code)
  int64_t start_subposition;   // its position in an expansion string, -1 none
  wxString name;               // lower-cased
  pgiMfcContext *context = nullptr;  // from the document style, or null
  pgigh *handle;
  bool scanned = false;
  int deepest = 1;             // deepest level met inside the context
  int64_t scan_offset = 0, scan_subposition = 0;  // where the look-ahead got to
};

int hierarchy(int first, int runover, int right, int first_step, int level_limit) {
  const pgixfs &s = pgixfs_g;
  return pgifmt_initialize_hierarchy(first, runover, right, first_step, 0, 0, level_limit, -1, -1,
                                     -1, 0, s.para_indent_cur, s.para_blank_cur,
                                     s.para_relative_cur);
}

wxString current_code_name() {
  const wordata &w = pgixc_g.word;
  return pgiMfcInstance::GetNameFromCode(w.cells, w.has_text ? w.count : 0);
}

pgigh *current_handle() { return pgixc_g.page ? pgixc_g.page->handle : nullptr; }

// The page-type name as the running title: the locale's bytes, at most 32,
// never ending inside a character.
void set_title(char *title, const wxString &name) {
  wxCharBuffer bytes = name.mb_str(wxConvLibc);
  if (!bytes.data() || (!bytes.data()[0] && !name.empty())) bytes = name.utf8_str();
  const char *b = bytes.data();
  size_t n = std::strlen(b);
  if (n > 32) {
    n = 32;
    while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;  // keep whole UTF-8 characters
  }
  std::memcpy(title, b, n);
  title[n] = 0;
}

}  // namespace

int pgi_major_format_context_start(int64_t offset, int64_t subposition) {
  pgi_assert_main_thread();
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgiMfcInstance instance(current_handle(), current_code_name(), offset, subposition);
  const wxString &page_type = instance.GetPageTypeName();
  if (!page_type.empty()) {
    char title[sizeof s.title_string];
    set_title(title, page_type);
    if (std::strcmp(title, s.title_string) != 0) {
      if (s.title_string[0] && s.title_string_pages <= 0) return 2;  // the next page starts the new type
      if (x.page_started && !s.title_string[0]) {
        // The page began without a running title and takes this one: it is
        // formatted again from its top with the type already current there,
        // so the new pass meets this code with its own type and goes on.
        std::memcpy(s.title_string, title, sizeof title);
        if (x.page) std::memcpy(x.page->state.title_string, title, sizeof title);
        return 4;
      }
    }
    // A page's running title is the type current when its top is placed:
    // a type that starts inside an open context after that heads the pages
    // begun from here on, without another pass, and its end gives the outer
    // type back.
    int depth = s.title_string_pages;
    if (depth >= 1 && depth <= PGI_TITLE_NEST)
      std::memcpy(s.title_outer[depth - 1], s.title_string, sizeof s.title_string);
    std::memcpy(s.title_string, title, sizeof title);
    if (s.title_string_pages < 127) ++s.title_string_pages;
  }
  if (s.mfc_open < 127) ++s.mfc_open;
  instance.InitScannedData();
  x.min_end = instance.scan_offset;

  int L = instance.deepest;
  if (instance.name == "contents") return hierarchy(1, 2 * L + 1, 6, 2, 6);
  if (instance.name == "exercisenemeth") return hierarchy(1, 2 * (L < 2 ? L : 2) + 1, 0, 2, 2);
  return hierarchy(1, 2 * L + 1, 0, 2, 6);
}

int pgi_major_format_context_end() {
  pgi_assert_main_thread();
  pgixfs &s = pgixfs_g;
  pgiMfcInstance instance(current_handle(), current_code_name(), 0, 0);
  if (!instance.GetPageTypeName().empty() && s.title_string_pages > 0) {
    --s.title_string_pages;
    int depth = s.title_string_pages;
    if (depth >= 1 && depth <= PGI_TITLE_NEST)
      std::memcpy(s.title_string, s.title_outer[depth - 1], sizeof s.title_string);
  }
  if (s.mfc_open > 0) --s.mfc_open;
  return pgifmt_initialize_hierarchy(1, 1, 0, 0, 0, 0, -1, -1, -1, -1, 0, s.para_indent_cur,
                                     s.para_blank_cur, s.para_relative_cur);
}

int pgi_major_format_context_active() { return pgixfs_g.mfc_open > 0; }
