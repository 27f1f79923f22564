// The custom steps of import recipes: which keywords build which step, the
// vemsi conversion with its quote and joiner rules, the reversal, the tree
// repair of page breaks, encodings, and the steps that need their job.
#include "import/zorImportSteps.h"

#include "base/zorSettings.h"
#include "base/zorVemsi.h"
#include "core/zqchi.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxVemsi.h"
#include "import/zorImporter.h"
#include "import/zqxmlDoc.h"
#include "tests/import/import_fixture.h"
#include "tests/support/zqtest_cfb.h"

#include <libxml/tree.h>

#include <cwchar>
#include <string>

using namespace zqimptest;

namespace {

class ImportSteps : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    savedWord = globalSettings.word;
    savedOptions = globalSettings.importOptions;
    std::wcscpy(savedPage, globalSettings.CodePage);
  }
  void TearDown() override {
    globalSettings.word = savedWord;
    globalSettings.importOptions = savedOptions;
    std::wcscpy(globalSettings.CodePage, savedPage);
    PipelineTest::TearDown();
  }
  // The last step the importer holds after AddCustomStep(name).
  zqxmlTransformerStep *Built(zorImporter &importer, const char *name) {
    if (!importer.AddCustomStep(name)) return nullptr;
    zqxmlTransformerStep *s = importer.GetSteps();
    while (s && s->GetNext()) s = s->GetNext();
    return s;
  }
  std::string Run(zqxmlTransformerCharBufferStep &step, const std::string &in,
                  zqxmlTransformParams *params = nullptr, bool *ok = nullptr) {
    zqxmlPackage package(wxString(), wxFile::read);
    RecordingProvider provider;
    wxCharBuffer out;
    bool done = step.Apply(package, out, Buf(in), provider, params);
    if (ok) *ok = done;
    return done ? Str(out) : std::string("<failed>");
  }
  // The vemsi bytes of a UTF-8 text.
  std::string Vemsi(const std::string &utf8, bool quotes = false) {
    zqwxVemsi conv(0, quotes, nullptr);
    wxCharBuffer b = wxString::FromUTF8(utf8.c_str()).mb_str(conv);
    return b.data() ? std::string(b.data()) : std::string();
  }

  zorWordSettings savedWord;
  zorImportOptionsSettings savedOptions;
  wchar_t savedPage[25];
};

std::wstring Wide(const wxString &s) { return std::wstring(s.wc_str(), s.length()); }

TEST_F(ImportSteps, KeywordsBuildTheirSteps) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  struct { const char *name; bool built; const char *kind; } cases[] = {
      {"utf8vemsi", true, "vemsi"},
      {"utf8vemsiXYZ", true, "vemsi"},
      {"utf8vemsi(U+2019,U+2019,U+2019)", true, "vemsi"},
      {"cpvemsi", true, "vemsi"},
      {"Utf8vemsi", false, ""},
      {"utf8", true, "utf8"},
      {"revvemsi", true, "reverse"},
      {"revutf8", true, "reverse"},
      {"stylecleanup", true, "cleanup"},
      {"fixdocxpagebreaks", true, "pagebreaks"},
      {"xmlproc", true, "xmlproc"},
      {"mathml", true, "mathml"},
      {"hwp", true, "hwp"},
      {"no such step", false, ""},
  };
  for (const auto &c : cases) {
    zqxmlTransformerStep *s = Built(importer, c.name);
    ASSERT_EQ(c.built, s != nullptr) << c.name;
    if (!s) continue;
    std::string kind = dynamic_cast<vemsiTransformStep *>(s)      ? "vemsi"
                       : dynamic_cast<utf8TransformStep *>(s)     ? "utf8"
                       : dynamic_cast<reverseTransformStep *>(s)  ? "reverse"
                       : dynamic_cast<styleCleanupStep *>(s)      ? "cleanup"
                       : dynamic_cast<fixDocxPageBreaksStep *>(s) ? "pagebreaks"
                       : dynamic_cast<xmlprocTransformStep *>(s)  ? "xmlproc"
                       : dynamic_cast<mathmlTransformStep *>(s)   ? "mathml"
                       : dynamic_cast<hanwordTransformStep *>(s)  ? "hwp"
                                                                  : "?";
    EXPECT_EQ(c.kind, kind) << c.name;
  }
  EXPECT_EQ(16, dynamic_cast<xmlprocTransformStep *>(Built(importer, "xmlproc"))->GetProgressContribution());
  EXPECT_EQ(0, Built(importer, "mathml")->GetProgressContribution());
}

