// Documents whose style lists come from the fixture template
// tests/data/documents/styles.zqt ("para.", "h1.", "h2." and "bold"), and
// a counter of the beeps the style commands give.
#pragma once

#include <gtest/gtest.h>

#include <wx/string.h>

#include <string>

#include "documents/zorKeystroke.h"
#include "docdata/zorTranslateStyles.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/edit_fixture.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_bell.h"

namespace styletest {

// Gives document the fixture template's styles.
inline void AddTemplateStyles(zorWindSpecs *document) {
  zorWindSpecs *scratch = doctest::NewDocument("", document->m_Kind);
  zorTemplateFinderBase finder;
  zorTemplateReader reader(finder, true);
  wxString path(zqtest::DataPath("documents/styles.zqt"));
  ASSERT_TRUE(reader.Open(path.wc_str(), nullptr) & 0xFF);
  ASSERT_EQ(reader.ReadHeader(scratch, 0), 0);
  ASSERT_EQ(reader.CopyContent(scratch->m_PagedFile), 0);
  ASSERT_EQ(reader.ReadStyles(scratch), 0);
  ASSERT_EQ(zorCopyStyles(document, scratch), 0);
  doctest::Release(scratch);
}

// A coded-view document over text (brackets for codes) with the styles.
inline zorWindSpecs *NewStyledDocument(const std::string &text, bool codes = true) {
  zorWindSpecs *d = edittest::NewEditDocument(text, ZOR_WDT_PRINT, codes);
  AddTemplateStyles(d);
  return d;
}

// Counts the beeps the display rings while it lives.
struct BeepCounter {
  zqtest::BellCounter bells;
  BeepCounter() { EXPECT_TRUE(bells.ok()) << "no display to ring"; }
  int beeps() { return bells.Count(); }
};

}  // namespace styletest
