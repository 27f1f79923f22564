// New Document, the region filter, Create Template and Delete Template over
// the fixture's templates: the buttons each selection offers, the settings
// that change at once, the hidden list a region leaves, the template a
// confirmed Create Template writes, and what Delete Template removes.
#include "dialogs/zorNewDocDialogs.h"

#include <wx/dialog.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/zorOpenByType.h"
#include "docdata/zorStyleList.h"
#include "files/zorTemplateCommands.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/dialogs/newdoc/newdoc_fixture.h"
#include "tests/documents/edit_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace newdoctest;

enum { kOk = 5100, kCancel = 5101 };

// ---- New Document ----

enum { kPrint = 7, kBraille = 8, kList = 10, kSetDefault = 11, kHide = 12, kShow = 13, kAll = 15 };

class NewDocument : public Dialogs {
 protected:
  wxWindow *OpenNew() {
    spec_ = zorNewDocumentSpec{};
    return Open(DLG_NEW, DLG_NEW_eh, &spec_);
  }
  zorNewDocumentSpec spec_{};
};

TEST_F(NewDocument, StartsWithTheShownTemplatesAndTheDefaultSelected) {
  Hide({L"D-Asia"});
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"D-America", "D-Europe", "U-America", "U-Asia"}));
  EXPECT_EQ(SelectedItems(w, kList), std::vector<std::string>{"D-America"});
  EXPECT_TRUE(Checked(w, kPrint));
  EXPECT_FALSE(Checked(w, kAll));
  EXPECT_TRUE(Shown(w, kOk));
  EXPECT_TRUE(Shown(w, kSetDefault));
  EXPECT_TRUE(Shown(w, kHide));
  EXPECT_FALSE(Shown(w, kShow));
}

TEST_F(NewDocument, TheButtonsFollowTheSelection) {
  globalSettings.ShowAllTemplates = 1;
  Hide({L"D-Asia", L"U-Asia"});
  struct Case {
    std::vector<std::string> selected;
    bool ok, hide, hideEnabled, show;
  };
  const Case kCases[] = {
      {{"U-America", "D-Europe"}, false, true, true, false},   // two: no OK, no Set Default
      {{"D-Asia"}, true, false, false, true},                  // only hidden ones: Show
      {{"D-Asia", "U-Asia"}, false, false, false, true},
      {{"D-Asia", "U-America"}, false, true, true, false},     // not all hidden: Hide
      {{}, false, true, false, false},                         // none: Hide disabled, no Show
  };
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Checked(w, kAll));
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.selected.size());
    Select(w, kList, c.selected);
    EXPECT_EQ(Shown(w, kOk), c.ok);
    EXPECT_EQ(Shown(w, kSetDefault), c.ok);
    EXPECT_EQ(Shown(w, kShow), c.show);
    if (c.hide) {
      EXPECT_TRUE(Shown(w, kHide));
      EXPECT_EQ(Enabled(w, kHide), c.hideEnabled);
    } else {
      EXPECT_FALSE(Shown(w, kHide));
    }
  }
}

TEST_F(NewDocument, SetDefaultRefusesAHiddenTemplateAndTakesAShownOneAtOnce) {
  globalSettings.ShowAllTemplates = 1;
  Hide({L"D-Asia"});
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  Select(w, kList, {"D-Asia"});
  Click(w, kSetDefault);
  EXPECT_TRUE(Logged(2185));
  EXPECT_EQ(Narrow(globalSettings.DefaultTemplate), "D-America");
  Select(w, kList, {"U-Asia"});
  Click(w, kSetDefault);
  EXPECT_EQ(Narrow(globalSettings.DefaultTemplate), "U-Asia") << "before OK";
}

TEST_F(NewDocument, TheShowAllBoxChangesTheSettingAtOnceEvenWhenCancelled) {
  Hide({L"D-Asia"});
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Select(w, kList, {"U-Asia"});
  Click(w, kAll);
  EXPECT_TRUE(Checked(w, kAll));
  EXPECT_EQ(globalSettings.ShowAllTemplates, 1);
  EXPECT_EQ(Items(w, kList).size(), 5u) << "the hidden one is listed too";
  EXPECT_EQ(SelectedItems(w, kList), std::vector<std::string>{"U-Asia"}) << "the selection is kept";
  Click(w, kCancel);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(globalSettings.ShowAllTemplates, 1);
  EXPECT_EQ(spec_.confirmed, 0);
}