TEST_F(ImportSteps, QuoteMapsFromTheStepName) {
  vemsiTransformStep plain("utf8vemsi", true), other("utf8vemsiXYZ", true),
      mapped("utf8vemsi(U+2019,U+2019,U+2019)", true), partial("cpvemsi( u+2019 , 27 ,0022)", false),
      two("utf8vemsi(U+2019,U+2019)", true);
  EXPECT_TRUE(plain.GetQuoteMap().empty());
  EXPECT_TRUE(other.GetQuoteMap().empty());
  EXPECT_TRUE(two.GetQuoteMap().empty());
  std::map<wchar_t, wchar_t> want = {{0x27, 0x2019}, {0x2018, 0x2019}};
  EXPECT_EQ(want, mapped.GetQuoteMap());  // the entry for U+2019 itself is ignored
  std::map<wchar_t, wchar_t> wantPartial = {{0x27, 0x2019}, {0x2019, 0x22}};
  EXPECT_EQ(wantPartial, partial.GetQuoteMap());  // "27" is not four digits
}

TEST_F(ImportSteps, QuotesByTheirLettersAndJoiners) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  vemsiTransformStep *step = dynamic_cast<vemsiTransformStep *>(Built(importer, "utf8vemsi"));
  ASSERT_TRUE(step);
  struct { const wchar_t *in, *out; bool quotes; } cases[] = {
      {L"don't", L"don't", true},
      {L"'tis", L"\u2018tis", true},
      {L"\u2019tis", L"\u02BCtis", true},
      {L"dogs' bones", L"dogs\u2019 bones", true},
      {L"a ' b", L"a ' b", true},
      {L"'tis", L"'tis", false},
      {L"\u0D4D\u200D", L"\u0D4D\u200D", false},
      {L"a\u200Db", L"ab", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(std::wstring(c.out), Wide(step->MapQuotes(c.in, c.quotes))) << Wide(c.in).size();
  EXPECT_EQ(3, vemsiTransformStep::AlphaContext(L'a', L'b'));
  EXPECT_EQ(0, vemsiTransformStep::AlphaContext(L' ', 0));
  EXPECT_EQ(1, vemsiTransformStep::LengthOfBOM(L"\uFEFFx"));
  EXPECT_EQ(0, vemsiTransformStep::LengthOfBOM(L"x"));
}

// Quote handling is on only with "apoquo.sbt" later in the recipe.
TEST_F(ImportSteps, ApostrophesWithApoquoLater) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  vemsiTransformStep *step = dynamic_cast<vemsiTransformStep *>(Built(importer, "utf8vemsi"));
  ASSERT_TRUE(step);
  std::string text = "'tis don't";
  EXPECT_EQ(Vemsi(text), Run(*step, text));
  step->AddAtEnd(new zqxmlTransformerDebugStep("apoquo.sbt", false));
  EXPECT_EQ(Vemsi("\xE2\x80\x98tis don't", true), Run(*step, text));
}

TEST_F(ImportSteps, VemsiDecodingKeepsTheRestOfABadText) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  zqxmlTransformerStep *s = Built(importer, "utf8vemsi");
  auto *step = dynamic_cast<vemsiTransformStep *>(s);
  ASSERT_TRUE(step);
  // One byte that is not UTF-8 is read as Latin-1; the BOM goes.
  EXPECT_EQ(Vemsi("caf\xC3\xA9 ok"), Run(*step, "\xEF\xBB\xBF" "caf\xE9 ok"));
  EXPECT_EQ("", Run(*step, ""));

  auto *page = dynamic_cast<vemsiTransformStep *>(Built(importer, "cpvemsi"));
  ASSERT_TRUE(page);
  std::wcscpy(globalSettings.CodePage, L"windows-1252");
  EXPECT_EQ(Vemsi("caf\xC3\xA9"), Run(*page, "caf\xE9"));
  // An encoding that cannot be set up fails the step: the document stays.
  std::wcscpy(globalSettings.CodePage, L"no such encoding");
  bool ok = true;
  Run(*page, "caf\xE9", nullptr, &ok);
  EXPECT_FALSE(ok);
}

