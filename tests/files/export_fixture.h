// Helpers of the saving and export tests: the program's message texts,
// documents over a text with a real editor model and page formatter, their
// files in a scratch folder, and a file panel answered with a path.
#pragma once

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/zorFolders.h"
#include "base/zorres.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "docdata/zorDocLists.h"
#include "editor/doe.h"
#include "editor/pgict.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/files/files_fixture.h"
#include "tests/framework/zqwxgui_test.h"

namespace exporttest {

// Every string number of the program with its key, and the catalogue.
inline void Catalogue() {
  static bool done = [] {
    for (size_t i = 0; i < zorResStringTableSize; i++)
      zqwxXVTRegisterString(zorResStringTable[i].number, zorResStringTable[i].name);
    if (!wxTranslations::Get()) wxTranslations::Set(new wxTranslations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(zqtest::ResourcesDir()));
    wxTranslations::Get()->SetLanguage("en");
    wxTranslations::Get()->AddCatalog("zindle", wxLANGUAGE_UNKNOWN);
    return true;
  }();
  (void)done;
}

// Chooses path in the file panel; GTK's chooser takes a path in its own time.
inline int ChooseIn(wxFileDialog *panel, const std::string &path) {
  wxString want = wxString::FromUTF8(path);
  panel->SetPath(want);
  zqtest::PumpUntil([&] { return panel->GetPath() == want; });
  return wxID_OK;
}

// Documents with editor models in a scratch folder, the resources on the
// search path and the settings stores in the scratch folder.
class ExportFixture : public filetest::Scratch {
 protected:
  void SetUp() override {
    filetest::Scratch::SetUp();
    Catalogue();
    std::memcpy(saved_, zqcprl, sizeof saved_);
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
    ASSERT_EQ(0, pgicti());
    edcpid(&namer);   // the pipelines' passes run over temporary paged files
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  }
  void TearDown() override {
    for (zorWindSpecs *&d : docs_) {
      if (d->m_Editor) doedcf(d->m_Editor);
      d->m_Editor = nullptr;
      doctest::Release(d);
    }
    pgictf();
    edcpid(nullptr);
    std::memcpy(zqcprl, saved_, sizeof saved_);
    unsetenv("XDG_CONFIG_HOME");
    filetest::Scratch::TearDown();
  }
  // A document of kind over text, named name in the scratch folder, with
  // pages of rows x cells.
  zorWindSpecs *Document(const std::string &text, zor__e_wdt kind, const std::string &name, int rows = 25,
                         int cells = 40) {
    zorWindSpecs *d = doctest::NewDocument(text, kind, 4096);
    d->AddStyle("initial", "", "", 0);
    zqerr_report_create(&report_);
    d->m_Editor = doedci(20, 40, 0, 100, 40, 0, 160, 160, &report_, d->m_EditBuffer, 0, rows, cells, 0, nullptr,
                         nullptr, nullptr, nullptr, "none.hct", 0, 0);
    EXPECT_NE(nullptr, d->m_Editor);
    EXPECT_TRUE(zorConvertToFileSpec(&d->m_FileSpec, wxFileName(wxString::FromUTF8(dir.file(name)))));
    docs_.push_back(d);
    return d;
  }
  zorWindSpecs *Print(const std::string &text, const std::string &name = "print.zqp") {
    return Document(text, ZOR_WDT_PRINT, name);
  }
  zorWindSpecs *Braille(const std::string &text, const std::string &name = "braille.zqb", int rows = 25,
                        int cells = 40) {
    return Document(text, ZOR_WDT_BRAILLE, name, rows, cells);
  }
  std::wstring Path(const std::string &name) { return wxString::FromUTF8(dir.file(name)).ToStdWstring(); }

  std::vector<zorWindSpecs *> docs_;
  zqerr__s_report report_;
  char saved_[ZQC_PREFIX_AREA];
};

}  // namespace exporttest
