#include "embosser/zqemb_job.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "embosser/zqemb_form.h"
#include "embosser/zqemb_port.h"
#include "tests/embosser/zqemb_fixture.h"

namespace {

rlimit g_saved_limit{RLIM_INFINITY, RLIM_INFINITY};

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] =
    "\"Plain\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Sides\" { CanDoInterpoint ManualInterpoint\n"
    "  Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Formless\" { }\n"
    "\"Bmp\" { Driver = \"Emb_BMP_EmbosserDriver\"\n"
    "  Form \"11_w\" = 110 x 115; SinglePage; 32 x 22; 32 x 22 }\n";

// A print server in front of CUPS: the queues it lists and what it was given.
struct Printed { std::string printer, title, bytes; bool raw; };
struct FakeServer {
  static std::vector<std::string> queues;
  static bool raw;
  static std::vector<Printed> printed;
  static std::vector<std::wstring> documents;  // titles of drawing contexts
  static int open_documents;
  static std::string refusal;        // the reason every job is refused with; "" takes them
  static std::string default_queue;  // "" none
  static const Emb_PrintServer kServer;
  static void Reset() {
    queues = {"Office", "Braille_Queue"};
    raw = true;
    printed.clear();
    documents.clear();
    open_documents = 0;
    refusal.clear();
    default_queue.clear();
  }
};
std::vector<std::string> FakeServer::queues;
bool FakeServer::raw;
std::vector<Printed> FakeServer::printed;
std::vector<std::wstring> FakeServer::documents;
int FakeServer::open_documents;
std::string FakeServer::refusal, FakeServer::default_queue;
const Emb_PrintServer FakeServer::kServer = {
    [](std::vector<std::string> *names) { *names = queues; return true; },
    [](const char *) { return raw; },
    [](const char *printer, const char *path, const char *title, bool r) {
      printed.push_back({printer, title, zqtest::ReadFile(path), r});
      return true;
    },
    [](const char *, const wchar_t *title, bool, int, int, bool) -> void * {
      documents.push_back(title);
      open_documents++;
      return &open_documents;
    },
    [](void *, bool) { open_documents--; },
    [](const char *printer, const char *path, const char *title, bool r, std::string *reason) {
      if (!refusal.empty()) {
        *reason = refusal;
        return false;
      }
      printed.push_back({printer, title, zqtest::ReadFile(path), r});
      return true;
    },
    [](std::string *name) {
      *name = default_queue;
      return !default_queue.empty();
    },
};

// Page dimensions of the configurations: the form and a full page.
s__zqemb_braille_dim Dims(int interpoint = 0, int interline = 0, const char *form = "11_w") {
  s__zqemb_braille_dim d{};
  strcpy(d.Form, form);
  d.LinesPerPage = 25;
  d.CharsPerLine = 40;
  d.Interpoint = interpoint;
  d.InterlinePrint = interline;
  return d;
}

int CountFiles(const std::string &dir) {
  int n = 0;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

int OpenDescriptors() { return CountFiles("/proc/self/fd"); }

// The attributes last applied to a terminal. A pseudo-terminal keeps the
// speed, stop bits and flow control, but Linux forces 8 data bits and no
// parity on it, so those are read from what the port asked for.
struct termios g_applied;
}  // namespace

extern "C" int tcsetattr(int fd, int when, const struct termios *t) {
  using Fn = int (*)(int, int, const struct termios *);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "tcsetattr"));
  if (t) g_applied = *t;
  return real(fd, when, t);
}

namespace {

class EmbJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, defs.rc) << "line " << defs.line;
    FakeServer::Reset();
    Emb_SetPrintServer(&FakeServer::kServer);
    setenv("TMPDIR", defs.path().c_str(), 1);  // spooled files in the test's folder
  }
  void TearDown() override {
    Emb_SetPrintServer(nullptr);
    Emb_FtdiSetApi(nullptr);
    Emb_Writer_SetStallLimit(0);
    unsetenv("TMPDIR");
  }

  // A configuration of the model writing to a file port.
  Config *File(const char *model, const std::string &port) {
    configs_.emplace_back(new Config(&defs.set, defs.Index(model), sizeof(s__zqemb_braille_dim)));
    Config &c = *configs_.back();
    EXPECT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_PortType, 2));
    EXPECT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_PortName, port.c_str()));
    return &c;
  }
  std::string Out(const std::string &name) { return defs.path() + name; }

  int Open(Emb_Job__struct **job, Config *c, int options, const s__zqemb_braille_dim &dim,
           int pages = 1, Emb_ProgressCallback cb = nullptr, void *data = nullptr) {
    return Emb_Job_OpenEx(job, c->c, nullptr, nullptr, "Doc", cb, data, &dim, pages, 1, options,
                          0, 0, 0, 0, errFile, sizeof errFile, &errLine, errText, sizeof errText);
  }

  // Every pass of the job over a document of pages of lines.
  int Emboss(Emb_Job__struct *job, const std::vector<std::vector<std::string>> &doc) {
    int rc = 0;
    while (rc == 0 && job->passNumber < Emb_Job_GetPassCount(job)) {
      rc = Emb_Job_PassStart(job);
      if (rc == 0) rc = Emb_Job_OpenCopy(job);
      for (int n = 1; rc == 0; n++) {
        int page = -1;
        if ((rc = Emb_Job_OrderPage(job, n, &page)) || page < 0) break;
        rc = Emb_Job_OpenPage(job, 1);
        if (page > 0)
          for (const std::string &line : doc[page - 1])
            if (rc == 0) rc = Emb_Job_SendLine(job, line.data(), int(line.size()), 1, 0);
        if (rc == 0) rc = Emb_Job_ClosePage(job);
      }
      if (rc == 0) rc = Emb_Job_CloseCopy(job);
      if (rc == 0) rc = Emb_Job_PassEnd(job);
    }
    return rc;
  }

  Definitions defs{kElt};
  std::vector<std::unique_ptr<Config>> configs_;
  char errFile[64] = "", errText[200] = "";
  int errLine = 0;
};

}  // namespace

