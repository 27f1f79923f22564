// The drawing window's key mode by document kind and six-key flag, and the
// fixed keys of the key handler.
#include "documents/zorSixKey.h"

#include "framework/zqwxXVTdwin.h"
#include "tests/documents/docwin/docwin_fixture.h"

namespace {

using docwintest::DocWin;

struct ModeCase {
  zor__e_wdt kind;
  bool sixKey;
  int want;
};

TEST_F(DocWin, SixKeyModeFollowsTheKindAndTheFlag) {
  const ModeCase kCases[] = {
      {ZOR_WDT_PRINT, false, ZQWX_CHORD_OFF},
      {ZOR_WDT_BRAILLE, false, ZQWX_CHORD_SHIFTED},
      {ZOR_WDT_PRINT, true, ZQWX_CHORD_UNSHIFTED},
      {ZOR_WDT_BRAILLE, true, ZQWX_CHORD_UNSHIFTED},
  };
  for (const ModeCase &c : kCases) {
    zorWindSpecs *d = New("text", c.kind);
    ASSERT_TRUE(d);
    auto *w = dynamic_cast<zqwxXVTdwin *>(d->m_DrawingWindow);
    ASSERT_NE(w, nullptr);
    d->m_SixKeyEntry = c.sixKey;
    w->SetKeyMode(-1);
    zorSixKeySetMode(d);
    EXPECT_EQ(w->ChordHandler().mode, c.want) << c.kind << " " << c.sixKey;
    zorDestroyDocument(d);
  }
  zorSixKeySetMode(nullptr);
}

TEST(SixKeys, TheKeysAreFixed) {
  wchar_t keys[32];
  EXPECT_TRUE(zorKeyHandlerGetKeys(keys, 32));
  EXPECT_STREQ(keys, L"fdsjkl");
  wchar_t small[4];
  EXPECT_TRUE(zorKeyHandlerGetKeys(small, 4));
  EXPECT_STREQ(small, L"fds");
  EXPECT_TRUE(zorKeyHandlerSetKeys(L"asdjkl"));
  EXPECT_TRUE(zorKeyHandlerGetKeys(keys, 32));
  EXPECT_STREQ(keys, L"fdsjkl");
}

}  // namespace
