#include "base/zorFolders.h"

#include "core/zqpid.h"
#include "core/zqslistr.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTFile.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Narrow(const wchar_t *w) { return wxString(w).utf8_string(); }

std::vector<std::string> Names(s_zq_slistr_sl_def *list, std::vector<long> *data = nullptr) {
  std::vector<std::string> out;
  for (auto *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e)) {
    int64_t d = 0;
    out.push_back(Narrow(zq_xvtr_swlist_get(list, e, &d)));
    if (data) data->push_back(static_cast<long>(d));
  }
  return out;
}

// ---- The three trees ----

TEST(Folders, UserTreeInTheDataFolder) {
  apptest::ScratchHome home;
  DIRECTORY out;
  EXPECT_FALSE(zorGetUserDir(&out, L"Templates", 0));
  std::string want = home.data() + "zindle/Templates";
  EXPECT_EQ(want, Narrow(out.path));
  EXPECT_FALSE(fs::exists(want));
  EXPECT_TRUE(zorGetUserDir(&out, L"Templates", 1));
  EXPECT_TRUE(fs::is_directory(want));
  EXPECT_TRUE(zorGetUserDir(&out, nullptr, 0));
  EXPECT_EQ(home.data() + "zindle", Narrow(out.path));
}

TEST(Folders, CommonAndDefaultTrees) {
  DIRECTORY out;
  zorGetCommonDir(&out, L"Templates", 0);
  EXPECT_EQ("/etc/xdg/zindle/Templates", Narrow(out.path));
  std::string resources = wxStandardPaths::Get().GetResourcesDir().utf8_string();
  EXPECT_TRUE(zorGetDefaultDir(&out, nullptr, 0));
  EXPECT_EQ(resources, Narrow(out.path));
  zorGetDefaultDir(&out, L"Templates", 0);
  EXPECT_EQ(resources + "/Templates", Narrow(out.path));
  // The importer helper keeps its files in the resources folder itself.
  EXPECT_TRUE(zorGetDefaultDirOf(&out, L"Templates", 0, true));
  EXPECT_EQ(resources, Narrow(out.path));
}

// ---- Listing a folder ----

DIRECTORY Dir(const wxString &path) {
  DIRECTORY d{};
  wcsncpy(d.path, path.wc_str(), XVT_DIR_CHARS - 1);
  return d;
}

class Listing : public ::testing::Test {
 protected:
  void SetUp() override { zq_xvtr_swlist_init(&list_, 8); }
  void TearDown() override { zq_xvtr_swlist_destroy(&list_); }
  void Touch(const std::string &path) { ASSERT_TRUE(zqtest::WriteFile(path, "x")); }
  s_zq_slistr_sl_def list_{};
  zqtest::TempDir a_, b_;
};

TEST_F(Listing, SortedWithoutRegardToCaseAndTheExtensionRemoved) {
  Touch(a_.file("B.zqt"));
  Touch(a_.file("a.zqt"));
  Touch(a_.file("c.txt"));
  Touch(a_.file(".hidden.zqt"));
  Touch(a_.file("D.ZQT"));   // the extension's case counts
  fs::create_directory(a_.file("folder.zqt"));
  wxString folder = wxString::FromUTF8(a_.path()).BeforeLast('/');
  DIRECTORY d = Dir(folder);
  zorAddDirectoryFilesToList(&list_, &d, L".zqt", nullptr);
  EXPECT_EQ((std::vector<std::string>{"a", "B"}), Names(&list_));
}

long FolderMark(const DIRECTORY *folder, const wchar_t *name, const wchar_t *) {
  return static_cast<long>(wcslen(folder->path)) * 1000 + static_cast<long>(wcslen(name));
}

