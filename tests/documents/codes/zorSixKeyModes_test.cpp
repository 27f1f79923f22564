// Six-key entry on real drawing windows and dialog fields: the modes that
// the document's kind and six-key flag give, and chords typed into a
// braille document.
#include "documents/zorSixKey.h"

#include <wx/dialog.h>
#include <wx/xrc/xmlres.h>

#include <string>

#include "app/zorMenuCommands.h"
#include "documents/zorCodesTextCtrl.h"
#include "framework/zqwxXVTdwin.h"
#include "tests/documents/codes/codes_fixture.h"
#include "tests/documents/doc_fixture.h"

namespace {

// A key as wxGTK delivers it: key down, then the character when the key
// down was not used up.
void Press(wxWindow *w, int code, wchar_t ch, bool shift) {
  wxKeyEvent down(wxEVT_KEY_DOWN);
  down.SetEventObject(w);
  down.m_keyCode = code;
  down.m_uniChar = ch;
  down.SetShiftDown(shift);
  if (w->HandleWindowEvent(down)) return;
  wxKeyEvent chr(wxEVT_CHAR);
  chr.SetEventObject(w);
  chr.m_keyCode = ch;
  chr.m_uniChar = ch;
  chr.SetShiftDown(shift);
  w->HandleWindowEvent(chr);
}

void Release(wxWindow *w, int code, wchar_t ch, bool shift) {
  wxKeyEvent up(wxEVT_KEY_UP);
  up.SetEventObject(w);
  up.m_keyCode = code;
  up.m_uniChar = ch;
  up.SetShiftDown(shift);
  w->HandleWindowEvent(up);
}

class SixKeys : public docwintest::DocWin {
 protected:
  static int Mode(zorWindSpecs *d) { return dynamic_cast<zqwxXVTdwin *>(d->m_DrawingWindow)->ChordHandler().mode; }
};

TEST_F(SixKeys, ABrailleDocumentTypesChordsWithShift) {
  struct Case {
    bool shift;
    const char *want;
  };
  const Case kCases[] = {{true, "c"}, {false, "fj"}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = New("", ZOR_WDT_BRAILLE);
    ASSERT_TRUE(d && d->m_DrawingWindow);
    d->m_SixKeyEntry = false;
    zorSixKeySetMode(d);
    ASSERT_EQ(ZQWX_CHORD_SHIFTED, Mode(d));
    wxWindow *w = d->m_DrawingWindow;
    Press(w, 'F', c.shift ? L'F' : L'f', c.shift);
    Press(w, 'J', c.shift ? L'J' : L'j', c.shift);
    Release(w, 'F', c.shift ? L'F' : L'f', c.shift);
    Release(w, 'J', c.shift ? L'J' : L'j', c.shift);
    EXPECT_EQ(c.want, doctest::Text(d)) << c.shift;
    zorDestroyDocument(d);
  }
}

TEST_F(SixKeys, TheViewMenuSwitchesTheModeAtOnce) {
  struct Case {
    zor__e_wdt kind;
    int off;
  };
  const Case kCases[] = {{ZOR_WDT_BRAILLE, ZQWX_CHORD_SHIFTED}, {ZOR_WDT_PRINT, ZQWX_CHORD_OFF}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = New("x", c.kind);
    ASSERT_TRUE(d);
    d->m_SixKeyEntry = false;
    zorSixKeySetMode(d);
    EXPECT_EQ(c.off, Mode(d));
    zorRunMenuCommand(d->m_MainWindow, d, 1307);
    ASSERT_TRUE(d->m_SixKeyEntry);
    EXPECT_EQ(ZQWX_CHORD_UNSHIFTED, Mode(d));
    zorRunMenuCommand(d->m_MainWindow, d, 1307);
    ASSERT_FALSE(d->m_SixKeyEntry);
    EXPECT_EQ(c.off, Mode(d));
    zorDestroyDocument(d);
  }
}

TEST_F(SixKeys, ADialogsCodesFieldsFollowTheDocument) {
  codestest::LoadTestDialogs({"ZQTEST_SIX_KEYS"});
  struct Case {
    zor__e_wdt kind;
    bool sixKey;
    int want;
  };
  const Case kCases[] = {{ZOR_WDT_PRINT, false, ZQWX_CHORD_OFF},
                         {ZOR_WDT_BRAILLE, false, ZQWX_CHORD_SHIFTED},
                         {ZOR_WDT_PRINT, true, ZQWX_CHORD_UNSHIFTED}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = New("x", c.kind);
    d->m_SixKeyEntry = c.sixKey;
    wxDialog *dialog = zqwxApp::GetXRCFile()->LoadDialog(nullptr, "ZQTEST_SIX_KEYS");
    ASSERT_NE(dialog, nullptr);
    auto *codes = dynamic_cast<zorCodesTextCtrl *>(dialog->FindWindow(XRCID("ZQTEST_SIX_KEYS_CODES")));
    auto *inner = dynamic_cast<zorCodesTextCtrl *>(dialog->FindWindow(XRCID("ZQTEST_SIX_KEYS_INNER")));
    ASSERT_TRUE(codes && inner);
    codes->SetKeyMode(-1);
    inner->SetKeyMode(-1);
    zorCheckControlFocusAndSetSixKey(dialog, d);
    EXPECT_EQ(c.want, codes->ChordHandler().mode) << c.kind << c.sixKey;
    EXPECT_EQ(c.want, inner->ChordHandler().mode) << c.kind << c.sixKey;
    // Without a document the fields keep their modes.
    codes->SetKeyMode(-1);
    zorCheckControlFocusAndSetSixKey(dialog, nullptr);
    EXPECT_EQ(-1, codes->ChordHandler().mode);
    dialog->Destroy();
    zorDestroyDocument(d);
  }
  zorSixKeySetModeForControls(nullptr, 1);
}

TEST(SixKeyHandler, EntryPointsDoNothingAndTheKeysStay) {
  zorKeyHandlerInstall();
  zorKeyHandlerSetMode(ZOR_KH_UNSHIFTED, ZOR_KH_ONE_KEY_ON, ZOR_KH_SIX_KEY_OFF);
  zorKeyHandlerSetEscapeFocus(nullptr, 1);
  EXPECT_TRUE(zorKeyHandlerSetKeys(L"asdjkl"));
  wchar_t keys[8];
  EXPECT_TRUE(zorKeyHandlerGetKeys(keys, 8));
  EXPECT_STREQ(L"fdsjkl", keys);
  zorKeyHandlerRemove();
}

}  // namespace
