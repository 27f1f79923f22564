// Import jobs: the factory's methods and kinds, the job's scrub states, Han
// reading and heading codes, the provider's steps and run log, the source
// file's stylesheet messages, the Word parameters and the forced kind.
#include "import/zorImporter.h"

#include "base/zorSettings.h"
#include "base/zorVersion.h"
#include "core/zqios.h"
#include "docdata/zorWindSpecs.h"
#include "import/zorImportSteps.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlTransformerSteps.h"
#include "import/zqxmlXSL.h"
#include "tests/documents/doc_fixture.h"
#include "tests/import/import_fixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace zqimptest;

namespace {

class ImportJobs : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    savedWord = globalSettings.word;
    savedOptions = globalSettings.importOptions;
    std::wcscpy(savedPage, globalSettings.CodePage);
  }
  void TearDown() override {
    gAppSettings.SetPackage(wxEmptyString);
    unsetenv("XDG_CONFIG_HOME");
    globalSettings.word = savedWord;
    globalSettings.importOptions = savedOptions;
    std::wcscpy(globalSettings.CodePage, savedPage);
    PipelineTest::TearDown();
  }
  // Settings of the test's own store, as "[group]\nkey=value" text.
  void Settings(const std::string &ini) {
    std::string config = tmp.path() + "config/";
    std::filesystem::create_directories(config + "zindle");
    zqtest::WriteFile(config + "zindle/zqtest import.conf", ini);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    gAppSettings.SetPackage("zqtest import");
  }
  std::map<wxString, wxString> Params(const std::string &styleMap) {
    std::string name = styleMap.empty() ? "" : File("map.mws", styleMap);
    zorImportJob job(W(name), nullptr, 0, true);
    job.LoadStyleMap(W(name));
    zorAddWordParams(job);
    return job.GetParameters();
  }
  int Scrub(zorImportJob &job, const char *step, const std::string &text) {
    std::string copy = text;
    zqios__s_stream s;
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &copy[0], copy.size());
    int state = job.GetInitialScrubState(step, &s);
    // The scrub reads the whole text afterwards.
    char first = 0;
    EXPECT_EQ(text.empty() ? 0u : 1u, zqios_stream_read(&first, 1, 1, &s));
    if (!text.empty()) {
      EXPECT_EQ(text[0], first);
    }
    zqios_stream_destroy(&s);
    return state;
  }

  zorWordSettings savedWord;
  zorImportOptionsSettings savedOptions;
  wchar_t savedPage[25];
};

TEST_F(ImportJobs, MethodsAndKinds) {
  struct { int method; bool exists; zor__e_wdt kind; } cases[] = {
      {METHOD_IMPORT_WP, true, ZOR_WDT_PRINT},       {METHOD_IMPORT_TXT, true, ZOR_WDT_PRINT},
      {METHOD_IMPORT_BRU, true, ZOR_WDT_BRAILLE},    {METHOD_IMPORT_OBF, true, ZOR_WDT_BRAILLE},
      {METHOD_IMPORT_BRF, true, ZOR_WDT_BRAILLE},    {METHOD_IMPORT_OPENXML, true, ZOR_WDT_PRINT},
      {METHOD_IMPORT_HWP, true, ZOR_WDT_PRINT},      {METHOD_IMPORT_BRF_FOR_UEB, false, 77},
      {METHOD_IMPORT_TXX, false, 77},                {METHOD_IMPORT_UNSUPPORTED, false, 77},
      {METHOD_IMPORT_OTHER, false, 77},
  };
  for (const auto &c : cases) {
    zor__e_wdt kind = 77;
    EXPECT_EQ(c.exists, zorImporterExists(c.method, &kind)) << c.method;
    EXPECT_EQ(c.kind, kind) << c.method;
  }
  EXPECT_FALSE(zorImporterExists(METHOD_IMPORT_TXX, nullptr));
  EXPECT_EQ(zorImporterFactory::Get().GetImporter(METHOD_IMPORT_SGML),
            zorImporterFactory::Get().GetImporter(METHOD_IMPORT_SGML));
  EXPECT_TRUE(zorImporterFactory::Get().GetImporter(METHOD_IMPORT_SGML)->GetTolerantClosing());
  EXPECT_EQ(nullptr, zorImporterFactory::Get().GetImporter(METHOD_IMPORT_TXX));
}

