// Styles in the text, the style at the caret, paragraph breaks, hierarchy
// levels and Change Case, on documents whose styles come from a template;
// the prompts' keys and the reading of character values.
#include "docdata/zorStyles.h"

#include <gtest/gtest.h>

#include <string>

#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqslistr.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorKeystroke.h"
#include "documents/zorStylePrompts.h"
#include "docdata/zorStyleLinear.h"
#include "docdata/zorTranslateStyles.h"
#include "docdata/zorUndo.h"
#include "docdata/zorToc.h"
#include "tests/documents/edit_fixture.h"
#include "tests/documents/style_fixture.h"

namespace {

using edittest::Caret;
using edittest::Coded;
using edittest::Owned;
using edittest::Select;
using edittest::SetCaret;
using edittest::Shown;
using edittest::TextOf;
using styletest::BeepCounter;
using styletest::NewStyledDocument;

int64_t Len(const char *shown) { return static_cast<int64_t>(std::string(shown).size()); }

// ---- Applying styles ----

struct StyleCase {
  const char *name;
  const char *text;
  int64_t anchor, caret;  // anchor -1: no selection
  const char *style;
  const char *want;
  int64_t wantCaret;
};

TEST(Styles, ApplyingAStyle) {
  const StyleCase cases[] = {
      {"a linear style covers the whole line", "one two three", 4, 7, "h1.", "[es~h1.]one two three[ee~h1.]",
       7 + 8},
      {"without a selection too, the caret keeps its place", "one two", -1, 5, "h1.", "[es~h1.]one two[ee~h1.]",
       5 + 8},
      {"from the line's start the caret goes past the start code", "one", -1, 0, "h1.", "[es~h1.]one[ee~h1.]", 8},
      {"two paragraphs become one", "one[p]two", 1, 7, "h1.", "[es~h1.]one[<]two[ee~h1.]", 7 + 8},
      {"inside another linear style it closes and reopens it", "[es~para.]one[<]two[<]three[ee~para.]", 16, 19,
       "h1.", "[es~para.]one[<][ee~para.][es~h1.]two[ee~h1.][es~para.]three[ee~para.]", 37},
      {"the whole paragraph of another style changes its style", "[es~para.]one[ee~para.]", 10, 13, "h1.",
       "[es~h1.]one[ee~h1.]", 11},
      {"line breaks before the end go", "one[<]", 0, 3, "h2.", "[es~h2.]one[ee~h2.]", 11},
      {"a character style wraps exactly the selection", "one two three", 4, 7, "bold",
       "one [es~bold]two[ee~bold] three", 4 + 9 + 3 + 9},
      {"a character style at the caret opens there", "ab", -1, 1, "bold", "a[es~bold][ee~bold]b", 10},
  };
  for (const StyleCase &c : cases) {
    SCOPED_TRACE(c.name);
    Owned d(NewStyledDocument(c.text));
    if (c.anchor >= 0) Select(d, c.anchor, c.caret);
    else SetCaret(d, c.caret);
    EXPECT_TRUE(zorInsertStyleByName(d, c.style));
    EXPECT_EQ(TextOf(d), c.want);
    EXPECT_EQ(Caret(d), c.wantCaret);
    EXPECT_FALSE(d->m_SelectionActive);
  }
}

TEST(Styles, ByIndexAndRefusedChanges) {
  Owned d(NewStyledDocument("one"));
  // The names are kept in order: bold, h1., h2., para.
  EXPECT_TRUE(zorInsertStyle(d, 1));
  EXPECT_EQ(TextOf(d), "[es~h1.]one[ee~h1.]");
  EXPECT_FALSE(zorInsertStyle(d, 9));
  Owned p(NewStyledDocument("one"));
  gDisallowEdits = 1;
  EXPECT_FALSE(zorInsertStyleByName(p, "h1."));
  gDisallowEdits = 0;
  EXPECT_EQ(TextOf(p), "one");
  EXPECT_EQ(p->m_UndoHead, nullptr);
}

TEST(Styles, OneUndoTakesAStyleAway) {
  Owned d(NewStyledDocument("one[p]two"));
  Select(d, 1, 7);
  zorUndoChainStart(d, 0, "Style");
  zorInsertStyleByName(d, "h1.");
  zorUndoChainEnd(d);
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "one[p]two");
}

