#include "base/zorMessages.h"

#include "base/zorResStrings.h"
#include "base/zorTaskTitle.h"
#include "core/zqerr.h"
#include "framework/zqwxXVTApp.h"
#include "tests/app/app_test_support.h"
#include "tests/support/zqtest_dialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every modal dialog is handed to answer, which says how it ends.
using zqtest::DialogCatcher;

void ButtonsIn(wxWindow *w, std::vector<wxButton *> *out) {
  for (wxWindow *child : w->GetChildren()) {
    if (auto *b = dynamic_cast<wxButton *>(child)) {
      if (b->IsShown()) out->push_back(b);
    } else {
      ButtonsIn(child, out);
    }
  }
}
std::vector<wxButton *> ButtonsOf(wxWindow *w) {
  std::vector<wxButton *> out;
  ButtonsIn(w, &out);
  return out;
}

std::string TextOf(wxWindow *w) {
  for (wxWindow *child : w->GetChildren()) {
    if (auto *t = dynamic_cast<wxStaticText *>(child)) return t->GetLabelText().utf8_string();
    std::string inner = TextOf(child);
    if (!inner.empty()) return inner;
  }
  return "";
}

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::UseCatalogue();
    apptest::RegisterString(1042, "ASK_RESPONSE_POSITIVE");
    apptest::RegisterString(1040, "ASK_RESPONSE_NEGATIVE");
    apptest::RegisterString(9001, "Replace %s with %d?");     // a key that is its own text
    apptest::RegisterString(9003, "Say %s");
  }
};

// The question box: the buttons shown, and pressing one of them.
TEST_F(MessagesTest, QuestionWithTwoButtonsAnswersTheSecondButtonsNumber) {
  std::vector<std::string> labels;
  std::string message;
  DialogCatcher catcher([&](wxDialog *d) {
    for (wxButton *b : ButtonsOf(d)) labels.push_back(b->GetLabelText().utf8_string());
    message = TextOf(d);
    // Once the box runs, the second button is pressed as a click does it.
    wxTheApp->CallAfter([d] {
      wxButton *second = ButtonsOf(d)[1];
      wxCommandEvent click(wxEVT_BUTTON, second->GetId());
      click.SetEventObject(second);
      second->GetEventHandler()->ProcessEvent(click);
    });
    return wxID_NONE;   // show it
  });
  int answer = zorAskQuestion(1042, 1040, 0, 9001, "abc", 7);
  EXPECT_EQ(1040, answer);
  // The two answers have their texts in the catalogue.
  EXPECT_EQ((std::vector<std::string>{"Yes", "No"}), labels);
  EXPECT_EQ("Replace abc with 7?", message);
}

TEST_F(MessagesTest, QuestionFallbacksAndLiteralText) {
  std::vector<std::string> labels;
  std::string message;
  DialogCatcher catcher([&](wxDialog *d) {
    labels.clear();
    for (wxButton *b : ButtonsOf(d)) labels.push_back(b->GetLabelText().utf8_string());
    message = TextOf(d);
    return wxID_CANCEL;   // closed without a button
  });
  EXPECT_EQ(5101, zorAskQuestion(7771, 0, 7773, 7775));   // the box's own answer
  EXPECT_EQ((std::vector<std::string>{"Button 7771", "Button 7773"}), labels);
  EXPECT_EQ("Error message 7775", message);
  EXPECT_EQ(5101, zorAskQuestion(1042, 0, 0, 0));
  EXPECT_EQ("Error message 0", message);
  // A "%s" that comes in with an argument is shown, not formatted again.
  zorAskQuestion(1042, 0, 0, 9003, "100%s sure");
  EXPECT_EQ("Say 100%s sure", message);
}

TEST_F(MessagesTest, ResourceTextsAndTheirFallbacks) {
  EXPECT_EQ("EN", zorResGetString(1785).utf8_string());
  EXPECT_EQ("EN", zorGetResString(1785).utf8_string());
  EXPECT_EQ("String 7001", zorResGetString(7001).utf8_string());
  EXPECT_EQ("Resource #7001", zorGetResString(7001).utf8_string());
  EXPECT_TRUE(zorLanguageEquals("EN"));
  EXPECT_FALSE(zorLanguageEquals("en"));
  EXPECT_FALSE(zorLanguageEquals(nullptr));
}