TEST_F(ImportJobs, PrintImageLanguageFromTheCodePage) {
  struct { const wchar_t *page; int language; } cases[] = {
      {L"IBM 437", -1}, {L"cp-437", -1}, {L"x437", 2}, {L"windows-1252", 2}, {L"437", 2},
  };
  for (const auto &c : cases) {
    std::wcscpy(globalSettings.CodePage, c.page);
    std::unique_ptr<zorImporter> importer(zorImporterFactory::CreateImporter(METHOD_IMPORT_FORMATTED_TEXT));
    ASSERT_TRUE(importer);
    EXPECT_EQ(c.language, importer->GetPrintImageLanguage());
  }
  // Fixed at the first creation of the process's importer.
  std::wcscpy(globalSettings.CodePage, L"IBM 437");
  EXPECT_EQ(-1, zorImporterFactory::Get().GetImporter(METHOD_IMPORT_FORMATTED_TEXT)->GetPrintImageLanguage());
  std::wcscpy(globalSettings.CodePage, L"x437");
  EXPECT_EQ(-1, zorImporterFactory::Get().GetImporter(METHOD_IMPORT_FORMATTED_TEXT)->GetPrintImageLanguage());
}

TEST_F(ImportJobs, WordParameters) {
  globalSettings.word.BrailleFonts = 1;
  globalSettings.word.CBC = 0;
  globalSettings.word.PrintPages = 2;  // Scanned
  auto p = Params("BuiltIn \"FootnoteText\" { MappedName = \"fn\" }\n");
  EXPECT_EQ("'true'", p["braille"]);
  EXPECT_EQ("'false'", p["cbc"]);
  EXPECT_EQ("'scanned'", p["print_pages"]);
  EXPECT_EQ("'false'", p["defer_footnotes"]);
  EXPECT_EQ("'true'", p["defer_endnotes"]);
  EXPECT_EQ(wxString::Format("%02d%02d%02d", zorVersionMajor(), zorVersionMinor(), zorServicePackLevel()),
            p["zor_version"]);
  EXPECT_EQ(6u, p["zor_version"].length());
  globalSettings.word.PrintPages = 1;
  // Word's own names of the note styles, as Word style maps write them.
  p = Params("BuiltIn \"Footnote Text\" { MappedName = \"fn.\" }\nBuiltIn \"Endnote Text\" { MappedName = \"en\" }\n");
  EXPECT_EQ("'internal'", p["print_pages"]);
  EXPECT_EQ("'true'", p["defer_footnotes"]);
  EXPECT_EQ("'false'", p["defer_endnotes"]);
  p = Params("");
  EXPECT_EQ("'true'", p["defer_footnotes"]);
  EXPECT_EQ("'true'", p["defer_endnotes"]);
  for (const char *name : {"psl", "ignore_bold", "ignore_italics", "ignore_underline", "phpb", "ignore_lang",
                           "typeform_s", "typeform_5"})
    EXPECT_EQ(1u, p.count(name)) << name;
}