TEST(Styles, CodesAndPrefixes) {
  Owned d(NewStyledDocument("[es~h1.]a[ee~h1.][ES~h1.][tx]"));
  EXPECT_EQ(zorCodeIsStyle(d, 0), STYLE_PREFIX_START);
  EXPECT_EQ(zorCodeIsStyle(d, 9), STYLE_PREFIX_END);
  EXPECT_EQ(zorCodeIsStyle(d, 17), 0) << "the prefix is compared with case";
  EXPECT_EQ(zorCodeIsStyle(d, 25), 0);
  EXPECT_EQ(zorCodeIsStyle(d, 1), 0) << "not on a code";
  char name[ZOR_STYLE_TEXT_SIZE];
  ebwmca(d->m_EditBuffer, 9);
  zorGetStyleNameNoPrefix(d, name);
  EXPECT_STREQ(name, "h1.");
  EXPECT_TRUE(zorCodeIsLinearStyle(d, name));
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 9) << "the position stays";
  zorGetStyleString(name, "h2.", STYLE_PREFIX_END);
  EXPECT_STREQ(name, "ee~h2.");
}

TEST(Styles, InsideALinearStyleLooksAtTheNearestOne) {
  const struct {
    const char *text;
    long offset;
    int backwards;
    bool inside;
    const char *name;
  } cases[] = {
      {"[es~h1.]abc[ee~h1.]", 9, 1, true, "h1."},
      {"[es~h1.]abc[ee~h1.]", 9, 0, true, "h1."},
      {"[es~h1.]abc[ee~h1.]x", 19, 1, false, "h1."},
      {"[es~h1.][es~bold]abc", 20, 1, true, "h1."},
      {"abc", 0, 1, false, ""},
      {"abc", 3, 0, false, ""},
  };
  for (const auto &c : cases) {
    Owned d(NewStyledDocument(c.text));
    char name[ZOR_STYLE_TEXT_SIZE] = "";
    EXPECT_EQ(zorInLinearStyle(d, c.offset, c.backwards, name), c.inside) << c.text << " " << c.offset;
    EXPECT_STREQ(name, c.name) << c.text;
  }
}

TEST(Styles, JoinLinesLeavesSingleBlanks) {
  const struct {
    const char *text;
    int64_t anchor, caret;
    const char *want;
  } cases[] = {
      {"one[<]two[<]three", 0, 17, "one two three"},
      {"one [<]two[<] three", 0, 19, "one two three"},
      {"[es~h1.]one[<]two[<]three[ee~h1.]", 8, 25, "[es~h1.]one two three[ee~h1.]"},
      {"[es~h1.]one[ee~h1.][es~h1.]two[ee~h1.]", 8, 30, "[es~h1.]one two[ee~h1.]"},
  };
  for (const auto &c : cases) {
    Owned d(NewStyledDocument(c.text));
    Select(d, c.anchor, c.caret);
    zorJoinLines(d);
    EXPECT_EQ(TextOf(d), c.want) << c.text;
  }
}

TEST(Styles, JoinStylesMakesOneParagraphOrNothing) {
  Owned d(NewStyledDocument("[es~h1.]one[ee~h1.][es~h1.]two[ee~h1.]"));
  Select(d, 9, 30);
  zorJoinStyles(d);
  EXPECT_EQ(TextOf(d), "[es~h1.]one[<]two[ee~h1.]");
  Owned plain(NewStyledDocument("one[p]two"));
  Select(plain, 1, 7);
  zorJoinStyles(plain);
  EXPECT_EQ(TextOf(plain), "one[p]two") << "no style at the anchor or the caret";
}

// ---- Lookups ----