TEST_F(NewDocument, OkGivesTheTemplateAndTheKind) {
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, kBraille);
  Select(w, kList, {"U-Asia"});
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(spec_.confirmed, 1);
  EXPECT_EQ(spec_.kind, ZOR_WDT_BRAILLE);
  EXPECT_EQ(Narrow(spec_.templateName), "U-Asia");
}

TEST_F(NewDocument, HidingRebuildsTheListAndSelectsTheDefault) {
  wxWindow *w = OpenNew();
  ASSERT_NE(w, nullptr);
  Select(w, kList, {"U-Asia"});
  Click(w, kHide);
  EXPECT_EQ(Hidden(), std::vector<std::string>{"U-Asia"});
  EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"D-America", "D-Asia", "D-Europe", "U-America"}));
  EXPECT_EQ(SelectedItems(w, kList), std::vector<std::string>{"D-America"});
  Click(w, kAll);
  Select(w, kList, {"U-Asia"});
  Click(w, kShow);
  EXPECT_TRUE(Hidden().empty());
  EXPECT_TRUE(Shown(w, kHide));
}

// ---- Region filter ----

class Region : public Dialogs {};

TEST_F(Region, OkHidesTheTemplatesOutsideTheChosenRegionOnly) {
  struct Case {
    int position;   // -1: nothing chosen
    std::vector<std::string> hidden;
  };
  const Case kCases[] = {
      {2, {"D-America", "D-Europe", "U-America"}},   // Asia, the bit 4
      {0, {"D-Asia", "D-Europe", "U-Asia"}},         // America
      {5, {}},                                       // all regions
      {-1, {}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.position);
    Hide({L"U-Asia"});
    wxWindow *w = Open(DLG_SELECT_REGION, DLG_SELECT_REGION_eh, nullptr);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    std::vector<std::string> regions = Items(w, 7);
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_TRUE(SelectedItems(w, 7).empty());
    if (c.position >= 0) Select(w, 7, {regions[static_cast<size_t>(c.position)]});
    Click(w, kOk);
    EXPECT_TRUE(Ended(id));
    std::vector<std::string> hidden = Hidden();
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, c.hidden);
  }
}

TEST_F(Region, CancelLeavesTheHiddenListAsItWas) {
  Hide({L"U-Asia", L"D-Europe"});
  wxWindow *w = Open(DLG_SELECT_REGION, DLG_SELECT_REGION_eh, nullptr);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Select(w, 7, {Items(w, 7)[2]});
  Click(w, kCancel);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(Hidden(), (std::vector<std::string>{"U-Asia", "D-Europe"}));
}

TEST_F(Region, TheNewDocumentDialogShowsWhatTheRegionLeaves) {
  zorInstallNewDocDialogs();
  zorNewDocumentSpec newDoc{};
  wxWindow *w = Open(DLG_NEW, DLG_NEW_eh, &newDoc);
  ASSERT_NE(w, nullptr);
  zqtest::DialogCatcher region([](wxDialog *d) {
    wxTheApp->CallAfter([d] {
      Select(d, 7, {Items(d, 7)[1]});   // Europe
      Click(d, kOk);
    });
    return static_cast<int>(wxID_NONE);
  });
  Click(w, 14);
  EXPECT_EQ(region.shown, 1);
  EXPECT_EQ(Items(w, kList), std::vector<std::string>{"D-Europe"});
}

// ---- Create Template ----

enum {
  kName = 8,
  kExisting = 10,
  kPrinter = 11,
  kEmbosser = 12,
  kIncText = 13,
  kMakeDefault = 14,
  kMapBox = 15,
  kMaps = 17,
  kUser = 19,
  kCommon = 20,
  kIsText = 21,
  kIsBinary = 22,
};

class CreateTemplate : public Dialogs {
 protected:
  wxWindow *OpenCreate(zorWindSpecs *d) {
    record_ = zorTemplate{};
    record_.doc = d;
    record_.flags = 2;
    return Open(DLG_CREATE_TEMPLATE, DLG_CREATE_TEMPLATE_eh, &record_);
  }
  zorWindSpecs *Doc(const std::string &text = "x") {
    zorWindSpecs *d = New(edittest::Coded(text));
    EXPECT_NE(d, nullptr);
    return d;
  }
  static std::string Field(wxWindow *w, int control) {
    auto *t = dynamic_cast<wxTextCtrl *>(Ctl(w, control));
    return t ? t->GetValue().utf8_string() : "<none>";
  }
  zorTemplate record_{};
};

