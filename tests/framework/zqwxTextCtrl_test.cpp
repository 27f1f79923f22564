#include "framework/zqwxTextCtrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <string>

#include "framework/zqwxChordingTextCtrl.h"
#include "framework/zqwxCodesTextCtrl.h"

namespace {

const unsigned kStart = ZQWX_ATTR_BOLD | ZQWX_ATTR_CODE_FONT | ZQWX_ATTR_CODE_START;
const unsigned kEnd = ZQWX_ATTR_BOLD | ZQWX_ATTR_CODE_FONT | ZQWX_ATTR_CODE_END;

// One letter per character: p plain, s start delimiter, e end delimiter,
// c code text, f foreign, ? anything else.
std::string Kinds(const zqwxAttributedString &d) {
  std::string k;
  for (unsigned a : d.attrs) {
    if (a == 0) k += 'p';
    else if (a == kStart) k += 's';
    else if (a == kEnd) k += 'e';
    else if (a == ZQWX_ATTR_CODE_FONT) k += 'c';
    else if (a & ZQWX_ATTR_FOREIGN) k += 'f';
    else k += '?';
  }
  return k;
}

std::string Utf8(const wxString &s) { return std::string(s.utf8_str().data()); }

void Pump(int ms = 30) {
  for (int i = 0; i < ms / 3; ++i) {
    wxYield();
    wxMilliSleep(3);
  }
}

class TextCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(0, 0), wxSize(400, 200));
    wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
    one_ = new zqwxTextCtrl(frame_, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    multi_ = new zqwxTextCtrl(frame_, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE);
    sizer->Add(one_, 0, wxEXPAND);
    sizer->Add(multi_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    Pump();
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }
  wxFrame *frame_ = nullptr;
  zqwxTextCtrl *one_ = nullptr;
  zqwxTextCtrl *multi_ = nullptr;
};

struct RawCase {
  const char *name;
  const wchar_t *raw;
  const wchar_t *shown;
  const char *kinds;
  const wchar_t *back;  // null: the raw text itself
};
void PrintTo(const RawCase &c, std::ostream *os) { *os << c.name; }
const RawCase kRawCases[] = {
    {"OtherCode", L"A\x1C" L"fts~i\x1F" L"B", L"A[fts~i]B", "pscccccep", nullptr},
    {"StyleStartAndEnd", L"\x1C" L"es~h1.\x1F" L"word\x1C" L"ee~h1.\x1F", L"<h1.>word</h1.>",
     "sccceppppscccce", nullptr},
    {"NoCodes", L"plain <text> [here]", L"plain <text> [here]", "ppppppppppppppppppp", nullptr},
    {"Empty", L"", L"", "", nullptr},
    {"LoneCodeStartTakesTheRest", L"ab\x1C" L"cd\x1F" L"\x1C" L"ef", L"ab[cd][ef]", "ppsccescce",
     L"ab\x1C" L"cd\x1F" L"\x1C" L"ef\x1F"},
    {"EmptyCode", L"x\x1C\x1Fy", L"x[]y", "psep", nullptr},
    {"EmptyStyleName", L"\x1C" L"es~\x1F", L"<>", "se", nullptr},
    {"OutsideAscii", L"\x00E9\x1C" L"\x2803\x1F\x2014", L"\x00E9[\x2803]\x2014", "pscep", nullptr},
};

class RawText : public TextCtrlTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawText, ShowsCodesAsMarkedRunsAndComesBack) {
  const RawCase &c = GetParam();
  zqwxAttributedString shown = zqwxTextCtrl::RawTextToAttributedString(c.raw);
  EXPECT_EQ(Utf8(c.shown), Utf8(shown.text));
  EXPECT_EQ(c.kinds, Kinds(shown));
  wxString back = c.back ? c.back : c.raw;
  EXPECT_EQ(Utf8(back), Utf8(zqwxTextCtrl::AttributedStringToRawText(shown)));

