#include "base/zorInstall.h"

#include "base/zorres.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const int PROMPT_INSTALL_MATHTYPE_TRANSLATORS = 3574;

// Answers the install question by pressing one of its buttons.
class Answer : public wxModalDialogHook {
 public:
  explicit Answer(const char *button) : m_button(button) { Register(); }
  ~Answer() override { Unregister(); }
  int asked = 0;
  std::string text;
  bool hasCheckBox = false;

 protected:
  int Enter(wxDialog *dialog) override {
    asked++;
    if (auto *t = dynamic_cast<wxStaticText *>(dialog->FindWindow("DLG_WORDTMPL_INSTALL_TEXT")))
      text = t->GetLabel().utf8_string();
    std::replace(text.begin(), text.end(), '\n', ' ');   // wrapped to the box's width
    hasCheckBox = dynamic_cast<wxCheckBox *>(dialog->FindWindow("DLG_WORDTMPL_INSTALL_NOT_AGAIN")) != nullptr;
    std::string name = m_button;
    wxTheApp->CallAfter([dialog, name] {
      auto *b = dynamic_cast<wxButton *>(dialog->FindWindow(name));
      if (!b) {
        dialog->EndModal(-1);
        return;
      }
      wxCommandEvent click(wxEVT_BUTTON, b->GetId());
      click.SetEventObject(b);
      b->GetEventHandler()->ProcessEvent(click);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog *) override {}

 private:
  const char *m_button;
};

// The resources folder becomes a scratch folder holding the files to install.
class Installing : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::UseCatalogue();
    zorRegisterResources();   // the question's dialog, controls and text by number
    if (const char *o = getenv("ZINDLE_RESOURCES")) old_ = o;
    setenv("ZINDLE_RESOURCES", resources_.path().c_str(), 1);
    ASSERT_TRUE(zqtest::WriteFile(resources_.file("Our Translator.tdl"), "translator v2"));
    dest_ = wxString::FromUTF8(destination_.path()).BeforeLast('/');
  }
  void TearDown() override { setenv("ZINDLE_RESOURCES", old_.c_str(), 1); }
  int Install(const wchar_t *file) {
    return zorPromptAndOptionallyInstallFiles(PROMPT_INSTALL_MATHTYPE_TRANSLATORS, "InstallMathTypeTranslators",
                                              dest_.wc_str(), file, nullptr);
  }
  static void SetTime(const std::string &path, time_t when) {
    struct utimbuf t = {when, when};
    utime(path.c_str(), &t);
  }
  zqtest::TempDir resources_, destination_;
  wxString dest_;
  std::string old_;
};

TEST_F(Installing, AnUpToDateCopyAsksNothing) {
  ASSERT_TRUE(zqtest::WriteFile(destination_.file("Our Translator.tdl"), "translator v2"));
  SetTime(resources_.file("Our Translator.tdl"), 1000000);
  SetTime(destination_.file("Our Translator.tdl"), 1000000);   // as new counts as up to date
  Answer yes("DLG_WORDTMPL_INSTALL_YES");
  EXPECT_EQ(0, Install(L"Our Translator.tdl"));
  EXPECT_EQ(0, yes.asked);
}

TEST_F(Installing, AMissingFileIsOfferedOnce) {
  {
    Answer no("DLG_WORDTMPL_INSTALL_NO");
    EXPECT_EQ(0, Install(L"Our Translator.tdl"));
    EXPECT_EQ(1, no.asked);
    EXPECT_TRUE(no.hasCheckBox);
    EXPECT_EQ("The equation editor's translator for LaTeX is missing or older than the one of this program. Install it now?",
              no.text);
    EXPECT_FALSE(fs::exists(destination_.file("Our Translator.tdl")));
  }
  Answer yes("DLG_WORDTMPL_INSTALL_YES");
  EXPECT_EQ(0, Install(L"Our Translator.tdl"));
  EXPECT_EQ(1, yes.asked);
  EXPECT_EQ("translator v2", zqtest::ReadFile(destination_.file("Our Translator.tdl")));
}

TEST_F(Installing, AnOlderCopyIsReplaced) {
  ASSERT_TRUE(zqtest::WriteFile(destination_.file("Our Translator.tdl"), "translator v1"));
  SetTime(destination_.file("Our Translator.tdl"), 1000000);
  SetTime(resources_.file("Our Translator.tdl"), 2000000);
  Answer yes("DLG_WORDTMPL_INSTALL_YES");
  EXPECT_EQ(0, Install(L"Our Translator.tdl"));
  EXPECT_EQ("translator v2", zqtest::ReadFile(destination_.file("Our Translator.tdl")));
}

TEST_F(Installing, ASourceMissingFromTheResourcesAsksNothing) {
  Answer yes("DLG_WORDTMPL_INSTALL_YES");
  EXPECT_EQ(0, Install(L"Not Shipped.tdl"));
  EXPECT_EQ(0, yes.asked);
}

TEST_F(Installing, ACopyThatFailsIsReportedWithItsSystemError) {
  fs::remove_all(destination_.path());   // the destination folder is gone
  Answer yes("DLG_WORDTMPL_INSTALL_YES");
  apptest::LogCatcher log;
  EXPECT_EQ(ENOENT, Install(L"Our Translator.tdl"));
  ASSERT_EQ(1u, log.entries.size());
  EXPECT_NE(std::string::npos, log.entries[0].text.find(resources_.file("Our Translator.tdl"))) << log.entries[0].text;
  EXPECT_NE(std::string::npos, log.entries[0].text.find("Our Translator.tdl (")) << log.entries[0].text;
}

}  // namespace
