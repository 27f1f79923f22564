// The program at the keyboard: the real zorXVTApp started by the
// framework's own start-up in a fresh home, the first-start embosser offer
// declined, then real key presses on the X server (wxUIActionSimulator)
// into the first print document, and the text checked as the document
// holds it, as its window draws it and as its file keeps it. The save panel
// is answered with the test's file; every other box is recorded.
#include "app/zorApp.h"
#include "base/zorres_ids.h"
#include "core/zqebw.h"
#include "dialogs/zorJoinDialogs.h"
#include "docdata/zorDocLists.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTdwin.h"
#include "tests/framework/zqwxgui_test.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/dcsvg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(zorXVTApp);

namespace {

// Before wx starts: a home where the program never ran.
struct ScratchHome : zqtest::ProgramHome {
  ScratchHome() : ProgramHome("zq_keyboard", false) {
    // As the program's main joins them, before the application starts.
    zorJoinDialogs();
  }
};
ScratchHome gHome;

std::vector<std::string> &Shown() {
  static std::vector<std::string> shown;
  return shown;
}
std::string gSavePath;   // what the next file panel is answered with

wxUIActionSimulator &Keys() {
  static wxUIActionSimulator sim;
  return sim;
}

// Presses a key into a dialog from inside its modal loop, once the dialog
// is on screen and holds the keyboard focus (the pointer put over it
// first, so that the display gives it the keys).
// The dialog (by name, "ask" for a question, "prompt" for a text prompt)
// that is shown for real and gets the key, and what is done there first.
struct PressIn {
  PressIn(std::string d = "", int k = 0, std::string t = "", std::string c = "", bool all = false)
      : dialog(std::move(d)), key(k), text(std::move(t)), click(std::move(c)), selectAll(all) {}
  std::string dialog;
  int key;
  std::string text;    // typed before the key
  std::string click;   // a control, by name, clicked first (alone: instead of a key)
  bool selectAll;      // Ctrl+A before the text
};

class KeyIntoDialog : public wxTimer {
 public:
  KeyIntoDialog(wxDialog *dialog, const PressIn &press)
      : dialog_(dialog), key_(press.key), text_(press.text), click_(press.click), selectAll_(press.selectAll) {
    Start(50);
  }
  void Notify() override {
    if (pressed_) {
      // A key that did not close the dialog within a bound fails the test
      // instead of leaving the modal loop running.
      if (dialog_->IsShown() && ++ticks_ > 200) {
        Stop();
        ADD_FAILURE() << "the key did not close " << dialog_->GetName();
        dialog_->EndModal(wxID_ABORT);
      }
      if (!dialog_->IsShown()) Stop();
      return;
    }
    if (++ticks_ > 200) {
      Stop();
      wxWindow *focus = wxWindow::FindFocus();
      ADD_FAILURE() << dialog_->GetName() << " never took the keys; at " << dialog_->GetScreenPosition().x << ","
                    << dialog_->GetScreenPosition().y << " pointer " << wxGetMousePosition().x << ","
                    << wxGetMousePosition().y << ", on screen " << dialog_->IsShownOnScreen()
                    << ", focus in " << (focus ? wxGetTopLevelParent(focus)->GetName() : wxString("nothing"))
                    << " " << (focus ? focus->GetClassInfo()->GetClassName() : wxT(""));
      dialog_->EndModal(wxID_ABORT);
      return;
    }
    if (!dialog_->IsShownOnScreen()) return;
    if (!pointed_) {
      dialog_->Raise();
      Keys().MouseMove(dialog_->GetScreenPosition() + wxPoint(3, dialog_->GetSize().y / 2));
      pointed_ = true;
      return;
    }
    wxWindow *focus = wxWindow::FindFocus();
    if (!dialog_->IsActive() && (!focus || wxGetTopLevelParent(focus) != dialog_)) return;
    if (!click_.empty()) {
      wxWindow *control = dialog_->FindWindow(wxString::FromUTF8(click_));
      if (!control) {
        Stop();
        ADD_FAILURE() << dialog_->GetName() << " has no " << click_;
        dialog_->EndModal(wxID_ABORT);
        return;
      }
      wxPoint at = control->GetScreenPosition() + control->GetSize() / 2;
      if (wxGetMousePosition() != at) {
        Keys().MouseMove(at);
        return;   // clicked once the pointer is there
      }
      Keys().MouseClick();
      click_.clear();
      if (key_ || !text_.empty()) return;   // typed into it at the next tick
      pressed_ = true;
      ticks_ = 0;
      return;
    }
    pressed_ = true;
    ticks_ = 0;
    if (selectAll_) Keys().Char('a', wxMOD_CONTROL);
    if (!text_.empty()) Keys().Text(text_.c_str());
    Keys().Char(key_);
  }

