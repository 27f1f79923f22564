/*
 * Exercises the xd helpers on the controls of a real dialog and on string lists in memory. The
 * dialog tests address a control by its number, change it through a helper and then look at the wx
 * control itself, or the other way round. Many of them also pass a control of the wrong kind or an
 * unregistered number, since the helpers must answer those with a neutral value instead of
 * failing. The string list tests share one narrow and one wide list, rebuilt for each test, whose
 * data words differ so that a hit on the wrong entry shows.
 */
#include "framework/zqwxXD.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTWin.h"
#include "tests/framework/xvt_calls_fixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

using namespace xvtcalls;

namespace {

// The expected results for one text: the number read, how many digits it was read from, and how
// many other characters were passed over.
struct NumberCase {
  const char *name, *text;
  int value, digits, others;
};
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }


// Digits are joined across whatever stands between them, so 1a2 gives 12. Counting goes by
// character, not by byte: the two UTF-8 bytes after the 7 are one other character.
const NumberCase kNumbers[] = {
    {"DigitsAroundALetter", "1a2", 12, 2, 1},
    {"SignIsSkipped", "-5", 5, 1, 1},
    {"Empty", "", 0, 0, 0},
    {"SpacesAndDigits", " 4 2 ", 42, 2, 3},
    {"NonAsciiDigitIsOther", "7\xd9\xa3", 7, 1, 1},   // ARABIC-INDIC DIGIT THREE
};

class TitleNumber : public CallsDialog, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(TitleNumber, ReadsDigitsAndCountsTheRest) {
  const NumberCase &c = GetParam();
  static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit))->ChangeValue(wxString::FromUTF8(c.text));
  // Starting from -1 shows that both counts are set, even when the result is 0.
  int digits = -1, others = -1;
  EXPECT_EQ(c.value, xdGetTitleNumber(dialog_, kEdit, &digits, &others));
  EXPECT_EQ(c.digits, digits);
  EXPECT_EQ(c.others, others);
  // Both counts are optional; null leaves them out without changing the value.
  EXPECT_EQ(c.value, xdGetTitleNumber(dialog_, kEdit, nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Table, TitleNumber, ::testing::ValuesIn(kNumbers),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace

TEST_F(CallsDialog, TitleNumberOfSpinAndOtherControls) {
  int digits = -1, others = -1;
  EXPECT_EQ(7, xdGetTitleNumber(dialog_, kSpin, &digits, &others));
  EXPECT_EQ(1, digits);
  EXPECT_EQ(0, others);
  // A label holds no number for this helper. The digit count is still set to 0, so a caller does
  // not see the 1 left from the spin control.
  EXPECT_EQ(0, xdGetTitleNumber(dialog_, kLabel, &digits, &others));
  EXPECT_EQ(0, digits);
  EXPECT_EQ(0, xdGetTitleNumber(dialog_, kUnregistered, &digits, &others));

  // A long run of digits wraps instead of overflowing.
  static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit))->ChangeValue("99999999999999999999");
  // Only the digit count is checked, because the wrapped value means nothing.
  xdGetTitleNumber(dialog_, kEdit, &digits, nullptr);
  EXPECT_EQ(20, digits);

  // Writing keeps the sign, although reading the same field back would skip it and give 12.
  xdSetTitleNumber(dialog_, kEdit, -12);
  EXPECT_EQ("-12", static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit))->GetValue());
  auto *spin = static_cast<wxSpinCtrl *>(xvt_win_get_ctl(dialog_, kSpin));
  int events = 0;
  spin->Bind(wxEVT_SPINCTRL, [&](wxSpinEvent &) { events++; });
  xdSetTitleNumber(dialog_, kSpin, -12);
  EXPECT_EQ(-12, spin->GetValue());
  // Setting the value from code must not look like the user's input, so no spin event is sent.
  EXPECT_EQ(0, events);
  xdSetTitleNumber(dialog_, kLabel, 3);
  EXPECT_EQ("3", xvt_win_get_ctl(dialog_, kLabel)->GetLabel());
}