  for (zqwxTextCtrl *ctrl : {one_, multi_}) {
    ctrl->SetRawText(c.raw);
    EXPECT_EQ(Utf8(c.shown), Utf8(ctrl->GetValue()));
    EXPECT_EQ(c.kinds, Kinds(ctrl->GetAttributedString()));
    EXPECT_EQ(Utf8(back), Utf8(ctrl->GetRawText()));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RawText, ::testing::ValuesIn(kRawCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(TextCtrlTest, OnlyDelimiterAttributesMakeACode) {
  // What the user types carries no attributes: brackets stay text.
  multi_->SetRawText("");
  multi_->WriteText("a<b>[c]</d>");
  EXPECT_EQ("a<b>[c]</d>", Utf8(multi_->GetRawText()));
  // A bold "[" from anywhere else is bold, not a delimiter.
  zqwxAttributedString bold;
  AppendDisplayString(bold, "[x]");
  bold.attrs.assign(3, ZQWX_ATTR_BOLD | ZQWX_ATTR_CODE_FONT);
  EXPECT_EQ("[x]", Utf8(zqwxTextCtrl::AttributedStringToRawText(bold)));
  multi_->SetAttributedString(bold);
  EXPECT_EQ("[x]", Utf8(multi_->GetRawText()));
}

TEST_F(TextCtrlTest, SetRawTextReplacesEarlierAttributes) {
  multi_->SetRawText("\x1C" "abc\x1F");
  multi_->SetRawText("[abc]");  // the same characters, now plain
  EXPECT_EQ("ppppp", Kinds(multi_->GetAttributedString()));
  EXPECT_EQ("[abc]", Utf8(multi_->GetRawText()));
}

TEST_F(TextCtrlTest, InsertAsCodeAtTheInsertionPoint) {
  int changes = 0;
  multi_->Bind(wxEVT_TEXT, [&](wxCommandEvent &) { ++changes; });
  multi_->SetRawText("ab");
  multi_->SetInsertionPoint(1);
  multi_->InsertAsCode("fts~b");
  EXPECT_EQ("a\x1C" "fts~b\x1F" "b", Utf8(multi_->GetRawText()));
  EXPECT_EQ("pscccccep", Kinds(multi_->GetAttributedString()));
  EXPECT_EQ(8, multi_->GetInsertionPoint());  // after the code
  EXPECT_EQ(1, changes);

  // A selection is replaced, as typing replaces it.
  multi_->SetRawText("xyz");
  multi_->SetSelection(1, 2);
  multi_->InsertAsCode("es~h1.");
  EXPECT_EQ("x\x1C" "es~h1.\x1F" "z", Utf8(multi_->GetRawText()));
}

TEST_F(TextCtrlTest, FixAttributesStripsForeignFormattingAndKeepsDelimiters) {
  multi_->SetRawText("x\x1C" "fts~b\x1F" "y");
  // Text pasted around the code, with formatting from elsewhere (here wx's
  // own styles).
  wxTextAttr red(*wxRED);
  red.SetFontWeight(wxFONTWEIGHT_BOLD);
  multi_->SetStyle(0, 1, red);
  multi_->SetStyle(8, 9, red);
  EXPECT_EQ("fscccccef", Kinds(multi_->GetAttributedString()));
  multi_->FixAttributes();
  // Everything but the delimiters takes the typing attributes (none).
  EXPECT_EQ("pspppppep", Kinds(multi_->GetAttributedString()));
  EXPECT_EQ("x\x1C" "fts~b\x1F" "y", Utf8(multi_->GetRawText()));
  multi_->FixAttributes();  // nothing left to fix
  EXPECT_EQ("x\x1C" "fts~b\x1F" "y", Utf8(multi_->GetRawText()));
}

struct Reentry {
  zqwxTextCtrl *ctrl;
  int calls = 0;
  std::string seenInside;  // the attributes right after the nested call
};

void OnRemoveTag(GtkTextBuffer *, GtkTextTag *, GtkTextIter *, GtkTextIter *, gpointer data) {
  Reentry *r = static_cast<Reentry *>(data);
  if (r->calls++ > 0) return;
  r->ctrl->FixAttributes();  // the change FixAttributes is making calls it again
  r->seenInside = Kinds(r->ctrl->GetAttributedString());
}

TEST_F(TextCtrlTest, FixAttributesCalledFromItsOwnChangeDoesNothing) {
  multi_->SetRawText("ab\x1C" "c\x1F" "de");
  wxTextAttr red(*wxRED);
  multi_->SetStyle(0, 2, red);
  multi_->SetStyle(5, 7, red);
  ASSERT_EQ("ffsceff", Kinds(multi_->GetAttributedString()));
  Reentry r{multi_, 0, {}};
  GtkTextBuffer *buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(multi_->GetConnectWidget()));
  gulong id = g_signal_connect(buf, "remove-tag", G_CALLBACK(OnRemoveTag), &r);
  multi_->FixAttributes();
  g_signal_handler_disconnect(buf, id);
  ASSERT_GT(r.calls, 0);
  // Inside, the second foreign run was still there: the nested call did nothing.
  ASSERT_EQ(7u, r.seenInside.size());
  EXPECT_EQ("ff", r.seenInside.substr(5, 2));
  EXPECT_EQ("ppspepp", Kinds(multi_->GetAttributedString()));
}

TEST_F(TextCtrlTest, OneLineFieldDropsLineBreaks) {
  one_->ChangeValue("");
  one_->WriteText("a\nb\r\nc");
  EXPECT_EQ("abc", Utf8(one_->GetValue()));
  one_->SetRawText("x\n\x1C" "c\x1F\ny");
  EXPECT_EQ("x[c]y", Utf8(one_->GetValue()));
  EXPECT_EQ("x\x1C" "c\x1F" "y", Utf8(one_->GetRawText()));
  multi_->ChangeValue("");
  multi_->WriteText("a\nb");
  EXPECT_EQ("a\nb", Utf8(multi_->GetValue()));
  EXPECT_TRUE(one_->IsSingleLine());
  EXPECT_FALSE(multi_->IsSingleLine());
  EXPECT_TRUE(one_->AcceptsFocusFromKeyboard());
}

TEST_F(TextCtrlTest, ReplacingConstructorTakesTheOldControlsPlace) {
  wxTextCtrl *old = new wxTextCtrl(frame_, 4711, "old value", wxPoint(7, 9), wxSize(120, 30), 0,
                                   wxDefaultValidator, "oldname");
  zqwxTextCtrl *made = new zqwxTextCtrl(old, long{wxTE_READONLY});
  EXPECT_EQ(frame_, made->GetParent());
  EXPECT_EQ(4711, made->GetId());
  EXPECT_EQ("old value", Utf8(made->GetValue()));
  EXPECT_EQ(wxPoint(7, 9), made->GetPosition());
  EXPECT_EQ("oldname", Utf8(made->GetName()));
  EXPECT_FALSE(made->IsEditable());
  EXPECT_TRUE(old->IsShown());  // left to the caller
  EXPECT_EQ("old value", Utf8(old->GetValue()));
}

TEST_F(TextCtrlTest, ReplacingConstructorLeavesItsReminder) {
  ASSERT_NE(nullptr, zqwxApp::GetApp());
  const wxString reminder =
      "Following code should be done for completeness, but causes access violation; obviously the "
      "form of it is wrong";
  wxTextCtrl *old = new wxTextCtrl(frame_, wxID_ANY, "x");
  // Reminders are counted per text; after three the text is screened out.
  for (int i = 0; i < 3; ++i) new zqwxTextCtrl(old, long{0});
  EXPECT_FALSE(zqwxApp::Screen_TODO(reminder));
}

struct RtfCase {
  const char *name;
  const char *rtf;
  bool ok;
  const wchar_t *text;
  const char *attrs;  // per character: p plain, b bold, i italic, u underline, B bold italic
};
void PrintTo(const RtfCase &c, std::ostream *os) { *os << c.name; }
const RtfCase kRtfCases[] = {
    {"Plain", "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 Hello}", true, L"Hello", "ppppp"},
    {"BoldItalicUnderline", "{\\rtf1 a\\b b\\b0 {\\i c}\\ul d\\ulnone e}", true, L"abcde", "pbiup"},
    {"GroupsRestoreFormatting", "{\\rtf1 {\\b\\i x}y}", true, L"xy", "Bp"},
    {"ParagraphsAndTabs", "{\\rtf1 a\\par b\\tab c\\line d}", true, L"a\nb\tc\nd", "ppppppp"},
    {"HexAndUnicodeEscapes", "{\\rtf1 caf\\'e9 \\'93q\\'94 \\u10243?\\uc0\\u8212 x}", true,
     L"caf\x00E9 \x201Cq\x201D \x2803\x2014x", "pppppppppppp"},
    {"SkipsDestinations", "{\\rtf1{\\colortbl;\\red0;}{\\*\\generator Me;}{\\info{\\title T}}ok}", true,
     L"ok", "pp"},
    {"EscapedBraces", "{\\rtf1 \\{x\\}\\\\}", true, L"{x}\\", "pppp"},
    {"NotRtf", "plain text", false, L"", ""},
    {"Unbalanced", "{\\rtf1 {\\b open}", false, L"", ""},
    {"ExtraClose", "{\\rtf1 x}}", true, L"x", "p"},
    {"BadHex", "{\\rtf1 \\'zz}", false, L"", ""},
};

std::string RtfKinds(const zqwxAttributedString &d) {
  std::string k;
  for (unsigned a : d.attrs) {
    if (a == 0) k += 'p';
    else if (a == ZQWX_ATTR_BOLD) k += 'b';
    else if (a == ZQWX_ATTR_ITALIC) k += 'i';
    else if (a == ZQWX_ATTR_UNDERLINE) k += 'u';
    else if (a == (ZQWX_ATTR_BOLD | ZQWX_ATTR_ITALIC)) k += 'B';
    else k += '?';
  }
  return k;
}

class Rtf : public TextCtrlTest, public ::testing::WithParamInterface<RtfCase> {};

TEST_P(Rtf, ReadsTextAndFormatting) {
  const RtfCase &c = GetParam();
  zqwxAttributedString d;
  EXPECT_EQ(c.ok, zqwxReadRtf(c.rtf, std::strlen(c.rtf), &d));
  EXPECT_EQ(Utf8(c.text), Utf8(d.text));
  EXPECT_EQ(c.attrs, RtfKinds(d));

  multi_->ChangeValue("old text");
  multi_->SetEditable(false);
  EXPECT_TRUE(multi_->SetRtf(c.rtf));
  EXPECT_EQ(Utf8(c.text), Utf8(multi_->GetValue()));  // unreadable RTF empties it
  EXPECT_EQ(c.attrs, RtfKinds(multi_->GetAttributedString()));
  EXPECT_FALSE(multi_->IsEditable());
  multi_->SetEditable(true);
}

INSTANTIATE_TEST_SUITE_P(Table, Rtf, ::testing::ValuesIn(kRtfCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(TextCtrlRtf, ControlNotCreatedRefuses) {
  zqwxTextCtrl unmade;
  EXPECT_FALSE(unmade.SetRtf("{\\rtf1 x}"));
}

const char kXrc[] =
    "<?xml version=\"1.0\"?>\n"
    "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
    " <object class=\"wxPanel\" name=\"TEXT_PANEL\">\n"
    "  <object class=\"wxTextCtrl\" name=\"BY_SUBCLASS\" subclass=\"zqwxChordingTextCtrl\">\n"
    "   <value>v</value>\n"
    "  </object>\n"
    "  <object class=\"zqwxTextCtrl\" name=\"BY_CLASS\">\n"
    "   <style>wxTE_MULTILINE</style>\n"
    "  </object>\n"
    "  <object class=\"zqwxCodesTextCtrl\" name=\"CODES\"/>\n"
    "  <object class=\"wxTextCtrl\" name=\"PLAIN\"/>\n"
    " </object>\n"
    "</resource>\n";

TEST_F(TextCtrlTest, ResourcesCreateTheControlsByClassName) {
  wxXmlResource res(0);
  res.InitAllHandlers();
  zqwxTextCtrlAddXmlHandler(&res);
  wxXmlDocument *doc = new wxXmlDocument;
  wxMemoryInputStream in(kXrc, sizeof kXrc - 1);
  ASSERT_TRUE(doc->Load(in));
  ASSERT_TRUE(res.LoadDocument(doc, "test.xrc"));
  wxPanel *panel = res.LoadPanel(frame_, "TEXT_PANEL");
  ASSERT_NE(nullptr, panel);
  wxWindow *sub = panel->FindWindow(XRCID("BY_SUBCLASS"));
  wxWindow *cls = panel->FindWindow(XRCID("BY_CLASS"));
  ASSERT_TRUE(sub && sub->IsKindOf(wxCLASSINFO(zqwxChordingTextCtrl)));
  ASSERT_TRUE(cls && cls->IsKindOf(wxCLASSINFO(zqwxTextCtrl)));
  EXPECT_FALSE(panel->FindWindow(XRCID("PLAIN"))->IsKindOf(wxCLASSINFO(zqwxTextCtrl)));
  zqwxTextCtrl *a = dynamic_cast<zqwxTextCtrl *>(sub);
  EXPECT_TRUE(a->IsSingleLine());
  EXPECT_EQ("v", Utf8(a->GetValue()));
  a->SetRawText("\x1C" "x\x1F");
  EXPECT_EQ("\x1C" "x\x1F", Utf8(a->GetRawText()));  // the rich view is there
  EXPECT_FALSE(dynamic_cast<zqwxTextCtrl *>(cls)->IsSingleLine());
  wxWindow *codes = panel->FindWindow(XRCID("CODES"));
  ASSERT_TRUE(codes && codes->IsKindOf(wxCLASSINFO(zqwxCodesTextCtrl)));
  EXPECT_FALSE(codes->IsKindOf(wxCLASSINFO(zqwxChordingTextCtrl)));
}

}  // namespace