TEST_F(Listing, TheFirstFolderWins) {
  Touch(a_.file("Letter.zqt"));
  Touch(b_.file("letter.zqt"));
  Touch(b_.file("Memo.zqt"));
  wxString first = wxString::FromUTF8(a_.path()).BeforeLast('/');
  wxString second = wxString::FromUTF8(b_.path()).BeforeLast('/') + "/";   // a separator at the end is fine
  DIRECTORY d1 = Dir(first), d2 = Dir(second), none = Dir("/no/such/folder");
  zorAddDirectoryFilesToList(&list_, &d1, L".zqt", FolderMark);
  zorAddDirectoryFilesToList(&list_, &d2, L".zqt", FolderMark);
  std::vector<long> data;
  EXPECT_EQ((std::vector<std::string>{"Letter", "Memo"}), Names(&list_, &data));
  EXPECT_EQ(static_cast<long>(first.length()) * 1000 + 10, data[0]);
  zorAddDirectoryFilesToList(&list_, &none, L".zqt", FolderMark);
  EXPECT_EQ(2, zq_xvtr_slist_count(&list_));
  zorAddDirectoryFilesToList(&list_, &d1, nullptr, nullptr);   // every file
  EXPECT_EQ((std::vector<std::string>{"Letter", "Letter.zqt", "Memo"}), Names(&list_));
}

// ---- Path templates ----

TEST(PathTemplates, PlaceholdersAndTheCounter) {
  zqtest::TempDir dir;
  wchar_t out[ZOR_PATH_CHARS];
  std::string plain = dir.path() + "plain/folder";
  EXPECT_EQ(plain, Narrow(zorPathFromTemplate(out, ZOR_PATH_CHARS, wxString::FromUTF8(plain).wc_str())));
  EXPECT_FALSE(fs::exists(plain));

  std::string counted = dir.path() + "run${COUNT}/part${COUNT}";
  EXPECT_EQ(dir.path() + "run1/part1", Narrow(zorPathFromTemplate(out, ZOR_PATH_CHARS, wxString::FromUTF8(counted).wc_str())));
  EXPECT_TRUE(fs::is_directory(dir.path() + "run1/part1"));
  EXPECT_EQ(dir.path() + "run2/part2", Narrow(zorPathFromTemplate(out, ZOR_PATH_CHARS, wxString::FromUTF8(counted).wc_str())));

  std::string pid = dir.path() + "p${PID}";
  std::string want = dir.path() + "p" + std::to_string(getpid());
  EXPECT_EQ(want, Narrow(zorPathFromTemplate(out, ZOR_PATH_CHARS, wxString::FromUTF8(pid).wc_str())));
  EXPECT_TRUE(fs::is_directory(want));
  // The pid alone leaves the counter as it was.
  EXPECT_EQ(dir.path() + "run3/part3", Narrow(zorPathFromTemplate(out, ZOR_PATH_CHARS, wxString::FromUTF8(counted).wc_str())));

  EXPECT_STREQ(L"", zorPathFromTemplate(out, ZOR_PATH_CHARS, nullptr));
  wchar_t small[5];
  EXPECT_STREQ(L"/abc", zorPathFromTemplate(small, 5, L"/abcdef"));
}

// ---- Temporary files ----

class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char *o = getenv("TMPDIR")) old_ = o;
    setenv("TMPDIR", dir_.path().c_str(), 1);
    folder_ = dir_.path() + "zindle-" + std::to_string(getuid()) + "/";
  }
  void TearDown() override {
    if (old_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old_.c_str(), 1);
  }
  zqtest::TempDir dir_;
  std::string old_, folder_;
};