TEST_F(ImportJobs, HanScriptStates) {
  zorWindSpecs *d = doctest::NewDocument("");
  std::strcpy(d->m_TableNames[0], "ZHTWCP");
  zorImportJob job(wxString(), d, 0, false);
  globalSettings.importOptions.HanScriptAuto = 1;
  globalSettings.importOptions.HanScriptLanguage = 2;
  const std::string han = "x \xE4\xB8\xAD" " y";  // U+4E2D
  EXPECT_EQ(4, job.GetHanHandling());
  EXPECT_EQ(6, Scrub(job, "han2zor.sbt", han));
  EXPECT_EQ(6, Scrub(job, "HAN2ZOR.SBT", han));
  EXPECT_EQ(1, Scrub(job, "han2zor.sbt", "no ideographs"));
  EXPECT_EQ(1, Scrub(job, "other.sbt", han));
  struct { const char *table; int auto_; int setting, state; } cases[] = {
      {"zhmpcp", 1, 2, 4}, {"zhyjcp", 1, 2, 5}, {"jakncp", 1, 0, 2}, {"korecp", 1, 0, 3},
      {"amerc", 1, 1, 5},  {"zhtwcp", 0, 3, 3}, {"zhtwcp", 0, 0, 4},
  };
  for (const auto &c : cases) {
    std::strcpy(d->m_TableNames[0], c.table);
    globalSettings.importOptions.HanScriptAuto = static_cast<unsigned char>(c.auto_);
    globalSettings.importOptions.HanScriptLanguage = static_cast<unsigned char>(c.setting);
    EXPECT_EQ(c.state, Scrub(job, "han2zor.sbt", han)) << c.table;
  }
  doctest::Release(d);
}

TEST_F(ImportJobs, HeadingCodesByTheDocumentsStyle) {
  zorWindSpecs *d = doctest::NewDocument("");
  struct { const char *style, *codes; bool allowed; } cases[] = {
      {"h1", "\x1Chi1\x1F", true},
      {"h2", "\x1Chi\x1C" "x\x1F", true},
      {"mf", "\x1Cmfcs~1\x1F", true},
      {"mf2", "\x1Cmfcs\x1C", true},
      {"hix", "\x1Chix\x1F", false},
      {"mfx", "\x1Cmfcsx\x1F", false},
      {"plain", "\x1C" "fts~b\x1F", false},
  };
  for (const auto &c : cases) ASSERT_EQ(1, d->AddStyle(c.style, c.codes, "", 0)) << c.style;
  zorImportJob job(wxString(), d, 0, false), noDoc;
  for (const auto &c : cases) EXPECT_EQ(c.allowed, job.AllowHlCodes(c.style)) << c.style;
  EXPECT_TRUE(job.AllowHlCodes("no such style"));
  EXPECT_TRUE(job.AllowHlCodes(""));
  EXPECT_TRUE(noDoc.AllowHlCodes("h1"));
  EXPECT_EQ(0, noDoc.encodingIndex);
  EXPECT_FALSE(noDoc.wordFlag);
  doctest::Release(d);
}

TEST_F(ImportJobs, ProviderRunsStepsBySettings) {
  zorWindSpecs *d = doctest::NewDocument("");
  d->AddStyle("math-nle", "", "", 0);
  zorImportJob job(wxString(), d, 0, false);
  zorParamsProvider provider(job);
  globalSettings.importOptions.AddSpaces = 0;
  globalSettings.word.PrintPages = 3;  // Publishers
  globalSettings.word.AllowZORCodes = 0;
  struct { const char *step; bool runs; } cases[] = {
      {"amspco.sbt", false}, {"utf8", true},         {"postxmlproc", false}, {"wrdpub.sbt", true},
      {"wrdcodes.sbt", false}, {"mathstyl.sbt", false}, {"math-nl1.sbt", true}, {"math-nsw.sbt", false},
      {"anything.sbt", true},
  };
  for (const auto &c : cases) {
    zqxmlTransformerDebugStep step(c.step, false);
    zqxmlTransformParams *params = nullptr;
    EXPECT_EQ(c.runs, provider.GetParams(step, params)) << c.step;
    EXPECT_EQ(&job, params);
  }
  zorImportJob utf(wxString(), d, 4, false);
  zorParamsProvider other(utf);
  zqxmlTransformerDebugStep step("utf8", false);
  zqxmlTransformParams *params = nullptr;
  EXPECT_TRUE(other.GetParams(step, params));
  EXPECT_FALSE(provider.IsLoggingEnabled());  // no log folder set
  doctest::Release(d);
}