 private:
  wxDialog *dialog_;
  int key_;
  std::string text_;   // typed first
  std::string click_;
  bool selectAll_;
  bool pointed_ = false, pressed_ = false;
  int ticks_ = 0;
};

// The next dialog to get keys, then those after it in turn, and the
// presser while one runs.
PressIn gPress;
std::deque<PressIn> gPresses;
std::unique_ptr<KeyIntoDialog> gPresser;

// The texts a question shows.
std::string Labels(wxWindow *w) {
  std::string all;
  for (wxWindow *child : w->GetChildren()) {
    if (auto *label = dynamic_cast<wxStaticText *>(child)) all += label->GetLabel().utf8_string();
    all += Labels(child);
  }
  return all;
}

class Answerer : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *dialog) override {
    const bool ask = dynamic_cast<zqwxAskDialog *>(dialog) != nullptr;
    const bool prompt = dynamic_cast<wxTextEntryDialog *>(dialog) != nullptr;
    if (gPress.dialog.empty() && !gPresses.empty()) {
      gPress = gPresses.front();
      gPresses.pop_front();
    }
    const std::string kind = ask ? "ask" : prompt ? "prompt" : dialog->GetName().utf8_string();
    if (!gPress.dialog.empty() && gPress.dialog == kind) {
      Shown().push_back("pressed in " + gPress.dialog);
      gPresser.reset(new KeyIntoDialog(dialog, gPress));
      gPress = PressIn();
      return wxID_NONE;
    }
    if (ask) {
      Shown().push_back("ask " + Labels(dialog));
      return wxID_CANCEL;
    }
    if (dialog->GetName() == "DLG_BRSETUP") {
      Shown().push_back("setup " + dialog->GetTitle().utf8_string());
      return wxID_CANCEL;
    }
    if (auto *panel = dynamic_cast<wxFileDialog *>(dialog)) {
      Shown().push_back("file " + panel->GetMessage().utf8_string());
      if (gSavePath.empty()) return wxID_CANCEL;
      wxString want = wxString::FromUTF8(gSavePath);
      gSavePath.clear();
      panel->SetPath(want);
      zqtest::PumpUntil([&] { return panel->GetPath() == want; }, 5000);
      return wxID_OK;
    }
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(dialog)) {
      Shown().push_back("box " + box->GetMessage().utf8_string());
      return wxID_OK;
    }
    Shown().push_back("dialog " + dialog->GetTitle().utf8_string());
    return wxID_CANCEL;
  }
  void Exit(wxDialog *) override {
    if (gPresser) gPresser->Stop();
  }
};
struct Registration {
  Registration() { answerer.Register(); }
  Answerer answerer;
} gRegistration;

std::string AllShown() {
  std::string all;
  for (const std::string &s : Shown()) all += s + "\n";
  return all;
}

std::string TextOf(zorWindSpecs *d) {
  std::string s(static_cast<size_t>(ebwgel(d->m_EditBuffer)), '\0');
  ebwget(d->m_EditBuffer, 0, s.data(), s.size());
  return s;
}

// The text without its codes (each code's bytes from 0x1C to 0x1F).
std::string Plain(const std::string &coded) {
  std::string out;
  bool inCode = false;
  for (char c : coded) {
    if (c == '\x1C') inCode = true;
    else if (c == '\x1F') inCode = false;
    else if (!inCode) out += c;
  }
  return out;
}

// The SVG context has no raster operations, which the drawing sets for
// every call: that complaint alone is let pass while it records.
wxAssertHandler_t gOuterAssert = nullptr;
void IgnoreRasterOperations(const wxString &file, int line, const wxString &func, const wxString &cond,
                            const wxString &msg) {
  if (func.Contains("SetLogicalFunction")) return;
  if (gOuterAssert) gOuterAssert(file, line, func, cond, msg);
}

// The strings one paint of the drawing window hands to the drawing
// context, joined in order; read back from a paint into an SVG file.
std::string DrawnIn(wxWindow *window) {
  auto *w = dynamic_cast<zqwxXVTdwin *>(window);
  if (!w) return "(no drawing window)";
  wxSize size = w->GetClientSize();
  std::string path = wxFileName::CreateTempFileName("zq_drawn").utf8_string();
  gOuterAssert = wxSetAssertHandler(IgnoreRasterOperations);
  {
    wxSVGFileDC dc(wxString::FromUTF8(path), size.x, size.y);
    w->Paint(dc, wxRect(size));
  }
  wxSetAssertHandler(gOuterAssert);
  std::string svg = zqtest::ReadFile(path), all;
  std::remove(path.c_str());
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    size_t open = svg.find('>', at), close = svg.find("</text>", at);
    if (open == std::string::npos || close == std::string::npos) break;
    all += svg.substr(open + 1, close - open - 1);
  }
  return all;
}
std::string Drawn(zorWindSpecs *d) { return DrawnIn(d->m_DrawingWindow); }