TEST_F(CreateTemplate, StartsWithTheUntitledNameBothSettingsAndTheUsersFolder) {
  wxWindow *w = OpenCreate(Doc());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Field(w, kName), Message(3634));
  EXPECT_EQ(Items(w, kExisting).size(), 5u);
  EXPECT_TRUE(Checked(w, kPrinter));
  EXPECT_TRUE(Checked(w, kEmbosser));
  EXPECT_FALSE(Checked(w, kIncText));
  EXPECT_TRUE(Enabled(w, kIncText)) << "the document has text";
  EXPECT_TRUE(Checked(w, kUser));
  EXPECT_FALSE(Checked(w, kCommon));
  EXPECT_EQ(record_.folder, 1);
  EXPECT_FALSE(Shown(w, kIsText));
  EXPECT_TRUE(Shown(w, kIsBinary));
  Select(w, kExisting, {"D-Asia"});
  EXPECT_EQ(Field(w, kName), "D-Asia");
  Click(w, kCommon);
  EXPECT_EQ(record_.folder, 0);
  EXPECT_TRUE(Checked(w, kCommon));
}

TEST_F(CreateTemplate, AnUntitledNameLongerThanTheRecordIsCut) {
  // A key without a translation stands for itself: a 200-character name.
  std::string kept = gZQWXXVTStrings[3634].utf8_string();
  gZQWXXVTStrings[3634] = wxString(200, 'u');
  wxWindow *w = OpenCreate(Doc());
  gZQWXXVTStrings[3634] = wxString::FromUTF8(kept);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Field(w, kName), std::string(150, 'u'));
  EXPECT_EQ(Narrow(record_.name), std::string(150, 'u'));
}

TEST_F(CreateTemplate, WithoutSettingsOrTextATextTemplateIsAnnounced) {
  wxWindow *w = OpenCreate(Doc());
  ASSERT_NE(w, nullptr);
  Click(w, kPrinter);
  EXPECT_EQ(record_.flags, 0x22);
  EXPECT_TRUE(Shown(w, kIsBinary));
  Click(w, kEmbosser);
  EXPECT_EQ(record_.flags, 0x32);
  EXPECT_FALSE(Checked(w, kPrinter));
  EXPECT_TRUE(Shown(w, kIsText));
  EXPECT_FALSE(Shown(w, kIsBinary));
  Click(w, kIncText);
  EXPECT_EQ(record_.flags, 0x33);
  EXPECT_TRUE(Checked(w, kIncText));
  EXPECT_FALSE(Shown(w, kIsText));
  EXPECT_TRUE(Shown(w, kIsBinary));
}

TEST_F(CreateTemplate, BadNamesKeepTheDialogOpen) {
  struct Case {
    std::string name;
    int message;
  } kCases[] = {{"", 2781}, {std::string(151, 'n'), 2783}, {"a/b", 2375}};
  wxWindow *w = OpenCreate(Doc());
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  for (const Case &c : kCases) {
    log_.texts.clear();
    TypeIn(w, kName, c.name);
    Click(w, kOk);
    EXPECT_FALSE(Ended(id)) << c.name;
    ASSERT_EQ(log_.texts.size(), 1u) << c.name;
    EXPECT_NE(log_.texts[0].find(Message(c.message).substr(0, 20)), std::string::npos) << log_.texts[0];
  }
  EXPECT_FALSE(fs::exists(User() + "a"));
}

TEST_F(CreateTemplate, AnExistingNameIsAskedAboutFirst) {
  std::string before = zqtest::ReadFile(User() + "U-Asia.zqt");
  wxWindow *w = OpenCreate(Doc());
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  TypeIn(w, kName, "U-Asia");
  {
    zqtest::DialogCatcher no([](wxDialog *) { return 1; });
    Click(w, kOk);
    EXPECT_EQ(no.shown, 1);
  }
  EXPECT_FALSE(Ended(id));
  EXPECT_EQ(zqtest::ReadFile(User() + "U-Asia.zqt"), before);
  Click(w, kMakeDefault);
  {
    zqtest::DialogCatcher yes([](wxDialog *) { return 2; });
    Click(w, kOk);
    EXPECT_EQ(yes.shown, 1);
  }
  EXPECT_TRUE(Ended(id));
  EXPECT_NE(zqtest::ReadFile(User() + "U-Asia.zqt"), before);
  EXPECT_EQ(Narrow(globalSettings.DefaultTemplate), "U-Asia") << "made the default";
}

