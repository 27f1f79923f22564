// The command line: switches as a table over argument vectors, and files
// put through an action inside the running program.
#include "base/zorSettings.h"
#include "base/zorTaskTitle.h"
#include "docdata/zorEmbosser.h"
#include "app/zorCommandLine.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorNativeFile.h"
#include "framework/zqwxXVTWin.h"
#include "tests/app/files/startup_fixture.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using startuptest::Docs;

// Runs the command line "zindle" + args.
int RunLine(const std::vector<std::wstring> &args, int prescan) {
  std::vector<const wchar_t *> argv{L"zindle"};
  for (const std::wstring &a : args) argv.push_back(a.c_str());
  return zorProcessStartupFiles(argv.data(), static_cast<int>(argv.size()), prescan);
}

struct SwitchCase {
  const char *name;
  std::vector<std::wstring> args;
  int action;
  const char *configuration;
  const char *output;
  int files;
  int copies;
};

const SwitchCase kSwitches[] = {
    {"braille abbreviated, capitals, a configuration", {L"--BRAI:Office"}, ZOR_ACTION_EMBOSS, "Office", "", 0, 1},
    {"braille without a value", {L"--braille"}, ZOR_ACTION_EMBOSS, "", "", 0, 1},
    {"print with a value is a file name", {L"--print:x"}, ZOR_ACTION_NONE, "", "", 1, 1},
    {"print", {L"--print"}, ZOR_ACTION_PRINT, "", "", 0, 1},
    {"simulated abbreviated", {L"--sim"}, ZOR_ACTION_SIMULATED, "", "", 0, 1},
    {"copies of a word is a file name", {L"--copies=abc"}, ZOR_ACTION_NONE, "", "", 1, 1},
    {"copies", {L"--copies=3"}, ZOR_ACTION_NONE, "", "", 0, 3},
    {"debug without a folder is a file name", {L"--debug"}, ZOR_ACTION_NONE, "", "", 1, 1},
    {"brf with its output", {L"--brf=/a:b/out.brf"}, ZOR_ACTION_BRF, "", "/a:b/out.brf", 0, 1},
    {"brf without a value is a file name", {L"--brf"}, ZOR_ACTION_NONE, "", "", 1, 1},
    {"prf after a colon", {L"--prf:o.txt"}, ZOR_ACTION_PRF, "", "o.txt", 0, 1},
    {"dumpstyles", {L"--dumpstyles=s.txt"}, ZOR_ACTION_DUMPSTYLES, "", "s.txt", 0, 1},
    {"dumpstyles abbreviated", {L"--dump=s.txt"}, ZOR_ACTION_DUMPSTYLES, "", "s.txt", 0, 1},
    {"dumpstyles_xml", {L"--DumpStyles_XML=s.xml"}, ZOR_ACTION_DUMPSTYLES_XML, "", "s.xml", 0, 1},
    {"dumptemplate", {L"--dumptemplate=t.txt"}, ZOR_ACTION_DUMPTEMPLATE, "", "t.txt", 0, 1},
    {"RemoveEmbosserInfo", {L"--removeembosserinfo"}, ZOR_ACTION_REMOVE_EMBOSSER, "", "", 0, 1},
    {"RemovePageInfo", {L"--RemovePageInfo"}, ZOR_ACTION_REMOVE_PAGE, "", "", 0, 1},
    {"RemovePrinterInfo", {L"--RemovePrinterInfo"}, ZOR_ACTION_REMOVE_PRINTER, "", "", 0, 1},
    {"the last action holds", {L"--print", L"--brf=x", L"a.zqb"}, ZOR_ACTION_BRF, "", "x", 1, 1},
    {"a single hyphen is a file name", {L"-"}, ZOR_ACTION_NONE, "", "", 1, 1},
    {"an empty argument is nothing", {L""}, ZOR_ACTION_NONE, "", "", 0, 1},
    {"an undeclared switch is a file name", {L"--api:x"}, ZOR_ACTION_NONE, "", "", 1, 1},
};