class Keyboard : public ::testing::Test {
 protected:
  static zorWindSpecs *First() { return open_docs_first; }
  static wxFrame *FrameOf(zorWindSpecs *d) { return dynamic_cast<wxFrame *>(d->m_MainWindow); }
  // The pointer into the drawing window and a click there, as a person
  // starts typing into a window.
  static void ClickInto(zorWindSpecs *d) {
    wxWindow *w = d->m_DrawingWindow;
    FrameOf(d)->Raise();
    zqtest::PumpUntil([&] { return w->IsShownOnScreen(); });
    wxPoint at = w->GetScreenPosition() + wxPoint(w->GetClientSize().x - 20, 10);
    Keys().MouseMove(at);
    zqtest::PumpUntil([&] { return wxGetMousePosition() == at; }, 5000);
    Keys().MouseClick();
    zqtest::PumpUntil([&] { return wxWindow::FindFocus() == w; }, 5000);
  }
  // Types text with real key presses and waits until the document holds
  // what it should.
  static bool TypeUntil(zorWindSpecs *d, const std::string &text, const std::string &want) {
    Keys().Text(text.c_str());
    return zqtest::PumpUntil([&] { return Plain(TextOf(d)).find(want) != std::string::npos; }, 20000);
  }
  static void Settle() { zqtest::Pump(200); }
  // File > New with Return: a fresh print document, clicked into.
  static zorWindSpecs *NewDocument() {
    std::vector<zorWindSpecs *> before;
    for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument) before.push_back(doc);
    auto fresh = [&]() -> zorWindSpecs * {
      for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument)
        if (std::find(before.begin(), before.end(), doc) == before.end()) return doc;
      return nullptr;
    };
    gPress = {"DLG_NEW", WXK_RETURN, ""};
    Keys().Char('n', wxMOD_CONTROL);
    if (!zqtest::PumpUntil([&] { return fresh() != nullptr; })) return nullptr;
    zorWindSpecs *d = fresh();
    ClickInto(d);
    return d;
  }
  // View > Codes from the keyboard, waiting until the view is the coded
  // one (on) or the formatted one again.
  static bool ShowCodes(zorWindSpecs *d, bool on) {
    Keys().Char('d', wxMOD_CONTROL | wxMOD_ALT);
    return zqtest::PumpUntil([&] { return (d->m_CodesView != 0) == on; });
  }
  // The selected bytes of the document.
  static std::string Selected(zorWindSpecs *d) {
    if (!d->m_SelectionActive) return "";
    int64_t a = zorDocAnchor(d), c = zorDocCaret(d);
    return TextOf(d).substr(static_cast<size_t>(std::min(a, c)), static_cast<size_t>(std::max(a, c) - std::min(a, c)));
  }
  // F9, the code prompt, answered with text: the code goes in at the caret.
  static void Code(const std::string &text) {
    gPress = {"prompt", WXK_RETURN, text, "", true};
    Keys().Char(WXK_F9);
    zqtest::PumpUntil([&] { return gPress.dialog.empty() && gPresser && !gPresser->IsRunning(); });
    Settle();
  }
};

