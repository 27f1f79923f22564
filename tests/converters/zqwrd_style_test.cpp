// Word styles: the style map reader, the system names of styles, and the
// rules that drop, name, join and close paragraphs in an edit buffer.
#include "converters/zqwrd_style.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converters/zqwrd.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "tests/converters/zqwrd_builder.h"
#include "tests/support/zqtest.h"

namespace {

using namespace zqwrdtest;

// A map written into a scratch folder and loaded; the tables are freed after.
struct Map {
  // Declared before the constructor's work and destroyed after the destructor body, so the folder
  // exists while the map is read and goes only once the tables are freed.
  zqtest::TempDir dir;
  wchar_t error[64] = L"";
  int line = -1;
  int rc;
  // A failed load does not throw or assert. It leaves the code in rc, so each test has to check rc
  // before it looks anything up. The destructor frees the tables after a failed load too.
  Map(const std::string &text, int user_styles_allowed = 1) {
    std::string path = dir.file("test.mws");
    zqtest::WriteFile(path, text);
    // Widens byte by byte, which gives the right path only while the scratch path is plain ASCII.
    std::wstring wide(path.begin(), path.end());
    // The size goes in as bytes, not characters. The reader's tables are global to the process and
    // no handle comes back, so two Map objects must not be alive at the same time.
    rc = zqwrd_stylemap_initialize(wide.c_str(), error, sizeof error, &line, user_styles_allowed);
  }
  ~Map() { zqwrd_stylemap_finish(); }
  std::string Error() const { return std::string(error, error + wcslen(error)); }
};

// An STD of a paragraph (sgc 1) or character (sgc 2) style without modifiers.
std::string Std(int sti, int sgc, const std::string &name) {
  // The fixed part is 2 + 2 + 6 = 10 bytes, the value Output puts in std_base_size. The second
  // word holds the kind in its low 4 bits and the base style above them; 0xFFF means no base, so a
  // paragraph style gives 0xFFF1.
  std::string s = U16(sti) + U16(sgc | (0xFFF << 4)) + std::string(6, '\0');
  // The length counts characters, not bytes. Each character then takes two bytes, low byte first,
  // and a zero word that the length leaves out ends the name.
  s += U16(static_cast<uint32_t>(name.size()));
  for (char c : name) s += std::string(1, c) + '\0';
  s += U16(0);
  // A paragraph style has two modifier blocks, a character style one. The paragraph block is never
  // quite empty: its size of 2 covers the style index that leads it.
  if (sgc == 1) s += U16(2) + U16(0);
  s += U16(0);
  return s;
}

// Borrows the string's storage, so the pointer is good only while that string lives unchanged.
const uint8_t *U8(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

// A Word 97 record writing into an edit buffer over a temporary file.
struct Output {
  // The members initialise in the order they are declared, and each needs the ones before it: the
  // edit handle takes the file, and the buffer handle takes both the edit handle and the memory.
  // Moving one up would pass on an uninitialised value.
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::vector<unsigned char> buffer = std::vector<unsigned char>(4096);
  ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), 4096, 0, nullptr, 0, 0, 1024);
  zqwrd__s_document doc;
  Output() {
    zqwrd_document_create(&doc, nullptr);
    doc.n_fib = 193;
    doc.std_base_size = 10;
    doc.output = h;
  }
  ~Output() {
    // Taken down in reverse: the document goes first because it still points at the buffer, then
    // the buffer over the edit handle, then the handle over the file.
    zqwrd_document_destroy(&doc);
    ebwfin(h, 0);
    edccla(pf);
    fclose(file);
  }
  // The buffer with codes shown as <code>.
  std::string Text() {
    std::string s(static_cast<size_t>(ebwgel(h)), '\0');
    ebwget(h, 0, s.data(), s.size());
    // Each delimiter is swapped for one printable byte, so the string keeps the length of the
    // buffer and can be compared with text_length.
    for (char &c : s) c = c == '\x1C' ? '<' : c == '\x1F' ? '>' : c;
    return s;
  }
  // Writes a paragraph's text before the cursor, as the conversion does.
  void Write(zqwrd__s_paragraph *p, const std::string &text, int content) {
    // The length grows by what the insert reports. The content flags are only ever added, so one
    // write with 1 marks the whole paragraph as having real text, while symbols written with 0
    // leave it ornamental.
    p->text_length += zqwrd_insert_string(&doc, text.c_str(), 1);
    p->content |= content;
  }
  // A paragraph of a style, described as the conversion would.
  zqwrd__s_paragraph Paragraph(const std::string &std, long index) {
    zqwrd__s_paragraph p;
    zqwrd_style_description_initialize(&p, index);
    // The last argument 0 means a style without a mapping gets an empty name instead of its own.
    // The call also fills the rules in p from the map, so a Map has to be loaded first for its
    // entries to count.
    zqwrd_std_map_name(&doc, U8(std), static_cast<int>(std.size()), p.mapped_name, &p, 0);
    return p;
  }
};