TEST(StyleLookup, CountsBothCodesOfTheStyleFound) {
  Owned d(NewStyledDocument("x"));
  auto count = [&](int i) {
    int64_t n = 0;
    zq_xvtr_slist_get(d->m_StyleCodes, zq_slistr_elt_find_index(d->m_StyleCodes, i), &n);
    return n;
  };
  // h1. is the second style of the template: its codes are elements 2 and 3.
  char *found = nullptr;
  zqc_style s = lookup_style_name(reinterpret_cast<const char *>(d.d), "H1.", 0, &found);
  EXPECT_STREQ(found, "h1.");
  EXPECT_EQ(Shown(s.start), "[hds]");
  EXPECT_EQ(count(2), 1);
  EXPECT_EQ(count(3), 1);
  EXPECT_EQ(count(0), 0);
  lookup_style_name(reinterpret_cast<const char *>(d.d), "h1.", 1, nullptr);
  EXPECT_EQ(count(3), 2);
  zorClearStyleLookupCounts(d);
  EXPECT_EQ(count(2), 0);
  EXPECT_EQ(count(3), 0);
}

TEST(StyleLookup, TheContentsMarkerRecordsWhereItWasPassed) {
  Owned d(NewStyledDocument("0123456789[es~TOC:marker.]contents[ee~TOC:marker.]"));
  toc_marker_clear();
  char *found = nullptr;
  ebwmca(d->m_EditBuffer, 25);
  zqc_style s = lookup_style_name(reinterpret_cast<const char *>(d.d), "TOC:marker.", 0, &found);
  EXPECT_STREQ(found, "contents.");
  EXPECT_EQ(s.name, nullptr);
  EXPECT_EQ(s.selected, nullptr);
  ebwmca(d->m_EditBuffer, 49);
  lookup_style_name(reinterpret_cast<const char *>(d.d), "TOC:marker.", 1, &found);
  long start = 0, end = 0;
  toc_marker_get(&start, &end);
  EXPECT_EQ(start, 10) << "the start marker's 28";
  EXPECT_EQ(end, 50) << "just after the end marker";
  lookup_style_name(reinterpret_cast<const char *>(d.d), "nothing.", 0, &found);
  EXPECT_EQ(found, nullptr);
}

TEST(StyleLookup, TheStyleAtTheCaretAndItsLevel) {
  const std::string none = std::string(zorResGetString(CURSOR_INFO_STYLE_NONE).mb_str());
  const struct {
    const char *text;
    int64_t caret;
    const char *style;  // null: none
    int level;
  } cases[] = {
      {"[es~h1.]title[ee~h1.]rest", 25, nullptr, 0},
      {"[es~h1.]a[ee~h2.]b", 18, "h1.", 1},
      {"[es~h1.]a[ee~bold]b", 19, "h1.", 1},
      {"[es~h1.][hl3]abc", 16, "h1.", 3},
      {"[es~h1.][hl]x[hl4]abc", 21, "h1.", 4},
      {"[es~h1.]a[ee~h1.x]b", 19, "h1.", 1},
      {"[es~bold]x", 10, nullptr, 1},
      {"abc", 1, nullptr, 1},
  };
  for (const auto &c : cases) {
    Owned d(NewStyledDocument(c.text));
    SetCaret(d, c.caret);
    int level = -1;
    const char *name = zorGetStyleName(d, &level, 0);
    EXPECT_EQ(name ? std::string(name) : "(none)", c.style ? c.style : "(none)") << c.text;
    EXPECT_EQ(level, c.level) << c.text;
    const char *text = zorGetStyleName(d, nullptr, 1);
    EXPECT_EQ(std::string(text), c.style ? c.style : none.c_str()) << c.text;
  }
}

// ---- Paragraph breaks ----

TEST(ParagraphBreaks, RepeatTheStyleOrInsertP) {
  const struct {
    const char *text;
    int64_t anchor, caret;
    const char *want;
    int64_t wantCaret;  // -1: not checked
  } cases[] = {
      {"[es~h1.]title[ee~h1.]", -1, 10, "[es~h1.]ti[ee~h1.][es~h1.]tle[ee~h1.]", 10 + 16},
      {"one two", -1, 3, "one[p] two", 6},
      {"[es~h1.]t[ee~h1.] out", -1, 19, "[es~h1.]t[ee~h1.] o[p]ut", -1},
      {"one two three", 4, 7, "one [p]two[p] three", -1},
  };
  for (const auto &c : cases) {
    Owned d(NewStyledDocument(c.text));
    if (c.anchor >= 0) Select(d, c.anchor, c.caret);
    else SetCaret(d, c.caret);
    zorMenuInsertParagraphBreak(d);
    EXPECT_EQ(TextOf(d), c.want) << c.text;
    if (c.wantCaret >= 0) {
      EXPECT_EQ(Caret(d), c.wantCaret) << c.text;
    }
  }
}