// The road a new user takes first: the program starts in a fresh home, the
// embosser offer is declined, the first print document takes the sentence
// typed into it as text, both views draw it, and Save keeps it in the
// file named in the panel, whose name the window then shows.
TEST_F(Keyboard, TheFirstPrintDocumentTakesTypingDrawsItAndSavesIt) {
  ASSERT_FALSE(Shown().empty()) << "the first start offers the embosser setup";
  EXPECT_EQ(Shown()[0].rfind("setup ", 0), 0u) << AllShown();
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr) << "start-up opens a first document";
  ASSERT_EQ(d->m_Kind, ZOR_WDT_PRINT);
  ASSERT_FALSE(d->m_SixKeyEntry);
  ClickInto(d);
  const std::string sentence = "The quick brown fox.";
  ASSERT_TRUE(TypeUntil(d, sentence, sentence)) << "typed: " << Plain(TextOf(d));
  EXPECT_EQ(Plain(TextOf(d)), sentence);

  // Both views draw the letters.
  zqtest::PumpUntil([&] { return Drawn(d).find(sentence) != std::string::npos; }, 5000);
  EXPECT_NE(Drawn(d).find(sentence), std::string::npos) << "formatted view: " << Drawn(d);
  ASSERT_TRUE(ShowCodes(d, true)) << AllShown();
  EXPECT_NE(Drawn(d).find(sentence), std::string::npos) << "coded view: " << Drawn(d);
  ASSERT_TRUE(ShowCodes(d, false));

  // Save of an untitled document asks for its file, keeps the text there
  // and names the window and its View menu entry after it.
  zqtest::TempDir dir;
  gSavePath = dir.file("fox.zqp");
  Keys().Char('s', wxMOD_CONTROL);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_NativeOpen; })) << AllShown();
  std::string saved = zqtest::ReadFile(dir.file("fox.zqp"));
  EXPECT_NE(saved.find(sentence), std::string::npos) << "the file keeps the words";
  EXPECT_NE(FrameOf(d)->GetTitle().Find("fox"), wxNOT_FOUND) << FrameOf(d)->GetTitle();
  wxMenuBar *bar = FrameOf(d)->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  bool listed = false;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    for (wxMenuItem *item : bar->GetMenu(m)->GetMenuItems())
      listed = listed || item->GetItemLabelText().Find("fox") != wxNOT_FOUND;
  EXPECT_TRUE(listed) << "the View menu lists the document by its new title";
}

// Six-key entry takes chords only while View > Six-Key Entry is on.
TEST_F(Keyboard, ChordsOnlyWhileSixKeyEntryIsOn) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  Keys().Char(WXK_END, wxMOD_CONTROL);
  const std::string before = Plain(TextOf(d));
  Keys().Char('6', wxMOD_CONTROL | wxMOD_ALT);   // View > Six-Key Entry
  ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_SixKeyEntry; })) << AllShown();
  // Dots 1 and 2 together are b.
  Keys().KeyDown('f');
  Keys().KeyDown('d');
  Keys().KeyUp('f');
  Keys().KeyUp('d');
  EXPECT_TRUE(zqtest::PumpUntil([&] { return Plain(TextOf(d)) == before + "b"; })) << Plain(TextOf(d));
  Keys().Char('6', wxMOD_CONTROL | wxMOD_ALT);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return !d->m_SixKeyEntry; }));
  EXPECT_TRUE(TypeUntil(d, "fd", before + "bfd")) << Plain(TextOf(d));
}

// Ctrl+Home and Ctrl+End go to the document's start and end, Ctrl+Left
// and Ctrl+Right by words.
TEST_F(Keyboard, CtrlCursorKeysMoveByDocumentAndWord) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  ASSERT_TRUE(TypeUntil(d, "one two three", "one two three")) << Plain(TextOf(d));
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  EXPECT_TRUE(TypeUntil(d, "A", "Aone two three")) << Plain(TextOf(d));
  Keys().Char(WXK_END, wxMOD_CONTROL);
  EXPECT_TRUE(TypeUntil(d, "Z", "Aone two threeZ")) << Plain(TextOf(d));
  // Ctrl+Right goes to the start of the next word, Ctrl+Left to the start
  // of this one or the one before.
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  Keys().Char(WXK_RIGHT, wxMOD_CONTROL);
  Keys().Char(WXK_RIGHT, wxMOD_CONTROL);
  ASSERT_TRUE(TypeUntil(d, "1", "1")) << Plain(TextOf(d));
  EXPECT_EQ(Plain(TextOf(d)), "Aone two 1threeZ");
  Keys().Char(WXK_LEFT, wxMOD_CONTROL);
  Keys().Char(WXK_LEFT, wxMOD_CONTROL);
  EXPECT_TRUE(TypeUntil(d, "2", "2")) << Plain(TextOf(d));
  EXPECT_EQ(Plain(TextOf(d)), "Aone 2two 1threeZ");
}

