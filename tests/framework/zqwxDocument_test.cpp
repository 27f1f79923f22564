// The document base class, its undo log and XML values, and the command
// line's single-instance connection, inside a test application derived from
// zqwxApp alone.
#include "framework/zqwxDocument.h"

#include "framework/zqwxApp.h"
#include "framework/zqwxAppIPC.h"
#include "framework/zqwxDocObject.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TestDoc : public zqwxDocument {};

// Start-up stands alone (the tests choose the roles themselves, with
// arguments of their own); documents it is asked to open are recorded.
class DocApp : public zqwxApp {
 public:
  using zqwxApp::OnInitCmdLine;
  void OnInitCmdLine(wxCmdLineParser &parser) override { zqwxApp::OnInitCmdLine(parser, false, false); }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
  bool IsDebuggerAttached() const override { return debugger; }
  zqwxDocument *DoCreateDocWin(const wxString &name) override {
    opened.push_back(name.utf8_string());
    if (refuse) return nullptr;
    auto *doc = new TestDoc;
    doc->SetFilename(name);
    created.push_back(doc);
    if (onCreated) onCreated();
    return doc;
  }

  // The program's arguments, as wx would have them.
  void SetArgs(const std::vector<std::string> &args) {
    m_args = {"doc_test"};
    m_args.insert(m_args.end(), args.begin(), args.end());
    m_ptrs.clear();
    for (std::string &a : m_args) m_ptrs.push_back(&a[0]);
    m_ptrs.push_back(nullptr);
    argc = static_cast<int>(m_args.size());
    argv.Init(argc, m_ptrs.data());
  }
  // One role in both directions, for a hand-over inside one process.
  void AddClient() { m_client = new zqwxAppClient; }
  void Reset() {
    DeleteInstanceRoles();
    m_debug = false;
    m_connections = 0;
  }
  int Reminded(const wxString &text) const {
    auto it = m_reminders.find(text);
    return it == m_reminders.end() ? 0 : it->second;
  }
  int PendingHandOvers() const { return m_connections; }

  bool debugger = false;
  bool refuse = false;
  std::vector<std::string> opened;
  std::vector<zqwxDocument *> created;
  std::function<void()> onCreated;

 private:
  std::vector<std::string> m_args;
  std::vector<char *> m_ptrs;
};
wxIMPLEMENT_APP_NO_MAIN(DocApp);

namespace {

DocApp &App() { return *static_cast<DocApp *>(zqwxApp::GetApp()); }

// A piece that writes what it does into a shared trace and counts deletions.
struct Trace {
  std::vector<std::string> steps;
  int deleted = 0;
};
class TracePiece : public zqwxDocUndoPiece {
 public:
  TracePiece(Trace &t, std::string name) : m_t(t), m_name(std::move(name)) {}
  ~TracePiece() override { m_t.deleted++; }
  void Undo() override { m_t.steps.push_back("undo " + m_name); }
  void Redo() override { m_t.steps.push_back("redo " + m_name); }

 private:
  Trace &m_t;
  std::string m_name;
};

void Record(zqwxDocument &doc, Trace &t, const std::string &description, int pieces = 1) {
  doc.UndoRecordStart(description);
  for (int i = 0; i < pieces; i++) doc.UndoRecordAddPiece(new TracePiece(t, description + "." + std::to_string(i)));
  doc.UndoRecordEnd();
}

std::string UndoText(const zqwxDocument &doc) {
  wxString d;
  return doc.CanUndo(d) ? d.utf8_string() : "-";
}
std::string RedoText(const zqwxDocument &doc) {
  wxString d;
  return doc.CanRedo(d) ? d.utf8_string() : "-";
}

// Counts wx assertions instead of failing the test, for the calls that
// are meant to assert.
class AssertCounter {
 public:
  AssertCounter() { m_previous = wxSetAssertHandler(&AssertCounter::Count); s_count = 0; }
  ~AssertCounter() { wxSetAssertHandler(m_previous); }
  int count() const { return s_count; }

