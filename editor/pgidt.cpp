// Deferred text: segments kept aside where they stand and set at the place
// codes of their collection or at print page indicators.
#include "editor/pgidt.h"

#include <cassert>
#include <cstring>
#include <new>
#include <string>

#include "core/zqchi.h"
#include "editor/pgi.h"
#include "editor/pgifmt.h"
#include "editor/pgiwg.h"


namespace {

enum { CT_END = 0, CT_DT_END = 180 };
enum { AUTOPLACE_SIZE = sizeof pgixfs_g.dt_autoplace };

pgiDeferredTextArray *array() {
  pgigh *h = pgixc_g.page ? pgixc_g.page->handle : nullptr;
  return h ? h->deferred_text : nullptr;
}

wxString current_name() {
  const wordata &w = pgixc_g.word;
  return pgiDeferredTextSegment::GetNameFromCode(w.cells, w.has_text ? w.count : 0);
}

// Starts setting dt_current: reading goes there, and comes back to
// (back_offset, back_position) with the current style when the collection
// has been set.
void begin_placement(int64_t back_offset, int64_t back_position, int64_t *next_offset,
                     int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  s.dt_saved_pos = back_offset;
  s.dt_saved_pos_sub = static_cast<int>(back_position);
  s.dt_saved_style = s.style;
  s.dt_saved_style_offset = s.style_offset;
  *next_offset = s.dt_current->dt_offset;
  *next_position = s.dt_current->dt_position;
  s.style = s.dt_current->dt_style;
}

// The names of dt_autoplace, each ended by "~".
std::vector<std::string> autoplace_names() {
  std::vector<std::string> names;
  const char *a = reinterpret_cast<const char *>(pgixfs_g.dt_autoplace);
  std::string cur;
  for (size_t i = 0; i < AUTOPLACE_SIZE && a[i]; ++i) {
    if (a[i] == '~') {
      names.push_back(cur);
      cur.clear();
    } else {
      cur += a[i];
    }
  }
  return names;
}

}  // namespace

// ---- Records ----

wxString pgiDeferredTextSegment::GetNameFromCode(const pgich *cells, int count) {
  wxString s;
  for (int i = 0; i < count; ++i) s += wxUniChar(static_cast<unsigned>(chdiu(static_cast<int>(cells[i].ch))));
  return s.Lower();
}

void pgiDeferredTextSegment::InitScannedData() {
  if (dt_scanned) return;
  zqc_style expansion = dt_style;
  std::unique_ptr<wordata> item(new wordata());
  int64_t off = dt_offset, pos = dt_position;
  for (;;) {
    int64_t next_off = 0, next_pos = 0;
    pgiwgw(off, pos, &next_off, &next_pos, &expansion, false, item.get());
    bool progressed = next_off != off || next_pos != pos;
    off = next_off;
    pos = next_pos;
    if (item->kind == 2 && item->code_type == CT_DT_END) break;
    // A segment without its end code runs to the end of the text.
    if (!progressed || (off < 0 && pos < 0) || item->end_reason == PGIWG_END_TEXT ||
        (item->kind == 2 && item->code_type == CT_END)) {
      off = -1;
      pos = -1;
      break;
    }
  }
  dt_end_offset = off;
  dt_end_position = pos;
  dt_scanned = true;
}

bool pgiDeferredTextSegment::MatchesCollectionNameAndLocation(const wxString &name, int64_t from,
                                                              int64_t to, bool any) {
  if (!name.empty() && name != dt_name) return false;
  if (dt_type == pgiDTStoredAny) return any;
  if (dt_type != pgiDTStored || dt_offset < from) return false;
  InitScannedData();
  return dt_end_offset >= 0 && dt_end_offset <= to;
}

pgiDeferredTextSegment *pgiDeferredTextSegment::GetNextInCollection(int64_t from, int64_t to,
                                                                    bool any) {
  bool after = false;
  for (auto &r : array->records) {
    if (after && r->MatchesCollectionNameAndLocation(dt_name, from, to, any)) return r.get();
    if (r.get() == this) after = true;
  }
  return nullptr;
}

