// The template commands on real documents: creating a template in the
// user's templates folder of a scratch home, removing one, hiding and
// showing templates of a real list box, and the style map that a dialog may
// change only for the template. Each shipped template is read too.
#include "files/zorTemplateCommands.h"

#include <wx/dialog.h>
#include <wx/listbox.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "docdata/zorStyleList.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "files/zorTemplateNames.h"
#include "tests/app/app_test_support.h"
#include "tests/documents/styles/styles_fixture.h"
#include "tests/support/zqtest.h"

namespace fs = std::filesystem;

namespace {

using stylestest::Answer;
using stylestest::Answers;

class TemplateCommands : public stylestest::Styles {
 protected:
  void SetUp() override {
    Styles::SetUp();
    saved_hidden_ = globalSettings.HiddenTemplates;
    globalSettings.HiddenTemplates = nullptr;
    std::memcpy(saved_default_, globalSettings.DefaultTemplate, sizeof saved_default_);
    std::wcscpy(globalSettings.DefaultTemplate, L"Mine");
  }
  void TearDown() override {
    if (globalSettings.HiddenTemplates) zq_xvtr_swlist_destroy(globalSettings.HiddenTemplates);
    globalSettings.HiddenTemplates = saved_hidden_;
    std::memcpy(globalSettings.DefaultTemplate, saved_default_, sizeof saved_default_);
    Styles::TearDown();
  }
  std::string UserTemplate(const std::string &name) const { return home_.data() + "zindle/Templates/" + name + ".zqt"; }
  static zorTemplate Record(zorWindSpecs *d, const wchar_t *name, int flags) {
    zorTemplate r{};
    r.doc = d;
    r.flags = flags;
    std::wcsncpy(r.name, name, ZOR_TEMPLATE_NAME_CHARS - 1);
    r.folder = 1;
    return r;
  }
  static std::vector<std::string> Hidden() {
    std::vector<std::string> out;
    for (auto *e = zq_xvtr_slist_get_first(globalSettings.HiddenTemplates); e;
         e = zq_xvtr_slist_get_next(globalSettings.HiddenTemplates, e))
      out.push_back(wxString(zq_xvtr_swlist_get(globalSettings.HiddenTemplates, e, nullptr)).utf8_string());
    return out;
  }