// The codes seen here are 0 for success, 1 for text that ends too early, 2 for an unexpected word
// and 180 for an unknown built-in name when user styles are not allowed. On failure the line is
// that of the offending word, counted from 1. On success it is the number of line ends read: 0 for
// a one-line map without a newline, 2 for two ended lines.
TEST(WordStyleMap, ReaderResults) {
  struct Case {
    const char *name;
    std::string text;
    int allowed;
    int rc;
    const char *error;
    int line;
  } cases[] = {
      {"empty", "", 1, 0, "", 0},
      {"comments and other words", "# nothing\nSomething else\n", 1, 0, "", 2},
      {"unknown key then =", "BuiltIn \"Normal\" {\n  Colour = \"red\"\n}\n", 1, 2, "=", 2},
      {"ends inside a definition", "BuiltIn \"Normal\" { MappedName = \"para\"", 1, 1, "", 1},
      {"no brace", "BuiltIn \"Normal\" MappedName", 1, 2, "MappedName", 1},
      {"a number at the top", "\n\n12", 1, 2, "12", 3},
      {"name missing", "User {", 1, 2, "{", 1},
      {"no such built-in style, user styles not allowed", "BuiltIn \"Heading 10\" { }", 0, 180,
       "Heading 10", 1},
      {"no such built-in style, handled as a user style", "BuiltIn \"Heading 10\" { }", 1, 0, "", 0},
      {"a bad value", "AltText { Level = none }", 1, 2, "none", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Built and destroyed once per case, so no case sees entries from the one before.
    Map m(c.text, c.allowed);
    EXPECT_EQ(m.rc, c.rc);
    if (c.rc) {
      EXPECT_EQ(m.Error(), c.error);
    }
    EXPECT_EQ(m.line, c.line);
  }
  wchar_t error[16];
  int line = -1;
  // The limit is in bytes: 16 wide characters leave room for 15 and the terminator, which is where
  // the expected path stops. A limit counted in characters would let the reader write past the
  // array.
  EXPECT_EQ(zqwrd_stylemap_initialize(L"/nonexistent/maps/none.mws", error, sizeof error, &line, 1),
            ZQWRD_MAP_NOT_FOUND);
  EXPECT_EQ(std::wstring(error), L"/nonexistent/ma");  // cut to the buffer
  zqwrd_stylemap_finish();
}

TEST(WordStyleMap, EntriesAndDefaults) {
  // Built-in names match whatever their case: "heading 1" here fills the entry of "Heading 1",
  // style number 1. "true" and "TRUE" are equally good. An unknown word for Ignore does not stop
  // the load, unlike the bad Level in ReaderResults; it is stored as -1.
  Map m("BuiltIn \"heading 1\" { MappedName = \"h1\" Level = 2 AggregateForward = IfSameName\n"
        "  DisableInToc = true IgnoreCentering = TRUE Category = toc Ignore = Sometimes }\n"
        "User \"My_Style\" { MappedName = \"mine\" MappedNameInNote = \"note\" }\n"
        "AltText { MappedName = \"caption\" }\n");
  ASSERT_EQ(m.rc, 0);
  char name[32], note[32];
  zqwrd__s_paragraph d;
  zqwrd_style_description_initialize(&d, 0);
  ASSERT_EQ(zqwrd_builtin_style_find_characteristics(1, name, note, &d), 1);
  EXPECT_STREQ(name, "h1");
  EXPECT_EQ(d.core.level, 2);
  EXPECT_EQ(d.core.aggregate_forward, ZQWRD_AGGREGATE_IF_SAME_NAME);
  EXPECT_EQ(d.core.disable_in_toc, 1);
  EXPECT_EQ(d.core.ignore_centering, 1);
  EXPECT_EQ(d.core.category, 2);
  EXPECT_EQ(d.core.ignore, -1);  // a word not in the list
  // A built-in style the map does not define: everything 0, so never ignored.
  ASSERT_EQ(zqwrd_builtin_style_find_characteristics(2, name, note, &d), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(d.core.ignore, ZQWRD_IGNORE_NEVER);
  // Built-in numbers run from 0 to 299, so 300 is the first one refused.
  EXPECT_EQ(zqwrd_builtin_style_find_characteristics(300, name, note, &d), 0);
  // User names: a space and an underscore are one character; case counts.
  EXPECT_EQ(zqwrd_user_style_find_characteristics("My Style", name, note, &d), 1);
  EXPECT_STREQ(name, "mine");
  EXPECT_STREQ(note, "note");
  EXPECT_EQ(d.core.ignore, ZQWRD_IGNORE_IF_ORNAMENTAL);  // the defaults of a defined entry
  EXPECT_EQ(zqwrd_user_style_find_characteristics("my style", name, note, &d), 0);
  char alt[8];
  zqwrd_get_alt_style_name(alt, sizeof alt);
  EXPECT_STREQ(alt, "caption");

  // The iteration visits all 300 built-in entries, defined in the map or not, and tells user
  // entries apart by a negative number. The AltText entry is in neither count.
  int counts[2] = {0, 0};  // built-in entries, user entries
  zqwrd_stylemap_iterate(
      [](void *u, int sti, const char *, const zqwrd__s_mapped_style *) {
        // The lambda captures nothing; the counters reach it through the user pointer.
        static_cast<int *>(u)[sti >= 0 ? 0 : 1]++;
      },
      counts);
  EXPECT_EQ(counts[0], 300);
  EXPECT_EQ(counts[1], 1);
}

TEST(WordStyleMap, BuiltinNames) {
  struct Case {
    int sti;
    const char *name;
  } cases[] = {{0, "Normal"},           {9, "Heading 9"},        {19, "TOC 1"},
               {39, "Annontation Reference"}, {65, "Default Paragraph Font"},
               {91, "E-mail Signature"}, {92, "??msoStyle92??"}, {93, "??msoStyle93??"},
               {94, "Normal (Web)"},    {97, "HTML Site"},       {105, "Table Normal"},
               {106, "??msoStyle106??"}, {107, "No List"},       {142, "Table 3D effects 1"},
               {155, "Table Theme"},    {156, "??msoStyle156??"}, {157, "No Spacing"},
               {179, "List Paragraph"}, {181, "Intense Quote"},  {299, "??msoStyle299??"}};
  for (const Case &c : cases) EXPECT_STREQ(zqwrd_builtin_stylenames[c.sti], c.name) << c.sti;
}

TEST(WordStyleMap, TheShippedMapLoads) {
  wchar_t error[64] = L"";
  int line = 0;
  std::string path = zqtest::ResourcesDir() + "zor.mws";
  std::wstring wide(path.begin(), path.end());
  // User styles are not allowed here, so a built-in name in the shipped map that the table does
  // not know fails the load with 180 instead of quietly becoming a user style.
  ASSERT_EQ(zqwrd_stylemap_initialize(wide.c_str(), error, sizeof error, &line, 0), 0)
      << std::string(error, error + wcslen(error)) << " line " << line;
  char name[32], note[32];
  // The description may be null when only the names are wanted.
  zqwrd_builtin_style_find_characteristics(0, name, note, nullptr);
  EXPECT_STREQ(name, "para");
  zqwrd_builtin_style_find_characteristics(2, name, note, nullptr);
  EXPECT_STREQ(name, "h2");
  zqwrd_builtin_style_find_characteristics(29, name, note, nullptr);
  EXPECT_STREQ(note, "footnote");
  zqwrd_stylemap_finish();
}

// The result tells whether the style was recognised, not whether it got a name. Built-in numbers
// give 1 even with an empty name, and so does 400, which lies past the table. A user style missing
// from the map gives 0 though its own name may be filled in, with spaces turned into underscores.
TEST(WordStyleNames, MappedAndOwnNames) {
  Map m("BuiltIn \"Strong\" { MappedName = \"none\" }\n"
        "BuiltIn \"Emphasis\" { MappedName = \"em\" }\n"
        "User \"My_Style\" { MappedName = \"mine\" }\n");
  ASSERT_EQ(m.rc, 0);
  Output o;
  struct Case {
    std::string std;
    int own;
    const char *name;
    int result;
  } cases[] = {
      {Std(87, 2, "Strong"), 1, "", 1},                 // mapped to "none": no codes
      {Std(88, 2, "Emphasis"), 1, "em", 1},
      {Std(85, 2, "Hyperlink"), 1, "Hyperlink", 1},     // unmapped: its own name
      {Std(85, 2, "Hyperlink"), 0, "", 1},
      {Std(0xFFE, 2, "Big Red Text"), 1, "Big_Red_Text", 0},
      {Std(0xFFE, 1, "My Style"), 0, "mine", 1},
      {Std(0xFFE, 1, "Other Style"), 0, "", 0},
      {Std(400, 1, "Odd"), 1, "", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.std.substr(14));
    // Starts as "x" so that an empty result proves the function cleared the name rather than left
    // it alone.
    char name[32] = "x";
    zqwrd__s_paragraph d;
    zqwrd_style_description_initialize(&d, 0);
    EXPECT_EQ(zqwrd_std_map_name(&o.doc, U8(c.std), static_cast<int>(c.std.size()), name, &d, c.own),
              c.result);
    EXPECT_STREQ(name, c.name);
  }
  char name[32] = "x";
  EXPECT_EQ(zqwrd_std_map_name(&o.doc, nullptr, 0, name, nullptr, 1), 0);
  EXPECT_STREQ(name, "");
}

// The order the conversion follows for each paragraph: describe it, write its text, bridge it to
// the paragraph before, then close it. The name gives the es and ee codes around the text, and
// Level = 2 gives the hl2 right after the opening one.
TEST(WordStyleRules, HeadingWithLevel) {
  Map m("BuiltIn \"heading 1\" { MappedName = \"h1\" Level = 2 }");
  ASSERT_EQ(m.rc, 0);
  Output o;
  zqwrd__s_paragraph prev, cur = o.Paragraph(Std(1, 1, "Heading 1"), 0);
  zqwrd_style_description_initialize(&prev, 0);
  o.Write(&cur, "Title", 1);
  EXPECT_STREQ(cur.mapped_name, "h1");
  EXPECT_EQ(zqwrd_style_bridge(&o.doc, &cur, &prev), 0);
  zqwrd_style_close(&o.doc, &cur);
  EXPECT_EQ(o.Text(), "<es~h1.><hl2>Title<ee~h1.>");
  // The cursor ends up behind the closing code, so the next paragraph's text lands after it.
  EXPECT_EQ(ebwgl(o.h), ebwgel(o.h));
}

// With an empty map "Normal" has all rules 0, which means never ignored, so even the blank
// paragraph is kept and leaves its own hard return. It is also counted in blank_before of the
// third, which opens with sk1.
TEST(WordStyleRules, UnmappedParagraphEndsWithHardReturn) {
  Map m("");
  Output o;
  zqwrd__s_paragraph first = o.Paragraph(Std(0, 1, "Normal"), 0);
  o.Write(&first, "One", 1);
  zqwrd_style_close(&o.doc, &first);
  zqwrd__s_paragraph blank = o.Paragraph(Std(0, 1, "Normal"), 1);
  zqwrd_style_bridge(&o.doc, &blank, &first);
  zqwrd_style_close(&o.doc, &blank);
  zqwrd__s_paragraph third = o.Paragraph(Std(0, 1, "Normal"), 2);
  o.Write(&third, "Three", 1);
  zqwrd_style_bridge(&o.doc, &third, &blank);
  EXPECT_EQ(third.blank_before, 1);
  zqwrd_style_close(&o.doc, &third);
  EXPECT_EQ(o.Text(), "One<l><l><sk1>Three<l>");
}

TEST(WordStyleRules, JoiningByName) {
  Map m("BuiltIn \"List\" { MappedName = \"list\" AggregateForward = IfSameName "
        "AggregateBackward = IfSameName }\n"
        "BuiltIn \"List 2\" { MappedName = \"list\" AggregateForward = IfSameName "
        "AggregateBackward = Never }\n"
        "BuiltIn \"Title\" { MappedName = \"h1\" AggregateForward = Always AggregateBackward = Always }\n");
  ASSERT_EQ(m.rc, 0);
  Output o;
  zqwrd__s_paragraph a = o.Paragraph(Std(47, 1, "List"), 0);
  zqwrd__s_paragraph b = o.Paragraph(Std(47, 1, "List"), 1);
  zqwrd__s_paragraph c = o.Paragraph(Std(50, 1, "List 2"), 2);
  zqwrd__s_paragraph t = o.Paragraph(Std(62, 1, "Title"), 3);
  // Set by hand in place of writing text, since the join decision is made on the descriptions
  // alone and takes no document.
  a.text_length = b.text_length = c.text_length = t.text_length = 1;
  a.content = b.content = c.content = t.content = 1;
  // The earlier paragraph comes first here, the later one second; zqwrd_style_bridge takes them
  // the other way round. Both must agree: the forward rule of the first and the backward rule of
  // the second.
  EXPECT_EQ(zqwrd_style_aggregate(&a, &b), 1);
  EXPECT_EQ(zqwrd_style_aggregate(&a, &c), 0);  // backward Never
  // The same two styles the other way round do join: "List 2" allows it forward and "List"
  // backward, and both are named "list".
  EXPECT_EQ(zqwrd_style_aggregate(&c, &a), 1);
  EXPECT_EQ(zqwrd_style_aggregate(&a, &t), 0);  // names differ
  EXPECT_EQ(zqwrd_style_aggregate(&t, &a), 0);  // the list joins only its own name
  EXPECT_EQ(zqwrd_style_aggregate(&t, &t), 1);
  // Only this flag has changed since a and b joined above, so it alone accounts for the refusal.
  b.direct = ZQWRD_DIRECT_JC;  // direct formatting keeps paragraphs apart
  EXPECT_EQ(zqwrd_style_aggregate(&a, &b), 0);
  EXPECT_EQ(zqwrd_style_bridge(&o.doc, &b, &a), 0);
}

TEST(WordStyleRules, DroppingAndCentring) {
  Map m("BuiltIn \"Footer\" { Ignore = Always }\n"
        "BuiltIn \"Caption\" { IgnoreContents = IfOrnamental Ignore = Never }\n");
  ASSERT_EQ(m.rc, 0);
  Output o;
  zqwrd__s_paragraph start;
  zqwrd_style_description_initialize(&start, 0);
  start.text_length = 1;

  // Symbols only, default "IfOrnamental": dropped, text deleted.
  zqwrd__s_paragraph stars = o.Paragraph(Std(0xFFE, 1, "Stars"), 1);
  EXPECT_EQ(stars.core.ignore, ZQWRD_IGNORE_IF_ORNAMENTAL);
  o.Write(&stars, "* * *", 0);
  EXPECT_EQ(zqwrd_style_bridge(&o.doc, &stars, &start), 0);
  // State 1 marks a dropped paragraph. The bridge returns 0 here just as it does for a kept
  // paragraph that is not joined, so the result alone does not show a drop. The next bridge call
  // gets this description as its predecessor.
  EXPECT_EQ(stars.state, 1);
  zqwrd_style_close(&o.doc, &stars);
  EXPECT_EQ(o.Text(), "");

  // A centred unnamed paragraph after a dropped one becomes "h1".
  zqwrd__s_paragraph centred = o.Paragraph(Std(0xFFE, 1, "Plain"), 2);
  centred.pap.jc = 1;
  centred.direct = ZQWRD_DIRECT_JC;
  o.Write(&centred, "Chapter", 1);
  zqwrd_style_bridge(&o.doc, &centred, &stars);
  EXPECT_STREQ(centred.mapped_name, "h1");
  EXPECT_EQ(centred.state, 3);
  // The heading name takes the place of the centring, so the direct flag is cleared and no hds or
  // hde is written.
  EXPECT_EQ(centred.direct, 0);
  zqwrd_style_close(&o.doc, &centred);
  EXPECT_EQ(o.Text(), "<es~h1.>Chapter<ee~h1.>");

  // A centred paragraph that follows a named one keeps no style: "hds" ... "hde".
  zqwrd__s_paragraph named = o.Paragraph(Std(0xFFE, 1, "Plain"), 3);
  // Only the description of this paragraph matters as a predecessor. Nothing of it is written to
  // the buffer, so it does not show in the expected text.
  strcpy(named.mapped_name, "para");
  named.text_length = 1;
  zqwrd__s_paragraph middle = o.Paragraph(Std(0xFFE, 1, "Plain"), 4);
  middle.pap.jc = 1;
  middle.direct = ZQWRD_DIRECT_JC;
  o.Write(&middle, "Centre", 1);
  zqwrd_style_bridge(&o.doc, &middle, &named);
  EXPECT_STREQ(middle.mapped_name, "");
  zqwrd_style_close(&o.doc, &middle);
  EXPECT_EQ(o.Text(), "<es~h1.>Chapter<ee~h1.><hds>Centre<hde>");

  // "Always" drops whatever the text; "IgnoreContents" replaces the text.
  zqwrd__s_paragraph footer = o.Paragraph(Std(32, 1, "Footer"), 5);
  o.Write(&footer, "Page 1", 1);
  EXPECT_EQ(zqwrd_style_bridge(&o.doc, &footer, &middle), 0);
  zqwrd_style_close(&o.doc, &footer);
  zqwrd__s_paragraph caption = o.Paragraph(Std(34, 1, "Caption"), 6);
  o.Write(&caption, "--", 0);
  // Ignore = Never keeps the paragraph although its text is only symbols, while IgnoreContents
  // swaps the "--" for an idle code.
  zqwrd_style_bridge(&o.doc, &caption, &footer);
  zqwrd_style_close(&o.doc, &caption);
  EXPECT_EQ(o.Text(), "<es~h1.>Chapter<ee~h1.><hds>Centre<hde>"
            "<es~para.><idle~stripped_by_wrdpost.sbt><ee~para.>");  // after a dropped one: "para"
}

// The opening code goes in before it is known whether any text will follow. Closing the style
// right after it takes the code out again and its 7 bytes off text_length, back to the 2 of "a ".
// With text in between, the closing code is written and the name in the document cleared.
TEST(WordStyleRules, CharacterStyleThatCoversNothing) {
  Output o;
  zqwrd__s_paragraph p;
  zqwrd_style_description_initialize(&p, 0);
  o.Write(&p, "a ", 1);
  strcpy(o.doc.csty_name, "em");
  p.text_length += zqwrd_insert_code(&o.doc, "es~%s", "em");
  zqwrd_csty_close(&o.doc, &p);
  EXPECT_EQ(o.Text(), "a ");
  EXPECT_EQ(p.text_length, 2);
  strcpy(o.doc.csty_name, "em");
  p.text_length += zqwrd_insert_code(&o.doc, "es~%s", "em");
  o.Write(&p, "word", 1);
  zqwrd_csty_close(&o.doc, &p);
  EXPECT_EQ(o.Text(), "a <es~em>word<ee~em>");
  // The test adds only the opening code and the word, so the closing code has to be counted by
  // zqwrd_csty_close itself: 2 + 7 + 4 + 7 = 20.
  EXPECT_EQ(p.text_length, static_cast<long>(o.Text().size()));
  EXPECT_STREQ(o.doc.csty_name, "");
}

TEST(WordStyleRules, CodesAsText) {
  Output o;
  o.doc.codes_as_text = 1;
  // As text a code is "$", the code and a space, so "l" makes 3 bytes. A space also goes in front
  // when the text before does not end in one: after "word", but not between "$es~em " and the next
  // "$l ".
  EXPECT_EQ(zqwrd_insert_code(&o.doc, "l"), 3);
  zqwrd_insert_string(&o.doc, "word", 1);
  zqwrd_insert_code(&o.doc, "es~%s", "em");
  zqwrd_insert_code(&o.doc, "l");
  EXPECT_EQ(zqwrd_insert_code(&o.doc, ""), 0);
  EXPECT_EQ(zqwrd_insert_code(&o.doc, nullptr), 0);
  EXPECT_EQ(o.Text(), "$l word $es~em $l ");
  std::string longer(150, 'x');
  o.doc.codes_as_text = 0;
  // The count returned includes the two delimiters, so the cut code gives 101.
  EXPECT_EQ(zqwrd_insert_code(&o.doc, "%s", longer.c_str()), 2 + 99);  // the code is cut at 99
  EXPECT_EQ(zqwrd_insert_string(&o.doc, "ab", 0), 2);
  EXPECT_EQ(ebwmcn(o.h), 'a');  // the cursor stays before what it wrote
}

// The description of a paragraph: its style chain, the mapped name, then
// its own modifiers with their direct flags.
TEST(WordStyleDescription, FilledFromStyleChainAndPapx) {
  Map m("User \"Strong Para\" { MappedName = \"strong\" Level = 3 }");
  ASSERT_EQ(m.rc, 0);
  // Like Std, but with a base style and modifiers. The size of the paragraph block includes the 2
  // bytes of its style index. The zero that pads a block to an even offset is not counted: 3 bytes
  // of modifiers give a size of 5 and one pad byte.
  auto std_of = [](int sti, int base, const std::string &name, const std::string &papx,
                   const std::string &chpx) {
    std::string s = U16(sti) + U16(1 | (base << 4)) + std::string(6, '\0');
    s += U16(static_cast<uint32_t>(name.size()));
    for (char c : name) s += std::string(1, c) + '\0';
    s += U16(0);
    s += U16(static_cast<uint32_t>(papx.size() + 2)) + U16(0) + papx;
    if (s.size() % 2) s += '\0';
    s += U16(static_cast<uint32_t>(chpx.size())) + chpx;
    if (s.size() % 2) s += '\0';
    return s;
  };
  // The header gives the number of styles, 2, and the size of their fixed part, 10; both have to
  // match the two definitions that follow.
  std::string shi = U16(2) + U16(10) + std::string(14, '\0');
  std::string base = std_of(0, 0xFFF, "Normal", Bytes({0x03, 0x24, 0x02}), Bytes({0x35, 0x08, 0x01}));
  // Based on style 0, "Normal". The same paragraph modifier carries 2 in the base, 1 in this style
  // and 3 in the paragraph, so the jc of 3 below shows which was applied last.
  std::string own = std_of(0xFFE, 0, "Strong Para", Bytes({0x03, 0x24, 0x01}), Bytes({0x36, 0x08, 0x01}));
  DocBuilder b;
  b.text = "Text\r";
  const uint32_t f = kFcMin;
  b.char_pages = {CharPage({f, f + 5}, {""})};
  b.char_page_ranges = {{f, f + 5}};
  b.para_pages = {ParaPage({f, f + 5}, {{1, Bytes({0x03, 0x24, 0x03})}})};
  b.para_page_ranges = {{f, f + 5}};
  // Each part is preceded by its size, and a style's index is its place in the sequence: 0 for
  // base, 1 for own. The paragraph page refers to that 1.
  b.tables[ZQWRD_KEY_STSH] = U16(static_cast<uint32_t>(shi.size())) + shi +
                             U16(static_cast<uint32_t>(base.size())) + base +
                             U16(static_cast<uint32_t>(own.size())) + own;
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  // The style sheet has to be activated after the tables are opened and before a paragraph is
  // described, because the style chain is read from it.
  ASSERT_EQ(zqwrd_stsh_activate(&d.doc), 0);
  zqwrd__s_paragraph p;
  // 0xFFF asks for the paragraph's own style, and 7 is simply stored as the index.
  ASSERT_EQ(zqwrd_style_start_fc_sti(&d.doc, f, 0xFFF, &p, 7), 0);
  EXPECT_EQ(p.index, 7);
  EXPECT_EQ(p.pap.istd, 1);
  EXPECT_STREQ(p.mapped_name, "strong");
  EXPECT_EQ(p.core.level, 3);
  EXPECT_TRUE(p.chp.flags & ZQWRD_CHP_BOLD);    // from the base style
  EXPECT_TRUE(p.chp.flags & ZQWRD_CHP_ITALIC);  // from the style itself
  EXPECT_EQ(p.pap.jc, 3);                       // the paragraph's own modifier
  // Only the paragraph's own modifiers raise direct flags; the same modifier in the two styles
  // does not.
  EXPECT_EQ(p.direct, ZQWRD_DIRECT_JC);
  // Another style asked for: its chain alone; a paragraph not found: unchanged.
  ASSERT_EQ(zqwrd_style_start_fc_sti(&d.doc, f, 0, &p, 8), 0);
  EXPECT_EQ(p.pap.istd, 0);
  EXPECT_FALSE(p.chp.flags & ZQWRD_CHP_ITALIC);
  // Two bytes into the text is not where a paragraph starts, so the call returns 1 and the index
  // stays 8 rather than 9.
  EXPECT_EQ(zqwrd_style_start_fc_sti(&d.doc, f + 2, 0xFFF, &p, 9), 1);
  EXPECT_EQ(p.index, 8);
}

}  // namespace
