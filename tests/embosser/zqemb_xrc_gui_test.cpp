// The setup dialog's resource loaded by wx itself, on the test display:
// it builds without a complaint, and every page shows its controls.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <string>

#include "tests/support/zqtest.h"

namespace {

// Collects what wx logs while the resource loads.
class Complaints : public wxLog {
 public:
  std::string text;

 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString &msg) override {
    if (level <= wxLOG_Warning) text += msg.ToStdString() + "\n";
  }
};

}  // namespace

TEST(EmbSetupResourceGui, BuildsEveryPage) {
  Complaints complaints;
  wxLog *old = wxLog::SetActiveTarget(&complaints);
  wxXmlResource resource(wxXRC_NO_SUBCLASSING);
  resource.InitAllHandlers();
  ASSERT_TRUE(resource.Load(zqtest::ResourcesDir() + "en/zqemb.xrc"));
  wxDialog dialog;
  ASSERT_TRUE(resource.LoadDialog(&dialog, nullptr, "ZQEMB_CONFIG_EDIT"));
  wxLog::SetActiveTarget(old);
  EXPECT_EQ("", complaints.text);
  auto *notebook = wxDynamicCast(dialog.FindWindow(XRCID("ZQEMB_CONFIG_NOTEBOOK")), wxNotebook);
  ASSERT_NE(nullptr, notebook);
  EXPECT_EQ(4u, notebook->GetPageCount());
  for (const char *name : {"ZQEMB_DLG_GENERAL_EDIT_FILENAME", "ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE",
                           "ZQEMB_DLG_TRANSEND_FONTSIZE", "ZQEMB_DLG_ADVANCED_TIMING_EDIT_SERIAL_DELAY",
                           "wxID_OK", "wxID_Cancel"})
    EXPECT_NE(nullptr, dialog.FindWindow(XRCID(name))) << name;
  EXPECT_NE(nullptr, dialog.FindWindow(wxID_OK));
}

TEST(EmbSetupResourceGui, MessagesOfOkHaveTexts) {
  // The dialog's messages are catalogue keys: each has its text.
  auto *translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(zqtest::ResourcesDir());
  translations->SetLanguage("en");
  ASSERT_TRUE(translations->AddCatalog("zindle"));
  for (const char *key : {"ZQEMB_ERRSTR_NAME_BLANK", "ZQEMB_ERRSTR_NAME_NOT_UNIQUE",
                          "ZQEMB_ERRSTR_NO_INDEX_VERSION"})
    EXPECT_NE(wxString(key), wxGetTranslation(key)) << key;
  EXPECT_NE(wxNOT_FOUND, wxGetTranslation("ZQEMB_ERRSTR_NAME_NOT_UNIQUE").Find("%s"));
  wxTranslations::Set(nullptr);
}
