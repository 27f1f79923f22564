// Styles as the translator sees them, and the style lists a translation
// takes over.
#include "docdata/zorTranslateStyles.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/zqebw.h"
#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/pgi.h"
#include "docdata/zorToc.h"

namespace {

const char kTocMarker[] = "TOC:marker.";

// False only where two first bytes cannot match without regard to case: two
// ASCII bytes match only as themselves or as the two cases of a letter
// (tolower changes nothing else of ASCII); other bytes ask the locale.
inline bool MayMatchIgnoringCase(unsigned char a, unsigned char b) {
  if (a == b) return true;
  if ((a | b) < 0x80) return (a ^ b) == 0x20 && (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
  return tolower(a) == tolower(b);
}

// A style found by its name, as the name was asked for.
struct Remembered {
  const s_zq_slistr_sl_def *names = nullptr;
  uint64_t names_generation = 0;
  char name[48] = "";
  zq_slistr_elt *element = nullptr;   // in names
  const s_zq_slistr_sl_def *codes = nullptr;
  uint64_t codes_generation = 0;
  int64_t pair = -1;
  zq_slistr_elt *start = nullptr;     // the pair's start code in codes
};
thread_local Remembered tRemembered[16];

size_t Slot(const char *name) {
  size_t h = 5381;
  for (const char *p = name; *p; ++p) h = h * 33 + static_cast<unsigned char>(*p);
  return h % 16;
}

}  // namespace

zqc_style lookup_style_name(const char *document, const char *name, int kind, char **found) {
  zqc_style answer{nullptr, nullptr, nullptr, nullptr};
  if (found) *found = nullptr;
  const auto *d = reinterpret_cast<const zorWindSpecsBase *>(document);
  if (!d || !name) return answer;
  // The translation asks for a style at every style code, mostly for the
  // same few: what a name found is kept, per thread, while neither list
  // changes its elements.
  const size_t length = strlen(name);
  Remembered *slot = length < sizeof Remembered::name ? &tRemembered[Slot(name)] : nullptr;
  zq_slistr_elt *e = nullptr;
  if (slot && slot->names == d->m_StyleNames && slot->names_generation == zq_xvtr_slist_generation(d->m_StyleNames) &&
      strcmp(slot->name, name) == 0 && strcasecmp(zq_xvtr_slist_get(d->m_StyleNames, slot->element, nullptr), name) == 0) {
    e = slot->element;
  } else {
    // The first letter passes over most names before the whole compare.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    for (e = d->m_StyleNames ? zq_xvtr_slist_get_first(d->m_StyleNames) : nullptr; e;
         e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
      const char *style = zq_xvtr_slist_get(d->m_StyleNames, e, nullptr);
      if (MayMatchIgnoringCase(static_cast<unsigned char>(style[0]), first) && strcasecmp(style, name) == 0) break;
    }
    if (e && slot) {
      *slot = Remembered{};
      slot->names = d->m_StyleNames;
      slot->names_generation = zq_xvtr_slist_generation(d->m_StyleNames);
      memcpy(slot->name, name, length + 1);
      slot->element = e;
    }
  }
  if (e) {
    int64_t pair = 0;
    char *style = zq_xvtr_slist_get(d->m_StyleNames, e, &pair);
    answer.name = style;
    if (found) *found = style;
    if (pair >= 0 && pair <= 0x3FFFFFFF) {
      int i = static_cast<int>(2 * pair);
      zq_slistr_elt *start;
      if (slot && slot->element == e && slot->codes == d->m_StyleCodes && slot->pair == pair &&
          slot->codes_generation == zq_xvtr_slist_generation(d->m_StyleCodes)) {
        start = slot->start;
      } else {
        start = zq_slistr_elt_find_index(d->m_StyleCodes, i);
        if (slot && slot->element == e) {
          slot->codes = d->m_StyleCodes;
          slot->codes_generation = zq_xvtr_slist_generation(d->m_StyleCodes);
          slot->pair = pair;
          slot->start = start;
        }
      }
      zq_slistr_elt *end = start ? zq_xvtr_slist_get_next(d->m_StyleCodes, start) : nullptr;
      for (zq_slistr_elt *c : {start, end}) {
        if (!c) continue;
        int64_t count = 0;
        zq_xvtr_slist_get(d->m_StyleCodes, c, &count);
        zq_xvtr_slist_elt_data_set(d->m_StyleCodes, c, count + 1);   // kept where the list has room
      }
      answer.start = start ? zq_xvtr_slist_get(d->m_StyleCodes, start, nullptr) : nullptr;
      answer.end = end ? zq_xvtr_slist_get(d->m_StyleCodes, end, nullptr) : nullptr;
    }
    answer.selected = kind == 0 ? answer.start : kind == 1 ? answer.end : nullptr;
    return answer;
  }
  // The contents markers need no style of their own: the lookup reports
  // where it passed them.
  if (strcasecmp(name, kTocMarker) == 0) {
    static char contents[] = "contents.";
    if (found) *found = contents;
    // The formatter tells where its code ends; other callers stand on it.
    long at = d->m_EditBuffer ? static_cast<long>(ebwgl(d->m_EditBuffer)) : 0;
    const auto *w = dynamic_cast<const zorWindSpecs *>(d);
    if (w && w->m_Editor && w->m_Editor->formatter && w->m_Editor->formatter->style_code_end >= 0)
      at = static_cast<long>(w->m_Editor->formatter->style_code_end);
    toc_marker_set(kind, at);
  }
  return answer;
}

s_zq_slistr_sl_def *slist_copy(const s_zq_slistr_sl_def *list) {
  if (!list) return nullptr;
  auto *copy = static_cast<s_zq_slistr_sl_def *>(std::malloc(sizeof(s_zq_slistr_sl_def)));
  if (!copy) return nullptr;
  zq_xvtr_slist_init(copy, ZQ_SLIST_OWNED | (list->flags & ZQ_SLIST_DATA_MASK));
  if (!zq_xvtr_slist_clone(copy, list)) {
    zq_xvtr_slist_destroy(copy);
    return nullptr;
  }
  return copy;
}

int zorCopyStyles(zorWindSpecs *d, zorWindSpecs *source) {
  if (!d || !source) return ERRSTR_COPY_STYLES_FAILED;
  // Both copies are made before either list is replaced, so that a failure
  // leaves the document with the styles it had.
  s_zq_slistr_sl_def *names = source->m_StyleNames ? slist_copy(source->m_StyleNames) : nullptr;
  s_zq_slistr_sl_def *codes = source->m_StyleCodes ? slist_copy(source->m_StyleCodes) : nullptr;
  if ((source->m_StyleNames && !names) || (source->m_StyleCodes && !codes)) {
    if (names) zq_xvtr_slist_destroy(names);
    if (codes) zq_xvtr_slist_destroy(codes);
    return ERRSTR_COPY_STYLES_FAILED;
  }
  if (d->m_StyleNames) zq_xvtr_slist_destroy(d->m_StyleNames);
  if (d->m_StyleCodes) zq_xvtr_slist_destroy(d->m_StyleCodes);
  d->m_StyleNames = names;
  d->m_StyleCodes = codes;
  d->m_HasCompInline = source->m_HasCompInline;
  return 0;
}
