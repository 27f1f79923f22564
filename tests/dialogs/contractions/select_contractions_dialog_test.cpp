// The translation-setup dialog over the shipped "zor.xrc", a fixture
// catalogue, a scratch contraction-set folder and a scratch favorites
// folder: languages and favorites, the notebook's pages, courses and
// levels, single contractions, saving, removing, the texts and the report.
#include "dialogs/select_contractions_dialog.h"

#include "docdata/zorTollip.h"
#include "tests/app/app_test_support.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_dialogs.h"
#include "tests/support/zqtest_env.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stopwatch.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Four languages: none taught in steps, one in steps, a UEB one in steps
// (its first table holds "enuncp") and one of no region at all.
const char kCatalogue[] =
    "Plain Language\nEurope\npl/ plrul + plin / plbrul + plbin\n"
    "Stepped Language\nAsia\nst/ strul + stin / stbrul + stbin\nst1: Lesson 1\nst2: Lesson 2\n"
    "UEB English\nAmerica Pacific\nen/ enuncp2 + enuin / enubk + enubin\nenuncp1: Unit 1\n";

// A course of three levels over five contractions in two categories, on
// two groups; "lone" is in no group.
const char kCourseSet[] =
    "<set>"
    "<groups><group name=\"First page\"><c name=\"Words\"/></group>"
    "<group name=\"Second page\"><c name=\"Signs\"/></group></groups>"
    "<contractions>"
    "<contraction name=\"and\" category=\"Words\">&amp;</contraction>"
    "<contraction name=\"for\" category=\"Words\">=</contraction>"
    "<contraction name=\"the\" category=\"Words\">!</contraction>"
    "<contraction name=\"ch\" category=\"Signs\">*</contraction>"
    "<contraction name=\"lone\" category=\"Alone\">x</contraction>"
    "</contractions>"
    "<courses><course name=\"Course\">"
    "<level name=\"One\"><contraction name=\"and\" category=\"Words\"/></level>"
    "<level name=\"Two\"><contraction name=\"for\" category=\"Words\"/>"
    "<contraction name=\"ch\" category=\"Signs\"/></level>"
    "<level name=\"Three\"><contraction name=\"the\" category=\"Words\"/></level>"
    "</course><course name=\"Another\"><level name=\"Only\"/></course></courses>"
    "</set>";

std::string Favorite(const std::string &name, const std::string &language, const std::string &series,
                     const std::string &level, const std::vector<std::string> &names) {
  std::string xml = "<Favorites><Name>" + name + "</Name><Language>" + language + "</Language><Series>" + series +
                    "</Series><Level>" + level + "</Level><Contractions>";
  for (const std::string &n : names) xml += "<Contraction>" + n + "</Contraction>";
  return xml + "</Contractions></Favorites>";
}

std::vector<std::string> Items(const wxItemContainerImmutable *list) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i).utf8_string());
  return out;
}

// A choice or list selection as the toolkit sends it.
void Choose(wxControlWithItems *list, const std::string &text) {
  int at = list->FindString(wxString::FromUTF8(text), true);
  ASSERT_NE(at, wxNOT_FOUND) << text;
  list->SetSelection(at);
  wxCommandEvent ev(dynamic_cast<wxChoice *>(list) ? wxEVT_CHOICE : wxEVT_LISTBOX, list->GetId());
  ev.SetEventObject(list);
  ev.SetInt(at);
  ev.SetString(list->GetString(at));
  list->GetEventHandler()->ProcessEvent(ev);
}

class ContractionsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(res_.file("en"));
    fs::copy_file(shipped_ + "en/zor.xrc", res_.file("en/zor.xrc"));
    fs::create_directories(Sets());
    std::string catalogue = scratch_.file("tollip.tlq");
    ASSERT_TRUE(zqtest::WriteFile(catalogue, kCatalogue));
    int line = 0;
    ASSERT_EQ(zorReadLanguageFile(catalogue.c_str(), &line), 0);
    d_ = doctest::NewDocument("", ZOR_WDT_BRAILLE);
    const char *tables[] = {"docr", "doci", "docb", "docbi"};
    for (int i = 0; i < 4; i++) std::strcpy(d_->m_TableNames[i], tables[i]);
  }
  void TearDown() override {
    if (dialog_) delete dialog_;
    resource_.reset();
    doctest::Release(d_);
    zorFreeLanguageList();
  }

  std::string Sets(const std::string &name = "") const { return res_.file("ContractionSets/") + name; }
  std::string Favorites(const std::string &name = "") const { return home_.data() + "zindle/Favorites/" + name; }
  void PutFavorite(const std::string &file, const std::string &xml) {
    fs::create_directories(Favorites());
    ASSERT_TRUE(zqtest::WriteFile(Favorites(file), xml));
  }

  // The dialog as the entry makes it, not shown.
  zorSelectContractionsDialog *Open() {
    resource_ = std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE, wxString());
    resource_->InitAllHandlers();
    EXPECT_TRUE(resource_->Load(wxString::FromUTF8(res_.file("en/zor.xrc"))));
    dialog_ = new zorSelectContractionsDialog(d_);
    EXPECT_TRUE(dialog_->LoadFromResource(*resource_));
    dialog_->PrepareForDisplay();
    return dialog_;
  }
  template <class T>
  T *Find(const char *name) const {
    return dynamic_cast<T *>(dialog_->FindWindow(name));
  }
  wxChoice *Filter() const { return Find<wxChoice>("zorID_CHOICE_LANGUAGE_FILTER"); }
  wxListBox *Languages() const { return Find<wxListBox>("zorID_LISTBOX_LANGUAGE"); }
  wxListBox *Courses() const { return Find<wxListBox>("zorID_LISTBOX_COURSE"); }
  wxListBox *Levels() const { return Find<wxListBox>("zorID_LISTBOX_LEVEL"); }
  wxNotebook *Notebook() const { return Find<wxNotebook>("ID_NOTEBOOK"); }
  wxCheckBox *Box(const char *name) const { return Find<wxCheckBox>(name); }
  wxButton *Button(const char *name) const { return Find<wxButton>(name); }
  // The first button of the group pages with that identifier.
  wxWindow *PageButton(const char *name) const { return dialog_->FindWindow(XRCID(name)); }
  void Individual(bool on) const { Box("zorID_CHECKBOX_INDIVIDUAL_CONTROL")->SetValue(on); }
  std::vector<std::string> Recorded() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < dialog_->GetFavorite().GetContractionCount(); i++)
      out.push_back(dialog_->GetFavorite().GetContraction(i).utf8_string());
    return out;
  }
  // The UEB language with the three-level course, its second level chosen.
  void ChooseSecondLevel() {
    ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
    Open();
    Choose(Filter(), "All languages");
    Choose(Languages(), "UEB English");
    Choose(Courses(), "Course");
    Choose(Levels(), "Two");
  }

  apptest::ScratchHome home_;
  std::string shipped_ = zqtest::ResourcesDir();   // before the scratch folder takes its place
  zqtest::TempDir res_;
  zqtest::ResourcesAt at_{res_.path()};
  zqtest::TempDir scratch_;
  zorWindSpecs *d_ = nullptr;
  std::unique_ptr<wxXmlResource> resource_;
  zorSelectContractionsDialog *dialog_ = nullptr;
};

// ---- The shipped data ----

// The catalogue and contraction sets the program ships: English is taught in
// steps and its tables are UEB, so Translation Setup shows the course page
// and a page for each group of "ueb.xml".
TEST_F(ContractionsDialog, TheShippedEnglishHasItsCourseAndContractionPages) {
  zorFreeLanguageList();
  int line = 0;
  ASSERT_EQ(zorReadLanguageFile((shipped_ + "tollip.tlq").c_str(), &line), 0) << line;
  fs::copy_file(shipped_ + "ContractionSets/ueb.xml", Sets("ueb.xml"));
  Open();
  Choose(Filter(), "All languages");
  ASSERT_EQ(Languages()->GetCount(), 1u);
  Choose(Languages(), Items(Languages())[0]);
  ASSERT_NE(dialog_->GetSelectedLanguage(), nullptr);
  EXPECT_STREQ(d_->m_TableNames[0], "ueb2");
  EXPECT_TRUE(dialog_->IsLanguageModifiable());
  EXPECT_TRUE(zorSelectContractionsDialog::IsLanguageUEB(dialog_->GetSelectedLanguage()));
  ASSERT_EQ(Notebook()->GetPageCount(), 6u);
  EXPECT_EQ(Notebook()->GetPage(1)->GetName(), "ID_PANEL_COURSE");
  std::vector<std::string> titles;
  for (size_t p = 2; p < Notebook()->GetPageCount(); p++) titles.push_back(Notebook()->GetPageText(p).utf8_string());
  EXPECT_EQ(titles, (std::vector<std::string>{"Wordsigns", "Groupsigns", "Initial and final", "Shortforms"}));
  // The course's first level checks its own contractions only.
  ASSERT_EQ(Items(Courses()), (std::vector<std::string>{"Contracted English"}));
  Choose(Courses(), "Contracted English");
  ASSERT_EQ(Levels()->GetCount(), 6u);
  Choose(Levels(), Items(Levels())[0]);
  ASSERT_TRUE(Box("but") && Box("ch"));
  EXPECT_TRUE(Box("but")->GetValue());
  EXPECT_FALSE(Box("ch")->GetValue());
}