 private:
  static void Count(const wxString &, int, const wxString &, const wxString &, const wxString &) { s_count++; }
  static int s_count;
  wxAssertHandler_t m_previous;
};
int AssertCounter::s_count = 0;

}  // namespace

// ---- The undo log ----

TEST(UndoLog, KeepsTheNewestHundredChanges) {
  Trace t;
  {
    TestDoc doc;
    for (int i = 0; i <= 100; i++) Record(doc, t, "c" + std::to_string(i));
    EXPECT_EQ(1, t.deleted);   // the oldest change went with its piece
    EXPECT_EQ("c100", UndoText(doc));
    for (int i = 0; i < 100; i++) {
      ASSERT_TRUE(doc.CanUndo());
      doc.Undo();
    }
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ("-", UndoText(doc));
    EXPECT_EQ("undo c1.0", t.steps.back());   // c0 is gone
    EXPECT_EQ("c1", RedoText(doc));
  }
  EXPECT_EQ(101, t.deleted);   // the rest go with the document
}

TEST(UndoLog, RecordingAfterAnUndoEmptiesTheRedoLog) {
  Trace t;
  TestDoc doc;
  Record(doc, t, "first");
  Record(doc, t, "second");
  doc.Undo();
  EXPECT_EQ("second", RedoText(doc));
  Record(doc, t, "third");
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ("-", RedoText(doc));
  EXPECT_EQ(1, t.deleted);   // the undone change is deleted, not kept
  EXPECT_EQ("third", UndoText(doc));
}

TEST(UndoLog, RecordInProgressCountsAsUndoableButNotRedoable) {
  Trace t;
  TestDoc doc;
  Record(doc, t, "done");
  doc.Undo();
  ASSERT_TRUE(doc.CanRedo());
  EXPECT_FALSE(doc.CanUndo());   // the undo log is empty
  doc.UndoRecordStart("typing");
  EXPECT_TRUE(doc.UndoRecordInProgress());
  EXPECT_EQ("typing", UndoText(doc));
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ("-", RedoText(doc));

  // A caller that trusts CanUndo during the record and undoes finds an empty
  // log: nothing changes and nothing breaks.
  {
    AssertCounter asserts;
    doc.Undo();
    EXPECT_EQ(1, asserts.count());
  }
  EXPECT_TRUE(doc.UndoRecordInProgress());
  EXPECT_EQ("typing", UndoText(doc));
  EXPECT_FALSE(doc.IsModified());   // no change was undone: the balance stands
  doc.UndoRecordEnd();
  EXPECT_FALSE(doc.UndoRecordInProgress());
  EXPECT_FALSE(doc.CanRedo());

  // A second start discards the record in progress with its pieces.
  doc.UndoRecordStart("dropped");
  doc.UndoRecordAddPiece(new TracePiece(t, "dropped"));
  int before = t.deleted;
  doc.UndoRecordStart("kept");
  EXPECT_EQ(before + 1, t.deleted);
  EXPECT_EQ("kept", UndoText(doc));
  doc.UndoRecordEnd();
}

TEST(UndoLog, EmptyLogsChangeNothing) {
  TestDoc doc;
  AssertCounter asserts;
  doc.Undo();
  doc.Redo();
  EXPECT_EQ(2, asserts.count());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.CanRedo());
}

TEST(UndoLog, PiecesUndoLastFirstAndRedoFirstFirst) {
  Trace t;
  TestDoc doc;
  doc.UndoRecordStart("three pieces");
  for (const char *n : {"first", "second", "third"}) doc.UndoRecordAddPiece(new TracePiece(t, n));
  doc.UndoRecordEnd();
  doc.Undo();
  doc.Redo();
  EXPECT_EQ((std::vector<std::string>{"undo third", "undo second", "undo first", "redo first", "redo second",
                                      "redo third"}),
            t.steps);
  EXPECT_EQ("three pieces", UndoText(doc));
}

