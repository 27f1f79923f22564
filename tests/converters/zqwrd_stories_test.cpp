// The Word conversion's lists, notes, running heads, comments, fields,
// pictures, text boxes and equation data, over generated documents.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "converters/zqwrd_convert.h"
#include "converters/zqwrd_equation.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "tests/converters/zqwrd_convert_support.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wordgen.h"

namespace {

using namespace zqtest;
using zqwrdtest::Converted;
using zqwrdtest::Converter;
using zqwrdtest::DefaultOptions;

const char kMap[] =
    "BuiltIn \"Normal\" { MappedName = \"para\" }\n"
    "BuiltIn \"Default Paragraph Font\" { MappedName = \"none\" }\n";

std::string Convert(const WordGen &g, const std::string &map = kMap,
                    const zqwrd__s_options &o = DefaultOptions(), Converted *out = nullptr) {
  Converter c(map);
  Converted r = c.Run(g.Build(), o);
  EXPECT_EQ(r.rc, 0);
  if (out) *out = r;
  return r.text;
}

WordPara Runs(std::vector<WordRun> runs, int istd = 0, const std::string &papx = "") {
  return WordPara{istd, papx, std::move(runs)};
}

// ---- Lists ----

WordLevel Level(int nfc, std::u16string text, int flags = 0, int follow = 0, int start = 1) {
  WordLevel l;
  l.nfc = nfc;
  l.text = std::move(text);
  l.flags = flags;
  l.follow = follow;
  l.start = start;
  return l;
}

const std::u16string kOne = {0, '.'}, kTwo = {0, '.', 1}, kThree = {0, '.', 1, '.', 2};

WordGen Listed(const std::vector<WordList> &lists, const std::vector<WordOverride> &overrides,
               const std::vector<int> &levels, int ilfo = 1) {
  WordGen g;
  g.tables[ZQWRD_KEY_LST] = LstTable(lists);
  g.tables[ZQWRD_KEY_LFO] = LfoTable(overrides);
  for (size_t i = 0; i < levels.size(); i++)
    g.main.push_back(P(std::string(1, static_cast<char>('p' + i)), 0, ListOverride(ilfo) + ListLevel(levels[i])));
  return g;
}

std::string Paras(const std::vector<std::string> &texts) {
  std::string s;
  for (const std::string &t : texts) s += "<es~para.>" + t + "<ee~para.>";
  return s;
}

TEST(WordLists, NumberTextsOfLevels) {
  const WordList decimal{1, false, {Level(0, kOne), Level(0, kTwo), Level(0, kThree)}};
  EXPECT_EQ(Convert(Listed({decimal}, {{1, {}}}, {0, 1, 1, 0, 1})),
            Paras({"1. p", "1.1 q", "1.2 r", "2. s", "2.1 t"}));
  const WordList letters{1, false, {Level(0, kOne), Level(4, kTwo)}};
  // Each placeholder in its own level's format.
  EXPECT_EQ(Convert(Listed({letters}, {{1, {}}}, {0, 1, 1, 0, 1})),
            Paras({"1. p", "1.a q", "1.b r", "2. s", "2.a t"}));
  const WordList parens{1, false, {Level(0, kOne), Level(4, {0, '.', 1, ')'})}};
  EXPECT_EQ(Convert(Listed({parens}, {{1, {}}}, {0, 0, 1})), Paras({"1. p", "2. q", "2.a) r"}));
  const WordList legal{1, false, {Level(0, kOne), Level(4, kTwo, 4)}};
  EXPECT_EQ(Convert(Listed({legal}, {{1, {}}}, {0, 1})), Paras({"1. p", "1.1 q"}));
  const WordList roman{1, false, {Level(1, kOne, 0, 1, 4)}};
  EXPECT_EQ(Convert(Listed({roman}, {{1, {}}}, {0, 0})), Paras({"IV. p", "V. q"}));
  const WordList largest{1, false, {Level(0, kOne, 0, 1, INT32_MAX)}};
  EXPECT_EQ(Convert(Listed({largest}, {{1, {}}}, {0, 0})), Paras({"2147483647. p", "2147483647. q"}));
  const WordList nothing{1, false, {Level(0, kOne, 0, 2)}};
  EXPECT_EQ(Convert(Listed({nothing}, {{1, {}}}, {0})), Paras({"1.p"}));
  const WordList simple{1, true, {Level(3, kOne)}};
  EXPECT_EQ(Convert(Listed({simple}, {{1, {}}}, {0, 1, 2})), Paras({"A. p", "B. q", "C. r"}));
}

TEST(WordLists, OverridesAndDamagedReferences) {
  const WordList decimal{7, false, {Level(0, kOne), Level(0, kTwo)}};
  EXPECT_EQ(Convert(Listed({decimal}, {{7, {{0, 5}}}}, {0, 0, 1})), Paras({"5. p", "6. q", "6.1 r"}));
  // An override beyond the table, one naming a missing list, and a level
  // beyond the nine a list has get no number.
  EXPECT_EQ(Convert(Listed({decimal}, {{7, {}}}, {0}, 2)), Paras({"p"}));
  EXPECT_EQ(Convert(Listed({decimal}, {{8, {}}}, {0})), Paras({"p"}));
  EXPECT_EQ(Convert(Listed({decimal}, {{7, {}}}, {12})), Paras({"p"}));
  // A paragraph numbered by its own descriptor.
  WordGen g;
  std::string anld(84, '\0');
  anld[0] = 3;
  Put16(&anld, 10, 2);
  g.main = {P("by anld", 0, ListOverride(2047) + U16(0xC63E) + std::string(1, 84) + anld)};
  EXPECT_EQ(Convert(g), "B. by anld<l>");
}

TEST(WordLists, TheCachePagesOfListLevels) {
  WordGen g;
  g.main = {P("one"), P("two")};
  zqwrdtest::DocBuilder b = g.Builder();
  const uint32_t fc = zqwrdtest::kFcMin, page = b.MainTailFc() / 512;
  b.main_tail = zqwrdtest::CharPage({fc, fc + 8, fc + 16}, {zqwrdtest::Bytes({7, 8, 9}), ""});
  b.tables[ZQWRD_KEY_LVC_BTE] = zqwrdtest::Plex({fc, fc + 16}, {U32(page)});
  zqwrdtest::Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  ASSERT_EQ(zqwrd_read_lvc_info(&d.doc), 0);
  uint32_t found = 0, limit = 0;
  EXPECT_EQ(zqwrd_get_lvcx_fkp_pn(&d.doc, fc + 4, &found, &limit), 0);
  EXPECT_EQ(found, page);
  EXPECT_EQ(limit, fc + 16);
  uint8_t data[256];
  EXPECT_EQ(zqwrd_find_lvcx(&d.doc, fc, data), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(data), 4), zqwrdtest::Bytes({3, 7, 8, 9}));
  // An entry without data, one that starts elsewhere, an offset outside the table.
  EXPECT_EQ(zqwrd_find_lvcx(&d.doc, fc + 8, data), 1);
  EXPECT_EQ(zqwrd_find_lvcx(&d.doc, fc + 4, data), 1);
  EXPECT_EQ(zqwrd_find_lvcx(&d.doc, fc + 40, data), 1);
  EXPECT_EQ(data[0], 0);
  zqwrd_release_lvc_info(&d.doc);
}