// The UEB test knows the tables of older catalogues and the shipped ones.
TEST_F(ContractionsDialog, UEBIsKnownByItsTableNames) {
  struct Case { const char *table; bool ueb; };
  const Case kCases[] = {{"enuncp2", true}, {"ENUNCP", true}, {"ueb2", true}, {"UEB1", true},
                         {"amerc", false}, {"britic", false}, {"", false}};
  for (const Case &c : kCases) {
    zorLanguageSpec language{};
    std::strncpy(language.tables[0], c.table, sizeof language.tables[0] - 1);
    EXPECT_EQ(zorSelectContractionsDialog::IsLanguageUEB(&language), c.ueb) << c.table;
  }
  EXPECT_FALSE(zorSelectContractionsDialog::IsLanguageUEB(nullptr));
}

// ---- Languages and favorites ----

TEST_F(ContractionsDialog, FilterLabelsAndTheLanguagesEachShows) {
  Open();
  EXPECT_EQ(Items(Filter()), (std::vector<std::string>{"Favorite and Custom translations", "African languages",
                                                      "Asian languages", "European languages", "Pacific languages",
                                                      "Western Hemisphere languages", "All languages"}));
  EXPECT_EQ(Filter()->GetSelection(), 0);
  EXPECT_TRUE(dialog_->IsFavoriteRegion());
  EXPECT_TRUE(Items(Languages()).empty());   // mask 0: no catalogue language, and no favorites yet
  struct Case {
    const char *label;
    std::vector<std::string> shown;
  };
  const Case kCases[] = {
      {"All languages", {"Plain Language", "Stepped Language", "UEB English"}},
      {"Asian languages", {"Stepped Language"}},
      {"Pacific languages", {"UEB English"}},
      {"African languages", {}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.label);
    Choose(Filter(), c.label);
    EXPECT_FALSE(dialog_->IsFavoriteRegion());
    EXPECT_EQ(Items(Languages()), c.shown);
    EXPECT_FALSE(Button("zorID_BUTTON_ADD_FAVORITE_LANGUAGE")->IsEnabled());
  }
}

TEST_F(ContractionsDialog, FavoritesAreListedByNameAndReadFromTheirOwnFile) {
  PutFavorite("b.xml", Favorite("Second list", "Plain Language", "", "", {"for"}));
  PutFavorite("a.xml", Favorite("../b", "UEB English", "Course", "Two", {"and", "the"}));
  PutFavorite("notes.txt", Favorite("Not listed", "", "", "", {}));
  Open();
  ASSERT_TRUE(dialog_->IsFavoriteRegion());
  // Folder order, each file's "Name", whatever the file is called.
  EXPECT_EQ(Items(Languages()), (std::vector<std::string>{"../b", "Second list"}));
  Choose(Languages(), "../b");
  EXPECT_EQ(dialog_->GetFavorite().GetDisplayName(), "../b");
  EXPECT_EQ(dialog_->GetFavorite().GetSeries(), "Course");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"and", "the"}));
  ASSERT_NE(dialog_->GetSelectedLanguage(), nullptr);
  EXPECT_STREQ(d_->m_TableNames[0], "enuncp2");
  EXPECT_TRUE(Button("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE")->IsEnabled());
  // The second favorite starts from an empty record: nothing of the first.
  Choose(Languages(), "Second list");
  EXPECT_EQ(dialog_->GetFavorite().GetDisplayName(), "Second list");
  EXPECT_EQ(dialog_->GetFavorite().GetSeries(), "");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"for"}));
  EXPECT_STREQ(d_->m_TableNames[0], "plrul");
}

