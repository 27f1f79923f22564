// The grammar file: its line rules, context sets, tables, lookups and dump.
#include "converters/zqtex_grammar.h"

#include "converters/zqtex_log.h"
#include "tests/converters/zqtex_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using zqtex_test::GrammarFrom;

// Follows the chain from Tables() to its null end, so the macro table and the table for entries
// outside a context are counted too. A file with one context therefore gives 3.
int TableCount(const Grammar &g) {
  int n = 0;
  for (const tagHASH_TABLE *t = g.Tables(); t; t = t->next) n++;
  return n;
}

// The uID of name in context, or "" when it is not found.
std::string Uid(Grammar &g, const char *name, const char *context) {
  // The result of the lookup is tested before uid is used, because building a std::string from a
  // null pointer is undefined.
  const char *uid = nullptr, *def = nullptr;
  if (!g.GetGrammarDataFromName(name, uint16_t(strlen(name)), context, &uid, &def)) return "";
  return uid;
}

// The definition of name, "(none)" when the entry has none, "" when absent.
std::string Def(Grammar &g, const char *name, const char *context) {
  // An entry can be found and still have a null definition, so the two outcomes get different
  // texts: "(none)" for such an entry, "" for a failed lookup.
  const char *uid = nullptr, *def = nullptr;
  if (!g.GetGrammarDataFromName(name, uint16_t(strlen(name)), context, &uid, &def)) return "";
  return def ? def : "(none)";
}

TEST(TexGrammarTest, FourLineFile) {
  auto g = GrammarFrom(
      "<TOKENIZER_TEX>\n"
      "<START_CONTEXT_TEXT,1.1.0>\n"
      "x<uID3.1.2>\n"
      "<END_CONTEXT_TEXT>\n");
  EXPECT_EQ(3, TableCount(*g));   // macros, no context, TEXT
  EXPECT_EQ(1, g->TeXTokenizerWanted());
  EXPECT_NE(nullptr, g->Tokenizer());
  EXPECT_STREQ("TEXT", g->ContextTable()[0].name);
  // The pair comes from the second and third numbers of the START line: 1.1.0 gives u1 = 1 and u2
  // = 0.
  EXPECT_EQ(1, g->ContextTable()[0].u1);
  EXPECT_EQ(0, g->ContextTable()[0].u2);
  EXPECT_EQ("3.1.2", Uid(*g, "x", "TEXT"));
  // GENERIC is not opened in this file, yet it finds the TEXT entry. MATH is not opened either and
  // finds nothing, so GENERIC is a special name for the lookup.
  EXPECT_EQ("3.1.2", Uid(*g, "x", "GENERIC"));
  EXPECT_EQ("", Uid(*g, "x", "MATH"));
  EXPECT_EQ("", Uid(*g, "y", "TEXT"));
  // Filled with "?" beforehand, so the empty string below proves that GetDefaultContext writes its
  // result even when the file names no default.
  char dc[16] = "?";
  g->GetDefaultContext(dc);
  EXPECT_STREQ("", dc);
  // The second argument picks the node: 1 gives the begin node, 1.u1.u2, and 0 the end node,
  // 2.u1.u2. The caller owns both and disposes of them.
  tagTNODE *begin = g->GetContextNode("TEXT", 1);
  tagTNODE *end = g->GetContextNode("TEXT", 0);
  ASSERT_TRUE(begin && end);
  EXPECT_STREQ("1.1.0", begin->zuID);
  EXPECT_STREQ("2.1.0", end->zuID);
  DisposeTNode(begin);
  DisposeTNode(end);
  // The third number takes no part in the match: 1.1.7 still finds TEXT, whose pair is 1 and 0,
  // while 1.5.0 differs in the second number and finds nothing.
  EXPECT_STREQ("TEXT", g->GetContextName("1.1.7"));
  EXPECT_EQ(nullptr, g->GetContextName("1.5.0"));
}

