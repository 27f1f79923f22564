// The file import dialog over what detection filled in: the filter list
// with its code-page kinds, the template buttons, and what OK records, also
// for user-defined importers read from an importer table.
#include "dialogs/zorFileImportDialog.h"
#include "dialogs/zorJoinDialogs.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/zqios.h"
#include "documents/zorOpenByType.h"
#include "import/zorUDImport.h"
#include "tests/dialogs/newdoc/newdoc_fixture.h"

namespace {

using namespace newdoctest;

enum { kOk = 5100, kCancel = 5101 };
enum { kTemplates = 7, kSetDefault = 8, kHide = 9, kShow = 10, kAll = 12, kFilterLabel = 13, kFilters = 14,
       kCodePages = 16 };
// Positions in the filter list.
enum { kWordPerfect = 0, kText = 2, kBrailleFile = 3 };

class FileImport : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    std::wcscpy(globalSettings.CodePage, L"iso-8859-1");
    std::wcscpy(globalSettings.BrailleEncoding, L"");
  }
  void TearDown() override {
    zorUDImportFinish();
    Dialogs::TearDown();
  }
  wxWindow *OpenImport(int method, int detail = 0) {
    std::memset(&spec_, 0, sizeof spec_);
    spec_.method = method;
    spec_.detail = detail;
    spec_.templateEnabled = 1;
    std::wcscpy(spec_.templateName, globalSettings.DefaultTemplate);
    return Open(DLG_FILE_IMPORT, DLG_FILE_IMPORT_eh, &spec_);
  }
  // The user-defined importers of an importer table.
  static void Importers(const std::string &table) {
    zqios__s_stream in;
    zqios_stream_create(&in, nullptr);
    std::string copy = table;
    ASSERT_EQ(0, zqios_stream_activate_buf(&in, ZQIOS_READ_TEXT, &copy[0], copy.size()));
    int line = 0;
    std::string what;
    ASSERT_EQ(ZOR_UDI_READ_OK, zorUDImportRead(&in, &line, &what)) << what;
    zqios_stream_destroy(&in);
  }
  static int Position(wxWindow *w, const std::string &name) {
    std::vector<std::string> items = Items(w, kFilters);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == name) return static_cast<int>(i);
    return -1;
  }
  static std::string Chosen(wxWindow *w, int control) {
    auto *c = dynamic_cast<wxItemContainer *>(Ctl(w, control));
    return c && c->GetSelection() != wxNOT_FOUND ? c->GetString(static_cast<unsigned>(c->GetSelection())).utf8_string() : "";
  }
  zorImportSpec spec_{};
};

TEST_F(FileImport, TheFilterListInItsOrderWithTheDetectedFilterChosen) {
  wxWindow *w = OpenImport(METHOD_IMPORT_TEX);
  ASSERT_NE(w, nullptr);
  std::vector<std::string> items = Items(w, kFilters);
  const int kMessages[] = {3049, 3051, 3017, 3009, 3039, 3025, 3021, 3005, 3043, 3007, 3045, 3037, 3019, 3035, 3033, 3041, 3047};
  ASSERT_EQ(items.size(), sizeof kMessages / sizeof kMessages[0]) << "no TXX entry without its flag, no importers";
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i], Message(kMessages[i])) << i;
  EXPECT_EQ(Chosen(w, kFilters), Message(3045));
  EXPECT_EQ(spec_.codePageKind, 0);
  EXPECT_FALSE(Enabled(w, kCodePages));
  EXPECT_TRUE(Enabled(w, kFilters));
}

TEST_F(FileImport, ANativeDocumentKeepsItsMethodWithTheFilterListDisabled) {
  wxWindow *w = OpenImport(METHOD_IMPORT_OTHER, 1);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_EQ(spec_.filterEnabled, 0);
  EXPECT_FALSE(Enabled(w, kFilters));
  EXPECT_FALSE(Enabled(w, kFilterLabel));
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(spec_.accepted, 1);
  EXPECT_EQ(spec_.method, METHOD_IMPORT_OTHER);
  EXPECT_EQ(spec_.brailleCodePages, nullptr) << "the lists go with the dialog";
  EXPECT_EQ(spec_.filters, nullptr);
}

TEST_F(FileImport, TheCodePageListFollowsTheFiltersKind) {
  wxWindow *w = OpenImport(METHOD_IMPORT_BRU);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(spec_.codePageKind, 512);
  EXPECT_TRUE(Enabled(w, kCodePages));
  std::vector<std::string> braille = Items(w, kCodePages);
  EXPECT_FALSE(braille.empty()) << "the braille code pages";
  Choose(w, kFilters, kText);
  EXPECT_EQ(spec_.method, METHOD_IMPORT_TXT);
  EXPECT_EQ(spec_.codePageKind, 256);
  EXPECT_TRUE(Enabled(w, kCodePages));
  EXPECT_NE(Items(w, kCodePages), braille) << "refilled with the print code pages";
  EXPECT_EQ(wxString::FromUTF8(Chosen(w, kCodePages)).Lower(), "iso-8859-1") << "the current CodePage";
  Choose(w, kFilters, kWordPerfect);
  EXPECT_EQ(spec_.codePageKind, 0);
  EXPECT_FALSE(Enabled(w, kCodePages));
  Choose(w, kFilters, kText);
  Choose(w, kCodePages, 0);
  std::string page = Chosen(w, kCodePages);
  Click(w, kOk);
  EXPECT_EQ(spec_.method, METHOD_IMPORT_TXT);
  EXPECT_EQ(Narrow(globalSettings.CodePage), page) << "OK stores the print code page";
}