TEST_F(EmbJob, PassCountsAndValues) {
  Config *c = File("Sides", Out("count.brf"));
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  EXPECT_EQ(1, Emb_Job_GetPassCount(job));
  int64_t v = 0;
  struct { int id; int64_t want; } ids[] = {{7, 45}, {8, 27}, {11, 0}, {16, 0}, {17, 200},
                                            {21, 1}, {22, 1}, {23, 0}, {20, 0}};
  for (const auto &k : ids) {
    EXPECT_EQ(0, Emb_Job_GetInt(job, k.id, &v)) << k.id;
    EXPECT_EQ(k.want, v) << k.id;
  }
  EXPECT_EQ(-1, Emb_Job_GetInt(job, 18, &v));
  EXPECT_EQ(-1, Emb_Job_GetInt(job, 7, nullptr));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ(nullptr, job);
  EXPECT_EQ(0, Emb_Job_Close(&job));  // harmless once closed

  // An ink printer, interline print and manual interpoint: ink, front, back.
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_TranSendInkPrinter, "Office"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_Interpoint, 1));
  ASSERT_EQ(0, Open(&job, c, 1 | 4 | 8, Dims(1, 1)));
  EXPECT_EQ(3, Emb_Job_GetPassCount(job));
  EXPECT_EQ(1, Emb_Job_GetInkPrePassCount(job));
  Emb_Job_Close(&job);
  // Without interline print there is no ink to print.
  ASSERT_EQ(0, Open(&job, c, 1 | 4 | 8, Dims(1, 0)));
  EXPECT_EQ(2, Emb_Job_GetPassCount(job));
  Emb_Job_Close(&job);
}

