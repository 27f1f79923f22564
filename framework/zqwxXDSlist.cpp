// String-list helpers of the dialog handlers.
#include "framework/zqwxXD.h"

#include "core/zqslistr.h"
#include "core/zqtxt.h"

#include <cstring>
#include <cwchar>

static bool IsWide(const s_zq_slistr_sl_def *list) { return list->tag[1] == 'W'; }

// An element's data word, whichever kind of list holds it.
static int64_t DataOf(const s_zq_slistr_sl_def *list, const zq_slistr_elt *e) {
  int64_t data = 0;
  if (IsWide(list)) zq_xvtr_swlist_get(list, e, &data);
  else zq_xvtr_slist_get(list, e, &data);
  return data;
}

void *xdGetIndexedSLISTData(s_zq_slistr_sl_def *list, int n) {
  zq_slistr_elt *e = list ? zq_slistr_elt_find_index(list, n) : nullptr;
  if (!e) return nullptr;
  return reinterpret_cast<void *>(static_cast<intptr_t>(DataOf(list, e)));
}

long xdGetIndexedSWLISTData(s_zq_slistr_sl_def *list, int n) {
  zq_slistr_elt *e = list ? zq_slistr_elt_find_index(list, n) : nullptr;
  if (!e) return 0;
  return static_cast<long>(DataOf(list, e));
}

int xdSlistFindMatch(s_zq_slistr_sl_def *list, const char *text, int caseSensitive) {
  if (!list || IsWide(list)) return -1;
  if (!text) text = "";
  int n = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e), n++) {
    const char *s = zq_xvtr_slist_get(list, e, nullptr);
    if ((caseSensitive ? strcmp(s, text) : strcic(s, text)) == 0) return n;
  }
  return -1;
}

int xdSlistFindMatchW(s_zq_slistr_sl_def *list, const wchar_t *text, int caseSensitive) {
  if (!list || !IsWide(list)) return -1;
  if (!text) text = L"";
  int n = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e), n++) {
    const wchar_t *s = zq_xvtr_swlist_get(list, e, nullptr);
    if ((caseSensitive ? wcscmp(s, text) : wcscasecmp(s, text)) == 0) return n;
  }
  return -1;
}

int xdSlistFindMatchData(s_zq_slistr_sl_def *list, long data) {
  if (!list) return -1;
  int n = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e), n++) {
    if (DataOf(list, e) == data) return n;
  }
  return -1;
}

int xdSlistRemIndex(s_zq_slistr_sl_def *list, int n) {
  zq_slistr_elt *e = list ? zq_slistr_elt_find_index(list, n) : nullptr;
  if (!e) return 0;
  return zq_xvtr_slist_rem(list, e);
}

int xdSlistRemMatch(s_zq_slistr_sl_def *list, const char *text, int caseSensitive) {
  int n = xdSlistFindMatch(list, text, caseSensitive);
  return n < 0 ? 0 : xdSlistRemIndex(list, n);
}

int xdSlistRemMatchW(s_zq_slistr_sl_def *list, const wchar_t *text, int caseSensitive) {
  int n = xdSlistFindMatchW(list, text, caseSensitive);
  return n < 0 ? 0 : xdSlistRemIndex(list, n);
}