std::string Narrow(int message, ...) {
  char out[ZOR_MSG_SIZE];
  memset(out, 'x', sizeof out);
  va_list args;
  va_start(args, message);
  zorMakeErrorStringA(out, message, args);
  va_end(args);
  return out;
}

std::wstring Wide(int message, ...) {
  wchar_t out[ZOR_MSG_SIZE];
  va_list args;
  va_start(args, message);
  zorMakeErrorStringW(out, message, args);
  va_end(args);
  return out;
}

TEST_F(MessagesTest, ErrorStringsAreFormattedAndBounded) {
  EXPECT_EQ("Replace a with 3?", Narrow(9001, "a", 3));
  EXPECT_EQ(L"Replace a with 3?", Wide(9001, "a", 3));
  EXPECT_EQ("Error message 7002", Narrow(7002));
  EXPECT_EQ(L"Error message 0", Wide(0));
  std::string big(2000, 'q');
  EXPECT_EQ(size_t(ZOR_MSG_MAX), Narrow(9003, big.c_str()).size());
  EXPECT_EQ(size_t(ZOR_MSG_MAX), Wide(9003, big.c_str()).size());
  EXPECT_EQ(L"Say " + std::wstring(ZOR_MSG_MAX - 4, L'q'), Wide(9003, big.c_str()));
}

TEST_F(MessagesTest, CachedStringsAreRead) {
  EXPECT_TRUE(zorReadResStrings());
  EXPECT_STREQ("<", zorResStrCodeReturn);
  EXPECT_STREQ(">", zorResStrCodeTab);
  EXPECT_STREQ("pv%d", zorResStrCodeSetPage);
  EXPECT_STREQ(L"Page:", zorResStrCursorInfoPage);
  EXPECT_STREQ(L"Style: %ls (%d)", zorResStrStyleInfoTemplateN);
  EXPECT_STREQ("(no style)", zorResStrStyleInfoNoStyle);
  EXPECT_STREQ(L"(no style)", zorResStrStyleInfoNoStyleUnicode);
  EXPECT_STREQ("es~", zorResStrCodePrefixElementStart);
  EXPECT_STREQ("ee~", zorResStrCodePrefixElementEnd);
  static bool tableOk;
  tableOk = false;
  zorTableReadResStringsHook = [] { return tableOk; };
  EXPECT_FALSE(zorReadResStrings());
  tableOk = true;
  EXPECT_TRUE(zorReadResStrings());
  zorTableReadResStringsHook = nullptr;
}

TEST_F(MessagesTest, ErrorRecordIsShownFilled) {
  std::string shown;
  DialogCatcher catcher([&](wxDialog *d) {
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(d)) shown = box->GetMessage().utf8_string();
    return wxID_OK;
  });
  zqerr__s_report report{};
  zqerr_report_activate(&report, "zqios", 42);
  report.step = 3;
  zorProcessZQERR_REPORT(&report, "zorSave.cpp", 118);
  EXPECT_EQ("Error 42 reported by zqios from zorSave.cpp line 118 step 3", shown);
}

TEST(TaskTitle, TemplateTakesTheHandleInHexadecimal) {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  ASSERT_NE(nullptr, app);
  wxWindow *saved = app->m_taskWin;
  auto *frame = new wxFrame(nullptr, wxID_ANY, "before");
  app->m_taskWin = frame;
  gTaskWinTitleTemplate[0] = L'\0';
  zorAdjustTaskWinTitle();
  EXPECT_EQ("before", frame->GetTitle());
  wcscpy(gTaskWinTitleTemplate, L"Zindle {hWnd} and {hWnd}");
  zorAdjustTaskWinTitle();
  EXPECT_EQ("Zindle 00000000 and 00000000", frame->GetTitle());
  app->m_taskWin = saved;
  frame->Destroy();
  gTaskWinTitleTemplate[0] = L'\0';
  zorAdjustTaskWinTitle();   // no task window: nothing happens
}

}  // namespace
