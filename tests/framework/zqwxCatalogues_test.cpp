// The catalogue loader that reads the catalogue folders once: for every
// domain it finds the languages the stock loader finds, in the same order.
#include "framework/zqwxApp.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/translation.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void Put(const fs::path &path) {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(zqtest::WriteFile(path.string(), "not read by the lookup"));
}

wxArrayString Stock(const wxString &domain) {
  wxFileTranslationsLoader stock;
  return stock.GetAvailableTranslations(domain);
}

}  // namespace

TEST(CatalogueFolders, EachDomainHasTheLanguagesTheStockLoaderFinds) {
  wxInitializer toolkit;
  zqtest::TempDir dir;
  const fs::path a = fs::path(dir.path()) / "a", b = fs::path(dir.path()) / "b";
  Put(a / "en" / "LC_MESSAGES" / "one.mo");
  Put(a / "de" / "one.mo");
  Put(a / "fr" / "LC_MESSAGES" / "two.mo");
  Put(a / "fr" / "one.mo.bak");
  Put(a / ".hidden" / "one.mo");
  Put(a / "plain");                                  // a file, no language
  fs::create_directories(a / "es" / "one.mo");       // a folder of the name
  Put(b / "en" / "one.mo");
  Put(b / "target" / "two.mo");
  fs::create_directory_symlink(b / "target", b / "pt");             // a language by a link
  fs::create_directories(b / "nl" / "LC_MESSAGES");
  fs::create_symlink(b / "target" / "two.mo", b / "nl" / "LC_MESSAGES" / "two.mo");
  fs::create_symlink(b / "nowhere.mo", b / "en" / "three.mo");      // a broken link
  zqwxApp::AddCatalogueFolder(wxString::FromUTF8(a.string()));
  zqwxApp::AddCatalogueFolder(wxString::FromUTF8(b.string()) + "/");

  wxTranslations t;
  zqwxApp::UseCatalogueListCache(&t);
  for (const char *domain : {"one", "two", "three", "one.mo", "wxstd", "none"}) {
    wxArrayString expected = Stock(domain), got = t.GetAvailableTranslations(domain);
    EXPECT_EQ(wxJoin(expected, ','), wxJoin(got, ',')) << domain;
  }
  EXPECT_GE(t.GetAvailableTranslations("one").size(), 3u) << "the folders were read at all";

  // A language installed later is found by a fresh translations object,
  // which reads the folders again.
  Put(a / "it" / "one.mo");
  wxTranslations fresh;
  zqwxApp::UseCatalogueListCache(&fresh);
  EXPECT_EQ(wxJoin(Stock("one"), ','), wxJoin(fresh.GetAvailableTranslations("one"), ','));
  EXPECT_NE(wxJoin(fresh.GetAvailableTranslations("one"), ',').Find("it"), wxNOT_FOUND);
}
