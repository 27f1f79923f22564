#include "base/zorAppUtil.h"
#include "devices/zorPrintingInfo.h"

#include "base/zorDlgUtil.h"
#include "base/zorSettings.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqslistr.h"
#include "devices/zorPrintingInfo.h"
#include "docdata/zorWindSpecs.h"
#include "editor/pgi.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/app/app_test_support.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest_chi.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(PageLabel, FromTheMapOrThePlainCount) {
  PGI_INT_PAGE_MAP map[3] = {};
  map[0] = {4, ' ', 1, {}};
  map[1] = {12, 'p', 0, {}};
  map[2] = {7, ' ', 0, {}};
  struct Case { int index; unsigned long size; const char *label; };
  const Case kCases[] = {{1, 32, "IV"}, {2, 32, "p12"}, {3, 32, "7"}, {4, 32, "4"}, {0, 32, "0"},
                         {2, 3, "p1"},  {2, 2, "1"},    {40, 2, "4"}};
  for (const Case &c : kCases) {
    char out[32];
    EXPECT_STREQ(c.label, zorPageLabel(map, 3, c.index, out, c.size)) << c.index << " " << c.size;
  }
  char out[8];
  EXPECT_STREQ("2", zorPageLabel(nullptr, 0, 2, out, sizeof out));
}

// A job's page label: the job record's count in the job's own page map.
TEST(PageLabel, OfTheJobBeingOutput) {
  PGI_INT_PAGE_MAP map[2] = {};
  map[0].page_number = 4;
  map[0].roman = 1;
  map[1].page_number = 12;
  map[1].num_suffix = 'p';
  zorPrintingInfo job{};
  job.owner = &job;
  job.pageMap = map;
  job.pageCount = 2;
  struct Case { int count; const char *label; };
  const Case kCases[] = {{1, "IV"}, {2, "p12"}, {3, "3"}};
  char out[16];
  for (const Case &c : kCases) {
    job.count = c.count;
    EXPECT_STREQ(c.label, zorDocDisplayedPage(&job, out, sizeof out)) << c.count;
  }
  job.pageMap = nullptr;   // no map: the count itself
  job.count = 2;
  EXPECT_STREQ("2", zorDocDisplayedPage(&job, out, sizeof out));
  EXPECT_STREQ("", zorDocDisplayedPage(nullptr, out, sizeof out));
}

TEST(PrintingDoeDoc, TheSelectionsModelElseTheDocuments) {
  zorWindSpecs *doc = doctest::NewDocument("text");
  doeh *own = reinterpret_cast<doeh *>(0x1000), *selection = reinterpret_cast<doeh *>(0x2000);
  doc->m_Editor = own;
  zorPrintingInfo job{};
  job.document = doc;
  EXPECT_EQ(zorPrintingDoeDoc(&job), own);
  job.selectionDoc = selection;
  EXPECT_EQ(zorPrintingDoeDoc(&job), selection);
  doc->m_Editor = nullptr;   // never made: nothing for the record to free
  doctest::Release(doc);
  job = zorPrintingInfo{};
  EXPECT_EQ(zorPrintingDoeDoc(&job), nullptr);
  EXPECT_EQ(zorPrintingDoeDoc(nullptr), nullptr);
}

// An edit buffer over text in a paged file of its own.
struct Buffer {
  FILE *file = std::tmpfile();
  edch *pf = nullptr;
  std::vector<unsigned char> memory = std::vector<unsigned char>(512);
  ebwh *h = nullptr;
  explicit Buffer(const std::string &text) {
    pf = edcopn(file, 0, nullptr);
    edcwr(pf, 0, text.data(), text.size());
    int64_t n = static_cast<int64_t>(text.size());
    h = ebwini(pf, n, 0, n, memory.data(), static_cast<int>(memory.size()), 0, nullptr, 0, 0, 8);
  }
  ~Buffer() {
    if (h) ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
  }
};

TEST(FindCode, ParametersCountUnlessExact) {
  // Codes start at 2 (ind5), 10 (indent), 19 (ind) and 25 (ind~3).
  Buffer b("ab\x1c" "ind5\x1f" "cd\x1c" "indent\x1f" "e\x1c" "ind\x1f" "f\x1c" "ind~3\x1f");
  ebwmca(b.h, 3);
  EXPECT_EQ(2, zorFindCodeIn(b.h, "ind", 0, 0, -1));
  EXPECT_EQ(3, ebwgl(b.h));   // the cursor stays
  EXPECT_EQ(19, zorFindCodeIn(b.h, "ind", 0, 3, -1));   // indent is never taken for ind
  EXPECT_EQ(19, zorFindCodeIn(b.h, "ind", 1, 0, -1));
  EXPECT_EQ(25, zorFindCodeIn(b.h, "ind", 0, 20, -1));
  EXPECT_EQ(-1, zorFindCodeIn(b.h, "ind", 1, 20, -1));
  EXPECT_EQ(10, zorFindCodeIn(b.h, "indent", 1, 0, -1));
  EXPECT_EQ(-1, zorFindCodeIn(b.h, "ind", 0, 3, 18));   // the limit ends the search
  EXPECT_EQ(19, zorFindCodeIn(b.h, "ind", 0, 3, 19));
  EXPECT_EQ(-1, zorFindCodeIn(b.h, std::string(254, 'x').c_str(), 0, 0, -1));
}

