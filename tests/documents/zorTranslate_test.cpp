// Translating documents: the contraction level in the style "initial", the
// whole-text translation with a document's pair, the short-text translator
// with its held tables, and the styles a translation takes over. The
// shipped English tables do the translating.
#include "docdata/zorTranslate.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "base/zorResStrings.h"
#include "app/zorTask.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "core/zqslistr.h"
#include "docdata/zorContraction.h"
#include "documents/zorTransLine.h"
#include "docdata/zorStyleList.h"
#include "docdata/zorTollip.h"
#include "docdata/zorTranslateStyles.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

namespace {

const std::string C = "\x1C", E = "\x1F";

std::string Code(const std::string &name) { return C + name + E; }

// The text the short-text translator writes for a failure.
std::string ErrorText(int message, ...) {
  char text[ZOR_MSG_SIZE];
  va_list args;
  va_start(args, message);
  zorMakeErrorStringA(text, message, args);
  va_end(args);
  return text;
}

// The start and end codes of a style, "<none>" without it.
std::string Codes(zorWindSpecsBase *d, const char *name, int kind) {
  zqc_style s = lookup_style_name(reinterpret_cast<const char *>(d), name, kind, nullptr);
  return s.selected ? s.selected : "<none>";
}

class Contraction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
  }
};

TEST_F(Contraction, GradeCodesInTheInitialStyle) {
  struct Case {
    const char *name;
    const char *initial;   // null: no style "initial"
    GRADE grade;
    char variant;
    std::string start;
  } kCases[] = {
      {"g2u among others, grade 1 with the variant", nullptr, 3, 1, ""},
      {"every grade code and vrn~inf removed", nullptr, -1, 0, ""},
      {"grade 1.5", nullptr, 4, 0, Code("g1.5u")},
      {"no initial style", nullptr, 5, 0, Code("g2u")},
  };
  std::string mixed = Code("PARA") + Code("g2u") + Code("Skip~2");
  std::string all = Code("g1") + Code("G1L") + Code("g1u") + Code("g1.5") + Code("g1.5l") + Code("g1.5u") +
                    Code("g2") + Code("g2l") + Code("g2u") + Code("vrn~inf") + Code("KEEP");
  kCases[0].initial = mixed.c_str();
  kCases[0].start = Code("para") + Code("skip~2") + Code("g1l");
  kCases[1].initial = all.c_str();
  kCases[1].start = Code("keep");
  kCases[2].initial = "";
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    zorWindSpecs *d = doctest::NewDocument("text");
    if (c.initial) d->AddStyle("initial", c.initial, (C + "End" + E).c_str(), 0);
    d->AddStyle("para", "p", "", 0);
    EXPECT_TRUE(zorSetContractionLevel(d, c.grade, 'x', c.variant));
    EXPECT_EQ(Codes(d, "initial", 0), c.start);
    EXPECT_EQ(Codes(d, "initial", 1), c.initial ? C + "End" + E : "") << "end codes stay as they were";
    EXPECT_EQ(Codes(d, "para", 0), "p");
    EXPECT_EQ(d->m_UndoHead, nullptr) << "no undo entry";
    doctest::Release(d);
  }
}

TEST_F(Contraction, OtherGradesChangeNothing) {
  zorWindSpecs *d = doctest::NewDocument("text");
  d->AddStyle("initial", (C + "G2U" + E).c_str(), "", 0);
  for (GRADE g : {0, 1, 2, 6, -2}) {
    EXPECT_FALSE(zorSetContractionLevel(d, g, 0, 1)) << g;
    EXPECT_EQ(Codes(d, "initial", 0), C + "G2U" + E) << g;
  }
  zorWindSpecs *none = doctest::NewDocument("text");
  EXPECT_FALSE(zorSetContractionLevel(none, 0, 0, 0));
  EXPECT_EQ(Codes(none, "initial", 0), "<none>");
  doctest::Release(d);
  doctest::Release(none);
}

TEST(StyleLookup, NamesCodesAndTheChosenOne) {
  zorWindSpecs *d = doctest::NewDocument("text");
  d->AddStyle("h1.", "<h>", "</h>", 0);
  char *found = reinterpret_cast<char *>(1);
  zqc_style s = lookup_style_name(reinterpret_cast<const char *>(d), "H1.", 1, &found);
  EXPECT_STREQ(s.name, "h1.");
  EXPECT_EQ(found, s.name);
  EXPECT_STREQ(s.start, "<h>");
  EXPECT_STREQ(s.end, "</h>");
  EXPECT_EQ(s.selected, s.end);
  s = lookup_style_name(reinterpret_cast<const char *>(d), "h1.", 7, nullptr);
  EXPECT_EQ(s.selected, nullptr);
  s = lookup_style_name(reinterpret_cast<const char *>(d), "h2.", 0, &found);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(s.name, nullptr);
  EXPECT_EQ(s.start, nullptr);
  doctest::Release(d);
}