TEST_F(CreateTemplate, TheWritersAnswerDecidesWhetherTheDialogStays) {
  zorWindSpecs *d = Doc();
  // A name the writer cannot use (its 22): the dialog stays for another.
  wxWindow *w = OpenCreate(d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  TypeIn(w, kName, "..");
  Click(w, kOk);
  EXPECT_FALSE(Ended(id));
  EXPECT_TRUE(Logged(2375));
  EXPECT_FALSE(Logged(2757));
  w->Destroy();
  // A folder in the template's place: any other failure ends the dialog.
  fs::create_directories(User() + "Busy.zqt");
  log_.texts.clear();
  w = OpenCreate(d);
  ASSERT_NE(w, nullptr);
  id = w->GetId();
  TypeIn(w, kName, "Busy");
  Click(w, kOk);
  EXPECT_TRUE(Ended(id));
  EXPECT_TRUE(Logged(2757));
  EXPECT_TRUE(fs::is_directory(User() + "Busy.zqt"));
}

TEST_F(CreateTemplate, TheDocumentKeepsItsStyleMapWhateverTheOutcome) {
  ASSERT_TRUE(zqtest::WriteFile(User() + "Letters.mws", "map"));
  ASSERT_TRUE(zqtest::WriteFile(User() + "Reports.mws", "map"));
  zorInstallNewDocDialogs();
  struct Case {
    const char *before;   // null: no style map
    int button;
  };
  const Case kCases[] = {{"Reports", kOk}, {"Reports", kCancel}, {nullptr, kOk}, {nullptr, kCancel}};
  int n = 0;
  for (const Case &c : kCases) {
    SCOPED_TRACE(n);
    zorWindSpecs *d = Doc();
    if (c.before) zorAddStyleToList(d, "word:mws", c.before, "", ZOR_STYLE_REPLACE);
    std::string name = "Kept" + std::to_string(n++);
    bool ran = false;
    zqtest::DialogCatcher catcher([&](wxDialog *dialog) {
      if (ran) return static_cast<int>(wxID_OK);
      ran = true;
      int button = c.button;
      wxTheApp->CallAfter([dialog, button, name] {
        if (!Checked(dialog, kMapBox)) Click(dialog, kMapBox);
        Choose(dialog, kMaps, 0);   // "Letters"
        Click(dialog, kPrinter);
        Click(dialog, kEmbosser);   // a text template, so that the map shows in it
        TypeIn(dialog, kName, name);
        Click(dialog, button);
      });
      return static_cast<int>(wxID_NONE);
    });
    zorCreateTemplateDlg(d);
    EXPECT_TRUE(ran);
    const char *after = zorDocStyleStartCodes(d, "word:mws");
    if (c.before) EXPECT_STREQ(after, c.before);
    else EXPECT_EQ(after, nullptr);
    std::string written = zqtest::ReadFile(User() + name + ".zqt");
    if (c.button == kOk) EXPECT_NE(written.find("Letters"), std::string::npos) << written;
    else EXPECT_TRUE(written.empty());
  }
}

// ---- Delete Template ----

class DeleteTemplate : public Dialogs {};

TEST_F(DeleteTemplate, WithoutOwnTemplatesTheEmptyDialogRemovesNothing) {
  fs::remove_all(User());
  zorInstallNewDocDialogs();
  bool ran = false;
  zqtest::DialogCatcher catcher([&](wxDialog *dialog) {
    if (ran) return static_cast<int>(wxID_OK);   // a question would come second
    ran = true;
    wxTheApp->CallAfter([dialog] {
      EXPECT_TRUE(Items(dialog, 7).empty());
      Click(dialog, kOk);
    });
    return static_cast<int>(wxID_NONE);
  });
  zorDeleteTemplateDlg(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_EQ(catcher.shown, 1) << "no question: nothing to remove";
  EXPECT_TRUE(Logged(2599));
  for (const char *n : {"D-Europe", "D-Asia", "D-America"}) EXPECT_TRUE(fs::exists(Default() + n + ".zqt")) << n;
}

TEST_F(DeleteTemplate, TheChosenTemplateIsRemovedAfterTheQuestion) {
  zorInstallNewDocDialogs();
  int shown = 0;
  zqtest::DialogCatcher catcher([&](wxDialog *dialog) {
    if (shown++) return 2;   // the question: yes
    wxTheApp->CallAfter([dialog] {
      EXPECT_EQ(Items(dialog, 7), (std::vector<std::string>{"U-America", "U-Asia"})) << "no default templates";
      Select(dialog, 7, {"U-Asia"});
      Click(dialog, kOk);
    });
    return static_cast<int>(wxID_NONE);
  });
  zorDeleteTemplateDlg(nullptr);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(fs::exists(User() + "U-Asia.zqt"));
  EXPECT_TRUE(fs::exists(User() + "U-America.zqt"));
}

}  // namespace
