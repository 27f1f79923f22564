// WordPerfect documents converted into coded text: the entry and its
// failures, function codes, characters and layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "converters/zqwpf.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wpgen.h"
#include "tools/zq_wsc.h"

namespace {

using zqtest::WpPut16;

// Points the search path at one folder for the life of the object.
class SearchPath {
 public:
  explicit SearchPath(const std::string &dir) : saved_(zqcprl, zqcprl + sizeof zqcprl) { zqcsp(dir.c_str()); }
  ~SearchPath() { std::memcpy(zqcprl, saved_.data(), saved_.size()); }

 private:
  std::string saved_;
};

const char kPlainSet[] = "set default\n  flags 0\n  default-output 0 none\nend\n";

// Options as the import step fills them, with paragraph tagging off and an
// indent step of a quarter inch.
wpbri_options Options() {
  wpbri_options o{};
  o.grade2 = 1;
  o.preserve_hard_pages = 1;
  o.compress_skipped = 1;
  o.indent_unit = 300;
  return o;
}

// A 5.x fixed-length function: the lead byte, its bytes, the lead again.
std::string Fixed5(int lead, const std::string &bytes) {
  return std::string(1, static_cast<char>(lead)) + bytes + std::string(1, static_cast<char>(lead));
}

std::string Tab5(int flags, int position) {
  std::string b(1, static_cast<char>(flags));
  b += std::string(2, '\0');
  WpPut16(b, static_cast<uint32_t>(position));
  b += std::string(2, '\0');
  return Fixed5(0xC1, b);
}

std::string Extended5(int set, int code) {
  return Fixed5(0xC0, std::string{static_cast<char>(code), static_cast<char>(set)});
}

std::string Extended6(int set, int code) {
  std::string f("\xF0", 1);
  f += static_cast<char>(code);
  f += static_cast<char>(set);
  f += '\xF0';
  return f;
}

// Data of a 5.x function with bytes placed at buffer offsets (data starts at 4).
std::string At(size_t size, std::initializer_list<std::pair<size_t, std::string>> parts) {
  std::string d(size - 4, '\0');
  for (const auto &p : parts) d.replace(p.first - 4, p.second.size(), p.second);
  return d;
}

std::string U16(uint32_t v) {
  std::string s;
  WpPut16(s, v);
  return s;
}

// Codes shown as <code>, the byte 6 as "|".
std::string Show(const std::string &raw) {
  std::string s;
  for (char c : raw) s += c == '\x1C' ? "<" : c == '\x1F' ? ">" : c == '\x06' ? "|" : std::string(1, c);
  return s;
}

class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    default_dates.code[0] = 'U', default_dates.code[1] = 'S';
    WriteStyles(kPlainSet);
  }
  void WriteStyles(const std::string &source) {
    std::string bytes, error;
    ASSERT_TRUE(zq_wsc_compile(source, &bytes, &error)) << error;
    ASSERT_TRUE(zqtest::WriteFile(dir.file("wpstyles.wsc"), bytes));
  }
  // Converts document bytes: the result and the text written.
  std::pair<int, std::string> Run(const std::string &document, const wpbri_options &options = Options()) {
    const std::string path = dir.file("doc.wp");
    EXPECT_TRUE(zqtest::WriteFile(path, document));
    return RunPath(std::wstring(path.begin(), path.end()), options);
  }
  std::pair<int, std::string> RunPath(const std::wstring &path, const wpbri_options &options) {
    FILE *file = std::tmpfile();
    edch *pf = edcopn(file, 0, nullptr);
    std::vector<unsigned char> buffer(1 << 16);
    int64_t marks[8] = {};
    ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 8, 0, 1024);
    const int rc = wpbri(nullptr, path.c_str(), h, &options, &default_dates, &work);
    std::string text(static_cast<size_t>(ebwgel(h)), '\0');
    ebwget(h, 0, text.data(), text.size());
    ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
    return {rc, text};
  }
  std::string Text(const std::string &document, const wpbri_options &options = Options()) {
    auto r = Run(document, options);
    EXPECT_EQ(r.first, 0);
    return Show(r.second);
  }

  zqtest::TempDir dir;
  SearchPath path{dir.path()};
  wp_datestr default_dates{}, work{};
};

