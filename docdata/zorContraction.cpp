// The contraction level of a document.
#include "docdata/zorContraction.h"

#include <wx/string.h>

#include <cstring>
#include <strings.h>

#include "base/zorVemsi.h"
#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxVemsi.h"

namespace {

// The codes "initial" may carry that set a grade, longest first so that
// "g1.5l" is never taken for "g1" and a leftover.
const char *const kGradeCodes[] = {"g1.5l", "g1.5u", "g1.5", "g1l", "g1u", "g2l", "g2u", "g1", "g2",
                                   "vrn~inf"};

wxString FromVemsi(const char *codes) { return codes ? wxString(codes, *zorGetVemsi()) : wxString(); }

// Removes every code whose whole text is one of the grade codes.
wxString WithoutGrades(wxString codes) {
  for (const char *name : kGradeCodes) {
    wxString code = wxString("\x1C") + name + "\x1F";
    codes.Replace(code, "");
  }
  return codes;
}

// The style's pair in the record, or -1.
int PairOf(const zorWindSpecsBase *d, const char *name) {
  if (!d->m_StyleNames) return -1;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e;
       e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
    int64_t pair = 0;
    if (strcasecmp(zq_xvtr_slist_get(d->m_StyleNames, e, &pair), name) == 0)
      return pair >= 0 && 2 * pair + 1 < zq_xvtr_slist_count(d->m_StyleCodes) ? static_cast<int>(pair) : -1;
  }
  return -1;
}

// Replaces the start codes of pair: the new element goes in before the old
// one is freed, so that a failure leaves the style as it was.
bool ReplaceStart(zorWindSpecsBase *d, int pair, const char *start) {
  zq_slistr_elt *old = zq_slistr_elt_find_index(d->m_StyleCodes, 2 * pair);
  if (!old || !zq_xvtr_slist_add_before(d->m_StyleCodes, old, start, 0)) return false;
  zq_xvtr_slist_rem(d->m_StyleCodes, old);
  return true;
}

}  // namespace

bool zorSetContractionLevel(zorWindSpecsBase *d, GRADE grade, char, char variant) {
  const char *code = grade == ZOR_GRADE_1 ? "g1" : grade == ZOR_GRADE_1_5 ? "g1.5" : grade == ZOR_GRADE_2 ? "g2" : nullptr;
  if (!d || (!code && grade != ZOR_GRADE_NONE)) return false;
  int pair = PairOf(d, "initial");
  const char *start = pair >= 0 ? zq_xvtr_slist_get_elt(d->m_StyleCodes, 2 * pair, nullptr) : "";
  wxString codes = WithoutGrades(FromVemsi(start).Lower());
  if (code) codes << "\x1C" << code << (variant ? "l" : "u") << "\x1F";
  wxCharBuffer out = codes.mb_str(*zorGetVemsi());
  if (!out.data()) return false;
  if (pair >= 0) return ReplaceStart(d, pair, out.data());
  return d->AddStyle("initial", out.data(), "", 0) != 0;
}
