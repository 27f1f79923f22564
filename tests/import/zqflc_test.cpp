// File-type detection: a table of small files through the text statistics
// and the tests built on them, then the markup, package and compound tests.
#include "import/zqflc.h"

#include "docdata/zorDocHooks.h"
#include "tests/converters/zqwrd_builder.h"
#include "tests/import/import_fixture.h"
#include "tests/support/zqtest_cfb.h"

#include <cstdio>
#include <string>

namespace {

using zqimptest::W;

// 40-cell lines of braille ASCII: capital signs after spaces, number signs
// before the letters a to j, contractions; no code marks.
const char kBrf[] =
    "  ,! ,QUICK BR{N FOX JUMPS OV] ! LAZY DOG\r\n"
    ",X IS #AJ DAYS & #BC NI<TS F ,JUNE ,ST\r\n"
    "  ,TIME ,TRAVEL ;CK W ,MRS ,SMI? #EH\r\n"
    "\x0C";

struct StatsCase {
  const char *name;
  std::string text;
  bool binary;
  int txt, bru, brf, pim, codePage;
};

std::string Repeat(const std::string &s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

const StatsCase kStatsCases[] = {
    {"EscapeIsBinary", std::string("text\x1B[1m more"), true, 0, 0, 0, 0, 0},
    {"ZeroIsBinary", std::string("ab\0cd", 5), true, 0, 0, 0, 0, 0},
    {"ControlsOfTextAreText", "a\tb\nc\rd\x0C" "e", false, 0, 0, 0, 1, -1},
    {"EndMarkOfBrfIsText", std::string(kBrf) + "\x1A", false, 0, 0, 1, 1, -1},
    {"CodedText", "$p First line\n$l second $t third\n$l fourth\n", false, 1, 0, 0, 0, -1},
    {"DollarsNotAfterSpace", "a$p b$l c$t d$l\n", false, 0, 0, 0, 1, -1},
    {"BarsMakeBru", "|p ,A #B |l ,C #D |t ,E |l ,F #G\n", false, 0, 1, 0, 0, -1},
    {"BrailleReady", kBrf, false, 0, 0, 1, 1, -1},
    // A few lines of braille are braille by their cells alone; capitals or
    // small letters without a sign of the code, or both cases, are print.
    {"ShortBraille", ",? IS AN EXAMPLE DOCU;T\n", false, 0, 0, 1, 1, -1},
    {"ShortBrailleInSmallLetters", "  py?on-docx 0 \"h6\n", false, 0, 0, 1, 1, -1},
    {"ShortBrailleNumber", "#ABC\n", false, 0, 0, 1, 1, -1},
    {"CapitalsWithoutSigns", "HELLO WORLD, SEE YOU SOON.\n", false, 0, 0, 0, 1, -1},
    {"BothCasesWithASign", "Hello W;rld\n", false, 0, 0, 0, 1, -1},
    {"BrailleReadyWithLongLine", std::string(kBrf) + Repeat("A", 46) + "\r\n", false, 0, 0, 0, 1, -1},
    {"WindowsAccents", "caf\xE9s d\xE9" "cid\xE9s\n", false, 0, 0, 0, 1, 0},
    {"WindowsAccentsCrOnly", "caf\xE9s\rd\xE9" "cid\xE9s\r", false, 0, 0, 0, 1, 2},
    {"DosBoxes", "\xC9\xCD\xCD\xBB\n\xC8\xCD\xCD\xBC\n", false, 0, 0, 0, 1, 1},
    {"PlainAscii", "Plain text, nothing more.\n", false, 0, 0, 0, 1, -1},
    {"Utf8IsNoCodePage", "caf\xC3\xA9 na\xC3\xAFve \xCE\x95\xCE\xBB \xE4\xB8\xAD\n", false, 0, 0, 0, 1, -1},
    {"Utf8WithItsByteOrderMark", "\xEF\xBB\xBF" "caf\xC3\xA9\n", false, 0, 0, 0, 1, -1},
    {"Utf8CutOffAtTheEnd", "caf\xC3\xA9 \xE4\xB8", false, 0, 0, 0, 1, -1},
    {"Utf8CrOnly", "caf\xC3\xA9\rna\xC3\xAFve\r", false, 0, 0, 0, 1, -1},
    // DOS and Mac Roman score alike on many accented letters; the page
    // that reads them as small letters inside words wins.
    {"DosFrench", "le caf\x82 et la cr\x8Ame br\x96l\x82\x65\n", false, 0, 0, 0, 1, 1},
    {"DosGerman", "f\x81r \x81\x62\x65r die T\x81r und sch\x94n\n", false, 0, 0, 0, 1, 1},
    {"MacFrench", "le caf\x8E et la cr\x8Fme br\x9El\x8E\x65\n", false, 0, 0, 0, 1, 2},
};

class Stats : public ::testing::TestWithParam<StatsCase> {};

TEST_P(Stats, DecidesTheTextKinds) {
  const StatsCase &c = GetParam();
  zqflc__s_stats s;
  zqflc__s_stats *r = zqflc_check_ascii_buf(c.text.c_str(), int(c.text.size()), &s);
  ASSERT_EQ(c.binary, r == nullptr);
  if (c.binary) return;
  EXPECT_EQ(c.txt, zqflc_check_txt(r)) << "txt";
  EXPECT_EQ(c.bru, zqflc_check_bru(r)) << "bru, score " << s.braille_score;
  EXPECT_EQ(c.brf, zqflc_check_brf(r)) << "brf, score " << s.braille_score << " line " << s.longest_line;
  EXPECT_EQ(c.pim, zqflc_check_pim(r)) << "pim";
  EXPECT_EQ(c.codePage, s.code_page);
}

INSTANTIATE_TEST_SUITE_P(Table, Stats, ::testing::ValuesIn(kStatsCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(StatsDetail, CountsAndScores) {
  zqflc__s_stats s;
  // One upper followed by lower and one lower followed by upper: -2.
  std::string mixed = "Ab cD";
  ASSERT_TRUE(zqflc_check_ascii_buf(mixed.c_str(), int(mixed.size()), &s));
  EXPECT_EQ(-2, s.braille_score);
  // Number signs: before a-j +1; before a digit +1 with "_" before the space,
  // -1 without; long numbers between spaces -1; ",," +1; " ," +1.
  struct { const char *text; int score; } scores[] = {
      {"#a #J", 2}, {"#1_2 x", 1}, {"#12 x", -1}, {" 12345 ", -1}, {" ,,x", 2},
      {" , x", 0},  {" x;", 1},   {"$ ", 0},      {"ab$ ", 1},
      {"#[style=Section Info] #a\n#b", 1}, {"#[note #a]# #b", 1}, {"#[open#a x", 0},
  };
  for (const auto &c : scores) {
    ASSERT_TRUE(zqflc_check_ascii_buf(c.text, int(strlen(c.text)), &s)) << c.text;
    EXPECT_EQ(c.score, s.braille_score) << c.text;
  }
  std::string lines = "ab\r\nabcdef\x0C" "abc";
  ASSERT_TRUE(zqflc_check_ascii_buf(lines.c_str(), int(lines.size()), &s));
  EXPECT_EQ(6, s.longest_line);
  EXPECT_EQ(1, s.formfeed);
  EXPECT_EQ(nullptr, zqflc_check_ascii_buf("x", 1, nullptr));
  EXPECT_EQ(0, zqflc_check_txt(nullptr));
  EXPECT_EQ(0, zqflc_check_pim(nullptr));
}

class Detection : public zqimptest::PipelineTest {
 protected:
  FILE *Open(const std::string &name, const std::string &content) {
    std::string path = File(name, content);
    FILE *f = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(f);
    return f;
  }
  std::wstring Path(const std::string &name) { return std::wstring(W(tmp.file(name)).wc_str()); }
};

TEST_F(Detection, MarkupTexAndRtf) {
  const std::string html =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
      "<title>T</title></head><body><p>a</p><p>b</p></body></html>";
  FILE *f = Open("a.html", html);
  int charset = -5;
  EXPECT_EQ(1, zqflc_check_sgml(f, &charset));
  EXPECT_EQ(4, charset);  // the "utf-8" line of sgmchr.txt
  EXPECT_EQ(0, zqflc_check_daisy(f, &charset));
  EXPECT_EQ(0, zqflc_check_tex(f));
  std::fclose(f);

  f = Open("few.html", "<p>a</p><p>b</p><p>c</p>");  // three closing tags
  EXPECT_EQ(0, zqflc_check_sgml(f, nullptr));
  std::fclose(f);

  f = Open("book.xml", "<?xml version=\"1.0\"?><dtbook><!-- x --><h1>A</h1><p>b</p><p>c</p></dtbook>");
  charset = -5;
  EXPECT_EQ(1, zqflc_check_daisy(f, &charset));
  EXPECT_EQ(0, charset);  // nothing declared
  std::fclose(f);

  f = Open("a.tex", "\\documentclass{article}\n\\begin{document}x\\end{document}\n");
  EXPECT_EQ(1, zqflc_check_tex(f));
  std::fclose(f);

  f = Open("a.rtf", "{\\RTF1\\ansi hello}");
  EXPECT_EQ(1, zqflc_check_rtf(f));
  std::fclose(f);
  f = Open("b.rtf", std::string("{\\rtf1\\ansi\x01"));
  EXPECT_EQ(0, zqflc_check_rtf(f));  // binary
  std::fclose(f);

  std::string wide;
  for (char c : std::string("<a></a><b></b><!-- c --><d></d>")) wide += std::string(1, c) + '\0';
  f = Open("w.xml", wide);
  EXPECT_EQ(1, zqflc_check_sgml_w(f));
  std::fclose(f);
  std::string page = "\xFF\xFE";
  for (char c : "<!DOCTYPE html>\n<html><head><title>T" + std::string(1200, ' ')) page += std::string(1, c) + '\0';
  f = Open("wide.html", page);
  EXPECT_EQ(1, zqflc_check_sgml_w(f));  // a long head, opening as a page does
  std::fclose(f);
  f = Open("n.xml", "<a></a><b></b><c></c><d></d>");
  EXPECT_EQ(0, zqflc_check_sgml_w(f));  // 8-bit markup read as 16-bit units
  std::fclose(f);
}

// A page whose head fills the bytes examined still opens as markup; text
// that only mentions a tag does not.
TEST_F(Detection, MarkupByItsStart) {
  const std::string head = "<head><title>T</title>" + std::string(3000, ' ') + "<style>p{}</style>";
  struct { const char *name; std::string text; int sgml; } cases[] = {
      {"doctype.html", "<!DOCTYPE html>\n<html lang=\"en\">" + head, 1},
      {"declaration.xhtml", "\xEF\xBB\xBF \r\n<?xml version=\"1.0\"?>\n<html>" + head, 1},
      {"element.html", "\n\n  <HTML>" + head, 1},
      {"elementish.txt", "<htmlish> is not a page" + head, 0},
      {"prose.txt", "Write <html> first" + head, 0},
  };
  for (const auto &c : cases) {
    FILE *f = Open(c.name, c.text);
    EXPECT_EQ(c.sgml, zqflc_check_sgml(f, nullptr)) << c.name;
    std::fclose(f);
  }
  FILE *f = Open("book.xml", "<?xml version=\"1.0\"?>\n<dtbook version=\"2005-3\">" + head);
  EXPECT_EQ(1, zqflc_check_daisy(f, nullptr));
  std::fclose(f);
}

// 16-bit text, with or without its byte-order mark, is text of its own
// encoding, never binary data; braille files are never 16-bit.
TEST_F(Detection, SixteenBitText) {
  auto wide = [](const std::string &s, bool big, bool mark) {
    std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (unsigned char c : s) out += big ? std::string(1, '\0') + char(c) : std::string(1, char(c)) + '\0';
    return out;
  };
  const std::string text = "The quick brown fox\r\njumps over the lazy dog.\r\n";
  struct { const char *name; bool big, mark; int encoding; } cases[] = {
      {"le.txt", false, false, ZQFLC_UTF16LE},
      {"lebom.txt", false, true, ZQFLC_UTF16LE},
      {"be.txt", true, false, ZQFLC_UTF16BE},
      {"bebom.txt", true, true, ZQFLC_UTF16BE},
  };
  for (const auto &c : cases) {
    FILE *f = Open(c.name, wide(text, c.big, c.mark));
    int detail = 99;
    EXPECT_EQ(1, zqflc_check_file_type(ZOR_CHECK_ASCII, nullptr, f, &detail)) << c.name;
    EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_BRF, nullptr, f, &detail)) << c.name;
    EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_TXT, nullptr, f, &detail)) << c.name;
    EXPECT_EQ(1, zqflc_check_file_type(ZOR_CHECK_PIM, nullptr, f, &detail)) << c.name;
    EXPECT_EQ(c.encoding, detail) << c.name;
    std::fclose(f);
  }
  // Binary data with zero bytes on both sides stays binary.
  FILE *f = Open("bin.dat", std::string("\0\0\x01\0\0\0\x05\0\0\0\0\0", 12));
  EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_ASCII, nullptr, f, nullptr));
  std::fclose(f);
}