std::string Doc5(const std::string &text) { return zqtest::Wp5Document(1, {}, text); }
std::string Doc6(const std::string &text, const std::vector<zqtest::WpPacket> &packets = {}) {
  return zqtest::Wp6Document(packets, text);
}
std::string Doc3(const std::string &text) { return zqtest::WpHeader(16, 44, 2, 0, 0) + text; }

// ---- The entry ----

TEST_F(Convert, ACompoundFileConvertsAsThePlainDocument) {
  const std::string doc = Doc6("Hello\x80world\xCC" "Again\xCC");
  const std::string plain = Text(doc);
  EXPECT_EQ(plain, "<g2>Hello world<l>Again<l>");
  EXPECT_EQ(Text(zqtest::WpInCompound(doc)), plain);
}

TEST_F(Convert, APasswordWritesNothing) {
  std::string doc = Doc5("Secret\n");
  doc[12] = 0x34;
  auto r = Run(doc);
  EXPECT_EQ(r.first, WPBRI_E_PASSWORD);
  EXPECT_EQ(r.second, "");
}

TEST_F(Convert, WithoutTheStyleSetEveryVersionFails) {
  std::remove(dir.file("wpstyles.wsc").c_str());
  for (const std::string &doc : {Doc5("a\n"), Doc6("a\xCC"), Doc3("a\x80")}) {
    auto r = Run(doc);
    EXPECT_EQ(r.first, WPBRI_E_STYLES);
    EXPECT_EQ(r.second, "");
  }
}

TEST_F(Convert, AnEmptyDocumentWritesTheGradeOnly) {
  EXPECT_EQ(Text(Doc5("")), "<g2>");
  wpbri_options o = Options();
  o.grade2 = 0;
  EXPECT_EQ(Text(Doc6(""), o), "<g1>");
}

TEST_F(Convert, NotesFollowTheirParagraph) {
  auto note = [](int number, const std::string &text) {
    return zqtest::Wp5Function(0xD6, 0, At(19, {{4, "\x02"}, {5, U16(number)}}) + text);
  };
  EXPECT_EQ(Text(Doc5("Text" + note(1, "First note.") + note(2, "Second.") + "\nNext\n")),
            "<g2>Text12<l><ind5><tab7>1First note.<l><tab7>2Second.<l><ind>Next<l>");
  // A note longer than the notes buffer is kept whole.
  const std::string long_text(5000, 'x');
  const std::string out = Text(Doc5("A" + note(1, long_text) + note(2, "B") + "\n"));
  EXPECT_EQ(out, "<g2>A12<l><ind5><tab7>1" + long_text + "<l><tab7>2B<l><ind>");
}

TEST_F(Convert, PageOneIsMarkedBeforeTheFirstText) {
  WriteStyles("set default\n  override pagemarks 2\n  default-output 0 none\nend\n");
  EXPECT_EQ(Text(Doc5("Hello\n")), "<g2><lea>1<l>Hello<l>");
  EXPECT_EQ(Text(Doc5("\nHello\n")), "<g2>Hello<l>");
}