// A text with a joiner goes through the whole decoded text, one without it
// character by character: both give the same bytes for every kind of
// character, under every setting for unknown ones; a NUL ends the text.
TEST_F(ImportSteps, VemsiCharacterByCharacterAsTheWholeText) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  auto *step = dynamic_cast<vemsiTransformStep *>(Built(importer, "utf8vemsi"));
  ASSERT_TRUE(step);
  const std::string joined = "a\xE2\x80\x8D" "b";  // the joiner goes: "ab"
  const char *texts[] = {
      "plain words, digits 0123 and ~ { } | \x7F",
      "\x01\x09\x0A\x0D\x1C" "es~para.\x1F" "\x1E\x1D",
      "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xC2\xA0 \xCE\xB1 \xE4\xB8\xAD",
      "\xF0\x9F\x98\x80 \xEE\x80\x80 \xEF\xBF\xBF",          // four bytes, private use, a non-character
      "stray \xE9 \x93 \xC3 \xE2\x82 \xC0\xAF \xED\xA0\x80 \xF8",  // not UTF-8
      "\xEF\xBB\xBF" "after the mark",
  };
  for (int setting : {0, 1, 2}) {
    globalSettings.importOptions.UnknownCharacters = static_cast<unsigned char>(setting);
    for (const char *t : texts)
      EXPECT_EQ(Run(*step, t) + Vemsi("ab"), Run(*step, t + joined)) << setting << " " << t;
  }
  globalSettings.importOptions.UnknownCharacters = 0;
  EXPECT_EQ(std::string("ab\0", 3), Run(*step, std::string("ab\0cd", 5)));
  EXPECT_EQ(std::string("ab\0", 3), Run(*step, std::string("ab\0cd", 5) + joined));
}

TEST_F(ImportSteps, UnknownCharactersBySetting) {
  const zorVemsiUnmappedCharHandler &h = zorVemsiUnmappedCharHandler::Get();
  struct { int setting; const char *out; } cases[] = {{0, ""}, {1, "*"}, {2, "{U+E000}"}};
  for (const auto &c : cases) {
    globalSettings.importOptions.UnknownCharacters = static_cast<unsigned char>(c.setting);
    EXPECT_EQ(c.out, h.HandleChar(0xE000)) << c.setting;
    EXPECT_EQ(wxString(wchar_t(9)), h.HandleChar(9));  // controls are themselves
  }
}

// A text of characters the conversion cannot map, each written as its code:
// the vemsi text is far longer than the UTF-8 it came from.
TEST_F(ImportSteps, VemsiTextLongerThanItsSource) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  auto *step = dynamic_cast<vemsiTransformStep *>(Built(importer, "utf8vemsi"));
  ASSERT_TRUE(step);
  globalSettings.importOptions.UnknownCharacters = 2;
  for (int count : {1, 3, 40}) {
    std::string text = "a", want = "a";
    for (int k = 0; k < count; ++k) text += "\xEE\x80\x80", want += "{U+E000}";
    EXPECT_EQ(Vemsi(want + "b"), Run(*step, text + "b")) << count;
  }
}

TEST_F(ImportSteps, ReverseKeepsCodesWhole) {
  zorImporter importer("", ZOR_WDT_PRINT, false, -1);
  auto *step = dynamic_cast<reverseTransformStep *>(Built(importer, "revvemsi"));
  ASSERT_TRUE(step);
  EXPECT_EQ("\x1C" "fts~b\x1F" "ba", Run(*step, "ab\x1C" "fts~b\x1F"));
  auto *utf8 = dynamic_cast<reverseTransformStep *>(Built(importer, "revutf8"));
  ASSERT_TRUE(utf8);
  EXPECT_EQ("b\xC3\xA9" "a", Run(*utf8, "a\xC3\xA9" "b"));
}

