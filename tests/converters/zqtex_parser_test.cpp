// The parser's batches, templates, lists and preamble, and the parse log
// with the macro and theorem stores.
#include "converters/zqtex_parser.h"

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "converters/zqtex_token.h"
#include "tests/converters/zqtex_support.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zqtex_test::Shape;

// A log file of its own; text() is what was written to it.
struct LogFile {
  // Must be declared before log: members are initialised in the order of their declaration, and
  // log takes this pointer.
  FILE *file = tmpfile();
  LogFiler log{file};
  ~LogFile() { fclose(file); }
  std::string text() {
    // What was written may still be in the stream's buffer, and C requires a flush or a reposition
    // between writing and reading the same stream.
    fflush(file);
    std::string s;
    rewind(file);
    // c is an int so that the end of the file can be told from a byte of value 255.
    for (int c; (c = fgetc(file)) != EOF;) s += char(c);
    return s;
  }
};

class TexParser : public ::testing::Test {
 protected:
  TexParser() : grammar_(zqtex_test::GrammarFile("small.gmr")) {}
  struct Batch {
    int status;
    std::string shape;
  };
  // Every batch of source, as ParseBatch gives them.
  std::vector<Batch> Batches(const std::string &source, NewTheoremStore *store = nullptr) {
    (void)store;
    // The stream and the parser are kept as members, not locals, so that a test can still ask for
    // the parser's depth after the batches have been read.
    in_ = std::make_unique<zqtest::In>(source);
    uint64_t offset = 0;
    parser_ = std::make_unique<Parser>(grammar_.get(), &in_->s, &log_.log, &offset);
    std::vector<Batch> out;
    // An upper limit on the number of batches turns a parser that makes no progress into a failed
    // check instead of an endless test.
    for (int guard = 0; guard < 50; guard++) {
      int status = -1;
      tagTNODE *nodes = parser_->ParseBatch(&offset, &status);
      // The shape is taken as text before the nodes are freed. The last batch is recorded too,
      // whatever its status, so b.back() tells how parsing ended.
      out.push_back({status, Shape(nodes)});
      DisposeTList(nodes);
      if (status != Parser::kBatch) break;
    }
    return out;
  }
  // The shape of the first batch of a one-paragraph source, without the
  // context-begin node.
  std::string First(const std::string &source) {
    std::vector<Batch> b = Batches(source);
    std::string s = b.empty() ? "" : b[0].shape;
    // The context-begin node and its blank are 6 characters. A shape that doesn't start with them,
    // such as the empty one after an error, is returned unchanged.
    return s.compare(0, 6, "1.1.0 ") == 0 ? s.substr(6) : s;
  }
  std::unique_ptr<Grammar> grammar_;
  LogFile log_;
  std::unique_ptr<zqtest::In> in_;
  // Declared last and so destroyed first: the parser was given pointers to the grammar, the stream
  // and the log, which must outlive it.
  std::unique_ptr<Parser> parser_;
};

TEST_F(TexParser, OneBatchPerParagraph) {
  std::vector<Batch> b = Batches("one two\n\nthree\n");
  ASSERT_EQ(3u, b.size());
  EXPECT_EQ(Parser::kBatch, b[0].status);
  // The paragraph end, 9.2.0, closes the first batch. The context-begin node belongs to the first
  // batch alone, and its counterpart 2.1.0 comes by itself in the final one.
  EXPECT_EQ("1.1.0 888.0.0 9.1.1 888.0.0 9.2.0", b[0].shape);
  EXPECT_EQ(Parser::kBatch, b[1].status);
  EXPECT_EQ("888.0.0", b[1].shape);
  EXPECT_EQ(Parser::kFinished, b[2].status);
  EXPECT_EQ("2.1.0", b[2].shape);
  EXPECT_EQ("", log_.text());
  EXPECT_EQ(0, parser_->Depth());   // the end popped the default context
  int status = -1;
  // A call after the end must repeat kFinished and not start over or fail, so a caller may ask
  // once more without harm.
  uint64_t offset = grammar_->SrcEnd();
  DisposeTList(parser_->ParseBatch(&offset, &status));
  EXPECT_EQ(Parser::kFinished, status);
}