TEST_F(EmbJob, RefusedOpens) {
  Config *c = File("Plain", Out("first.brf"));
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  Emb_Job__struct *first = job;
  EXPECT_EQ(-1, Open(&job, c, 4, Dims()));
  EXPECT_EQ(first, job);
  EXPECT_STREQ("zqemb_job", errFile);
  EXPECT_STREQ("[0/0x00000000]", errText);
  // The first job goes on as if nothing happened.
  EXPECT_EQ(0, Emboss(job, {{"AB"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ("ab\r\n\f", zqtest::ReadFile(Out("first.brf")));

  struct Case { const char *name, *port; s__zqemb_braille_dim dim; const char *text; };
  const Case cases[] = {
      {"FormTheModelLacks", "/dev/null", Dims(0, 0, "99_x"),
       "the embosser model \"Plain\" has no paper \"99_x\" [4294967295/0xffffffff]"},
      {"RelativeFileName", "out.brf", Dims(),
       "the file \"out.brf\" is not a full path: it must begin with / or ~/ [2/0x00000002]"},
      {"MissingFolder", "/nonexistent/folder/out.brf", Dims(),
       "the file \"/nonexistent/folder/out.brf\" could not be created: No such file or directory [2/0x00000002]"},
      {"NotAFile", "/dev/null", Dims(),
       "\"/dev/null\" is not a regular file (a folder, FIFO or device): embossing to a file writes only regular "
       "files [22/0x00000016]"},
  };
  for (const Case &k : cases) {
    Config *bad = File("Plain", k.port);
    errText[0] = '\0';
    EXPECT_EQ(-1, Open(&job, bad, 4, k.dim)) << k.name;
    EXPECT_EQ(nullptr, job) << k.name;
    EXPECT_STREQ("zqemb_job", errFile) << k.name;
    EXPECT_STREQ(k.text, errText) << k.name;
  }
  // A model without paper forms says so, not only its code.
  EXPECT_EQ(-1, Open(&job, File("Formless", Out("formless.brf")), 4, Dims()));
  EXPECT_STREQ("the embosser model \"Formless\" has no paper forms [4294967295/0xffffffff]", errText);
  // Settings no page can hold, written into the record or given as the
  // job's page, are refused with what they are, before anything is sent:
  // they would write line ends or blanks by the million.
  struct Far {
    void (*set)(Emb_Configuration__struct *, s__zqemb_braille_dim *);
    const char *text;
  } far[] = {
      {[](Emb_Configuration__struct *c, s__zqemb_braille_dim *) { c->RightMostProg = 300000; },
       "the embosser settings are out of range: RightMostProg=300000 is outside 1 to 42 [22/0x00000016]"},
      {[](Emb_Configuration__struct *c, s__zqemb_braille_dim *) { c->TopProg = -2000000000; },
       "the embosser settings are out of range: TopProg=-2000000000 is outside 0 to 25 [22/0x00000016]"},
      {[](Emb_Configuration__struct *, s__zqemb_braille_dim *d) { d->TopMargin = 2000000000; },
       "the embosser settings are out of range: TopMargin=2000000000 is outside 0 to 1000 [22/0x00000016]"},
      {[](Emb_Configuration__struct *, s__zqemb_braille_dim *d) { d->CharsPerLine = -1; },
       "the embosser settings are out of range: CharsPerLine=-1 is outside 0 to 1000 [22/0x00000016]"},
  };
  for (const Far &k : far) {
    Config *bad = File("Plain", Out("far.brf"));
    s__zqemb_braille_dim dim = Dims();
    k.set(bad->c, &dim);
    errText[0] = '\0';
    EXPECT_EQ(-1, Emb_Job_OpenEx(&job, bad->c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1, 4, 0, 0, 0,
                                 0, errFile, sizeof errFile, &errLine, errText, sizeof errText));
    EXPECT_EQ(nullptr, job);
    EXPECT_STREQ(k.text, errText);
    EXPECT_NE(0, access(Out("far.brf").c_str(), F_OK));
  }
  // A count of copies no job can mean is refused before anything is sent.
  for (int copies : {0, -3, EMB_JOB_MAX_COPIES + 1}) {
    const s__zqemb_braille_dim dim = Dims();
    EXPECT_EQ(-1, Emb_Job_OpenEx(&job, File("Plain", Out("copies.brf"))->c, nullptr, nullptr, "Doc", nullptr,
                                 nullptr, &dim, 1, copies, 4, 0, 0, 0, 0, errFile, sizeof errFile, &errLine,
                                 errText, sizeof errText))
        << copies;
    EXPECT_EQ("the number of copies " + std::to_string(copies) + " is outside 1 to 9999 [22/0x00000016]",
              std::string(errText));
    EXPECT_NE(0, access(Out("copies.brf").c_str(), F_OK)) << copies;
  }
  // A family's opened slot that fails fails the pass: interline print on
  // paper the BMP embosser has no layout for.
  ASSERT_EQ(0, Open(&job, File("Bmp", Out("bmp.brf")), 4, Dims(0, 1)));
  EXPECT_NE(0, Emb_Job_PassStart(job));
  Emb_Job_Close(&job);
  EXPECT_EQ("", zqtest::ReadFile(Out("bmp.brf")));
}

TEST_F(EmbJob, FilePortIsSafe) {
  Emb_Job__struct *job = nullptr;
  // A symbolic link or a FIFO under the port's name is refused, never written through.
  const std::string target = Out("target.txt");
  ASSERT_TRUE(zqtest::WriteFile(target, "keep"));
  ASSERT_EQ(0, symlink(target.c_str(), Out("link.brf").c_str()));
  EXPECT_EQ(-1, Open(&job, File("Plain", Out("link.brf")), 4, Dims()));
  EXPECT_EQ("keep", zqtest::ReadFile(target));
  EXPECT_EQ("the file \"" + Out("link.brf") + "\" is a symbolic link, which embossing does not follow: choose "
            "the file it points to [40/0x00000028]", std::string(errText));
  ASSERT_EQ(0, mkfifo(Out("fifo.brf").c_str(), 0600));
  EXPECT_EQ(-1, Open(&job, File("Plain", Out("fifo.brf")), 4, Dims()));
  EXPECT_NE(std::string(errText).find("\"" + Out("fifo.brf") + "\" is not a regular file"), std::string::npos)
      << errText;
  // A folder no one may write in (the owner of every folder, root, may).
  if (geteuid() != 0) {
    ASSERT_EQ(0, mkdir(Out("locked").c_str(), 0500));
    EXPECT_EQ(-1, Open(&job, File("Plain", Out("locked/out.brf")), 4, Dims()));
    EXPECT_NE(std::string(errText).find("\"" + Out("locked/out.brf") + "\" could not be created: Permission denied"),
              std::string::npos)
        << errText;
  }
  // A new file is the user's own to read, not everyone's to write.
  umask(0);
  ASSERT_EQ(0, Open(&job, File("Plain", Out("new.brf")), 4, Dims()));
  umask(022);
  Emb_Job_Close(&job);
  struct stat st;
  ASSERT_EQ(0, stat(Out("new.brf").c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 0777);
  // An existing file is emptied.
  ASSERT_TRUE(zqtest::WriteFile(Out("old.brf"), "old content"));
  ASSERT_EQ(0, Open(&job, File("Plain", Out("old.brf")), 4, Dims()));
  Emb_Job_Close(&job);
  EXPECT_EQ("", zqtest::ReadFile(Out("old.brf")));
}

// A file port writes beside its file and replaces it only when the job
// ends well: a cancel or a failure leaves the earlier file as it was, and
// no half-written file behind, under any name.
TEST_F(EmbJob, AFilePortReplacesItsFileOnlyWhenTheJobSucceeds) {
  const std::string old = Out("book.brf");
  auto leftovers = [&] {
    int n = 0;
    if (DIR *d = opendir(defs.path().c_str())) {
      while (dirent *e = readdir(d)) n += strncmp(e->d_name, ".book.brf.", 10) == 0;
      closedir(d);
    }
    return n;
  };
  struct Case {
    const char *name;
    int cancelAt;  // the progress poll that cancels; 0 none
    bool fail;     // a page call fails
    std::string after;
  };
  const Case cases[] = {
      {"cancelled", 3, false, "old content"},
      {"failed", 0, true, "old content"},
      {"done", 0, false, "p1\r\n\fp2\r\n\f"},
  };
  for (const Case &k : cases) {
    ASSERT_TRUE(zqtest::WriteFile(old, "old content"));
    ASSERT_EQ(0, chmod(old.c_str(), 0600));
    int polls = k.cancelAt;
    auto cb = [](Emb_Job__struct *, void *data, int) -> int {
      int *left = static_cast<int *>(data);
      return *left == 0 || --*left > 0;
    };
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, File("Plain", old), 4, Dims(), 2, cb, &polls)) << k.name;
    EXPECT_EQ(0, leftovers()) << k.name << ": the job's file has no name until it has succeeded";
    int rc = Emboss(job, {{"P1"}, {"P2"}});
    if (k.fail) {
      EXPECT_NE(0, Emb_Job_SendImage(job, "x", 1, 0, 1, nullptr, nullptr));  // no picture slot
    }
    const int closed = Emb_Job_Close(&job);
    EXPECT_EQ(0, rc) << k.name;
    EXPECT_EQ(k.after, zqtest::ReadFile(old)) << k.name;
    EXPECT_EQ(0, leftovers()) << k.name;
    struct stat st;
    ASSERT_EQ(0, stat(old.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777) << k.name;
    EXPECT_EQ(k.fail ? -1 : 0, closed) << k.name;
  }
  // A job whose process is killed before the end leaves the old file and
  // nothing beside it.
  ASSERT_TRUE(zqtest::WriteFile(old, "old content"));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Emb_Job__struct *job = nullptr;
    if (Open(&job, File("Plain", old), 4, Dims(), 2, nullptr, nullptr) != 0) _exit(2);
    Emboss(job, {{"P1"}, {"P2"}});
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ("old content", zqtest::ReadFile(old));
  EXPECT_EQ(0, leftovers());
}

TEST_F(EmbJob, ManualInterpointPassesAndFileNames) {
  strcpy(defs.set.tag, "1:2");
  Config *c = File("Sides", "~/out-${PASS}-${VERSION}.brf");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_Interpoint, 1));
  Emb_Job__struct *job = nullptr;
  std::vector<int> contexts;
  auto cb = [](Emb_Job__struct *, void *data, int context) {
    if (context) static_cast<std::vector<int> *>(data)->push_back(context);
    return 1;
  };
  ASSERT_EQ(0, Open(&job, c, 4 | 8, Dims(1), 5, cb, &contexts));
  ASSERT_EQ(2, Emb_Job_GetPassCount(job));
  EXPECT_EQ(0, Emboss(job, {{"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}}));
  int64_t done = 0;
  EXPECT_EQ(0, Emb_Job_GetInt(job, 23, &done));
  EXPECT_EQ(1, done);
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ(std::vector<int>{EMB_PROGRESS_FLIP}, contexts);  // turn the stack for the backs
  // "~/" is the home folder; the version names this platform and the tag.
  const std::string home = getenv("HOME");
  // The backs carry the mirrored margin of the embosser's right edge.
  EXPECT_EQ("p1\r\n\fp3\r\n\fp5\r\n\f", zqtest::ReadFile(home + "/out-1-Linux 1-2.brf"));
  EXPECT_EQ("  p2\r\n\f  p4\r\n\f  \r\n\f", zqtest::ReadFile(home + "/out-2-Linux 1-2.brf"));

  char name[64];
  EXPECT_STREQ("a-7-b", Emb_FileNameWithPassNumber(name, sizeof name, "a-${PASS}-b", 7));
  EXPECT_STREQ("plain", Emb_FileNameWithVersion(name, sizeof name, "plain", nullptr));
  EXPECT_STREQ("v Linux", Emb_FileNameWithVersion(name, sizeof name, "v ${VERSION}", nullptr));
  EXPECT_STREQ("a-", Emb_FileNameWithPassNumber(name, 3, "a-${PASS}-b", 7));  // within size
}

TEST_F(EmbJob, ExactBytes) {
  std::string padded = "\x12" "ab\r\n";
  for (int i = 0; i < 24; i++) padded += "\r\n";
  padded += "\x12";
  struct Case {
    const char *name;
    void (*set)(Emb_Configuration__struct *);
    const char *start;  // CustomSetupStart, with UseCustomSetup on; null: off
    const char *line;
    std::string want;
  };
  const Case cases[] = {
      {"StartTags", nullptr, "<esc>A<ctrl-b><#d065><x41><0101><65><lt>", "AB",
       "\x1b" "A\x02" "AAAA<" "ab\r\n\f"},
      {"EndofPage6", [](Emb_Configuration__struct *c) { c->defaults.EndofPage = 6; }, nullptr, "AB", padded},
      {"ControlDZ",
       [](Emb_Configuration__struct *c) { c->defaults.ControlD = c->defaults.ControlZ = 1; },
       nullptr, "AB",
       "ab\r\n\f\x04\x1a"},
      {"EndofPage5", [](Emb_Configuration__struct *c) { c->defaults.EndofPage = 5; }, nullptr, "AB", "ab\r\n\x83"},
      {"StoredSequence", nullptr, "<init><cr>", "AB", "\x1b@\r" "ab\r\n\f"},
      {"UpperPlainBrackets",
       [](Emb_Configuration__struct *c) {
         c->defaults.LettersUpperCase = 1;
         c->defaults.BracketsCurly = 0;
       },
       nullptr, "a{", "A[\r\n\f"},
  };
  int n = 0;
  for (const Case &k : cases) {
    const std::string port = Out("bytes" + std::to_string(++n) + ".prn");
    Config *c = File("Plain", port);
    if (k.set) k.set(c->c);
    if (k.start) {
      ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_UseCustomSetup, 1));
      ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_CustomSetupStart, k.start));
    }
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, 4, Dims()));
    // What a family stores for the user's start text.
    ASSERT_EQ(0, Emb_Job_StoreEscapeSequence(job, "<INIT>", "\x1b@"));
    EXPECT_EQ(0, Emboss(job, {{k.line}})) << k.name;
    Emb_Job_Close(&job);
    EXPECT_EQ(k.want, zqtest::ReadFile(port)) << k.name;
  }

  // A tag outside the table fails the pass start and writes nothing.
  for (const char *bad : {"<foo>", "<x100>", "<esc"}) {
    const std::string port = Out("bad" + std::to_string(++n) + ".prn");
    Config *c = File("Plain", port);
    ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_UseCustomSetup, 1));
    ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_CustomSetupStart, bad));
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, 4, Dims()));
    EXPECT_EQ(-1, Emb_Job_PassStart(job)) << bad;
    // The job says why, in words the user can act on.
    char text[300] = "";
    EXPECT_EQ(0, Emb_Job_GetError(job, nullptr, 0, nullptr, text, sizeof text));
    EXPECT_EQ("the embosser configuration's codes \"" + std::string(bad) +
                  "\" hold a <...> code that is not known or not closed; mend them in the embosser "
                  "setup [22/0x00000016]",
              std::string(text));
    EXPECT_EQ(-1, Emb_Job_Close(&job)) << bad;
    EXPECT_EQ("", zqtest::ReadFile(port)) << bad;
  }
}

