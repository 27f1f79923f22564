// Fuzz target: any text template read as a template, then written out again
// and read back: the second reading must give the same styles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <wx/init.h>

#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorStyleDump.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqfuzz.h"

namespace {

std::string Styles(const zorWindSpecsBase *d) {
  std::string out;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e; e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
    int64_t pair = 0;
    out += zq_xvtr_slist_get(d->m_StyleNames, e, &pair);
    for (int i = 0; i < 2; i++) {
      const char *codes = zq_xvtr_slist_get_elt(d->m_StyleCodes, static_cast<int>(2 * pair + i), nullptr);
      out += std::string("\n") + (codes ? codes : "?");
    }
    out += "\n";
  }
  return out;
}

// Reads path: 0, or the failure.
int Read(const std::string &path, zorWindSpecs *d) {
  zorTemplateFinderBase finder;
  zorTextTemplateReader reader(finder);
  if (!(reader.Open(wxString(path).wc_str()) & 0xFF)) return -1;
  int rc = reader.ReadHeader(d, 0);
  return rc ? rc : reader.ReadStyles(d);
}

// Codes the reader trims or that a line cannot hold do not survive a text
// template: such inputs are not compared.
bool Plain(const std::string &s) {
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' || c == 0) return false;
  }
  return s.empty() || (s.front() != ' ' && s.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char *dir = zqfuzz::ExitFolder("/tmp/zqfuzz-text-template-");
  static bool ready = [] {
    static wxInitializer init;
    return true;
  }();
  (void)ready;
  std::string in = std::string(dir) + "in.zqt", out = std::string(dir) + "out.zqt";
  FILE *f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
  if (Read(in, d) == 0) {
    bool plain = true;
    for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleCodes); e; e = zq_xvtr_slist_get_next(d->m_StyleCodes, e))
      plain = plain && Plain(zq_xvtr_slist_get(d->m_StyleCodes, e, nullptr));
    // A delimiter byte in a name is written as a bracket.
    for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e; e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
      std::string name = zq_xvtr_slist_get(d->m_StyleNames, e, nullptr);
      plain = plain && name.find_first_of("\x1C\x1F") == std::string::npos;
    }
    if (plain && zorExportTemplateFile(d, wxString(out).wc_str(), false) == 0) {
      zorWindSpecs *again = doctest::NewDocument("", ZOR_WDT_PRINT);
      if (Read(out, again) != 0 || Styles(again) != Styles(d)) __builtin_trap();
      doctest::Release(again);
    }
  }
  doctest::Release(d);
  return 0;
}
