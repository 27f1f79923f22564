// Client of the outside translation library, against fake libraries built
// beside the tests: loading and its refusals, the manifest, and engines.
#include "engines/zqwxBrlTrn.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "tests/support/zqtest.h"

namespace {

class CaptureLog : public wxLog {
 public:
  CaptureLog() { old_ = wxLog::SetActiveTarget(this); }
  ~CaptureLog() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::pair<wxLogLevel, std::string>> lines;
  bool Has(wxLogLevel level, const std::string &text) const {
    for (const auto &l : lines)
      if (l.first == level && l.second == text) return true;
    return false;
  }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    lines.emplace_back(level, msg.utf8_string());
  }

 private:
  wxLog *old_;
};

TEST(BrlTrnLib, LoadsOnlyVersion81WithEveryFunction) {
  struct { const char *path; bool loads; } cases[] = {
      {FAKE_BRLTRN_81, true},   {FAKE_BRLTRN_80, false}, {FAKE_BRLTRN_91, false},
      {FAKE_BRLTRN_NOA, false}, {"/nonexistent/libbrltrn.so", false}};
  for (const auto &c : cases) {
    zqwxBrlTrnLib lib;
    EXPECT_EQ(c.loads, lib.Load(c.path)) << c.path;
    EXPECT_EQ(c.loads, lib.IsLoaded()) << c.path;
    EXPECT_EQ(c.loads, lib.m_CreateW != nullptr) << c.path;
    EXPECT_EQ(c.loads ? 8 : 0, lib.m_major) << c.path;
  }
}

TEST(BrlTrnLib, RefusesNamesThatAreNotAbsolutePaths) {
  zqwxBrlTrnLib lib;
  wxFileName fake(FAKE_BRLTRN_81);
  EXPECT_FALSE(lib.Load(fake.GetFullName()));
  EXPECT_FALSE(lib.Load("./" + fake.GetFullName()));
  EXPECT_FALSE(lib.Load(""));
  EXPECT_TRUE(lib.Load(fake.GetFullPath()));
  lib.Unload();
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_EQ(nullptr, lib.m_TranslateString);
}

TEST(BrlTrnLib, InstalledPathIsBesideTheProgram) {
  EXPECT_EQ("/opt/zindle/lib/zindle/libbrltrn.so",
            zqwxBrlTrnLib::InstalledPath("/opt/zindle/bin"));
}

TEST(BrlTrnLib, TranslateNarrowsAndReportsNoLibrary) {
  zqwxBrlTrnLib lib;
  wchar_t out[8] = L"x";
  EXPECT_EQ(ZQWX_BRLTRN_NOT_LOADED, lib.Translate(nullptr, L"abc", out, 8, 0, nullptr));
  ASSERT_TRUE(lib.Load(FAKE_BRLTRN_81));
  EXPECT_EQ(0, lib.Translate(nullptr, L"abc", out, 0x10000 + 3, 0, nullptr));  // 3 after narrowing
  EXPECT_STREQ(L"AB", out);
}

class BrlTrnManifest : public ::testing::Test {
 protected:
  zqtest::TempDir dir;
  CaptureLog log;
  zqwxBrlTrnLanguageCollection langs;
  void Parse(const std::string &xml) {
    ASSERT_TRUE(zqtest::WriteFile(dir.file("manifest.xml"), xml));
    langs.ParseManifest(dir.file("manifest.xml"));
  }
};

TEST_F(BrlTrnManifest, LanguagesAndTheirTables) {
  Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<languages>\n"
      "  <language name=\"English\" prefix=\"en\">\n"
      "    <printToBraille btb=\"eng\" sct=\"engtxt\" sbt=\"engfix\"/>\n"
      "    <brailleToPrint btb=\"engb\" sct=\"engbrl\" secondaryBtb=\"s\" secondarySct=\"t\"/>\n"
      "    <sampleText>Hello</sampleText>\n"
      "    <sampleText>Second</sampleText>\n"
      "  </language>\n"
      "  <language name=\"Only\"><printToBraille btb=\"a\" sct=\"b\"/></language>\n"
      "  <language name=\"NoSct\"><printToBraille btb=\"a\"/></language>\n"
      "  <language><printToBraille btb=\"a\" sct=\"b\"/></language>\n"
      "  <language name=\"Only\" prefix=\"later\"><brailleToPrint btb=\"c\" sct=\"d\"/></language>\n"
      "  <other/>\n"
      "</languages>\n");
  wxArrayString names = langs.GetNames();
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ("English", names[0]);
  EXPECT_EQ("Only", names[1]);
  const zqwxBrlTrnLanguage *en = langs["English"];
  EXPECT_EQ("en", en->prefix);
  EXPECT_EQ("Hello", en->sampleText);
  EXPECT_TRUE(en->printToBraille.valid);
  EXPECT_EQ("engfix", en->printToBraille.sbt);
  EXPECT_EQ("s", en->brailleToPrint.secondaryBtb);
  EXPECT_EQ("later", langs["Only"]->prefix);  // the later one of a name stays
  EXPECT_FALSE(langs["Only"]->printToBraille.valid);
  EXPECT_TRUE(log.Has(wxLOG_Message, "Manifest Loaded"));
  EXPECT_TRUE(log.Has(wxLOG_Warning, "Extra sampleText node ignored at 7"));
  EXPECT_TRUE(log.Has(wxLOG_Warning, "No translation specified at 10"));
  EXPECT_TRUE(log.Has(wxLOG_Warning, "Unnamed language ignored at 11"));
}