TEST(UndoLog, ModifiedStateFollowsUndoAndRedo) {
  Trace t;
  TestDoc doc;
  Record(doc, t, "older");
  EXPECT_TRUE(doc.IsModified());
  doc.Modify(false);   // saved
  EXPECT_FALSE(doc.IsModified());
  Record(doc, t, "newer");
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_FALSE(doc.IsModified());   // back to what was saved
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());    // older than what was saved
  doc.Redo();
  EXPECT_FALSE(doc.IsModified());
  doc.Modify(true);
  EXPECT_TRUE(doc.IsModified());
  doc.Modify(false);
  EXPECT_FALSE(doc.IsModified());
}

TEST(UndoLog, ReminderIsIssuedOncePerProcess) {
  const wxString text = "Allow variable setting of undo change log in zqwxDocument object";
  Trace t;
  TestDoc a, b;
  for (int i = 0; i < 5; i++) {
    Record(a, t, "a");
    Record(b, t, "b");
  }
  a.Undo();
  b.Undo();
  EXPECT_EQ(1, App().Reminded(text));
}

// ---- XML values ----

TEST(XmlValues, DoubleIsWrittenWithSixDecimalsAndReadOnlyAsDouble) {
  std::unique_ptr<wxXmlNode> node(zqwxDocument::CreateValueNode("width", 2.5));
  ASSERT_TRUE(node);
  EXPECT_EQ(wxXML_ELEMENT_NODE, node->GetType());
  EXPECT_EQ("width", node->GetName());
  ASSERT_TRUE(node->GetChildren());
  EXPECT_EQ(wxXML_TEXT_NODE, node->GetChildren()->GetType());
  EXPECT_EQ("2.500000", node->GetChildren()->GetContent());
  EXPECT_EQ(nullptr, node->GetChildren()->GetNext());
  double d = 0;
  EXPECT_TRUE(zqwxDocument::ParseValueNode(node.get(), "width", d));
  EXPECT_DOUBLE_EQ(2.5, d);
  int i = 7;
  EXPECT_FALSE(zqwxDocument::ParseValueNode(node.get(), "width", i));
  EXPECT_EQ(7, i);
  wxString s;
  EXPECT_TRUE(zqwxDocument::ParseValueNode(node.get(), "width", s));
  EXPECT_EQ("2.500000", s);
}

TEST(XmlValues, IntAndTextRoundTrip) {
  std::unique_ptr<wxXmlNode> n(zqwxDocument::CreateValueNode("count", -12));
  int i = 0;
  EXPECT_TRUE(zqwxDocument::ParseValueNode(n.get(), "count", i));
  EXPECT_EQ(-12, i);
  std::unique_ptr<wxXmlNode> t(zqwxDocument::CreateValueNode("title", wxString::FromUTF8("Grüße, two words")));
  wxString s;
  EXPECT_TRUE(zqwxDocument::ParseValueNode(t.get(), "title", s));
  EXPECT_EQ(wxString::FromUTF8("Grüße, two words"), s);
}