TEST_F(ImportSteps, PageBreaksLeaveTheirParagraph) {
  struct { const char *in, *out; } cases[] = {
      {"<body><p><text><pagebreak/></text><text>x</text></p></body>",
       "<body><pagebreak/><p><text>x</text></p></body>"},
      // The run's text stays where it was.
      {"<body><p><text><pagebreak/>y</text></p></body>", "<body><pagebreak/><p><text>y</text></p></body>"},
      {"<body><div><p><r><pagebreak/></r></p></div></body>", "<body><div><pagebreak/><p/></div></body>"},
      {"<body><p class=\"List1\">a</p><p class=\"RefPageNumber\"><n>5</n></p><p class=\"List1\">b</p></body>",
       "<body><p class=\"List1\">a<n class=\"RefPageNumberEmbed\">5</n></p><p class=\"List1\">b</p></body>"},
      {"<body><p class=\"List1\">a</p><p class=\"RefPageNumber\"><n>5</n></p><p class=\"List2\">b</p></body>",
       "<body><p class=\"List1\">a</p><p class=\"RefPageNumber\"><n>5</n></p><p class=\"List2\">b</p></body>"},
  };
  fixDocxPageBreaksStep step("fixdocxpagebreaks");
  for (const auto &c : cases) {
    xmlDoc *tree = zqxml_parse_memory(c.in, strlen(c.in), 0);
    ASSERT_TRUE(tree);
    zqxmlPackage package(wxString(), wxFile::read);
    RecordingProvider provider;
    EXPECT_TRUE(step.Apply(package, tree, provider, nullptr));
    xmlChar *text = nullptr;
    int n = 0;
    xmlDocDumpMemory(tree, &text, &n);
    std::string got(reinterpret_cast<char *>(text), n);
    xmlFree(text);
    xmlFreeDoc(tree);
    EXPECT_NE(std::string::npos, got.find(c.out)) << got;
  }
}

TEST_F(ImportSteps, EncodingsIntoUtf8) {
  utf8TransformStep step("utf8");
  struct { int index; std::string in, out; } cases[] = {
      {0, "caf\xE9 \x93q\x94", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
      {1, "caf\x82", "caf\xC3\xA9"},
      {2, "caf\x8E", "caf\xC3\xA9"},
      {3, std::string("c\0\xE9\0", 4), "c\xC3\xA9"},
      {4, "caf\xC3\xA9 caf\xE9", "caf\xC3\xA9 caf\xC3\xA9"},
      // A stray byte in UTF-8 is read as Windows ANSI, curly quotes and all.
      {4, "caf\xC3\xA9 \x93q\x94", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
      // Windows ANSI named for a text that is UTF-8 throughout: UTF-8.
      {0, "caf\xC3\xA9 Prices", "caf\xC3\xA9 Prices"},
      {5, std::string("\xFE\xFF\0c\0\xE9", 6), "c\xC3\xA9"},
      {3, std::string("\xFF\xFE" "c\0", 4), "c"},
      {-1, "ok", "ok"},
  };
  for (const auto &c : cases) {
    zorImportJob job(wxString(), nullptr, c.index, false);
    EXPECT_EQ(c.out, Run(step, c.in, &job)) << c.index;
  }
  EXPECT_EQ("UTF-8", utf8TransformStep::MapEncoding(-7));
  bool ok = true;
  Run(step, "x", nullptr, &ok);
  EXPECT_FALSE(ok);  // no job: the document stays as it was
}

TEST_F(ImportSteps, CleanupCopiesAndHangulNeedsSubStorages) {
  styleCleanupStep cleanup("stylecleanup");
  EXPECT_EQ("a\x1C" "es~x\x1F" "b", Run(cleanup, "a\x1C" "es~x\x1F" "b"));

  // A Hangul file whose body holds no section: the text is empty, never
  // garbage.
  zqtest::CfbBuilder hwp;
  hwp.Add("BodyText", 1);
  std::string path = File("a.hwp", hwp.Build());
  hanwordTransformStep step("hwp");
  zqxmlPackage package(W(path), wxFile::read);
  RecordingProvider provider;
  wxCharBuffer out;
  EXPECT_TRUE(step.Apply(package, out, Buf("anything"), provider, nullptr));
  EXPECT_EQ("", Str(out));
}

}  // namespace
