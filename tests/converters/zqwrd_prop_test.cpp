// Word properties: modifier lists, the style sheet, property lookups, row
// ends, sections and the document properties.
#include "converters/zqwrd_prop.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "converters/zqwrd.h"
#include "tests/converters/zqwrd_builder.h"

namespace {

using namespace zqwrdtest;

const uint8_t *U8(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }
int Len(const std::string &s) { return static_cast<int>(s.size()); }

// A record that knows only its version, for modifier lists without a file.
zqwrd__s_document Version(uint16_t nfib) {
  zqwrd__s_document doc;
  zqwrd_document_create(&doc, nullptr);
  doc.n_fib = nfib;
  return doc;
}

TEST(WordSprm, Word6MapAndOperandSizes) {
  struct Case {
    int word6, word97;
  } cases[] = {{0, 0},        {1, 0},        {2, 0x4600},   {5, 0x2403},   {11, 0x2409},
               {13, 0x3C00},  {52, 0xC632},  {53, 0},       {65, 0x0800},  {76, 0},
               {85, 0x0835},  {92, 0x083C},  {117, 0x0855}, {118, 0x0856}, {124, 0x6C05},
               {133, 0xD202}, {143, 0x300A}, {171, 0x5026}, {190, 0xD608}, {191, 0xD609},
               {200, 0x7627}, {201, 0},      {207, 0},      {208, 0},      {-1, 0},
               {1000, 0}};
  zqwrd__s_document doc = Version(104);
  for (const Case &c : cases) EXPECT_EQ(zqwrd_sprm_map_to_97(&doc, c.word6), c.word97) << c.word6;
  int mapped = 0;
  for (int i = 0; i < 208; i++) mapped += aWord97Sprm[i] != 0;
  EXPECT_EQ(mapped, 51 + 44 + 6 + 39 + 19);  // paragraph, character, picture, section, table

  struct Size {
    int sprm, bytes;
  } sizes[] = {{0x0835, 1}, {0x2416, 1}, {0x4A30, 2}, {0x6A03, 4}, {0x8840, 2},
               {0xA413, 2}, {0xC63E, 0}, {0xEA08, 3}};
  for (const Size &s : sizes) EXPECT_EQ(zqwrd_sprm_operand_size(s.sprm), s.bytes) << std::hex << s.sprm;
  zqwrd_document_destroy(&doc);
}

// Character lists, applied to a fresh record inside a plain or a bold paragraph.
TEST(WordSprm, CharacterLists) {
  struct Case {
    const char *name;
    uint16_t nfib;
    std::string grpprl;
    bool bold_paragraph;
    uint32_t set, clear;  // flags that must be set, and clear, afterwards
  } cases[] = {
      {"0x81 in a plain paragraph", 193, Bytes({0x35, 0x08, 0x81}), false, ZQWRD_CHP_BOLD, 0},
      {"0x81 in a bold paragraph", 193, Bytes({0x35, 0x08, 0x81}), true, 0, ZQWRD_CHP_BOLD},
      {"1 in a bold paragraph", 193, Bytes({0x35, 0x08, 0x01}), true, 0, ZQWRD_CHP_BOLD},
      {"1 in a plain paragraph", 193, Bytes({0x35, 0x08, 0x01}), false, ZQWRD_CHP_BOLD, 0},
      {"0", 193, Bytes({0x35, 0x08, 0x00}), true, 0, ZQWRD_CHP_BOLD},
      {"0x80", 193, Bytes({0x35, 0x08, 0x80}), true, 0, ZQWRD_CHP_BOLD},
      {"italic and capitals", 193, Bytes({0x36, 0x08, 1, 0x3B, 0x08, 1}), false,
       ZQWRD_CHP_ITALIC | ZQWRD_CHP_CAPS, ZQWRD_CHP_BOLD},
      {"deleted whatever the operand", 193, Bytes({0x00, 0x08, 0x00}), false, ZQWRD_CHP_DELETED, 0},
      {"special, object and OLE flags", 193,
       Bytes({0x55, 0x08, 1, 0x56, 0x08, 1, 0x0A, 0x08, 3}), false,
       ZQWRD_CHP_SPECIAL | ZQWRD_CHP_OBJECT | ZQWRD_CHP_OLE, 0},
      {"a zero sprm ends the list", 193, Bytes({0x00, 0x00, 0x35, 0x08, 1}), false, 0, ZQWRD_CHP_BOLD},
      {"Word 6: a sprm mapping to 0 cuts the list", 104, Bytes({85, 1, 76, 0, 86, 1}), false,
       ZQWRD_CHP_BOLD, ZQWRD_CHP_ITALIC},
      {"Word 6: both applied", 104, Bytes({85, 1, 86, 1}), false, ZQWRD_CHP_BOLD | ZQWRD_CHP_ITALIC, 0},
      {"an operand cut short reads as 0", 193, Bytes({0x35, 0x08}), false, 0, ZQWRD_CHP_BOLD},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zqwrd__s_document doc = Version(c.nfib);
    zqwrd__s_paragraph para = {};
    zqwrd_chp_initialize(&para.chp, 1);
    if (c.bold_paragraph) para.chp.flags |= ZQWRD_CHP_BOLD;
    zqwrd__s_chp chp;
    zqwrd_chp_initialize(&chp, 1);
    uint8_t direct = 0;
    zqwrd_chp_apply_grpprl(&doc, &para, &chp, Len(c.grpprl), U8(c.grpprl), &direct, 0);
    EXPECT_EQ(chp.flags & c.set, c.set);
    EXPECT_EQ(chp.flags & c.clear, 0u);
    EXPECT_TRUE(chp.flags & ZQWRD_CHP_DEFAULT);
    zqwrd_document_destroy(&doc);
  }
}

TEST(WordSprm, CharacterValues) {
  zqwrd__s_document doc = Version(193);
  zqwrd__s_chp chp;
  zqwrd_chp_initialize(&chp, 1);
  EXPECT_EQ(chp.lid, 0x400);
  EXPECT_EQ(chp.istd, 10);
  EXPECT_EQ(chp.picture, -1);
  EXPECT_EQ(chp.hps, 20);
  std::string g = Bytes({0x3D, 0x4A, 0x07, 0x00,               // font 7
                         0x3E, 0x2A, 0x13,                     // underline 3
                         0x48, 0x2A, 0x0A,                     // subscript 2
                         0x6D, 0x48, 0x07, 0x04,               // language 0x407
                         0x5F, 0x48, 0x01, 0x04,               // bidirectional language
                         0x5A, 0x08, 0xFF,                     // right to left
                         0x03, 0x6A, 0x10, 0x20, 0x00, 0x00,   // picture at 0x2010
                         0x50, 0x4A, 0x02, 0x00, 0x51, 0x4A, 0x03, 0x00});
  uint8_t direct = 0;
  zqwrd_chp_apply_grpprl(&doc, nullptr, &chp, Len(g), U8(g), &direct, 0);
  EXPECT_EQ(chp.font, 7);
  EXPECT_EQ((chp.position >> 3) & 0xF, 3);
  EXPECT_EQ(chp.position & 7, 2);
  EXPECT_EQ(chp.lid, 0x407);
  EXPECT_EQ(chp.lid_bi, 0x401);
  EXPECT_EQ(chp.bidi, -1);
  EXPECT_EQ(chp.picture, 0x2010);
  EXPECT_EQ(chp.font2, 2);
  EXPECT_EQ(chp.font3, 3);
  zqwrd_document_destroy(&doc);
}

TEST(WordSprm, ParagraphLists) {
  zqwrd__s_document doc = Version(193);
  struct Case {
    const char *name;
    std::string grpprl;
    uint8_t direct;
    uint8_t in_table, row_end, jc, nlvl, header;
  } cases[] = {
      {"in table", Bytes({0x16, 0x24, 0x01}), ZQWRD_DIRECT_TABLE, 1, 0, 0, 0, 0},
      {"row end by 0x2417", Bytes({0x17, 0x24, 0x01}), 0, 0, 1, 0, 0, 0},
      {"index 70 with operand 0", Bytes({0x46, 0x24, 0x00}), 0, 0, 1, 0, 0, 0},
      {"index 70 with a 16-bit operand", Bytes({0x46, 0x44, 0x00, 0x00}), 0, 0, 1, 0, 0, 0},
      {"justification", Bytes({0x03, 0x24, 0x01}), ZQWRD_DIRECT_JC, 0, 0, 1, 0, 0},
      {"Word 6 number level", Bytes({0x00, 0x3C, 0x0A}), 0, 0, 0, 0, 10, 0},
      {"header row", Bytes({0x04, 0x34, 0x01}), 0, 0, 0, 0, 0, 1},
      // The table definition counts its bytes in 16 bits; what follows it is read.
      {"after a table definition", Bytes({0x08, 0xD6, 0x05, 0x00, 2, 9, 9, 9, 0x17, 0x24, 0x01}), 0,
       0, 1, 0, 0, 0},
      {"one byte left is no modifier", Bytes({0x16}), 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zqwrd__s_pap pap;
    zqwrd__s_tap tap;
    zqwrd_pap_initialize(&pap, 1);
    zqwrd_tap_initialize(&tap);
    uint8_t direct = 0;
    EXPECT_EQ(zqwrd_pap_apply_grpprl(&doc, &pap, &tap, Len(c.grpprl), U8(c.grpprl), &direct), 0);
    EXPECT_EQ(direct, c.direct);
    EXPECT_EQ(pap.in_table, c.in_table);
    EXPECT_EQ(pap.row_end, c.row_end);
    EXPECT_EQ(pap.jc, c.jc);
    EXPECT_EQ(pap.nlvl_anm, c.nlvl);
    EXPECT_EQ(tap.header, c.header);
    if (c.in_table) {
      EXPECT_EQ(pap.tap, &tap);
    }
  }
  zqwrd_document_destroy(&doc);
}

TEST(WordSprm, AutonumberDescriptor) {
  for (uint16_t nfib : {193, 104}) {
    SCOPED_TRACE(nfib);
    zqwrd__s_document doc = Version(nfib);
    bool w97 = nfib > 192;
    std::string anld = Bytes({4, 1, 2, 0x05, 0, 0, 3, 0, 24, 0, 5, 0, 0x68, 0x01, 0x20, 0, 1, 0, 1, 0});
    for (char c : std::string("(a)")) anld += w97 ? std::string(1, c) + '\0' : std::string(1, c);
    anld.resize(w97 ? 84 : 52, '\0');
    std::string g = w97 ? Bytes({0x3E, 0xC6}) : Bytes({12});
    g += static_cast<char>(anld.size());
    g += anld;
    zqwrd__s_pap pap;
    zqwrd_pap_initialize(&pap, 1);
    uint8_t direct = 0;
    zqwrd_pap_apply_grpprl(&doc, &pap, nullptr, Len(g), U8(g), &direct);
    EXPECT_EQ(direct, ZQWRD_DIRECT_ANLD);
    EXPECT_EQ(pap.anld.nfc, 4);
    EXPECT_EQ(pap.anld.before, 1);
    EXPECT_EQ(pap.anld.after, 2);
    EXPECT_EQ(pap.anld.jc_flags, 5);
    EXPECT_EQ(pap.anld.font, 3);
    EXPECT_EQ(pap.anld.size, 24);
    EXPECT_EQ(pap.anld.start, 5);
    EXPECT_EQ(pap.anld.indent, 0x168);
    EXPECT_EQ(pap.anld.space, 0x20);
    EXPECT_EQ(pap.anld.options[0], 1);
    EXPECT_EQ(pap.anld.text[0], '(');
    EXPECT_EQ(pap.anld.text[2], ')');
    zqwrd_document_destroy(&doc);
  }
}

TEST(WordSprm, SectionLists) {
  zqwrd__s_document doc = Version(193);
  zqwrd__s_sep sep;
  zqwrd_sep_initialize(&sep);
  EXPECT_EQ(sep.bkc, 2);
  EXPECT_EQ(sep.pgn_start, 1);
  EXPECT_EQ(sep.page_width, 12240);
  std::string g = Bytes({0x09, 0x30, 0x00, 0x0E, 0x30, 0x02, 0x11, 0x30, 0x01, 0x1C, 0x50, 0x05, 0x00});
  zqwrd_sep_apply_grpprl(&doc, &sep, Len(g), U8(g));
  EXPECT_EQ(sep.bkc, 0);
  EXPECT_EQ(sep.nfc_pgn, 2);
  EXPECT_EQ(sep.pgn_restart, 1);
  EXPECT_EQ(sep.pgn_start, 5);

  std::string olst(212, '\0');
  olst[16 * 2] = 3;       // level 3's number format
  olst[16 * 2 + 10] = 7;  // its start
  olst[144] = 1;
  olst[148] = '.';
  std::string o = Bytes({0x02, 0xD2}) + std::string(1, static_cast<char>(212)) + olst;
  zqwrd_sep_apply_grpprl(&doc, &sep, Len(o), U8(o));
  EXPECT_EQ(sep.olst[2].nfc, 3);
  EXPECT_EQ(sep.olst[2].start, 7);
  EXPECT_EQ(sep.olst_restart, 1);
  EXPECT_EQ(sep.olst_text[0], '.');
  zqwrd_document_destroy(&doc);
}

// ---- On built files: style sheet, lookups, row ends, sections, DOP ----

// An STD of a paragraph (sgc 1) or character (sgc 2) style with its UPXs.
std::string Std(int sti, int sgc, const std::string &name, const std::string &para_grpprl,
                const std::string &char_grpprl) {
  std::string s = U16(sti) + U16(sgc | (0xFFF << 4)) + U16(0) + U16(0) + U16(0);  // 10 bytes
  s += U16(static_cast<uint32_t>(name.size()));
  for (char c : name) s += std::string(1, c) + '\0';
  s += U16(0);
  if (sgc == 1) {
    s += U16(static_cast<uint32_t>(para_grpprl.size() + 2)) + U16(0) + para_grpprl;
    if (s.size() % 2) s += '\0';
  }
  s += U16(static_cast<uint32_t>(char_grpprl.size())) + char_grpprl;
  if (s.size() % 2) s += '\0';
  return s;
}

std::string Stsh(const std::vector<std::string> &stds) {
  std::string shi = U16(static_cast<uint32_t>(stds.size())) + U16(10) + std::string(14, '\0');
  std::string s = U16(static_cast<uint32_t>(shi.size())) + shi;
  for (const std::string &d : stds) s += U16(static_cast<uint32_t>(d.size())) + d;
  return s;
}

// "a" and "b" in cells, the row's end mark (a header row), then a paragraph.
DocBuilder TableDoc() {
  DocBuilder b;
  b.text = "a\x07" "b\x07" "\x07" "Bold\r";
  const uint32_t f = kFcMin;
  b.char_pages = {CharPage({f, f + 5, f + 9, f + 10}, {"", Bytes({0x35, 0x08, 0x01}), ""})};
  b.char_page_ranges = {{f, f + 10}};
  std::string in_table = Bytes({0x16, 0x24, 0x01});
  b.para_pages = {ParaPage({f, f + 2, f + 4, f + 5, f + 10},
                           {{0, in_table}, {0, in_table},
                            {0, in_table + Bytes({0x17, 0x24, 0x01, 0x04, 0x34, 0x01})},
                            {1, Bytes({0x03, 0x24, 0x03})}})};
  b.para_page_ranges = {{f, f + 10}};
  b.tables[ZQWRD_KEY_STSH] = Stsh({Std(0, 1, "Normal", "", ""),
                                   Std(0xFFE, 1, "Strong Para", Bytes({0x03, 0x24, 0x01}),
                                       Bytes({0x35, 0x08, 0x01})),
                                   Std(0xFFE, 2, "Loop", "", Bytes({0x30, 0x4A, 0x02, 0x00, 0x36, 0x08, 0x01}))});
  return b;
}

TEST(WordLookups, ParagraphAndRunProperties) {
  Doc d(TableDoc().Build());
  ASSERT_EQ(d.OpenAll(), 0);
  ASSERT_EQ(zqwrd_stsh_activate(&d.doc), 0);
  EXPECT_EQ(d.doc.cstd, 3);
  struct Case {
    uint32_t fc;
    int found;
    uint16_t istd;
    uint8_t in_table, row_end, jc, header;
  } cases[] = {
      {kFcMin, 0, 0, 1, 0, 0, 0},     {kFcMin + 1, 1, 0, 0, 0, 0, 0},  // not a paragraph start
      {kFcMin + 2, 0, 0, 1, 0, 0, 0}, {kFcMin + 4, 0, 0, 1, 1, 0, 1},
      {kFcMin + 5, 0, 1, 0, 0, 3, 0}, {kFcMin + 10, 1, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fc - kFcMin);
    zqwrd__s_pap pap;
    zqwrd__s_tap tap;
    zqwrd_pap_initialize(&pap, 1);
    zqwrd_tap_initialize(&tap);
    uint8_t direct = 0;
    ASSERT_EQ(zqwrd_papx_find(&d.doc, c.fc, &pap, &tap, &direct, nullptr), c.found);
    if (c.found) continue;
    EXPECT_EQ(pap.istd, c.istd);
    EXPECT_EQ(pap.in_table, c.in_table);
    EXPECT_EQ(pap.row_end, c.row_end);
    EXPECT_EQ(pap.jc, c.jc);
    EXPECT_EQ(tap.header, c.header);
  }
  uint32_t page = 0, limit = 0;
  EXPECT_EQ(zqwrd_get_papx_fkp_pn(&d.doc, kFcMin + 3, &page, &limit), 0);
  EXPECT_EQ(page, TableDoc().FirstPage() + 1);
  EXPECT_EQ(limit, kFcMin + 10);
  EXPECT_EQ(zqwrd_get_chpx_fkp_pn(&d.doc, kFcMin - 1, &page, &limit), 1);

  // The bold run, and the style's own modifiers applied over it.
  zqwrd__s_chp chp;
  zqwrd_chp_initialize(&chp, 1);
  uint8_t direct = 0;
  EXPECT_EQ(zqwrd_chpx_sprms_find_chp(&d.doc, nullptr, kFcMin + 5, &chp, &direct), 0);
  EXPECT_TRUE(chp.flags & ZQWRD_CHP_BOLD);
  int size = 0;
  const uint8_t *strong = zqwrd_stsh_find_std(&d.doc, 1, &size);
  ASSERT_NE(strong, nullptr);
  zqwrd__s_paragraph para = {};
  zqwrd_pap_initialize(&para.pap, 1);
  zqwrd_chp_initialize(&para.chp, 1);
  zqwrd_stsh_grpprl_apply_pap(&d.doc, strong, size, &para.pap, &direct);
  zqwrd_stsh_grpprl_apply_chp(&d.doc, strong, size, &para.chp, &direct, 0);
  EXPECT_EQ(para.pap.jc, 1);
  EXPECT_TRUE(para.chp.flags & ZQWRD_CHP_BOLD);
  // In a bold paragraph the run's toggle 1 turns bold off.
  zqwrd_chp_initialize(&chp, 1);
  zqwrd_chpx_sprms_find_chp(&d.doc, &para, kFcMin + 5, &chp, &direct);
  EXPECT_FALSE(chp.flags & ZQWRD_CHP_BOLD);
  char name[32];
  EXPECT_EQ(zqwrd_stsh_std_name(&d.doc, strong, size, name, sizeof name), 11);
  EXPECT_STREQ(name, "Strong Para");

  // A character style naming itself applies its modifiers a bounded number of times.
  zqwrd_chp_initialize(&chp, 1);
  std::string use_loop = Bytes({0x30, 0x4A, 0x02, 0x00});
  zqwrd_chp_apply_grpprl(&d.doc, nullptr, &chp, Len(use_loop), U8(use_loop), &direct, 0);
  EXPECT_EQ(chp.istd, 2);
  EXPECT_TRUE(chp.flags & ZQWRD_CHP_ITALIC);
  EXPECT_EQ(zqwrd_stsh_find_std(&d.doc, 3, &size), nullptr);
  EXPECT_EQ(zqwrd_stsh_find_std(&d.doc, -1, &size), nullptr);
}

TEST(WordLookups, RowEnds) {
  Doc d(TableDoc().Build());
  ASSERT_EQ(d.OpenAll(), 0);
  // Cursor after n characters; is a row end there within steps?
  struct Case {
    int read;
    long steps;
    int answer, header;
  } cases[] = {
      {1, 0, 0, -1},           // 'a'
      {5, 0, 1, 1},            // the row's end mark itself
      {4, 1, 1, 1},            // the next one is
      {1, 1, 0, -1},           // the next one is a cell mark, not a row end
      {1, 0x7FFFFFFF, 1, 1},   // before the paragraph end
      {6, 0x7FFFFFFF, 0, -1},  // after the table
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.read);
    zqwrd__s_reader cursor;
    ASSERT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 0, 100), 0);
    for (int i = 0; i < c.read;) {
      int r = zqwrd_read(&d.doc, &cursor);
      ASSERT_GE(r, 0);
      if (r != ZQWRD_READ_RUN) i++;
    }
    zqwrd__s_reader saved = cursor;
    int header = -1;
    EXPECT_EQ(zqwrd_tap_is_row_end(&d.doc, &cursor, c.steps, &header), c.answer);
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(memcmp(&saved, &cursor, sizeof cursor), 0);
    // The stream stands after the cursor's character.
    EXPECT_EQ(zqwrd_fc_tell(&d.doc), cursor.fc + 1);
  }
}