// Every refusal leaves the value as it was.
struct BadValue {
  const char *name;
  std::function<wxXmlNode *()> make;
  const char *asked;
};
void PrintTo(const BadValue &c, std::ostream *os) { *os << c.name; }
class XmlValueRefused : public ::testing::TestWithParam<BadValue> {};
TEST_P(XmlValueRefused, GivesFalseAndKeepsTheValue) {
  std::unique_ptr<wxXmlNode> node(GetParam().make());
  int i = 41;
  double d = 4.25;
  EXPECT_FALSE(zqwxDocument::ParseValueNode(node.get(), GetParam().asked, i));
  EXPECT_FALSE(zqwxDocument::ParseValueNode(node.get(), GetParam().asked, d));
  EXPECT_EQ(41, i);
  EXPECT_EQ(4.25, d);
}
wxXmlNode *Element(const char *name, std::vector<wxXmlNode *> children) {
  auto *n = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  for (wxXmlNode *c : children) n->AddChild(c);
  return n;
}
wxXmlNode *Text(const char *text) { return new wxXmlNode(wxXML_TEXT_NODE, "", text); }
const BadValue kBadValues[] = {
    {"WrongName", [] { return zqwxDocument::CreateValueNode("width", 2); }, "height"},
    {"NameOfOtherCase", [] { return zqwxDocument::CreateValueNode("width", 2); }, "Width"},
    {"NoNode", [] { return static_cast<wxXmlNode *>(nullptr); }, "width"},
    {"SecondChild", [] { return Element("width", {Text("2"), Text("3")}); }, "width"},
    {"NoChild", [] { return Element("width", {}); }, "width"},
    {"ElementChild", [] { return Element("width", {Element("x", {Text("2")})}); }, "width"},
    {"CommentNode", [] { return new wxXmlNode(wxXML_COMMENT_NODE, "width", "2"); }, "width"},
    {"TrailingLetters", [] { return Element("width", {Text("12x")}); }, "width"},
    {"LeadingBlank", [] { return Element("width", {Text(" 12")}); }, "width"},
    {"EmptyText", [] { return Element("width", {Text("")}); }, "width"},
    {"DecimalComma", [] { return Element("width", {Text("2,5")}); }, "width"},
};
INSTANTIATE_TEST_SUITE_P(Table, XmlValueRefused, ::testing::ValuesIn(kBadValues),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(XmlValues, IntBeyondItsRangeIsRefused) {
  std::unique_ptr<wxXmlNode> n(Element("n", {Text("99999999999")}));
  int i = 5;
  EXPECT_FALSE(zqwxDocument::ParseValueNode(n.get(), "n", i));
  EXPECT_EQ(5, i);
  double d = 0;
  EXPECT_TRUE(zqwxDocument::ParseValueNode(n.get(), "n", d));   // a double holds it
}

// Under a decimal-comma locale the values are still written and read with a
// point. The locale is compiled into a scratch folder when the system has
// its source but not the compiled form.
TEST(XmlValues, NumbersIgnoreTheUserLocale) {
  zqtest::TempDir dir;
  std::string saved = setlocale(LC_NUMERIC, nullptr);
  const char *oldLocpath = getenv("LOCPATH");
  std::string keptLocpath = oldLocpath ? oldLocpath : "";
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) setenv("LOCPATH", dir.path().c_str(), 1);
  }
  bool german = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  if (german) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%f", 2.5);
    EXPECT_STREQ("2,500000", buf);   // the locale really is in force
    std::unique_ptr<wxXmlNode> node(zqwxDocument::CreateValueNode("width", 2.5));
    EXPECT_EQ("2.500000", node->GetChildren()->GetContent());
    double d = 0;
    EXPECT_TRUE(zqwxDocument::ParseValueNode(node.get(), "width", d));
    EXPECT_DOUBLE_EQ(2.5, d);
  }
  setlocale(LC_NUMERIC, saved.c_str());
  if (oldLocpath) setenv("LOCPATH", keptLocpath.c_str(), 1);
  else unsetenv("LOCPATH");
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
}

// ---- Documents and their list ----

TEST(Documents, FindExistingDocMatchesTheFileNameExactly) {
  DocApp &app = App();
  auto *upper = new TestDoc;
  upper->SetFilename("/docs/Letter.txt");
  auto *lower = new TestDoc;
  lower->SetFilename("/docs/letter.txt");
  app.AddDoc(nullptr);   // a null entry is passed over
  EXPECT_EQ(upper, app.FindExistingDoc("/docs/Letter.txt"));
  EXPECT_EQ(lower, app.FindExistingDoc("/docs/letter.txt"));   // file names keep their case on Linux
  EXPECT_EQ(nullptr, app.FindExistingDoc("/docs/LETTER.txt"));
  EXPECT_EQ(nullptr, app.FindExistingDoc("/docs/other.txt"));
  EXPECT_EQ(nullptr, app.FindExistingDoc(""));

  auto *twin = new TestDoc;
  twin->SetFilename("/docs/letter.txt");
  EXPECT_EQ(lower, app.FindExistingDoc("/docs/letter.txt"));   // the first in list order
  delete lower;
  EXPECT_EQ(twin, app.FindExistingDoc("/docs/letter.txt"));
  app.RemoveDoc(nullptr);
  delete upper;
  delete twin;
  EXPECT_EQ(nullptr, app.FindExistingDoc("/docs/Letter.txt"));
  for (zqwxDocument *d : app.GetDocs()) EXPECT_TRUE(d != upper && d != lower && d != twin);
}