TEST_F(TempFiles, NumberedNamesMadeAndRemoved) {
  std::string first, second;
  {
    zorTempFileCollection files;
    first = files.Add(".txt").utf8_string();
    second = files.Add(".txt").utf8_string();
    EXPECT_EQ(folder_ + "zor00000000.txt", first);
    EXPECT_EQ(folder_ + "zor00000001.txt", second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(0u, fs::file_size(first));
    struct stat st;
    ASSERT_EQ(0, stat(folder_.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    std::string plain = files.Add("").utf8_string();
    EXPECT_EQ(0u, plain.find(folder_ + "zor")) << plain;
    EXPECT_TRUE(fs::exists(plain));
    EXPECT_EQ(3u, files.Files().size());
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST_F(TempFiles, ExistingNamesAndPlantedLinksArePassedOver) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_TRUE(zqtest::WriteFile(folder_ + "zor00000000.txt", "someone's"));
  std::string target = dir_.path() + "elsewhere.txt";
  fs::create_symlink(target, folder_ + "zor00000001.txt");
  zorTempFileCollection files;
  EXPECT_EQ(folder_ + "zor00000002.txt", files.Add(".txt").utf8_string());
  EXPECT_FALSE(fs::exists(target));   // the link was never followed
  EXPECT_EQ("someone's", zqtest::ReadFile(folder_ + "zor00000000.txt"));
}

TEST_F(TempFiles, AFolderThatIsNotSafelyOursGivesNoFile) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::all, fs::perm_options::replace);   // others may enter
  zorTempFileCollection files;
  EXPECT_TRUE(files.Add(".txt").empty());
  EXPECT_TRUE(files.Files().empty());
}

// ---- The panic copy ----

bool WriteNative(wxFFile &file, void *data) {
  return file.Write(static_cast<const char *>(data), strlen(static_cast<const char *>(data))) ==
         strlen(static_cast<const char *>(data));
}

class CatchBox : public wxModalDialogHook {
 public:
  CatchBox() { Register(); }
  ~CatchBox() override { Unregister(); }
  std::vector<std::string> texts;

 protected:
  int Enter(wxDialog *dialog) override {
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(dialog)) texts.push_back(box->GetMessage().utf8_string());
    return wxID_OK;
  }
  void Exit(wxDialog *) override {}
};

TEST_F(TempFiles, PanicCopyTakesTheFirstFreeNumberAndSaysWhere) {
  pidh namer{};
  ASSERT_EQ(PID_OK, pidini(&namer, "ZOR"));
  ASSERT_TRUE(pidfolder(&namer));
  std::string taken = folder_ + "ZOR00000." + std::to_string(getpid());
  ASSERT_TRUE(zqtest::WriteFile(taken, "another document"));
  const long marks[4] = {3, 9, 12, 40};
  char path[256];
  CatchBox boxes;
  char native[] = "native bytes";
  EXPECT_TRUE(zorSavePanicCopyWith(&namer, WriteNative, native, 17, marks, "Something 100%s wrong", path, sizeof path));
  std::string want = folder_ + "ZOR00001." + std::to_string(getpid());
  EXPECT_EQ(want, path);
  EXPECT_EQ("native bytes", zqtest::ReadFile(want));
  EXPECT_EQ("another document", zqtest::ReadFile(taken));
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ("Something 100%s wrong\r\nDocument saved to " + want + "\r\nCursor = 17\r\nMarks = 3, 9, 12, 40\n",
            boxes.texts[0]);
  // No reason: nothing is shown.
  EXPECT_TRUE(zorSavePanicCopyWith(&namer, WriteNative, native, 0, marks, nullptr, nullptr, 0));
  EXPECT_EQ(1u, boxes.texts.size());
}

TEST(PanicMessage, CutTo512Bytes) {
  const long marks[4] = {};
  std::string message = zorPanicCopyMessage(std::string(600, 'r').c_str(), "/tmp/x", 0, marks);
  EXPECT_EQ(512u, message.size());
}

// ---- Conversions ----

TEST(Conversions, EmptyRatherThanPartial) {
  char out[8];
  EXPECT_STREQ("h\xc3\xa9llo", zorConvertToUTF8(out, L"h\u00e9llo", 7));   // 6 bytes and the terminator
  EXPECT_STREQ("", zorConvertToUTF8(out, L"h\u00e9llo!", 7));
  EXPECT_STREQ("", zorConvertToUTF8(out, nullptr, 7));
  wchar_t wide[8];
  EXPECT_STREQ(L"h\u00e9", zorConvertFromUTF8(wide, "h\xc3\xa9", 8));
  EXPECT_STREQ(L"", zorConvertFromUTF8(wide, "h\xff", 8));
  EXPECT_STREQ(L"", zorConvertFromUTF8(wide, "abcdefghij", 8));
  char path[16];
  EXPECT_STREQ("/tmp/abc", zorConvertPathToChar(path, L"/tmp/abc", sizeof path));
  EXPECT_STREQ("/tmp/abcdefghij", zorConvertPathToChar(path, L"/tmp/abcdefghijklmn", sizeof path));   // cut
  const wchar_t bad[] = {L'/', static_cast<wchar_t>(0xD800), 0};   // no encoding has a lone surrogate
  EXPECT_STREQ("", zorConvertPathToChar(path, bad, sizeof path));
  EXPECT_STREQ("", zorConvertPathToChar(path, nullptr, sizeof path));
}

TEST(Conversions, FileSpecificationsBothWays) {
  FILE_SPEC record{};
  record.name[0] = L'k';
  EXPECT_FALSE(zorConvertToFileSpec(&record, wxFileName()));
  EXPECT_EQ(L'k', record.name[0]);   // untouched
  ASSERT_TRUE(zorConvertToFileSpec(&record, wxFileName("/home/ann/books/story.zqb")));
  EXPECT_STREQ(L"/home/ann/books", record.dir.path);
  EXPECT_STREQ(L"story.zqb", record.name);
  EXPECT_STREQ(L"zqb", record.ext);
  wxFileName back;
  EXPECT_TRUE(zorConvertToFileName(back, &record));
  EXPECT_EQ("/home/ann/books/story.zqb", back.GetFullPath());
  FILE_SPEC empty{};
  EXPECT_FALSE(zorConvertToFileName(back, &empty));
}

// ---- Files ----

TEST(Files, ExistenceMeansReadableFile) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("f"), "x"));
  EXPECT_TRUE(zorFileExistsA(dir.file("f").c_str()));
  EXPECT_TRUE(zorFileExistsW(wxString::FromUTF8(dir.file("f")).wc_str()));
  EXPECT_FALSE(zorFileExistsA(dir.file("missing").c_str()));
  EXPECT_FALSE(zorFileExistsA(dir.path().c_str()));   // a folder is no file
  EXPECT_FALSE(zorFileExistsA(nullptr));
  FILE_SPEC record{};
  zorConvertToFileSpec(&record, wxFileName(wxString::FromUTF8(dir.file("f"))));
  EXPECT_TRUE(zorFileExists(&record));
}

