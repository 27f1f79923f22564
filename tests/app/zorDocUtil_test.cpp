#include "docdata/zorDocUtil.h"

#include "base/zorSettings.h"
#include "editor/doe.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_model.h"
#include "tests/app/app_test_support.h"
#include "tests/documents/doc_fixture.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

namespace {

// Documents of both kinds; the braille one has an embosser configuration
// with its page record.
class DocumentForms : public ::testing::Test {
 protected:
  void SetUp() override {
    zqtest::WriteFile(dir_.file("emb.elt"), "\"Plain\" { Form \"a4\" = 83 x 117; SinglePage; 34 x 27; 32 x 25\n}\n");
    zqtest::WriteFile(dir_.file("display.cpt"), zqtest::ReadFile(zqtest::ResourcesDir() + "display.cpt"));
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir_.path().c_str(), "test", 0};
    ASSERT_EQ(0, Emb_Initialize(&p, &set_));
    braille_ = doctest::NewDocument("ab\x1c" "ind5\x1f" "cd\x1c" "indent\x1f" "e\x1c" "ind\x1f", ZOR_WDT_BRAILLE);
    print_ = doctest::NewDocument("plain", ZOR_WDT_PRINT);
    ASSERT_EQ(0, Emb_Configuration_Create(&set_, &braille_->m_EmbosserConfiguration, sizeof(s__zqemb_braille_dim)));
  }
  void TearDown() override {
    braille_->m_Editor = nullptr;
    doctest::Release(braille_);
    doctest::Release(print_);
    Emb_Finalize(&set_);
  }
  s__zqemb_braille_dim *Page() {
    int length = 0;
    return static_cast<s__zqemb_braille_dim *>(Emb_Configuration_ExtraBytes(braille_->m_EmbosserConfiguration, &length));
  }
  apptest::ScratchHome home_;
  zqtest::TempDir dir_;
  Emb_Model_Set set_{};
  zorWindSpecs *braille_ = nullptr, *print_ = nullptr;
};

TEST_F(DocumentForms, PageFiguresOfBothKinds) {
  Page()->LinesPerPage = 0;
  Page()->CharsPerLine = 0;
  EXPECT_EQ(25, zorDocLinesPerPage(braille_));
  EXPECT_EQ(65, zorDocCharsPerLine(braille_));
  Page()->LinesPerPage = 27;
  Page()->CharsPerLine = 34;
  EXPECT_EQ(27, zorDocLinesPerPage(braille_));
  EXPECT_EQ(34, zorDocCharsPerLine(braille_));
  print_->m_PrintLinesPerPage = 0;
  print_->m_PrintCharsPerLine = 0;
  EXPECT_EQ(54, zorDocLinesPerPage(print_));
  EXPECT_EQ(65, zorDocCharsPerLine(print_));
  print_->m_PrintLinesPerPage = 60;
  EXPECT_EQ(60, zorDocLinesPerPage(print_));
}

TEST_F(DocumentForms, RowsMarginsAndCodes) {
  doeh model{};
  model.rowsPerPage = 25;
  model.cursor.page = 2;
  model.cursor.row = 3;
  braille_->m_Editor = &model;
  braille_->m_CodesView = false;
  EXPECT_EQ(0, zorComputeRowOnly(braille_, 52));
  EXPECT_EQ(50, zor_row_to_doe_row(braille_, 52));
  EXPECT_EQ(25, zorComputeRowOnly(braille_, 25));
  EXPECT_EQ(55, zorAbsoluteRowCursor(braille_));
  EXPECT_EQ(52, zorAbsoluteRow(braille_, 2, 0));
  braille_->m_CodesView = true;
  model.cursor.row = 40;
  EXPECT_EQ(40, zorAbsoluteRowCursor(braille_));
  EXPECT_EQ(50, zorAbsoluteRow(braille_, 2, 0));
  braille_->m_CodesView = false;

  wxFrame frame(nullptr, wxID_ANY, "doc");
  braille_->m_DrawingWindow = &frame;
  unsigned char saved = globalSettings.view.ShowLineNumbers;
  globalSettings.view.ShowLineNumbers = 1;
  EXPECT_EQ(20, zorGetEffectiveLeftMargin(braille_, &frame));
  EXPECT_EQ(40, zorGetEffectiveTotalHMargin(braille_, &frame));
  EXPECT_EQ(150, zorGetEffectiveLeftMargin(braille_, nullptr));
  EXPECT_EQ(0, zorGetEffectiveLeftMargin(print_, nullptr));
  globalSettings.view.ShowLineNumbers = 0;
  EXPECT_EQ(0, zorGetEffectiveLeftMargin(braille_, &frame));
  globalSettings.view.ShowLineNumbers = saved;
  braille_->m_DrawingWindow = nullptr;

  EXPECT_EQ(2, zorFindCode(braille_, "ind", 0, 0, -1));
  EXPECT_EQ(19, zorFindCode(braille_, "ind", 0, 3, -1));
  EXPECT_EQ(19, zorFindCode(braille_, "ind", 1, 0, -1));
  EXPECT_EQ(6, entity_length(braille_, 2));
}

TEST_F(DocumentForms, DocumentWindowsAreTheOpenDocumentsFrames) {
  wxFrame frame(nullptr, wxID_ANY, "doc");
  print_->m_MainWindow = &frame;
  EXPECT_FALSE(zorIsDocumentWindow(&frame));   // not in the open-document list
  zorWindSpecs *saved = open_docs_first;
  open_docs_first = print_;
  EXPECT_TRUE(zorIsDocumentWindow(&frame));
  EXPECT_FALSE(zorIsDocumentWindow(nullptr));
  zorUpdateAllWindows(print_, 1, 1);   // no drawing window: nothing to do
  zorInvalidateAllBrailleWindows();
  open_docs_first = saved;
  print_->m_MainWindow = nullptr;
}

TEST_F(DocumentForms, ADialogMovesOffTheCaretsLine) {
  wxFrame frame(nullptr, wxID_ANY, "doc", wxPoint(0, 0), wxSize(800, 600));
  auto *drawing = new wxWindow(&frame, wxID_ANY, wxPoint(0, 0), frame.GetClientSize());
  frame.Show();
  wxDialog dialog(&frame, wxID_ANY, "find", wxDefaultPosition, wxSize(300, 150));
  wxYield();
  doeh model{};
  model.rowsPerPage = 25;
  braille_->m_Editor = &model;
  braille_->m_CodesView = true;   // the caret's row is its line
  braille_->m_DrawingWindow = drawing;
  braille_->m_LineHeight = 16;
  braille_->m_ScreenRows.m_Position = 2;   // the first row shown
  int h = dialog.GetSize().y;
  int third = (frame.GetClientSize().y - h) / 3;
  auto top = [&] { return dialog.GetPosition().y - frame.ClientToScreen(wxPoint(0, 0)).y; };
  // The caret's line under the dialog's lower part, with room above it.
  int line = (third + h - 10) / 16;
  model.cursor.row = line + 2;
  zorCenterDlgAvoidHighlight(&dialog, braille_);
  EXPECT_EQ(line * 16 - 16 - h, top());
  // A line far below the dialog leaves it at one third.
  model.cursor.row = 2 + (frame.GetClientSize().y - 20) / 16;
  zorCenterDlgAvoidHighlight(&dialog, braille_);
  EXPECT_EQ(third, top());
  braille_->m_DrawingWindow = nullptr;
}

}  // namespace