// A connection that was never opened (wx takes a new one as open).
class Unopened : public zqwxDocumentConnection {
 public:
  Unopened() { SetConnected(false); }
};

TEST(Documents, ConnectionsBelongToTheDocument) {
  const wxString text = "Figure out why following line would cause crash";
  int before = App().Reminded(text);
  auto *doc = new TestDoc;
  zqwxDocumentConnection *a = new Unopened;
  zqwxDocumentConnection *b = new Unopened;
  EXPECT_EQ(nullptr, a->GetDocument());
  doc->OnClientConnect(a);
  doc->OnClientConnect(b);
  EXPECT_EQ(doc, a->GetDocument());
  EXPECT_EQ((std::vector<zqwxDocumentConnection *>{a, b}), doc->GetConnections());
  doc->OnClientDisconnect(a);
  delete a;
  EXPECT_EQ(before, App().Reminded(text));   // one client is still there
  doc->OnClientDisconnect(b);
  delete b;
  EXPECT_EQ(before + 1, App().Reminded(text));
  doc->OnClientConnect(new Unopened);
  delete doc;   // takes its connection with it (ASan would see a leak or a double free)
}

TEST(Documents, DocObjectIsAWxObject) {
  zqwxDocObject object;
  EXPECT_TRUE(object.IsKindOf(wxCLASSINFO(wxObject)));
  EXPECT_STREQ(L"zqwxDocObject", object.GetClassInfo()->GetClassName());
  TestDoc doc;
  EXPECT_TRUE(doc.IsKindOf(wxCLASSINFO(zqwxDocument)));
  EXPECT_TRUE(doc.IsKindOf(wxCLASSINFO(wxDocument)));
}

// ---- Document options ----

TEST(DocumentOptions, TextFormBeginsWithTheName) {
  zqwxDocumentOptions options;
  EXPECT_EQ("doc", options.Serialize(L"doc"));
  EXPECT_EQ("", options.Serialize(nullptr));
  options["key"] = "value";
  EXPECT_EQ("doc\nkey\nvalue", options.Serialize(L"doc"));

  zqwxDocumentOptions read;
  read["stale"] = "x";
  EXPECT_EQ("doc", read.Unserialize("doc\nkey\nvalue"));
  wxString v = "unchanged";
  EXPECT_FALSE(read.GetOption(L"stale", v));   // the map was emptied first
  EXPECT_EQ("unchanged", v);
  EXPECT_TRUE(read.GetOption(L"key", v));
  EXPECT_EQ("value", v);

  EXPECT_EQ("a b.txt", read.Unserialize("a b.txt"));   // a name alone, blanks and all
  EXPECT_TRUE(read.empty());
  EXPECT_EQ("", read.Unserialize(""));
  EXPECT_FALSE(read.GetOption(nullptr, v));
  read[""] = "empty key";
  EXPECT_TRUE(read.GetOption(nullptr, v));
  EXPECT_EQ("empty key", v);
}