TEST_F(BrlTrnManifest, UnparsableManifestKeepsTheCollection) {
  Parse("<languages><language name=\"A\"><printToBraille btb=\"a\" sct=\"b\"/></language></languages>");
  ASSERT_EQ(1u, langs.size());
  Parse("<languages><unclosed>");
  EXPECT_EQ(1u, langs.size());
  EXPECT_TRUE(log.Has(wxLOG_Error, "Cannot parse " + dir.file("manifest.xml")));
  Parse("<catalogue/>");  // another root: parsed, and empty
  EXPECT_EQ(0u, langs.size());
}

class BrlTrnEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Load(FAKE_BRLTRN_81));
    created = reinterpret_cast<int (*)()>(lib.m_library.GetSymbol("fake_created"));
    destroyed = reinterpret_cast<int (*)()>(lib.m_library.GetSymbol("fake_destroyed"));
    ASSERT_TRUE(created && destroyed);
  }
  zqwxBrlTrnLib lib;
  CaptureLog log;
  int (*created)() = nullptr;
  int (*destroyed)() = nullptr;
  zqwxBrlTrnTablePair Pair(const char *btb, const char *sct, const char *sbt = "",
                           const char *s1 = "", const char *s2 = "") {
    zqwxBrlTrnTablePair p;
    p.btb = btb, p.sct = sct, p.sbt = sbt, p.secondaryBtb = s1, p.secondarySct = s2;
    p.valid = !p.btb.empty() && !p.sct.empty();
    return p;
  }
};

TEST_F(BrlTrnEngines, CreatesEnginesForALanguage) {
  zqwxBrlTrnTranslator tr(lib);
  zqwxBrlTrnLanguage en;
  en.printToBraille = Pair("eng", "engtxt", "fix", "s", "t");
  tr.SetLanguage(&en, "/tables", "x");
  EXPECT_NE(nullptr, tr.m_printToBraille);
  EXPECT_EQ(nullptr, tr.m_brailleToPrint);  // no tables for that direction
  EXPECT_TRUE(log.Has(wxLOG_Message, "Creating translation engine"));
  // A new language destroys the engines of the old one.
  int before = destroyed();
  tr.SetLanguage(nullptr, "/tables", "x");
  EXPECT_EQ(before + 1, destroyed());
  EXPECT_EQ(nullptr, tr.m_printToBraille);
}

TEST_F(BrlTrnEngines, RefusedScriptTableDestroysTheHandle) {
  zqwxBrlTrnTranslator tr(lib);
  int made = created(), gone = destroyed();
  EXPECT_EQ(nullptr, tr.CreateEngine(Pair("eng", "engtxt", "refuse"), "/t", ""));
  EXPECT_EQ(made + 1, created());
  EXPECT_EQ(gone + 1, destroyed());
  EXPECT_TRUE(log.Has(wxLOG_Error, "m_BrlTrn.addScrub(handle, \"/t/refuse.sbt\", 1, 0) -> 0x0203"));
}

TEST_F(BrlTrnEngines, RefusedSecondaryAndCreateAreReported) {
  zqwxBrlTrnTranslator tr(lib);
  int gone = destroyed();
  EXPECT_EQ(nullptr, tr.CreateEngine(Pair("eng", "engtxt", "", "refuse", "t"), "/t", ""));
  EXPECT_EQ(gone + 1, destroyed());
  EXPECT_TRUE(log.Has(wxLOG_Error,
                      "m_BrlTrn.addSecondaryTranslator(handle,\n/t/refuse.btb,\n/t/t.sct) -> 0x0304"));
  EXPECT_EQ(nullptr, tr.CreateEngine(Pair("refuse", "engtxt"), "/t", "x"));
  EXPECT_TRUE(log.Has(wxLOG_Error,
                      "create(/t/refuse.btb,\n/t/engtxt.sct,\n&handle,\nx,\n/t/chitab.txt) -> 0x0102"));
  EXPECT_EQ(nullptr, tr.CreateEngine(Pair("eng", ""), "/t", "x"));  // incomplete pair
}

TEST(BrlTrnTranslator, NoLibraryNoEngines) {
  zqwxBrlTrnLib lib;
  zqwxBrlTrnTranslator tr(lib);
  zqwxBrlTrnLanguage en;
  en.printToBraille.btb = "a";
  en.printToBraille.sct = "b";
  tr.SetLanguage(&en, "/t", "");
  EXPECT_EQ(&en, tr.m_language);
  EXPECT_EQ(nullptr, tr.m_printToBraille);
}

}  // namespace