class CommandLineSwitches : public Docs {
 protected:
  void TearDown() override {
    gAutoProcessingToRemovePrinterInfo = false;
    xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, 0);
    Docs::TearDown();
  }
};

TEST_F(CommandLineSwitches, ATableOfArgumentVectors) {
  for (const SwitchCase &c : kSwitches) {
    wxLogNull quiet;   // "Ignoring ..." of the empty argument
    int result = RunLine(c.args, 1);
    const zorStartupOptions &o = gStartupOptions;
    EXPECT_EQ(o.action, c.action) << c.name;
    EXPECT_EQ(o.configuration.utf8_string(), c.configuration) << c.name;
    EXPECT_EQ(o.output.utf8_string(), c.output) << c.name;
    EXPECT_EQ(o.files, c.files) << c.name;
    EXPECT_EQ(o.copies, c.copies) << c.name;
    EXPECT_EQ(result, c.files > 0 && c.action != ZOR_ACTION_NONE ? 1 : 0) << c.name;
  }
  EXPECT_TRUE(gAutoProcessingToRemovePrinterInfo);
}

TEST_F(CommandLineSwitches, PageSizeReadsCellsAndLines) {
  RunLine({L"--pagesize=40x25"}, 1);
  EXPECT_EQ(gStartupOptions.cellsPerLine, 40);
  EXPECT_EQ(gStartupOptions.linesPerPage, 25);
  EXPECT_EQ(gStartupOptions.files, 0);
  RunLine({L"--pagesize=40"}, 1);
  EXPECT_EQ(gStartupOptions.cellsPerLine, 0);
  EXPECT_EQ(gStartupOptions.files, 1) << "a size that does not read is a file name";
}

TEST_F(CommandLineSwitches, PromptSetsTheModeOnlyForItsThreeWords) {
  const struct {
    const wchar_t *arg;
    long before, after;
  } cases[] = {
      {L"--prompt:stop", 0, 2},    {L"--PROMPT:Continue", 0, 1}, {L"--prompt:prompt", 2, 0},
      {L"--prompt", 2, 0},         {L"--prompt:maybe", 2, 2},    {L"--prompt:maybe", 1, 1},
      {L"--prompt=stop", 1, 1},
  };
  for (const auto &c : cases) {
    xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, c.before);
    RunLine({c.arg}, 1);
    EXPECT_EQ(xvt_vobj_get_attr(nullptr, ATTR_QUOR_PROMPT_MODE), c.after) << wxString(c.arg);
  }
}

TEST_F(CommandLineSwitches, TitleActsOnlyInThePreScanAndKeeps49Characters) {
  wchar_t saved[50];
  wcscpy(saved, gTaskWinTitleTemplate);
  std::wstring longer(60, L'T');
  RunLine({L"--title:" + longer}, 1);
  EXPECT_EQ(std::wstring(gTaskWinTitleTemplate), longer.substr(0, 49));
  RunLine({L"--title:second"}, 0);
  EXPECT_EQ(std::wstring(gTaskWinTitleTemplate), longer.substr(0, 49)) << "the second pass leaves it";
  wcscpy(gTaskWinTitleTemplate, saved);
}

TEST_F(CommandLineSwitches, TemplateHoldsForTheRunOnly) {
  wchar_t saved[151];
  wcscpy(saved, globalSettings.DefaultTemplate);
  RunLine({L"--template=English (UEB) - basic", L"--template=no such template"}, 1);
  EXPECT_STREQ(globalSettings.DefaultTemplate, saved) << "restored at the end";
}

// "--stderr" twice: one target of its own at a time, and the target active
// before it is active again afterwards.
TEST_F(CommandLineSwitches, StderrTwiceLeavesOneTargetAndRestoresTheOld) {
  wxLog *before = wxLog::GetActiveTarget();
  std::string path = dir.file("stderr.txt");
  fflush(stderr);
  int saved = dup(2);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 2);
  close(fd);
  RunLine({L"--stderr", L"--stderr", L""}, 1);
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  EXPECT_EQ(wxLog::GetActiveTarget(), before);
  std::string text = zqtest::ReadFile(path);
  size_t first = text.find("Ignoring command line parameter: ");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("Ignoring command line parameter: ", first + 1), std::string::npos) << "written once";
}

