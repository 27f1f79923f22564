// Tests of the page styles file and its parser.
#include "editor/pgimfc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/log.h>

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "tests/editor/pgimfc_text.h"
#include "tests/support/zqtest.h"

namespace {

// Collects the messages of the wx log while it lives.
class LogCapture : public wxLog {
 public:
  LogCapture() { old_ = wxLog::SetActiveTarget(this); }
  ~LogCapture() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> errors;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    if (level == wxLOG_Error) errors.push_back(std::string(msg.utf8_str()));
  }

 private:
  wxLog *old_;
};

struct Parsed {
  bool ok;
  pgiMfcDocStyleDictionary dict;
  std::vector<std::string> errors;
};

void Parse(const std::string &text, Parsed *out) {
  LogCapture log;
  out->ok = pgimfc_read_text(text, &out->dict);
  out->errors = log.errors;
}

std::string Syntax(int line, const std::string &keywords) {
  return "Syntax error at line " + std::to_string(line) +
         " of mfc.txt. Expected one of these keywords, without quotes: " + keywords;
}

TEST(PageStyles, ShippedFileLoads) {
  std::string text = zqtest::ReadFile(zqtest::ResourcesDir() + "mfc.txt");
  ASSERT_FALSE(text.empty());
  Parsed p;
  Parse(text, &p);
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.errors.empty());
  ASSERT_EQ(1u, p.dict.size());
  pgiMfcDocStyle *book = p.dict.Find("book");
  ASSERT_NE(nullptr, book);
  pgiMfcContext *contents = book->FindContext("Contents");
  ASSERT_NE(nullptr, contents);
  EXPECT_EQ(0, contents->type);
  ASSERT_NE(nullptr, contents->page_type);
  EXPECT_EQ(2, contents->page_type->force_new);  // contents begin on a right-hand page
  ASSERT_NE(nullptr, contents->page_type->numbering);
  EXPECT_EQ("p", contents->page_type->numbering->braille_prefix);
  EXPECT_EQ(wxString::FromUTF8("Índice"), contents->page_type->labels["es"]);
  pgiMfcContext *nemeth = book->FindContext("exercisenemeth");
  ASSERT_NE(nullptr, nemeth);
  EXPECT_TRUE(nemeth->page_type_name.empty());
  // Every context that names a page type finds it, and every page type its numbering.
  for (const auto &c : book->contexts.items()) {
    if (!c.second->page_type_name.empty()) {
      EXPECT_NE(nullptr, c.second->page_type) << c.first;
    }
  }
  for (const auto &t : book->page_types.items()) EXPECT_NE(nullptr, t.second->numbering) << t.first;
  EXPECT_EQ(1, book->numberings.Find("roman")->style);
}

TEST(PageStyles, KeywordsIgnoreCaseAndNamesAreLowerCase) {
  Parsed p;
  Parse("\xEF\xBB\xBF# marked\ndocstyle \"S\" { CONTEXT \"Contents\" { type = opencontainer "
        "PAGETYPE = \"Front\" }\n pagetype \"FRONT\" { forcenew = EVEN numbering = \"N\" "
        "labels { EN = \"Contents\" } }\n NUMBERING \"n\" { style = roman braillePrefix = \"P\" "
        "printprefix = \"Pg \" } }",
        &p);
  ASSERT_TRUE(p.ok);
  pgiMfcDocStyle *s = p.dict.Find("s");
  ASSERT_NE(nullptr, s);
  pgiMfcContext *c = s->FindContext("CONTENTS");
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(0, c->type);
  EXPECT_EQ("front", c->page_type_name);
  ASSERT_NE(nullptr, c->page_type);
  EXPECT_EQ(3, c->page_type->force_new);
  EXPECT_EQ("Contents", c->page_type->labels["EN"]);  // the language as written
  ASSERT_NE(nullptr, c->page_type->numbering);
  EXPECT_EQ(1, c->page_type->numbering->style);
  EXPECT_EQ("p", c->page_type->numbering->braille_prefix);
  EXPECT_EQ("Pg ", c->page_type->numbering->print_prefix);
}

TEST(PageStyles, ValuesAndReferences) {
  Parsed p;
  Parse("DocStyle \"d\" { Context \"c\" { Type = Chapter PageType = \"missing\" }\n"
        "Context \"e\" { } PageType \"t\" { ForceNew = Sometimes } }",
        &p);
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.errors.empty());
  pgiMfcDocStyle *d = p.dict.Find("d");
  EXPECT_EQ(-1, d->FindContext("c")->type);
  EXPECT_EQ("missing", d->FindContext("c")->page_type_name);
  EXPECT_EQ(nullptr, d->FindContext("c")->page_type);
  EXPECT_EQ(0, d->FindContext("e")->type);  // absent Type is OpenContainer
  EXPECT_EQ(-1, d->page_types.Find("t")->force_new);
}

TEST(PageStyles, EmptyAndCommentOnlyFiles) {
  for (const char *text : {"", "# nothing here\n# at all", "\xEF\xBB\xBF"}) {
    Parsed p;
    Parse(text, &p);
    EXPECT_TRUE(p.ok) << text;
    EXPECT_EQ(0u, p.dict.size());
    EXPECT_TRUE(p.errors.empty());
  }
}

