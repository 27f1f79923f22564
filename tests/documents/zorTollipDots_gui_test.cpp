// The teaching-series dialog's list over a real list box: the steps of the
// chosen series, the document's step selected, and the chosen step taken
// into the document.
#include "docdata/zorTollip.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "docdata/zorTranslateStyles.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

namespace {

const char kCatalogue[] =
    "English\nAmerica\nen/ full + fin / back + bin\n"
    "u1: Basic Unit 1.\nu2: Basic Unit 2.\nu3: Basic Unit 3.\n"
    "w1: Words Lesson 1\nw2: Words Lesson 2\n";

enum { kList = 5012 };

class TollipDots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
    std::string path = dir_.file("tollip.tlq");
    ASSERT_TRUE(zqtest::WriteFile(path, kCatalogue));
    int line = 0;
    ASSERT_EQ(zorReadLanguageFile(path.c_str(), &line), 0);
    dialog_ = new wxFrame(nullptr, wxID_ANY, "series");
    box_ = new wxListBox(dialog_, kList);
    d_ = doctest::NewDocument("", ZOR_WDT_PRINT);
    const char *names[] = {"u1", "fin", "back", "bin"};
    for (int i = 0; i < 4; i++) std::strcpy(d_->m_TableNames[i], names[i]);
    d_->AddStyle("initial", "\x1C" "g1l\x1F\x1C" "x\x1F", "", 0);
  }
  void TearDown() override {
    doctest::Release(d_);
    dialog_->Destroy();
    zorFreeLanguageList();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (unsigned i = 0; i < box_->GetCount(); i++) out.push_back(box_->GetString(i).utf8_string());
    return out;
  }
  zqtest::TempDir dir_;
  wxFrame *dialog_ = nullptr;
  wxListBox *box_ = nullptr;
  zorWindSpecs *d_ = nullptr;
};

TEST_F(TollipDots, StepsOfTheChosenSeries) {
  int first = -1;
  d_->m_TollipIndex = 4;
  zorFillTollipDotsListBox(d_, dialog_, kList, 9501, &first);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Words Lesson 1", "Words Lesson 2"}));
  EXPECT_EQ(box_->GetSelection(), 1) << "the document's step";

  d_->m_TollipIndex = 4;   // not in the first series: its first step is selected
  zorFillTollipDotsListBox(d_, dialog_, kList, 9500, &first);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Basic Unit 1.", "Basic Unit 2.", "Basic Unit 3."}));
  EXPECT_EQ(box_->GetSelection(), 0);
}

TEST_F(TollipDots, TheChosenStepBecomesTheDocumentsTable) {
  int first = -1;
  zorFillTollipDotsListBox(d_, dialog_, kList, 9501, &first);
  box_->SetSelection(1);
  zorTollipDotsSetTablename(d_, dialog_, kList, first);
  EXPECT_STREQ(d_->m_TableNames[0], "w2");
  EXPECT_STREQ(d_->m_TableNames[1], "fin");
  EXPECT_EQ(d_->m_TollipIndex, 4);
  zqc_style initial = lookup_style_name(reinterpret_cast<const char *>(d_), "initial", 0, nullptr);
  EXPECT_STREQ(initial.start, "\x1C" "x\x1F") << "a step carries its own grade";
}

}  // namespace