class Entities : public zqtest::ShippedCharTable {};
TEST_F(Entities, CodesCharactersAndLeadBytes) {
  int lead = -1;
  for (int i = 128; i < 256 && lead < 0; i++)
    if (_vemsi[i].flags & ZQCHI_LEAD) lead = i;
  ASSERT_GE(lead, 0);
  std::string text = "a\x1cpg\x1f";
  text += static_cast<char>(lead);
  text += 'x';
  text += "\x1copen";
  Buffer b(text);
  EXPECT_EQ(1, entity_length_of(b.h, 0));
  EXPECT_EQ(4, entity_length_of(b.h, 1));
  EXPECT_EQ(2, entity_length_of(b.h, 5));
  EXPECT_EQ(5, entity_length_of(b.h, 7));   // an open code runs to the end
  EXPECT_EQ(0, entity_length_of(b.h, 99));
  EXPECT_EQ(0, ebwgl(b.h));
}

TEST(StringLists, IndexCopyAndClear) {
  s_zq_slistr_sl_def narrow{}, wide{}, copy{};
  zq_xvtr_slist_init(&narrow, 1);
  zq_xvtr_swlist_init(&wide, 0);
  zq_xvtr_slist_init(&copy, 1);
  zq_xvtr_slist_add_at_elt(&narrow, nullptr, "Print", 4);
  zq_xvtr_slist_add_at_elt(&narrow, nullptr, "BRAILLE", 9);
  zq_xvtr_swlist_add_at_elt(&wide, nullptr, L"BRAILLE", 0);
  EXPECT_EQ(1, zorGetStringIndex("Braille", &narrow));
  EXPECT_EQ(-1, zorGetStringIndex("Brail", &narrow));
  EXPECT_EQ(-1, zorGetStringIndexW(L"Braille", &wide));
  EXPECT_EQ(0, zorGetStringIndexW(L"BRAILLE", &wide));
  EXPECT_STREQ("BRAILLE", static_cast<const char *>(zor_slist_last(&narrow)));
  EXPECT_STREQ(L"BRAILLE", static_cast<const wchar_t *>(zor_slist_last(&wide)));

  s_zq_slistr_sl_def *to = &copy, *from = &narrow;
  zorSlistCopy(&to, &from);
  zorSlistCopy(&to, &from);
  ASSERT_EQ(4, zq_xvtr_slist_count(&copy));
  int64_t data = 0;
  EXPECT_STREQ("BRAILLE", zq_xvtr_slist_get_elt(&copy, 3, &data));
  EXPECT_EQ(9, data);
  clear_slist(&copy);
  EXPECT_EQ(0, zq_xvtr_slist_count(&copy));
  EXPECT_EQ(nullptr, zor_slist_last(&copy));
  zq_xvtr_slist_destroy(&narrow);
  zq_xvtr_swlist_destroy(&wide);
  zq_xvtr_slist_destroy(&copy);
}

TEST(Conversions, WideningIsBounded) {
  wchar_t out[8];
  wmemset(out, L'x', 8);
  EXPECT_EQ(nullptr, zorA2W("abc", out, 3));
  EXPECT_STREQ(L"", zorA2W("abc", out, 4));
  EXPECT_STREQ(L"ab", zorA2W("abcdef", out, 12));
  EXPECT_STREQ(L"\u00e9", zorA2W("\xe9", out, 32));   // bytes as unsigned values
  EXPECT_STREQ(L"", zorA2W(nullptr, out, 32));
}

class Texts : public zqtest::ShippedCharTable {};
TEST_F(Texts, QuoricodeAndVemsiToUnicode) {
  wchar_t out[4];
  const unsigned q[] = {'a', 'b', 0};
  EXPECT_STREQ(L"ab", zor_quoricode_to_unicode(q, out, 4));
  EXPECT_STREQ(L"abc", zor_vemsi_to_unicode("abcdef", out, 4));
  EXPECT_STREQ(L"", zor_vemsi_to_unicode(nullptr, out, 4));
  char buf[16];
  EXPECT_STREQ("\x1c" "lea\x1f", zorGetDefaultShortcutInVemsiBuf("newrefpagecode", buf, sizeof buf));
  EXPECT_STREQ("", zorGetDefaultShortcutInVemsiBuf("NoSuchShortcut", buf, sizeof buf));
  EXPECT_STREQ("", zorGetDefaultShortcutInVemsiBuf("NewRefPageCode", buf, 5));   // does not fit
}