TEST_F(ContractionsDialog, AFavoriteOfACourseSelectsItsLevelAndSetsItsBoxes) {
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
  // The course by its exact name, the level found without regard to case.
  PutFavorite("mine.xml", Favorite("Mine", "UEB English", "Course", "two", {"for", "the"}));
  Open();
  Choose(Languages(), "Mine");
  EXPECT_EQ(Courses()->GetStringSelection(), "Course");
  EXPECT_EQ(Items(Levels()), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(Levels()->GetStringSelection(), "Two");
  EXPECT_FALSE(Box("for")->GetValue());   // in the level: off in the favorite
  EXPECT_TRUE(Box("the")->GetValue());    // not in it: on
  EXPECT_FALSE(Box("and")->GetValue());   // not listed: left alone
  EXPECT_EQ(dialog_->GetContractionSetDescription(),
            "Favorite: Mine, using Contraction Set UEB English, Based on Course, two");
}

// ---- The notebook ----

TEST_F(ContractionsDialog, PagesFollowTheLanguage) {
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
  ASSERT_TRUE(zqtest::WriteFile(Sets("other.xml"), "<o><groups><group name=\"Other\"/></groups></o>"));
  Open();
  // Loading added the pages of both files, and no language took them away again.
  EXPECT_EQ(Notebook()->GetPageCount(), 1u);
  Choose(Filter(), "All languages");
  Choose(Languages(), "Plain Language");
  EXPECT_EQ(Notebook()->GetPageCount(), 1u);
  Choose(Languages(), "Stepped Language");
  ASSERT_EQ(Notebook()->GetPageCount(), 2u);
  EXPECT_EQ(Notebook()->GetPageText(1), "Course");
  EXPECT_EQ(Notebook()->GetPage(1)->GetName(), "ID_PANEL_COURSE");
  Choose(Languages(), "UEB English");
  ASSERT_EQ(Notebook()->GetPageCount(), 4u);
  EXPECT_EQ(Notebook()->GetPageText(2), "First page");
  EXPECT_EQ(Notebook()->GetPageText(3), "Second page");
  // Chosen again: the pages stay, with one box per contraction.
  Choose(Languages(), "Stepped Language");
  Choose(Languages(), "UEB English");
  EXPECT_EQ(Notebook()->GetPageCount(), 4u);
  int boxes = 0;
  for (size_t p = 0; p < Notebook()->GetPageCount(); p++)
    for (wxWindow *w : Notebook()->GetPage(p)->GetChildren())
      for (wxWindow *c : w->GetChildren())
        if (c->GetName() == "and") boxes++;
  EXPECT_EQ(boxes, 1);
  // A category in no group is on the first group page.
  EXPECT_EQ(Box("lone")->GetParent()->GetParent(), Notebook()->GetPage(2));
  EXPECT_EQ(Box("ch")->GetParent()->GetParent(), Notebook()->GetPage(3));
  Choose(Languages(), "Plain Language");
  EXPECT_EQ(Notebook()->GetPageCount(), 1u);
  EXPECT_EQ(Box("and"), nullptr);
}

TEST_F(ContractionsDialog, ColumnsOfSixteenAndSpacersBetweenBoxes) {
  std::string xml = "<s><groups><group name=\"Only\"><c name=\"Many\"/><c name=\"B\"/><c name=\"C\"/></group></groups>"
                    "<contractions>";
  for (int i = 0; i < 40; i++) xml += "<contraction category=\"Many\" name=\"m" + std::to_string(100 + i) + "\"/>";
  xml += "<contraction category=\"B\" name=\"b\"/><contraction category=\"C\" name=\"c\"/></contractions></s>";
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), xml));
  Open();
  Choose(Filter(), "All languages");
  Choose(Languages(), "UEB English");
  wxWindow *page = Box("m100") ? Box("m100")->GetParent()->GetParent() : nullptr;
  ASSERT_NE(page, nullptr);
  wxSizer *top = page->GetSizer();
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->GetItemCount(), 2u);
  wxSizer *row = top->GetItem(size_t{1})->GetSizer();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetItemCount(), 5u);   // box, spacer, box, spacer, box
  EXPECT_TRUE(row->GetItem(size_t{1})->IsSpacer());
  EXPECT_EQ(row->GetItem(size_t{1})->GetMinSize().GetWidth(), 8);
  EXPECT_TRUE(row->GetItem(size_t{3})->IsSpacer());
  auto *many = dynamic_cast<wxStaticBoxSizer *>(row->GetItem(size_t{0})->GetSizer());
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(many->GetStaticBox()->GetLabel(), "B");   // plain order of categories: "B", "C", "Many"
  auto *last = dynamic_cast<wxStaticBoxSizer *>(row->GetItem(size_t{4})->GetSizer());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetStaticBox()->GetLabel(), "Many");
  std::vector<size_t> columns;
  for (wxSizerItem *item : last->GetChildren()) columns.push_back(item->GetSizer()->GetItemCount());
  EXPECT_EQ(columns, (std::vector<size_t>{16, 16, 8}));
  EXPECT_EQ(page->GetBackgroundColour(), *wxWHITE);
}

