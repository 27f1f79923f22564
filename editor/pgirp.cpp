// Reference page numbers.
#include "editor/pgirp.h"

#include <cstring>
#include <cwchar>

#include "core/zqchi.h"
#include "core/zqtxt.h"
#include "editor/pgi.h"
#include "editor/pgiwg.h"

const wchar_t kPgiDigits[31] = L"0123456789jabcdefghi#*<%?:$]\\[";

std::wstring formatDigits(unsigned value, const wchar_t *digits) {
  std::wstring s = std::to_wstring(value);
  if (digits == kPgiDigits) return s;
  for (wchar_t &c : s) c = digits[c - L'0'];
  return s;
}

namespace {

bool is_roman_letter(wchar_t c) { return c && std::wcschr(L"IVXLCDMivxlcdm", c) != nullptr; }

// Replaces the trailing run of digits of table digits in t by their value
// plus increment; false when t does not end in one.
bool bump_trailing(std::wstring &t, const wchar_t *digits, int increment) {
  size_t end = t.size(), start = end;
  unsigned value = 0, scale = 1;
  while (start > 0) {
    const wchar_t *at = std::wmemchr(digits, t[start - 1], 10);
    if (!at) break;
    if (scale <= 100000000u) value += static_cast<unsigned>(at - digits) * scale;
    scale = scale <= 100000000u ? scale * 10 : scale;
    --start;
  }
  if (start == end) return false;
  long long next = static_cast<long long>(value) + increment;
  if (next < 0) next = 0;
  t.replace(start, end - start, formatDigits(static_cast<unsigned>(next), digits));
  return true;
}

bool bump_roman(std::wstring &t, int increment) {
  size_t start = t.size();
  while (start > 0 && is_roman_letter(t[start - 1])) --start;
  if (start == t.size()) return false;
  std::string suffix;
  for (size_t i = start; i < t.size(); ++i) suffix += static_cast<char>(t[i]);
  int value = romann(suffix.c_str());
  if (value < 0) return false;
  char numeral[16];
  nroman(value + increment, numeral);
  bool upper = suffix[0] >= 'A' && suffix[0] <= 'Z';
  std::wstring out;
  for (const char *p = numeral; *p; ++p)
    out += static_cast<wchar_t>(upper || *p < 'A' || *p > 'Z' ? *p : *p - 'A' + 'a');
  t.replace(start, std::wstring::npos, out);
  return true;
}

}  // namespace

void pgiAutoFillRefPageNum(wordata *word, int64_t offset, int64_t position) {
  const pgixfs &s = pgixfs_g;
  const pgigh *h = pgixc_g.page ? pgixc_g.page->handle : nullptr;
  bool print = h && h->print_kind == 1;
  word->kind = 1;
  word->end_reason = PGIWG_END_CODE;
  word->break_offset = offset;
  word->next_offset = offset;
  word->cursor_index = -1;

  std::wstring t;
  for (int i = 0; i < s.pnum_len && i < PGI_PNUM_MAX; ++i)
    t += static_cast<wchar_t>(chdiu(static_cast<int>(s.pnum_text[i])));
  int inc = s.fill_increment;
  if (t.empty()) {
    t = print ? L"2" : L"#b";
  } else if (!(s.fill_style == 'R' && bump_roman(t, inc)) &&
             !bump_trailing(t, kPgiDigits + PGI_DIGITS_ASCII, inc) && !print) {
    // Braille digits: the letters a to j, else the Antoine notation.
    if (!bump_trailing(t, kPgiDigits + PGI_DIGITS_LETTERS, inc))
      bump_trailing(t, kPgiDigits + PGI_DIGITS_ANTOINE, inc);
  }

  int n = static_cast<int>(t.size()) < PGI_MAX_CELLS ? static_cast<int>(t.size()) : PGI_MAX_CELLS;
  for (int i = 0; i < n; ++i) {
    int c = chudi(static_cast<int>(t[i]));
    word->cells[i] = {static_cast<uint32_t>(c), 0};
    word->flags[i] = 0;
    word->offsets[i] = -1;  // stored as "no source" on the page
  }
  word->count = n;
  word->has_text = 1;
  word->start_offset = offset;
  word->start_position = position;
  word->param_count = 0;
}

void pgiiqs(pgigh *handle, int page) {
  if (!handle) return;
  if (page < 0) page = 0;
  if (handle->reformat_mark > page) handle->reformat_mark = page;
}