TEST_F(CallsDialog, TextsOfControls) {
  char narrow[16];
  wchar_t wide[16];
  EXPECT_STREQ("text", xdGetTitle(dialog_, kEdit, narrow, sizeof narrow));
  // The size includes the terminator, so 3 leaves room for two characters.
  EXPECT_STREQ("te", xdGetTitle(dialog_, kEdit, narrow, 3));
  // The narrow getter refuses a label, while the wide one on the next line reads it. The two are
  // not interchangeable.
  EXPECT_EQ(nullptr, xdGetTitle(dialog_, kLabel, narrow, sizeof narrow));
  EXPECT_STREQ(L"Label", xdGetTitleUnicode(dialog_, kLabel, wide, sizeof wide));
  EXPECT_EQ(nullptr, xdGetTitleUnicode(dialog_, kUnregistered, wide, sizeof wide));
  xdSetTitle(dialog_, kEdit, "abc");
  xdSetTitleUnicode(dialog_, kLabel, L"Wide");
  xdSetTitleUnicode(dialog_, kEdit, nullptr);   // no text: nothing
  EXPECT_EQ("abc", static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit))->GetValue());
  EXPECT_EQ("Wide", xvt_win_get_ctl(dialog_, kLabel)->GetLabel());
  xdSetTitle(dialog_, kUnregistered, "x");

  // Selects the whole text, from 0 to 3 for abc.
  xdSelectEditNumber(dialog_, kEdit);
  long from = -1, to = -1;
  static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit))->GetSelection(&from, &to);
  EXPECT_EQ(0, from);
  EXPECT_EQ(3, to);
}

TEST_F(CallsDialog, CheckBoxesAndRadioGroups) {
  EXPECT_EQ(0, xdCheckBoxIsChecked(dialog_, kCheck));
  // Toggling returns the new state. For a control that is no check box it returns 0, the same as
  // for a box just cleared.
  EXPECT_EQ(1, xdToggleCheckBox(dialog_, kCheck));
  EXPECT_EQ(1, xdCheckBoxIsChecked(dialog_, kCheck));
  xdSetCheckbox(dialog_, kCheck, 0);
  EXPECT_EQ(0, xdCheckBoxIsChecked(dialog_, kCheck));
  EXPECT_EQ(0, xdToggleCheckBox(dialog_, kLabel));
  EXPECT_EQ(0, xdCheckBoxIsChecked(dialog_, kOk));

  xdCheckRadioButton(dialog_, kRadio2, kRadio1, kRadio3);
  EXPECT_EQ(0, xdCheckBoxIsChecked(dialog_, kRadio1));   // wx cleared the group's others
  EXPECT_EQ(kRadio2, xdReadRadioButtonGroup(dialog_, kRadio1, kRadio3));
  // A range whose first number lies above its last is empty, so nothing is found.
  EXPECT_EQ(-1, xdReadRadioButtonGroup(dialog_, kRadio3, kRadio1));
  EXPECT_EQ(-1, xdReadRadioButtonGroup(dialog_, kRadio3, kRadio3));
  // A check box in the range counts as well.
  xdSetCheckbox(dialog_, kCheck, 1);
  // Radio3 is not checked, so the search runs on to the check box, which lies later in the
  // numbering.
  EXPECT_EQ(kCheck, xdReadRadioButtonGroup(dialog_, kRadio3, kCheck));
}