// ---- Levels and single contractions ----

TEST_F(ContractionsDialog, ALevelChecksItsOwnAndEveryEarlierLevel) {
  ChooseSecondLevel();
  EXPECT_TRUE(Box("and")->GetValue());
  EXPECT_TRUE(Box("for")->GetValue());
  EXPECT_TRUE(Box("ch")->GetValue());
  EXPECT_FALSE(Box("the")->GetValue());
  EXPECT_FALSE(Box("lone")->GetValue());
  EXPECT_TRUE(dialog_->ContractionExists("for"));
  EXPECT_FALSE(dialog_->ContractionExists("and"));   // the first level's, not the second's own
  Choose(Levels(), "One");
  EXPECT_FALSE(Box("for")->GetValue());
}

TEST_F(ContractionsDialog, ToggleRecordsOnlyWhatDiffersFromTheLevelsOwnSet) {
  ChooseSecondLevel();
  Individual(true);
  zqtest::ClickControl(Box("and"));   // of the first level only: nothing recorded
  EXPECT_FALSE(Box("and")->GetValue());
  EXPECT_TRUE(Recorded().empty());
  zqtest::ClickControl(Box("for"));   // of the second level: recorded
  zqtest::ClickControl(Box("the"));   // of a later level, switched on: recorded
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"for", "the"}));
  // The first record gave the favorite its language, course and level.
  EXPECT_EQ(dialog_->GetFavorite().GetLanguage(), "UEB English");
  EXPECT_EQ(dialog_->GetFavorite().GetSeries(), "Course");
  EXPECT_EQ(dialog_->GetFavorite().GetLevel(), "Two");
  zqtest::ClickControl(Box("for"));   // back as the level has it
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"the"}));
}