// The translation asks for the same styles again and again; every change
// to the styles between two asks is seen by the next.
TEST(StyleLookup, ChangedStylesAreSeenAtTheNextAsk) {
  zorWindSpecs *d = doctest::NewDocument("text");
  zorWindSpecs *other = doctest::NewDocument("other");
  ASSERT_TRUE(d->AddStyle("keep.", "", "", 0));  // a document keeps one style
  ASSERT_TRUE(d->AddStyle("a.", "<a>", "</a>", 0));
  ASSERT_TRUE(d->AddStyle("h1.", "<h>", "</h>", 0));
  EXPECT_EQ(Codes(d, "h1.", 0), "<h>");
  EXPECT_EQ(Codes(d, "h1.", 0), "<h>");
  // Codes replaced, and a style removed before it (the pairs move up).
  ASSERT_EQ(zorAddCodesToStyle(d, "h1.", "[more]", ""), 0);
  EXPECT_EQ(Codes(d, "h1.", 0), "<h>[more]");
  ASSERT_EQ(zorRemoveStyle(d, "a.", 0), 1);
  EXPECT_EQ(Codes(d, "h1.", 0), "<h>[more]");
  EXPECT_EQ(Codes(d, "h1.", 1), "</h>");
  EXPECT_EQ(Codes(d, "a.", 0), "<none>");
  // Removed, added again, and another list put in place.
  ASSERT_EQ(zorRemoveStyle(d, "h1.", 0), 1);
  EXPECT_EQ(Codes(d, "h1.", 0), "<none>");
  ASSERT_TRUE(d->AddStyle("h1.", "<H>", "</H>", 0));
  EXPECT_EQ(Codes(d, "H1.", 0), "<H>");
  ASSERT_TRUE(other->AddStyle("h1.", "<other>", "</other>", 0));
  ASSERT_EQ(zorCopyStyles(d, other), 0);
  EXPECT_EQ(Codes(d, "H1.", 0), "<other>");
  doctest::Release(d);
  doctest::Release(other);
}

TEST(StyleLists, CopiesKeepTextDataAndOrder) {
  zorWindSpecs *source = doctest::NewDocument("a", ZOR_WDT_PRINT);
  source->AddStyle("zeta", "z1", "z2", 0);
  source->AddStyle("alpha", "a1", "a2", 0);
  source->AddStyle("compinline", "", "", 0);
  source->m_HasCompInline = 1;
  zorWindSpecs *d = doctest::NewDocument("b", ZOR_WDT_BRAILLE);
  d->AddStyle("old", "o1", "o2", 0);
  ASSERT_EQ(zorCopyStyles(d, source), 0);
  ASSERT_EQ(zq_xvtr_slist_count(d->m_StyleNames), 3);
  for (int i = 0; i < 3; i++) {
    int64_t a = -1, b = -2;
    EXPECT_STREQ(zq_xvtr_slist_get_elt(d->m_StyleNames, i, &a), zq_xvtr_slist_get_elt(source->m_StyleNames, i, &b));
    EXPECT_EQ(a, b);
  }
  EXPECT_EQ(Codes(d, "zeta", 1), "z2");
  EXPECT_EQ(Codes(d, "old", 0), "<none>");
  EXPECT_EQ(d->m_HasCompInline, 1);
  EXPECT_NE(d->m_StyleNames, source->m_StyleNames);
  EXPECT_EQ(slist_copy(nullptr), nullptr);
  doctest::Release(d);
  doctest::Release(source);
}

TEST(TableNames, ActivePairAndFullNames) {
  zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
  const char *names[] = {"fwd", "fin", "bwd", "bin"};
  for (int i = 0; i < 4; i++) std::strcpy(d->m_TableNames[i], names[i]);
  EXPECT_STREQ(zorGetBTBTable(d), "fwd");
  EXPECT_STREQ(zorGetSCTTable(d), "fin");
  d->m_Kind = ZOR_WDT_BRAILLE;
  EXPECT_STREQ(zorGetBTBTable(d), "bwd");
  EXPECT_STREQ(zorGetSCTTable(d), "bin");
  char out[10];
  zorSetupBTBFullName(out, "ueb2", sizeof out);
  EXPECT_STREQ(out, "ueb2.BTB");
  zorSetupBTBFullName(out, "longername", sizeof out);
  EXPECT_STREQ(out, "longe.BTB") << "the name gives way to the extension";
  zorSetupBTBFullName(out, "x", 4);
  EXPECT_STREQ(out, "");
  doctest::Release(d);
}