// ---- The command line ----

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *t = getenv("TMPDIR");
    m_oldTmp = t ? t : "";
    m_hadTmp = t != nullptr;
    setenv("TMPDIR", m_tmp.path().c_str(), 1);
    App().Reset();
  }
  void TearDown() override {
    App().Reset();
    App().debugger = false;
    App().SetArgs({});
    if (m_hadTmp) setenv("TMPDIR", m_oldTmp.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  // The folder of the socket and the lock.
  std::string Folder() const { return m_tmp.path() + "zindle-" + std::to_string(geteuid()) + "/"; }

  zqtest::TempDir m_tmp;
  std::string m_oldTmp;
  bool m_hadTmp = false;
};

enum Role { kServer, kClient, kStandalone };
struct RoleCase {
  const char *name;
  std::vector<std::string> args;
  bool debugger;
  Role role;
  bool debug;
  bool parses;   // every argument is recognised
};
const RoleCase kRoles[] = {
    {"Server", {"--server"}, false, kServer, false, true},
    {"ServerWithDebug", {"--server", "--debug"}, false, kServer, true, true},
    {"OtherCaseIsNotASwitch", {"--Server"}, false, kClient, false, false},
    {"ValueAttachedIsNotASwitch", {"--server=1"}, false, kClient, false, false},
    {"SingleDashIsNotASwitch", {"-server"}, false, kClient, false, false},
    {"Client", {"--client"}, true, kClient, false, true},
    {"Standalone", {"--standalone"}, false, kStandalone, false, true},
    {"ServerBeforeClient", {"--client", "--server"}, false, kServer, false, true},
    {"NoSwitchNoDebugger", {}, false, kClient, false, true},
    {"NoSwitchWithDebugger", {}, true, kStandalone, false, true},
    {"DocumentsOnly", {"one.txt", "two words.txt"}, false, kClient, false, true},
    {"DebugSwitch", {"--standalone", "--debug"}, false, kStandalone, true, true},
    {"DebugOfOtherCase", {"--standalone", "--Debug"}, false, kStandalone, false, false},
};
void PrintTo(const RoleCase &c, std::ostream *os) { *os << c.name; }
class Roles : public CommandLine, public ::testing::WithParamInterface<RoleCase> {};
TEST_P(Roles, HiddenSwitchesChooseTheRole) {
  const RoleCase &c = GetParam();
  DocApp &app = App();
  app.SetArgs(c.args);
  app.debugger = c.debugger;
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, true);
  EXPECT_EQ(c.role == kServer, app.GetServer() != nullptr);
  EXPECT_EQ(c.role == kClient, app.GetClient() != nullptr);
  EXPECT_EQ(c.debug, app.GetDebugFlag());
  EXPECT_EQ(c.parses, parser.Parse(false) == 0);
  wxString usage = parser.GetUsageString();
  // A hidden switch shows only when it was given, exactly.
  for (const char *name : {"server", "client", "standalone", "debug"}) {
    bool given = false;
    for (const std::string &a : c.args) given = given || a == std::string("--") + name;
    EXPECT_EQ(given, usage.Contains(wxString("--") + name)) << name;
  }
}
INSTANTIATE_TEST_SUITE_P(Table, Roles, ::testing::ValuesIn(kRoles),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(CommandLine, NoInstancesAllowedMeansStandAlone) {
  DocApp &app = App();
  app.SetArgs({"--server", "--debug"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, false, false);
  EXPECT_EQ(nullptr, app.GetServer());
  EXPECT_EQ(nullptr, app.GetClient());
  EXPECT_FALSE(app.GetDebugFlag());
  EXPECT_FALSE(parser.GetUsageString().Contains("--server"));
}

TEST_F(CommandLine, NamesLiveInTheUsersOwnFolder) {
  std::string exe = zqwxApp::GetExeName(true).utf8_string();
  std::string checker = exe + "." + wxGetUserId().utf8_string() + ".srv";
  EXPECT_EQ(checker, zqwxApp::GetServerInstanceCheckerName().utf8_string());
  EXPECT_EQ(Folder() + checker, zqwxApp::GetAppServerServiceName().utf8_string());

  EXPECT_FALSE(zqwxApp::IsServerRunning());
  struct stat st;
  ASSERT_EQ(0, stat(Folder().c_str(), &st));   // made, for this user alone
  EXPECT_EQ(0700u, st.st_mode & 0777);
}

TEST_F(CommandLine, ServerRunningElsewhereIsSeen) {
  // Another process holds the server's instance name.
  int ready[2], done[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(done));
  ASSERT_FALSE(zqwxApp::IsServerRunning());
  wxString name = zqwxApp::GetServerInstanceCheckerName();
  wxString folder = wxString::FromUTF8(Folder());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    wxSingleInstanceChecker checker;
    char c = checker.Create(name + ".lock", folder) && !checker.IsAnotherRunning() ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    if (read(done[0], &c, 1) < 0) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(1, read(ready[0], &c, 1));
  EXPECT_EQ('y', c);
  EXPECT_TRUE(zqwxApp::IsServerRunning());
  ASSERT_EQ(1, write(done[1], "x", 1));
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_FALSE(zqwxApp::IsServerRunning());   // gone with its process
}

// Runs the main loop until work has run and something asks it to end; false
// when it had to be stopped after a few seconds.
bool RunLoop(std::function<void()> work, int seconds = 10) {
  bool stopped = false;
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    stopped = true;
    wxTheApp->ExitMainLoop();
  });
  guard.StartOnce(seconds * 1000);
  wxTheApp->CallAfter(work);
  wxTheApp->MainLoop();
  return !stopped;
}