TEST(Files, CopyReplacesOnlyWhenTheWholeSourceWasCopied) {
  zqtest::TempDir dir;
  std::string src = dir.file("src"), dst = dir.file("dst");
  std::string big(200000, 'b');
  ASSERT_TRUE(zqtest::WriteFile(src, big));
  ASSERT_TRUE(zqtest::WriteFile(dst, "good old file"));
  chmod(dst.c_str(), 0640);
  EXPECT_TRUE(zorCopyFileA(dst.c_str(), src.c_str()));
  EXPECT_EQ(big, zqtest::ReadFile(dst));
  struct stat st;
  ASSERT_EQ(0, stat(dst.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);

  // A missing source leaves the destination alone.
  ASSERT_TRUE(zqtest::WriteFile(dst, "good old file"));
  EXPECT_FALSE(zorCopyFileA(dst.c_str(), dir.file("missing").c_str()));
  EXPECT_EQ("good old file", zqtest::ReadFile(dst));
  EXPECT_FALSE(zorCopyFileW(wxString::FromUTF8(dst).wc_str(), wxString::FromUTF8(dir.path()).wc_str()));
  EXPECT_EQ("good old file", zqtest::ReadFile(dst));

  // A copy that fails half-way (the file size limit) leaves it alone too, and
  // no half file beside it.
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(zorCopyFileA(dst.c_str(), src.c_str()) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ("good old file", zqtest::ReadFile(dst));
  int entries = 0;
  for (const auto &e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(2, entries);
  // A new destination is made.
  EXPECT_TRUE(zorCopyFileA(dir.file("new").c_str(), src.c_str()));
  EXPECT_EQ(big, zqtest::ReadFile(dir.file("new")));
}

TEST(Files, CopyBetweenOpenFilesReportsAFailedWrite) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("src"), std::string(100000, 'z')));
  FILE *in = fopen(dir.file("src").c_str(), "rb");
  FILE *full = fopen("/dev/full", "wb");
  ASSERT_TRUE(in && full);
  setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_FALSE(zorCopyFile(full, in));
  fclose(full);
  rewind(in);
  FILE *out = fopen(dir.file("out").c_str(), "wb");
  EXPECT_TRUE(zorCopyFile(out, in));
  fclose(out);
  fclose(in);
  EXPECT_EQ(100000u, fs::file_size(dir.file("out")));
}