TEST_F(Convert, DamagedDocumentsGiveTheirErrorAndTheNextConverts) {
  std::string bad_signature = Doc5("a\n");
  bad_signature[1] = 'X';
  std::string product = Doc5("a\n");
  product[8] = 2;
  const std::string version = zqtest::WpHeader(16, 10, 1, 0, 0) + "a\n";
  // A 6.x header whose text packet does not exist.
  const std::string header = Doc6(zqtest::Wp6Function(0xD6, 0, std::string("\x00\x01\x09\x00\x00\x00\x01", 7)));
  // A 5.x text function with no zero byte before its text.
  const std::string no_zero = Doc5(zqtest::Wp5Function(0xD7, 7, "\x01text"));
  // A 6.x footnote naming a packet that is not there.
  const std::string note6 = Doc6("a" + zqtest::Wp6Function(0xD7, 0, std::string("\x00\x01\x07\x00", 4)));
  // A text area past the file's end.
  std::string beyond = Doc5("a\n");
  beyond[6] = 0x10;
  const struct {
    std::string doc;
    int error;
  } cases[] = {{bad_signature, WPBRI_E_HEADER}, {product, WPBRI_E_NOT_WP}, {version, WPBRI_E_VERSION},
               {header, WPBRI_E_NEST},          {no_zero, WPBRI_E_NO_ZERO}, {note6, WPBRI_E_NOTE},
               {std::string("\xFF\x57\x50", 3), WPBRI_E_HEADER}, {beyond, WPBRI_E_READ}};
  for (const auto &c : cases) {
    EXPECT_EQ(Run(c.doc).first, c.error) << Show(c.doc);
    EXPECT_EQ(Text(Doc5("fine\n")), "<g2>fine<l>");
  }
  const std::wstring missing = std::wstring(L"/nonexistent/wp.doc");
  EXPECT_NE(RunPath(missing, Options()).first, 0);
}

// ---- Function codes ----