// The menu bar answers the keyboard: F10 opens the first menu, Alt and a
// menu's underlined letter open that menu, and neither key types into the
// document.
TEST_F(Keyboard, F10AndMnemonicsOpenMenusAndTypeNothing) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  wxFrame *frame = FrameOf(d);
  wxMenuBar *bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    EXPECT_NE(bar->GetMenuLabel(m).Find('&'), wxNOT_FOUND) << "no mnemonic: " << bar->GetMenuLabel(m);
  std::vector<wxMenu *> opened;
  auto record = [&](wxMenuEvent &e) {
    opened.push_back(e.GetMenu());
    e.Skip();
  };
  frame->Bind(wxEVT_MENU_OPEN, record);
  const std::string before = TextOf(d);
  struct {
    int key, modifiers;
    int menu;   // the top-level menu that opens
  } cases[] = {
      {WXK_F10, wxMOD_NONE, 0},
      {'v', wxMOD_ALT, bar->FindMenu("View")},
  };
  for (const auto &c : cases) {
    ASSERT_NE(c.menu, wxNOT_FOUND);
    opened.clear();
    Keys().Char(c.key, c.modifiers);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !opened.empty(); }, 5000)) << c.key;
    if (!opened.empty()) {
      EXPECT_EQ(opened.front(), bar->GetMenu(static_cast<size_t>(c.menu))) << c.key;
    }
    Keys().Char(WXK_ESCAPE);   // closes the menu
    Settle();
    EXPECT_EQ(TextOf(d), before) << "the key reached the document: " << c.key;
  }
  frame->Unbind(wxEVT_MENU_OPEN, record);
}

// Within each menu of the real menu bar no two items share an underlined
// letter: GTK would step between them instead of choosing one. A label that
// is only a number (the margin values) can only take one of its digits.
void ExpectOwnMnemonics(wxMenu *menu, const wxString &path) {
  std::map<wxChar, wxString> seen;
  for (wxMenuItem *item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    const wxString label = item->GetItemLabel();
    if (item->GetSubMenu()) ExpectOwnMnemonics(item->GetSubMenu(), path + " > " + wxMenuItem::GetLabelText(label));
    wxString plain = wxMenuItem::GetLabelText(label);
    if (plain.find_first_not_of("0123456789") == wxString::npos) continue;
    int at = label.Find('&');
    if (at == wxNOT_FOUND || static_cast<size_t>(at) + 1 >= label.size()) continue;
    const wxChar key = wxTolower(label[static_cast<size_t>(at) + 1]);
    auto it = seen.find(key);
    EXPECT_TRUE(it == seen.end()) << path << ": \"" << plain << "\" and \"" << (it == seen.end() ? "" : it->second)
                                  << "\" share their underlined letter";
    seen[key] = plain;
  }
}

TEST_F(Keyboard, EachMenusItemsHaveUnderlinedLettersOfTheirOwn) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  wxMenuBar *bar = FrameOf(d)->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    ExpectOwnMnemonics(bar->GetMenu(m), wxMenuItem::GetLabelText(bar->GetMenuLabel(m)));
}

std::vector<std::string> gOpened;   // the help pages handed to the browser
bool gBrowser = true;               // whether a browser starts

// F1 opens the help book's start page, shipped in the resources, in the
// browser; Help > What's New, chosen from the keyboard, a page of the book
// too; and a browser that cannot start is said so.
TEST_F(Keyboard, HelpPagesAreShippedAndOpenOrSayWhyNot) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  zqwxApp::HelpOpener previous = zqwxApp::SetHelpOpener([](const wxString &url) {
    gOpened.push_back(url.utf8_string());
    return gBrowser;
  });
  auto file = [](const std::string &url) { return url.rfind("file://", 0) == 0 ? url.substr(7) : std::string(); };
  struct {
    int key, modifiers, then;   // then: a second key, 0 for none
    const char *page;
  } cases[] = {
      {WXK_F1, wxMOD_NONE, 0, "help/index.html"},
      {'h', wxMOD_ALT, 'w', "help/whats_new.html"},
      {'h', wxMOD_ALT, 's', "help/samples.html"},
  };
  for (bool browser : {true, false}) {
    for (const auto &c : cases) {
      gBrowser = browser;
      gOpened.clear();
      const size_t boxes = Shown().size();
      Keys().Char(c.key, c.modifiers);
      if (c.then) {
        Settle();
        Keys().Char(c.then);
      }
      ASSERT_TRUE(zqtest::PumpUntil([&] { return !gOpened.empty(); }, 10000)) << c.page << AllShown();
      const std::string url = gOpened.back();
      EXPECT_NE(url.find(c.page), std::string::npos) << url;
      EXPECT_TRUE(std::filesystem::exists(file(url))) << "shipped: " << url;
      if (browser) {
        Settle();
        EXPECT_EQ(Shown().size(), boxes) << AllShown();
      } else {
        ASSERT_TRUE(zqtest::PumpUntil([&] { return Shown().size() > boxes; }, 5000)) << c.page;
        EXPECT_NE(Shown().back().find("browser"), std::string::npos) << Shown().back();
      }
    }
  }
  zqwxApp::SetHelpOpener(previous);
}