class Shortcuts : public zqtest::ShippedCharTable {
 protected:
  void TearDown() override { gAppSettings.SetPackage(wxEmptyString); }
  apptest::ScratchHome home_;
};
TEST_F(Shortcuts, DefaultsAndTheUsersOwn) {
  struct Case { const char *name, *text; };
  const Case kDefaults[] = {{"FlushRightCode", "\x1c" "fr;p~\".\x1f"}, {"Grade0Code", "\x1c" "cz\x1f"},
                            {"ComputerBrailleCode", "\x1c" "cb\x1f"},   {"NewLineCode", "\x1c<\x1f"},
                            {"NewPageCode", "\x1c" "pg\x1f"},           {"NEWREFPAGECODE", "\x1c" "lea\x1f"},
                            {"Other", ""}};
  for (const Case &c : kDefaults) EXPECT_STREQ(c.text, zorGetDefaultShortcut(c.name)) << c.name;

  std::filesystem::create_directories(home_.config() + "zindle");
  zqtest::WriteFile(home_.config() + "zindle/zqtest shortcuts.conf", "[Shortcuts]\nNewPageCode=\nGrade0Code=[g1]\n");
  gAppSettings.SetPackage("zqtest shortcuts");
  char out[100];
  EXPECT_TRUE(zorShortcutText("NewRefPageCode", out, sizeof out));
  EXPECT_STREQ("\x1c" "lea\x1f", out);
  EXPECT_FALSE(zorShortcutText("NewPageCode", out, sizeof out));   // the user emptied it
  EXPECT_FALSE(zorShortcutText("Other", out, sizeof out));
  EXPECT_TRUE(zorShortcutText("Grade0Code", out, sizeof out));
  EXPECT_STREQ("[g1]", out);
}

TEST(ConfigFlags, ReadFromTheirPackage) {
  apptest::ScratchHome home;
  std::filesystem::create_directories(home.config() + "zindle");
  zqtest::WriteFile(home.config() + "zindle/PreReleasePackages.conf", "EqnEditor=1\n");
  zqtest::WriteFile(home.config() + "zindle/zqtest flags.conf", "TXX=1\n");
  gAppSettings.SetPackage("zqtest flags");
  EXPECT_EQ(1, zorConfigFlagIsSet("TXX", 0));
  EXPECT_EQ(0, zorConfigFlagIsSet("EqnEditor", 0));
  EXPECT_EQ(1, zorConfigFlagIsSet("EqnEditor", 1));
  EXPECT_EQ(0, zorConfigFlagIsSet("TXX", 1));
  gAppSettings.SetPackage(wxEmptyString);
}

TEST(Rects, InsetAndFonts) {
  RCT r{10, 20, 110, 220};
  zorInsetRect(&r, 5, 7);
  EXPECT_EQ(15, r.left);
  EXPECT_EQ(105, r.right);
  EXPECT_EQ(27, r.top);
  EXPECT_EQ(213, r.bottom);
  zorInsetRect(&r, 65541, 0);   // taken as 16-bit: 5
  EXPECT_EQ(20, r.left);
  EXPECT_EQ(1302, zorAdjustFontForPrinting(1202));
  EXPECT_EQ(1303, zorAdjustFontForPrinting(1203));
  EXPECT_EQ(1201, zorAdjustFontForPrinting(1201));
  wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  EXPECT_EQ(static_cast<unsigned long>(c.Blue()) << 16 | static_cast<unsigned long>(c.Green()) << 8 | c.Red(),
            zorGetBackColor());
}

TEST(PrintCodePages, ToolkitEncodingsInOrder) {
  wxArrayString names = zorPrintCodePages();
  ASSERT_FALSE(names.empty());
  for (const wxString &n : names) EXPECT_FALSE(n.StartsWith("unknown-")) << n;
  EXPECT_NE(wxNOT_FOUND, names.Index("iso-8859-1", false));
  EXPECT_NE(wxNOT_FOUND, names.Index("windows-1252", false));

  wxDialog dialog(nullptr, wxID_ANY, "codes");
  auto *choice = new wxChoice(&dialog, wxID_ANY);
  choice->Append("first");
  zorAddPrintCodePagesToControl(choice, L"ISO-8859-2");
  EXPECT_EQ(static_cast<unsigned>(names.size() + 1), choice->GetCount());   // the list is not emptied
  EXPECT_TRUE(choice->GetStringSelection().IsSameAs("iso-8859-2", false)) << choice->GetStringSelection();
  auto *none = new wxChoice(&dialog, wxID_ANY);
  zorAddPrintCodePagesToControl(none, L"no-such-page");
  EXPECT_EQ(wxNOT_FOUND, none->GetSelection());
}