TEST_F(EmbJob, CancelIsSticky) {
  Config *c = File("Plain", Out("cancel.brf"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_UseCustomSetup, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_CustomSetupStart, "S"));
  int polls = 0;
  auto cb = [](Emb_Job__struct *, void *data, int) -> int { return ++*static_cast<int *>(data) < 3; };
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims(), 1, cb, &polls));
  EXPECT_EQ(0, Emb_Job_PassStart(job));  // poll 1
  EXPECT_EQ(0, Emb_Job_OpenCopy(job));   // poll 2
  EXPECT_EQ(0, Emb_Job_OpenPage(job, 1));  // poll 3: cancelled, no page opened
  EXPECT_EQ(3, polls);
  int64_t v = 0;
  EXPECT_EQ(0, Emb_Job_GetInt(job, 14, &v));
  EXPECT_EQ(0, v);  // the page slot never ran
  EXPECT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
  EXPECT_EQ(0, Emb_Job_SendInterlinePrint(job, L"", 0, 0, 0));
  EXPECT_EQ(0, Emb_Job_ClosePage(job));
  EXPECT_EQ(0, Emb_Job_CloseCopy(job));
  EXPECT_EQ(0, Emb_Job_PassEnd(job));
  EXPECT_EQ(0, Emb_Job_GetInt(job, 20, &v));
  EXPECT_EQ(1, v);
  EXPECT_EQ(3, polls);
  Emb_Job_Close(&job);
  // The start code was written, but a cancelled job's file is not kept.
  EXPECT_NE(0, access(Out("cancel.brf").c_str(), F_OK));

  // Interline print with nothing to print is refused before any slot.
  ASSERT_EQ(0, Open(&job, File("Plain", Out("interline.brf")), 4, Dims()));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 0, 0, 0));
  EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, 0, 0));  // the generic family has none
  Emb_Job_Close(&job);
}

