// Layout > Generate Table of Contents over real documents, through the real
// dialog: where the table goes, its codes, the heading styles, the two
// collections; the dialog's values and validation; the templates' messages.
#include "tests/files/toc/gui/toc_gui_fixture.h"

#include "docdata/zorDocUtil.h"
#include "docdata/zorStyleList.h"
#include "editor/doe.h"
#include "editor/pgifmt.h"

namespace {

using toctest::Occurrences;
using toctest::Ctl;
using toctest::Pick;
using toctest::Shown;
using toctest::TypeIn;

const char kStart[] = "\x1C" "es~TOC:marker.\x1F";
const char kEnd[] = "\x1C" "ee~TOC:marker.\x1F";

const char kTwoTemplates[] =
    "Plain { NumPos = \"Right\"; OneLevelLeft = 3; }\n"
    "Eight { NumPos = \"Last8\"; GuideDots = Dot_5; }\n";

// The table between its markers, codes shown in brackets.
std::string Table(zorWindSpecs *d) {
  std::string t = doctest::Text(d);
  size_t a = t.find(kStart), b = t.find(kEnd);
  if (a == std::string::npos || b == std::string::npos || b < a) return "";
  return Shown(t.substr(a, b + std::strlen(kEnd) - a));
}

int Rows(wxWindow *dialog, int control) {
  auto *list = dynamic_cast<wxListBox *>(Ctl(dialog, control));
  return list ? static_cast<int>(list->GetCount()) : -1;
}

// Custom values: the last entry of the template list.
void PickCustom(wxWindow *box) { Pick(box, 7, Rows(box, 7) - 1); }

class Generation : public toctest::Toc {
 protected:
  // Two headings of level 1 and one of level 2, with text between them.
  // The heading styles carry the entry codes already: nothing is asked.
  static void Mark(zorWindSpecs *d) {
    for (const char *name : {"h1.", "h2."}) zorRemoveStyle(d, name, 0);
    d->AddStyle("h1.", "\x1Cp\x1F\x1Crps1\x1F", "\x1Crpe1\x1F", 0);
    d->AddStyle("h2.", "\x1Cp\x1F\x1Crps2\x1F", "\x1Crpe2\x1F", 0);
  }
  zorWindSpecs *Sample() {
    return Book("\x1C" "es~h1.\x1F" "Alpha\x1C" "ee~h1.\x1F" "one\x1C" "es~h2.\x1F" "Beta\x1C" "ee~h2.\x1F"
                "two\x1C" "es~h1.\x1F" "Gamma\x1C" "ee~h1.\x1F" "three");
  }
};

TEST_F(Generation, TwiceLeavesOnePairOfMarkersAndTheHeadingsAreAskedOnce) {
  Templates(kTwoTemplates);
  zorWindSpecs *d = Sample();
  ASSERT_NE(d, nullptr);
  Answers a;
  a.act = PickCustom;
  EXPECT_EQ(ZOR_TOC_MADE, Generate(d, a)) << log_.All();
  EXPECT_EQ(1, a.asked) << "the heading styles lacked the entry codes";
  EXPECT_EQ(1, a.dialogs);
  EXPECT_NE(nullptr, std::strstr(zorDocStyleStartCodes(d, "h1."), "\x1Crps1\x1F"));
  EXPECT_STREQ("\x1Crpe2\x1F", zorDocStyleEndCodes(d, "h2."));
  std::string first = Table(d);
  for (const char *heading : {"Alpha", "Beta", "Gamma"}) EXPECT_NE(std::string::npos, first.find(heading)) << first;
  EXPECT_EQ(0u, first.find("[es~TOC:marker.][hi")) << first;
  EXPECT_NE(std::string::npos, first.find("[hl2]Beta")) << first;

  Answers again;
  again.act = PickCustom;
  EXPECT_EQ(ZOR_TOC_MADE, Generate(d, again));
  EXPECT_EQ(0, again.asked) << "h1. carries rps1 now";
  std::string text = doctest::Text(d);
  EXPECT_EQ(1u, Occurrences(text, kStart));
  EXPECT_EQ(1u, Occurrences(text, kEnd));
  EXPECT_EQ(first, Table(d));
}

TEST_F(Generation, TheLeaderFollowsTheNumberPosition) {
  Templates(kTwoTemplates);
  struct Case {
    const char *name;
    std::function<void(wxWindow *)> act;
    const char *leader;
  };
  const Case cases[] = {
      {"Last 3 of 40 cells", [](wxWindow *b) { PickCustom(b); Pick(b, 40, 2); Pick(b, 38, 2); }, "[tab38lp~,.]"},
      {"Right", [](wxWindow *b) { PickCustom(b); Pick(b, 40, 0); Pick(b, 38, 1); }, "[fr;p~\".]"},
      {"Last 8 from a template", [](wxWindow *b) { Pick(b, 7, 0); }, "[fr;p~\".]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zorWindSpecs *d = Sample();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(40, zorDocCharsPerLine(d));
    Answers a;
    a.act = c.act;
    ASSERT_EQ(ZOR_TOC_MADE, Generate(d, a));
    std::string table = Table(d);
    EXPECT_EQ(3u, Occurrences(table, c.leader)) << table;
    EXPECT_EQ(std::string(c.leader).rfind("[tab", 0) == 0 ? 3u : 0u, Occurrences(table, "[tab")) << table;
  }
}

TEST_F(Generation, EmptyColumnHeadingsLeaveALineBreakAndANewLine) {
  Templates(kTwoTemplates);
  zorWindSpecs *d = Sample();
  ASSERT_NE(d, nullptr);
  Answers a;
  a.act = [](wxWindow *b) {
    zorCodesEditSetTitle(b, 34, "");
    zorCodesEditSetTitle(b, 36, "");
  };
  ASSERT_EQ(ZOR_TOC_MADE, Generate(d, a));
  std::string table = Table(d);
  EXPECT_NE(std::string::npos, table.find("[hds],3t5ts[hde][l][<]")) << table;
  // With both headings the right one stands flush right.
  Answers b;
  ASSERT_EQ(ZOR_TOC_MADE, [&] {
    b.act = [](wxWindow *box) {
      zorCodesEditSetTitle(box, 34, "left");
      zorCodesEditSetTitle(box, 36, "right");
    };
    return Generate(d, b);
  }());
  EXPECT_NE(std::string::npos, Table(d).find("[hde]left[fr][:]right[;][l]")) << Table(d);
}

TEST_F(Generation, CancellingChangesNothing) {
  Templates(kTwoTemplates);
  zorWindSpecs *d = Sample();
  ASSERT_NE(d, nullptr);
  Answers first;
  ASSERT_EQ(ZOR_TOC_MADE, Generate(d, first));  // the heading styles are asked once
  std::string text = doctest::Text(d);
  ZOR_TOC_OPTIONS before = d->m_TocOptions;
  Answers a;
  a.act = [](wxWindow *b) {
    PickCustom(b);
    zqtest::ClickControl(Ctl(b, 8));
    TypeIn(b, 16, "5");
  };
  a.cancel = true;
  EXPECT_EQ(ZOR_TOC_NOT_MADE, Generate(d, a));
  EXPECT_EQ(1, a.dialogs);
  EXPECT_EQ(text, doctest::Text(d));
  EXPECT_EQ(0, std::memcmp(&before, &d->m_TocOptions, sizeof before));
  EXPECT_FALSE(d->StyleExists("TOC:end"));
}

TEST_F(Generation, InsideAStyleTheTableGoesBeforeItOrNowhere) {
  Templates(kTwoTemplates);
  zorWindSpecs *d = Sample();
  ASSERT_NE(d, nullptr);
  Mark(d);
  std::string text = doctest::Text(d);
  int64_t caret = static_cast<int64_t>(text.find("Gamma")) + 2;
  zorDocSetCaret(d, caret);
  Answers no;
  no.question = 2;
  EXPECT_EQ(ZOR_TOC_DECLINED, Generate(d, no));
  EXPECT_EQ(1, no.asked);
  EXPECT_EQ(text, doctest::Text(d));

  zorDocSetCaret(d, caret);
  Answers yes;
  EXPECT_EQ(ZOR_TOC_MADE, Generate(d, yes));
  std::string after = doctest::Text(d);
  size_t table = after.find(kStart);
  size_t style = after.find("\x1C" "es~h1.\x1F" "Gamma");
  ASSERT_NE(std::string::npos, table);
  EXPECT_EQ(after.find(kEnd) + std::strlen(kEnd), style) << "the table ends where the style starts";
  EXPECT_EQ("mma", after.substr(static_cast<size_t>(zorDocCaret(d)), 3)) << "the caret stays in its text";
}

TEST_F(Generation, PageNumbersCountThePagesOfTheTable) {
  Templates("Paged { EndCodes = \"[pg]\"; }\n");
  zorWindSpecs *d = Sample();
  ASSERT_NE(d, nullptr);
  Mark(d);
  // The headings' braille pages as the formatter now finds them.
  auto pages = [&] {
    std::vector<std::string> out;
    pgitoc_entry *e = nullptr;
    int n = doe_tableOfcontents(d->m_Editor, &e);
    for (int i = 0; i < n; ++i) out.emplace_back(e[i].page_text, e[i].page_text + e[i].page_len);
    std::free(e);
    for (std::string &p : out) p.assign(p.rbegin(), p.rend());
    return out;
  };
  std::vector<std::string> before = pages();
  ASSERT_EQ(3u, before.size());
  Answers a;
  a.act = [](wxWindow *b) { Pick(b, 7, 0); };
  ASSERT_EQ(ZOR_TOC_MADE, Generate(d, a));
  std::string text = doctest::Text(d);
  EXPECT_EQ(0u, text.find(kStart));
  EXPECT_NE(std::string::npos, text.find(std::string(kEnd) + "\x1Cpg\x1F"));
  std::vector<std::string> now = pages();
  ASSERT_EQ(3u, now.size());
  EXPECT_NE(before[0], now[0]) << "the table's page comes first";
  std::string table = Table(d);
  EXPECT_NE(std::string::npos, table.find("[hl1]Alpha[fr;p~\".]" + now[0] + "[")) << table;
  EXPECT_NE(std::string::npos, table.find("[hl1]Gamma[fr;p~\".]" + now[2] + "[")) << table;
}

TEST_F(Generation, TheFormatterReportsWhereTheMarkersStand) {
  zorWindSpecs *d = New("ab\x1C" "es~TOC:marker.\x1Fxyz\x1C" "ee~TOC:marker.\x1F\x1Cp\x1F\x1Crps1\x1F"
                        "Alpha\x1Crpe1\x1Fmore text",
                        ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  ebwmca(d->m_EditBuffer, 0);  // the formatter's place counts, not the cursor's
  toc_marker_clear();
  pgitoc_entry *e = nullptr;
  EXPECT_EQ(1, doe_tableOfcontents(d->m_Editor, &e));
  std::free(e);
  long start = -1, end = -1;
  toc_marker_get(&start, &end);
  EXPECT_EQ(2, start) << "the start marker's first byte";
  EXPECT_EQ(37, end) << "just after the end marker";
}

// ---- The dialog alone ----

class TocDialog : public toctest::Toc {
 protected:
  wxWindow *Open(zorWindSpecs *d, ZOR_TOC_OPTIONS *o) {
    *o = d->m_TocOptions;
    o->document = d;
    o->accepted = 0;
    wxWindow *w = xvt_dlg_create_res(W_MODELESS, DLG_TOC, ~0ul, DLG_TOC_eh, reinterpret_cast<long>(o),
                                     nullptr);
    EXPECT_NE(w, nullptr);
    return w;
  }
  static bool Gone(wxWindowID id) {
    wxTheApp->ProcessIdle();
    return wxWindow::FindWindowById(id) == nullptr;
  }
};

TEST_F(TocDialog, CustomValuesAreCheckedThenWrittenAsStyles) {
  Templates(kTwoTemplates);
  zorTocLoadTemplates(false);
  zorWindSpecs *d = Stored(New("x"));
  ASSERT_NE(d, nullptr);
  ZOR_TOC_OPTIONS o;
  wxWindow *w = Open(d, &o);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_EQ(3, Rows(w, 7)) << "two templates and the custom values";
  PickCustom(w);
  EXPECT_TRUE(Ctl(w, 16)->IsEnabled());
  TypeIn(w, 16, "9");
  zqtest::ClickControl(Ctl(w, 5100));
  EXPECT_FALSE(Gone(id)) << "a value out of range keeps the dialog";
  ASSERT_FALSE(log_.texts.empty());
  EXPECT_EQ(toctest::Error(ERRSTR_GENERIC_INVALID_INT_MAX, "First cell", 8), log_.texts.back());
  EXPECT_EQ(0, o.accepted);
  EXPECT_FALSE(d->StyleExists("TOC:end"));

  TypeIn(w, 16, "2");
  Pick(w, 40, 4);
  zorCodesEditSetTitle(w, 44, "\x1Cpg\x1F");
  zorCodesEditSetTitle(w, 32, "Inhalt");
  zqtest::ClickControl(Ctl(w, 5100));
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(1, o.accepted);
  EXPECT_EQ(-1, o.templateId);
  EXPECT_STREQ("Last5", o.numberPosition);
  EXPECT_STREQ("Last5", zorDocStyleEndCodes(d, "TOC:numpos"));
  EXPECT_STREQ("\x1Cpg\x1F", zorDocStyleEndCodes(d, "TOC:end"));
  EXPECT_STREQ("Inhalt", zorDocStyleEndCodes(d, "TOC:title"));
  EXPECT_STREQ("Contents", zorDocStyleStartCodes(d, "TOC:title"));
  EXPECT_EQ(2, d->m_TocOptions.OneLevelLeft);
  EXPECT_EQ(-1, d->m_TocOptions.templateId);

  // "Right" is the first entry.
  w = Open(d, &o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(2, Rows(w, 7) - 1) << "custom is selected: the stored number is -1";
  EXPECT_EQ(4, xdListGetSelIndex(w, 40)) << "the stored number position is shown again";
  Pick(w, 40, 0);
  zqtest::ClickControl(Ctl(w, 5100));
  EXPECT_STREQ("Right", zorDocStyleEndCodes(d, "TOC:numpos"));
}

TEST_F(TocDialog, ATemplateLoadsItsValuesAndRemovesTheCustomStyles) {
  Templates(kTwoTemplates);
  zorTocLoadTemplates(false);
  zorWindSpecs *d = Stored(New("x"));
  ASSERT_NE(d, nullptr);
  d->AddStyle("TOC:end", "", "\x1Cpg\x1F", 0);
  d->AddStyle("TOC:numpos", "", "Last3", 0);
  ZOR_TOC_OPTIONS o;
  wxWindow *w = Open(d, &o);
  ASSERT_NE(w, nullptr);
  // Listed by name: "Eight" (number 2) before "Plain" (number 1).
  Pick(w, 7, 1);
  EXPECT_EQ("3", dynamic_cast<wxTextCtrl *>(Ctl(w, 16))->GetValue());
  EXPECT_FALSE(Ctl(w, 16)->IsEnabled());
  EXPECT_TRUE(Ctl(w, 32)->IsEnabled()) << "the title is taken for templates too";
  zqtest::ClickControl(Ctl(w, 5100));
  EXPECT_EQ(1, o.accepted);
  EXPECT_EQ(1, o.templateId);
  EXPECT_EQ(1, d->m_TocOptions.templateId);
  EXPECT_EQ(3, o.OneLevelLeft);
  EXPECT_FALSE(d->StyleExists("TOC:end"));
  EXPECT_FALSE(d->StyleExists("TOC:numpos"));
  EXPECT_EQ("Plain", zorTOCStyleGetName(1));
  EXPECT_EQ(2, zorTOCStyleFindByName("Eight"));
  EXPECT_EQ(-1, zorTOCStyleFindByName("eight")) << "names compare exactly";
  EXPECT_EQ("Custom", zorTOCStyleGetName(7));
  EXPECT_EQ("Custom", zorTOCStyleGetName(-1));
}

TEST_F(TocDialog, AFaultInTheTemplatesIsShownOnceAndTheTemplatesBeforeItStay) {
  Templates("Plain { Use = print; }\nBroken {\n  Use = sideways; }\nLater { }\n");
  zorTocLoadTemplates(false);
  zorTocLoadTemplates(false);
  ASSERT_EQ(1u, log_.texts.size()) << "read once";
  EXPECT_EQ(toctest::Error(ERRSTR_TOC_SYNTAX, "file=tocdef.txt line=3"), log_.texts[0]);
  ASSERT_NE(nullptr, zorTocTemplates());
  ASSERT_EQ(1u, zorTocTemplates()->size());
  zorWindSpecs *d = Stored(New("x"));
  ASSERT_NE(d, nullptr);
  ZOR_TOC_OPTIONS o;
  wxWindow *w = Open(d, &o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(2, Rows(w, 7));

  // An unknown error number names itself, in the options command's words.
  Templates("A {");
  zorTocLoadTemplates(true);
  EXPECT_EQ(toctest::Error(ERRSTR_TOC_UNKNOWN, "error_num=1 file=tocdef.txt line=1"), log_.texts.back());
}

TEST_F(TocDialog, WithoutTheFileOnlyCustomValuesAreOffered) {
  char saved[ZQC_PREFIX_AREA];
  std::memcpy(saved, zqcprl, sizeof saved);
  std::memset(zqcprl, 0, sizeof zqcprl);
  std::memcpy(zqcprl, dir_.path().c_str(), dir_.path().size());
  zorTocForgetTemplates();
  zorTocLoadTemplates(false);
  std::memcpy(zqcprl, saved, sizeof saved);
  ASSERT_EQ(1u, log_.texts.size());
  EXPECT_EQ(toctest::Error(ERRSTR_TOC_NO_FILE, "tocdef.txt"), log_.texts[0]);
  EXPECT_EQ(nullptr, zorTocTemplates());
  zorWindSpecs *d = Stored(New("x"));
  ASSERT_NE(d, nullptr);
  ZOR_TOC_OPTIONS o;
  wxWindow *w = Open(d, &o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(1, Rows(w, 7));
  EXPECT_EQ(0, xdListGetSelIndex(w, 7));
  EXPECT_TRUE(Ctl(w, 16)->IsEnabled());
}

}  // namespace