// Whole texts through zorCallTransFunctions, and short ones through
// zorTranslateBuf, with the shipped tables or copies of them in a folder of
// the test's own.
class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
    zqerr_report_create(&zorTranslateBufError);
    zqios_stream_create(&zorTranslateBufInStream, &zorTranslateBufError);
    zqios_stream_create(&zorTranslateBufOutStream, &zorTranslateBufError);
    zqbte_engine_create(&zorTranslateBufEngine, &zorTranslateBufError);
    zorInitBTM();
  }
  void TearDown() override {
    zorFreeBTM();
    zqbte_engine_destroy(&zorTranslateBufEngine);
    zqcsp(zqtest::ResourcesDir().c_str());
  }
  static zorWindSpecs *Document(zor__e_wdt kind, const char *rules = "ueb2") {
    zorWindSpecs *d = doctest::NewDocument("", kind);
    std::string back = std::string(rules) + "b";
    const char *names[] = {rules, rules, back.c_str(), back.c_str()};
    for (int i = 0; i < 4; i++) std::snprintf(d->m_TableNames[i], sizeof d->m_TableNames[i], "%s", names[i]);
    return d;
  }
  // text through the document's pair: the result, the output, the name.
  static int Translate(zorWindSpecs *d, const std::string &text, std::string *out, std::string *name) {
    zqerr__s_report report;
    zqerr_report_create(&report);
    zqios__s_stream in, sink;
    zqios_stream_create(&in, &report);
    zqios_stream_create(&sink, &report);
    zqios_stream_activate_buf(&in, 0, const_cast<char *>(text.data()), text.size());
    zqios_stream_activate_autobuf(&sink, 2, 64, 64);
    char failed[40] = "";
    int rc = zorCallTransFunctions(d, &in, &sink, failed, sizeof failed);
    char *block = nullptr;
    size_t length = 0;
    zqios_stream_capture_buf(&sink, &block, 1, &length);
    *out = block ? std::string(block, length) : "";
    std::free(block);
    *name = failed;
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&sink);
    return rc;
  }
  // Copies of the shipped ueb2 tables under the name "mine" in a folder
  // that is the only search prefix.
  void OwnTables() {
    for (const char *ext : {".btb", ".sct"})
      ASSERT_TRUE(zqtest::WriteFile(dir_.file(std::string("mine") + ext),
                                    zqtest::ReadFile(zqtest::ResourcesDir() + "ueb2" + ext)));
    ASSERT_EQ(0, zqcsp(dir_.path().c_str()));
  }
  zqtest::TempDir dir_;
};

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

TEST_F(Translation, PrintAndBrailleDocumentsUseTheirPair) {
  std::string out, name;
  zorWindSpecs *print = Document(ZOR_WDT_PRINT);
  ASSERT_EQ(Translate(print, "the cat", &out, &name), 0);
  EXPECT_EQ(Trimmed(out), "! cat");
  zorWindSpecs *braille = Document(ZOR_WDT_BRAILLE);
  std::strcpy(braille->m_TableNames[0], "nothere");   // the forward pair is not used
  ASSERT_EQ(Translate(braille, "! cat", &out, &name), 0);
  EXPECT_EQ(Trimmed(out), "the cat");
  doctest::Release(print);
  doctest::Release(braille);
}

