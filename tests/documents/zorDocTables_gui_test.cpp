// The hyphenation table chosen for the document of a real window, found
// through the window's own data as the Layout menu finds it.
#include "docdata/zorDocTables.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "framework/zqwxXVTWin.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

namespace {

TEST(DocTablesWindow, SetHyphenTableMendsABadChoice) {
  doctest::MessageSink sink;
  auto *frame = new wxFrame(nullptr, wxID_ANY, "document");
  zorWindSpecs d(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  xvt_vobj_set_data(frame, reinterpret_cast<long>(&d));
  zorSetHyphenTable(frame, ZOR_HYPHEN_FRENCH);
  EXPECT_EQ(d.m_Hyphenation, ZOR_HYPHEN_FRENCH);
  EXPECT_EQ(sink.Shown(), "");
  zorSetHyphenTable(frame, 7);
  EXPECT_EQ(d.m_Hyphenation, ZOR_HYPHEN_DASH);
  EXPECT_EQ(sink.Shown(), "error 2149;");
  // A window without a document changes nothing and says nothing.
  auto *empty = new wxFrame(nullptr, wxID_ANY, "empty");
  sink.Shown().clear();
  zorSetHyphenTable(empty, 7);
  EXPECT_EQ(sink.Shown(), "");
  frame->SetClientData(nullptr);
  frame->Destroy();
  empty->Destroy();
}

}  // namespace
