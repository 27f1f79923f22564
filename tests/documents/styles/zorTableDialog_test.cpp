// The table properties dialog from its shipped resource, driven through its
// real controls, the start code it writes, and the table status line over
// tables laid out by the real page formatter.
#include "documents/zorTableDialog.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <cstring>
#include <functional>
#include <string>

#include "documents/zorTableStatus.h"
#include "docdata/zorUndo.h"
#include "editor/doe.h"
#include "editor/pgict.h"
#include "editor/pgifmt.h"
#include "editor/zqwxTableFormatter.h"
#include "tests/documents/styles/styles_fixture.h"

namespace {

using edittest::Coded;
using edittest::Shown;

class TableDialog : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    loaded_ = dolcna != nullptr;
    if (!loaded_) {
      ASSERT_EQ(0, pgicti());
    }
  }
  void TearDown() override {
    for (zorWindSpecs *&d : made_) doctest::Release(d);
    if (!loaded_) pgictf();
    DocWin::TearDown();
  }
  // A formatted document over text (brackets for codes), the caret at the
  // first byte of at (or the end), its first page laid out.
  zorWindSpecs *Doc(const std::string &text, const std::string &at = "") {
    zorWindSpecs *d = edittest::NewEditDocument(text, ZOR_WDT_PRINT, false, 25, 40);
    made_.push_back(d);
    Relayout(d);
    std::string coded = Coded(text);
    edittest::SetCaret(d, at.empty() ? static_cast<int64_t>(coded.size()) : static_cast<int64_t>(coded.find(Coded(at))));
    return d;
  }
  static void Relayout(zorWindSpecs *d) {
    doeInvalidateAll(d->m_Editor);
    EXPECT_NE(nullptr, doePagesGetPageByNumber(d->m_Editor, 0));
  }
  static std::string Text(zorWindSpecs *d) { return Shown(doctest::Text(d)); }
  static wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }
  static void Click(wxWindow *dialog, int control) {
    wxWindow *w = Ctl(dialog, control);
    ASSERT_NE(w, nullptr) << control;
    wxCommandEvent ev(wxEVT_BUTTON, w->GetId());
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
  }
  static void Choose(wxWindow *dialog, int control, int entry) {
    auto *choice = dynamic_cast<wxChoice *>(Ctl(dialog, control));
    ASSERT_NE(choice, nullptr) << control;
    choice->SetSelection(entry);
    wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
    ev.SetEventObject(choice);
    ev.SetInt(entry);
    choice->GetEventHandler()->ProcessEvent(ev);
  }
  static void Set(wxWindow *dialog, int control, int value) {
    auto *spin = dynamic_cast<wxSpinCtrl *>(Ctl(dialog, control));
    ASSERT_NE(spin, nullptr) << control;
    spin->SetValue(value);
  }
  // Runs Table > Properties with steps done on the real dialog.
  static void Run(zorWindSpecs *d, std::function<void(wxWindow *)> steps) {
    bool ran = false;
    zqtest::DialogCatcher catcher([&](wxDialog *dialog) {
      if (ran) return static_cast<int>(wxID_OK);   // a message box
      ran = true;
      wxTheApp->CallAfter([dialog, steps] { steps(dialog); });
      return static_cast<int>(wxID_NONE);
    });
    zorTableProperties(d);
    EXPECT_TRUE(ran);
  }
  std::vector<zorWindSpecs *> made_;
  bool loaded_ = true;
};

TEST_F(TableDialog, CreatingWritesTheCodeAndTheBodyAsOneUndoStep) {
  struct Case {
    int entry;
    const char *want;
  };
  const Case kCases[] = {
      {2, "x[htbs;r:1:1:b:n:a][>][>][<][>][>][htbe]"},
      {1, "x[htbs;m][>][>][>][>][<][>][>][htbe]"},
      {0, "x[htbs;u][>][>][<][>][>][htbe]"},
      {7, "x[htbs;r:1:1:b:n:2][>][>][<][>][>][htbe]"},
  };
  for (const Case &c : kCases) {
    zorWindSpecs *d = Doc("x");
    Run(d, [&](wxWindow *dialog) {
      EXPECT_TRUE(Ctl(dialog, ZOR_TABLE_CTL_ROWS)->IsEnabled());
      Set(dialog, ZOR_TABLE_CTL_ROWS, 2);
      Set(dialog, ZOR_TABLE_CTL_COLS, 3);
      Choose(dialog, ZOR_TABLE_CTL_TYPE, c.entry);
      EXPECT_EQ(c.entry > 1, Ctl(dialog, ZOR_TABLE_CTL_HEAD_ROWS)->IsEnabled());
      Click(dialog, 5100);
    });
    EXPECT_EQ(c.want, Text(d)) << c.entry;
    // The caret stands right after the new start code.
    std::string code = Coded(c.want).substr(1, Coded(c.want).find('\x1F') + 1 - 1);
    EXPECT_EQ(static_cast<int64_t>(1 + code.size()), edittest::Caret(d)) << c.entry;
    zorUndo(d);
    EXPECT_EQ("x", Text(d)) << "one undo step takes the whole table";
  }
}