TEST_F(ImportJobs, RunLogFoldersAndDumps) {
  std::string base = tmp.path() + "logs";
  std::filesystem::create_directories(base + "/Import00001");
  Settings("[DebuggingExtras]\nImporterLogBase=" + base + "\nImporterLogDumpContent=yes\n");
  File("word2007.xsl",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:template match=\"/\"><out/></xsl:template></xsl:stylesheet>");
  File("imp-test.txt", "word2007.xsl\n");
  zorImporter importer("imp-test.txt", ZOR_WDT_PRINT, false, -1);
  zorImportJob job;
  std::string folder;
  {
    zorParamsProvider provider(job);
    ASSERT_TRUE(provider.IsLoggingEnabled());
    folder = std::string(provider.GetLogFolder().utf8_str());
    EXPECT_EQ(base + "/Import00002", folder);
    wxCharBuffer out;
    ASSERT_TRUE(importer.Apply(out, Buf("<in/>"), provider));
    EXPECT_NE(std::string::npos, Str(out).find("<out/>"));
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "/00.start.bin"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/01.word2007.xml"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/01.word2007.formatted.xml"));
  std::string log = zqtest::ReadFile(folder + "/log.txt");
  EXPECT_NE(std::string::npos, log.find("Starting import")) << log;
  EXPECT_NE(std::string::npos, log.find("to complete step word2007.xsl")) << log;
  // The run file of the apply is gone with it.
  EXPECT_TRUE(importer.GetRunFileName().empty());
}

TEST_F(ImportJobs, TrackingSaysWhetherAStepChangedTheText) {
  std::string base = tmp.path() + "logs";
  Settings("[DebuggingExtras]\nImporterLogBase=" + base + "\nImporterLogTrackContent=yes\n");
  File("same.sbt", "| nothing\n");
  File("upper.sbt", "a~A~~~~\n");
  File("imp-track.txt", "same.sbt\nupper.sbt\n");
  zorImporter importer("imp-track.txt", ZOR_WDT_PRINT, false, -1);
  zorImportJob job;
  std::string folder;
  {
    zorParamsProvider provider(job);
    folder = std::string(provider.GetLogFolder().utf8_str());
    wxCharBuffer out;
    ASSERT_TRUE(importer.Apply(out, Buf("abc"), provider));
    EXPECT_EQ("Abc", Str(out));
  }
  std::string log = zqtest::ReadFile(folder + "/log.txt");
  EXPECT_NE(std::string::npos, log.find("same.sbt for file  (states 1/1) with NO CHANGE")) << log;
  EXPECT_NE(std::string::npos, log.find("upper.sbt for file  (states 1/1) (introducing at least once change)")) << log;
  EXPECT_EQ(base + "/Import00001", folder);
}

TEST_F(ImportJobs, StylesheetMessagesAndProgress) {
  zorSourceFile source(wxString(), 10);
  EXPECT_TRUE(source.IsCounting());
  EXPECT_TRUE(source.OnProgressMessage(nullptr, "progress suspend"));
  EXPECT_FALSE(source.IsCounting());
  EXPECT_TRUE(source.OnProgressMessage(nullptr, "progress resume"));
  EXPECT_TRUE(source.IsCounting());
  EXPECT_TRUE(source.OnProgressMessage(nullptr, "progress other"));
  EXPECT_FALSE(source.OnProgressMessage(nullptr, "Unknown element w:foo"));
  EXPECT_FALSE(source.OnProgressMessage(nullptr, "second"));
  EXPECT_EQ("Unknown element w:foo\nsecond\n", source.GetCollectedMessages());
  EXPECT_EQ(nullptr, source.GetProgressDialog());  // no main loop runs here
}

// The stylesheet sends one progress message a paragraph; the paragraphs are
// counted once whatever their number, or a short document walks its tree
// again at every message.
TEST_F(ImportJobs, ProgressCountsTheParagraphsOnce) {
  struct Counter : zqxmlContextPrivateData {
    int CountDocNodes(const wxString &prefix, const wxString &name) override {
      ++calls;
      EXPECT_EQ("w", prefix);
      EXPECT_EQ("p", name);
      return paragraphs;
    }
    int paragraphs = 0, calls = 0;
  };
  for (int paragraphs : {0, 1, 99, 100, 250}) {
    zorSourceFile source(wxString(), 10);
    Counter context;
    context.paragraphs = paragraphs;
    for (int k = 0; k < paragraphs + 2; ++k)
      EXPECT_TRUE(source.OnProgressMessage(&context, "progress w:p"));
    EXPECT_EQ(1, context.calls) << paragraphs << " paragraphs";
  }
}

