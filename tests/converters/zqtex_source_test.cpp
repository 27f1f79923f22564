// The grammar's source: line reading, paragraph loading, the line map,
// composed environment names and user-macro expansion.
#include "converters/zqtex_grammar.h"

#include "converters/zqtex_log.h"
#include "tests/converters/zqtex_support.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TexSource : public ::testing::Test {
 protected:
  TexSource() : grammar_(zqtex_test::GrammarFile("small.gmr")) {}
  std::string Buffer() const {
    return std::string(grammar_->SrcBuffer() ? grammar_->SrcBuffer() : "",
                       size_t(grammar_->SrcEnd() - grammar_->SrcBase()));
  }
  // Everything the stream gives, paragraph after paragraph.
  std::string LoadAll(zqtest::In &in) {
    grammar_->SetSrcFile(&in.s);
    for (int guard = 0; guard < 100 && grammar_->LoadSrcPara(grammar_->IsLaTeX(), 0); guard++) {
    }
    return Buffer();
  }
  std::unique_ptr<Grammar> grammar_;
};

struct LoadCase {
  const char *name, *source, *first, *all;
};

const LoadCase kLoadCases[] = {
    {"LinesJoinAndABlankLineEndsTheParagraph", "one\ntwo\n\nthree\n", "one two\\par",
     "one two\\parthree"},
    {"TextBeforeACommentJoinsWithoutASpace", "abc%comment\ndef", "abcdef", "abcdef"},
    {"ASpaceBeforeACommentGivesOne", "abc  %comment\ndef", "abc def", "abc def"},
    {"CommentLinesEndNoParagraph", "% only\nabc\n%\n  % indented\ndef\n\nx", "abc def\\par",
     "abc def\\parx"},
    {"EscapedPercentIsNoComment", "a\\%b\nc", "a\\%b c", "a\\%b c"},
    {"BackslashSpaceAtTheEndStays", "ab\\ \ncd", "ab\\  cd", "ab\\  cd"},
    {"ManyBlankLinesAreOne", "one\n\n\n\ntwo\n", "one\\par", "one\\partwo"},
    {"Utf8BecomesCodes", "\xC3\xA9t\xE2\x82\xAC", "\\U{00E9}t\\U{20AC}", ""},
    {"BeyondTheBasicPlane", "\xF0\x9F\x98\x80!", "\\U{FFFD}!", ""},
    {"InvalidBytesEachBecomeOneCode", "a\x80" "b\xC3(c\xFF", "a\\U{FFFD}b\\U{FFFD}(c\\U{FFFD}", ""},
    {"ASequenceCutByTheLineEnd", "x\xE2\x82\ny", "x\\U{FFFD} y", ""},
    {"TheByteOrderMarkStaysRaw", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", ""},
    {"TCIformatPrefixIsRemoved", "TCIformat{1}abc\nTCIformat{2}def", "abc TCIformat{2}def", ""},
    {"CarriageReturnsEndLines", "one\r\ntwo\r\rthree", "one two\\par", "one two\\parthree"},
};

class TexLoading : public TexSource, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TexLoading, GathersThePrintedText) {
  const LoadCase &c = GetParam();
  const std::string source = c.source;
  zqtest::In in(source);
  grammar_->SetSrcFile(&in.s);
  EXPECT_EQ(c.first, Buffer());
  EXPECT_EQ(0, grammar_->IsLaTeX());
  if (*c.all) {
    zqtest::In again(source);
    EXPECT_EQ(c.all, LoadAll(again));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TexLoading, ::testing::ValuesIn(kLoadCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(TexSource, NulBytesAreDropped) {
  zqtest::In in(std::string("a\0b", 3));
  grammar_->SetSrcFile(&in.s);
  EXPECT_EQ("ab", Buffer());
}

TEST_F(TexSource, TheLineMapSkipsCommentLines) {
  zqtest::In in("one\n% note\ntwo\n\nthree\n");
  LoadAll(in);
  EXPECT_EQ("one two\\parthree", Buffer());
  struct Want {
    uint64_t offset, line;
  };
  const Want wants[] = {{0, 1}, {2, 1}, {3, 3}, {6, 3}, {7, 4}, {11, 5}, {15, 5}};
  for (const Want &w : wants) EXPECT_EQ(w.line, grammar_->GetLineNum(w.offset)) << w.offset;
  uint64_t start = 0, line = 0;
  char *text = grammar_->GetBufferedLine(5, &start, &line);
  ASSERT_TRUE(text);
  EXPECT_STREQ(" two", text);   // from the separator the line begins with
  EXPECT_EQ(3u, start);
  EXPECT_EQ(3u, line);
  free(text);
  EXPECT_EQ(nullptr, grammar_->GetBufferedLine(999, &start, &line));
  EXPECT_EQ(5u, grammar_->LinesRead());
}

TEST_F(TexSource, ALaTeXPreambleLoadsAtOnceAndTheDocumentEnds) {
  zqtest::In in(
      "\\documentclass{article}\n"
      "\\usepackage{x}\n"
      "\n"
      "\\newcommand{\\a}{b}\n"
      "\\begin{document}\n"
      "Hello\n"
      "\n"
      "World\n"
      "\\end{document}\n"
      "after\n");
  grammar_->SetSrcFile(&in.s);
  EXPECT_EQ(1, grammar_->IsLaTeX());
  EXPECT_EQ(1, grammar_->HasPreamble());
  EXPECT_EQ(5u, grammar_->LinesRead());
  EXPECT_EQ("\\documentclass{article} \\usepackage{x} \\newcommand{\\a}{b} \\begin{document}",
            Buffer());
  EXPECT_EQ(2, grammar_->LoadSrcPara(1, 0));
  EXPECT_EQ(2, grammar_->LoadSrcPara(1, 0));   // "World" and the end of the document
  EXPECT_NE(std::string::npos, Buffer().find("\\begin{document}Hello\\parWorld"));
  EXPECT_EQ(0, grammar_->LoadSrcPara(1, 0));
  EXPECT_EQ(std::string::npos, Buffer().find("after"));
}

TEST_F(TexSource, ComposedEnvironmentNames) {
  ByteArray src;
  src += "\\begin{ quote }x\\end {quote}\\begin{" ;
  src += std::string(130, 'n').c_str();
  src += "}";
  grammar_->SetSrcBA(src);
  const char *def = nullptr;
  tagTNODE *t = grammar_->GetTNODE("TEXT", 0, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("5.401.0", t->zuID);
  EXPECT_STREQ("\\begin{quote}", t->atom);
  EXPECT_EQ(0u, t->start);
  EXPECT_EQ(15u, t->end);
  ASSERT_TRUE(def);
  EXPECT_EQ('!', def[0]);
  uint64_t at = t->end;
  DisposeTNode(t);
  t = grammar_->GetTNODE("TEXT", at, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("888.0.0", t->zuID);   // the space after the name was owned
  at += t->end;
  DisposeTNode(t);
  t = grammar_->GetTNODE("TEXT", at, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("5.401.1", t->zuID);
  at += t->end;
  DisposeTNode(t);
  // A name over 125 bytes, or a prefix without its brace, is an undefined
  // token of its own, and what follows is read on.
  t = grammar_->GetTNODE("TEXT", at, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("999.0.0", t->zuID);
  EXPECT_STREQ("\\begin", t->atom);
  EXPECT_EQ(6u, t->end - t->start);
  DisposeTNode(t);
  ByteArray bare;
  bare += "\\end x";
  grammar_->SetSrcBA(bare);
  t = grammar_->GetTNODE("TEXT", 0, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("999.0.0", t->zuID);
  at = t->end;
  DisposeTNode(t);
  t = grammar_->GetTNODE("TEXT", at, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("888.0.0", t->zuID);
  DisposeTNode(t);
}

TEST_F(TexSource, MacrosExpandInTheBufferAndTheLineMapFollows) {
  zqtest::In in("\\pair{a}{bc} x\nnext \\one line\n");
  grammar_->SetSrcFile(&in.s);
  grammar_->AddMacro("\\pair", "(#1,#2)", 0, 0);
  grammar_->AddMacro("\\one", "[#1]", 0, 0);
  const char *def = nullptr;
  tagTNODE *t = grammar_->GetTNODE("TEXT", 0, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("(", t->atom);
  EXPECT_EQ("(a,bc) x next \\one line", Buffer());
  DisposeTNode(t);
  const uint64_t next = Buffer().find("next");
  EXPECT_EQ(1u, grammar_->GetLineNum(next - 2));
  EXPECT_EQ(2u, grammar_->GetLineNum(next));
  t = grammar_->GetTNODE("TEXT", next, &def);
  ASSERT_TRUE(t);
  EXPECT_EQ(2u, t->lineNum);
  DisposeTNode(t);
  // A parameter that does not open with a brace: the token stays undefined.
  uint64_t one = Buffer().find("\\one");
  t = grammar_->GetTNODE("TEXT", one, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("999.0.0", t->zuID);
  EXPECT_EQ(1, grammar_->MacroParamError());
  DisposeTNode(t);
}

TEST_F(TexSource, MacroParameterForms) {
  struct Case {
    const char *source, *buffer;
    int error;
  };
  const Case cases[] = {
      {"\\m{}{b}", "<>b", 0},
      {"\\m {a} {b}", "<a>b", 0},   // spaces before parameters, as TeX passes them
      {"\\m{a{b}c}{\\#}", "<a{b}c>\\#", 0},
      {"\\m{a}", "\\m{a}", 2},
      {"\\m{a}{b", "\\m{a}{b", 2},
      {"\\m x", "\\m x", 1},
  };
  for (const Case &c : cases) {
    ByteArray src;
    src += c.source;
    grammar_->SetSrcBA(src);
    grammar_->Macros().ClearScope(0);
    grammar_->AddMacro("\\m", "<#1>#2#4", 2, 0);   // "#4": no such parameter
    const char *def = nullptr;
    tagTNODE *t = grammar_->GetTNODE("MATH", 0, &def);
    EXPECT_EQ(c.buffer, Buffer()) << c.source;
    EXPECT_EQ(c.error, grammar_->MacroParamError()) << c.source;
    DisposeTNode(t);
  }
}

TEST_F(TexSource, ARecursiveMacroStopsExpanding) {
  ByteArray src;
  src += "\\loop x";
  grammar_->SetSrcBA(src);
  grammar_->AddMacro("\\loop", "\\loop y", 0, 0);
  const char *def = nullptr;
  tagTNODE *t = grammar_->GetTNODE("MATH", 0, &def);
  ASSERT_TRUE(t);
  EXPECT_STREQ("999.0.0", t->zuID);   // left undefined, so the batch goes on
  EXPECT_STREQ("\\loop", t->atom);
  // Each expansion replaced "\\loop " by "\\loop y".
  EXPECT_EQ(7u + Grammar::kExpansionsAtOnePlace, grammar_->SrcEnd());
  DisposeTNode(t);
}

// Reads the tokens from the start of the source to its end; how many were
// the named one.
uint64_t CountCalls(Grammar &grammar, const char *name) {
  uint64_t calls = 0, offset = 0;
  const char *def = nullptr;
  while (tagTNODE *t = grammar.GetTNODE("TEXT", offset, &def)) {
    if (strcmp(t->atom, name) == 0) calls++;
    offset += t->end;
    DisposeTNode(t);
  }
  return calls;
}

// A paragraph that expands what the one before left gets no fresh allowance:
// fifty paragraphs expand no more than the source's one allowance in all.
TEST_F(TexSource, ExpansionLimitsHoldForTheWholeSource) {
  std::string text;
  for (int i = 0; i < 50; i++) text += "\\d\n\n";
  zqtest::In in(text);
  grammar_->SetSrcFile(&in.s);
  grammar_->AddMacro("\\d", "\\d \\d ", 0, 0);
  const uint64_t calls = CountCalls(*grammar_, "\\d");
  EXPECT_GT(calls, 50u + Grammar::kExpansionsAtOnePlace);
  // A fresh allowance for each paragraph would give some fifty of them.
  EXPECT_LT(calls, 2u * Grammar::kExpansionsPerLoad);
}

// Calls whose parameters never close each read to the end of the source: the
// tokens read that way are bounded too, and once they are spent a later call
// stays as written.
TEST_F(TexSource, ParameterScansAreBounded) {
  std::string text;
  for (int i = 0; i < 2000; i++) text += "\\p{";
  text += "\\p{a}";
  ByteArray src;
  src += text.c_str();
  grammar_->SetSrcBA(src);
  grammar_->AddMacro("\\p", "[#1]", 1, 0);
  EXPECT_EQ(2001u, CountCalls(*grammar_, "\\p"));
  EXPECT_EQ(std::string::npos, Buffer().find("[a]"));
}

TEST_F(TexSource, ByteArraySourceAndPointers) {
  ByteArray src;
  src += "abc";
  grammar_->SetSrcBA(src);
  EXPECT_EQ("abc", Buffer());
  EXPECT_STREQ("bc", grammar_->GetSrcPtr(1));
  EXPECT_STREQ("abc", grammar_->GetSrcPtr(99));   // outside: the buffer's start
  EXPECT_EQ(0u, grammar_->GetLineNum(1));
  EXPECT_EQ(nullptr, grammar_->GetBufferedLine(1, nullptr, nullptr));   // no line map
  grammar_->SetSrcFile(nullptr);
  EXPECT_STREQ("", grammar_->GetSrcPtr(0));
  const char *def = nullptr;
  EXPECT_EQ(nullptr, grammar_->GetTNODE("TEXT", 0, &def));
}

TEST_F(TexSource, ClearInputBufferDropsAConsumedFront) {
  std::string text;
  for (int i = 0; i < 300; i++) text += "word" + std::to_string(i) + "\n";
  zqtest::In in(text);
  grammar_->SetSrcFile(&in.s);
  const uint64_t end = grammar_->SrcEnd();
  const uint64_t at = Buffer().find("word200");
  const uint64_t line = grammar_->GetLineNum(at);
  grammar_->ClearInputBuffer(500);   // fewer than 1024 bytes before it: kept
  EXPECT_EQ(0u, grammar_->SrcBase());
  grammar_->ClearInputBuffer(at);
  EXPECT_EQ(at, grammar_->SrcBase());
  EXPECT_EQ(end, grammar_->SrcEnd());
  EXPECT_STREQ("word200", std::string(grammar_->GetSrcPtr(at), 7).c_str());
  EXPECT_EQ(line, grammar_->GetLineNum(at + 2));
}

}  // namespace