// Every Help item opens a page shipped in the resources through the
// desktop's browser: a stand-in browser on the search path records what it
// was asked to open.
TEST_F(Keyboard, EveryHelpItemOpensAShippedPageInTheBrowser) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  zqtest::TempDir bin;
  const std::string record = bin.file("opened");
  {
    std::ofstream script(bin.file("xdg-open"));
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
  }
  ASSERT_EQ(chmod(bin.file("xdg-open").c_str(), 0755), 0);
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.path() + ":" + path).c_str(), 1);
  auto opened = [&] {
    std::ifstream in(record);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  };
  struct {
    int key, modifiers, then;   // then: the item's letter in the Help menu, 0 for none
    const char *page;
  } cases[] = {
      {WXK_F1, wxMOD_NONE, 0, "help/index.html"},          {'h', wxMOD_ALT, 's', "help/samples.html"},
      {'h', wxMOD_ALT, 't', "help/tables.html"},           {'h', wxMOD_ALT, 'w', "help/whats_new.html"},
      {'h', wxMOD_ALT, 'u', "help/updates.html"},
  };
  const size_t boxes = Shown().size();
  for (const auto &c : cases) {
    std::remove(record.c_str());
    Keys().Char(c.key, c.modifiers);
    if (c.then) {
      Settle();
      Keys().Char(c.then);
    }
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !opened().empty(); }, 10000)) << c.page << AllShown();
    // The browser is handed the page's path (or its file URL).
    std::string url = opened();
    if (url.rfind("file://", 0) == 0) url.erase(0, 7);
    EXPECT_NE(url.find(c.page), std::string::npos) << url;
    EXPECT_TRUE(std::filesystem::exists(url)) << "shipped: " << url;
  }
  setenv("PATH", path.c_str(), 1);
  Settle();
  EXPECT_EQ(Shown().size(), boxes) << AllShown();
}

// Return presses the default button of the New and Open File dialogs;
// Escape cancels the question about unsaved changes, and the document
// stays.
TEST_F(Keyboard, ReturnAcceptsTheDialogsAndEscapeCancelsTheQuestion) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ClickInto(d);
  auto count = [] {
    int n = 0;
    for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument) ++n;
    return n;
  };
  const int before = count();
  gPress = {"DLG_NEW", WXK_RETURN, ""};
  Keys().Char('n', wxMOD_CONTROL);
  EXPECT_TRUE(zqtest::PumpUntil([&] { return count() == before + 1; })) << "File > New, Return" << AllShown();

  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("note.txt"), "Plain words here.\n"));
  ClickInto(d);
  gSavePath = dir.file("note.txt");
  gPress = {"DLG_FILE_IMPORT", WXK_RETURN, ""};
  Keys().Char('o', wxMOD_CONTROL);
  EXPECT_TRUE(zqtest::PumpUntil([&] { return count() == before + 2; })) << "File > Open, Return" << AllShown();
  bool opened = false;
  for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument)
    opened = opened || Plain(TextOf(doc)).find("Plain words here.") != std::string::npos;
  EXPECT_TRUE(opened);

  ClickInto(d);
  ASSERT_TRUE(TypeUntil(d, "x", "x"));
  gPress = {"ask", WXK_ESCAPE, ""};
  Keys().Char('w', wxMOD_CONTROL);   // File > Close
  ASSERT_TRUE(zqtest::PumpUntil([&] { return !gPress.key && gPresser && !gPresser->IsRunning(); })) << AllShown();
  Settle();
  EXPECT_EQ(count(), before + 2) << "the document stays open";
  EXPECT_EQ(First(), d);
  EXPECT_EQ(Plain(TextOf(d)), "x");

  // Edit > Find: the words typed into its field, Return finds them.
  ASSERT_TRUE(TypeUntil(d, " brown fox", "x brown fox"));
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  gPress = {"DLG_FIND", WXK_RETURN, "fox"};
  Keys().Char('f', wxMOD_CONTROL);
  // The search ran with the typed words and the caret went to them.
  const int64_t fox = static_cast<int64_t>(TextOf(d).find("fox"));
  EXPECT_TRUE(zqtest::PumpUntil([&] { return std::string(d->m_Find.find.text) == "fox"; }))
      << "Edit > Find, Return" << AllShown();
  EXPECT_GE(d->m_Editor->cursor.offset, fox);
  EXPECT_LE(d->m_Editor->cursor.offset, fox + 3);
}

