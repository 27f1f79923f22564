#include "framework/zqwxXVT.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct KeyCase {
  const char *name;
  int keyCode;
  int unicode;
  bool ctrl, alt, shift;
  zqwxXVTCharAction want;
  int wantCh;
  bool wantVirtual;
};

// Ctrl and Alt stand for the design's Command and Option keys; the cursor
// keys move as on Linux: Ctrl+Home and Ctrl+End to the document's ends,
// Ctrl+Left and Ctrl+Right by words, Ctrl+Up and Ctrl+Down by paragraphs
// (the dispatcher's Control moves).
const KeyCase kKeys[] = {
    {"CtrlHome", WXK_HOME, 0, true, false, false, ZQ_CHAR_SEND, 0x20139, true},
    {"CtrlShiftEnd", WXK_END, 0, true, false, true, ZQ_CHAR_SEND, 0x20138, true},
    {"CtrlLeft", WXK_LEFT, 0, true, false, false, ZQ_CHAR_SEND, 0x2013A, true},
    {"CtrlShiftRight", WXK_RIGHT, 0, true, false, true, ZQ_CHAR_SEND, 0x2013C, true},
    {"CtrlAltLeftIsAShortcut", WXK_LEFT, 0, true, true, false, ZQ_CHAR_PASS_ON, 0, true},
    {"CtrlPageUpPassesOn", WXK_PAGEUP, 0, true, false, false, ZQ_CHAR_PASS_ON, 0, true},
    {"CtrlLetterIsAShortcut", 1, 1, true, false, false, ZQ_CHAR_PASS_ON, 0, false},
    {"AltRight", WXK_RIGHT, 0, false, true, false, ZQ_CHAR_SEND, 0x2013C, true},
    {"AltLeft", WXK_LEFT, 0, false, true, false, ZQ_CHAR_SEND, 0x2013A, true},
    {"AltUpKeepsItsCode", WXK_UP, 0, false, true, false, ZQ_CHAR_SEND, 315, true},
    {"AltLetterIsAMnemonic", 'V', 'v', false, true, false, ZQ_CHAR_PASS_ON, 0, false},
    {"F10OpensTheMenuBar", WXK_F10, 0, false, false, false, ZQ_CHAR_PASS_ON, 0, true},
    {"F1IsHelpsShortcut", WXK_F1, 0, false, false, false, ZQ_CHAR_PASS_ON, 0, true},
    {"Backspace", WXK_BACK, 0x7F, false, false, false, ZQ_CHAR_SEND, 8, false},
    {"Delete", WXK_DELETE, 0, false, false, false, ZQ_CHAR_SEND, 127, false},
    {"Return", WXK_RETURN, 13, false, false, false, ZQ_CHAR_SEND, 13, false},
    {"Unicode", 'e', 0x00E9, false, false, false, ZQ_CHAR_SEND, 0xE9, false},
    {"PlainHome", WXK_HOME, 0, false, false, false, ZQ_CHAR_SEND, WXK_HOME, true},
};

// Named by its case in test listings, not dumped as bytes.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesCodeAndFlags) {
  const KeyCase &c = GetParam();
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = c.keyCode;
  key.m_uniChar = c.unicode;
  key.SetControlDown(c.ctrl);
  key.SetAltDown(c.alt);
  key.SetShiftDown(c.shift);
  s_event ev;
  memset(&ev, 0xAB, sizeof ev);
  ASSERT_EQ(c.want, zqwxXVTTranslateChar(key, &ev));
  if (c.want != ZQ_CHAR_SEND) return;
  EXPECT_EQ(XVT_EV_CHAR, ev.type);
  EXPECT_EQ(c.wantCh, ev.v.chr.ch);
  EXPECT_EQ(c.wantVirtual, ev.v.chr.virtual_key);
  EXPECT_EQ(c.shift, ev.v.chr.shift);
  EXPECT_FALSE(ev.v.chr.control) << "no Super key";
  if (c.wantCh & ZQ_XVT_KEY_VARIANT && c.alt) {
    EXPECT_FALSE(key.AltDown());  // Alt taken off the event
  }
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTranslation, ::testing::ValuesIn(kKeys),
                         [](const auto &i) { return std::string(i.param.name); });

// Ctrl+Up and Ctrl+Down keep their codes and move by paragraphs as the
// design's Control key does.
TEST(KeyTranslation, CtrlUpAndDownAreParagraphMoves) {
  for (int code : {WXK_UP, WXK_DOWN}) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = code;
    key.SetControlDown(true);
    s_event ev;
    ASSERT_EQ(ZQ_CHAR_SEND, zqwxXVTTranslateChar(key, &ev));
    EXPECT_EQ(code, ev.v.chr.ch);
    EXPECT_TRUE(ev.v.chr.control);
  }
}