TEST(WordLookups, Word6ParagraphsByRange) {
  DocBuilder b;
  b.ident = 0xA5DC;
  b.nfib = 101;
  b.text = "one\rtwo\r";
  const uint32_t f = kFcMin;
  b.char_pages = {CharPage({f, f + 8}, {""})};
  b.char_page_ranges = {{f, f + 8}};
  b.para_pages = {ParaPage({f, f + 4, f + 8}, {{3, ""}, {5, Bytes({5, 2})}}, false)};
  b.para_page_ranges = {{f, f + 8}};
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  EXPECT_EQ(d.Walk(0, 100), "one\ntwo\n");
  zqwrd__s_pap pap;
  zqwrd_pap_initialize(&pap, 1);
  uint8_t direct = 0;
  uint16_t istd = 0;
  EXPECT_EQ(zqwrd_papx_find(&d.doc, f + 6, &pap, nullptr, &direct, &istd), 0);  // inside "two"
  EXPECT_EQ(istd, 5);
  EXPECT_EQ(pap.jc, 2);  // Word 6 sprm 5 is the justification
}

TEST(WordSections, DescriptorsAndSepx) {
  DocBuilder b = TableDoc();
  // Two sections: at CP 0 without SEPX, at CP 5 with one restarting at 4.

  std::string sepx = U16(10) + Bytes({0x09, 0x30, 0x00, 0x11, 0x30, 0x01, 0x1C, 0x50, 0x04, 0x00});
  b.main_tail = sepx;
  uint32_t sepx_fc = b.MainTailFc();
  std::string sed0 = U16(0) + U32(0xFFFFFFFF) + U16(0) + U32(0);
  std::string sed1 = U16(0) + U32(sepx_fc) + U16(0) + U32(0);
  b.tables[ZQWRD_KEY_SED] = Plex({0, 5, 10}, {sed0, sed1});
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  ASSERT_EQ(zqwrd_read_sed_info(&d.doc), 0);
  EXPECT_EQ(zqwrd_cp_starts_section(&d.doc, 0), 1);
  EXPECT_EQ(zqwrd_cp_starts_section(&d.doc, 3), 0);
  EXPECT_EQ(zqwrd_cp_starts_section(&d.doc, 5), 1);

  d.doc.sep.bkc = 9;
  ASSERT_EQ(zqwrd_sep_process(&d.doc, 0), 0);
  EXPECT_EQ(d.doc.sep.bkc, 2);
  EXPECT_EQ(d.doc.sep.pgn_start, 1);
  EXPECT_EQ(d.doc.page_counter, 1);
  ASSERT_EQ(zqwrd_sep_process(&d.doc, 5), 0);
  EXPECT_EQ(d.doc.sep.bkc, 0);
  EXPECT_EQ(d.doc.sep.pgn_start, 4);
  EXPECT_EQ(d.doc.page_counter, 4);
  EXPECT_EQ(d.doc.page_counter_cp, 5);
  // The walk's stream position is not moved by reading the SEPX.
  EXPECT_EQ(d.Walk(0, 3), "a\x07" "b");
}

