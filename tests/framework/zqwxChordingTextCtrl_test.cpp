#include "framework/zqwxChordingTextCtrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <ctime>
#include <sstream>
#include <string>

namespace {

std::string Utf8(const wxString &s) { return std::string(s.utf8_str().data()); }

void Pump(int ms = 15) {
  for (int i = 0; i < ms / 3; ++i) {
    wxYield();
    wxMilliSleep(3);
  }
}

// Real key presses on the X server, so that GTK types what chord entry lets
// through exactly as it types for a person.
class ChordKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "chords", wxPoint(0, 0), wxSize(300, 120));
    ctrl_ = new zqwxChordingTextCtrl(frame_, wxID_ANY);
    wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl_, 0, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    Pump(60);
    ctrl_->SetFocus();
    sim_.MouseMove(ctrl_->GetScreenPosition() + wxPoint(5, 5));
    Pump(60);
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }

  // Words: "+k" presses k, "-k" releases it, "k" does both; k is a character
  // or shift, ctrl, space.
  void Keys(const std::string &script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
      char op = word[0] == '+' || word[0] == '-' ? word[0] : 0;
      std::string name = op ? word.substr(1) : word;
      int code = static_cast<unsigned char>(name[0]);
      if (name == "shift") code = WXK_SHIFT;
      if (name == "ctrl") code = WXK_CONTROL;
      if (name == "space") code = WXK_SPACE;
      if (op != '-') sim_.KeyDown(code);
      Pump();
      if (op != '+') sim_.KeyUp(code);
      Pump();
    }
    Pump(30);
  }

  wxFrame *frame_ = nullptr;
  zqwxChordingTextCtrl *ctrl_ = nullptr;
  wxUIActionSimulator sim_;
};

struct ChordCase {
  const char *name;
  int mode;
  const char *keys;
  const char *typed;
};
void PrintTo(const ChordCase &c, std::ostream *os) { *os << c.name; }
const ChordCase kChordCases[] = {
    {"TogetherReleasedInOrder", 2, "+f +d -f -d", "b"},
    {"TogetherReleasedInReverse", 2, "+f +d -d -f", "b"},
    {"DotsReleasedWhileOthersHeldCount", 2, "+f +d -f +s -d -s", "l"},
    {"DotSixAloneIsAComma", 2, "l", ","},
    {"TwoChordsOneAfterTheOther", 2, "f d", "a1"},
    {"LetterThatIsNoDotKeyTypesNothing", 2, "g", ""},
    {"DigitTypesItself", 2, "1", "1"},
    {"ShiftHeldTypesNormally", 2, "+shift f d -shift", "FD"},
    {"ModeOneTypesNormallyWithoutShift", 1, "f", "f"},
    {"ModeOneTakesChordsWithShift", 1, "+shift +f +d -f -d -shift", "b"},
    {"ModeOffTypesNormally", 0, "+f +d -f -d", "fd"},
    {"CtrlFIsNoChordKey", 2, "+ctrl f -ctrl d", "1"},
    {"SpaceTypesTheHeldChordAndItsReleaseAgain", 2, "+f space -f", "aa"},
    {"SpaceAloneIsASpace", 2, "space", " "},
};

class Chords : public ChordKeys, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(Chords, TypeTheirCharacter) {
  const ChordCase &c = GetParam();
  ctrl_->SetKeyMode(c.mode);
  Keys(c.keys);
  EXPECT_EQ(c.typed, Utf8(ctrl_->GetValue()));
}