// The design's Control key is Super; wx reports it as Meta where it can.
TEST(KeyTranslation, SuperIsTheControlKey) {
  struct Case {
    int keyCode, unicode;
    bool meta, alt;
    int wantCh;
    bool wantControl;
  } cases[] = {
      {'U', 'u', true, false, 'U', true},            // Control-U, its letter a capital
      {'[', '[', true, false, '[', true},
      {WXK_PAGEDOWN, 0, true, false, WXK_PAGEDOWN, true},
      {'u', 'u', false, false, 'u', false},
  };
  // Meta with Alt is Alt, and Alt with a letter is a menu's mnemonic.
  {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'u';
    key.m_uniChar = 'u';
    key.SetMetaDown(true);
    key.SetAltDown(true);
    s_event ev;
    EXPECT_EQ(ZQ_CHAR_PASS_ON, zqwxXVTTranslateChar(key, &ev));
  }
  for (const Case &c : cases) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c.keyCode;
    key.m_uniChar = c.unicode;
    key.SetMetaDown(c.meta);
    key.SetAltDown(c.alt);
    s_event ev;
    ASSERT_EQ(ZQ_CHAR_SEND, zqwxXVTTranslateChar(key, &ev));
    EXPECT_EQ(c.wantCh, ev.v.chr.ch) << c.keyCode;
    EXPECT_EQ(c.wantControl, ev.v.chr.control) << c.keyCode;
  }
}

std::vector<s_event> gSeen;
long Record(wxWindow *, s_event *ev) {
  gSeen.push_back(*ev);
  return 0;
}

TEST(WheelTranslation, OneCallPerLineOrColumn) {
  struct Case { wxMouseWheelAxis axis; int rotation, lines, columns, wantCalls, wantType, wantWhat; };
  const Case cases[] = {
      {wxMOUSE_WHEEL_VERTICAL, -120, 3, 1, 3, XVT_EV_VSCROLL, SC_LINE_DOWN},
      {wxMOUSE_WHEEL_VERTICAL, 120, 3, 1, 3, XVT_EV_VSCROLL, SC_LINE_UP},
      {wxMOUSE_WHEEL_HORIZONTAL, 120, 3, 2, 2, XVT_EV_HSCROLL, SC_LINE_UP},
      {wxMOUSE_WHEEL_VERTICAL, -120, 0, 1, 0, XVT_EV_VSCROLL, SC_LINE_DOWN},
  };
  for (const Case &c : cases) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelAxis = c.axis;
    wheel.m_wheelRotation = c.rotation;
    wheel.m_linesPerAction = c.lines;
    wheel.m_columnsPerAction = c.columns;
    gSeen.clear();
    EXPECT_EQ(c.wantCalls, zqwxXVTDeliverWheel(Record, nullptr, wheel));
    ASSERT_EQ(static_cast<size_t>(c.wantCalls), gSeen.size());
    for (const s_event &ev : gSeen) {
      EXPECT_EQ(c.wantType, ev.type);
      EXPECT_EQ(c.wantWhat, ev.v.scroll.what);
      EXPECT_EQ(0, ev.v.scroll.pos);
    }
  }
}

TEST(ScrollTranslation, CodesAndPosition) {
  EXPECT_EQ(SC_LINE_UP, MapWxEventToScrollControl(wxEVT_SCROLLWIN_LINEUP));
  EXPECT_EQ(SC_THUMB, MapWxEventToScrollControl(wxEVT_SCROLLWIN_THUMBRELEASE));
  EXPECT_EQ(SC_THUMBTRACK, MapWxEventToScrollControl(wxEVT_SCROLLWIN_THUMBTRACK));
  EXPECT_EQ(SC_NONE, MapWxEventToScrollControl(wxEVT_SCROLLWIN_TOP));
  wxScrollWinEvent scroll(wxEVT_SCROLLWIN_PAGEDOWN, 70000, wxHORIZONTAL);
  s_event ev;
  zqwxXVTTranslateScroll(scroll, &ev);
  EXPECT_EQ(XVT_EV_HSCROLL, ev.type);
  EXPECT_EQ(SC_PAGE_DOWN, ev.v.scroll.what);
  EXPECT_EQ(static_cast<int16_t>(70000), ev.v.scroll.pos);   // cut to 16 bits
}

TEST(EventRecord, ControlNoticeLayout) {
  // The application reads these fields by offset in its handlers.
  EXPECT_EQ(40u, sizeof(s_event));
  EXPECT_EQ(8u, offsetof(s_event, v));
  s_event ev{};
  EXPECT_EQ(8, reinterpret_cast<char *>(&ev.v.ctl.ci) - reinterpret_cast<char *>(&ev.v));
}

}  // namespace
