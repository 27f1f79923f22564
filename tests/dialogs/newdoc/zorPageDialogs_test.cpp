// Page numbering and set page over real documents: the corners a choice
// takes from its companion group, the numbers refused, and a document that
// takes no change.
#include "dialogs/zorPageDialogs.h"

#include <string>

#include "documents/zorCodeList.h"
#include "docdata/zorTollip.h"
#include "tests/dialogs/newdoc/newdoc_fixture.h"
#include "tests/documents/edit_fixture.h"

namespace {

using namespace newdoctest;

enum { kOk = 5100, kCancel = 5101 };

class PageNumbering : public Dialogs {
 protected:
  wxWindow *OpenNumbering(zorWindSpecs *d) {
    info_ = zorPageNumberingInfo{d, d->m_PageNumbering};
    return Open(DLG_PAGE_NUMBERING, DLG_PAGE_NUMBERING_eh, &info_);
  }
  zorWindSpecs *Doc() {
    zorWindSpecs *d = New(edittest::Coded("x"), ZOR_WDT_BRAILLE);
    EXPECT_NE(d, nullptr);
    if (d) {
      d->m_PageNumbering.m_BrailleEven = d->m_PageNumbering.m_BrailleOdd = 2;
      d->m_PageNumbering.m_PrintEven = d->m_PageNumbering.m_PrintOdd = 0;
      d->m_PageNumbering.m_FirstPageNumber = 3;
    }
    return d;
  }
  zorPageNumberingInfo info_{};
};

TEST_F(PageNumbering, ACornerTakenInOneGroupIsGivenUpInItsCompanion) {
  zorWindSpecs *d = Doc();
  ASSERT_NE(d, nullptr);
  wxWindow *w = OpenNumbering(d);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Checked(w, 9)) << "braille even upper right";
  EXPECT_FALSE(Enabled(w, 21)) << "so print even upper right is taken";
  EXPECT_FALSE(Enabled(w, 27));
  Click(w, 8);   // braille even: upper left
  EXPECT_EQ(info_.numbering.m_BrailleEven, 1);
  EXPECT_FALSE(Enabled(w, 20)) << "print even upper left";
  EXPECT_TRUE(Enabled(w, 21)) << "upper right given back";
  Click(w, 11);  // braille even: lower right
  EXPECT_TRUE(Enabled(w, 20)) << "print even upper left again";
  EXPECT_FALSE(Enabled(w, 23)) << "print even lower right";
  EXPECT_TRUE(Enabled(w, 26)) << "the odd pages' groups are their own";
  Click(w, 19);  // print even: none takes nothing
  Click(w, 26);  // print odd: upper left
  EXPECT_FALSE(Enabled(w, 14)) << "braille odd upper left";
  EXPECT_TRUE(Enabled(w, 8)) << "braille even untouched";
}

TEST_F(PageNumbering, OkAppliesTheChoiceAndRefusesAFirstNumberBelowOne) {
  zorWindSpecs *d = Doc();
  ASSERT_NE(d, nullptr);
  wxWindow *w = OpenNumbering(d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  TypeIn(w, 31, "0");
  Click(w, 5100);
  EXPECT_FALSE(Ended(id));
  EXPECT_TRUE(Logged(2615));
  Click(w, 17);
  TypeIn(w, 31, "12");
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(d->m_PageNumbering.m_BrailleOdd, 4);
  EXPECT_EQ(d->m_PageNumbering.m_BrailleEven, 2);
  EXPECT_EQ(d->m_PageNumbering.m_FirstPageNumber, 12);
}

TEST_F(PageNumbering, AWriteProtectedDocumentEndsTheDialogWithNothingChanged) {
  zorWindSpecs *d = Doc();
  ASSERT_NE(d, nullptr);
  zorPageNumbering before = d->m_PageNumbering;
  wxWindow *w = OpenNumbering(d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, 10);
  TypeIn(w, 31, "7");
  gDisallowEdits = 1;
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(d->m_PageNumbering.m_BrailleEven, before.m_BrailleEven);
  EXPECT_EQ(d->m_PageNumbering.m_FirstPageNumber, before.m_FirstPageNumber);
}

class SetPage : public Dialogs {};

TEST_F(SetPage, TheNumberMustBePositiveAndRomanSetsTheType) {
  zorWindSpecs *d = New(edittest::Coded("x"), ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  zorSetPageInfo info{d, 0, 1, 0};
  wxWindow *w = Open(DLG_SET_PAGE, DLG_SET_PAGE_eh, &info);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_TRUE(Checked(w, 9));
  EXPECT_FALSE(Checked(w, 10));
  TypeIn(w, 7, "0");
  Click(w, kOk);
  EXPECT_FALSE(Ended(id));
  EXPECT_TRUE(Logged(2713));
  EXPECT_EQ(info.confirmed, 0);
  Click(w, 10);
  EXPECT_EQ(info.roman, 1);
  TypeIn(w, 7, "14");
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(info.confirmed, 1);
  EXPECT_EQ(info.number, 14);
  EXPECT_EQ(info.roman, 1);
}

TEST_F(SetPage, CancelConfirmsNothing) {
  zorWindSpecs *d = New(edittest::Coded("x"), ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  zorSetPageInfo info{d, 0, 5, 1};
  wxWindow *w = Open(DLG_SET_PAGE, DLG_SET_PAGE_eh, &info);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_TRUE(Checked(w, 10)) << "the preset type";
  Click(w, kCancel);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(info.confirmed, 0);
}

class TeachingSeries : public Dialogs {};

TEST_F(TeachingSeries, ARefusedChangeKeepsTheDialogOpenAndAnAcceptedOneTakesTheSeries) {
  zorWindSpecs *d = New(edittest::Coded("x"), ZOR_WDT_PRINT);
  ASSERT_NE(d, nullptr);
  d->m_TranslationMenuId = ZOR_MENU_CONTRACTED;
  zorTollipInfo info{d, 9501, -1};
  wxWindow *w = Open(DLG_TOLLIP, DLG_TOLLIP_eh, &info);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_EQ(info.stepOffset, 0) << "set by the list's filling";
  gDisallowEdits = 1;
  Click(w, kOk);
  EXPECT_FALSE(Ended(id));
  EXPECT_EQ(d->m_TranslationMenuId, ZOR_MENU_CONTRACTED);
  gDisallowEdits = 0;
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(d->m_TranslationMenuId, 9501);
}

}  // namespace