struct HalfWriter {
  std::string text;
  bool fail;
};
bool WriteHalf(wxFFile &file, void *data) {
  auto *w = static_cast<HalfWriter *>(data);
  size_t n = w->fail ? w->text.size() / 2 : w->text.size();
  file.Write(w->text.data(), n);
  return !w->fail;
}

TEST(Files, SavingReplacesTheDocumentOnlyWhenTheWriterSucceeded) {
  zqtest::TempDir dir;
  std::string doc = dir.file("story.zqb");
  ASSERT_TRUE(zqtest::WriteFile(doc, "the saved document"));
  chmod(doc.c_str(), 0604);
  HalfWriter failing{"a new document that the disk could not take", true};
  EXPECT_FALSE(zorSaveFileWith(wxString::FromUTF8(doc), WriteHalf, &failing));
  EXPECT_EQ("the saved document", zqtest::ReadFile(doc));
  int entries = 0;
  for (const auto &e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(1, entries);
  HalfWriter good{"the new text", false};
  EXPECT_TRUE(zorSaveFileWith(wxString::FromUTF8(doc), WriteHalf, &good));
  EXPECT_EQ("the new text", zqtest::ReadFile(doc));
  struct stat st;
  ASSERT_EQ(0, stat(doc.c_str(), &st));
  EXPECT_EQ(0604u, st.st_mode & 0777);
  EXPECT_FALSE(zorSaveFileWith(wxString::FromUTF8(dir.file("no/such/folder/x")), WriteHalf, &good));
}

// ---- The package date ----

class PackageDate : public ::testing::Test {
 protected:
  void TearDown() override {
    zqwxApp::ReadVersionFile(wxStandardPaths::Get().GetExecutablePath().BeforeLast('/') + "/version.xml");
  }
  void Use(const std::string &date, const std::string &status) {
    std::string xml = "<versions><application name=\"x\"><PackageName>Zindle 12.7</PackageName><PackageDate>" + date +
                      "</PackageDate><PackageGUID>{1}</PackageGUID><PackageStatus>" + status +
                      "</PackageStatus><ProductName>Zindle</ProductName><MajorVersion>12</MajorVersion>"
                      "<MinorVersion>7</MinorVersion><ServiceRelease>0</ServiceRelease></application></versions>";
    ASSERT_TRUE(zqtest::WriteFile(dir_.file("version.xml"), xml));
    ASSERT_TRUE(zqwxApp::ReadExtVersionFile(wxString::FromUTF8(dir_.file("version.xml")), "x"));
  }
  zqtest::TempDir dir_;
};

TEST_F(PackageDate, StampsBecomeTheLocalesDate) {
  wxDateTime when(18, wxDateTime::Dec, 2026, 9, 30, 5);
  Use("20261218093005", "AutoBuild");
  EXPECT_EQ(when.FormatDate() + " " + when.FormatTime(), zorGetPackageDate(true));
  EXPECT_EQ("20261218093005", zorGetPackageDate(false));
  Use("20261218093005", "release");
  EXPECT_EQ(when.FormatDate(), zorGetPackageDate(true));
  for (const char *kept : {"2026-12-18", "2026121809300x", "202612180930", "20261318093005"}) {
    Use(kept, "autobuild");
    EXPECT_EQ(kept, zorGetPackageDate(true)) << kept;
  }
  EXPECT_FALSE(zorIsUSB());
}

}  // namespace
