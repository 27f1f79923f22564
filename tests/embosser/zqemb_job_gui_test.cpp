// The "Emboss To" dialog of a file port without a name, shown on the test
// display and answered as a user would.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_port.h"
#include "tests/embosser/zqemb_fixture.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

// Answers the first file dialog once it is on the screen: with a path it
// chooses that file, without one it presses Cancel.
class DialogAnswer : public wxModalDialogHook {
 public:
  explicit DialogAnswer(std::string path = "") : path_(std::move(path)) { Register(); }
  ~DialogAnswer() override { Unregister(); }
  int Enter(wxDialog *dialog) override {
    // The dialog passes here twice on its way to the screen; answer once.
    auto *files = dynamic_cast<wxFileDialog *>(dialog);
    if (files && files != answered_) {
      answered_ = files;
      shown++;
      title = files->GetMessage().ToStdString();
      files->CallAfter([this, files] {
        if (path_.empty()) {
          files->EndModal(wxID_CANCEL);
        } else {
          files->SetPath(wxString::FromUTF8(path_));
          files->EndModal(wxID_OK);
        }
      });
    }
    return wxID_NONE;  // shown for real
  }
  void Exit(wxDialog *) override {}
  std::string title;
  int shown = 0;

 private:
  std::string path_;
  wxFileDialog *answered_ = nullptr;
};

const char kElt[] = "\"Plain\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";

class EmbossTo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, defs.rc);
    ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_PortType, 2));
    ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_PortName, ""));
    strcpy(dim.Form, "11_w");
    dim.LinesPerPage = 25;
    dim.CharsPerLine = 40;
  }
  int Open(Emb_Job__struct **job) {
    return Emb_Job_OpenEx(job, c.c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1, 4, 0, 0,
                          0, 0, nullptr, 0, nullptr, nullptr, 0);
  }
  Definitions defs{kElt};
  Config c{&defs.set, 0, sizeof(s__zqemb_braille_dim)};
  s__zqemb_braille_dim dim{};
};

}  // namespace

TEST_F(EmbossTo, CancelEndsTheOpen) {
  DialogAnswer answer;
  Emb_Job__struct *job = nullptr;
  EXPECT_EQ(1, Open(&job));
  EXPECT_EQ(nullptr, job);
  EXPECT_EQ(1, answer.shown);
  EXPECT_EQ("Emboss To", answer.title);
}

TEST_F(EmbossTo, ChosenFileReceivesTheJob) {
  const std::string path = defs.path() + "chosen.brf";
  // The save dialog takes a typed name in the folder it shows, which starts
  // as the current one: the test's own.
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, chdir(defs.path().c_str()));
  DialogAnswer answer(path);
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job));
  EXPECT_EQ(path, wxString(Emb_Job_ReadDialogPath(job)).ToStdString());
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
  ASSERT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
  ASSERT_EQ(0, Emb_Job_ClosePage(job));
  ASSERT_EQ(0, Emb_Job_CloseCopy(job));
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ("ab\r\n\f", zqtest::ReadFile(path));
  EXPECT_EQ(0, chdir(cwd));
}