TEST_F(Convert, FunctionCodes) {
  const std::string header = [] {
    return zqtest::Wp5Function(0xD5, 0, At(14, {{11, "\x01"}}) + "Head");
  }();
  const std::string no_header = zqtest::Wp5Function(0xD5, 0, At(14, {}) + "Head");
  const std::string cell = zqtest::Wp5Function(0xDC, 0, "");
  const std::string row = zqtest::Wp5Function(0xDC, 1, "");
  const std::string margin1 = zqtest::Wp5Function(0xD0, 1, At(12, {{8, U16(1200)}}));
  const std::string margin2 = zqtest::Wp5Function(0xD0, 1, At(12, {{8, U16(1800)}}));
  const struct {
    std::string doc, text;
  } cases[] = {
      {Doc5("word\n"), "<g2>word<l>"},
      {Doc5("a\n\nb\n"), "<g2>a<l><cp1><sc1:0>b<l>"},
      {Doc5(Tab5(0x48, 2400) + "word\n"), "<g2><tas5R>word<l>"},
      {Doc5(Tab5(0x48, 2400) + "two words\n"), "<g2><tas5R><:>two words<;><l>"},
      {Doc5(header + "Body\n"), "<g2><tls>Head<tle>Body<l>"},
      {Doc5(no_header + "Body\n"), "<g2>Body<l>"},
      {Doc5(zqtest::Wp5Function(0xD2, 11, "") + row + cell + "A" + cell + "B" + row + cell + "C" + cell + "D" +
            zqtest::Wp5Function(0xDC, 2, "") + "\n"),
       "<g2><es~outline.><hl1>A<hl2>B<hl1>C<hl2>D<ee~outline.><l>"},
      {Doc5(zqtest::Wp5Function(0xD9, 0, std::string("\0$pg", 4)) + "\n"), "<g2><pg>"},
      // A code that would break the framing is not written.
      {Doc5("a" + zqtest::Wp5Function(0xD9, 0, std::string("\0$p\x1Fg", 5)) + "\n"), "<g2>a<l>"},
      {Doc5(margin1 + "a" + margin2 + "b\n"), "<g2>a<inm3><rm0>b<l>"},
      {Doc3("word\x80"), "<g2>word<l>"},
      {Doc6("word\xCC"), "<g2>word<l>"},
      {Doc5("end\x0C" "next\n"), "<g2>end<pg>next<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc), c.text) << Show(c.doc);
}

TEST_F(Convert, StylesBasedImportWritesOneCodeAtEachEnd) {
  wpbri_options o = Options();
  o.styles_based = 1;
  // A 6.x outline style (packet value 182) around a title.
  std::string outline = U16(182);
  outline.resize(80, '\0');
  const std::string pid = std::string("\x00\x01", 2) + U16(1);
  const std::string doc = Doc6(zqtest::Wp6Function(0xDD, 0, pid) + "Title" + zqtest::Wp6Function(0xDD, 1, pid) +
                                   zqtest::Wp6Function(0xDD, 2, pid) + zqtest::Wp6Function(0xDD, 3, pid) + "\xCC",
                               {{48, outline}});
  EXPECT_EQ(Text(doc, o), "<g2><es~outline.><hl3>Title <ee~outline.><l>");
  // A 5.x named style: one start code and one end code, spaces as "_".
  const std::string on = zqtest::Wp5Function(0xDB, 0, At(16, {}) + std::string("My style\0", 9));
  const std::string off = zqtest::Wp5Function(0xDB, 1, At(22, {}) + std::string("My style\0", 9));
  const std::string end = zqtest::Wp5Function(0xDB, 3, "");
  EXPECT_EQ(Text(Doc5(on + end + "x" + off + end + "\n"), o), "<g2><es~My_style>x<ee~My_style><l>");
  // A damaged document without the function that ends the style still ends.
  EXPECT_EQ(Text(Doc5("a" + on + "rest\n"), o), "<g2>a<es~My_style><l>");
}

// ---- Characters and layout ----

TEST_F(Convert, CharactersAndLayout) {
  wpbri_options skip = Options(), tag = Options();
  skip.paragraph_style = 1;
  tag.paragraph_style = 2;
  const struct {
    std::string doc;
    wpbri_options options;
    std::string text;
  } cases[] = {
      {Doc5("a   b\n"), Options(), "<g2>a b<l>"},
      {Doc5("a\x0D" "b\n"), Options(), "<g2>a b<l>"},
      {Doc5("a\n\nb\n"), skip, "<g2>a<l><p>b<l>"},
      {Doc5("a\n\n\n\nb\n"), skip, "<g2>a<l><cp1><sc1:0><p>b<l>"},
      {Doc5(Tab5(0x00, 1800) + "b\n"), tag, "<g2><p>b<l>"},
      {Doc5(Tab5(0x48, 3000) + "x\n"), Options(), "<g2><tas7R>x<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc, c.options), c.text) << Show(c.doc);
}

TEST_F(Convert, CourierBetweenBrailleTextIsComputerBraille) {
  wpbri_options o = Options();
  o.courier_computer = 1;
  auto font = [](int n) {
    return zqtest::Wp5Function(0xD1, 1, At(30, {{29, std::string(1, static_cast<char>(n))}}));
  };
  const std::string doc = zqtest::Wp5Document(1, zqtest::Wp51Fonts({"Braille Six", "Courier 10cpi"}),
                                              font(0) + "x" + font(1) + "y" + font(0) + "z\n");
  EXPECT_EQ(Text(doc, o), "<g2><cz>x<cb><wbcb>y<wb><cz>z<l>");
}

TEST_F(Convert, QuotesPairAndClosingMarksInsideWordsAreApostrophes) {
  // Without the set-4 table only the quotes give text.
  EXPECT_EQ(Text(Doc5(Extended5(4, 27) + "Hi" + Extended5(4, 28) + Extended5(4, 5) + "\n")), "<g2>`Hi<l>");
  EXPECT_EQ(Text(Doc5(Extended5(4, 28) + "\n")), "<g2>'<l>");
  std::string table = "-for csm 1\n";
  for (int code = 0; code <= wpec_hival(4); ++code) table += code == 28 ? "}\n" : code == 5 ? "#\n" : "?\n";
  table += "***\n";
  ASSERT_TRUE(zqtest::WriteFile(dir.file("wpset004.csm"), table));
  EXPECT_EQ(Text(Doc5(Extended5(4, 27) + "Hi" + Extended5(4, 28) + Extended5(4, 5) + "\n")), "<g2>`Hi}#<l>");
  EXPECT_EQ(Text(Doc6(Extended6(4, 27) + "don" + Extended6(4, 28) + "t" + Extended6(4, 28) + "\xCC")),
            "<g2>`don't}<l>");
}

TEST_F(Convert, BlocksAreFramedByTheStyleSet) {
  WriteStyles(
      "set default\n  default-output 0 0\n  text \"[\" \"<\" \"-\" \">\" \"]\" 2\n"
      "  blocks none none none none none none none none none none none none none none none none none none 0\nend\n");
  const std::string on = Fixed5(0xC3, "\x12"), off = Fixed5(0xC4, "\x12");
  // Above the threshold: the first and last lines get their texts, the
  // middle loses its mark; at or below it every line gets the same text.
  EXPECT_EQ(Text(Doc5(on + "one\x0Dtwo\x0Dthree" + off + "\n")), "<g2>[<one two >three]<l>");
  EXPECT_EQ(Text(Doc5(on + "one\x0Dtwo" + off + "\n")), "<g2>[-one -two]<l>");
  // A block never closed leaves no line marks behind.
  EXPECT_EQ(Text(Doc5(on + "one\x0Dtwo\n")), "<g2>one two<l>");
}

TEST_F(Convert, LineNumbersAndPages) {
  // 6.x line numbering every line from 1; an interval of 0 numbers nothing.
  auto numbering = [](int interval) {
    return zqtest::Wp6Function(0xD3, 18, At(20, {{14, "\x01"}, {17, "\x01"}, {19, std::string(1, static_cast<char>(interval))}}));
  };
  EXPECT_EQ(Text(Doc6(numbering(1) + "a\xCC" "b\xCC")), "<g2>a<l>1<>>b<l>2<>>");
  EXPECT_EQ(Text(Doc6(numbering(0) + "a\xCC" "b\xCC")), "<g2>a<l>b<l>");
  wpbri_options marks = Options();
  marks.mark_print_pages = 1;
  EXPECT_EQ(Text(Doc5("one\x0C" "two\n"), marks), "<g2>one<l><sl-1><lea>2<l>two<l>");
  marks.preserve_hard_pages = 0;
  EXPECT_EQ(Text(Doc5("one\x0C" "two\n"), marks), "<g2>one<lea>2<l>two<l>");
}

TEST_F(Convert, NotesOfEachVersion) {
  // 6.x: the note's text is its packet's; no number is written.
  const std::string pid = std::string("\x00\x01", 2) + U16(1);
  EXPECT_EQ(Text(Doc6("Text" + zqtest::Wp6Function(0xD7, 0, pid) + "\xCC", {zqtest::Wp6Text("Note\x80text")})),
            "<g2>Text<l><ind5><tab7>Note text<l><ind>");
  // 3.x: the number big-endian at 13, the text from 43.
  std::string data3(39, '\0');
  data3[0] = 2;
  data3[10] = 3;
  EXPECT_EQ(Text(Doc3("A" + zqtest::Wp3Function(0xD6, 0, data3 + "Three") + "\x80")),
            "<g2>A3<l><ind5><tab7>3Three<l><ind>");
  // A 5.x endnote's text starts at 11.
  EXPECT_EQ(Text(Doc5("E" + zqtest::Wp5Function(0xD6, 1, At(11, {{5, U16(4)}}) + "End") + "\n")),
            "<g2>E4<l><ind5><tab7>4End<l><ind>");
  // A text offset past the function's end gives no note, only the reference.
  EXPECT_EQ(Text(Doc5("B" + zqtest::Wp5Function(0xD6, 0, At(19, {{5, U16(1)}, {7, "\xC8"}}) + "lost") + "\n")),
            "<g2>B1<l>");
}

TEST_F(Convert, LanguagesSwitchTheGrade) {
  auto language = [](const char *code) { return zqtest::Wp5Function(0xD3, 17, At(8, {{6, code}})); };
  wpbri_options g1 = Options();
  g1.grade2 = 0;
  const struct {
    const char *code;
    bool grade2;
    std::string text;
  } cases[] = {
      {"ES", true, "<g2>a<fl-span><g1>b<l>"}, {"FR", true, "<g2>a<fl-lifg><g1>b<l>"},
      {"UK", true, "<g2>a<g2>b<l>"},          {"ES", false, "<g1>a<fl-span>b<l>"},
      {"OZ", false, "<g1>ab<l>"},             {"DE", false, "<g1>a<fl-lifg>b<l>"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Text(Doc5("a" + language(c.code) + "b\n"), c.grade2 ? Options() : g1), c.text) << c.code;
}

// Whole documents of each version against their saved conversions.
TEST_F(Convert, WholeDocumentsMatchTheirGoldenFiles) {
  WriteStyles(
      "set default\n  default-output 0 0\n  text \"[\" \"<\" \"-\" \">\" \"]\" 2\n"
      "  blocks none none none none none none none none none none none none none none none none none none 0\nend\n");
  for (const char *name : {"v3-mixed", "v5-mixed", "v6-mixed"}) {
    const std::string doc = zqtest::ReadFile(zqtest::DataPath(std::string("converters/zqwpbri-fuzz/") + name));
    ASSERT_FALSE(doc.empty()) << name;
    const std::string golden = zqtest::DataPath(std::string("converters/zqwpbri/") + name + ".txt");
    auto r = Run(doc);
    EXPECT_EQ(r.first, 0) << name;
    if (std::getenv("ZQ_WRITE_GOLDEN")) zqtest::WriteFile(golden, Show(r.second) + "\n");
    EXPECT_EQ(Show(r.second) + "\n", zqtest::ReadFile(golden)) << name;
  }
}

TEST_F(Convert, ProtectionCentringAndTabsOfEachVersion) {
  const std::string protect = Fixed5(0xC5, std::string(3, '\0')), unprotect = Fixed5(0xC5, std::string("\x01\0\0", 3));
  auto justify = [](int value) { return zqtest::Wp5Function(0xD0, 6, At(6, {{5, std::string(1, static_cast<char>(value))}})); };
  auto tab6 = [](int kind) { return zqtest::Wp6Function(0xE0, kind << 3, At(9, {{7, U16(2400)}})); };
  const struct {
    std::string doc, text;
  } cases[] = {
      // The block's start goes after the last line end, its end to the next one.
      {Doc5("a\n" + protect + "b\n" + unprotect + "c\n"), "<g2>a<l><kps>b<l>c<kpe><l>"},
      {Doc5(justify(2) + "Title\n" + justify(0) + "x\n"), "<g2><l><hds>Title<l><hde><l>x<l>"},
      {Doc6(tab6(10) + "mid\xCC"), "<g2><tas5C>mid<l>"},
      {Doc6(tab6(16) + "two\x80words\xCC"), "<g2><fr><:>two words<;><l>"},
      {Doc6(tab6(18) + "right\xCC"), "<g2><tas5R>right<l>"},
      // 3.x: a centred entry opens with "hds" and closes with "hde" at its end.
      {Doc3(std::string("\xC1\x01\x01\0\0\0\0\xC1", 8) + "mid\x80"), "<g2><hds>mid<hde><l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc), c.text) << Show(c.doc);
}

TEST_F(Convert, KeptLinesAndSoftPages) {
  const std::string keep = zqtest::Wp5Function(0xD9, 1, At(6, {{4, "\x02"}}));
  wpbri_options marks = Options();
  marks.mark_print_pages = 1;
  const struct {
    std::string doc;
    wpbri_options options;
    std::string text;
  } cases[] = {
      {Doc5("a\n\n" + keep + "b\n"), Options(), "<g2>a<l><cp3><sc1:0>b<l>"},
      {Doc5("a\n" + keep + "b\n"), Options(), "<g2>a<l><cp3>b<l>"},
      // A hard return at a soft page, and a soft page between words.
      {Doc5("one\x8Ctwo\n"), Options(), "<g2>one<l>two<l>"},
      {Doc5("one\x8Ctwo\n"), marks, "<g2>one<lea>2<l>two<l>"},
      {Doc5("one\x0Btwo\n"), Options(), "<g2>one two<l>"},
      {Doc5("one\x0Btwo\n"), marks, "<g2>one<lea>2<l>two<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc, c.options), c.text) << Show(c.doc);
}


// 5 March 2024, 15:00, local time.
int64_t March5() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 15;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

TEST_F(Convert, DatesInsideDocuments) {
  wpdate_set_clock(&March5);
  // 3.x: from 15 a counted name, then the format's length and the format.
  auto date3 = [](int skip, int length, const std::string &format) {
    std::string d(11, '\0');
    d += static_cast<char>(skip);
    d += std::string(static_cast<size_t>(skip), '#');
    d += static_cast<char>(length);
    return zqtest::Wp3Function(0xD8, 0, d + format);
  };
  const struct {
    std::string doc, text;
  } cases[] = {
      // 5.x: the format up to its zero byte; a space is a pending space.
      {Doc5("On " + zqtest::Wp5Function(0xD8, 0, std::string("1/2/4\0", 6)) + "\n"), "<g2>On 5/3/2024<l>"},
      {Doc5(zqtest::Wp5Function(0xD8, 0, "1  2") + ".\n"), "<g2>5 3.<l>"},
      {Doc3("On " + date3(0, 5, "1/2/4") + "\x80"), "<g2>On 5/3/2024<l>"},
      {Doc3(date3(2, 1, "4") + "\x80"), "<g2>2024<l>"},
      // A format said to run past the function's end gives nothing.
      {Doc3("x" + date3(0, 40, "1/2/4") + "\x80"), "<g2>x<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc), c.text) << Show(c.doc);
  wpdate_set_clock(nullptr);
}

TEST_F(Convert, TheTabSetOf3x) {
  // Entries of five bytes: the type, the position big-endian in 1/50 of the
  // indent unit's 3/50, two bytes more.
  auto entry = [](int type, int position) {
    std::string e(1, static_cast<char>(type));
    e += static_cast<char>(position >> 8);
    e += static_cast<char>(position & 0xFF);
    return e + std::string(2, '\0');
  };
  auto tabs = [&](const std::string &settings) {
    return zqtest::Wp3Function(0xD0, 4, entry(0, 18) + entry(1, 36) + "\xFF" + settings + "\xFF");
  };
  wpbri_options no_unit = Options();
  no_unit.indent_unit = 0;
  const struct {
    std::string doc;
    wpbri_options options;
    std::string text;
  } cases[] = {
      // A left tab at 2 units, a centred one at 4, that type twice more a unit apart.
      {Doc3(tabs(entry(0, 36) + entry(1, 72) + entry(0xFE, 18)) + "a\x80"), Options(),
       "<g2><stb1L2><stb2C4><stb3C5><stb4C6>a<l>"},
      // Clearing, and positions outside 1 to 40 units that take no number.
      {Doc3(tabs("\x80" + entry(2, 0) + entry(2, 41 * 18) + entry(3, 40 * 18)) + "a\x80"), Options(),
       "<g2><ctb><stb1D40>a<l>"},
      {Doc3(tabs(entry(0, 36)) + "a\x80"), no_unit, "<g2>a<l>"},
      // An entry cut short by the function's end reads no bytes past it.
      {Doc3(zqtest::Wp3Function(0xD0, 4, "\xFF" + entry(0, 36).substr(0, 2)) + "a\x80"), Options(), "<g2>a<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc, c.options), c.text) << Show(c.doc);
}

TEST_F(Convert, StylesOf6xFollowTheStyleSet) {
  // "Quote" maps its start and body to an output record whose block table
  // frames attribute 18; outside it the default frames nothing.
  WriteStyles(
      "set default\n  default-output 0 none\n  output 0 0\n  style \"Quote\" 0 none 0\n"
      "  text \"[\" \"<\" \"-\" \">\" \"]\" 2\n"
      "  blocks none none none none none none none none none none none none none none none none none none 0\nend\n");
  const std::string pid = std::string("\x00\x01", 2) + U16(1);
  const std::string on = "\xF2\x12\xF2", off = "\xF3\x12\xF3";
  auto styled = [&](int begin, int body_end) {
    return zqtest::Wp6Function(0xDD, begin, pid) + on + "one\xCFtwo" + off + zqtest::Wp6Function(0xDD, body_end, pid) +
           "\xCC";
  };
  const struct {
    std::string doc, text;
  } cases[] = {
      {Doc6(styled(0, 1), {zqtest::Wp6Style("Quote")}), "<g2>[-one -two]<l>"},
      {Doc6(styled(0, 1), {zqtest::Wp6Style("Other")}), "<g2>one two<l>"},
      {Doc6(on + "one\xCFtwo" + off + "\xCC", {zqtest::Wp6Style("Quote")}), "<g2>one two<l>"},
      // After the style's end its end record (none) holds again.
      {Doc6(styled(0, 1) + zqtest::Wp6Function(0xDD, 2, pid) + zqtest::Wp6Function(0xDD, 3, pid) + on + "x\xCFy" + off +
                "\xCC",
            {zqtest::Wp6Style("Quote")}),
       "<g2>[-one -two]<l>x y<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc), c.text) << Show(c.doc);
}

TEST_F(Convert, TheFontScanOf6xReadsThePacketClasses) {
  wpbri_options o = Options();
  o.courier_computer = 1;
  auto font = [](int packet) { return zqtest::Wp6Function(0xD4, 26, std::string("\x00\x01", 2) + U16(packet)); };
  const std::vector<zqtest::WpPacket> fonts = {zqtest::Wp6Font("Braille Six"), zqtest::Wp6Font("Courier New"),
                                               zqtest::Wp6Font("Times")};
  const struct {
    std::string text, out;
  } cases[] = {
      {font(1) + "x" + font(2) + "y" + font(1) + "z\xCC", "<g2><cz>x<cb><wbcb>y<wb><cz>z<l>"},
      {font(3) + "x" + font(2) + "y\xCC", "<g2>x<cbi>y<txi><l>"},
      // A change to another font counts though no text follows it.
      {font(1) + "x" + font(2) + "y" + font(3) + "\xCC", "<g2><cz>x<cbi>y<txi><l>"},
      // A font number that names no font packet changes nothing.
      {font(1) + "x" + font(9) + "y" + font(2) + "z\xCC", "<g2><cz>xy<cb><wbcb>z<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(Doc6(c.text, fonts), o), c.out) << Show(c.text);
  // In 5.x only text in a font counts.
  auto font5 = [](int n) { return zqtest::Wp5Function(0xD1, 1, At(30, {{29, std::string(1, static_cast<char>(n))}})); };
  const std::string doc5 = zqtest::Wp5Document(1, zqtest::Wp51Fonts({"Braille Six", "Courier 10cpi", "Times"}),
                                               font5(0) + "x" + font5(1) + "y" + font5(2) + "\n");
  EXPECT_EQ(Text(doc5, o), "<g2><cz>x<cb><wbcb>y<l>");
}

TEST_F(Convert, KeptLinesCountDownInNotes) {
  // Six lines kept from the end of "a": each paragraph after it, the notes'
  // too, takes one off.
  const std::string pid = std::string("\x00\x01", 2) + U16(1);
  const std::string keep = zqtest::Wp6Function(0xD4, 31, At(8, {{7, "\x06"}}));
  auto with_note = [&](const std::string &note) {
    return Doc6("a" + keep + zqtest::Wp6Function(0xD7, 0, pid) + "\xCC" "b\xCC", {zqtest::Wp6Text(note)});
  };
  const struct {
    std::string doc, text;
  } cases[] = {
      {Doc6("a" + keep + "\xCC\xCC" "b\xCC"), "<g2>a<l><cp4><sc1:0>b<l>"},
      {with_note("\xCC"), "<g2>a<l><ind5><tab7><l><ind><cp3><sc1:0>b<l>"},
      {with_note("\xCC\xCC"), "<g2>a<l><ind5><tab7><l><ind><cp2><sc1:0>b<l>"},
      // The count still waiting comes before the note's first text.
      {with_note("x"), "<g2>a<l><ind5><tab7><cp5>x<l><ind>b<l>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Text(c.doc), c.text) << Show(c.doc);
}

}  // namespace