// ---- Levels ----

TEST(Levels, FindLevelTakesTheNearestNumberedCode) {
  Owned d(NewStyledDocument("[hl2]a[HL]b[hl12]c"));
  EXPECT_EQ(find_level(d, Len("[hl2]a[HL]b[hl12]c"), 0, 7), 12);
  EXPECT_EQ(find_level(d, Len("[hl2]a[HL]b"), 0, 7), 2) << "a level code without digits is passed over";
  EXPECT_EQ(find_level(d, Len("[hl2]a[HL]b"), 1, 7), 7) << "not below the floor";
}

TEST(Levels, RaisingAndLowering) {
  const struct {
    const char *name;
    const char *text;
    int64_t anchor, caret;
    int change;
    const char *want;
    int beeps;
  } cases[] = {
      {"raise a level 2 heading", "[es~h1.][hl2]Title[ee~h1.]", -1, 15, 1, "[es~h1.][hl3]Title[ee~h1.]", 0},
      {"lower it", "[es~h1.][hl2]Title[ee~h1.]", -1, 15, -1, "[es~h1.][hl1]Title[ee~h1.]", 0},
      {"level 1 cannot go lower", "[es~h1.][hl1]Title[ee~h1.]", -1, 15, -1, "[es~h1.][hl1]Title[ee~h1.]", 1},
      {"a heading without a level code gets one", "[es~h1.]Title[ee~h1.]", -1, 10, 1,
       "[es~h1.][hl2]Title[ee~h1.]", 0},
      {"the last line break before the caret changes", "[es~h1.]one[<]two[ee~h1.]", -1, 16, 1,
       "[es~h1.]one[hl2]two[ee~h1.]", 0},
      {"each selected line lowers", "[es~h1.][hl2]a[<]b[<]c[<][ee~h1.]", 13, 25, -1,
       "[es~h1.][hl1]a[hl1]b[hl1]c[hl1][ee~h1.]", 0},
      {"lines that would reach 0 get a plain break and a beep", "[es~h1.]a[<]b[<]c[<][ee~h1.]", 8, 20, -1,
       "[es~h1.]a[<]b[<]c[<][ee~h1.]", 4},
      {"runs of breaks become one code at the run's level", "[es~h1.][hl2]a[<][hl3][<]b[ee~h1.]", 13, 26, 1,
       "[es~h1.][hl3]a[hl4]b[ee~h1.]", 0},
      {"outside every linear style", "plain text", -1, 3, 1, "plain text", 1},
      {"after the style's end", "[es~h1.]a[ee~h1.]b", -1, 18, 1, "[es~h1.]a[ee~h1.]b", 1},
      {"a character style is no heading", "[es~bold]a", -1, 10, 1, "[es~bold]a", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BeepCounter beeps;
    Owned d(NewStyledDocument(c.text));
    if (c.anchor >= 0) Select(d, c.anchor, c.caret);
    else SetCaret(d, c.caret);
    zorModifyHierarchyLevel(d, c.change);
    EXPECT_EQ(TextOf(d), c.want);
    EXPECT_EQ(beeps.beeps(), c.beeps);
    if (c.anchor >= 0) {
      EXPECT_TRUE(d->m_SelectionActive);
    }
  }
}

TEST(Levels, LoweringTwiceFromLevelTwoBeepsOnTheSecond) {
  BeepCounter beeps;
  Owned d(NewStyledDocument("[es~h1.][hl2]Title[ee~h1.]"));
  SetCaret(d, 15);
  zorModifyHierarchyLevel(d, -1);
  EXPECT_EQ(beeps.beeps(), 0);
  EXPECT_EQ(Caret(d), 15) << "the caret stays on its text";
  zorModifyHierarchyLevel(d, -1);
  EXPECT_EQ(beeps.beeps(), 1);
  EXPECT_EQ(TextOf(d), "[es~h1.][hl1]Title[ee~h1.]");
}

// ---- Change Case ----

TEST(ChangeCase, CyclesAndRanges) {
  const struct {
    const char *name;
    const char *text;
    int64_t anchor, caret;
    const char *first, *second, *third;
  } cases[] = {
      {"a word cycles", "word", -1, 0, "Word", "WORD", "word"},
      {"the caret inside a word takes the whole word", "a word here", -1, 4, "a Word here", "a WORD here",
       "a word here"},
      {"a phrase of two words", "one two", 0, 7, "One Two", "ONE TWO", "one two"},
      {"letters inside a word become capitals at once", "word", 2, 4, "woRD", "word", "woRD"},
      {"codes in the range stay", "one[tx]two", 0, 10, "One[tx]two", "ONE[tx]TWO", "one[tx]two"},
      {"no letters: nothing", "12 34", 0, 5, "12 34", "12 34", "12 34"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Owned d(NewStyledDocument(c.text));
    if (c.anchor >= 0) Select(d, c.anchor, c.caret);
    else SetCaret(d, c.caret);
    int64_t caret = Caret(d);
    for (const char *want : {c.first, c.second, c.third}) {
      zorChangeCase(d);
      EXPECT_EQ(TextOf(d), want);
      EXPECT_EQ(Caret(d), caret) << "the caret does not move";
    }
  }
}

TEST(ChangeCase, TwoByteCapitalKeepsTheTextAfterIt) {
  edittest::SetupTables();
  // A lower-case letter whose capital takes two bytes.
  unsigned letter = 0;
  for (unsigned c = 0x80; c < 0x100 && !letter; ++c) {
    if (!chall(c) || (_vemsi[c].flags & ZQCHI_LEAD)) continue;
    char out;
    if (chdids(chupc(c), 0, &out)) letter = c;
  }
  ASSERT_NE(letter, 0u) << "the character table has such a letter";
  std::string capital;
  char out;
  for (int i = 0, more = 1; more; ++i) {
    more = chdids(chupc(letter), i, &out);
    capital += out;
  }
  Owned d(NewStyledDocument(std::string(1, static_cast<char>(letter)) + "bc de"));
  SetCaret(d, 0);
  zorUndoChainStart(d, 0, "Change Case");
  zorChangeCase(d);
  zorUndoChainEnd(d);
  EXPECT_EQ(TextOf(d), capital + "bc de");
  zorUndo(d);
  EXPECT_EQ(TextOf(d), std::string(1, static_cast<char>(letter)) + "bc de") << "one Undo restores";
}

TEST(ChangeCase, OneUndoRestores) {
  Owned d(NewStyledDocument("one two"));
  Select(d, 0, 7);
  zorUndoChainStart(d, 0, "Change Case");
  zorChangeCase(d);
  zorUndoChainEnd(d);
  ASSERT_EQ(TextOf(d), "One Two");
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "one two");
}

}  // namespace