TEST_F(CallsDialog, StateAndSize) {
  xdCtlGroupSetVisible(dialog_, kRadio1, kRadio3, 0);
  EXPECT_FALSE(xdCtlIsVisible(dialog_, kRadio2));
  xdCtlSetVisible(dialog_, kRadio2, 1);
  EXPECT_TRUE(xdCtlIsVisible(dialog_, kRadio2));
  // The range includes its last number: Radio3 was hidden with the group and stays so when Radio2
  // alone is shown again.
  EXPECT_FALSE(xdCtlIsVisible(dialog_, kRadio3));
  EXPECT_FALSE(xdCtlIsVisible(dialog_, kUnregistered));
  xdCtlGroupSetEnabled(dialog_, kEdit, kLabel, 0);
  EXPECT_FALSE(xvt_win_get_ctl(dialog_, kEdit)->IsEnabled());
  xdSetEnabled(dialog_, kEdit, 1);
  EXPECT_TRUE(xvt_win_get_ctl(dialog_, kEdit)->IsEnabled());

  wxPoint at = xvt_win_get_ctl(dialog_, kList)->GetPosition();
  xdCtlSetSize(dialog_, kList, 120, 90);
  EXPECT_EQ(wxSize(120, 90), xdCtlGetSize(dialog_, kList));
  // Only the size changes; the position is kept.
  EXPECT_EQ(at, xvt_win_get_ctl(dialog_, kList)->GetPosition());
  EXPECT_EQ(wxSize(0, 0), xdCtlGetSize(dialog_, kUnregistered));
}

TEST_F(CallsDialog, ListHelpersOnOtherControls) {
  char buffer[8] = "kept";
  EXPECT_EQ(-1, xdListGetSelIndex(dialog_, kLabel));
  EXPECT_EQ(0, xdListCountAll(dialog_, kLabel));
  EXPECT_FALSE(xdListIsItemSelected(dialog_, kLabel, 0));
  // With no list to read from, the buffer is left alone, so a caller has to check the result
  // before using the text.
  EXPECT_EQ(0, xdListGetSelText(dialog_, kLabel, buffer, sizeof buffer));
  EXPECT_STREQ("kept", buffer);
  EXPECT_EQ(0, xdListRemIndex(dialog_, kLabel, 0));
  // Returns 1 although a label has no items, so the result cannot tell whether anything was
  // selected.
  EXPECT_EQ(1, xdListSelectItem(dialog_, kLabel, 0));
  EXPECT_EQ(0, xdListSelectText(dialog_, kLabel, "x"));
  EXPECT_EQ(0, xdListSelectAll(dialog_, kUnregistered));
  EXPECT_FALSE(xdListAdd(dialog_, kUnregistered, const_cast<char *>("x")));
}

// A control with a single selection ends on item 0. Only the list with multiple selection gets all
// six items selected, and index 6, just past them, reads as not selected.
TEST_F(CallsDialog, SelectAllEndsOnTheFirstItemOrSelectsEvery) {
  EXPECT_EQ(0, xdListSelectAll(dialog_, kChoice));
  EXPECT_EQ(0, xdListGetSelIndex(dialog_, kChoice));
  xdListSelectAll(dialog_, kList);
  EXPECT_EQ(0, xdListGetSelIndex(dialog_, kList));
  xdListSelectAll(dialog_, kMulti);
  for (int i = 0; i < 6; i++) EXPECT_TRUE(xdListIsItemSelected(dialog_, kMulti, i)) << i;
  EXPECT_FALSE(xdListIsItemSelected(dialog_, kMulti, 6));
  xdListSelectAll(dialog_, kCombo);
  EXPECT_EQ(0, xdListGetSelIndex(dialog_, kCombo));
}