pgiDeferredTextSegment *pgiDeferredTextArray::CreateSegment(
    const wxString &name, pgiDeferredTextSegment::pgiDTType type, int64_t offset, int64_t position) {
  for (auto &r : records)
    if (r->dt_offset == offset && r->dt_position == position) return r.get();
  std::unique_ptr<pgiDeferredTextSegment> r(new (std::nothrow) pgiDeferredTextSegment());
  if (!r) return nullptr;
  r->array = this;
  r->dt_type = type;
  r->dt_name = name;
  r->dt_offset = offset;
  r->dt_position = position;
  r->dt_style = pgixfs_g.style;
  records.push_back(std::move(r));
  return records.back().get();
}

int pgiDeferredTextArray::CountSegments(const wxString &name, int64_t from, int64_t to, bool any) {
  int n = 0;
  for (auto &r : records)
    if (r->MatchesCollectionNameAndLocation(name, from, to, any)) ++n;
  return n;
}

pgiDeferredTextSegment *pgiDeferredTextArray::FindFirst(const wxString &name, int64_t from,
                                                        int64_t to, bool any) {
  for (auto &r : records)
    if (r->MatchesCollectionNameAndLocation(name, from, to, any)) return r.get();
  return nullptr;
}

int64_t pgiDeferredTextArray::FindPreviousPlacement(int64_t offset, const wxString &name) const {
  int64_t found = 0;
  for (auto &r : records) {
    bool placement = r->dt_type == pgiDeferredTextSegment::pgiDTPlaced ||
                     r->dt_type == pgiDeferredTextSegment::pgiDTAutoPlaced;
    if (placement && r->dt_name == name && r->dt_offset < offset) found = r->dt_offset;
  }
  return found;
}

void pgiDeferredTextArray::Invalidate(int64_t offset) {
  // A segment that the edit falls inside goes too: its end must be found again.
  size_t i = 0;
  for (; i < records.size(); ++i) {
    const pgiDeferredTextSegment &r = *records[i];
    if (r.dt_offset >= offset) break;
    if (r.dt_scanned && (r.dt_end_offset < 0 || r.dt_end_offset > offset)) break;
  }
  records.resize(i);
}

bool pgiDeferredTextArray::Holds(const pgiDeferredTextSegment *record) const {
  for (auto &r : records)
    if (r.get() == record) return true;
  return false;
}

// ---- Handle ----

int pgi_keep_deferred_text_init(pgigh *handle) {
  handle->deferred_text = new (std::nothrow) pgiDeferredTextArray(handle);
  return handle->deferred_text != nullptr;
}

void pgi_keep_deferred_text_finish(pgigh *handle) {
  delete handle->deferred_text;
  handle->deferred_text = nullptr;
}

void pgi_keep_deferred_text_invalidate(pgigh *handle, int64_t offset) {
  if (handle && handle->deferred_text) handle->deferred_text->Invalidate(offset);
}

// ---- Codes ----

int pgi_keep_deferred_text_start(int64_t, int64_t, int64_t *next_offset, int64_t *next_position) {
  pgi_assert_main_thread();
  pgiDeferredTextArray *a = array();
  if (!a || pgixfs_g.dt_current) return 0;  // inside a placement the code is text being set
  pgiDeferredTextSegment::pgiDTType type = pgixc_g.word.param_count > 0
                                               ? pgiDeferredTextSegment::pgiDTStoredAny
                                               : pgiDeferredTextSegment::pgiDTStored;
  pgiDeferredTextSegment *seg = a->CreateSegment(current_name(), type, *next_offset, *next_position);
  if (!seg) return 0;
  seg->InitScannedData();
  *next_offset = seg->dt_end_offset;
  *next_position = seg->dt_end_position;
  return 0;
}