TEST_F(TableDialog, EditingKeepsWhatTheCodeSaysAndTakesTheDefaults) {
  zorWindSpecs *d = Doc("[htbs;r:2]A[>]B[<]C[>]D[<]E[>]F[htbe]", "C");
  ZOR_TABLE_DLG_AD record(d);
  ASSERT_TRUE(record.edit);
  EXPECT_EQ("htbs;r:2", record.code.utf8_string());
  EXPECT_EQ('r', record.type);
  EXPECT_EQ(2, record.headRows);
  EXPECT_EQ(1, record.headCols);
  EXPECT_EQ('b', record.param);
  EXPECT_EQ('n', record.swap);
  EXPECT_EQ('a', record.layout);
  EXPECT_EQ(3, record.rows);
  EXPECT_EQ(2, record.cols);
  // The short form's header fields default to 0.
  zorWindSpecs *m = Doc("[htbs;m][>][>]A[>]B[<]C[>]D[htbe]", "C");
  ZOR_TABLE_DLG_AD matrix(m);
  ASSERT_TRUE(matrix.edit);
  EXPECT_EQ('m', matrix.type);
  EXPECT_EQ(0, matrix.headRows);
  EXPECT_EQ(0, matrix.headCols);
}

TEST_F(TableDialog, ChangingTheSwapListRewritesTheCodeOnly) {
  const std::string text = "[htbs;r:2:1:b:n:c]A[>]B[<]C[>]D[<]E[>]F[htbe]";
  zorWindSpecs *d = Doc(text, "C");
  int64_t caret = edittest::Caret(d);
  Run(d, [&](wxWindow *dialog) {
    EXPECT_FALSE(Ctl(dialog, ZOR_TABLE_CTL_ROWS)->IsEnabled());
    EXPECT_FALSE(Ctl(dialog, ZOR_TABLE_CTL_COLS)->IsEnabled());
    EXPECT_TRUE(Ctl(dialog, ZOR_TABLE_CTL_HEAD_ROWS)->IsEnabled());
    EXPECT_EQ(3, dynamic_cast<wxChoice *>(Ctl(dialog, ZOR_TABLE_CTL_TYPE))->GetSelection());
    EXPECT_EQ(0, dynamic_cast<wxChoice *>(Ctl(dialog, ZOR_TABLE_CTL_SWAP))->GetSelection());
    Choose(dialog, ZOR_TABLE_CTL_SWAP, 2);
    Click(dialog, 5100);
  });
  EXPECT_EQ("[htbs;r:2:1:b:a:c]A[>]B[<]C[>]D[<]E[>]F[htbe]", Text(d));
  EXPECT_EQ(caret, edittest::Caret(d)) << "the code kept its length";
}

TEST_F(TableDialog, ASelectionAcrossATableBoundaryChangesNothing) {
  const std::string text = "ab[htbs;r:1:1:b:n:a]A[>]B[htbe]cd";
  zorWindSpecs *d = Doc(text);
  edittest::Select(d, 0, static_cast<int64_t>(Coded(text).find('A')));
  ZOR_TABLE_DLG_AD record(d);
  EXPECT_EQ(1, record.startCodes);
  EXPECT_EQ(0, record.endCodes);
  zqtest::DialogCatcher catcher([](wxDialog *) { return static_cast<int>(wxID_OK); });
  zqtest::BoxCatcher boxes;  // asked first: the table dialog alone would reach the catcher
  zorTableProperties(d);
  EXPECT_EQ(0, catcher.shown) << "no table dialog";
  EXPECT_EQ(std::string(zorTableBoundaryMessage) + "\n", boxes.All());
  EXPECT_EQ(text, Text(d));
}