TEST_F(CallsDialog, ListSelectionsAndTexts) {
  char narrow[16];
  wchar_t wide[16];
  xdListSetSelIndex(dialog_, kList, 2);
  EXPECT_EQ(2, xdListGetSelIndex(dialog_, kList));
  EXPECT_TRUE(xdListIsItemSelected(dialog_, kList, 2));
  EXPECT_FALSE(xdListIsItemSelected(dialog_, kList, 1));
  EXPECT_EQ(1, xdListGetSelText(dialog_, kList, narrow, sizeof narrow));
  EXPECT_STREQ("Gamma", narrow);
  // Room for 4 characters holds Gam and the terminator.
  EXPECT_EQ(1, xdListGetSelTextW(dialog_, kList, wide, 4));   // in characters
  EXPECT_STREQ(L"Gam", wide);
  xdListSetSelIndex(dialog_, kList, 7);   // no item 7: the selection stays
  EXPECT_EQ(2, xdListGetSelIndex(dialog_, kList));

  EXPECT_EQ(1, xdListSelectText(dialog_, kList, "beta"));   // wx's lookup ignores case
  EXPECT_EQ(1, xdListGetSelIndex(dialog_, kList));
  // The result says that the control is a list, not that the text was found: it is 1 here too, and
  // the selection stays on item 1.
  EXPECT_EQ(1, xdListSelectText(dialog_, kList, "none"));
  EXPECT_EQ(1, xdListGetSelIndex(dialog_, kList));
  EXPECT_EQ(1, xdListSelectTextW(dialog_, kChoice, L"c2"));
  EXPECT_EQ(2, xdListGetSelIndex(dialog_, kChoice));

  auto *combo = static_cast<wxComboBox *>(xvt_win_get_ctl(dialog_, kCombo));
  int events = 0;
  combo->Bind(wxEVT_TEXT, [&](wxCommandEvent &) { events++; });
  // A text that is no item becomes the combo box's own text, set without a text event.
  EXPECT_EQ(1, xdListSelectText(dialog_, kCombo, "typed"));
  EXPECT_EQ("typed", combo->GetValue());
  EXPECT_EQ(0, events);
  EXPECT_EQ(1, xdListGetSelText(dialog_, kCombo, narrow, sizeof narrow));
  EXPECT_STREQ("typed", narrow);   // the combo box's own text

  EXPECT_EQ(1, xdListRemIndex(dialog_, kList, 0));
  EXPECT_EQ(2, xdListCountAll(dialog_, kList));
  // Two items are left, so index 2 is just past the end: 0 is returned and nothing is removed.
  EXPECT_EQ(0, xdListRemIndex(dialog_, kList, 2));
  EXPECT_EQ(2, xdListCountAll(dialog_, kList));
  EXPECT_TRUE(xdListAddW(dialog_, kList, const_cast<wchar_t *>(L"Delta")));
  EXPECT_EQ(3, xdListCountAll(dialog_, kList));
}

TEST_F(CallsDialog, SetListFromAStringResource) {
  zqwxXVTRegisterString(3100, "one\ntwo\nthree");   // untranslated: the key is the text
  // Each line of the resource becomes an item, and the last argument is the index selected
  // afterwards.
  xdSetList(dialog_, kChoice, 3100, 0, 1);
  auto *choice = static_cast<wxChoice *>(xvt_win_get_ctl(dialog_, kChoice));
  ASSERT_EQ(3u, choice->GetCount());
  EXPECT_EQ("three", choice->GetString(2));
  EXPECT_EQ(1, choice->GetSelection());
  xdSetList(dialog_, kUnregistered, 3100, 0, 1);   // no control: the list is still freed
  xdSetList(dialog_, kList, 3101, 0, 0);           // an unregistered number is its one line
  EXPECT_EQ(1, xdListCountAll(dialog_, kList));
}

// ---- String lists ----

namespace {

// The same list type serves both lists, but each kind is filled and destroyed with its own
// functions. Adding at INT_MAX appends, so the positions follow the order below.
class StringLists : public ::testing::Test {
 protected:
  void SetUp() override {
    zq_xvtr_slist_init(&narrow_, 8);
    // Alpha and alpha differ only in case, so a search that ignores case must return the first,
    // and an exact one can reach the third.
    zq_xvtr_slist_add_at_pos(&narrow_, INT_MAX, "Alpha", 10);
    zq_xvtr_slist_add_at_pos(&narrow_, INT_MAX, "beta", -20);
    zq_xvtr_slist_add_at_pos(&narrow_, INT_MAX, "alpha", 30);
    zq_xvtr_swlist_init(&wide_, 8);
    zq_xvtr_swlist_add_at_pos(&wide_, INT_MAX, L"Alpha", 11);
    zq_xvtr_swlist_add_at_pos(&wide_, INT_MAX, L"\u00c9t\u00e9", 22);
    zq_xvtr_swlist_add_at_pos(&wide_, INT_MAX, L"", 33);
  }
  void TearDown() override {
    zq_xvtr_slist_destroy(&narrow_);
    zq_xvtr_swlist_destroy(&wide_);
  }
  s_zq_slistr_sl_def narrow_, wide_;
};

}  // namespace