// name becomes part of the test's name, where GoogleTest allows letters, digits and underscores at
// most. Square brackets in shape enclose the parts of a node, round ones its contents, and
// siblings are separated by a blank.
struct ShapeCase {
  const char *name, *source, *shape;
};

// Items of a list carry their index after a colon. In "\row x&y & x\\y" the two separators give
// items 0 to 2; the "\\" ends the list but is not taken by it, so it follows as 9.3.0 and y comes
// after it. A list whose opener is missing keeps its node, 5.52.1, without items, and the x is
// parsed as ordinary input.
const ShapeCase kShapes[] = {
    {"RequiredWithoutBraces", "$\\frac xy$", "1.2.0 5.1.0[5.1.1(0.2.1) 5.1.2(0.2.2)] 2.2.0"},
    {"RequiredInBraces", "$\\frac{x+y}{}$",
     "1.2.0 5.1.0[5.1.1(0.2.1 3.3.1 0.2.2) 5.1.2] 2.2.0"},
    {"OptionalAbsent", "$\\sqrt x$", "1.2.0 5.2.0[5.2.2(0.2.1)] 2.2.0"},
    {"OptionalPresent", "$\\sqrt[3]{x}$", "1.2.0 5.2.0[5.2.1(999.0.0) 5.2.2(0.2.1)] 2.2.0"},
    {"ListStopsBeforeItsCloser", "$\\row x&y & x\\\\y$",
     "1.2.0 5.50.0[5.50.1[5.50.1:0[5.50.2(0.2.1)] 5.50.1:1[5.50.2(0.2.2)] "
     "5.50.1:2[5.50.2(0.2.1)]]] 9.3.0 0.2.2 2.2.0"},
    {"ListWithoutSeparatorsHasOneItem", "$\\one x y$",
     "1.2.0 5.51.0[5.51.1[5.51.1:0[5.51.2(0.2.1)]]] 0.2.2 2.2.0"},
    {"ListOpeningWithASeparator", "$\\cases&x&y\\\\$",
     "1.2.0 5.52.0[5.52.1[5.52.1:0[5.90.0(0.2.1)] 5.52.1:1[5.90.0(0.2.2)]]] 9.3.0 2.2.0"},
    {"ListWithoutItsOpener", "$\\cases x$", "1.2.0 5.52.0[5.52.1] 0.2.1 2.2.0"},
    {"AlternationFirst", "$\\op +$", "1.2.0 5.53.0[3.3.1] 2.2.0"},
    {"AlternationFurther", "$\\op x$", "1.2.0 5.53.0[0.2.1] 2.2.0"},
    {"AlternationDefault", "$\\op y$", "1.2.0 5.53.0[5.90.0(0.2.2)] 2.2.0"},
    {"AtomVariable", "$\\var x$", "1.2.0 5.54.0[5.54.1] 2.2.0"},
    {"LiteralOptions", "$\\lit y\\any +$", "1.2.0 5.55.0 5.56.0 2.2.0"},
    {"ATemplateWithoutItsTokenStillConsumesIt", "$\\nop\\nop$", "1.2.0 5.57.0 5.57.0 2.2.0"},
    {"EmptyGroupAndUndefined", "a{}\\zzz", "888.0.0 9.1.10 999.0.0"},
    {"EnvironmentBucket", "\\begin{quote}a b\\end{quote}",
     "5.401.0[5.401.1(888.0.0 9.1.1 888.0.0)]"},
    {"DeepNestingStaysBalanced",
     "$\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{\\sqrt{x}}}}}}}}}}$",
     "1.2.0 5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2."
     "2(5.2.0[5.2.2(5.2.0[5.2.2(5.2.0[5.2.2(0.2.1)])])])])])])])])])] 2.2.0"},
};

class TexShapes : public TexParser, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TexShapes, NodesOfOneBatch) {
  EXPECT_EQ(GetParam().shape, First(GetParam().source)) << GetParam().source;
  // None of these sources is an error, so even the cases with absent options or undefined tokens
  // must leave the log empty.
  EXPECT_EQ("", log_.text());
}