// View > Translated Line (Ctrl+Alt+T) shows the line in the frame at once,
// above the status bar, and takes it away again.
TEST_F(Keyboard, TheTranslatedLineShowsAndGoesAtOnce) {
  zorWindSpecs *d = First();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->m_TranslatedLineWindow, nullptr);
  ClickInto(d);
  wxWindow *line = d->m_TranslatedLineWindow;
  auto inFrame = [&] {
    wxRect client(FrameOf(d)->GetClientSize());
    wxRect at(line->GetPosition(), line->GetSize());
    return line->IsShownOnScreen() && at.height > 0 && client.Contains(at);
  };
  const bool shown = d->m_ShowTranslatedLine;
  EXPECT_EQ(inFrame(), shown);
  for (int i = 0; i < 2; ++i) {
    Keys().Char('t', wxMOD_CONTROL | wxMOD_ALT);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_ShowTranslatedLine != shown; })) << AllShown();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return inFrame() == !shown; }, 5000)) << "toggled " << i;
    Keys().Char('t', wxMOD_CONTROL | wxMOD_ALT);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_ShowTranslatedLine == shown; }));
    EXPECT_TRUE(zqtest::PumpUntil([&] { return inFrame() == shown; }, 5000)) << "back " << i;
  }
}

// Replace All started in a selection replaces only there; leaving it is
// asked with the count made, and declining keeps the rest as it was.
TEST_F(Keyboard, ReplaceAllInASelectionKeepsToIt) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  ASSERT_TRUE(TypeUntil(d, "cat cat cat cat", "cat cat cat cat")) << Plain(TextOf(d));
  // The middle two words, selected from the keyboard.
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  Keys().Char(WXK_RIGHT, wxMOD_CONTROL);
  for (int i = 0; i < 7; ++i) Keys().Char(WXK_RIGHT, wxMOD_SHIFT);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return Selected(d) == "cat cat"; })) << "[" << Selected(d) << "]";
  gPresses = {{"DLG_REPLACE", WXK_RETURN, "cat\tdog"}, {"DLG_REPLACE_CONFIRM", 0, "", "DLG_REPLACE_CONFIRM_ALL"}};
  const size_t shown = Shown().size();
  Keys().Char('h', wxMOD_CONTROL);   // Edit > Replace
  ASSERT_TRUE(zqtest::PumpUntil([&] {
    return Shown().size() > shown && Shown().back().find("Replacements made: ") != std::string::npos;
  })) << AllShown();
  EXPECT_EQ(Plain(TextOf(d)), "cat dog dog cat");
  std::string asked;
  for (size_t i = shown; i < Shown().size(); ++i) asked += Shown()[i] + "\n";
  EXPECT_NE(asked.find("Replacements made in the selection: 2."), std::string::npos) << asked;
  EXPECT_NE(Shown().back().find("Replacements made: 2."), std::string::npos) << asked;
  gPresses.clear();
}

// A selected style code replaced through the code prompt (F9) gives way to
// the new code alone: its end code stays.
TEST_F(Keyboard, ASelectedStyleCodeReplacedKeepsItsPartner) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  ASSERT_TRUE(ShowCodes(d, true)) << AllShown();
  Code("es~x.");
  ASSERT_TRUE(TypeUntil(d, "Title", "Title")) << AllShown();
  Code("ee~x.");
  const std::string start = "\x1C" "es~x." "\x1F", end = "\x1C" "ee~x." "\x1F";
  ASSERT_EQ(TextOf(d), start + "Title" + end) << AllShown();
  // From the start of the words, Shift+Left takes the code before them.
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  Keys().Char(WXK_RIGHT);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return zorDocCaret(d) == static_cast<int64_t>(start.size()); }))
      << zorDocCaret(d);
  Keys().Char(WXK_LEFT, wxMOD_SHIFT);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return Selected(d) == start; }))
      << "[" << Selected(d) << "] anchor " << zorDocAnchor(d) << " caret " << zorDocCaret(d);
  Code("es~y.");
  EXPECT_EQ(TextOf(d), "\x1C" "es~y." "\x1F" "Title" + end);
  ASSERT_TRUE(ShowCodes(d, false));
}

// Ctrl+Home goes to the very start in the coded view, where the codes stand
// as text and may need something before them, and past the leading codes in
// the formatted view, which does not show them.
TEST_F(Keyboard, CtrlHomeGoesToTheStartThatTheViewShows) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  ASSERT_TRUE(ShowCodes(d, true)) << AllShown();
  Code("es~x.");
  ASSERT_TRUE(TypeUntil(d, "Title", "Title")) << AllShown();
  const std::string code = "\x1C" "es~x." "\x1F";
  ASSERT_EQ(TextOf(d), code + "Title") << AllShown();
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return zorDocCaret(d) == 0; })) << zorDocCaret(d);
  Keys().Text("A");
  EXPECT_TRUE(zqtest::PumpUntil([&] { return TextOf(d) == "A" + code + "Title"; })) << TextOf(d);
  Keys().Char(WXK_BACK);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return TextOf(d) == code + "Title"; })) << TextOf(d);

  ASSERT_TRUE(ShowCodes(d, false));
  Keys().Char(WXK_END, wxMOD_CONTROL);
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  Keys().Text("B");
  EXPECT_TRUE(zqtest::PumpUntil([&] { return TextOf(d) == code + "BTitle"; })) << TextOf(d);
}