TEST_F(StringLists, FindByTextWithAndWithoutCase) {
  EXPECT_EQ(0, xdSlistFindMatch(&narrow_, "ALPHA", 0));
  EXPECT_EQ(-1, xdSlistFindMatch(&narrow_, "ALPHA", 1));
  EXPECT_EQ(2, xdSlistFindMatch(&narrow_, "alpha", 1));
  EXPECT_EQ(-1, xdSlistFindMatch(nullptr, "alpha", 1));
  EXPECT_EQ(-1, xdSlistFindMatch(&wide_, "Alpha", 1));   // a wide list is never read as narrow
  EXPECT_EQ(0, xdSlistFindMatchW(&wide_, L"aLPHA", 0));
  // Ignoring case covers accented letters too, not just ASCII.
  EXPECT_EQ(1, xdSlistFindMatchW(&wide_, L"\u00e9T\u00c9", 0));
  EXPECT_EQ(-1, xdSlistFindMatchW(&wide_, L"\u00e9T\u00c9", 1));
  EXPECT_EQ(2, xdSlistFindMatchW(&wide_, nullptr, 1));   // null is the empty text
}

TEST_F(StringLists, DataWordsByPositionAndByValue) {
  EXPECT_EQ(reinterpret_cast<void *>(10), xdGetIndexedSLISTData(&narrow_, 0));
  EXPECT_EQ(reinterpret_cast<void *>(-20), xdGetIndexedSLISTData(&narrow_, 1));
  // A position outside the list gives null, just as an entry whose data word is 0 would.
  EXPECT_EQ(nullptr, xdGetIndexedSLISTData(&narrow_, 3));
  EXPECT_EQ(nullptr, xdGetIndexedSLISTData(&narrow_, -1));
  EXPECT_EQ(nullptr, xdGetIndexedSLISTData(nullptr, 0));
  EXPECT_EQ(22, xdGetIndexedSWLISTData(&wide_, 1));
  EXPECT_EQ(0, xdGetIndexedSWLISTData(&wide_, 3));
  EXPECT_EQ(1, xdSlistFindMatchData(&narrow_, -20));
  EXPECT_EQ(-1, xdSlistFindMatchData(&narrow_, 20));
  // Searching by data word does not touch the texts, so one function serves narrow and wide lists.
  EXPECT_EQ(2, xdSlistFindMatchData(&wide_, 33));
}

TEST_F(StringLists, RemoveByPositionAndByText) {
  EXPECT_EQ(0, xdSlistRemIndex(&narrow_, 3));
  EXPECT_EQ(0, xdSlistRemIndex(nullptr, 0));
  EXPECT_EQ(1, xdSlistRemMatch(&narrow_, "ALPHA", 0));   // the first: Alpha
  // Entries move up after a removal: alpha was at 2 and is now at 1.
  EXPECT_EQ(1, xdSlistFindMatch(&narrow_, "alpha", 1));
  EXPECT_EQ(0, xdSlistRemMatch(&narrow_, "gamma", 0));
  EXPECT_EQ(1, xdSlistRemIndex(&narrow_, 0));
  EXPECT_EQ(1, zq_xvtr_slist_count(&narrow_));
  EXPECT_EQ(1, xdSlistRemMatchW(&wide_, L"\u00c9T\u00c9", 0));
  EXPECT_EQ(2, zq_xvtr_slist_count(&wide_));
  // The last argument asks for an exact match, and the list holds Alpha, so nothing is removed.
  EXPECT_EQ(0, xdSlistRemMatchW(&wide_, L"alpha", 1));
}