TEST_F(FileImport, TheUnsupportedFilterCannotBeConfirmed) {
  wxWindow *w = OpenImport(METHOD_IMPORT_TXT);
  ASSERT_NE(w, nullptr);
  Choose(w, kFilters, Position(w, Message(3047)));
  EXPECT_EQ(spec_.method, METHOD_IMPORT_UNSUPPORTED);
  EXPECT_FALSE(Enabled(w, kOk));
  Choose(w, kFilters, kText);
  EXPECT_TRUE(Enabled(w, kOk));
}

TEST_F(FileImport, HidingTheOnlySelectedTemplateSelectsTheDefault) {
  wxWindow *w = OpenImport(METHOD_IMPORT_TXT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(SelectedItems(w, kTemplates), std::vector<std::string>{"D-America"});
  Select(w, kTemplates, {"U-Asia"});
  Click(w, kHide);
  EXPECT_EQ(Hidden(), std::vector<std::string>{"U-Asia"});
  EXPECT_EQ(Items(w, kTemplates), (std::vector<std::string>{"D-America", "D-Asia", "D-Europe", "U-America"}));
  EXPECT_EQ(SelectedItems(w, kTemplates), std::vector<std::string>{"D-America"});
  // With every template shown the list stays and only the buttons change.
  Click(w, kAll);
  EXPECT_EQ(globalSettings.ShowAllTemplates, 1);
  Select(w, kTemplates, {"D-Asia"});
  Click(w, kHide);
  EXPECT_EQ(Items(w, kTemplates).size(), 5u);
  EXPECT_FALSE(Shown(w, kHide));
  EXPECT_TRUE(Shown(w, kShow));
  Select(w, kTemplates, {"D-Asia", "U-Asia"});
  EXPECT_FALSE(Shown(w, kOk)) << "two selected";
  EXPECT_FALSE(Shown(w, kSetDefault));
}

TEST_F(FileImport, OkRecordsTheTemplateAndTheShowAllState) {
  wxWindow *w = OpenImport(METHOD_IMPORT_OPENXML);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Select(w, kTemplates, {"U-America"});
  Click(w, kAll);
  Click(w, kAll);
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(spec_.accepted, 1);
  EXPECT_EQ(spec_.method, METHOD_IMPORT_OPENXML);
  EXPECT_EQ(Narrow(spec_.templateName), "U-America");
  EXPECT_EQ(globalSettings.ShowAllTemplates, 0);
}

TEST_F(FileImport, CancelAcceptsNothing) {
  wxWindow *w = OpenImport(METHOD_IMPORT_OPENXML);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Choose(w, kFilters, kText);
  Click(w, kCancel);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(spec_.accepted, 0);
}

TEST_F(FileImport, TheUserDefinedImporterChosenIsTheOneThatRuns) {
  Importers("\"one\" : FIRST;\nFIRST : \"First importer\" \"conv1 %s\";\n"
            "\"two\" : SECOND;\nSECOND : \"Second importer\" \"conv2 %s\";\n");
  ASSERT_EQ(zorUDImportCount(), 2);
  // Detection gave the file to the first importer.
  wxWindow *w = OpenImport(METHOD_EXTERNAL_IMPORTER, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Chosen(w, kFilters), "First importer");
  int second = Position(w, "Second importer");
  ASSERT_EQ(second, Position(w, Message(3047)) - 1) << "the importers stand before the unsupported entry";
  Choose(w, kFilters, second);
  Click(w, kOk);
  EXPECT_EQ(spec_.accepted, 1);
  EXPECT_EQ(spec_.method, METHOD_EXTERNAL_IMPORTER);
  EXPECT_EQ(spec_.detail, 1);
}

TEST_F(FileImport, TheOpenersRunTheDialogThroughTheirHook) {
  zorJoinDialogs();   // as the program joins its dialogs
  bool ran = false;
  zqtest::DialogCatcher catcher([&](wxDialog *dialog) {
    ran = true;
    wxTheApp->CallAfter([dialog] { Click(dialog, kOk); });
    return static_cast<int>(wxID_NONE);
  });
  zorImportSpec request;
  std::memset(&request, 0, sizeof request);
  request.method = METHOD_IMPORT_TXT;
  EXPECT_EQ(zorDoImportDlg(&request), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Narrow(request.templateName), "D-America") << "the default template for an empty name";
}

}  // namespace