// Whether a run shows no window is read from the arguments alone, before
// anything is applied: an action, a file, and no question asked in a box;
// and whether it only writes files, drawing nothing on screen or on paper.
TEST_F(CommandLineSwitches, UnattendedRunsAreKnownFromTheArguments) {
  const struct {
    const char *name;
    std::vector<std::wstring> args;
    bool unattended, onlyFiles;
  } cases[] = {
      {"an output and a file", {L"--brf=out.brf", L"in.txt"}, true, true},
      {"a file before the action", {L"in.txt", L"--prf=out.txt"}, true, true},
      {"embossing", {L"--braille:Mine", L"in.zqb"}, true, false},
      {"printing", {L"--print", L"in.txt"}, true, false},
      {"simulated embossing", {L"--simulated", L"in.zqb"}, true, false},
      {"a file and then embossing", {L"--brf=out.brf", L"--braille", L"in.zqb"}, true, false},
      {"a style dump", {L"--DumpStyles=out.txt", L"in.docx"}, true, true},
      {"a later switch keeps the action", {L"--brf=out.brf", L"--prompt:stop", L"--title=x", L"in.txt"}, true, true},
      {"the debug folder is no file", {L"--brf=out.brf", L"--debug", L"folder"}, false, false},
      {"no file", {L"--brf=out.brf"}, false, false},
      {"an empty argument is no file", {L"--brf=out.brf", L""}, false, false},
      {"no action", {L"in.txt"}, false, false},
      {"no arguments", {}, false, false},
      {"questions asked in boxes", {L"--prompt", L"--brf=out.brf", L"in.txt"}, false, false},
      {"an unknown prompt word asks too", {L"--prompt:maybe", L"--brf=out.brf", L"in.txt"}, false, false},
      {"prompt continue", {L"--prompt:continue", L"--RemovePageInfo", L"in.zqb"}, true, true},
      {"an output switch without its value", {L"--brf", L"in.txt"}, false, false},
  };
  for (const auto &c : cases) {
    std::vector<const wchar_t *> argv{L"zindle"};
    for (const std::wstring &a : c.args) argv.push_back(a.c_str());
    EXPECT_EQ(zorCommandLineRunsUnattended(argv.data(), static_cast<int>(argv.size())), c.unattended) << c.name;
    EXPECT_EQ(zorCommandLineOnlyWritesFiles(argv.data(), static_cast<int>(argv.size())), c.onlyFiles) << c.name;
  }
}

// ---- Files through an action, in the running program ----

class CommandLineActions : public Docs {
 protected:
  void TearDown() override {
    xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, 0);
    gAutoProcessingToRemovePrinterInfo = false;
    Docs::TearDown();
  }
  // A native document of kind with text, as path.
  std::string Native(zor__e_wdt kind, const std::string &text, const std::string &name) {
    zorWindSpecs *d = New(kind);
    if (!d) return "";
    SetText(d, text);
    std::string path = dir.file(name);
    {
      wxFFile file(path, "w+b");
      EXPECT_TRUE(file.IsOpened() && d->WriteFile(file, ZOR_WRITE_CONTENT, zorGetPreferredFileVersion(d)));
    }
    zorDestroyDocument(d);
    return path;
  }
  static std::wstring W(const std::string &s) { return wxString::FromUTF8(s).ToStdWstring(); }
};