TEST_F(CommandLine, ClientHandsTwoDocumentsOverAndEndsWhenBothClosed) {
  DocApp &app = App();
  app.SetArgs({"--server"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, false);
  ASSERT_NE(nullptr, app.GetServer());
  app.AddClient();   // the same process hands its documents to itself
  app.opened.clear();
  app.created.clear();

  bool handed[2] = {false, false};
  int pendingAfterFirst = -1;
  bool runningAfterFirst = false;
  size_t connectionsOfFirst = 0;
  wxTimer later;
  later.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    pendingAfterFirst = app.PendingHandOvers();
    runningAfterFirst = app.IsMainLoopRunning();
    delete app.created[1];   // the last connection closes: the client ends
  });
  app.onCreated = [&] {
    if (app.created.size() < 2) return;
    app.CallAfter([&] {
      connectionsOfFirst = static_cast<zqwxDocument *>(app.created[0])->GetConnections().size();
      delete app.created[0];
      later.StartOnce(300);
    });
  };
  bool ended = RunLoop([&] {
    handed[0] = app.CreateDocWin("a b.txt", nullptr);
    handed[1] = app.CreateDocWin("second.txt", nullptr);
  });
  app.onCreated = nullptr;
  EXPECT_TRUE(ended) << "the client did not leave its main loop";
  EXPECT_TRUE(handed[0]);
  EXPECT_TRUE(handed[1]);
  EXPECT_EQ((std::vector<std::string>{"a b.txt", "second.txt"}), app.opened);
  EXPECT_EQ(1u, connectionsOfFirst);
  EXPECT_EQ(1, pendingAfterFirst);   // the first closed connection did not end it
  EXPECT_TRUE(runningAfterFirst);
  EXPECT_EQ(0, app.PendingHandOvers());
}

