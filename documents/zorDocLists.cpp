// The open and recent document lists.
#include "documents/zorDocLists.h"

#include "core/zqmem.h"
#include "core/zqslistr.h"

s_zq_slistr_sl_def *open_doc_list = nullptr;
s_zq_slistr_sl_def *rec_doc_list = nullptr;

static s_zq_slistr_sl_def *NewList(bool wide) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return wide ? zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8) : zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | 8);
}

bool zorInitializeDocumentLists() {
  zorDestroyDocumentLists();
  rec_doc_list = NewList(false);
  open_doc_list = NewList(true);
  return rec_doc_list && open_doc_list;
}

void zorDestroyDocumentLists() {
  if (open_doc_list) zq_xvtr_swlist_destroy(open_doc_list);
  if (rec_doc_list) zq_xvtr_slist_destroy(rec_doc_list);
  open_doc_list = rec_doc_list = nullptr;
}