// ---- Notes ----

const char kInline[] =
    "BuiltIn \"Normal\" { MappedName = \"para\" }\n"
    "BuiltIn \"Footnote Text\" { MappedName = \"fn\" }\n"
    "BuiltIn \"Footnote Reference\" { MappedNameInNote = \"fr\" }\n"
    "BuiltIn \"Endnote Text\" { MappedName = \"en\" }\n"
    "BuiltIn \"Endnote Reference\" { MappedNameInNote = \"er\" }\n"
    "BuiltIn \"Default Paragraph Font\" { MappedName = \"none\" }\n";

const char kSeparate[] =
    "BuiltIn \"Normal\" { MappedName = \"para\" }\n"
    "BuiltIn \"Footnote Text\" { MappedName = \"fn.\" }\n"
    "BuiltIn \"Endnote Text\" { MappedName = \"en.\" }\n"
    "BuiltIn \"Default Paragraph Font\" { MappedName = \"none\" }\n";

WordGen Notes(int format) {
  WordGen g;
  g.main = {P("a\x02 b\x02 c\x02" "d"), P("next")};
  g.footnotes = {P("one"), P("two"), P("three")};
  g.footnote_refs = {1, 4, 7};
  g.footnote_starts = {0, 4, 8, 14};
  std::string dop(500, '\0');
  dop[492] = static_cast<char>(format);
  g.tables[ZQWRD_KEY_DOP] = dop;
  return g;
}