TEST_F(ContractionsDialog, WithoutIndividualControlAClickIsPutBack) {
  ChooseSecondLevel();
  Individual(false);
  zqtest::ClickControl(Box("for"));
  EXPECT_TRUE(Box("for")->GetValue());
  zqtest::ClickControl(Box("the"));
  EXPECT_FALSE(Box("the")->GetValue());
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(ContractionsDialog, ALanguageGivesTheDocumentItsTablesAndNothingElse) {
  Open();
  Choose(Filter(), "All languages");
  const auto *bytes = reinterpret_cast<const unsigned char *>(d_);
  std::vector<unsigned char> before(bytes, bytes + sizeof(zorWindSpecs));
  Choose(Languages(), "Stepped Language");
  size_t tables = reinterpret_cast<const unsigned char *>(d_->m_TableNames) - bytes;
  for (size_t i = 0; i < sizeof(zorWindSpecs); i++) {
    if (i >= tables && i < tables + 36) continue;
    ASSERT_EQ(bytes[i], before[i]) << "byte " << i;
  }
  const char *want[] = {"strul", "stin", "stbrul", "stbin"};
  for (int i = 0; i < 4; i++) EXPECT_STREQ(d_->m_TableNames[i], want[i]);
  EXPECT_EQ(0, std::memcmp(d_->m_TableNames, dialog_->GetSelectedLanguage()->tables, 36));
}

// ---- Saving and removing ----

TEST_F(ContractionsDialog, SaveWithoutANameAsksAndWritesIntoTheFavoritesFolder) {
  ChooseSecondLevel();
  Individual(true);
  zqtest::ClickControl(Box("the"));
  zqtest::TempDir elsewhere;
  std::vector<std::string> asked;
  zqtest::DialogCatcher catcher([&](wxDialog *d) {
    auto *files = dynamic_cast<wxFileDialog *>(d);
    if (!files) return static_cast<int>(wxID_CANCEL);
    asked.push_back(files->GetMessage().utf8_string());
    asked.push_back(files->GetDirectory().utf8_string());
    asked.push_back(files->GetWildcard().utf8_string());
    files->SetPath(wxString::FromUTF8(elsewhere.file("my list.xml")));
    // The toolkit takes the new folder in while it runs its loop.
    wxStopWatch watch;
    while (files->GetPath().empty() && watch.Time() < 20000) wxTheApp->Yield(true);
    return static_cast<int>(wxID_OK);
  });
  // The favorite has no name: Save asks as Save As does.
  zqtest::ClickControl(PageButton("zorID_SAVE"));
  ASSERT_EQ(catcher.shown, 1);
  std::string favorites = Favorites();
  favorites.pop_back();
  EXPECT_EQ(asked, (std::vector<std::string>{"Save favorites and customizations", favorites,
                                            "Favorites files (*.xml)|*.xml"}));
  EXPECT_FALSE(fs::exists(elsewhere.file("my list.xml")));
  zorFavorite saved;
  ASSERT_TRUE(zorReadFavoriteFile(wxString::FromUTF8(Favorites("my list.xml")), saved));
  EXPECT_EQ(saved.GetDisplayName(), "My list");
  EXPECT_EQ(saved.GetLanguage(), "UEB English");
  EXPECT_EQ(saved.GetSeries(), "Course");
  EXPECT_EQ(saved.GetLevel(), "Two");
  ASSERT_EQ(saved.GetContractionCount(), 1u);
  EXPECT_EQ(saved.GetContraction(0), "the");
  // The dialog's own record stays as it was.
  EXPECT_EQ(dialog_->GetFavorite().GetDisplayName(), "");
}

TEST_F(ContractionsDialog, CancellingTheFileDialogWritesNothing) {
  ChooseSecondLevel();
  zqtest::DialogCatcher catcher([](wxDialog *) { return static_cast<int>(wxID_CANCEL); });
  zqtest::ClickControl(PageButton("zorID_SAVE_AS"));
  zqtest::ClickControl(Button("zorID_BUTTON_ADD_FAVORITE_LANGUAGE"));
  EXPECT_EQ(catcher.shown, 2);
  EXPECT_TRUE(!fs::exists(Favorites()) || fs::is_empty(Favorites()));
}

TEST_F(ContractionsDialog, SaveUsesThePlainDisplayNameAndAsksForAnyOther) {
  struct Case {
    const char *name;
    const char *file;   // written without asking; null: asked
  };
  const Case kCases[] = {{"Plain", "Plain.xml"}, {"../up", nullptr}, {"a/b", nullptr}, {"..", nullptr}};
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Favorites());
    PutFavorite("x.xml", Favorite(c.name, "UEB English", "", "", {"and"}));
    if (dialog_) delete dialog_;
    Open();
    Choose(Languages(), c.name);
    zqtest::DialogCatcher catcher([](wxDialog *) { return static_cast<int>(wxID_CANCEL); });
    zqtest::ClickControl(Button("zorID_BUTTON_ADD_FAVORITE_COURSE"));
    EXPECT_EQ(catcher.shown, c.file ? 0 : 1);
    if (c.file) {
      zorFavorite saved;
      ASSERT_TRUE(zorReadFavoriteFile(wxString::FromUTF8(Favorites(c.file)), saved));
      EXPECT_EQ(saved.GetDisplayName(), c.name);
      EXPECT_EQ(saved.GetContraction(0), "and");
    }
    EXPECT_FALSE(fs::exists(home_.data() + "zindle/up.xml"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Favorites()), fs::directory_iterator()), c.file ? 2 : 1);
  }
}