TEST(Fonts, FacesTheToolkitAccepts) {
  EXPECT_FALSE(zorIsFontAvailable(""));
  EXPECT_FALSE(zorIsFontAvailable(nullptr));
  EXPECT_EQ(zorIsMoonFontAvailable(), zorIsMoonFontAvailable());
}

TEST(Controls, ReplacingTextAndFillingLists) {
  zqwxXVTRegisterDialog(9950, "ZQTEST_UTIL");
  zqwxXVTRegisterControl(9950, 6, "ZQTEST_UTIL_TEXT");
  zqwxXVTRegisterControl(9950, 7, "ZQTEST_UTIL_LIST");
  wxDialog dialog(nullptr, XRCID("ZQTEST_UTIL"), "util");
  auto *text = new wxTextCtrl(&dialog, XRCID("ZQTEST_UTIL_TEXT"), "Page %P of %P", wxDefaultPosition, wxDefaultSize,
                              0, wxDefaultValidator, "ZQTEST_UTIL_TEXT");
  auto *list = new wxListBox(&dialog, XRCID("ZQTEST_UTIL_LIST"), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                             wxDefaultValidator, "ZQTEST_UTIL_LIST");
  zorReplaceControlTextA(&dialog, 6, "%P", "12");
  EXPECT_EQ("Page 12 of 12", text->GetValue());
  zorReplaceControlTextA(&dialog, 99, "a", "b");   // no such control

  zorListXVTPopulator byNumber(&dialog, 7);
  byNumber.Add("one");
  byNumber.Add("two");
  byNumber.SetSel(1);
  byNumber.SetSel(5);   // out of range: the selection stays
  EXPECT_EQ(2, byNumber.Count());
  EXPECT_EQ(1, list->GetSelection());
  zorListWxPopulator direct(list);
  direct.Add("three");
  EXPECT_EQ(3, direct.Count());
  zorListXVTPopulator missing(&dialog, 99);
  missing.Add("lost");
  EXPECT_EQ(0, missing.Count());
}

TEST(Ornaments, FlagOfAPageCell) {
  pgich row0[2] = {{'a', 0}, {'=', PGI_ATTR_BOX}};
  pgich *cells[2] = {row0, row0};
  int lengths[2] = {2, 0};
  pgih page{};
  page.rows = 1;
  page.cells = cells;
  page.line_len = lengths;
  EXPECT_FALSE(zorCharIsOrnamental(&page, 0, 0));
  EXPECT_TRUE(zorCharIsOrnamental(&page, 0, 1));
  EXPECT_FALSE(zorCharIsOrnamental(&page, 0, 2));
  EXPECT_FALSE(zorCharIsOrnamental(&page, 1, 0));
  EXPECT_FALSE(zorCharIsOrnamental(nullptr, 0, 0));
}

TEST(SelectionDocument, FreedAndCleared) {
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  auto *memory = static_cast<unsigned char *>(std::malloc(64));
  auto *marks = static_cast<int64_t *>(std::calloc(7, sizeof(int64_t)));
  ebwh *buffer = ebwini(pf, 0, 0, 0, memory, 64, 0, marks, 7, 0, 8);
  doeh *model = nullptr;
  zorSelectionDocDestroy(&model, &buffer, &memory, &marks, &pf);
  EXPECT_EQ(nullptr, buffer);
  EXPECT_EQ(nullptr, memory);
  EXPECT_EQ(nullptr, marks);
  EXPECT_EQ(nullptr, pf);
  zorSelectionDocDestroy(&model, &buffer, &memory, &marks, &pf);   // all null: nothing
  std::fclose(file);
}

TEST(InstanceLock, AnotherHolderMeansAnotherInstance) {
  apptest::ScratchHome home;
  std::string lock = home.data() + "zindle/instance.lock";
  std::filesystem::create_directories(home.data() + "zindle");
  int ready[2], done[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(done));
  pid_t child = fork();
  if (child == 0) {
    int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    char c = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(1, read(ready[0], &c, 1));
  ASSERT_EQ('y', c);
  EXPECT_EQ(1, zorOtherZORRunning(0));
  EXPECT_FALSE(zorTakeInstanceLock());
  (void)!write(done[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  // The other instance has gone: this one takes the lock and is alone.
  EXPECT_EQ(0, zorOtherZORRunning(0));
  EXPECT_TRUE(zorTakeInstanceLock());
  EXPECT_EQ(0, zorOtherZORRunning(0));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(Stubs, AnswerWhatTheirCallersExpect) {
  EXPECT_EQ(0, zorCheckRorurori(1));
  zorSetWriteProtected(nullptr);
  dadOvoHackEnableDisableMenu(1, 2);
  zorDestroyFontMeasureWindow();
}

}  // namespace