  apptest::ScratchHome home_;
  s_zq_slistr_sl_def *saved_hidden_ = nullptr;
  wchar_t saved_default_[151];
};

TEST_F(TemplateCommands, CreatingOverAnExistingNameReplacesItWithoutAQuestion) {
  zorWindSpecs *d = FiveStyles();
  fs::create_directories(fs::path(UserTemplate("Mine")).parent_path());
  ASSERT_TRUE(zqtest::WriteFile(UserTemplate("Mine"), "old"));
  Answers answers(2);
  zorTemplate r = Record(d, L"Mine", 2);
  EXPECT_EQ(0, zorCreateTemplate(&r));
  EXPECT_EQ(0, answers.shown);
  std::string written = zqtest::ReadFile(UserTemplate("Mine"));
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ("\xFF\x51\x52\x4E", written.substr(0, 4)) << "a native template";
}

TEST_F(TemplateCommands, TextTemplatesAreWrittenUnderTheTemplateNameAndReadBack) {
  zorWindSpecs *d = FiveStyles();
  zorTemplate r = Record(d, L"As Text", ZOR_TEMPLATE_TEXT_FLAGS);
  ASSERT_EQ(0, zorCreateTemplate(&r));
  std::string text = zqtest::ReadFile(UserTemplate("As Text"));
  EXPECT_NE(std::string::npos, text.find("\n-zorzqt 1\n")) << text;
  zorTemplateFinderBase finder;
  zorTemplateReader reader(finder, true);
  ASSERT_TRUE(reader.Open(wxString::FromUTF8(UserTemplate("As Text")).wc_str(), nullptr) & 0xFF);
  zorWindSpecs *b = doctest::NewDocument("", ZOR_WDT_PRINT);
  EXPECT_EQ(0, reader.ReadHeader(b, 0));
  EXPECT_EQ(0, reader.CopyContent(b->m_PagedFile));
  EXPECT_EQ(0, reader.ReadStyles(b));
  for (const char *n : {"a", "b", "c", "d", "e"}) EXPECT_EQ(std::string("\x1Cs-") + n + "\x1F", Start(b, n)) << n;
  doctest::Release(b);
}

TEST_F(TemplateCommands, ABadNameOrAFailedWriteLosesNothing) {
  zorWindSpecs *d = FiveStyles();
  doctest::MessageSink messages;
  zorTemplate bad = Record(d, L"../escape", 2);
  EXPECT_NE(0, zorCreateTemplate(&bad));
  EXPECT_EQ("error The name cannot be used as a file name.;", messages.Shown());
  EXPECT_FALSE(fs::exists(home_.data() + "zindle/escape.zqt"));
  // A folder in the template's place cannot be replaced: it stays.
  fs::create_directories(UserTemplate("Busy"));
  ASSERT_TRUE(zqtest::WriteFile(UserTemplate("Busy") + "/inside", "kept"));
  zorTemplate busy = Record(d, L"Busy", ZOR_TEMPLATE_TEXT_FLAGS);
  EXPECT_EQ(-1, zorCreateTemplate(&busy));
  EXPECT_EQ("error The name cannot be used as a file name.;error The template could not be written.;", messages.Shown());
  EXPECT_EQ("kept", zqtest::ReadFile(UserTemplate("Busy") + "/inside"));
}

TEST_F(TemplateCommands, TheStandardAndTextbookTemplatesAreNeverRemoved) {
  doctest::MessageSink messages;
  Answers answers(2);
  for (int id : {TEMPLATE_NAME_STANDARD, TEMPLATE_NAME_TEXTBOOK}) {
    wxString name = zorResGetString(id);
    for (const wxString &n : {name, name.Upper(), name.Lower()}) EXPECT_EQ(0, zorRemoveTemplate(n.wc_str()));
  }
  EXPECT_EQ(0, answers.asked) << "refused before any question";
  std::string six;
  for (int i = 0; i < 6; ++i) six += "error The standard and the textbook templates cannot be deleted.;";
  EXPECT_EQ(six, messages.Shown());
}

TEST_F(TemplateCommands, RemovingAsksFirst) {
  fs::create_directories(fs::path(UserTemplate("Gone")).parent_path());
  ASSERT_TRUE(zqtest::WriteFile(UserTemplate("Gone"), "-zorzqt 1\n"));
  {
    Answers no(1);   // the negative answer comes first
    EXPECT_EQ(1, zorRemoveTemplate(L"Gone"));
    EXPECT_EQ(1, no.asked);
  }
  EXPECT_TRUE(fs::exists(UserTemplate("Gone")));
  {
    Answers yes(2);
    EXPECT_EQ(1, zorRemoveTemplate(L"Gone"));
  }
  EXPECT_FALSE(fs::exists(UserTemplate("Gone")));
  Answers yes(2);
  EXPECT_EQ(1, zorRemoveTemplate(L"Never There"));
}

TEST_F(TemplateCommands, HidingSkipsTheDefaultAndShowingRemoves) {
  wxDialog dialog(nullptr, wxID_ANY, "templates");
  auto *list = new wxListBox(&dialog, 4330, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
  for (const char *n : {"Alpha", "Beta", "Mine", "Gamma"}) list->Append(n);
  doctest::MessageSink messages;
  auto select = [&](std::initializer_list<int> items) {
    list->DeselectAll();
    for (int i : items) list->SetSelection(i);
  };
  select({0, 1, 2});
  EXPECT_EQ(0, zorAllSelectedTemplatesHidden(&dialog, 4330));
  zorHideOrShowTemplates(&dialog, 4330, 1);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), Hidden());
  EXPECT_EQ("", messages.Shown());
  select({2});
  zorHideOrShowTemplates(&dialog, 4330, 1);
  EXPECT_EQ("error The default template cannot be hidden. Choose another default template first.;", messages.Shown());
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), Hidden());
  select({0, 1});
  EXPECT_EQ(1, zorAllSelectedTemplatesHidden(&dialog, 4330));
  // Showing one that is not hidden changes nothing; showing is without case.
  select({3});
  zorHideOrShowTemplates(&dialog, 4330, 0);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), Hidden());
  list->SetString(1, "BETA");
  select({1});
  zorHideOrShowTemplates(&dialog, 4330, 0);
  EXPECT_EQ(std::vector<std::string>{"Alpha"}, Hidden());
  select({});
  EXPECT_EQ(0, zorAllSelectedTemplatesHidden(&dialog, 4330));
}

TEST_F(TemplateCommands, TheDocumentsStyleMapIsRestoredWhateverTheDialogDid) {
  struct Case {
    const char *before;   // null: the document has no style map
  };
  for (const Case &c : {Case{"zor"}, Case{nullptr}}) {
    zorWindSpecs *d = FiveStyles();
    if (c.before) zorAddStyleToList(d, "word:mws", c.before, "", 0);
    Answer() = [&](wxWindow *, void *data) {
      auto *r = static_cast<zorTemplate *>(data);
      EXPECT_EQ(d, r->doc);
      EXPECT_EQ(2, r->flags);
      zorAddStyleToList(r->doc, "word:mws", "other", "x", ZOR_STYLE_REPLACE);
    };
    Answers answers(1);
    zorCreateTemplateDlg(d);
    EXPECT_EQ(1, answers.shown);
    EXPECT_EQ(c.before ? c.before : "<none>", Start(d, "word:mws"));
    zorDestroyDocument(d);
  }
}

TEST(ShippedTemplates, EachReadsWithTheStylesTheProgramUses) {
  zorTemplateFinderBase finder;
  for (const char *name : {"English (UEB) - basic", "English (UEB) - Standard", "English (UEB) - Textbook"}) {
    std::string path = zqtest::ResourcesDir() + "Templates/" + name + ".zqt";
    zorTemplateReader reader(finder, true);
    ASSERT_TRUE(reader.Open(wxString::FromUTF8(path).wc_str(), nullptr) & 0xFF) << name;
    zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
    EXPECT_EQ(0, reader.ReadHeader(d, 0)) << name;
    EXPECT_EQ(0, reader.CopyContent(d->m_PagedFile)) << name;
    EXPECT_EQ(0, reader.ReadStyles(d)) << name;
    for (const char *style : {"initial", "para.", "h1.", "TOC", "compinline"})
      EXPECT_TRUE(d->StyleExists(style)) << name << ": " << style;
    doctest::Release(d);
  }
}

}  // namespace