TEST_F(Detection, DeclaredCharacterSets) {
  struct { const char *text; int value; } cases[] = {
      {"<meta charset=\"UTF-8\">", 4},
      {"<meta charset = cp437>", 1},
      {"charset is ... charset=macintosh\"", 2},
      {"content=\"text/html; CHARSET=ibm437\"", 1},
      {"no declaration here", 0},
      {"charset=no-such-set>", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(c.value, get_charset(c.text)) << c.text;
}

TEST_F(Detection, WordPerfectHeaders) {
  auto header = [](int type, int major, int minor) {
    std::string h("\xFF" "WPC\x10\0\0\0\x01", 9);
    h += char(type);
    h += char(major);
    h += char(minor);
    return h + std::string(20, '\0');
  };
  File("51.wp", header(0x0A, 0, 1));
  File("02.wp", header(0x0A, 0, 2));
  File("6.wpd", header(0x0A, 2, 3));
  File("tmpl.wpt", header(0x2C, 3, 1));
  EXPECT_EQ(1, zqflc_check_wp_w(Path("51.wp").c_str()));
  EXPECT_EQ(0, zqflc_check_wp_w(Path("02.wp").c_str()));
  EXPECT_EQ(1, zqflc_check_wp_w(Path("6.wpd").c_str()));
  EXPECT_EQ(1, zqflc_check_wp_w(Path("tmpl.wpt").c_str()));
  EXPECT_EQ(0, zqflc_check_wp_w(Path("missing.wp").c_str()));

  zqtest::CfbBuilder office;
  office.Add("PerfectOffice_MAIN", 2, header(0x0A, 2, 1));
  File("office.wpd", office.Build());
  EXPECT_EQ(1, zqflc_check_wp_w(Path("office.wpd").c_str()));
}

TEST_F(Detection, CompoundDocuments) {
  zqtest::CfbBuilder hwp;
  hwp.Add("\x05HwpSummaryInformation", 2, std::string(64, 'x'));
  File("a.hwp", hwp.Build());
  zqtest::CfbBuilder xls;
  xls.Add("Workbook", 2, std::string(64, 'x'));
  File("a.xls", xls.Build());
  EXPECT_EQ(1, zqflc_check_hwp_w(Path("a.hwp").c_str()));
  EXPECT_EQ(0, zqflc_check_hwp_w(Path("a.xls").c_str()));
  EXPECT_EQ(1, zqflc_check_excel97_w(Path("a.xls").c_str()));
  EXPECT_EQ(0, zqflc_check_excel97_w(Path("a.hwp").c_str()));
  EXPECT_EQ(0, zqflc_check_word_w(Path("a.xls").c_str()));

  zqwrdtest::DocBuilder plain;
  plain.text = "Hello";
  zqwrdtest::DocBuilder locked = plain;
  locked.flags = 0x0100;
  File("plain.doc", plain.Build());
  File("locked.doc", locked.Build());
  EXPECT_EQ(1, zqflc_check_word_w(Path("plain.doc").c_str()));
  EXPECT_EQ(1, zqflc_check_word_w(Path("locked.doc").c_str()));
  EXPECT_EQ(0, zqflc_check_word_w(nullptr));
}

TEST_F(Detection, Packages) {
  zqimptest::WriteZip(tmp.file("a.odt"),
                      {{"mimetype", "application/vnd.oasis.opendocument.text"},
                       {"content.xml", "<?xml version=\"1.0\"?><OFFICE:DOCUMENT-CONTENT xmlns:office=\"x\"/>"}});
  zqimptest::WriteZip(tmp.file("b.odt"), {{"content.xml", "<office:document-contentx/>"}});
  // Writers break the line after the root's name as often as they leave a space.
  zqimptest::WriteZip(tmp.file("c.odt"), {{"content.xml", "<?xml version=\"1.0\"?>\n<office:document-content\n"
                                                          "  xmlns:office=\"x\"/>"}});
  zqimptest::WriteZip(tmp.file("d.ods"), {{"content.xml", "<office:document-content\txmlns:office=\"x\">"
                                                          "<office:body><office:spreadsheet/></office:body>"}});
  EXPECT_EQ(1, zqflc_check_opendocument_w(Path("c.odt").c_str()));
  EXPECT_EQ(1, zqflc_check_opendocument_w(Path("d.ods").c_str()));
  zqimptest::WriteZip(tmp.file("a.docx"), {{"word/document.xml", "<w:document/>"}});
  zqimptest::WriteZip(tmp.file("a.xlsx"), {{"xl/workbook.xml", "<workbook/>"},
                                           {"xl/worksheets/sheet1.xml", "<worksheet/>"}});
  zqimptest::WriteZip(tmp.file("old.pages"), {{"index.xml", "<sl:document/>"}});
  zqimptest::WriteZip(tmp.file("new.pages"), {{"Index/Document.iwa", "\x01\x02"}});
  EXPECT_EQ(1, zqflc_check_opendocument_w(Path("a.odt").c_str()));
  EXPECT_EQ(0, zqflc_check_opendocument_w(Path("b.odt").c_str()));
  EXPECT_EQ(1, zqflc_check_openxml_w(Path("a.docx").c_str()));
  EXPECT_EQ(0, zqflc_check_openxml_w(Path("a.odt").c_str()));
  EXPECT_EQ(1, zqflc_check_excel2007_w(Path("a.xlsx").c_str()));
  int format = -1;
  EXPECT_EQ(1, zqflc_check_pages_w(Path("old.pages").c_str(), &format));
  EXPECT_EQ(0, format);
  EXPECT_EQ(1, zqflc_check_pages_w(Path("new.pages").c_str(), &format));
  EXPECT_EQ(1, format);
  EXPECT_EQ(0, zqflc_check_pages_w(Path("a.docx").c_str(), nullptr));
  File("not.zip", "PK but not a zip");
  EXPECT_EQ(0, zqflc_check_openxml_w(Path("not.zip").c_str()));
}

TEST_F(Detection, OrbitReaderFiles) {
  std::string obf = "Orbit Research" + std::string(21, ' ') + "\x1A" + "text";
  File("a.obf", obf);
  std::string wrongMark = obf;
  wrongMark[35] = ' ';
  File("b.obf", wrongMark);
  File("c.obf", obf.substr(0, 36));
  EXPECT_EQ(1, zqflc_check_orbit(Path("a.obf").c_str()));
  EXPECT_EQ(0, zqflc_check_orbit(Path("b.obf").c_str()));
  EXPECT_EQ(0, zqflc_check_orbit(Path("c.obf").c_str()));
}

// The document layer's hook: the detail is the code page of coded text and
// print image, the character set of markup, the Pages format.
TEST_F(Detection, CheckFileTypeHook) {
  FILE *f = Open("coded.txt", "$p caf\xE9s\r$l d\xE9" "cid\xE9s\r$t x\r");
  int detail = 99;
  EXPECT_EQ(1, zqflc_check_file_type(ZOR_CHECK_ASCII, nullptr, f, &detail));
  EXPECT_EQ(1, zqflc_check_file_type(ZOR_CHECK_TXT, nullptr, f, &detail));
  EXPECT_EQ(2, detail);
  EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_BRF, nullptr, f, &detail));
  std::fclose(f);
  f = Open("bin.dat", "\x01\x02\x03");
  EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_ASCII, nullptr, f, &detail));
  EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_PIM, nullptr, f, &detail));
  std::fclose(f);
  zqimptest::WriteZip(tmp.file("new.pages"), {{"Index/Document.iwa", "x"}});
  detail = 0;
  EXPECT_EQ(1, zqflc_check_file_type(ZOR_CHECK_PAGES, Path("new.pages").c_str(), nullptr, &detail));
  EXPECT_EQ(1, detail);
  EXPECT_EQ(0, zqflc_check_file_type(ZOR_CHECK_RTF, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, zqflc_check_file_type(-1, nullptr, nullptr, &detail));
}

}  // namespace