TEST(TexGrammarTest, LineRules) {
  auto g = GrammarFrom(
      "; a comment\n"
      "<START_CONTEXT_TEXT,1.1.0>\n"
      ";<uID3.5.0>\n"
      "; x<uID3.9.9>\n"
      "_m_R(1.2.3,MATH)\n"
      "_n_<uID4.4.4>tail\n"
      "bare<uID3.1.1>\n"
      "spaced<uID3.1.2> x\n"
      "\\begin{proof}<uID5.7.0>!\\begin{proof}!\n"
      "trailing<uID3.1.3>!a!   \t\r\n"
      "no uid here\n"
      "<END_CONTEXT_TEXT>\n");
  // A semicolon directly before "<uID" is an entry for the semicolon itself. With anything
  // between, as in "; x<uID3.9.9>", the line is a comment.
  EXPECT_EQ("3.5.0", Uid(*g, ";", "TEXT"));
  EXPECT_EQ("", Uid(*g, "; x", "TEXT"));
  const char *def = nullptr;
  // The macro name includes both underscores, hence the length 3, and the rest of the line is its
  // definition. It lives apart from the entries, so a lookup by name misses it.
  EXPECT_EQ(1, g->GetMacroDef("_m_", 3, &def));
  EXPECT_STREQ("R(1.2.3,MATH)", def);
  EXPECT_EQ("", Uid(*g, "_m_", "TEXT"));
  EXPECT_EQ("4.4.4", Uid(*g, "_n_", "TEXT"));   // with "<uID": an entry
  EXPECT_EQ(0, g->GetMacroDef("_n_", 3, &def));
  EXPECT_EQ("(none)", Def(*g, "bare", "TEXT"));
  // Blanks after the ">" belong to the definition, while the blanks, tab and carriage return that
  // end the "trailing" line are dropped.
  EXPECT_EQ(" x", Def(*g, "spaced", "TEXT"));
  EXPECT_EQ("!\\begin{proof}!", Def(*g, "\\begin{proof}", "TEXT"));
  EXPECT_EQ("!a!", Def(*g, "trailing", "TEXT"));
  EXPECT_EQ("", Uid(*g, "no uid here", "TEXT"));
}

TEST(TexGrammarTest, ContextsAreSets) {
  auto g = GrammarFrom(
      "<START_CONTEXT_A,1.1.0>\n"
      "<START_CONTEXT_B,1.2.0>\n"
      "ab<uID3.0.1>\n"
      "<END_CONTEXT_A>\n"
      "<END_CONTEXT_B>\n"
      "<START_CONTEXT_B>\n"
      "<START_CONTEXT_A>\n"
      "<START_CONTEXT_A>\n"   // already open: only the current table
      "ba<uID3.0.2>\n"
      "<END_CONTEXT_A>\n"
      "onlyb<uID3.0.3>\n"
      "<END_CONTEXT_B>\n");
  // Tables: macros, none, {A}, {A,B}, {B}; the second A,B block reuses {A,B}.
  EXPECT_EQ(5, TableCount(*g));
  // Both contexts were open when "ab" was read, so its table serves either name. "onlyb" came
  // after A was closed and is therefore missing from A.
  EXPECT_EQ("3.0.1", Uid(*g, "ab", "B"));
  EXPECT_EQ("3.0.2", Uid(*g, "ba", "A"));
  EXPECT_EQ("3.0.3", Uid(*g, "onlyb", "B"));
  EXPECT_EQ("", Uid(*g, "onlyb", "A"));
  // Reopened contexts take another slot; their pairs are the remembered ones.
  EXPECT_STREQ("A", g->ContextTable()[0].name);
  // Slot 1 is B from its first START line, slot 2 is B opened again without numbers. The u1 of 2
  // in slot 2 comes from the earlier 1.2.0.
  EXPECT_STREQ("B", g->ContextTable()[1].name);
  EXPECT_STREQ("B", g->ContextTable()[2].name);
  EXPECT_EQ(2, g->ContextTable()[2].u1);
}