TEST(WordNotes, InlineAndSeparateForms) {
  EXPECT_EQ(Convert(Notes(1), kInline),
            "<es~para.>a<es~fr>I<ee~fr><es~fn><es~fr>I<ee~fr>one<ee~fn> b<es~fr>II<ee~fr><es~fn><es~fr>II<ee~fr>two<ee~fn>"
            " c<es~fr>III<ee~fr><es~fn><es~fr>III<ee~fr>three<ee~fn> d<ee~para.><es~para.>next<ee~para.>");
  EXPECT_EQ(Convert(Notes(0), kSeparate),
            "<es~para.>a1 b2 c3 d<ee~para.><es~fn.>1one<ee~fn.><es~fn.>2two<ee~fn.><es~fn.>3three<ee~fn.>"
            "<es~para.>next<ee~para.>");
  // A letter right after the reference is set apart from the number.
  WordGen g = Notes(4);
  g.main = {P("x\x02y")};
  g.footnote_refs = {1};
  g.footnote_starts = {0, 4};
  EXPECT_EQ(Convert(g, kSeparate), "<es~para.>xa y<ee~para.><es~fn.>aone<ee~fn.>");
}

TEST(WordNotes, PageMapMarksBelongToTheMainTextOnly) {
  WordGen g = Notes(0);
  Converter c(kSeparate);
  const std::string map = c.folder() + "/pages.txt";
  zqtest::WriteFile(map, "5\n");
  const std::wstring wide(map.begin(), map.end());
  Converted r = c.Run(g.Build(), DefaultOptions(), &wide);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, "<es~para.>a1 b2<lea>2  c3 d<ee~para.><es~fn.>1one<ee~fn.><es~fn.>2two<ee~fn.>"
                    "<es~fn.>3three<ee~fn.><es~para.>next<ee~para.>");
}

TEST(WordNotes, EndnotesAndNotesOfSeveralParagraphs) {
  WordGen g;
  g.main = {P("a\x02" "b"), P("c")};
  g.endnotes = {P("first"), P("more")};
  g.endnote_refs = {1};
  g.endnote_starts = {0, 11};
  Converted r;
  EXPECT_EQ(Convert(g, kSeparate, DefaultOptions(), &r),
            "<es~para.>a1 b<ee~para.><es~para.>c<ee~para.><es~en.>1first<l>more<ee~en.>");
  EXPECT_EQ(r.end, static_cast<int64_t>(r.raw.size()));
  EXPECT_EQ(Convert(g, kInline), "<es~para.>a<es~en><es~er>1<ee~er>first<l>more<ee~en> b<ee~para.><es~para.>c<ee~para.>");
  // A reference with its own mark: the digit stays, the note follows.
  WordGen own;
  own.main = {P("see 7 here")};
  own.footnotes = {P("seven")};
  own.footnote_refs = {4};
  own.footnote_starts = {0, 6};
  EXPECT_EQ(Convert(own, kSeparate), "<es~para.>see 7 here<ee~para.><es~fn.>seven<ee~fn.>");
}

TEST(WordNotes, AFootnoteOfTwoParagraphsIsJoinedByAHardReturn) {
  WordGen g;
  g.main = {P("a\x02")};
  g.footnotes = {P("one"), P("two")};
  g.footnote_refs = {1};
  g.footnote_starts = {0, 8};
  EXPECT_EQ(Convert(g, kInline), "<es~para.>a<es~fr>1<ee~fr><es~fn><es~fr>1<ee~fr>one<l>two<ee~fn><ee~para.>");
}

TEST(WordObjects, GroupsNestedTooDeepAreNotWalked) {
  auto nested = [](int depth, uint32_t spid) {
    std::string inner = ArtShape(spid, 0x10000);
    for (int i = 0; i < depth; i++) inner = ArtRecord(0x000F, 0xF003, inner);
    return ArtRecord(0x000F, 0xF002, inner);
  };
  for (int depth : {3, 40}) {
    WordGen g;
    g.tables[ZQWRD_KEY_DGG] = nested(depth, 5000);
    g.main = {Runs({{U("a"), ""}, {U("\x08"), Special()}, {U("\r"), ""}})};
    g.anchors = {{1, 5000}};
    g.boxes = {P("box")};
    g.box_starts = {0, 4};
    EXPECT_EQ(Convert(g), depth == 3 ? "<es~para.>a<ee~para.><es~box.>box<ee~box.>" : "<es~para.>a<ee~para.>")
        << depth;
  }
}

// ---- Running heads ----

// Header stories: six separators, then six per section (the odd-page header
// and footer are the second and fourth).
WordGen Heads(const std::vector<std::pair<std::string, std::string>> &odd) {
  WordGen g;
  std::vector<std::string> stories(6, "");
  for (const auto &s : odd) {
    stories.insert(stories.end(), {"", s.first, "", s.second, "", ""});
  }
  int32_t at = 0;
  for (const std::string &s : stories) {
    g.header_starts.push_back(at);
    if (!s.empty()) {
      g.headers.push_back(P(s));
      at += static_cast<int32_t>(s.size()) + 1;
    }
  }
  g.header_starts.push_back(at);
  return g;
}

