// Documents with an editor model for the editing tests: the text is given
// with "[" and "]" for the code delimiters 28 and 31, and read back the same
// way.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqerr.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

namespace edittest {

// "[" and "]" as 28 and 31, both ways.
inline std::string Coded(const std::string &s) {
  std::string out = s;
  for (char &c : out) c = c == '[' ? '\x1c' : c == ']' ? '\x1f' : c;
  return out;
}
inline std::string Shown(const std::string &s) {
  std::string out = s;
  for (char &c : out) c = c == '\x1c' ? '[' : c == '\x1f' ? ']' : c;
  return out;
}

inline void SetupTables() {
  static bool done = false;
  if (done) return;
  done = true;
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
}

// A document over text (brackets for codes) with an editor model in the
// coded view (or the formatted one), rows per page and cells per line given.
inline zorWindSpecs *NewEditDocument(const std::string &text, zor__e_wdt kind = ZOR_WDT_PRINT,
                                     bool codes = true, int rows = 25, int cells = 40,
                                     int buffer = 4096) {
  SetupTables();
  zorWindSpecs *d = doctest::NewDocument(Coded(text), kind, buffer);
  d->m_CodesView = codes;
  zqerr__s_report report;
  zqerr_report_create(&report);
  d->m_Editor = doedci(20, 40, 0, 100, 40, 0, 160, 160, &report, d->m_EditBuffer, 0, rows, cells,
                       codes ? 1 : 0, nullptr, nullptr, nullptr, nullptr, "none.hct", kind, 0);
  EXPECT_NE(d->m_Editor, nullptr);
  return d;
}

inline int64_t Caret(zorWindSpecs *d) { return d->m_Editor->cursor.offset; }
inline void SetCaret(zorWindSpecs *d, int64_t at) { doeUpdateToLoc(d->m_Editor, at); }
// An active selection from anchor to caret.
inline void Select(zorWindSpecs *d, int64_t anchor, int64_t caret) {
  d->m_SelectionActive = true;
  d->m_SelectionMark.start.offset = anchor;
  d->m_SelectionMark.end.offset = anchor;
  SetCaret(d, caret);
}
inline int64_t Anchor(zorWindSpecs *d) { return d->m_SelectionMark.start.offset; }
inline std::string TextOf(zorWindSpecs *d) { return Shown(doctest::Text(d)); }

// Releases the document at the end of a test.
struct Owned {
  zorWindSpecs *d;
  explicit Owned(zorWindSpecs *doc) : d(doc) {}
  ~Owned() {
    if (d) doctest::Release(d);
  }
  zorWindSpecs *operator->() const { return d; }
  operator zorWindSpecs *() const { return d; }
};

}  // namespace edittest
