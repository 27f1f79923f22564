// Codes read from the coded text, and self-freeing marks.
#include "docdata/zorStyleText.h"

#include <strings.h>

#include "docdata/zorDocUtil.h"
#include "core/zqebw.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorEditBuffer.h"
#include "docdata/zorStyles.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"

namespace zorstyletext {

int ByteAt(zorWindSpecs *doc, int64_t p) {
  if (p < 0 || p >= TextEnd(doc)) return -1;
  unsigned char b = 0;
  if (ebwget(doc->m_EditBuffer, p, &b, 1) != 0) return -1;
  return b;
}

int64_t TextEnd(zorWindSpecs *doc) { return ebwgel(doc->m_EditBuffer); }

int64_t CodeAt(zorWindSpecs *doc, int64_t p, std::string *text) {
  if (text) text->clear();
  if (ByteAt(doc, p) != ZOR_CODE_START) return 0;
  std::string s;
  for (int64_t q = p + 1;; ++q) {
    int b = ByteAt(doc, q);
    if (b < 0 || b == ZOR_CODE_START) return 0;  // unterminated: no code
    if (b == ZOR_CODE_END) {
      if (text) *text = s;
      return q - p + 1;
    }
    s += static_cast<char>(b);
  }
}

int64_t CodeEndingAt(zorWindSpecs *doc, int64_t p) {
  if (ByteAt(doc, p - 1) != ZOR_CODE_END) return -1;
  for (int64_t q = p - 2; q >= 0; --q) {
    int b = ByteAt(doc, q);
    if (b == ZOR_CODE_START) return q;
    if (b == ZOR_CODE_END || b < 0) return -1;
  }
  return -1;
}

std::string CodeName(const std::string &code) { return code.substr(0, code.find('~')); }

std::string CodeArgument(const std::string &code) {
  size_t at = code.find('~');
  return at == std::string::npos ? std::string() : code.substr(at + 1);
}

bool StyleName(const std::string &code, int prefixId, bool anyCase, std::string *name) {
  const char *prefix = zorStylePrefix(prefixId);
  size_t n = 3;
  if (code.size() < n) return false;
  bool same = anyCase ? strncasecmp(code.c_str(), prefix, n) == 0 : code.compare(0, n, prefix, n) == 0;
  if (!same) return false;
  if (name) *name = code.substr(n);
  return true;
}

int64_t InsertCode(zorWindSpecs *doc, int64_t p, const std::string &text) {
  ebwmca(doc->m_EditBuffer, p);
  zorInsertStringAsCode(doc, text.c_str(), 0);
  return static_cast<int64_t>(text.size()) + 2;
}

void Delete(zorWindSpecs *doc, int64_t p, int64_t length) {
  zorInvalidateAtOffset(doc, static_cast<long>(p));
  ebwmca(doc->m_EditBuffer, p);
  zorDeleteString(doc, length);
}

Mark::Mark(zorWindSpecs *doc, int64_t position) : h_(doc->m_EditBuffer), index_(-1), fallback_(position) {
  int64_t kept = ebwgl(h_);
  ebwmca(h_, position);
  index_ = ebwdm(h_);
  ebwmca(h_, kept);
}

Mark::~Mark() {
  if (index_ >= 0) ebwfm(h_, index_);
}

int64_t Mark::Position() const { return index_ >= 0 ? ebwgml(h_, index_) : fallback_; }

}  // namespace zorstyletext