TEST(WordHeads, OddPageHeadersAndFootersOfEachSection) {
  WordGen g = Heads({{"Head one", "Foot"}, {"Head two", "ab"}});
  g.main = {P("one\x0C"), P("two")};
  g.sections = {{0, ""}, {4, BreakKind(2)}};
  EXPECT_EQ(Convert(g),
            "<es~para.><tls>Head one<tle><rfs>Foot<rfe>one<ee~para.><pg><tls>Head two<tle><es~para.>two<ee~para.>");
  // More sections than header stories: the last gets none.
  WordGen short_table = Heads({{"Head one", "Foot"}});
  short_table.main = g.main;
  short_table.sections = g.sections;
  EXPECT_EQ(Convert(short_table),
            "<es~para.><tls>Head one<tle><rfs>Foot<rfe>one<ee~para.><pg><es~para.>two<ee~para.>");
}

TEST(WordHeads, StoryPositionsOutsideTheTextWriteNothing) {
  WordGen g = Heads({{"Head", "Foot"}});
  g.main = {P("text")};
  g.sections = {{0, ""}};
  g.header_starts[7] = INT32_MIN + 5;
  g.header_starts[9] = INT32_MAX - 2;
  EXPECT_EQ(Convert(g), "<es~para.><tls><tle>text<ee~para.>");
}

TEST(WordHeads, FieldsInHeadsShowOnlyFileNames) {
  WordGen page = Heads({{"x", ""}});
  page.headers = {Runs({{U("\x13 PAGE \x14" "1\x15\r"), ""}})};
  page.header_starts = {0, 0, 0, 0, 0, 0, 0, 0, 11, 11, 11, 11, 11, 11};
  page.main = {P("text")};
  page.sections = {{0, ""}};
  EXPECT_EQ(Convert(page), "<es~para.><tls><tle>text<ee~para.>");
  WordGen name = page;
  name.headers = {Runs({{U("\x13 FILENAME \x14" "doc.doc\x15\r"), ""}})};
  name.header_starts = {0, 0, 0, 0, 0, 0, 0, 0, 21, 21, 21, 21, 21, 21};
  EXPECT_EQ(Convert(name), "<es~para.><tls>doc.doc<tle>text<ee~para.>");
}

// ---- Comments ----

TEST(WordComments, CodesGivenInComments) {
  const struct {
    std::u16string comment;
    int allow;
    const char *text;
  } cases[] = {
      {u"zor:code xyz", 1, "a<xyz>b"},
      {u"ZOR:Code ab\x13 PAGE \x15" "c", 1, "a<abc>b"},
      {u"zor:code ", 1, "ab"},   // nine characters
      {u"zor:code xyz", 0, "ab"},  // codes not allowed
      {u"zor:code x\x1F" "y", 1, "ab"},
      {u"zor:mode xyz", 1, "ab"},
  };
  for (const auto &t : cases) {
    WordGen g;
    g.main = {P("a\x05" "b")};
    g.comments = {Runs({{t.comment + u"\r", ""}})};
    g.comment_refs = {1};
    g.comment_starts = {0, static_cast<int32_t>(t.comment.size() + 1)};
    zqwrd__s_options o = DefaultOptions();
    o.allow_codes = static_cast<uint8_t>(t.allow);
    EXPECT_EQ(Convert(g, kMap, o), std::string("<es~para.>") + t.text + "<ee~para.>") << t.text;
  }
}

// ---- Fields ----

TEST(WordFields, HyperlinksAndContents) {
  WordGen g;
  g.main = {Runs({{U("Go \x13 HYPERLINK \"http://x.org/\" \x14site\x15 now\r"), ""}})};
  EXPECT_EQ(Convert(g), "<es~para.>Go |http://x.org/|site| now<ee~para.>");
  WordGen toc;
  toc.main = {Runs({{U("\x13 TOC \\o \x14" "A\tB\t7\r"), ""}}), P("C\t9"), P("\x15" "After\tx")};
  EXPECT_EQ(Convert(toc), "<es~para.>A B<fr;p~\".>7<ee~para.><es~para.>C<fr;p~\".>9<ee~para.>"
                          "<es~para.>After<>>x<ee~para.>");
}