INSTANTIATE_TEST_SUITE_P(Table, Chords, ::testing::ValuesIn(kChordCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ChordKeys, ShiftAloneSendsOneReleaseNotice) {
  int notices = 0;
  ctrl_->Bind(wxEventTypeTag<wxNotifyEvent>(zqwxEVT_SHIFT_RELEASE), [&](wxNotifyEvent &e) {
    EXPECT_EQ(0, e.GetId());
    ++notices;
  });
  Keys("shift");
  EXPECT_EQ(1, notices);
  Keys("+shift 1 -shift");
  EXPECT_EQ(1, notices);  // another key between: none
  Keys("+shift f -shift");
  EXPECT_EQ(1, notices);
  Keys("shift");
  EXPECT_EQ(2, notices);
}

// A field takes chords only once its owner says so: until then the dot
// keys are letters.
TEST_F(ChordKeys, ANewFieldTypesWhatIsTyped) {
  Keys("+f +d -f -d");
  EXPECT_EQ("fd", Utf8(ctrl_->GetValue()));
}

TEST_F(ChordKeys, ChordReplacesTheSelection) {
  ctrl_->SetKeyMode(ZQWX_CHORD_UNSHIFTED);
  ctrl_->ChangeValue("xyz");
  ctrl_->SetSelection(1, 2);
  Keys("+f +d -f -d");
  EXPECT_EQ("xbz", Utf8(ctrl_->GetValue()));
}

TEST_F(ChordKeys, ReadOnlyControlTakesNoChord) {
  ctrl_->SetKeyMode(ZQWX_CHORD_UNSHIFTED);
  ctrl_->SetEditable(false);
  Keys("f");
  EXPECT_EQ("", Utf8(ctrl_->GetValue()));
}

TEST_F(ChordKeys, RefusedKeyAssignmentsKeepTheOldKeys) {
  for (const char *bad : {"fdsjk", "ffsjkl", "fdsjk1", "fdsjklm", ""})
    EXPECT_FALSE(zqwxKeyChordHandler::AssignKeys(bad)) << bad;
  ctrl_->SetKeyMode(ZQWX_CHORD_UNSHIFTED);
  Keys("f d l");
  EXPECT_EQ("a1,", Utf8(ctrl_->GetValue()));

  // Other keys, for every handler; "f" is then a plain letter and types nothing.
  const wxChar keys[] = wxT("asdjk;");
  ctrl_->SetKeyMode(2, keys);
  ctrl_->ChangeValue("");
  Keys("a ; f");
  EXPECT_EQ("a,", Utf8(ctrl_->GetValue()));
  EXPECT_TRUE(zqwxKeyChordHandler::AssignKeys("FDSJKL"));  // capitals are the same keys
  ctrl_->ChangeValue("");
  Keys("+f +d -f -d");
  EXPECT_EQ("b", Utf8(ctrl_->GetValue()));
}

TEST_F(ChordKeys, EnterInAOneLineFieldInsertsNothing) {
  zqwxTextCtrl *one = new zqwxTextCtrl(frame_, wxID_ANY, "ab", wxDefaultPosition, wxDefaultSize,
                                       wxTE_PROCESS_ENTER);
  frame_->GetSizer()->Add(one, 0, wxEXPAND);
  frame_->Layout();
  int enters = 0;
  one->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent &) { ++enters; });
  one->SetFocus();
  one->SetInsertionPointEnd();
  sim_.MouseMove(one->GetScreenPosition() + wxPoint(5, 5));
  Pump(60);
  sim_.Char(WXK_RETURN);
  Pump(60);
  EXPECT_EQ("ab", Utf8(one->GetValue()));
  EXPECT_EQ(1, enters);
}

// Events made here rather than typed: what a window that is not a text
// control receives.
TEST(ChordHandler, OtherWindowsGetCharacterEvents) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "w");
  wxWindow *win = new wxWindow(frame, wxID_ANY);
  std::wstring got;
  win->Bind(wxEVT_CHAR, [&](wxKeyEvent &e) {
    EXPECT_EQ(e.GetKeyCode(), static_cast<int>(e.GetUnicodeKey()));
    got += static_cast<wchar_t>(e.GetUnicodeKey());
  });
  zqwxKeyChordHandler h;
  auto key = [&](wxEventType type, int code) {
    wxKeyEvent e(type);
    e.m_keyCode = code;
    return type == wxEVT_KEY_DOWN ? h.HandleKeyDownEvent(win, e) : h.HandleKeyUpEvent(win, e);
  };
  EXPECT_TRUE(key(wxEVT_KEY_DOWN, 'F'));
  EXPECT_TRUE(key(wxEVT_KEY_DOWN, 'K'));
  EXPECT_TRUE(key(wxEVT_KEY_UP, 'F'));
  EXPECT_FALSE(key(wxEVT_KEY_UP, 'K'));  // the last key up types the chord
  EXPECT_EQ(L"e", got);                  // dots 1 and 5
  EXPECT_FALSE(key(wxEVT_KEY_DOWN, WXK_F1));
  EXPECT_FALSE(key(wxEVT_KEY_UP, WXK_F1));
  EXPECT_FALSE(key(wxEVT_KEY_DOWN, 600));  // codes past the table are ordinary keys
  EXPECT_FALSE(key(wxEVT_KEY_UP, 600));
  h.mode = ZQWX_CHORD_OFF;
  EXPECT_FALSE(key(wxEVT_KEY_DOWN, 'F'));
  EXPECT_TRUE(key(wxEVT_KEY_UP, 'F'));  // a dot key up with no chord is used up
  EXPECT_EQ(L"e", got);
  frame->Destroy();
}

TEST(ChordHandler, KeyCodesOfDotKeyCharacters) {
  struct Case { wxChar ch; int code; wxChar back; };
  const Case cases[] = {
      {'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {'\'', '\'', '\''}, {',', ',', ','}, {'.', '.', '.'},
      {'/', '/', '/'}, {';', ';', ';'}, {'[', '[', '['},    {'\\', '\\', '\\'}, {']', ']', ']'},
      {'1', 0, 0},     {'-', 0, 0},     {' ', 0, 0},         {0xE9, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.code, zqwxKeyChordHandler::QWERTYToVK(c.ch)) << int(c.ch);
    if (c.code) {
      EXPECT_EQ(c.back, zqwxKeyChordHandler::VKToQWERTY(c.code)) << int(c.ch);
    }
  }
  EXPECT_EQ('q', zqwxKeyChordHandler::VKToQWERTY('q'));
  EXPECT_EQ(0, zqwxKeyChordHandler::VKToQWERTY('1'));
  EXPECT_EQ(0, zqwxKeyChordHandler::VKToQWERTY(WXK_SHIFT));
}

TEST(ChordHandler, UpTimeIsWhenTheMachineStarted) {
  double boot = zqwxKeyChordHandler::UpTime();
  timespec since;
  clock_gettime(CLOCK_BOOTTIME, &since);
  double now = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(now - static_cast<double>(since.tv_sec), boot, 2.0);
}

}  // namespace