TEST_F(EmbJob, InkPrePassWritesNothing) {
  Config *c = File("Plain", Out("ink.brf"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_TranSendInkPrinter, "Office"));
  std::vector<int> contexts;
  auto cb = [](Emb_Job__struct *, void *data, int context) {
    if (context) static_cast<std::vector<int> *>(data)->push_back(context);
    return 1;
  };
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 1 | 4, Dims(0, 1), 1, cb, &contexts));
  ASSERT_EQ(2, Emb_Job_GetPassCount(job));
  ASSERT_EQ(std::vector<std::wstring>{L"Doc (Ink)"}, FakeServer::documents);
  EXPECT_EQ(1, Emb_Job_PassPortType(job));  // the ink printer, from the opening on
  EXPECT_EQ(1, FakeServer::open_documents);
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
  EXPECT_EQ(0, Emb_Job_SendLine(job, "INK", 3, 1, 0));
  ASSERT_EQ(0, Emb_Job_ClosePage(job));
  ASSERT_EQ(0, Emb_Job_CloseCopy(job));
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  EXPECT_EQ(0, FakeServer::open_documents);
  // The braille pass opens the file port and starts writing only then.
  EXPECT_EQ(0, Emboss(job, {{"BR"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ(std::vector<int>{EMB_PROGRESS_TO_EMBOSSER}, contexts);
  EXPECT_EQ("br\r\n\f", zqtest::ReadFile(Out("ink.brf")));
}

TEST_F(EmbJob, SerialLineOnAPseudoTerminal) {
  int master = -1, slave = -1;
  char name[128];
  ASSERT_EQ(0, openpty(&master, &slave, name, nullptr, nullptr));
  Config *c = File("Plain", name);
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 0));
  struct { int baud; speed_t speed; } rates[] = {
      {110, B110}, {150, B150}, {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400},
      {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}};
  for (const auto &r : rates) {
    c->c->defaults.Baud = r.baud;
    c->c->Parity = r.baud == 300 ? 1 : r.baud == 600 ? 2 : 0;
    c->c->defaults.DataBits = r.baud == 1200 ? 7 : 8;
    c->c->defaults.StopBits = r.baud == 2400 ? 2 : 1;
    c->c->defaults.Handshaking = r.baud == 4800 ? 0 : 2;
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, 4, Dims())) << r.baud << " " << errFile << ":" << errLine;
    struct termios t;
    ASSERT_EQ(0, tcgetattr(slave, &t));
    EXPECT_EQ(r.speed, cfgetospeed(&t)) << r.baud;
    EXPECT_EQ(c->c->Parity != 0, (g_applied.c_cflag & PARENB) != 0) << r.baud;
    EXPECT_EQ(c->c->Parity == 2, (g_applied.c_cflag & PARODD) != 0) << r.baud;
    EXPECT_EQ(r.baud == 1200 ? CS7 : CS8, g_applied.c_cflag & CSIZE) << r.baud;
    EXPECT_EQ(r.baud == 2400, (t.c_cflag & CSTOPB) != 0) << r.baud;
    EXPECT_EQ(r.baud == 4800, (t.c_cflag & CRTSCTS) != 0) << r.baud;
    EXPECT_EQ(0u, t.c_lflag & (ICANON | ECHO)) << r.baud;  // raw
    Emb_Job_Close(&job);
  }
  // The bytes reach the other end.
  c->c->defaults.Baud = 9600;
  c->c->Parity = 0;
  c->c->defaults.DataBits = 8;
  c->c->defaults.StopBits = 1;
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  EXPECT_EQ(0, Emboss(job, {{"AB"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  // A pseudo-terminal may hand the bytes over in pieces on a busy machine.
  std::string got;
  for (int tries = 0; got.size() < 5 && tries < 50; ++tries) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[16];
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(std::string("ab\r\n\f"), got);

  // Settings the line cannot take fail the open and leave no descriptor behind.
  struct Bad { const char *name; int baud, parity, bits, handshake; };
  const Bad bad[] = {{"Baud115200", 115200, 0, 8, 2}, {"Parity3", 9600, 3, 8, 2},
                     {"SixBits", 9600, 0, 6, 2}, {"SoftwareFlow", 9600, 0, 8, 1}};
  for (const Bad &b : bad) {
    c->c->defaults.Baud = b.baud;
    c->c->Parity = b.parity;
    c->c->defaults.DataBits = b.bits;
    c->c->defaults.Handshaking = b.handshake;
    const int before = OpenDescriptors();
    EXPECT_EQ(-1, Open(&job, c, 4, Dims())) << b.name;
    EXPECT_EQ(nullptr, job);
    EXPECT_EQ(before, OpenDescriptors()) << b.name;
    EXPECT_STREQ(strrchr(name, '/') + 1, errFile) << b.name;  // named for the device
  }
  close(master);
  close(slave);
}

TEST_F(EmbJob, PrintQueueGetsEveryPass) {
  Config *c = File("Sides", "");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_PortName, "braille queue"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_Interpoint, 1));
  const std::string spool = defs.path() + "zindle-" + std::to_string(geteuid()) + "/";
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4 | 8, Dims(1), 3));
  EXPECT_EQ(0, Emboss(job, {{"P1"}, {"P2"}, {"P3"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  ASSERT_EQ(2u, FakeServer::printed.size());
  EXPECT_EQ("Braille_Queue", FakeServer::printed[0].printer);
  EXPECT_EQ("Doc", FakeServer::printed[0].title);
  EXPECT_TRUE(FakeServer::printed[0].raw);
  EXPECT_EQ("p1\r\n\fp3\r\n\f", FakeServer::printed[0].bytes);
  EXPECT_EQ("  p2\r\n\f  \r\n\f", FakeServer::printed[1].bytes);
  EXPECT_EQ(0, CountFiles(spool));  // the spooled files are gone
  struct stat st;
  ASSERT_EQ(0, lstat(spool.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  // A queue without the raw type is still printed; an unknown one is not,
  // and its file goes all the same.
  FakeServer::Reset();
  FakeServer::raw = false;
  ASSERT_EQ(0, Open(&job, c, 4, Dims(), 1));
  EXPECT_EQ(0, Emboss(job, {{"X"}}));
  Emb_Job_Close(&job);
  ASSERT_EQ(1u, FakeServer::printed.size());
  EXPECT_FALSE(FakeServer::printed[0].raw);
  FakeServer::Reset();
  FakeServer::queues = {"Office"};
  ASSERT_EQ(0, Open(&job, c, 4, Dims(), 1));
  EXPECT_EQ(0, Emboss(job, {{"X"}}));
  Emb_Job_Close(&job);
  EXPECT_TRUE(FakeServer::printed.empty());
  EXPECT_EQ(0, CountFiles(spool));
}

TEST_F(EmbJob, ClosingWritesEveryByte) {
  Config *c = File("Plain", Out("large.prn"));
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<char>(i * 7);
  ASSERT_EQ(0, Emb_Job_Write(job, big.data(), static_cast<int>(big.size()), 1));
  ASSERT_EQ(0, Emb_Job_Write(job, "end", 3, 1));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_TRUE(zqtest::ReadFile(Out("large.prn")) == big + "end");
}

namespace {
// An FTDI library with one attached device, "Velloc BT".
struct FakeFtdi {
  static std::string written;
  static int opened, closed;
  static ftdi_context *Context() { return reinterpret_cast<ftdi_context *>(&opened); }
  static const Emb_FtdiApi kApi;
};
std::string FakeFtdi::written;
int FakeFtdi::opened, FakeFtdi::closed;
const Emb_FtdiApi FakeFtdi::kApi = {
    [] { return Context(); },
    [](ftdi_context *) {},
    [](ftdi_context *, int vendor, int product, const char *desc, const char *) {
      opened += vendor == 0x0403 && product == 0xA6A7 && strcmp(desc, "Velloc BT") == 0;
      return opened ? 0 : -3;
    },
    [](ftdi_context *) { closed++; return 0; },
    [](ftdi_context *, const unsigned char *b, int n) {
      const int taken = n > 2 ? 2 : n;  // the device takes a little at a time
      written.append(reinterpret_cast<const char *>(b), static_cast<size_t>(taken));
      return taken;
    },
    [](int, int, std::vector<std::string> *out) {
      out->push_back("Velloc BT");
      return true;
    },
    nullptr,  // the line set-up, reading: not a plain port's
    nullptr,
    nullptr,
};
}  // namespace

TEST_F(EmbJob, FtdiPortAndDebugCapture) {
  defs.set.typewriterDevice = 0x0403A6A7;
  Emb_FtdiSetApi(&FakeFtdi::kApi);
  const std::string capture = defs.path() + "capture/";
  ASSERT_EQ(0, mkdir(capture.c_str(), 0700));
  ASSERT_TRUE(zqtest::WriteFile(defs.all_users_ + "Embosser test.conf",
                                "DebugCapturePath=" + capture + "\n"));
  Config *c = File("Plain", "velloc bt");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 0));
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims())) << errFile << ":" << errLine;
  EXPECT_STREQ((capture + "dbg0001.brf").c_str(), job->captureBrfPath);
  EXPECT_EQ(0, Emboss(job, {{"AB"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ("ab\r\n\f", FakeFtdi::written);
  EXPECT_EQ(1, FakeFtdi::opened);
  EXPECT_EQ(1, FakeFtdi::closed);
  EXPECT_EQ("ab\r\n\f", zqtest::ReadFile(capture + "dbg0001.prn"));
}

namespace {

// Runs fn and ends the whole test program if it has not returned within the
// time: a hang is a failure, never a stuck run.
template <typename Fn>
void WithinSeconds(int seconds, Fn fn) {
  auto done = std::async(std::launch::async, fn);
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "did not return within " << seconds << " seconds";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  done.get();
}

// A serial configuration on a fresh pseudo-terminal, with hardware
// handshaking as an embosser cable has it.
struct Terminal {
  int master = -1, slave = -1;
  char name[128] = "";
  Terminal() { EXPECT_EQ(0, openpty(&master, &slave, name, nullptr, nullptr)); }
  ~Terminal() {
    close(master);
    close(slave);
  }
  void Setup(Emb_Configuration__struct *c) {
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 0));
    c->defaults.Baud = 9600;
    c->Parity = 0;
    c->defaults.DataBits = 8;
    c->defaults.StopBits = 1;
    c->defaults.Handshaking = 0;
  }
};

}  // namespace

// An embosser switched off: the far end reads nothing and a megabyte waits.
// A cancel ends the job at once, and whatever reached the port went once.
TEST_F(EmbJob, CancelEndsAJobThePortDoesNotTake) {
  Terminal t;
  Config *c = File("Plain", t.name);
  t.Setup(c->c);
  bool cancel = false;
  auto cb = [](Emb_Job__struct *, void *data, int) -> int { return !*static_cast<bool *>(data); };
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims(), 1, cb, &cancel));
  const std::string big(1 << 20, 'x');
  ASSERT_EQ(0, Emb_Job_Write(job, big.data(), static_cast<int>(big.size()), 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the port fills up
  cancel = true;
  int rc = -2;
  const int before = OpenDescriptors();
  WithinSeconds(10, [&] { rc = Emb_Job_Close(&job); });
  EXPECT_EQ(0, rc);  // a cancel is the user's choice, not a failure
  EXPECT_EQ(nullptr, job);
  EXPECT_EQ(before - 1, OpenDescriptors());  // the port is closed
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = read(t.master, buf, sizeof buf)) > 0;) {
    got.append(buf, static_cast<size_t>(n));
    struct pollfd p = {t.master, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
  EXPECT_LT(got.size(), big.size());
  EXPECT_EQ(std::string(got.size(), 'x'), got);
}

// A port that takes nothing for the stall limit has failed: the close
// returns, and says the bytes were lost.
TEST_F(EmbJob, StalledPortFailsTheClose) {
  Emb_Writer_SetStallLimit(300);
  Terminal t;
  Config *c = File("Plain", t.name);
  t.Setup(c->c);
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  const std::string big(1 << 20, 'y');
  ASSERT_EQ(0, Emb_Job_Write(job, big.data(), static_cast<int>(big.size()), 1));
  int rc = 0;
  char text[300] = "";
  WithinSeconds(10, [&] { rc = Emb_Job_CloseEx(&job, nullptr, 0, nullptr, text, sizeof text); });
  EXPECT_EQ(-1, rc);
  EXPECT_EQ("the embosser's port \"" + std::string(t.name) + "\" took no data for 300 milliseconds [110/0x0000006e]",
            std::string(text));
}

// A far end that reads slowly takes every byte exactly once, though the
// port hands them over in pieces.
TEST_F(EmbJob, SlowReaderGetsEveryByteOnce) {
  Terminal t;
  Config *c = File("Plain", t.name);
  t.Setup(c->c);
  std::string big(256 << 10, '\0');
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<char>((i * 131) >> 3);
  std::string got;
  std::thread reader([&] {
    char buf[1000];
    for (int idle = 0; got.size() < big.size() && idle < 100;) {
      struct pollfd p = {t.master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) {
        idle++;
        continue;
      }
      ssize_t n = read(t.master, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  ASSERT_EQ(0, Emb_Job_Write(job, big.data(), static_cast<int>(big.size()), 1));
  int rc = -2;
  WithinSeconds(20, [&] { rc = Emb_Job_Close(&job); });
  reader.join();
  EXPECT_EQ(0, rc);
  EXPECT_EQ(big.size(), got.size());
  EXPECT_TRUE(got == big);
}

// Two copies write the document twice, page after page, and are counted.
TEST_F(EmbJob, CopiesWriteTheDocumentTwice) {
  Config *c = File("Plain", Out("copies.brf"));
  Emb_Job__struct *job = nullptr;
  s__zqemb_braille_dim dim = Dims();
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, c->c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 2, 2, 4,
                              0, 0, 0, 0, errFile, sizeof errFile, &errLine, errText, sizeof errText));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  const char *pages[] = {"P1", "P2"};
  for (int copy = 0; copy < 2; copy++) {
    ASSERT_EQ(0, Emb_Job_OpenCopy(job));
    for (int n = 1;; n++) {
      int page = -1;
      ASSERT_EQ(0, Emb_Job_OrderPage(job, n, &page));
      if (page < 0) break;
      ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
      ASSERT_EQ(0, Emb_Job_SendLine(job, pages[page - 1], 2, 1, 0));
      ASSERT_EQ(0, Emb_Job_ClosePage(job));
    }
    ASSERT_EQ(0, Emb_Job_CloseCopy(job));
  }
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  int64_t done = 0;
  EXPECT_EQ(0, Emb_Job_GetInt(job, 23, &done));
  EXPECT_EQ(2, done);
  EXPECT_EQ(0, Emb_Job_Close(&job));
  EXPECT_EQ("p1\r\n\fp2\r\n\fp1\r\n\fp2\r\n\f", zqtest::ReadFile(Out("copies.brf")));
}

// A job that is lost after its pages were sent fails its close, in the
// words of the port or the print server; the spooled file goes either way.
TEST_F(EmbJob, LostJobsFailTheCloseWithTheReason) {
  struct Case {
    const char *name;
    std::string port;
    int type;
    std::function<void()> arrange;
    std::string text;
  };
  const Case cases[] = {
      {"a queue that refuses the job", "Braille_Queue", 1,
       [] { FakeServer::refusal = "Destination \"Braille_Queue\" is not accepting jobs."; },
       "the print queue \"Braille_Queue\" did not take the job: Destination \"Braille_Queue\" is not "
       "accepting jobs. [5/0x00000005]"},
      {"a queue that is gone", "braille queue", 1, [] { FakeServer::queues = {"Office"}; },
       "there is no print queue \"braille queue\" [2/0x00000002]"},
      {"a file system that takes 100 bytes", Out("full.brf"), 2,
       [] {
         signal(SIGXFSZ, SIG_IGN);
         rlimit small{100, 100};
         getrlimit(RLIMIT_FSIZE, &g_saved_limit);
         small.rlim_max = g_saved_limit.rlim_max;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       "the embosser's port \"" + Out("full.brf") + "\" did not take the data: File too large [27/0x0000001b]"},
  };
  const std::string spool = defs.path() + "zindle-" + std::to_string(geteuid()) + "/";
  for (const Case &k : cases) {
    FakeServer::Reset();
    Config *c = File("Plain", k.port);
    ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, k.type));
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, 4, Dims(), 3)) << k.name;
    k.arrange();
    const int sent = Emboss(job, {{std::string(40, 'a')}, {std::string(40, 'b')}, {std::string(40, 'c')}});
    char file[64] = "", text[300] = "";
    int line = 0;
    const int rc = Emb_Job_CloseEx(&job, file, sizeof file, &line, text, sizeof text);
    setrlimit(RLIMIT_FSIZE, &g_saved_limit);
    EXPECT_TRUE(sent == 0 || k.type == 2) << k.name;  // a full file may stop the pages early
    EXPECT_EQ(-1, rc) << k.name;
    EXPECT_EQ(nullptr, job);
    EXPECT_STREQ("zqemb_job", file) << k.name;
    EXPECT_GT(line, 0) << k.name;
    EXPECT_EQ(k.text, std::string(text)) << k.name;
    EXPECT_TRUE(FakeServer::printed.empty()) << k.name;
    EXPECT_EQ(0, CountFiles(spool)) << k.name;
  }
  // A job whose pass reached the port with nothing is no finished job.
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, File("Plain", Out("empty.brf")), 4, Dims()));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  char text[300] = "";
  EXPECT_EQ(-1, Emb_Job_CloseEx(&job, nullptr, 0, nullptr, text, sizeof text));
  EXPECT_STREQ("nothing was sent to the embosser [61/0x0000003d]", text);
}

// A configuration that names no queue embosses on the server's default
// one; without a default the job does not open, and says what to do.
TEST_F(EmbJob, AConfigurationWithoutAQueueUsesTheDefaultOne) {
  Config *c = File("Plain", "");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 1));
  FakeServer::default_queue = "Braille_Queue";
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, 4, Dims()));
  EXPECT_EQ(0, Emboss(job, {{"AB"}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  ASSERT_EQ(1u, FakeServer::printed.size());
  EXPECT_EQ("Braille_Queue", FakeServer::printed[0].printer);
  EXPECT_EQ("ab\r\n\f", FakeServer::printed[0].bytes);

  FakeServer::Reset();
  EXPECT_EQ(-1, Open(&job, c, 4, Dims()));
  EXPECT_EQ(nullptr, job);
  EXPECT_STREQ("no embosser is set up: choose one in Document > Embosser Setup before embossing "
               "[2/0x00000002]",
               errText);
}
