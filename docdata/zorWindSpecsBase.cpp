// The document data: reading through a reader, codes in the text, the style
// lists and the translation-table names.
#include "docdata/zorWindSpecs.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/zqslistr.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorWindSpecs_int.h"
#include "docdata/zorReaderBase.h"

int zorWindSpecsBase::Setup(const wchar_t *name, long *file_size, zorReaderBase &reader) {
  if ((reader.Open(name) & 0xFF) == 0) return ERRSTR_TEMPLATE_OPEN_FAILED;
  int rc = reader.ReadHeader(this, 0);
  if (rc) return rc;
  m_CaretFromMarker = false;
  rc = reader.CopyContent(m_PagedFile);
  if (rc) return rc;
  rc = reader.ReadStyles(this);
  if (rc) return rc;
  if (file_size) *file_size = reader.GetFileSize();
  return 0;
}

long zorWindSpecsBase::FindCode(const char *name, char exact_only, int start, int end) {
  ebwh *h = m_EditBuffer;
  if (!h || !name) return -1;
  size_t n = std::strlen(name);
  if (n > ZOR_CODE_NAME_MAX) return -1;
  std::string pattern = "\x1C";
  pattern += name;
  int64_t length = ebwgel(h);
  int64_t limit = (end < 0 || end > length ? length : end) - 1;
  int64_t saved = ebwgl(h);
  long found = -1;
  int64_t from = start < 0 ? 0 : start;
  while (from <= limit && ebwfsr(h, pattern.c_str(), 1, from, limit) == 1) {
    int64_t at = ebwgl(h);
    int64_t after = at + static_cast<int64_t>(pattern.size());
    unsigned char c = 0;
    if (after < length && ebwget(h, after, &c, 1) == 0) {
      if (c == 0x1F || (!exact_only && (c == '~' || std::isdigit(c)))) {
        found = static_cast<long>(at);
        break;
      }
    }
    from = at + 1;
  }
  ebwmca(h, saved);
  return found;
}

// Each list is made on first use, owned by the list code: names with a
// data word (the pair number), codes with a data word for the lookup count.
static s_zq_slistr_sl_def *new_list(int data_size) {
  auto *l = static_cast<s_zq_slistr_sl_def *>(std::malloc(sizeof(s_zq_slistr_sl_def)));
  return l ? zq_xvtr_slist_init(l, ZQ_SLIST_OWNED | data_size) : nullptr;
}

int zorWindSpecsBase::AddStyle(const char *name, const char *start_codes, const char *end_codes,
                               int flags) {
  if (!name) return 0;
  if (!(flags & ZOR_ADDSTYLE_DUPLICATE) && StyleExists(name)) return 0;
  if (!m_StyleNames && !(m_StyleNames = new_list(8))) return 0;
  if (!m_StyleCodes && !(m_StyleCodes = new_list(8))) return 0;
  int pair = zq_xvtr_slist_count(m_StyleNames);
  // Codes first, so that a failure at any step takes back what was added
  // and the two lists never disagree.
  if (!zq_xvtr_slist_add_at_elt(m_StyleCodes, nullptr, start_codes ? start_codes : "", 0))
    return 0;
  if (!zq_xvtr_slist_add_at_elt(m_StyleCodes, nullptr, end_codes ? end_codes : "", 0)) {
    zq_xvtr_slist_rem(m_StyleCodes, zq_xvtr_slist_last(m_StyleCodes));
    return 0;
  }
  if (!zq_xvtr_slist_add_sorted(m_StyleNames, name, pair, 0, 0)) {
    zq_xvtr_slist_rem(m_StyleCodes, zq_xvtr_slist_last(m_StyleCodes));
    zq_xvtr_slist_rem(m_StyleCodes, zq_xvtr_slist_last(m_StyleCodes));
    return 0;
  }
  return 1;
}

bool zorWindSpecsBase::StyleExists(const char *name) const {
  if (!name || !m_StyleNames) return false;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(m_StyleNames); e;
       e = zq_xvtr_slist_get_next(m_StyleNames, e))
    if (strcasecmp(zq_xvtr_slist_get(m_StyleNames, e, nullptr), name) == 0) return true;
  return false;
}

// Start codes (which 0) or end codes (which 1) of the named style.
static const char *StyleCodes(const zorWindSpecsBase *d, const char *name, int which) {
  if (!name || !d->m_StyleNames || !d->m_StyleCodes) return nullptr;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e;
       e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
    int64_t pair = 0;
    const char *s = zq_xvtr_slist_get(d->m_StyleNames, e, &pair);
    if (strcasecmp(s, name) != 0) continue;
    if (pair < 0 || 2 * pair >= zq_xvtr_slist_count(d->m_StyleCodes)) return nullptr;
    zq_slistr_elt *c = zq_slistr_elt_find_index(d->m_StyleCodes, static_cast<int>(2 * pair + which));
    return c ? zq_xvtr_slist_get(d->m_StyleCodes, c, nullptr) : nullptr;
  }
  return nullptr;
}

const char *zorDocStyleStartCodes(const zorWindSpecsBase *d, const char *name) { return StyleCodes(d, name, 0); }

const char *zorDocStyleEndCodes(const zorWindSpecsBase *d, const char *name) { return StyleCodes(d, name, 1); }

void zorWindSpecsBase::ReadTollipTables(int index, int length, const char *forward_rules,
                                        const char *forward_input, const char *backward_rules,
                                        const char *backward_input) {
  static const char *const kRules[] = {"amerc", "amerc", "britic", "britic",
                                       "franc", "span",  "spanr",  "spanu"};
  std::memset(m_TableNames, 0, sizeof m_TableNames);
  if (index < 1 || index > 7) index = 1;
  std::strcpy(m_TableNames[ZOR_TABLE_FORWARD_RULES], kRules[index]);
  if (index == 2 || index == 3) {
    std::strcpy(m_TableNames[ZOR_TABLE_FORWARD_INPUT], index == 2 ? "engzqp" : "engzqn");
    std::strcpy(m_TableNames[ZOR_TABLE_BACKWARD_RULES], "engbpc");
    std::strcpy(m_TableNames[ZOR_TABLE_BACKWARD_INPUT], "engzqb");
  }
  // Never more than the 8 characters a name holds, whatever length says.
  size_t most = length < 0 ? 0 : static_cast<size_t>(length);
  if (most > ZOR_TABLE_NAME_SIZE - 1) most = ZOR_TABLE_NAME_SIZE - 1;
  const char *given[4] = {forward_rules, forward_input, backward_rules, backward_input};
  for (int i = 0; i < 4; ++i) {
    if (!given[i] || !*given[i]) continue;
    std::memset(m_TableNames[i], 0, ZOR_TABLE_NAME_SIZE);
    std::memcpy(m_TableNames[i], given[i], strnlen(given[i], most));
  }
  UpdateTollipUI();
}
