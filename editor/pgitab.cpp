// The page loop's entry points into the format helpers kept in a handle's
// helper list. A failure inside a helper never passes this boundary.
#include "editor/pgitab.h"

#include <climits>

#include "editor/pgirp.h"
#include "editor/zqwxFormatHelper.h"
#include "editor/zqwxTableFormatter.h"

namespace {

bool holds(const zqwxFormatHelper *h, int64_t offset) {
  if (offset < h->start_offset) return false;
  // Still being stored: only its start is known.
  if (h->end_offset <= 0) return offset == h->start_offset;
  return offset < h->end_offset;
}

}  // namespace

void pgitab_free(pgigh *handle) {
  if (!handle || !handle->helper_list) return;
  delete handle->helper_list;  // owns its helpers
  handle->helper_list = nullptr;
}

int pgitab_start(pgigh *handle, int64_t offset, int option_set, const char *letters,
                 zqwxFormatHelper **helper) {
  *helper = nullptr;
  if (!handle) return 1;
  if (!handle->helper_list) {
    handle->helper_list = new (std::nothrow) zqwxFormatHelperList;
    if (!handle->helper_list) return 1;
    handle->helper_list->DeleteContents(true);
  }
  for (zqwxFormatHelperList::compatibility_iterator n = handle->helper_list->GetFirst(); n; n = n->GetNext()) {
    zqwxFormatHelper *h = n->GetData();
    if (h->start_offset != offset) continue;
    if (h->tainted) return 1;
    *helper = h;
    return 0;
  }
  zqwxTableFormatter *t = nullptr;
  try {
    t = new zqwxTableFormatter(offset, option_set, letters);
    handle->helper_list->Append(t);
  } catch (const std::exception &) {
    delete t;
    return 1;
  }
  *helper = t;
  return 0;
}

int pgitab_tainted(zqwxFormatHelper *helper) { return helper && helper->tainted ? 1 : 0; }

int pgitab_put_page(zqwxFormatHelper *helper) { return helper ? helper->putPage() : 2; }

int pgitab_store(zqwxFormatHelper *helper, const wordata *item) {
  if (!helper || !item) return 0;
  int64_t offset = item->start_offset;
  if (item->kind == 1 && item->count > 0 && item->offsets[0] >= 0) offset = item->offsets[0];
  try {
    return helper->store(item, offset, item->next_offset) ? 1 : 0;
  } catch (const std::exception &e) {
    helper->Taint(L"store failed");
    return 0;
  }
}

void pgitab_range(zqwxFormatHelper *helper, int64_t *start, int64_t *end) {
  *start = helper ? helper->start_offset : 0;
  *end = helper ? helper->end_offset : 0;
}

zqwxFormatHelper *pgitab_find(pgigh *handle, int64_t offset, int tables_only) {
  if (!handle || !handle->helper_list) return nullptr;
  for (zqwxFormatHelperList::compatibility_iterator n = handle->helper_list->GetFirst(); n; n = n->GetNext()) {
    zqwxFormatHelper *h = n->GetData();
    if (holds(h, offset) && (!tables_only || h->isTable())) return h;
  }
  return nullptr;
}

unsigned pgitab_delete(pgigh *handle, int64_t offset, int64_t *min_start, int after) {
  unsigned lowest = UINT_MAX;
  if (!handle || !handle->helper_list) return lowest;
  zqwxFormatHelperList::compatibility_iterator n = handle->helper_list->GetFirst();
  while (n) {
    zqwxFormatHelperList::compatibility_iterator next = n->GetNext();
    zqwxFormatHelper *h = n->GetData();
    bool drop = h->start_offset == offset || (after && (h->end_offset <= 0 || h->end_offset > offset));
    if (drop) {
      if (min_start && h->start_offset < *min_start) *min_start = h->start_offset;
      pgiiqs(handle, 1);
      if (static_cast<unsigned>(h->first_page_index) < lowest) lowest = static_cast<unsigned>(h->first_page_index);
      if (pgixfs_g.table_carry == h) pgixfs_g.table_carry = nullptr;
      handle->helper_list->DeleteNode(n);  // deletes the helper
    }
    n = next;
  }
  return lowest;
}

int pgitab_span(pgigh *handle, int64_t offset, int64_t *start, int64_t *end, int *first_page,
                int *page_count) {
  zqwxFormatHelper *h = pgitab_find(handle, offset, 0);
  if (!h || h->tainted) return 0;
  *start = h->start_offset;
  *end = h->end_offset;
  *first_page = h->first_page_index;
  *page_count = h->page_count;
  return 1;
}