TEST_F(ContractionsDialog, RemovingDeletesTheListedFileAndAFailureIsShown) {
  PutFavorite("first.xml", Favorite("Shared", "Plain Language", "", "", {}));
  PutFavorite("Shared.xml", Favorite("Other", "Plain Language", "", "", {}));
  Open();
  std::vector<std::string> questions;
  zqtest::DialogCatcher catcher([&](wxDialog *d) {
    auto *box = dynamic_cast<wxMessageDialog *>(d);
    if (!box) return static_cast<int>(wxID_CANCEL);
    questions.push_back(box->GetCaption().utf8_string() + "|" + box->GetMessage().utf8_string());
    return static_cast<int>(box->GetMessage().StartsWith("Do you") ? wxID_YES : wxID_OK);
  });
  Choose(Languages(), "Shared");
  zqtest::ClickControl(Button("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE"));
  // The entry's own file went, not the one its "Name" names.
  EXPECT_FALSE(fs::exists(Favorites("first.xml")));
  EXPECT_TRUE(fs::exists(Favorites("Shared.xml")));
  EXPECT_EQ(Items(Languages()), (std::vector<std::string>{"Other"}));
  // A file that cannot go: a folder now stands in its place.
  Choose(Languages(), "Other");
  fs::remove(Favorites("Shared.xml"));
  fs::create_directories(Favorites("Shared.xml/inside"));
  zqtest::ClickControl(Button("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE"));
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Delete Favorite|Do you really want to delete your favorite definition: Shared?",
                                      "Delete Favorite|Do you really want to delete your favorite definition: Other?",
                                      "Delete Favorite|Unable to remove your favorite: " + Favorites("Shared.xml")}));
  EXPECT_EQ(Items(Languages()), (std::vector<std::string>{"Other"}));
}

// ---- Texts and the report ----

TEST_F(ContractionsDialog, DescriptionOfThePages) {
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
  Open();
  Choose(Filter(), "All languages");
  Choose(Languages(), "UEB English");
  EXPECT_EQ(dialog_->GetContractionSetDescription(), "Contraction Set UEB English");
  Choose(Courses(), "Course");
  EXPECT_EQ(dialog_->GetContractionSetDescription(), "Contraction Set UEB English, Based on Course Without Modifications");
  Choose(Levels(), "Three");
  EXPECT_EQ(dialog_->GetContractionSetDescription(),
            "Contraction Set UEB English, Based on Course, Three Without Modifications");
  // A page change puts it into the field.
  // The field of the page built last.
  wxWindow *last = Notebook()->GetPage(Notebook()->GetPageCount() - 1);
  auto *field = dynamic_cast<wxTextCtrl *>(last->FindWindow(XRCID("zorID_CONTRACTION_SET_DESCRIPTION")));
  ASSERT_NE(field, nullptr);
  wxBookCtrlEvent change(wxEVT_NOTEBOOK_PAGE_CHANGED, Notebook()->GetId(), 2, 0);
  change.SetEventObject(Notebook());
  Notebook()->GetEventHandler()->ProcessEvent(change);
  EXPECT_EQ(field->GetValue(), "Contraction Set UEB English, Based on Course, Three Without Modifications");
}

TEST_F(ContractionsDialog, APageChangeAfterTheGroupPagesWentIsHarmless) {
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
  Open();   // the pages read while loading are gone again
  Choose(Filter(), "All languages");
  Choose(Languages(), "Stepped Language");
  ASSERT_EQ(Notebook()->GetPageCount(), 2u);
  wxBookCtrlEvent change(wxEVT_NOTEBOOK_PAGE_CHANGED, Notebook()->GetId(), 1, 0);
  change.SetEventObject(Notebook());
  Notebook()->GetEventHandler()->ProcessEvent(change);
  EXPECT_EQ(dialog_->FindWindow(XRCID("zorID_CONTRACTION_SET_DESCRIPTION")), nullptr);
}

TEST_F(ContractionsDialog, ReportHeadsAndLines) {
  Open();
  EXPECT_EQ(dialog_->ContractionReport(), "These unsaved changes are based on  with no modifications.");
  Choose(Filter(), "All languages");
  Choose(Languages(), "Plain Language");
  EXPECT_EQ(dialog_->ContractionReport(), "These unsaved changes are based on Plain Language with no modifications.");

  PutFavorite("b2.xml", Favorite("Braille 2", "Plain Language", "", "Lost", {"x"}));
  Choose(Filter(), "Favorite and Custom translations");
  Choose(Languages(), "Braille 2");
  EXPECT_EQ(dialog_->ContractionReport(),
            "Favorite: Braille 2 is  based on Plain Language with the following modifications:\n\n"
            "\"x\" is enabled in this favorite, but disabled in the original series/level\n");
}

