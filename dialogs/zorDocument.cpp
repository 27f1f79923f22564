// The headless document.
#include "dialogs/zorDocument.h"

#include <wx/stream.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/zqgbf.h"
#include "core/zqslistr.h"
#include "core/zqtxt.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"

wxIMPLEMENT_DYNAMIC_CLASS(zorDocument, wxObject);

// Held by value, so that the record goes with its own destructor: it is
// never of a derived kind.
struct zorDocument::Loaded {
  zorWindSpecsBase record{nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT};
};

namespace {

// The native file: the 10-byte header, then 224 bytes of document
// information; the content length is the information's bytes 18 to 21.
enum { kHeaderBytes = 10, kDocInfoBytes = 224, kContentLengthOffset = 28 };
// The write options of a headless document's header.
enum { kWriteOptions = 49, kFormatVersion = 2 };

// The caller's wide name in the C library's conversion of the locale, as
// the style lists hold their names; empty when it does not convert.
std::string Narrow(const wchar_t *name) {
  if (!name) return std::string();
  size_t n = std::wcstombs(nullptr, name, 0);
  if (n == static_cast<size_t>(-1)) return std::string();
  std::string out(n, '\0');
  std::wcstombs(&out[0], name, n + 1);
  return out;
}

}  // namespace

zorDocument::~zorDocument() { Reset(); }

void zorDocument::Reset() {
  delete loaded;
  loaded = nullptr;
  base = nullptr;
  delete header;
  header = nullptr;
}

bool zorDocument::SetTemplate(const wchar_t *fileName) {
  Reset();
  loaded = new Loaded;
  base = &loaded->record;
  zorTemplateFinderBase finder;
  zorTemplateReader reader(finder, true);
  if (!fileName || base->Setup(fileName, nullptr, reader) != 0) {
    delete loaded;
    loaded = nullptr;
    base = nullptr;
  }
  header = new zq_gbf{};
  return header && base;
}

int zorDocument::NamePosition(const wchar_t *name) const {
  if (!base || !base->m_StyleNames || !base->m_StyleCodes) return -1;
  std::string narrow = Narrow(name);
  if (narrow.empty()) return -1;
  int at = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(base->m_StyleNames); e;
       e = zq_xvtr_slist_get_next(base->m_StyleNames, e), ++at)
    if (strcic(zq_xvtr_slist_get(base->m_StyleNames, e, nullptr), narrow.c_str()) == 0) return at;
  return -1;
}

bool zorDocument::StyleDefined(const wchar_t *name) const { return NamePosition(name) >= 0; }

bool zorDocument::GetStyleCodes(const wchar_t *name, wxString *startCodes, wxString *endCodes) const {
  int at = NamePosition(name);
  if (at < 0) return false;
  int64_t pair = -1;
  zq_xvtr_slist_get_elt(base->m_StyleNames, at, &pair);
  if (pair < 0 || 2 * pair + 1 >= zq_xvtr_slist_count(base->m_StyleCodes)) return false;
  const char *start = zq_xvtr_slist_get_elt(base->m_StyleCodes, static_cast<int>(2 * pair), nullptr);
  const char *end = zq_xvtr_slist_get_elt(base->m_StyleCodes, static_cast<int>(2 * pair + 1), nullptr);
  if (startCodes) *startCodes = wxString(start ? start : "", wxConvLibc);
  if (endCodes) *endCodes = wxString(end ? end : "", wxConvLibc);
  return true;
}

bool zorDocument::InsertStyle(const wchar_t *name, const char *startCodes, const char *endCodes) {
  if (!base || !base->m_StyleNames || !base->m_StyleCodes || StyleDefined(name)) return false;
  std::string narrow = Narrow(name);
  if (narrow.empty()) return false;
  // The document's own insertion: the name sorted, its data the number of
  // styles before it, the codes appended.
  return base->AddStyle(narrow.c_str(), startCodes ? startCodes : "", endCodes ? endCodes : "", 0) == 1;
}

bool zorDocument::RemoveStyle(const wchar_t *name) {
  int at = NamePosition(name);
  if (at < 0) return false;
  return DoRemoveStyle(at);
}

bool zorDocument::DoRemoveStyle(int position) {
  if (!base || !base->m_StyleNames || !base->m_StyleCodes) return false;
  // The last style cannot go: a document always has one.
  if (zq_xvtr_slist_count(base->m_StyleNames) < 2) return false;
  zq_slistr_elt *e = zq_xvtr_slist_elt_find_index(base->m_StyleNames, position);
  if (!e || position < 0) return false;
  int64_t pair = 0;
  zq_xvtr_slist_get(base->m_StyleNames, e, &pair);
  if (pair < 0 || 2 * pair + 1 >= zq_xvtr_slist_count(base->m_StyleCodes)) return false;
  zq_xvtr_slist_rem(base->m_StyleNames, e);
  for (int i = 0; i < 2; ++i)
    zq_xvtr_slist_rem(base->m_StyleCodes, zq_xvtr_slist_elt_find_index(base->m_StyleCodes, static_cast<int>(2 * pair)));
  for (zq_slistr_elt *n = zq_xvtr_slist_get_first(base->m_StyleNames); n; n = zq_xvtr_slist_get_next(base->m_StyleNames, n)) {
    int64_t data = 0;
    zq_xvtr_slist_get(base->m_StyleNames, n, &data);
    if (data > pair) zq_xvtr_slist_elt_data_set(base->m_StyleNames, n, data - 1);
  }
  return true;
}

bool zorDocument::RedefineStyle(const wchar_t *name, const char *startCodes, const char *endCodes) {
  if (!StyleDefined(name)) return false;
  RemoveStyle(name);
  return InsertStyle(name, startCodes, endCodes);
}

bool zorDocument::WriteHeader(wxOutputStream &stream) {
  if (!base || !header) return false;
  long length = 0;
  return base->WriteHeader(stream, kWriteOptions, header, &length, 0, 0, kFormatVersion) != 0;
}

bool zorDocument::WriteStyles(wxOutputStream &stream) {
  if (!base || !header) return false;
  wxFileOffset at = stream.TellO();
  if (at == wxInvalidOffset) return false;
  contentLength = static_cast<long>(at - (kHeaderBytes + kDocInfoBytes));
  if (contentLength < 0) contentLength = 0;
  return base->WriteStyles(stream, header, contentLength) != 0;
}

bool zorDocument::ReviseHeader(wxOutputStream &stream) {
  if (stream.SeekO(kContentLengthOffset) == wxInvalidOffset) return false;
  const unsigned long n = static_cast<unsigned long>(contentLength);
  const unsigned char bytes[4] = {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                                  static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
  return stream.Write(bytes, sizeof bytes).LastWrite() == sizeof bytes;
}

wxString zorDocument::GetBTB(bool forPrint) const {
  if (!base) return wxString();
  const char *name = base->m_TableNames[forPrint ? 0 : 2];
  return wxString(name, strnlen(name, ZOR_TABLE_NAME_SIZE));
}

wxString zorDocument::GetSCT(bool forPrint) const {
  if (!base) return wxString();
  const char *name = base->m_TableNames[forPrint ? 1 : 3];
  return wxString(name, strnlen(name, ZOR_TABLE_NAME_SIZE));
}