// The reader gets a note naming the equation; the failure is the document's.
TEST(WordFields, EquationObjectsThatCannotBeOpenedAreReported) {
  WordGen g;
  g.main = {Runs({{U("x "), ""},
                  {U("\x13 EMBED Equation.3 "), Special() + Object() + Ole() + Picture(7)},
                  {U("\x14\x15 y\r"), ""}})};
  Converted r;
  EXPECT_EQ(Convert(g, kMap, DefaultOptions(), &r),
            "<tcs><es~para.>x <es~note>Equation 1 could not be read.<ee~note> y<ee~para.><tce>");
  EXPECT_EQ(r.first_failure, ZQWRD_MT_OBJECT_INVALID);
  // Without an object the failure is the same, and the text is no equation document.
  g.main = {Runs({{U("x \x13 EMBED Equation.3 \x14\x15 y\r"), ""}})};
  EXPECT_EQ(Convert(g, kMap, DefaultOptions(), &r),
            "<es~para.>x <es~note>Equation 1 could not be read.<ee~note> y<ee~para.>");
  EXPECT_EQ(r.first_failure, ZQWRD_MT_OBJECT_INVALID);
}

// ---- Pictures and text boxes ----

WordGen Pictured() {
  WordGen g;
  g.data_stream = std::string(16, 'x') + PictureData({{0x0380, u"Picture 1"}, {0x0381, u"A cat"}});
  g.main = {Runs({{U("See "), ""}, {U("\x01"), Special() + Picture(16)}, {U(" here\r"), ""}})};
  return g;
}

TEST(WordObjects, PictureDescriptions) {
  WordGen g = Pictured();
  const std::string alt = std::string(kMap) + "AltText { MappedName = \"caption\" }\n";
  EXPECT_EQ(Convert(g, alt), "<es~para.>See  here<ee~para.><es~caption.>A cat<ee~caption.>");
  EXPECT_EQ(Convert(g), "<es~para.>See  here<ee~para.>A cat");
  // Without a description, or with data too short, nothing.
  g.data_stream = PictureData({{0x0380, u"Picture 1"}});
  g.main[0].runs[1].chpx = Special() + Picture(0);
  EXPECT_EQ(Convert(g), "<es~para.>See  here<ee~para.>");
  g.data_stream = std::string(8, '\0');
  EXPECT_EQ(Convert(g), "<es~para.>See  here<ee~para.>");
}

WordGen TextBoxes() {
  WordGen g;
  const std::string group = ArtRecord(0x000F, 0xF003, ArtShape(2000, 0, true) + ArtShape(2001, 0x10000));
  const std::string drawing = ArtRecord(0x000F, 0xF002, group + ArtShape(3000, 0x20000) + ArtShape(4000, 0x10001));
  // The drawing group's container, then a stray byte before the drawing.
  g.tables[ZQWRD_KEY_DGG] = ArtRecord(0x000F, 0xF000, "") + std::string(1, '\0') + drawing;
  g.main = {Runs({{U("a"), ""}, {U("\x08"), Special()}, {U("b"), ""}, {U("\x08"), Special()}, {U("c"), ""},
                  {U("\x08"), Special()}, {U("\r"), ""}})};
  g.anchors = {{1, 2000}, {3, 3000}, {5, 4000}};
  g.boxes = {P("one"), P("two")};
  g.box_starts = {0, 4, 8};
  return g;
}

TEST(WordObjects, TextBoxesByShapeAndGroup) {
  WordGen g = TextBoxes();
  EXPECT_EQ(Convert(g), "<es~para.>abc<ee~para.><es~box.>one<ee~box.><es~box.>two<ee~box.>");
}

// ---- Equation data ----

// An edit buffer of its own for writers called directly.
class Buffer {
 public:
  Buffer() : file_(std::tmpfile()), pf_(edcopn(file_, 0, nullptr)), memory_(1 << 12) {
    handle = ebwini(pf_, 0, 0, 0, memory_.data(), static_cast<int>(memory_.size()), 0, marks_, 4, 0, 256);
  }
  ~Buffer() {
    ebwfin(handle, 0);
    edccla(pf_);
    std::fclose(file_);
  }
  std::string Text() {
    std::string out(static_cast<size_t>(ebwgel(handle)), '\0');
    ebwget(handle, 0, &out[0], out.size());
    return out;
  }
  ebwh *handle;

 private:
  FILE *file_;
  edch *pf_;
  std::vector<unsigned char> memory_;
  int64_t marks_[4] = {};
};