// Lookups carry state from one call to the next: the table of the last hit is tried first. The
// same question about "k" thus gives 3.0.1 and later 3.0.2, and the order of these three calls
// matters.
TEST(TexGrammarTest, ANameInTwoTablesIsFoundWhereTheLastHitWas) {
  auto g = GrammarFrom(
      "<START_CONTEXT_A,1.1.0>\n"
      "k<uID3.0.1>\n"
      "<START_CONTEXT_B,1.2.0>\n"
      "k<uID3.0.2>\n"
      "mark<uID3.0.9>\n");
  EXPECT_EQ("3.0.1", Uid(*g, "k", "A"));      // chain order from table 2
  EXPECT_EQ("3.0.9", Uid(*g, "mark", "A"));   // the {A,B} table hits
  EXPECT_EQ("3.0.2", Uid(*g, "k", "A"));
}

TEST(TexGrammarTest, QualifiersAndDefaultContext) {
  auto g = GrammarFrom(
      "<DEFAULT_CONTEXT_PLAIN>\n"
      "_Q(5.202)_size=\"3\"\n"
      "<START_CONTEXT_PLAIN>\n"
      "p<uID3.0.0>\n");
  const char *def = "?";
  // The line _Q(5.202)_ is keyed by two numbers. A uID matches when its first two numbers agree,
  // whatever its third number or index, but it must have a third number: plain "5.202" fails.
  EXPECT_EQ(1, g->GetQualifiersDef("5.202.0", &def));
  EXPECT_STREQ("size=\"3\"", def);
  EXPECT_EQ(1, g->GetQualifiersDef("5.202.7:2", &def));
  EXPECT_EQ(0, g->GetQualifiersDef("5.202", &def));
  // A failed lookup also clears def, so the text of an earlier hit can't be taken for an answer.
  EXPECT_EQ(nullptr, def);
  EXPECT_EQ(0, g->GetQualifiersDef("5.203.0", &def));
  char dc[16];
  g->GetDefaultContext(dc);
  EXPECT_STREQ("PLAIN", dc);
  // PLAIN was opened without numbers and has none to remember, so no node can be made for it, just
  // as for an unknown context.
  EXPECT_EQ(nullptr, g->GetContextNode("PLAIN", 1));   // its pair is 0.0
  EXPECT_EQ(nullptr, g->GetContextNode("NONE", 1));
}

TEST(TexGrammarTest, TheoremLookupsNeedAStore) {
  auto g = GrammarFrom(
      "<START_CONTEXT_TEXT,1.1.0>\n"
      "5.309.0<uID5.309.0>proof,,Proof,\n");
  const char *uid = nullptr, *def = nullptr;
  // The grammar holds the record for proof, but turning it into an environment is the work of a
  // store, and none is registered yet.
  EXPECT_EQ(0, g->GetTheoremDataFromName("\\begin{proof}", 13, &uid, &def));
  {
    // The constructor registers the store with the grammar and loads the 5.309.0 record. The inner
    // block ends its life before the grammar's, which lets the last check see it gone.
    NewTheoremStore store(*g);
    EXPECT_EQ(1, g->GetTheoremDataFromName("\\begin{proof}", 13, &uid, &def));
    EXPECT_STREQ("5.329.0", uid);
    EXPECT_STREQ(store.GetTheoremInfo("proof", 4), def);
    // The end of an environment has a uID of its own and no definition, because the template
    // handed out for the begin already contains the closing literal.
    EXPECT_EQ(1, g->GetTheoremDataFromName("\\end{proof}", 11, &uid, &def));
    EXPECT_STREQ("5.329.1", uid);
    EXPECT_EQ(nullptr, def);
    EXPECT_EQ("5.329.0", Uid(*g, "\\begin{proof}", "TEXT"));   // the store answers
    EXPECT_EQ(0, g->GetTheoremDataFromName("\\begin{lemma}", 13, &uid, &def));
    // Braces with nothing between them name no theorem, so the lookup fails even though the form
    // is right.
    EXPECT_EQ(0, g->GetTheoremDataFromName("\\end{}", 6, &uid, &def));
  }
  EXPECT_EQ(nullptr, g->GetTheoremStore());   // the store unregistered itself
}