TEST(PageStyles, Errors) {
  struct Case { const char *name, *text; std::vector<std::string> errors; };
  const Case cases[] = {
      {"QuotedType", "DocStyle \"d\" {\n Context \"c\" { Type = \"OpenContainer\" } }",
       {Syntax(2, "Type, PageType"), Syntax(2, "Context, PageType, Numbering")}},
      {"BadLabel", "DocStyle \"d\" {\nPageType \"t\" { Labels {\n en = Contents } } }",
       {Syntax(3, "en, es, fr, etc. (any valid ISO-style language identifier)"),
        Syntax(3, "ForceNew, Numbering, Labels"), Syntax(3, "Context, PageType, Numbering")}},
      {"EndInsideContext", "DocStyle \"d\" {\n Context \"c\" { Type = OpenContainer\n",
       {"Unexpected End of File while procesing Context \"c\" in file mfc.txt. (Missing } at "
        "end of section.)",
        Syntax(3, "Context, PageType, Numbering")}},
      {"StrayTopLevelToken", "\n\nStyle \"d\" { }", {"Expected DocStyle and a quoted name at line 3 of mfc.txt"}},
      {"StrayTokenInBlock", "DocStyle \"d\" { = }", {Syntax(1, "Context, PageType, Numbering")}},
      {"UnknownKeyword", "DocStyle \"d\" { Numbering \"n\" {\n\n Colour = Red } }",
       {Syntax(3, "PrintPrefix, BraillePrefix, Style"), Syntax(3, "Context, PageType, Numbering")}},
  };
  for (const Case &c : cases) {
    Parsed p;
    Parse(c.text, &p);
    EXPECT_FALSE(p.ok) << c.name;
    EXPECT_EQ(c.errors, p.errors) << c.name;
  }
}

// A missing name is reported with its line, and the block is taken empty.
TEST(PageStyles, MissingNameKeepsReading) {
  Parsed p;
  Parse("DocStyle\n\n 5 DocStyle \"b\" { Context \"c\" { } }", &p);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ((std::vector<std::string>{"Name expected at line 3"}), p.errors);
  EXPECT_EQ(2u, p.dict.size());
  EXPECT_NE(nullptr, p.dict.Find(""));
  EXPECT_NE(nullptr, p.dict.Find("b")->FindContext("c"));
}

// Styles stored before a failure stay, unresolved.
TEST(PageStyles, FailureKeepsEarlierStylesUnresolved) {
  Parsed p;
  Parse("DocStyle \"a\" { Context \"c\" { PageType = \"t\" } PageType \"t\" { } }\nDocStyle \"b\" { x }", &p);
  EXPECT_FALSE(p.ok);
  pgiMfcDocStyle *a = p.dict.Find("a");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(nullptr, a->FindContext("c")->page_type);
  EXPECT_EQ(nullptr, p.dict.Find("b"));
}

// The style that formats is the first in the file, however names hash; a
// later block of the same name replaces it in its place.
TEST(PageStyles, FirstStyleInFileOrderFormats) {
  Parsed p;
  Parse("DocStyle \"zeta\" { } DocStyle \"alpha\" { } DocStyle \"mid\" { }\n"
        "DocStyle \"zeta\" { Context \"again\" { } }",
        &p);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(3u, p.dict.size());
  EXPECT_EQ("zeta", p.dict.items()[0].first);
  EXPECT_NE(nullptr, p.dict.First()->FindContext("again"));
  pgiMfcDocStyleDictionary *saved = pDocStyleDictionary;
  pDocStyleDictionary = &p.dict;
  EXPECT_EQ(p.dict.Find("zeta"), pgiMfcDocStyle::Find(nullptr));
  pDocStyleDictionary = saved;
}

// Read once per process; without a file there are no contexts and no message.
TEST(PageStyles, InitReadsOnceAndQuietlyWithoutAFile) {
  pgiMfcDocStyleDictionary *saved = pDocStyleDictionary;
  pDocStyleDictionary = nullptr;
  zqtest::TempDir empty;
  ASSERT_EQ(0, zqcsp(empty.path().c_str()));
  {
    LogCapture log;
    pgi_major_format_context_init(nullptr);
    EXPECT_TRUE(log.errors.empty());
  }
  ASSERT_NE(nullptr, pDocStyleDictionary);
  EXPECT_EQ(0u, pDocStyleDictionary->size());
  EXPECT_EQ(nullptr, pgiMfcDocStyle::Find(nullptr));
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  pgi_major_format_context_init(nullptr);  // not read again
  EXPECT_EQ(0u, pDocStyleDictionary->size());
  delete pDocStyleDictionary;

  pDocStyleDictionary = nullptr;
  pgi_major_format_context_init(nullptr);
  ASSERT_NE(nullptr, pgiMfcDocStyle::Find(nullptr));
  EXPECT_NE(nullptr, pgiMfcDocStyle::Find(nullptr)->FindContext("contents"));
  delete pDocStyleDictionary;
  pDocStyleDictionary = saved;
}

}  // namespace