INSTANTIATE_TEST_SUITE_P(Table, TexShapes, ::testing::ValuesIn(kShapes),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(TexParser, NodesCarryTheirTexts) {
  in_ = std::make_unique<zqtest::In>("Hi 2 $\\var y$");
  uint64_t offset = 0;
  Parser parser(grammar_.get(), &in_->s, &log_.log, &offset);
  int status = 0;
  tagTNODE *nodes = parser.ParseBatch(&offset, &status);
  ASSERT_TRUE(nodes && nodes->next);
  // The first node of the batch is the context begin, so the word is its successor, and the digit
  // follows after the blank between them.
  tagTNODE *word = nodes->next;
  EXPECT_STREQ("Hi", word->text);
  EXPECT_EQ(1u, word->lineNum);
  tagTNODE *digit = word->next->next;
  EXPECT_STREQ("2", digit->text);   // class 0 keeps its source text
  tagTNODE *var = FindObject(nodes, "5.54.0", ZQTEX_NO_INDEX);
  ASSERT_TRUE(var && var->parts);
  // An atom variable keeps the uID of the token it matched as text, here that of y, instead of a
  // child node. textKind 'a' marks such a text.
  EXPECT_STREQ("0.2.2", var->parts->text);
  EXPECT_EQ('a', var->parts->textKind);
  EXPECT_EQ(var, var->parts->parent);
  DisposeTList(nodes);
}

TEST_F(TexParser, SyntaxErrorsAreLoggedAndEndParsing) {
  std::vector<Batch> b = Batches("ok\n\n\\textbf{abc\n\nmore\n");
  // The paragraph before the error is delivered as usual. The error ends parsing, so "more" is not
  // reached and there are two batches, not three.
  ASSERT_EQ(2u, b.size());
  EXPECT_EQ(Parser::kBatch, b[0].status);
  EXPECT_EQ(Parser::kError, b[1].status);
  EXPECT_EQ("", b[1].shape);
  EXPECT_NE(std::string::npos, log_.text().find("Unexpected end of delimited run: }\n")) << log_.text();
  EXPECT_EQ(1, log_.log.GetLogMsgCount());
  // The 1 left is the default context. It is popped when the input is finished, which an error
  // prevents, while the contexts of the unfinished run are gone.
  EXPECT_EQ(1, parser_->Depth());   // the failed run popped what it pushed
}

TEST_F(TexParser, ARunMustOpenWithItsLiteral) {
  std::vector<Batch> b = Batches("\\box x");
  EXPECT_EQ(Parser::kError, b.back().status);
  // The log repeats the line in two pieces, broken where the problem is: 5 characters were read
  // before the x, so the second piece is indented by 5.
  EXPECT_EQ("\nline 1, Run starting literal expected: {\n\\box \n     x\n", log_.text());
}

TEST_F(TexParser, ALiteralThatDoesNotMatch) {
  std::vector<Batch> b = Batches("$\\lit +$");
  EXPECT_EQ(Parser::kError, b.back().status);
  // \lit accepts x or y, and the message quotes the whole literal with its options, not just the
  // first one.
  EXPECT_NE(std::string::npos, log_.text().find("Literal expected: !x|y!\n")) << log_.text();
}

TEST_F(TexParser, TooDeepANestingIsAnErrorNotACrash) {
  std::string src = "$";
  // Each level makes the parser call itself, so the depth has to be limited before the program's
  // stack runs out. The limit lies above the ten levels of DeepNestingStaysBalanced and below
  // these 400.
  for (int i = 0; i < 400; i++) src += "\\sqrt{";
  std::vector<Batch> b = Batches(src + "x$");
  EXPECT_EQ(Parser::kError, b.back().status);
  EXPECT_NE(std::string::npos, log_.text().find("nesting too deep"));
  // The error is found many levels down, and every one of them has to pop its context on the way
  // out to get back to the default one.
  EXPECT_EQ(1, parser_->Depth());
}

TEST_F(TexParser, ThePreambleDefinesMacrosAndYieldsNoBatch) {
  const std::string doc =
      "\\documentclass{article}\n"
      "\\newcommand{\\pair}[2]{(#1,#2)}\n"
      "\\newcommand{\\half}{\\frac 12}\n"
      "\\begin{document}\n"
      "$\\pair{x}{y}\\half$\n"
      "\\end{document}\n"
      "$x$\n";
  std::vector<Batch> b = Batches(doc);
  // One batch for the body and one for the end. The lines before \begin{document} give no nodes,
  // and the "$x$" after \end{document} is not parsed.
  ASSERT_EQ(2u, b.size());
  // \pair{x}{y} is replaced by "(x,y)", which gives 999.0.0 for the bracket, comma and bracket
  // around the two variables. \half becomes "\frac 12" and is then parsed like any fraction
  // without braces.
  EXPECT_EQ("1.1.0 1.2.0 999.0.0 0.2.1 999.0.0 0.2.2 999.0.0 5.1.0[5.1.1(999.0.0) "
            "5.1.2(999.0.0)] 2.2.0",
            b[0].shape);
  EXPECT_EQ(Parser::kFinished, b[1].status);
  int16_t params = 0;
  // The definitions go to the grammar's macro store, so they are still there once parsing is over.
  // The count is 2 for \pair from its "[2]" and 0 for \half.
  EXPECT_STREQ("(#1,#2)", grammar_->Macros().GetMacroDef("\\pair", &params));
  EXPECT_EQ(2, params);
  EXPECT_STREQ("\\frac 12", grammar_->Macros().GetMacroDef("\\half", &params));
  EXPECT_EQ(0, params);
  EXPECT_EQ("", log_.text());
}

TEST_F(TexParser, AMacroCalledWithoutItsParameters) {
  // \pair takes two parameters, but the closing dollar sign follows x. The message adds the
  // context in which the parameter was missed.
  std::vector<Batch> b = Batches(
      "\\newcommand{\\pair}[2]{(#1,#2)}\n\\begin{document}\n$\\pair x$\n\\end{document}\n");
  EXPECT_EQ(Parser::kError, b.back().status);
  EXPECT_NE(std::string::npos, log_.text().find("Parameter expected:   context=MATH\n"))
      << log_.text();
}

TEST_F(TexParser, TheoremEnvironmentsOfThePreamble) {
  // The store has to exist before the source is parsed: the parser reaches it through the grammar,
  // both for \newtheorem and for \begin{lem}.
  NewTheoremStore store(*grammar_);
  std::vector<Batch> b = Batches(
      "\\newtheorem{lem}[theorem]{Lemma}[section]\n"
      "\\begin{document}\n"
      "\\begin{lem}[Key] a\\end{lem}\\begin{proof}b\\end{proof}\n"
      "\\end{document}\n");
  ASSERT_FALSE(b.empty());
  // "[Key]" fills the optional part 5.329.2 and the text goes to 5.329.3. The proof has no
  // bracket, so its node lacks the optional part altogether.
  EXPECT_EQ("1.1.0 5.329.0[5.329.2(888.0.0) 5.329.3(9.1.1 888.0.0)] 5.329.0[5.329.3(888.0.0)]",
            b[0].shape);
  // The second argument selects a field: 1 is the caption, 2 the first bracket of \newtheorem, 3
  // the last bracket and 4 the template. Other numbers, such as 5, give null.
  EXPECT_STREQ("Lemma", store.GetTheoremInfo("lem", 1));
  EXPECT_STREQ("theorem", store.GetTheoremInfo("lem", 2));
  EXPECT_STREQ("section", store.GetTheoremInfo("lem", 3));
  EXPECT_STREQ("Proof", store.GetTheoremInfo("proof", 1));
  EXPECT_STREQ("section", store.GetTheoremInfo("theorem", 3));
  EXPECT_STREQ("!\\begin{proof}!OPTPARAM(5.329.2,TEXT)BUCKET(5.329.3,TEXT,,,\\end{proof})!"
               "\\end{proof}!",
               store.GetTheoremInfo("proof", 4));
  EXPECT_EQ(nullptr, store.GetTheoremInfo("proof", 5));
  // \newtheorem in the source put lem into scope 1. The records the store took from the grammar
  // are outside that scope and stay.
  store.ClearScope(1);
  EXPECT_EQ(nullptr, store.GetTheoremInfo("lem", 1));
  EXPECT_STREQ("Proof", store.GetTheoremInfo("proof", 1));
  EXPECT_STREQ("Theorem", store.GetTheoremInfo("theorem", 1));
}

TEST_F(TexParser, ParseTakesAWholeByteArray) {
  // No stream and no offset are needed here, because Parse takes its source from the array.
  Parser parser(grammar_.get(), nullptr, &log_.log, nullptr);
  ByteArray src;
  src += "a\\par b";
  tagTNODE *nodes = parser.Parse(src, 1);
  // \par does not split the result as it would with ParseBatch: the whole source is one list with
  // 9.2.0 in the middle, from context begin to context end.
  EXPECT_EQ("1.1.0 888.0.0 9.2.0 888.0.0 2.1.0", Shape(nodes));
  DisposeTList(nodes);
  EXPECT_EQ(0, parser.Depth());
  ByteArray empty;
  nodes = parser.Parse(empty, 1);
  EXPECT_EQ("1.1.0 2.1.0", Shape(nodes));
  DisposeTList(nodes);
  ByteArray bad;
  bad += "\\textbf{x";
  EXPECT_EQ(nullptr, parser.Parse(bad, 1));
  // An error gives null instead of a partial list, and here even the default context is popped, so
  // the same parser can be used again.
  EXPECT_EQ(0, parser.Depth());
}

TEST_F(TexParser, ContextPushesBeyondTheStackStayBalanced) {
  Parser parser(grammar_.get(), nullptr, &log_.log, nullptr);
  // The first 16 pushes fill the stack. The other four are counted but their name is not stored,
  // so the current context stays MATH and 20 pops are needed to get back to 0.
  for (int i = 0; i < 20; i++) parser.PushContext(i < 16 ? "MATH" : "LONGNAMEOFACONTEXT",
                                                  TmplIterater::MakeTokenList("{", 1), nullptr);
  EXPECT_EQ(20, parser.Depth());
  EXPECT_STREQ("MATH", parser.CurrentContext());
  for (int i = 0; i < 20; i++) parser.PopContext();
  EXPECT_EQ(0, parser.Depth());
  // With nothing on the stack the parser answers with the default context, TEXT.
  EXPECT_STREQ("TEXT", parser.CurrentContext());
  parser.PopContext();   // an empty stack: nothing
  EXPECT_EQ(0, parser.Depth());
  parser.PushContext(std::string(40, 'c').c_str(), nullptr, nullptr);
  EXPECT_EQ(std::string(15, 'c'), parser.CurrentContext());
}

// ---- The log ----

TEST(TexLogTest, SourceErrorsShowTheLineAndWhereTheProblemIs) {
  LogFile f;
  // The arguments after the code are the detail, the source line, the column of the problem and
  // the line number. Column 4 breaks the line after "0123" and indents the rest by 4.
  f.log.LogSrcError(3, "x", "0123456789", 4, 7);
  EXPECT_EQ("\nline 7, Literal expected: x\n0123\n    456789\n", f.text());
  EXPECT_EQ(1, f.log.GetLogMsgCount());

  LogFile g;
  std::string line;
  for (int i = 0; i < 130; i++) line += char('a' + i % 26);
  g.log.LogSrcError(6, nullptr, line.c_str(), 100, 0);
  // At column 100 just the 40 characters before the problem are shown, after three dots, which
  // makes 43. The second piece is indented by 43 and could take 126 - 43 = 83 characters, but the
  // line has 30 left.
  std::string first = "..." + line.substr(60, 40);
  std::string second = std::string(first.size(), ' ') + line.substr(100, 126 - first.size());
  EXPECT_EQ("\nUnexpected end of delimited run\n" + first + "\n" + second + "\n", g.text());

  struct Case {
    int code;
    const char *detail, *line;
    uint16_t column;
    uint64_t number;
    const char *want;
  };
  // A number of 0 leaves out "line n", and a null line leaves out the excerpt. Column 0 gives an
  // empty first piece, and a column past the end shows the line unbroken. The codes 0 and 13 lie
  // outside the table and write nothing.
  const Case cases[] = {
      {5, "{", nullptr, 0, 0, "\nRun starting literal expected: {\n"},
      {11, nullptr, nullptr, 0, 3, "\nline 3, Parameter expected\n"},
      {12, nullptr, "ab", 9, 0, "\nBad parameter list\nab\n"},   // column past the end
      {1, nullptr, "ab", 0, 0, "\nBad syntax for a template element\n\nab\n"},
      {0, "x", "ab", 0, 1, ""},
      {13, "x", "ab", 0, 1, ""},
  };
  for (const Case &c : cases) {
    LogFile h;
    h.log.LogSrcError(c.code, c.detail, c.line, c.column, c.number);
    EXPECT_EQ(c.want, h.text()) << c.code;
  }
  EXPECT_STREQ("Bad parameter list", LogFiler::IDtoSrcMsg(12));
  EXPECT_EQ(nullptr, LogFiler::IDtoSrcMsg(13));
  EXPECT_EQ(0, LogFiler::GetLogMsgCount(nullptr));
}

TEST(TexLogTest, WithoutALogFileEverythingGoesToTheDumpUncounted) {
  zqtex_test::CapturedDump dump;
  LogFiler log(nullptr);
  log.LogSrcError(4, "\\foo", nullptr, 0, 2);
  tagLOG_MSG_REC *r = log.AppendLogMsg(nullptr, 9, 1, "tok", 2);
  log.MsgToLog(r, 4);
  LogFiler::DisposeLogMsgs(r);
  // The position is given as 4 and printed as 5, one higher.
  EXPECT_EQ("\nline 2, Undefined token encountered: \\foo\n"
            "Generic translation of TEXT structure (out~5).\n",
            dump.text());
  // The count covers messages written to a log file. Records are counted separately, when they are
  // made and when they are handled, so both of those are 1.
  EXPECT_EQ(0, log.GetLogMsgCount());
  EXPECT_EQ(1, log.MessagesMade());
  EXPECT_EQ(1, log.MessagesHandled());
}

TEST(TexLogTest, MessageRecordsAndTheirFields) {
  LogFile f;
  tagLOG_MSG_REC *list = f.log.AppendLogMsg(nullptr, 17, 2, "\\alpha", 3);
  list = f.log.AppendLogMsg(list, 44, 1, "x", 1);   // unknown: a record without text
  tagLOG_MSG_REC *extra = f.log.MakeLogMsg("P:", "at %SRC_LINE and %SRC_LINE", nullptr,
                                           "%SRC_TOKN", 12);
  // The token holds the very pattern it replaces. It is put in once and not searched again,
  // otherwise the replacement would go on without end.
  extra->next = f.log.MakeLogMsg(nullptr, "token %SRC_TOKN", nullptr, "%SRC_TOKN", 0);
  // The first list is hung on the end of the second, whose head is returned. The order is then
  // alpha, the unknown one, and the two made by hand.
  list = LogFiler::AppendMsgs(extra, list);
  for (tagLOG_MSG_REC *r = list; r; r = r->next) f.log.MsgToLog(r, 9);
  EXPECT_EQ("ERROR:Lookup failed, Nemeth.gmr, MATH symbol: \\alpha (tex@3,out~10 ).\n"
            "P:at 12 and 12\n"
            "token %SRC_TOKN\n",   // a token holding the pattern does not loop
            f.text());
  // Four records were handled, but the one with the unknown number has no text to write, so three
  // messages are counted.
  EXPECT_EQ(3, f.log.GetLogMsgCount());
  EXPECT_EQ(4, f.log.MessagesMade());
  EXPECT_EQ(4, f.log.MessagesHandled());
  EXPECT_EQ(nullptr, list->next->text);
  EXPECT_EQ(list, LogFiler::AppendMsgs(nullptr, list));
  LogFiler::DisposeLogMsgs(list);
  EXPECT_STREQ("Lookup failed, Nemeth.gmr, TEXT symbol", LogFiler::GetMsgStr(43));
  EXPECT_EQ(nullptr, LogFiler::GetMsgStr(0));
  EXPECT_EQ(nullptr, LogFiler::GetSuffixStr(3));

  LogFile g;   // texts are cut to 255 bytes, and a replacement that would not fit is left
  tagLOG_MSG_REC *longer = g.log.MakeLogMsg(std::string(245, 'p').c_str(), "%SRC_LINE%SRC_LINE",
                                            nullptr, "t", 12345678901ull);
  g.log.MsgToLog(longer, 0);
  // 245 letters and 18 more would be 263, so the text is cut after "%SRC_LINE%". Putting the 11
  // digits in place of the 9-character pattern would give 257, more than 255, so the pattern stays
  // as it is.
  EXPECT_EQ(std::string(245, 'p') + "%SRC_LINE%\n", g.text());
  LogFiler::DisposeLogMsgs(longer);
}

TEST(TexLogTest, MacroStore) {
  MacroStore store;
  store.AddMacro("\\a", "x", 0, 0);
  // A second definition in the same scope takes the place of the first. The parameter count comes
  // from the body, where #1 and #2 are found, and not from the 5 passed in.
  store.AddMacro("\\a", "#1#2", 5, 0);
  store.AddMacro("\\b", "#1#3", 0, 0);
  // A body without any parameter mark gives nothing to count, so the number passed in is kept.
  store.AddMacro("\\c", "plain", 2, 0);
  int16_t n = -1;
  EXPECT_STREQ("#1#2", store.GetMacroDef("\\a", &n));
  EXPECT_EQ(2, n);
  EXPECT_STREQ("#1#3", store.GetMacroDef("\\b", &n));
  EXPECT_EQ(1, n);   // "#2" is missing: the count stops at 1
  EXPECT_STREQ("plain", store.GetMacroDef("\\c", &n));
  EXPECT_EQ(2, n);
  EXPECT_EQ(nullptr, store.GetMacroDef("\\d", &n));
  EXPECT_EQ(1, store.GetNewScope());
  EXPECT_EQ(2, store.GetNewScope());
  // Clearing a scope leaves the others alone: these macros are in scope 0 and go with the next
  // call. The store can be filled again afterwards.
  store.ClearScope(1);
  EXPECT_NE(nullptr, store.GetMacroDef("\\a", &n));
  store.ClearScope(0);
  EXPECT_EQ(nullptr, store.GetMacroDef("\\a", &n));
  store.AddMacro("\\a", "again", 0, 0);
  EXPECT_STREQ("again", store.GetMacroDef("\\a", &n));
}

TEST(TexLogTest, TheoremRecordsNeedANameAndACaption) {
  auto g = zqtex_test::GrammarFrom(
      "<START_CONTEXT_TEXT,1.1.0>\n"
      "5.309.0<uID5.309.0>proof,,Proof,\n"
      "5.311.0<uID5.311.0>nocaption,,,\n"
      "5.312.0<uID5.312.0>,,Orphan,\n"
      "5.313.0<uID5.313.0>\n");
  NewTheoremStore store(*g);
  EXPECT_STREQ("Proof", store.GetTheoremInfo("proof", 1));
  EXPECT_EQ(nullptr, store.GetTheoremInfo("proof", 2));
  EXPECT_EQ(nullptr, store.GetTheoremInfo("nocaption", 1));
  store.AddNewTheorem(1, nullptr, "Caption", nullptr, nullptr);
  store.AddNewTheorem(1, "x", nullptr, nullptr, nullptr);
  // The template contains the name three times and 69 other characters. 3 * 62 + 69 = 255 just
  // fits, while 63 would give 258, so that theorem is not stored at all.
  std::string longest(62, 'n'), tooLong(63, 'n');
  store.AddNewTheorem(1, longest.c_str(), "C", nullptr, nullptr);
  store.AddNewTheorem(1, tooLong.c_str(), "C", nullptr, nullptr);
  ASSERT_NE(nullptr, store.GetTheoremInfo(longest.c_str(), 4));
  EXPECT_EQ(255u, strlen(store.GetTheoremInfo(longest.c_str(), 4)));
  EXPECT_EQ(nullptr, store.GetTheoremInfo(tooLong.c_str(), 4));
  // MakeTemplate returns a heap string that the caller frees, unlike the pointer from
  // GetTheoremInfo, which stays with the store.
  char *t = store.MakeTemplate("proof");
  EXPECT_STREQ(store.GetTheoremInfo("proof", 4), t);
  free(t);
}

}  // namespace