TEST_F(TableDialog, ReadingACodeBackSelectsItsEntry) {
  struct Case {
    char type, layout;
    int entry;
  };
  const Case kCases[] = {{'M', 'a', 1}, {'u', 'a', 0}, {'U', 'x', 0}, {'m', '2', 1}, {'r', '2', 7},
                         {'r', 'S', 4}, {'r', 'x', 2}, {'r', 'c', 3}, {'r', 'L', 5}, {'r', 'p', 6}};
  for (const Case &c : kCases) EXPECT_EQ(c.entry, zorTableTypeEntryOf(c.type, c.layout)) << c.type << c.layout;
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(i, zorTableTypeEntryOf(zorTableTypes[i].type, zorTableTypes[i].layout)) << "entries read back as themselves";
}

TEST_F(TableDialog, TheInertEntriesChangeNothing) {
  zorWindSpecs *d = Doc("ab");
  zqtest::DialogCatcher catcher([](wxDialog *dialog) {
    wxTheApp->CallAfter([dialog] { Click(dialog, 5100); });
    return static_cast<int>(wxID_NONE);
  });
  zorTableInsertSpecial(d);
  zorTableInsertTranscribersNote(d);
  EXPECT_EQ(2, catcher.shown);
  for (auto f : {zorTableRowProperties, zorTableColProperties, zorTableCopy, zorTableDelRow, zorTableDelCol}) f(d);
  EXPECT_EQ("ab", Text(d));
}

class TableStatus : public TableDialog {
 protected:
  static zqwxTableFormatter *Formatter(zorWindSpecs *d) {
    auto *h = pgifhgt(d->m_Editor->formatter, d->m_Editor->cursor.offset);
    return h && h->isTable() ? static_cast<zqwxTableFormatter *>(h) : nullptr;
  }
  static std::string Status(zorWindSpecs *d) {
    wchar_t text[100];
    if (!zorTableUpdateStatusLine(d->m_Editor, text, 100)) return "<none>";
    return wxString(text).utf8_string();
  }
};

const char kThreeByFour[] = "[htbs;r:1:1:b:n:a]A[>]B[>]C[>]D[<]E[>]F[>]G[>]H[<]I[>]J[>]K[>]L[htbe]";

TEST_F(TableStatus, TheKindRowAndColumnOfTheCaret) {
  zorWindSpecs *d = Doc(kThreeByFour, "E");
  zqwxTableFormatter *t = Formatter(d);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(zqwxTableFormatter::TYPE_COLUMNAR, t->getType(nullptr));
  EXPECT_EQ("Columnar Table (Auto) Row 2/3 Col 1/4", Status(d));
  t->swapped = true;
  std::string swapped = Status(d);
  EXPECT_EQ(0u, swapped.find("Swapped Columnar Table (Auto) Row ")) << swapped;
  t->swapped = false;
  t->tainted = true;
  t->taint_message = L"too wide";
  EXPECT_EQ("Failsafe Columnar Table (Auto) Row 2/3 Col 1/4 [too wide]", Status(d));
  t->tainted = false;
  t->type = zqwxTableFormatter::TYPE_NONE;
  EXPECT_EQ("TableType0 Row 2/3 Col 1/4", Status(d));
  t->type = zqwxTableFormatter::TYPE_LINEAR;
  t->layout_parm = 5;
  EXPECT_EQ("Linear Table Row 2/3 Col 1/4", Status(d));
  t->mode = 1;
  EXPECT_EQ("Unrelated Columns Row 2/3 Col 1/4", Status(d));
}

TEST_F(TableStatus, NothingOutsideATable) {
  std::string text = std::string("before ") + kThreeByFour + " after";
  zorWindSpecs *d = Doc(text, "before");
  EXPECT_EQ("<none>", Status(d));
  edittest::SetCaret(d, static_cast<int64_t>(Coded(text).find("after")));
  EXPECT_EQ("<none>", Status(d));
}

TEST_F(TableStatus, AMatrixFenceHasNoRowOrColumn) {
  zorWindSpecs *d = Doc("[htbs;m]L[>]R[>]a[>]b[<]c[>]d[htbe]", "L");
  zqwxTableFormatter *t = Formatter(d);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(2, t->mode);
  std::string s = Status(d);
  EXPECT_EQ("Matrix Left Fence", s);
  edittest::SetCaret(d, static_cast<int64_t>(Coded("[htbs;m]L[>]R[>]a[>]b[<]c[>]d[htbe]").find("c")));
  std::string body = Status(d);
  EXPECT_EQ(0u, body.find("Matrix Row ")) << body;
}

}  // namespace