TEST_F(CommandLineActions, APrintDocumentIsTranslatedAndNeitherStaysOpen) {
  std::string in = Native(ZOR_WDT_PRINT, "the cat sat", "print.zqp");
  std::string out = dir.file("out.brf");
  EXPECT_EQ(RunLine({L"--prompt:stop", W("--brf=" + out), W(in)}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 0);
  EXPECT_EQ(Count(), 0) << "the untranslated document is not left open";
  std::string brf = zqtest::ReadFile(out);
  EXPECT_NE(brf.find("! CAT SAT"), std::string::npos) << brf;
}

// The page size of the command line applies to each document before its
// action: no line of the braille-ready file is wider than its cells, no page
// longer than its lines.
TEST_F(CommandLineActions, ThePageSizeReflowsTheDocumentBeforeItsAction) {
  std::string words;
  for (int i = 0; i < 60; i++) words += "abc def ghi ";
  std::string in = Native(ZOR_WDT_BRAILLE, words, "long.zqb");
  std::string out = dir.file("out.brf");
  EXPECT_EQ(RunLine({L"--prompt:stop", L"--pagesize=20x5", W("--brf=" + out), W(in)}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 0);
  std::string brf = zqtest::ReadFile(out);
  ASSERT_FALSE(brf.empty());
  size_t widest = 0, lines = 0, longest = 0;
  for (size_t at = 0; at < brf.size();) {
    size_t end = brf.find('\n', at);
    if (end == std::string::npos) end = brf.size();
    std::string line = brf.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '\f') {
      longest = std::max(longest, lines);
      lines = 0;
      line.erase(0, 1);
    }
    widest = std::max(widest, line.size());
    lines++;
    at = end + 1;
  }
  EXPECT_EQ(widest, 20u) << brf;
  EXPECT_LE(std::max(longest, lines), 5u) << brf;
}

// Every file gets the action in force, wherever it stands on the line; a
// run that asks for output goes on by itself without "--prompt": no box
// waits, and what failed is counted.
TEST_F(CommandLineActions, EveryFileGetsTheActionAndNoBoxWaits) {
  std::string in = Native(ZOR_WDT_BRAILLE, "abc", "b.zqb");
  std::string out = dir.file("out.brf");
  EXPECT_EQ(RunLine({W(in), W("--brf=" + out)}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 0);
  EXPECT_EQ(Count(), 0) << "the file before the switch is not left open";
  EXPECT_FALSE(zqtest::ReadFile(out).empty());
  EXPECT_EQ(xvt_vobj_get_attr(nullptr, ATTR_QUOR_PROMPT_MODE), ZOR_PROMPT_UNATTENDED);

  xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, ZOR_PROMPT_ASK);
  std::string missing = dir.file("no/such/folder/out.brf");
  EXPECT_EQ(RunLine({W(dir.file("absent.zqb")), W("--brf=" + missing), W(in)}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 2);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(startuptest::Shown().empty()) << "no box: " << startuptest::Shown()[0];
}

TEST_F(CommandLineActions, WithoutAnActionAFileStaysOpen) {
  std::string in = Native(ZOR_WDT_BRAILLE, "abc", "b.zqb");
  EXPECT_EQ(RunLine({W(in)}, 0), 0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(CommandLineActions, FailuresAreCountedAndNothingIsLeftHalfWritten) {
  std::string in = Native(ZOR_WDT_BRAILLE, "abc", "b.zqb");
  std::string missing = dir.file("no/such/folder/out.brf");
  EXPECT_EQ(RunLine({L"--prompt:continue", W("--brf=" + missing), W(in), W(dir.file("absent.zqb"))}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 2);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(startuptest::Shown().empty()) << "no box under --prompt:continue: " << startuptest::Shown()[0];
}

TEST_F(CommandLineActions, RewritingTouchesOnlyNativeFiles) {
  std::string in = Native(ZOR_WDT_BRAILLE, "abc", "b.zqb");
  std::string source = dir.file("plain.txt");
  zqtest::WriteFile(source, "plain text\n");
  EXPECT_EQ(RunLine({L"--prompt:stop", L"--RemoveEmbosserInfo", W(in), W(source)}, 0), 1);
  EXPECT_EQ(gStartupOptions.failures, 1) << "the text file is reported";
  EXPECT_EQ(zqtest::ReadFile(source), "plain text\n") << "an imported source is never replaced";
  std::string bytes = zqtest::ReadFile(in);
  ASSERT_GT(bytes.size(), 10u);
  EXPECT_EQ(bytes.substr(0, 4), "\xFF\x51\x52\x4E");
}

}  // namespace
