// The headless document without a display: a text template loaded, its
// styles looked up, added, redefined and removed, and a native file written
// with the content length revised in its header.
#include "dialogs/zorDocument.h"

#include <gtest/gtest.h>

#include <wx/wfstream.h>

#include <string>

#include "tests/support/zqtest.h"

namespace {

class HeadlessDocument : public ::testing::Test {
 protected:
  // A text template with the given styles ("name\n  start\n  end\n" each).
  std::string Template(const std::string &styles) {
    std::string path = dir_.file("t.zqt");
    EXPECT_TRUE(zqtest::WriteFile(path, "-zorzqt 1\nTranslationTables: ENG1+ENG2/ENG3+ENG4\nStyles:\n" + styles));
    return path;
  }
  static std::string Codes(const zorDocument &d, const wchar_t *name) {
    wxString start, end;
    if (!d.GetStyleCodes(name, &start, &end)) return "<none>";
    return (start + "|" + end).utf8_string();
  }
  zqtest::TempDir dir_;
};

TEST_F(HeadlessDocument, AnUnreadableTemplateLeavesNoDocument) {
  zorDocument d;
  for (const std::string &path : {dir_.file("missing.zqt"), Template("").substr(0, 0) + dir_.path()}) {
    EXPECT_FALSE(d.SetTemplate(wxString::FromUTF8(path).wc_str())) << path;
    EXPECT_FALSE(d.StyleDefined(L"a"));
    EXPECT_FALSE(d.InsertStyle(L"a", "s", "e"));
    EXPECT_FALSE(d.RemoveStyle(L"a"));
    EXPECT_FALSE(d.RedefineStyle(L"a", "s", "e"));
    EXPECT_EQ(Codes(d, L"a"), "<none>");
    EXPECT_TRUE(d.GetBTB(true).empty());
    EXPECT_TRUE(d.GetSCT(false).empty());
  }
  ASSERT_TRUE(zqtest::WriteFile(dir_.file("bad.zqt"), "-zorzqt 1\nNoSuchKey: 1\nStyles:\n"));
  EXPECT_FALSE(d.SetTemplate(wxString::FromUTF8(dir_.file("bad.zqt")).wc_str()));
  EXPECT_FALSE(d.StyleDefined(L"a"));
}

TEST_F(HeadlessDocument, TheTemplatesTablesAndStyles) {
  zorDocument d;
  ASSERT_TRUE(d.SetTemplate(wxString::FromUTF8(Template("b\n  [s-b]\n  [e-b]\na\n  [s-a]\n  \n")).wc_str()));
  EXPECT_EQ(d.GetBTB(true), "ENG1");
  EXPECT_EQ(d.GetSCT(true), "ENG2");
  EXPECT_EQ(d.GetBTB(false), "ENG3");
  EXPECT_EQ(d.GetSCT(false), "ENG4");
  EXPECT_TRUE(d.StyleDefined(L"A"));
  EXPECT_EQ(Codes(d, L"b"), "\x1C" "s-b\x1F|\x1C" "e-b\x1F");
  EXPECT_FALSE(d.InsertStyle(L"B", "x", "y")) << "a name that differs only in case";
  EXPECT_EQ(Codes(d, L"b"), "\x1C" "s-b\x1F|\x1C" "e-b\x1F");
  EXPECT_TRUE(d.InsertStyle(L"c", "sc", "ec"));
  EXPECT_EQ(Codes(d, L"C"), "sc|ec");
  EXPECT_FALSE(d.RedefineStyle(L"missing", "x", "y"));
  EXPECT_FALSE(d.StyleDefined(L"missing"));
  EXPECT_TRUE(d.RedefineStyle(L"b", "nb", "mb"));
  EXPECT_EQ(Codes(d, L"b"), "nb|mb");
  EXPECT_EQ(Codes(d, L"c"), "sc|ec") << "the others keep their codes";
  EXPECT_EQ(Codes(d, L"a"), "\x1C" "s-a\x1F|");
}

TEST_F(HeadlessDocument, TheLastStyleCannotBeRemoved) {
  zorDocument d;
  ASSERT_TRUE(d.SetTemplate(wxString::FromUTF8(Template("one\n  s1\n  e1\ntwo\n  s2\n  e2\n")).wc_str()));
  EXPECT_FALSE(d.RemoveStyle(L"three"));
  // "one" was inserted first: its pair is 0, "two"'s is 1 until "one" goes.
  EXPECT_TRUE(d.RemoveStyle(L"ONE"));
  EXPECT_FALSE(d.StyleDefined(L"one"));
  EXPECT_EQ(Codes(d, L"two"), "s2|e2") << "now the pair at 0";
  EXPECT_FALSE(d.RemoveStyle(L"two")) << "the only style";
  EXPECT_FALSE(d.RedefineStyle(L"two", "x", "y"));
  EXPECT_EQ(Codes(d, L"two"), "s2|e2");
  EXPECT_FALSE(d.DoRemoveStyle(5));
}

TEST_F(HeadlessDocument, TheContentLengthIsRevisedAtOffset28) {
  zorDocument d;
  ASSERT_TRUE(d.SetTemplate(wxString::FromUTF8(Template("a\n  s\n  e\n")).wc_str()));
  std::string path = dir_.file("out.zqp");
  {
    wxFileOutputStream out(wxString::FromUTF8(path));
    ASSERT_TRUE(out.IsOk());
    ASSERT_TRUE(d.WriteHeader(out));
    EXPECT_EQ(out.TellO(), 234);
    std::string content(100, 'x');
    out.Write(content.data(), content.size());
    ASSERT_TRUE(d.WriteStyles(out));
    EXPECT_EQ(d.contentLength, 100);
    ASSERT_TRUE(d.ReviseHeader(out));
  }
  std::string file = zqtest::ReadFile(path);
  ASSERT_GT(file.size(), 334u);
  EXPECT_EQ(file.substr(0, 4), "\xFF\x51\x52\x4E");
  EXPECT_EQ(file.substr(4, 6), std::string("\x00\x02\x00\x01\x00\x02", 6)) << "kind 2, a print document, version 2";
  EXPECT_EQ(file.substr(28, 4), std::string("\x00\x00\x00\x64", 4));
  EXPECT_EQ(file.substr(234, 100), std::string(100, 'x'));
}

TEST_F(HeadlessDocument, StylesWrittenBeforeAnyContentRecordNone) {
  zorDocument d;
  ASSERT_TRUE(d.SetTemplate(wxString::FromUTF8(Template("a\n  s\n  e\n")).wc_str()));
  std::string path = dir_.file("empty.zqp");
  wxFileOutputStream out(wxString::FromUTF8(path));
  ASSERT_TRUE(d.WriteHeader(out));
  ASSERT_TRUE(d.WriteStyles(out));
  EXPECT_EQ(d.contentLength, 0);
}

}  // namespace