TEST_F(Translation, AMissingTableIsNamedAndNothingIsWritten) {
  struct Case {
    const char *name;
    zor__e_wdt kind;
    int table;      // the name made missing
    int rc;
    const char *file;
  } kCases[] = {
      {"forward rules", ZOR_WDT_PRINT, 0, ERRSTR_CANT_OPEN_BTB_TABLE, "nothere.BTB"},
      {"forward input", ZOR_WDT_PRINT, 1, ERRSTR_CANT_OPEN_SCT_TABLE, "nothere.SCT"},
      {"backward rules", ZOR_WDT_BRAILLE, 2, ERRSTR_CANT_OPEN_BTB_TABLE, "nothere.BTB"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    zorWindSpecs *d = Document(c.kind);
    std::strcpy(d->m_TableNames[c.table], "nothere");
    std::string out = "x", name;
    EXPECT_EQ(Translate(d, "the cat", &out, &name), c.rc);
    EXPECT_EQ(name, c.file);
    EXPECT_EQ(out, "");
    doctest::Release(d);
  }
  // A rules file that is not a rules table fails the activation.
  ASSERT_TRUE(zqtest::WriteFile(dir_.file("bad.btb"), "not a table"));
  ASSERT_TRUE(zqtest::WriteFile(dir_.file("bad.sct"), zqtest::ReadFile(zqtest::ResourcesDir() + "ueb2.sct")));
  ASSERT_EQ(0, zqcsp(dir_.path().c_str()));
  zorWindSpecs *d = Document(ZOR_WDT_PRINT, "bad");
  std::string out, name;
  EXPECT_EQ(Translate(d, "the cat", &out, &name), ERRSTR_BTE_ACTIVATE_FAILED);
  EXPECT_EQ(out, "");
  doctest::Release(d);
}

TEST_F(Translation, ShortTextsWithTheInitialCodes) {
  zorWindSpecs *d = Document(ZOR_WDT_PRINT);
  char out[80];
  int n = zorTranslateBuf(d, "ueb2", "ueb2", "   the cat", -1, out, sizeof out);
  EXPECT_STREQ(out, "! cat");
  EXPECT_EQ(n, 5);
  // The start codes of "initial" set the grade before the text.
  d->AddStyle("initial", Code("g1l").c_str(), "", 0);
  n = zorTranslateBuf(d, "ueb2", "ueb2", "the cat", 7, out, sizeof out);
  EXPECT_STREQ(out, "the cat");
  // The output never runs past its buffer (3 bytes, the last one dropped as
  // the line's end).
  n = zorTranslateBuf(d, "ueb2", "ueb2", "the cat", 7, out, 4);
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(out, "th");
  doctest::Release(d);
}

TEST_F(Translation, TablesAreHeldUntilForgotten) {
  OwnTables();
  zorWindSpecs *d = Document(ZOR_WDT_PRINT, "mine");
  char out[80];
  zorTranslateBuf(d, "mine", "mine", "the cat", -1, out, sizeof out);
  EXPECT_STREQ(out, "! cat");
  EXPECT_STREQ(transm_table, "mine");
  // Forgotten while still loaded, they are loaded again: the engine is not
  // left refusing a second activation.
  zorInitBTM();
  zorTranslateBuf(d, "mine", "mine", "the dog", -1, out, sizeof out);
  EXPECT_STREQ(out, "! dog");
  EXPECT_STREQ(transm_table, "mine");
  // Gone from the disk, the tables are still held: no second activation.
  std::remove(dir_.file("mine.btb").c_str());
  zorTranslateBuf(d, "mine", "mine", "the cat", -1, out, sizeof out);
  EXPECT_STREQ(out, "! cat");
  // After zorInitBTM the next call activates again, and now fails visibly
  // in its output only.
  zorInitBTM();
  int n = zorTranslateBuf(d, "mine", "mine", "the cat", -1, out, sizeof out);
  EXPECT_EQ(out, ErrorText(ERRSTR_BTE_ACTIVATE_FAILED));
  EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
  EXPECT_STREQ(transm_table, "") << "a failed activation holds nothing";
  // Another rules name loads its own tables.
  OwnTables();
  zorTranslateBuf(d, "ueb1", "ueb1", "the cat", -1, out, sizeof out);
  EXPECT_STREQ(out, ErrorText(ERRSTR_BTE_ACTIVATE_FAILED).c_str()) << "not on this search path";
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  zorTranslateBuf(d, "ueb1", "ueb1", "the cat", -1, out, sizeof out);
  EXPECT_STREQ(out, "the cat") << "uncontracted";
  zorTranslateBuf(d, "mine", "mine", "the cat", -1, out, sizeof out);
  EXPECT_EQ(out, ErrorText(ERRSTR_BTE_ACTIVATE_FAILED)) << "the folder of mine is no longer searched";
  doctest::Release(d);
}

TEST_F(Translation, TinyOutputBuffersStayWithinBounds) {
  zorWindSpecs *d = Document(ZOR_WDT_PRINT);
  char out[2] = {'x', 'y'};
  EXPECT_EQ(zorTranslateBuf(d, "ueb2", "ueb2", "the cat", -1, out, 1), 0);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(out[1], 'y') << "nothing past the one byte";
  EXPECT_EQ(zorTranslateBuf(d, "ueb2", "ueb2", "the cat", -1, out, 0), 0);
  EXPECT_EQ(zorTranslateBuf(d, "ueb2", "ueb2", "the cat", -1, nullptr, 10), 0);
  char larger[12];
  EXPECT_EQ(zorTranslateBuf(d, "absent", "absent", "the cat", -1, larger, sizeof larger), 11);
  EXPECT_EQ(larger, ErrorText(ERRSTR_BTE_ACTIVATE_FAILED).substr(0, 11)) << "the error text, cut to the buffer";
  doctest::Release(d);
}

}  // namespace

namespace {

TEST(TransLineWindow, WithoutAFrameThereIsNoneAndTheUserIsTold) {
  doctest::MessageSink sink;
  zorWindSpecs *d = doctest::NewDocument("", ZOR_WDT_PRINT);
  EXPECT_EQ(tlwin_create(d, 1), nullptr);
  EXPECT_EQ(sink.Shown(), "error 2879;");
  doctest::Release(d);
}

}  // namespace
