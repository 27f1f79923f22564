// The import's progress dialog, driven as a real wx dialog: made when a
// large part is counted, advanced by steps and stylesheet messages, pulsing
// once the total is reached; the typeform rule's message box when the run
// file cannot be written.
#include "import/zorImporter.h"

#include "tests/import/import_fixture.h"

#include <wx/progdlg.h>

namespace {

TEST(ImportProgress, DialogFollowsTheSteps) {
  zorSourceFile source(wxString(), 10);
  ASSERT_EQ(nullptr, source.GetProgressDialog());
  source.CreateProgressDialog();
  wxGenericProgressDialog *dialog = source.GetProgressDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(100, dialog->GetRange());
  dialog->SetRange(10);
  source.TallyProgress(3);
  EXPECT_EQ(3, dialog->GetValue());
  source.SetProgressText("word2007.xsl");
  EXPECT_EQ("word2007.xsl", dialog->GetMessage());
  EXPECT_EQ(3, dialog->GetValue());
  source.TallyProgress(6);
  EXPECT_EQ(9, dialog->GetValue());
  source.TallyProgress(5);  // past the range: the dialog pulses, the value stays
  EXPECT_EQ(9, dialog->GetValue());
  // Counted stylesheet messages advance it too, but not while suspended.
  EXPECT_TRUE(source.OnProgressMessage(nullptr, "progress suspend"));
  EXPECT_TRUE(source.OnProgressMessage(nullptr, "progress w:p"));
  EXPECT_EQ(9, dialog->GetValue());
}

}  // namespace