// Edit > Next Misspelling reads a word with assisted hyphens in it (typed
// as the code "-") as the one word it is.
TEST_F(Keyboard, TheSpellCheckReadsAWordWholeOverAssistedHyphens) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  ASSERT_TRUE(TypeUntil(d, "dic", "dic"));
  Code("-");
  ASSERT_TRUE(TypeUntil(d, "tion", "dic\x1Dtion")) << TextOf(d);
  Code("-");
  ASSERT_TRUE(TypeUntil(d, "ary xqzt", "dic\x1Dtion\x1D" "ary xqzt")) << TextOf(d);
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  Keys().Char('l', wxMOD_CONTROL | wxMOD_SHIFT);   // Edit > Next Misspelling
  EXPECT_TRUE(zqtest::PumpUntil([&] { return !Selected(d).empty(); })) << AllShown();
  EXPECT_EQ(Selected(d), "xqzt") << AllShown();
}

// The page-number fields take numbers of more than five digits, Return
// pressing OK: Document > Page Numbering's first number shown, and Layout >
// Set Page Number at the start, whose number the page then shows.
TEST_F(Keyboard, PageNumberFieldsTakeLargeNumbers) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  gPress = {"DLG_PAGE_NUMBERING", WXK_RETURN, "100000", "DLG_PAGENUM_FIRST_DISPLAYED", true};
  Keys().Char('d', wxMOD_ALT);
  Settle();
  Keys().Char('n');
  ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_PageNumbering.m_FirstPageNumber == 100000; }))
      << d->m_PageNumbering.m_FirstPageNumber << AllShown();
  ClickInto(d);
  ASSERT_TRUE(TypeUntil(d, "words", "words"));
  Keys().Char(WXK_HOME, wxMOD_CONTROL);
  gPress = {"DLG_SET_PAGE", WXK_RETURN, "1234567", "DLG_SET_PAGE_NUMBER", true};
  Keys().Char('l', wxMOD_ALT);
  Settle();
  Keys().Char('u');   // Set Page N_umber
  Settle();
  EXPECT_TRUE(zqtest::PumpUntil([&] { return TextOf(d).find("pv1234567") != std::string::npos; }))
      << TextOf(d) << AllShown();
  EXPECT_TRUE(zqtest::PumpUntil([&] { return Drawn(d).find("1234567") != std::string::npos; }, 5000)) << Drawn(d);
}

// The translated line of a print document, as its window draws it: a
// direct braille code at the start of the row shows its braille, an
// assisted hyphen and a hard space are no unknown characters, in both views.
TEST_F(Keyboard, ThePrintTranslatedLineShowsDirectBrailleAndSpecialSpaces) {
  zorWindSpecs *d = NewDocument();
  ASSERT_NE(d, nullptr) << AllShown();
  ASSERT_NE(d->m_TranslatedLineWindow, nullptr);
  if (!d->m_ShowTranslatedLine) Keys().Char('t', wxMOD_CONTROL | wxMOD_ALT);
  ASSERT_TRUE(zqtest::PumpUntil([&] { return d->m_ShowTranslatedLine; })) << AllShown();
  Code("d~xyz");
  ASSERT_TRUE(TypeUntil(d, "ab", "ab"));
  Code("-");
  ASSERT_TRUE(TypeUntil(d, "cd", "cd"));
  Code("'");
  ASSERT_TRUE(TypeUntil(d, "ef", "ef"));
  ASSERT_EQ(TextOf(d), "\x1C" "d~xyz" "\x1F" "ab\x1D" "cd\x1E" "ef");
  auto line = [&] { return DrawnIn(d->m_TranslatedLineWindow); };
  EXPECT_TRUE(zqtest::PumpUntil([&] { return line().rfind("xyz abcd ef", 0) == 0; }, 5000)) << line();
  ASSERT_TRUE(ShowCodes(d, true));
  EXPECT_TRUE(zqtest::PumpUntil([&] { return line() == "[d~xyz]abcd[&apos;]ef"; }, 5000)) << line();
  ASSERT_TRUE(ShowCodes(d, false));
}

}  // namespace
