// The print-font list: faces handed to the enumerator as the system would
// (the faces installed differ between machines), the list it fills on a
// real control, and the fonts of open documents applied again.
#include "documents/zorFontList.h"

#include <wx/frame.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

#include "base/zorSettings.h"
#include "documents/zorFont.h"
#include "tests/documents/codes/codes_fixture.h"

namespace {

std::vector<std::string> Names(const s_zq_slistr_sl_def *list) {
  std::vector<std::string> out;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    out.push_back(wxString(zq_xvtr_swlist_get(list, e, nullptr)).utf8_string());
  return out;
}

TEST(FontList, FacesAreFilteredAndFiled) {
  struct Case {
    const char *face;
    int where;  // 0 left out, 1 fixed width, 2 the others
  };
  const Case kCases[] = {
      {"Braille ASCII", 2},   {"Braille", 0},          {"Some braille font", 0}, {"@Some Face", 0},
      {"Wingdings", 0},       {"WEBDINGS", 0},         {"Symbol", 0},            {"symbol sans", 0},
      {"Fences", 0},          {"Drummer", 0},          {"Fennix Dots", 0},       {"Futura Extra", 0},
      {"EXTRA", 0},           {"RNIB Moon", 0},        {"rnib moon serif", 0},   {"Courier New", 1},
      {"courier new bold", 1}, {"COURIER", 1},         {"consolas", 1},          {"Courier Test", 2},
      {"DejaVu Sans", 2},
  };
  zorFontEnumerator faces;
  for (const Case &c : kCases) EXPECT_TRUE(faces.OnFacename(wxString::FromUTF8(c.face))) << c.face;
  std::vector<std::string> fixed = Names(faces.FixedFaces()), other = Names(faces.OtherFaces());
  for (const Case &c : kCases) {
    bool inFixed = std::find(fixed.begin(), fixed.end(), c.face) != fixed.end();
    bool inOther = std::find(other.begin(), other.end(), c.face) != other.end();
    EXPECT_EQ(c.where == 1, inFixed) << c.face;
    EXPECT_EQ(c.where == 2, inOther) << c.face;
  }
  // Sorted without regard to case, each name once.
  EXPECT_EQ((std::vector<std::string>{"consolas", "COURIER", "Courier New", "courier new bold"}), fixed);
  EXPECT_EQ((std::vector<std::string>{"Braille ASCII", "Courier Test", "DejaVu Sans"}), other);
  faces.OnFacename("courier NEW");
  faces.OnFacename("dejavu sans");
  EXPECT_EQ(4u, Names(faces.FixedFaces()).size());
  EXPECT_EQ(3u, Names(faces.OtherFaces()).size());
}

TEST(FontList, FixedWidthByName) {
  struct Case {
    const wchar_t *face;
    int want;
  };
  const Case kCases[] = {{L"Courier New", 1}, {L"My COURIER NEW", 1}, {L"Courier", 1}, {L"CONSOLAS", 1},
                         {L"Courier Test", 0}, {L"Consolas Mono", 0}, {L"", 0},       {nullptr, 0}};
  for (const Case &c : kCases) EXPECT_EQ(c.want, zorFontIsFixedWidth(c.face)) << (c.face ? c.face : L"null");
}

class FontListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "fonts");
    list_ = new wxListBox(frame_, wxID_ANY);
    for (const char *f : {"Zeta", "Courier New", "Alpha", "consolas"}) faces_.OnFacename(f);
  }
  void TearDown() override { frame_->Destroy(); }
  wxFrame *frame_ = nullptr;
  wxListBox *list_ = nullptr;
  zorFontEnumerator faces_;
};

TEST_F(FontListBox, FixedWidthFirstAndTheCurrentFaceSelected) {
  struct Case {
    const char *current;
    int want;
  };
  const Case kCases[] = {{"Courier New", 1}, {"Zeta", 3}, {"Alpha", 2}, {"Not Installed", 0}, {"", 0}};
  for (const Case &c : kCases) {
    list_->Clear();
    faces_.AddToListBox(list_, c.current);
    ASSERT_EQ(4u, list_->GetCount());
    EXPECT_EQ("consolas", list_->GetString(0).utf8_string());
    EXPECT_EQ("Courier New", list_->GetString(1).utf8_string());
    EXPECT_EQ("Alpha", list_->GetString(2).utf8_string());
    EXPECT_EQ(c.want, list_->GetSelection()) << c.current;
  }
}

TEST_F(FontListBox, TheSystemsFacesFillTheList) {
  wchar_t current[] = L"No Such Face Here";
  zorSetPrintFontList(list_, current);
  // Whatever is installed: the list holds no face the filter leaves out.
  for (unsigned i = 0; i < list_->GetCount(); ++i) {
    wxString face = list_->GetString(i).Lower();
    EXPECT_FALSE(face.StartsWith("@")) << face;
    EXPECT_EQ(wxNOT_FOUND, face.Find("dings")) << face;
  }
  if (list_->GetCount() > 0) {
    EXPECT_EQ(0, list_->GetSelection());
  }
}

class DocumentFonts : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    fonts_ = globalSettings.fonts;
  }
  void TearDown() override {
    globalSettings.fonts = fonts_;
    DocWin::TearDown();
  }
  zorFontSettings fonts_;
};

TEST_F(DocumentFonts, AllDocumentsOrNone) {
  EXPECT_EQ(1, zorUpdateWindowFontSizes());  // none open
  zorWindSpecs *roomy = New("roomy");
  zorWindSpecs *small = New("small");
  ASSERT_TRUE(roomy && small);
  globalSettings.fonts.PrintDisplaySize = 12;
  ASSERT_EQ(1, zorUpdateWindowFontSizes());
  const int roomyHeight = roomy->m_LineHeight, smallHeight = small->m_LineHeight;
  const int16_t roomyFont = roomy->m_ScreenFont, smallFont = small->m_ScreenFont;
  small->m_MainWindow->SetSize(700, 90);
  small->m_MainWindow->Layout();
  if (small->m_ScrollWindow) small->m_ScrollWindow->Layout();
  // A size the small window cannot hold one line of.
  globalSettings.fonts.PrintDisplaySize = 150;
  EXPECT_EQ(0, zorUpdateWindowFontSizes());
  EXPECT_EQ(roomyFont, roomy->m_ScreenFont);
  EXPECT_EQ(smallFont, small->m_ScreenFont);
  // The settings' owner puts the old size back: both documents show it again.
  globalSettings.fonts.PrintDisplaySize = 12;
  EXPECT_EQ(1, zorUpdateWindowFontSizes());
  EXPECT_EQ(roomyHeight, roomy->m_LineHeight);
  EXPECT_EQ(smallHeight, small->m_LineHeight);
  // A size both hold reaches both.
  globalSettings.fonts.PrintDisplaySize = 14;
  EXPECT_EQ(1, zorUpdateWindowFontSizes());
  EXPECT_GT(roomy->m_LineHeight, roomyHeight);
  EXPECT_GT(small->m_LineHeight, smallHeight);
}

}  // namespace