TEST(WordSections, SepxOutsideTheStream) {
  DocBuilder b = TableDoc();
  b.tables[ZQWRD_KEY_SED] = Plex({0, 10}, {U16(0) + U32(0x7FFFFFF0) + U16(0) + U32(0)});
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  ASSERT_EQ(zqwrd_read_sed_info(&d.doc), 0);
  EXPECT_EQ(zqwrd_sep_process(&d.doc, 0), ZQWRD_E_SHORT);
  EXPECT_EQ(d.doc.sep.bkc, 2);
}

TEST(WordDop, NoteFormats) {
  struct Case {
    size_t size;
    uint8_t footnote, endnote;
  } cases[] = {{0, 0, 0}, {499, 0, 0}, {500, 2, 4}, {600, 2, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    DocBuilder b = TableDoc();
    if (c.size) {
      std::string dop(c.size, '\0');
      dop[492] = 2;
      if (c.size > 494) dop[494] = 4;
      b.tables[ZQWRD_KEY_DOP] = dop;
    }
    Doc d(b.Build());
    ASSERT_EQ(d.OpenAll(), 0);
    EXPECT_EQ(zqwrd_dop_activate(&d.doc), 0);
    EXPECT_EQ(d.doc.footnote_nfc, c.footnote);
    EXPECT_EQ(d.doc.endnote_nfc, c.endnote);
    EXPECT_EQ(zqwrd_dop_deactivate(), 0);
  }
}

TEST(WordStyles, DamagedStyleSheets) {
  struct Case {
    const char *name;
    std::string stsh;
    int code;
    bool std1;  // style 1 is found
  } cases[] = {
      {"header longer than the block", U16(40) + U16(2), ZQWRD_E_SHORT, false},
      {"too small for its header", U16(0), ZQWRD_E_SHORT, false},
      {"more styles than entries", U16(4) + U16(50) + U16(10) + U16(4) + std::string(10, '\0'), 0, false},
      {"entry longer than the block", U16(4) + U16(2) + U16(10) + U16(0) + U16(900), 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder b = TableDoc();
    b.tables[ZQWRD_KEY_STSH] = c.stsh;
    Doc d(b.Build());
    ASSERT_EQ(d.OpenAll(), 0);
    EXPECT_EQ(zqwrd_stsh_activate(&d.doc), c.code);
    int size;
    EXPECT_EQ(zqwrd_stsh_find_std(&d.doc, 1, &size) != nullptr, c.std1);
  }
  // A name running past its STD gives no name and applies nothing.
  zqwrd__s_document doc = Version(193);
  doc.std_base_size = 10;
  std::string bad = U16(0) + U16(1) + std::string(6, '\0') + U16(200) + "ab";
  char name[8];
  EXPECT_EQ(zqwrd_stsh_std_name(&doc, U8(bad), Len(bad), name, sizeof name), -1);
  zqwrd__s_pap pap;
  zqwrd_pap_initialize(&pap, 1);
  zqwrd_stsh_grpprl_apply_pap(&doc, U8(bad), Len(bad), &pap, nullptr);
  EXPECT_EQ(pap.jc, 0);
  zqwrd_document_destroy(&doc);
}

TEST(WordTabs, AddDeleteInOrder) {
  zqwrd__s_pap pap;
  zqwrd_pap_initialize(&pap, 1);
  for (int16_t p : {720, 360, 1440, 720}) zqwrd_pap_tab_add(&pap, p);
  ASSERT_EQ(pap.tab_count, 3);
  EXPECT_EQ(pap.tab_pos[0], 360);
  EXPECT_EQ(pap.tab_pos[2], 1440);
  zqwrd_pap_tab_del(&pap, 700, 25);
  ASSERT_EQ(pap.tab_count, 2);
  EXPECT_EQ(pap.tab_pos[1], 1440);
  for (int i = 0; i < 100; i++) zqwrd_pap_tab_add(&pap, static_cast<int16_t>(2000 + i));
  EXPECT_EQ(pap.tab_count, 64);
  EXPECT_EQ(zqwrd_dttm(0x1234, 0x5678), 0x56781234u);
}

}  // namespace