TEST_F(CommandLine, ServerRefusesEveryOtherTopic) {
  DocApp &app = App();
  app.SetArgs({"--server"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, false);
  ASSERT_NE(nullptr, app.GetServer());
  wxConnectionBase *other = nullptr;
  wxConnectionBase *right = nullptr;
  bool ran = RunLoop([&] {
    zqwxAppClient client;
    other = client.MakeConnection("documents");
    right = client.MakeConnection("client");
    wxTheApp->ExitMainLoop();
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(nullptr, other);
  EXPECT_NE(nullptr, right);
  delete right;
}

TEST_F(CommandLine, ClientWithoutAServerHandsNothing) {
  DocApp &app = App();
  app.SetArgs({"--client"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, false);
  ASSERT_NE(nullptr, app.GetClient());
  app.opened.clear();
  bool handed = true;
  RunLoop([&] {
    handed = app.CreateDocWin("lost.txt", nullptr);
    wxTheApp->ExitMainLoop();
  });
  EXPECT_FALSE(handed);
  EXPECT_TRUE(app.opened.empty());
  EXPECT_EQ(0, app.PendingHandOvers());
}

// A document that arrives over a connection is opened here even in an
// instance that is also a client, and belongs to that connection; with the
// debug switch the server shows its debug log.
TEST_F(CommandLine, ServerKeepsTheConnectionOfADocumentThatArrived) {
  DocApp &app = App();
  app.SetArgs({"--server", "--debug"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, true);
  ASSERT_NE(nullptr, app.GetServer());
  app.AddClient();
  app.created.clear();
  zqwxDocumentConnection *link = new Unopened;
  EXPECT_TRUE(app.CreateDocWin("arrived.txt", link));
  ASSERT_EQ(1u, app.created.size());
  EXPECT_EQ(app.created[0], link->GetDocument());
  EXPECT_EQ(std::vector<zqwxDocumentConnection *>{link},
            static_cast<zqwxDocument *>(app.created[0])->GetConnections());
  EXPECT_NE(nullptr, zqwxApp::GetDebugLog());
  EXPECT_EQ(0, app.PendingHandOvers());   // nothing was handed on
  // The client side of a closing connection has no document: nothing happens.
  Unopened stray;
  app.OnDocumentDisconnect(&stray);
  delete app.created[0];
}

TEST_F(CommandLine, StandAloneOpensHere) {
  DocApp &app = App();
  app.SetArgs({"--standalone"});
  wxCmdLineParser parser(app.argc, app.argv);
  app.OnInitCmdLine(parser, true, false);
  app.opened.clear();
  app.created.clear();
  EXPECT_TRUE(app.CreateDocWin("here.txt", nullptr));
  ASSERT_EQ(1u, app.created.size());
  EXPECT_TRUE(static_cast<zqwxDocument *>(app.created[0])->GetConnections().empty());
  delete app.created[0];
  app.refuse = true;
  EXPECT_FALSE(app.CreateDocWin("refused.txt", nullptr));
  app.refuse = false;
  EXPECT_EQ((std::vector<std::string>{"here.txt", "refused.txt"}), app.opened);
}

// Two processes: the client starts the server itself, hands two documents
// over ("a b.txt" arrives whole) and ends once the server has closed both.
TEST_F(CommandLine, ClientStartsTheServerAndEndsAfterTheHandOver) {
  std::string log = m_tmp.file("received.txt");
  std::string cmd = "TMPDIR='" + m_tmp.path() + "' ZQ_PROBE_LOG='" + log + "' ZQ_PROBE_DOCS=2 '" +
                    ZQ_DOC_PROBE_PATH + "' 'a b.txt' second.txt 2>&1";
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  ASSERT_NE(nullptr, p);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st)) << out;
  EXPECT_EQ(0, WEXITSTATUS(st)) << out;
  // The server writes its lines before it closes the documents.
  EXPECT_EQ("a b.txt\nsecond.txt\n", zqtest::ReadFile(log)) << out;
  // The server ends by itself; its name is free again soon after.
  bool gone = false;
  for (int i = 0; i < 100 && !gone; i++) {
    gone = !zqwxApp::IsServerRunning();
    if (!gone) wxMilliSleep(50);
  }
  EXPECT_TRUE(gone);
}

// A temporary folder that other users may enter gets no socket: the server
// serves nobody, and the client reports it and ends instead of waiting.
TEST_F(CommandLine, ClientReportsAServerThatNeverComesUp) {
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0755));
  std::string log = m_tmp.file("received.txt");
  std::string cmd = "TMPDIR='" + m_tmp.path() + "' ZQ_PROBE_LOG='" + log + "' ZQ_PROBE_GUARD_MS=4000 '" +
                    ZQ_DOC_PROBE_PATH + "' lost.txt 2>&1";
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  ASSERT_NE(nullptr, p);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st)) << out;
  EXPECT_NE(0, WEXITSTATUS(st)) << out;
  EXPECT_NE(std::string::npos, out.find("Cannot launch a server")) << out;
  EXPECT_EQ("", zqtest::ReadFile(log));
  EXPECT_TRUE(std::filesystem::is_empty(Folder()));   // neither socket nor lock
}