TEST_F(ContractionsDialog, ReportLinesInRecordingOrderAndTheReportDialog) {
  ChooseSecondLevel();
  Individual(true);
  zqtest::ClickControl(Box("the"));   // outside the level: enabled in the favorite
  zqtest::ClickControl(Box("for"));   // of the level: disabled in it
  zqtest::ClickControl(Box("and"));   // an earlier level's: not recorded
  zqtest::ClickControl(Box("and"));   // on again: recorded as enabled
  const std::string kWant =
      "These unsaved changes are based on UEB English, Course, Two with the following modifications:\n\n"
      "\"the\" is enabled in this favorite, but disabled in the original series/level\n"
      "\"for\" is disabled in this favorite, but enabled in the original series/level\n"
      "\"and\" is enabled in this favorite, but disabled in the original series/level\n";
  EXPECT_EQ(dialog_->ContractionReport().utf8_string(), kWant);

  std::string title, text;
  wxPoint pos;
  wxSize size;
  zqtest::DialogCatcher catcher([&](wxDialog *d) {
    auto *report = dynamic_cast<zorModifiedContractionsDialog *>(d);
    if (!report) return static_cast<int>(wxID_CANCEL);
    title = report->GetTitle().utf8_string();
    text = report->GetText()->GetValue().utf8_string();
    pos = report->GetPosition();
    size = report->GetSize();
    EXPECT_TRUE(report->GetText()->AcceptsFocusFromKeyboard());
    EXPECT_FALSE(report->GetText()->IsEditable());
    return static_cast<int>(wxID_OK);
  });
  zqtest::ClickControl(PageButton("zorID_SHOW_CONTRACTION_CUSTOMIZATIONS"));
  EXPECT_EQ(catcher.shown, 1);
  EXPECT_EQ(title, "Contractions Modified From Language Definition");
  EXPECT_EQ(text, kWant);
  EXPECT_EQ(size, wxSize(400, 200));
  (void)pos;   // a window manager may move it; the request is (70, 70)
}

TEST_F(ContractionsDialog, AResourceWithoutTheDialogShowsNothing) {
  ASSERT_TRUE(zqtest::WriteFile(res_.file("en/zor.xrc"),
                                "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\"/>"));
  zqtest::DialogCatcher catcher([](wxDialog *) { return static_cast<int>(wxID_OK); });
  EXPECT_EQ(zorShowSelectContractionsDialog(d_), 0);
  EXPECT_EQ(catcher.shown, 0);
  fs::remove(res_.file("en/zor.xrc"));
  EXPECT_EQ(zorShowSelectContractionsDialog(d_), 0);
  EXPECT_EQ(catcher.shown, 0);
}

TEST_F(ContractionsDialog, TheEntryShowsTheDialogModally) {
  ASSERT_TRUE(zqtest::WriteFile(Sets("ueb.xml"), kCourseSet));
  std::vector<std::string> filters;
  zqtest::DialogCatcher catcher([&](wxDialog *d) {
    auto *setup = dynamic_cast<zorSelectContractionsDialog *>(d);
    if (!setup) return static_cast<int>(wxID_CANCEL);
    auto *choice = dynamic_cast<wxChoice *>(setup->FindWindow("zorID_CHOICE_LANGUAGE_FILTER"));
    if (choice) filters = Items(choice);
    return static_cast<int>(wxID_OK);
  });
  EXPECT_EQ(zorShowSelectContractionsDialog(d_), 0);
  EXPECT_EQ(catcher.shown, 1);
  EXPECT_EQ(filters.size(), 7u);
  EXPECT_STREQ(d_->m_TableNames[0], "docr");   // nothing chosen, nothing changed
}

// ---- Focus (alone on the display) ----

TEST_F(ContractionsDialog, FocusDeletingTheLastFavoriteDisablesRemoveAndFocusesTheFilter) {
  PutFavorite("only.xml", Favorite("Only", "Plain Language", "", "", {}));
  Open();
  dialog_->Show();
  Choose(Languages(), "Only");
  wxButton *remove = Button("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE");
  ASSERT_TRUE(remove->IsEnabled());
  remove->SetFocus();
  zqtest::DialogCatcher catcher([](wxDialog *) { return static_cast<int>(wxID_YES); });
  zqtest::ClickControl(remove);
  EXPECT_FALSE(fs::exists(Favorites("only.xml")));
  EXPECT_TRUE(Items(Languages()).empty());
  EXPECT_FALSE(remove->IsEnabled());
  // The display reports the focus when it gets to it.
  wxStopWatch watch;
  while (wxWindow::FindFocus() != Filter() && watch.Time() < 20000) wxTheApp->Yield(true);
  EXPECT_EQ(wxWindow::FindFocus(), Filter());
}

}  // namespace