// ---- The prompts' keys and the character value's reading ----

namespace {

s_char Key(int32_t ch, bool control, bool virtualKey = false, uint32_t modifiers = 0, bool shift = false) {
  s_char k{};
  k.ch = ch;
  k.control = control;
  k.virtual_key = virtualKey;
  k.modifiers = modifiers;
  k.shift = shift;
  return k;
}

TEST(PromptKeys, TheDispatchersAssignments) {
  const struct {
    s_char key;
    int code, style, character, hardSpace;
  } cases[] = {
      {Key('[', true), 1, 0, 0, 0},
      {Key('[', false), 0, 0, 0, 0},
      {Key(ZOR_KEY_F9, false, true), 1, 0, 0, 0},
      {Key(ZOR_KEY_F9, false, true, 2), 0, 1, 0, 0},
      {Key(ZOR_KEY_F9, false, true, 0x40), 0, 0, 0, 0},
      {Key('<', true), 0, 1, 0, 0},
      {Key(']', true), 0, 0, 1, 0},
      {Key(ZOR_KEY_F2, true, true), 0, 0, 0, 1},
      {Key(ZOR_KEY_F2, true, true, 0, true), 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(zorIsKeyForCodeInsert(&c.key), c.code) << c.key.ch;
    EXPECT_EQ(zorIsKeyForStyleInsert(&c.key), c.style) << c.key.ch;
    EXPECT_EQ(zorIsKeyForQuoricodeInsert(&c.key), c.character) << c.key.ch;
    EXPECT_EQ(zorIsKeyForHardSpace(&c.key), c.hardSpace) << c.key.ch;
    EXPECT_EQ(zorIsKeyForCodeList(&c.key), 0);
  }
}

TEST(CharacterValue, EntriesAndWhatTheyGive) {
  edittest::SetupTables();
  const struct {
    const wchar_t *entry;
    bool vemsiEntry;
    bool valid;
    bool asVemsi;
    int lead, byte;
  } cases[] = {
      {L"U+0041", false, true, false, 0, 0x41},
      {L"u+41", false, true, false, 0, 0x41},
      {L"41", false, true, false, 0, 0x41},
      {L"41", true, true, true, 0, 0x41},
      {L"D+f523", false, true, true, 0xF5, 0x23},
      {L"d+1D", false, true, true, 0, 0x1D},
      {L"U+1D", true, true, false, 0, 0x1D},
      {L"123", false, false, false, 0, 0},
      {L"12345", false, false, false, 0, 0},
      {L"U+", false, false, false, 0, 0},
      {L"G1", false, false, false, 0, 0},
      {L"", false, false, false, 0, 0},
  };
  for (const auto &c : cases) {
    zorCharacterPrompt p;
    p.m_VEMSIEntry = c.vemsiEntry;
    EXPECT_EQ(p.ValidateEntry(c.entry), c.valid) << c.entry;
    if (!c.valid) continue;
    EXPECT_EQ(p.m_EnteredAsVEMSI, c.asVemsi) << c.entry;
    EXPECT_EQ(p.m_Lead, c.lead) << c.entry;
    EXPECT_EQ(p.m_Byte, c.byte) << c.entry;
  }
  zorCharacterPrompt p;
  ASSERT_TRUE(p.ValidateUnicode(L"00E9"));
  EXPECT_EQ(p.m_Unicode, 0xE9);
  EXPECT_EQ((p.m_Lead << 8 | p.m_Byte), chudi(0xE9) & 0xFFFF);
  ASSERT_TRUE(p.ValidateVEMSI(L"41"));
  EXPECT_EQ(p.m_Unicode, chdiu(0x41));
  int acc = 0;
  EXPECT_TRUE(zorCharacterPrompt::HexValue(L'c', &acc, 4));
  EXPECT_EQ(acc, 0xC0);
  EXPECT_FALSE(zorCharacterPrompt::HexValue(L'g', &acc, 0));
}

TEST(CharacterValue, VemsiChecksComeInTheirOrder) {
  Owned d(NewStyledDocument("ab"));
  SetCaret(d, 1);
  // Nothing is shown without report; every check refuses.
  EXPECT_FALSE(zorInsertVEMSI(d, 0, 1, 0x41, 0xF5)) << "a bad lead byte is named first";
  EXPECT_FALSE(zorInsertVEMSI(d, 0, 1, 0, 0xF5));
  EXPECT_FALSE(zorInsertVEMSI(d, 0, 1, 0, 0x1F));
  EXPECT_EQ(TextOf(d), "ab");
  EXPECT_TRUE(zorInsertVEMSI(d, 0, 0, 0, 0x1F)) << "not strict";
  EXPECT_TRUE(zorInsertVEMSI(d, 0, 1, 0xF5, 0x23));
  EXPECT_EQ(doctest::Text(d), "a\x1F\xF5\x23" "b");
  EXPECT_EQ(Caret(d), 4);
  zorInsertUnicode(d, wxString("AB"));
  EXPECT_EQ(doctest::Text(d), "a\x1F\xF5\x23" "ABb");
}

}  // namespace