TEST(TexGrammarTest, LiteralOptionsAndAttributes) {
  struct Case {
    const char *literal;
    uint16_t pos;
    int want;
  };
  // The result is the length of the option starting at pos. In "!a|bc!" position 3 starts "bc" and
  // gives 2; the bar at 2 and the closing mark at 5 give 0; position 6 is past the text and gives
  // -1. An escaped bar belongs to its option, backslash included, so "\|x" counts 3.
  const Case cases[] = {
      {"!a|bc!", 1, 1}, {"!a|bc!", 3, 2}, {"!a|bc!", 2, 0}, {"!a|bc!", 5, 0},
      {"!a|bc!", 6, -1}, {"!\\|x|y!", 1, 3}, {"!!", 1, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.want, Grammar::GetLitOptionLen(c.literal, uint16_t(strlen(c.literal)), c.pos))
        << c.literal << " at " << c.pos;

  // Either kind of quote and blanks around the equals sign are accepted. The list ends at "9x",
  // since a digit can't begin a name.
  const char *text = "  size=\"3\" kind = 'big' 9x";
  tagATTRIB *list = Grammar::MakeATTRIBList(text, uint16_t(strlen(text)));
  ASSERT_TRUE(list && list->next);
  EXPECT_STREQ("size", list->name);
  EXPECT_STREQ("3", list->value);
  EXPECT_STREQ("kind", list->next->name);
  EXPECT_STREQ("big", list->next->value);
  EXPECT_EQ(list, list->next->prev);
  EXPECT_EQ(nullptr, list->next->next);
  // A node owns its attributes, so hanging the list on a throwaway node frees the whole list with
  // one DisposeTNode.
  tagTNODE *holder = MakeTNode(0, 0, 0, "0.0.0");
  holder->attribs = list;
  DisposeTNode(holder);
  // Starts at 9 so that the 0 checked below must have been written by a failing call. The first
  // text lacks its closing quote, the second starts with a capital letter.
  uint16_t used = 9;
  EXPECT_EQ(nullptr, Grammar::GetNextATTRIB("a=\"open", 7, &used));
  EXPECT_EQ(nullptr, Grammar::GetNextATTRIB("A=\"x\"", 5, &used));
  EXPECT_EQ(0, used);
}

TEST(TexGrammarTest, HashesAndLookupByUid) {
  EXPECT_EQ(97 + 98, Grammar::HashzNom("ab", 2));
  // The first three digits are added with weights 1, 2 and 4, and the dots are skipped: 49 + 100 +
  // 204 = 353. In "10.2" the digits are 1, 0 and 2, so the sum runs over digits, not over the
  // three numbers.
  EXPECT_EQ('1' + ('2' << 1) + ('3' << 2), Grammar::HashzuID("1.2.3"));
  EXPECT_EQ('1' + ('2' << 1) + ('3' << 2), Grammar::HashzuID("1.2.3:45"));
  EXPECT_EQ('1' + ('0' << 1) + ('2' << 2), Grammar::HashzuID("10.2"));
  uint16_t a = 0, b = 0, c = 0;
  EXPECT_EQ(0, Grammar::LocateOffsets("no entry", &a, &b, &c));
  // In "x<uID1.2>def" the name ends at 1, the uID text starts at 5 and the definition starts at 9,
  // which is also the result. A line without "<uID" gives 0.
  EXPECT_EQ(9, Grammar::LocateOffsets("x<uID1.2>def", &a, &b, &c));
  EXPECT_EQ(1, a);
  EXPECT_EQ(5, b);

  const std::string text =
      "<START_CONTEXT_TEXT,1.1.0>\n"
      "\\alpha<uID7.1.1>greek\n"
      "\\beta<uID7.1.2>\n";
  FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "rb");
  ASSERT_TRUE(f);
  // The constructor reads the whole file, so the stream can be closed before the first lookup.
  // With kByUID the tables are hashed by uID, which is why the lookup by name below fails.
  Grammar g(f, Grammar::kByUID);
  fclose(f);
  const char *key = nullptr, *def = nullptr;
  EXPECT_EQ(1, g.GetGrammarDataFromUID("7.1.1", "TEXT", &key, &def));
  EXPECT_STREQ("\\alpha", key);
  EXPECT_STREQ("greek", def);
  EXPECT_EQ(0, g.GetGrammarDataFromUID("7.1.3", "TEXT", &key, &def));
  EXPECT_EQ("", Uid(g, "\\alpha", "TEXT"));   // by name fails in uID mode
}