TEST_F(ImportJobs, FontTriggersFromTheWordSettings) {
  globalSettings.word.BrailleFonts = 1;
  globalSettings.word.CBC = 1;
  const char *rules[6] = {"font:Zapf Chancery", "fontContains:Sym", "outline", "", "highlight:yellow", "font:"};
  for (int k = 0; k < 6; ++k) std::strcpy(globalSettings.word.typeforms.rule[k], rules[k]);
  zorSourceFile source(wxString(), 0);
  EXPECT_STREQ("braille", source.GetBrailleFontTrigger());
  EXPECT_STREQ("courier", source.GetComputerFontTrigger());
  EXPECT_STREQ("=Zapf Chancery", source.GetCursiveFontTrigger());
  EXPECT_STREQ("Sym", source.GetTypeform1FontTrigger());
  EXPECT_STREQ("", source.GetTypeform2FontTrigger());
  EXPECT_STREQ("", source.GetTypeform4FontTrigger());
  EXPECT_STREQ("=", source.GetTypeform5FontTrigger());
  EXPECT_EQ(1 | 4 | 0x2000 | 0x4000 | 0x40000, source.GetFontBasedAttribModifierMask());
}

TEST_F(ImportJobs, ForcedDocumentKind) {
  struct { const wchar_t *name; int state; const wchar_t *after, *ext; zor__e_wdt kind; } cases[] = {
      {L"report.doc", 2, L"report.zqb", L"zqb", ZOR_WDT_BRAILLE},
      {L"report.docx", 2, L"report.docx", L"zqb", ZOR_WDT_BRAILLE},
      {L"notes.brf", 3, L"notes.zqp", L"zqp", ZOR_WDT_PRINT},
      {L"plain", 3, L"plain", L"zqp", ZOR_WDT_PRINT},
      {L"report.doc", 1, L"report.doc", L"doc", ZOR_WDT_PRINT},
  };
  for (const auto &c : cases) {
    zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
    std::wcscpy(d->m_FileSpec.name, c.name);
    std::wcscpy(d->m_FileSpec.ext, L"doc");
    zorImportForceDocType(d, c.state);
    EXPECT_EQ(std::wstring(c.after), d->m_FileSpec.name);
    EXPECT_EQ(std::wstring(c.ext), d->m_FileSpec.ext);
    EXPECT_EQ(c.kind, d->m_Kind);
    doctest::Release(d);
  }
  zorImportForceDocType(nullptr, 2);
}

TEST_F(ImportJobs, HanTableMarksTheReading) {
  zorWindSpecs *d = doctest::NewDocument("");
  std::strcpy(d->m_TableNames[0], "zhtwcp");
  globalSettings.importOptions.HanScriptAuto = 1;
  zorImportJob job(wxString(), d, 0, false);
  zqxmlTransformerScrubStep step("han2zor.sbt");
  zorImporter loader("", ZOR_WDT_PRINT, false, -1);
  ASSERT_TRUE(step.Load(loader));
  zqxmlPackage package(wxString(), wxFile::read);
  RecordingProvider provider;
  for (const auto &c : {std::make_pair(std::string("a \xE4\xB8\xAD\xE6\x96\x87 b"),
                                       std::string("a \x1Clng~zh\x1F\xE4\xB8\xAD\xE6\x96\x87 b")),
                        std::make_pair(std::string("no ideographs"), std::string("no ideographs"))}) {
    zqxmlStream in(Buf(c.first)), out;
    ASSERT_TRUE(step.Apply(package, out, in, provider, &job));
    EXPECT_EQ(c.second, Str(out.Close()));
  }
  doctest::Release(d);
}

}  // namespace
