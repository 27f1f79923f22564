// The open and recent document lists.
#include "docdata/zorDocLists.h"

#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorWindSpecs.h"

#include <wx/filename.h>
#include <wx/window.h>

#include <cstdio>
#include <cstring>

s_zq_slistr_sl_def *open_doc_list = nullptr;
s_zq_slistr_sl_def *rec_doc_list = nullptr;
zorRecentDoc rec_doc_structs[ZOR_RECENT_DOCS];
zorRecentDoc *rec_docs_first = nullptr;
zorRecentDoc *rec_docs_first_free = nullptr;
int rec_doc_count = 0;

static s_zq_slistr_sl_def *NewList(bool wide) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return wide ? zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8) : zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | 8);
}

bool zorInitializeDocumentLists() {
  zorDestroyDocumentLists();
  rec_docs_first = nullptr;
  rec_doc_count = 0;
  set_rest_rd_array();
  rec_doc_list = NewList(false);
  open_doc_list = NewList(true);
  return rec_doc_list && open_doc_list;
}

void zorDestroyDocumentLists() {
  if (open_doc_list) zq_xvtr_swlist_destroy(open_doc_list);
  if (rec_doc_list) zq_xvtr_slist_destroy(rec_doc_list);
  open_doc_list = rec_doc_list = nullptr;
}

wxString zorDocListPath(const FILE_SPEC *file) {
  if (!file || !file->name[0]) return wxString();
  wchar_t path[ZOR_FULLNAME_SIZE];
  return wxString(fullname_from_fs(path, file, ZOR_FULLNAME_SIZE));
}

static bool SameFile(const FILE_SPEC *a, const FILE_SPEC *b) {
  wxString pa = zorDocListPath(a), pb = zorDocListPath(b);
  if (pa.empty() || pb.empty()) return false;
  wxFileName fa(pa), fb(pb);
  fa.Normalize(wxPATH_NORM_ABSOLUTE | wxPATH_NORM_DOTS);
  fb.Normalize(wxPATH_NORM_ABSOLUTE | wxPATH_NORM_DOTS);
  return fa.GetFullPath() == fb.GetFullPath();
}

// ---- Open documents ----

void update_list_opendocs() {
  if (!open_doc_list) return;
  zq_xvtr_slist_elt_list_free(open_doc_list);
  for (zorWindSpecs *d = open_docs_first; d; d = d->m_NextDocument) {
    // The title the frame shows (none yet while the frame is being made).
    wxString title = d->m_MainWindow ? d->m_MainWindow->GetLabel() : wxString();
    zq_xvtr_swlist_add_at_elt(open_doc_list, nullptr, title.wc_str(), reinterpret_cast<int64_t>(d));
  }
}

void add_doc_to_doclist(zorWindSpecs *document) {
  zorWindSpecs *last = open_docs_first;
  while (last && last->m_NextDocument) last = last->m_NextDocument;
  document->m_PreviousDocument = last;
  document->m_NextDocument = nullptr;
  if (last) last->m_NextDocument = document;
  else open_docs_first = document;
  update_list_opendocs();
}

void rem_doc_from_doclist(zorWindSpecs *document) {
  document->RemoveFromDocList();
  update_list_opendocs();
}

int check_open_docs(const FILE_SPEC *file, const zorWindSpecs *except) {
  update_list_opendocs();
  for (zorWindSpecs *d = open_docs_first; d; d = d->m_NextDocument)
    if (d != except && d->m_NativeOpen && SameFile(&d->m_FileSpec, file)) return 1;
  return 0;
}

// ---- Recent files ----

void set_rest_rd_array() {
  rec_docs_first_free = rec_doc_count < ZOR_RECENT_DOCS ? &rec_doc_structs[rec_doc_count] : nullptr;
  for (int i = rec_doc_count; i < ZOR_RECENT_DOCS; i++)
    rec_doc_structs[i].next = i + 1 < ZOR_RECENT_DOCS ? &rec_doc_structs[i + 1] : nullptr;
}

int check_recent_docs(const FILE_SPEC *file) {
  for (zorRecentDoc *e = rec_docs_first; e; e = e->next)
    if (SameFile(&e->file, file)) return 1;
  return 0;
}

void add_recent_doc(zorWindSpecs *document) {
  if (!document || !document->m_NativeOpen) return;
  wxString path = zorDocListPath(&document->m_FileSpec);
  if (path.empty()) return;
  FILE *f = fopen(path.fn_str(), "rb");
  if (!f) return;   // gone since: nothing to offer
  fclose(f);
  zorRecentDoc *entry;
  if (!rec_docs_first) {
    set_rest_rd_array();
    entry = rec_docs_first_free ? rec_docs_first_free : &rec_doc_structs[0];
    rec_docs_first_free = entry->next;
  } else if (rec_doc_count >= ZOR_RECENT_DOCS || !rec_docs_first_free) {
    // Full: the oldest entry makes room.
    zorRecentDoc *before = nullptr;
    entry = rec_docs_first;
    while (entry->next) {
      before = entry;
      entry = entry->next;
    }
    if (before) before->next = nullptr;
    else rec_docs_first = nullptr;
  } else {
    entry = rec_docs_first_free;
    rec_docs_first_free = entry->next;
  }
  entry->file = document->m_FileSpec;
  entry->next = rec_docs_first;
  rec_docs_first = entry;
  rec_doc_count = rec_doc_count + 1 < ZOR_RECENT_DOCS ? rec_doc_count + 1 : ZOR_RECENT_DOCS;
}

void rem_recent_doc(const FILE_SPEC *file) {
  bool again = true;
  while (again) {
    again = false;
    zorRecentDoc *before = nullptr;
    for (zorRecentDoc *e = rec_docs_first; e; before = e, e = e->next) {
      if (!SameFile(&e->file, file)) continue;
      if (before) before->next = e->next;
      else rec_docs_first = e->next;
      e->next = rec_docs_first_free;
      rec_docs_first_free = e;
      rec_doc_count--;
      again = true;   // start from the head again: every duplicate goes
      break;
    }
  }
}

void add_fs_to_swlist(s_zq_slistr_sl_def *list) {
  if (!list) return;
  zq_xvtr_slist_elt_list_free(list);
  for (zorRecentDoc *e = rec_docs_first; e; e = e->next) {
    wxCharBuffer name = wxString(e->file.name).utf8_str();
    zq_xvtr_slist_add_at_elt(list, nullptr, name.data() ? name.data() : "", reinterpret_cast<int64_t>(e));
  }
}