int pgi_keep_deferred_text_place(int64_t offset, int64_t position, int64_t *next_offset,
                                 int64_t *next_position) {
  pgi_assert_main_thread();
  pgixfs &s = pgixfs_g;
  wxString name = current_name();
  if (pgixc_g.word.param_count > 0) {
    // Placed automatically from now on: the name moves to the end of the
    // list, once. Only whole names are kept when the list is full.
    std::string entry = std::string(name.utf8_str());
    std::string list;
    for (const std::string &n : autoplace_names())
      if (n != entry) list += n + "~";
    if (list.size() + entry.size() + 1 < AUTOPLACE_SIZE) list += entry + "~";
    std::memset(s.dt_autoplace, 0, AUTOPLACE_SIZE);
    std::memcpy(s.dt_autoplace, list.data(), list.size());
    return 0;
  }
  pgiDeferredTextArray *a = array();
  if (!a || s.dt_current) return 0;
  s.dt_limit = offset;
  int64_t from = a->FindPreviousPlacement(s.dt_limit, name);
  if (a->CountSegments(name, from, s.dt_limit, false) == 0) return 0;
  s.dt_current = a->FindFirst(name, from, s.dt_limit, true);
  s.dt_kind = 2;
  a->CreateSegment(name, pgiDeferredTextSegment::pgiDTPlaced, offset, position);
  begin_placement(*next_offset, *next_position, next_offset, next_position);
  return 0;
}

int pgi_keep_deferred_text_autoplace_at_lea(int64_t offset, int64_t position,
                                            int64_t *next_offset, int64_t *next_position) {
  pgi_assert_main_thread();
  pgixfs &s = pgixfs_g;
  pgiDeferredTextArray *a = array();
  if (!a || s.dt_current || !s.dt_autoplace[0]) return 0;
  s.dt_limit = offset;
  for (const std::string &n : autoplace_names()) {
    wxString name = wxString::FromUTF8(n.c_str());
    int64_t from = a->FindPreviousPlacement(s.dt_limit, name);
    if (a->CountSegments(name, from, s.dt_limit, false) == 0) continue;
    s.dt_kind = 3;
    s.dt_lead_style = s.lead_style;
    s.dt_lead_char = s.lead_char;
    a->CreateSegment(name, pgiDeferredTextSegment::pgiDTAutoPlaced, offset, position);
    s.dt_current = a->FindFirst(name, from, s.dt_limit, true);
    begin_placement(*next_offset, *next_position, next_offset, next_position);
    break;  // one collection per indicator
  }
  return 0;
}

int pgi_keep_deferred_text_end(int64_t, int64_t, int64_t *next_offset, int64_t *next_position) {
  pgi_assert_main_thread();
  pgixfs &s = pgixfs_g;
  pgiDeferredTextArray *a = array();
  if (!a || !s.dt_current) return 0;
  // A page state saved during a placement that runs over a page end may name
  // a segment that an edit has dropped since; the placement then ends here.
  pgiDeferredTextSegment *next = nullptr;
  if (a->Holds(s.dt_current)) {
    int64_t from = a->FindPreviousPlacement(s.dt_limit, s.dt_current->dt_name);
    next = s.dt_current->GetNextInCollection(from, s.dt_limit, true);
  }
  if (next) {
    s.dt_current = next;
    *next_offset = next->dt_offset;
    *next_position = next->dt_position;
    s.style = next->dt_style;
    return 0;
  }
  s.dt_current = nullptr;
  *next_offset = s.dt_saved_pos;
  *next_position = s.dt_saved_pos_sub;
  s.style = s.dt_saved_style;
  s.style_offset = s.dt_saved_style_offset;
  if (s.dt_kind == 3) {
    s.lead_style = static_cast<unsigned char>(s.dt_lead_style);
    s.lead_char = s.dt_lead_char;
    pgifmt_finish_lea(pgixc_g.page);
  }
  return 0;
}