TEST(TexGrammarTest, HostileFilesAreCutWithoutOverflow) {
  std::string text = "<DEFAULT_CONTEXT_" + std::string(40, 'D') + ">\n";
  for (int i = 0; i < 25; i++) {   // more contexts than the table's 20 slots
    std::string name = "C" + std::to_string(i) + std::string(30, 'x');
    text += "<START_CONTEXT_" + name + ",1." + std::to_string(i + 1) + ".0>\n";
    text += "<END_CONTEXT_" + name + ">\n";
  }
  // A cut name and its zero take 16 bytes. Fifteen of them need 240 of the 254 bytes and a
  // sixteenth would need 256, so O14 is the last one in the list.
  for (int i = 0; i < 17; i++)     // more open names than the list's 254 bytes
    text += "<START_CONTEXT_O" + std::to_string(i) + std::string(30, 'x') + ">\n";
  text += "long<uID1234567890.1234567890.1234567890>def\n";
  // The line buffer takes 255 characters at a time, so 300 - 255 = 45 letters are left for the
  // second piece, and these become the name of the entry.
  text += std::string(300, 'k') + "<uID3.3.3>\n";   // continues as a second line
  text += "<START_CONTEXT_" + std::string(300, 'N') + ">\n";
  std::string name(130, 'n');
  text += name + "<uID3.1.1>\n";
  auto g = GrammarFrom(text);
  char dc[16];
  g->GetDefaultContext(dc);
  EXPECT_EQ(std::string(15, 'D'), dc);
  // 25 contexts were offered, so the 20 slots are full and each name is cut to 15 characters. Slot
  // 19 still holds C19, which shows that the later ones overwrote nothing.
  for (int i = 0; i < Grammar::kContextSlots; i++)
    EXPECT_EQ(15u, strlen(g->ContextTable()[i].name)) << i;
  EXPECT_EQ("C19xxxxxxxxxxxx", std::string(g->ContextTable()[19].name));
  const char *uid = nullptr, *def = nullptr;
  // 15 names of 15 characters and their zeros fill the list; the rest are left out.
  EXPECT_EQ(1, g->GetGrammarDataFromName("long", 4, "O0xxxxxxxxxxxxx", &uid, &def));
  EXPECT_EQ(15u, strlen(uid));
  EXPECT_EQ(1, g->GetGrammarDataFromName("long", 4, "O14xxxxxxxxxxxx", &uid, &def));
  EXPECT_EQ(0, g->GetGrammarDataFromName("long", 4, "O15xxxxxxxxxxxx", &uid, &def));
  std::string rest(45, 'k');
  EXPECT_EQ(1, g->GetGrammarDataFromName(rest.data(), uint16_t(rest.size()), "O0xxxxxxxxxxxxx",
                                         &uid, &def));
  EXPECT_STREQ("3.3.3", uid);
  EXPECT_EQ(1, g->GetGrammarDataFromName(name.data(), uint16_t(name.size()), "O3xxxxxxxxxxxxx",
                                         &uid, &def));
  EXPECT_STREQ("3.1.1", uid);
}

TEST(TexGrammarTest, DumpWritesEveryTable) {
  auto g = zqtex_test::GrammarFile("dump.gmr");
  char *buf = nullptr;
  size_t len = 0;
  FILE *out = open_memstream(&buf, &len);
  ASSERT_TRUE(out);
  g->Dump(out);
  // open_memstream sets buf and len for good when the stream is flushed or closed, so they are
  // read after this call. The buffer then belongs to the caller.
  fclose(out);
  std::string got(buf, len);
  free(buf);
  zqtex_test::ExpectGolden("dump.expected.txt", got);

  zqtex_test::CapturedDump dump;   // without a file: through the dump file
  g->Dump(nullptr);
  EXPECT_EQ(got, dump.text());
}

}  // namespace