class Equations : public ::testing::Test {
 protected:
  std::string Parse(const std::string &bytes, int codes_as_text = 0) {
    Buffer b;
    zqwrd__s_document doc{};
    doc.output = b.handle;
    doc.codes_as_text = static_cast<uint8_t>(codes_as_text);
    int n = zqwrd_equation_parse_all(&doc, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    std::string out = b.Text();
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return zqwrdtest::Show(out);
  }
};

std::string B(std::initializer_list<int> bytes) { return zqwrdtest::Bytes(bytes); }

// Version 3: the tag's low four bits are the record.
const std::string kV3 = B({3, 1, 0, 3, 0});
std::string Slot3(char c) { return B({0x01, 0x02, 0x81, c, 0x00}); }
// Version 5: the tag, then an options byte.
const std::string kV5 = B({5, 1, 0, 6, 0}) + std::string("DSMT4\0", 6) + B({0});
std::string Slot5(char c) { return B({1, 0, 2, 0, 0x81, c, 0, 0}); }

TEST_F(Equations, RecordsOfEachVersion) {
  const struct {
    std::string bytes;
    const char *text;
  } cases[] = {
      {kV3 + B({0x01, 0x03, 14, 0, 0}) + Slot3('1') + Slot3('2') + B({0, 0}), "<fs>1<fl>2<fe>"},
      {kV3 + B({0x01, 0x03, 15, 0, 0}) + Slot3('i') + B({0, 0}), "<bs>i<be>"},
      {kV3 + B({0x01, 0x03, 15, 1, 0}) + Slot3('2') + B({0, 0}), "<ps>2<pe>"},
      {kV3 + B({0x01, 0x03, 13, 0, 0}) + Slot3('x') + B({0, 0}), "<sqrts>x<sqrte>"},
      {kV5 + B({1, 0, 3, 0, 10, 1, 0}) + Slot5('x') + Slot5('3') + B({0, 0}), "<ixrts>3<ixrtd>x<ixrte>"},
      {kV5 + B({1, 0, 3, 0, 11, 0, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "<fs>a<fl>b<fe>"},
      // A matrix is a matrix table cell by cell; parentheses around it
      // alone are its fences, in its first row.
      {kV5 + B({1, 0, 5, 0, 1, 2, 2}) + Slot5('a') + Slot5('b') + Slot5('c') + Slot5('d') + B({0, 0}),
       "<htbs;m><>>a<>>b<>><<>c<>>d<htbe>"},
      {kV5 + B({1, 0, 3, 0, 1, 0, 0, 1, 0, 5, 0, 1, 2, 1}) + Slot5('a') + Slot5('c') + B({0, 0, 1, 0, 0, 0, 0}),
       "<htbs;m><big>(<>>a<>><big>)<<>c<htbe>"},
      {kV5 + B({1, 0, 3, 0, 1, 0, 0, 1, 0, 2, 0, 0x81, 'k', 0, 5, 0, 1, 1, 1}) + Slot5('a') +
           B({0, 0, 1, 0, 0, 0, 0}),
       "(k<htbs;m><>>a<>><htbe>)"},
      // A matrix in a cell keeps its own cells; its fences are its own.
      {kV5 + B({1, 0, 5, 0, 1, 1, 2}) + Slot5('a') + B({1, 0, 3, 0, 1, 0, 0, 1, 0, 5, 0, 1, 1, 1}) + Slot5('x') +
           B({0, 0, 1, 0, 0, 0, 0}) + B({0, 0}),
       "<htbs;m><>>a<>><htbs;m><big>(<>>x<>><big>)<htbe><>><htbe>"},
      {kV5 + B({1, 0, 5, 0, 1, 0, 2, 0, 0}), ""},
      {kV5 + B({1, 0, 3, 0, 1, 0, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "(a)b"},
      // Brackets, braces and bars are fences as parentheses are; the
      // variation may leave one side out.
      {kV5 + B({1, 0, 3, 0, 3, 3, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "[a]b"},
      {kV5 + B({1, 0, 3, 0, 2, 3, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "{a}b"},
      {kV5 + B({1, 0, 3, 0, 4, 3, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "|a|b"},
      {kV5 + B({1, 0, 3, 0, 4, 1, 0}) + Slot5('a') + Slot5('b') + B({0, 0}), "|ab"},
      // Characters of typeface 150 write nothing; no 16-bit value with option 0x20.
      {kV5 + B({1, 0, 2, 0, 150, 'q', 0, 2, 0x20, 0x81, 2, 0x04, 0x81, 'z', 0, 'y', 0}), "z"},
      // Preferences, font definitions and future records are passed over.
      {kV5 + B({18, 0, 1, 0x1F, 0, 1, 1, 0x7F, 17, 'f', 0, 200, 2, 9, 9, 1, 0, 2, 0, 0x81, 'k', 0, 0}), "k"},
      {kV3 + B({0x01, 0x82, 9, 9, 0x81, 'n', 0}), "n"},  // nudged
      {B({1, 0x02, 0x81, 'v'}), "v"},
      {B({101, 0x01, 0x02, 0x81, 'w', 0}), "w"},
      {B({2, 1, 0, 2, 0}) + B({0x01, 0x03, 14, 0, 0}) + Slot3('1') + Slot3('2') + B({0, 0}), "<fs>1<fl>2<fe>"},
      {B({4, 1, 0, 4, 0}) + B({0x01, 0x03, 13, 0, 0}) + Slot3('y') + B({0, 0}), "<sqrts>y<sqrte>"},
  };
  for (const auto &t : cases) EXPECT_EQ(Parse(t.bytes), t.text) << t.text;
  EXPECT_EQ(Parse(kV3 + B({0x01, 0x03, 14, 0, 0}) + Slot3('1') + Slot3('2') + B({0, 0}), 1), "$fs 1 $fl 2 $fe ");
}

// The translator is tried first; when it fails, the data is parsed here;
// when neither way reads it, a note stands in its place.
TEST_F(Equations, EquationDataGoesToTheTranslatorThenToTheParse) {
  const std::string data = kV3 + B({0x01, 0x03, 14, 0, 0}) + Slot3('1') + Slot3('2') + B({0, 0});
  const struct {
    int mathtype, eqn_editor;
    long text_before;
    const char *text;
  } cases[] = {
      {1, 1, 3, "<l><ts><fs>1<fl>2<fe><te>"},
      {0, 1, 0, "<ts><fs>1<fl>2<fe><te>"},
      {1, 0, 0, "<es~note>Equation 4 could not be read.<ee~note>"},
      {0, 0, 0, "<es~note>Equation 4 could not be read.<ee~note>"},
  };
  for (const auto &t : cases) {
    Buffer b;
    zqwrd__s_document doc{};
    zqwrd__s_conversion conversion{};
    conversion.equations = 4;
    conversion.options.mathtype = static_cast<uint8_t>(t.mathtype);
    conversion.options.eqn_editor = static_cast<uint8_t>(t.eqn_editor);
    doc.conversion = &conversion;
    doc.output = b.handle;
    zqwrd__s_paragraph p{};
    p.text_length = t.text_before;
    int n = zqwrd_equation_write(&doc, &p, reinterpret_cast<const uint8_t *>(data.data()), data.size());
    EXPECT_EQ(zqwrdtest::Show(b.Text()), t.text);
    EXPECT_EQ(p.text_length, t.text_before + n);
    // The companion's failure counts only where the parse does not read
    // the equation in its place.
    EXPECT_EQ(doc.mathtype.first_failure, t.mathtype && !t.eqn_editor ? ZQWRD_MT_TRANSLOAD_FAIL : 0) << t.text;
    EXPECT_EQ(p.content, t.mathtype || t.eqn_editor ? (t.mathtype ? 3 : 2) : 0) << t.text;
  }
}

TEST_F(Equations, DamagedDataEndsQuietly) {
  std::string deep = kV5;
  for (int i = 0; i < 5000; i++) deep += B({3, 0, 11, 0, 0, 1, 0});
  EXPECT_EQ(Parse(deep).substr(0, 4), "<fs>");
  EXPECT_EQ(Parse(kV5 + B({3, 0, 11})), "<fs><fl><fe>");
  EXPECT_EQ(Parse(B({5, 1})), "");
  EXPECT_EQ(Parse(""), "");
}

// The fuzz corpus holds these documents as the generator makes them
// (rewritten with ZINDLE_UPDATE_GOLDEN=1), and a damaged one.
TEST(WordCorpus, SavedDocumentsAreTheGeneratorsOwn) {
  const WordList decimal{1, false, {Level(0, kOne), Level(4, kTwo)}};
  WordGen heads = Heads({{"Head one", "Foot"}, {"Head two", "ab"}});
  heads.main = {P("one\x0C"), P("two")};
  heads.sections = {{0, ""}, {4, BreakKind(4)}};
  WordGen fields;
  fields.main = {Runs({{U("Go \x13 HYPERLINK \"http://x.org/\" \x14site\x15 now\r"), ""}}),
                 Runs({{U("x "), ""}, {U("\x13 EMBED Equation.3 "), Special() + Object() + Ole()},
                       {U("\x14\x15\x05 y\r"), ""}}),
                 Runs({{U("\x13 TOC \\o \x14" "A\tB\t7\r"), ""}}), P("\x15")};
  fields.comments = {P("zor:code xyz")};
  fields.comment_refs = {static_cast<int32_t>(WordGen::Length({fields.main[0]}) + 21)};
  fields.comment_starts = {0, 13};
  WordGen word6;
  word6.word97 = false;
  word6.chs = 256;
  word6.main = {P("a\x8A" "b"), P("second")};
  // Equation objects: the editor's binary form with a fenced matrix, and
  // one whose data also carries MathML.
  WordGen equations;
  equations.main = {Runs({{U("m "), ""}, {U("\x13 EMBED Equation.DSMT4 "), Special() + Object() + Ole() + Picture(7)},
                          {U("\x14\x15 n "), ""}, {U("\x13 EMBED Equation.DSMT4 "), Special() + Object() + Ole() + Picture(8)},
                          {U("\x14\x15\r"), ""}})};
  zqwrdtest::DocBuilder objects = equations.Builder();
  {
    const std::string matrix = kV5 + B({1, 0, 3, 0, 1, 0, 0, 1, 0, 5, 0, 1, 2, 2}) + Slot5('a') + Slot5('b') +
                               Slot5('c') + Slot5('d') + B({0, 0, 1, 0, 0, 0, 0});
    std::string header(28, '\0');
    header[8] = static_cast<char>(matrix.size());
    objects.objects.push_back({"_7", "Equation Native", header + matrix});
    objects.objects.push_back({"_8", "Equation Native",
                               header + matrix + "<math><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable></math>"});
  }
  zqwrdtest::DocBuilder damaged = Notes(1).Builder();
  damaged.raw_keys[ZQWRD_KEY_FTN_TXT] = {0x7FFFFFF0, 0x100};
  const struct {
    const char *name;
    std::string bytes;
    int rc;
  } cases[] = {{"lists", Listed({decimal}, {{1, {{0, 3}}}}, {0, 1, 1, 0}).Build(), 0},
               {"notes", Notes(1).Build(), 0},
               {"heads", heads.Build(), 0},
               {"fields", fields.Build(), 0},
               {"pictures", Pictured().Build(), 0},
               {"boxes", TextBoxes().Build(), 0},
               {"word6", word6.Build(), 0},
               {"equation-matrices", objects.Build(), 0},
               {"damaged", damaged.Build(), 3}};
  for (const auto &t : cases) {
    const std::string path = zqtest::DataPath(std::string("converters/zqwrd-convert-fuzz/") + t.name + ".doc");
    if (std::getenv("ZINDLE_UPDATE_GOLDEN")) zqtest::WriteFile(path, t.bytes);
    EXPECT_EQ(zqtest::ReadFile(path), t.bytes) << t.name;
    Converter c(kInline);
    EXPECT_EQ(c.Run(t.bytes).rc, t.rc) << t.name;
  }
}

// An equation object of a binary Word file lives in the storage
// "ObjectPool/_<n>" of its field's picture location; it is read from there,
// through the translator and then the reader's own parse, and an object that
// cannot be read leaves the note.
TEST_F(Equations, ObjectsAreReadFromTheirStorageInTheObjectPool) {
  const std::string mtef = kV3 + B({0x01, 0x03, 14, 0, 0}) + Slot3('1') + Slot3('2') + B({0, 0});
  std::string header(28, '\0');
  for (int k = 0; k < 4; k++) header[8 + k] = static_cast<char>(mtef.size() >> (8 * k));
  const struct {
    const char *what, *name, *stream;
    std::string data;
    const char *text;
    int failure;
  } cases[] = {
      // Read by the reader's own parse where the companion fails: converted,
      // no failure for the document.
      {"the equation data", "_7", "Equation Native", header + mtef, "x <l><ts><fs>1<fl>2<fe><te> y", 0},
      {"another object's storage", "_8", "Equation Native", header + mtef,
       "x <es~note>Equation 1 could not be read.<ee~note> y", ZQWRD_MT_OBJECT_INVALID},
      {"no equation stream", "_7", "Contents", header + mtef,
       "x <es~note>Equation 1 could not be read.<ee~note> y", ZQWRD_MT_OBJECT_INVALID},
      {"a length past the stream", "_7", "Equation Native", header + mtef.substr(0, 3),
       "x <es~note>Equation 1 could not be read.<ee~note> y", ZQWRD_MT_OBJECT_INVALID},
  };
  for (const auto &t : cases) {
    WordGen g;
    g.main = {Runs({{U("x "), ""},
                    {U("\x13 EMBED Equation.3 "), Special() + Object() + Ole() + Picture(7)},
                    {U("\x14\x15 y\r"), ""}})};
    zqwrdtest::DocBuilder b = g.Builder();
    b.objects.push_back({t.name, t.stream, t.data});
    zqwrd__s_options o = DefaultOptions();
    o.eqn_editor = 1;
    Converter c(kMap);
    Converted r = c.Run(b.Build(), o);
    EXPECT_EQ(r.rc, 0) << t.what;
    EXPECT_EQ(r.text, std::string("<tcs><es~para.>") + t.text + "<ee~para.><tce>") << t.what;
    EXPECT_EQ(r.first_failure, t.failure) << t.what;
  }
}

}  // namespace
