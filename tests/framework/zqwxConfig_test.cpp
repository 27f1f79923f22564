#include "framework/zqwxConfig.h"

#include "core/zqslistr.h"
#include "platform/zqpaths.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Every test gets its own settings folder through XDG_CONFIG_HOME.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  std::string FileOf(const std::string &package) {
    return zqwxConfig_PackageFile(wxString::FromUTF8(package)).utf8_string();
  }
  zqtest::TempDir dir_;
};

std::vector<std::wstring> Names(s_zq_slistr_sl_def *list) {
  std::vector<std::wstring> out;
  for (auto *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    out.push_back(zq_xvtr_swlist_get(list, e, nullptr));
  return out;
}

struct stat StatOf(const std::string &path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

// The names in folder, sorted.
std::vector<std::string> Entries(const std::string &folder) {
  std::vector<std::string> names;
  if (DIR *d = opendir(folder.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(ConfigTest, FilesGoToTheXdgFolderWithSafeNames) {
  {
    zqwxConfig store(L"Zindle 12.7 (B1)\\Embosser");
    int v = 5;
    EXPECT_EQ(0, store.WriteOneW(L"Display", L"Lines", &v, ZQCNF_USER, L"n", 4));
  }   // the file is written when the store goes
  std::string want = dir_.path() + "zindle/Zindle 12.7 (B1)-Embosser.conf";
  EXPECT_EQ(want, FileOf("Zindle 12.7 (B1)\\Embosser"));
  std::string text = zqtest::ReadFile(want);
  EXPECT_NE(std::string::npos, text.find("[Display]")) << text;
  EXPECT_NE(std::string::npos, text.find("Lines=5")) << text;
  EXPECT_EQ("a-b-c.conf", zqpf_settings_file_name("a\\b/c").utf8_string());
}

TEST_F(ConfigTest, ArraysUseNumberedNamesAndWidths) {
  {
    zqwxConfig store(L"pkg");
    int32_t widths[3] = {10, -20, 30};
    EXPECT_EQ(0, store.WriteOneW(nullptr, L"Width", widths, 0, L"n[3]", 4));
    int16_t one[1] = {7};
    EXPECT_EQ(0, store.WriteOneW(nullptr, L"Single", one, 0, L"n[1]", 2));
    int64_t big = 1LL << 40;
    EXPECT_EQ(0, store.WriteOneW(nullptr, L"Big", &big, 0, L"n", 8));
  }
  std::string text = zqtest::ReadFile(FileOf("pkg"));
  for (const char *line : {"Width.1=10", "Width.2=-20", "Width.3=30", "Single=7", "Big=1099511627776"})
    EXPECT_NE(std::string::npos, text.find(line)) << line << " in\n" << text;

  zqwxConfig store(L"pkg");
  int32_t back[3] = {};
  store.ReadOneW(nullptr, L"Width", back, 0, L"n[3]", nullptr, 0);   // size 0 is a 32-bit integer, yet moves by 0
  EXPECT_EQ(30, back[0]);
  store.ReadOneW(nullptr, L"Width", back, 0, L"n[3]", nullptr, 4);
  EXPECT_EQ((std::vector<int>{10, -20, 30}), std::vector<int>(back, back + 3));
  int8_t small = 0;
  store.ReadOneW(nullptr, L"Width.3", &small, 0, L"n", nullptr, 1);
  EXPECT_EQ(30, small);
  int64_t big = 0;
  store.ReadOneW(nullptr, L"Big", &big, 0, L"n", nullptr, 8);
  EXPECT_EQ(1LL << 40, big);
  int32_t missing = -1, odd = -1;
  store.ReadOneW(nullptr, L"Missing", &missing, 0, L"n", L"4", 4);
  EXPECT_EQ(4, missing);
  store.ReadOneW(nullptr, L"Single", &odd, 0, L"n", nullptr, 3);   // no such width: nothing stored
  EXPECT_EQ(-1, odd);
}

TEST_F(ConfigTest, NumbersAndStringsFallBackAndCut) {
  wxFileConfig raw(wxEmptyString, wxEmptyString, wxString::FromUTF8(dir_.file("raw.conf")), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
  raw.Write("NotNumber", "12abc");
  raw.Write("Text", wxString(L"Grüße aus $HOME"));
  int32_t n = 0;
  zqwxConfig::ReadOne(raw, "NotNumber", "42", reinterpret_cast<unsigned char *>(&n), "n", 4);
  EXPECT_EQ(42, n);
  zqwxConfig::ReadOne(raw, "Absent", "x", reinterpret_cast<unsigned char *>(&n), "n", 4);
  EXPECT_EQ(0, n);
  wchar_t wide[6];
  zqwxConfig::ReadOne(raw, "Text", "", reinterpret_cast<unsigned char *>(wide), "u", sizeof wide);
  EXPECT_STREQ(L"Grüße", wide);
  char narrow[4];
  zqwxConfig::ReadOne(raw, "Absent", "defaults", reinterpret_cast<unsigned char *>(narrow), "s", sizeof narrow);
  EXPECT_STREQ("def", narrow);
  // "b" (and unknown types) neither read nor write.
  unsigned char block[4] = {1, 2, 3, 4};
  zqwxConfig::ReadOne(raw, "Text", "", block, "b", 4);
  EXPECT_EQ(1, block[0]);
  EXPECT_EQ(0, zqwxConfig::WriteOne(raw, "Block", block, "b", 4));
  EXPECT_FALSE(raw.HasEntry("Block"));
}

TEST_F(ConfigTest, DollarSignsSurviveARoundTrip) {
  {
    zqwxConfig store(L"pkg");
    store.WriteOneW(L"Paths", L"Last", L"/home/a/$HOME/x", 0, L"u", 0);
  }
  zqwxConfig store(L"pkg");
  wchar_t back[64];
  store.ReadOneW(L"Paths", L"Last", back, 0, L"u", L"", sizeof back);
  EXPECT_STREQ(L"/home/a/$HOME/x", back);
}

// A line without a name and a group header that comes twice: wx's own checks
// would stop on either. The values read as they stand, the nameless line goes.
TEST_F(ConfigTest, ADamagedFileIsReadWithoutTrippingWx) {
  zqpf_make_dirs(zqpf_user_config_dir());
  ASSERT_TRUE(zqtest::WriteFile(FileOf("pkg"), "=\nt\n[Display]\nLines=5\n[Other]\nx=1\n"
                                               "  = 2\n[Display]\nCols=7\n"));
  static int failures;
  failures = 0;
  wxAssertHandler_t old = wxSetAssertHandler(
      [](const wxString &, int, const wxString &, const wxString &, const wxString &) { failures++; });
  int lines = 0, cols = 0;
  {
    zqwxConfig store(L"pkg");
    store.ReadOneW(L"Display", L"Lines", &lines, 0, L"n", L"0", 4);
    store.ReadOneW(L"Display", L"Cols", &cols, 0, L"n", L"0", 4);
  }
  wxSetAssertHandler(old);
  EXPECT_EQ(0, failures);
  EXPECT_EQ(5, lines);
  EXPECT_EQ(7, cols);
  std::string text = zqtest::ReadFile(FileOf("pkg"));
  EXPECT_EQ(std::string::npos, text.find("\n=")) << text;
  EXPECT_NE(0u, text.rfind("=", 0)) << text;
}

TEST_F(ConfigTest, Enumerations) {
  wxFileConfig raw(wxEmptyString, wxEmptyString, wxString::FromUTF8(dir_.file("enum.conf")), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
  raw.Write("Stored", "YES");
  raw.Write("Junk", "maybe");
  struct Case { const char *key, *def; int want; };
  const Case cases[] = {
      {"Stored", "no", 1},   // names compare without case
      {"Junk", "yes", 1},    // not a name: the default's index
      {"Junk", "perhaps", 0},
      {"Absent", "yes", 1},
  };
  for (const Case &c : cases) {
    int32_t v = -1;
    zqwxConfig::ReadOne(raw, c.key, c.def, reinterpret_cast<unsigned char *>(&v), "t:no:yes", 0);
    EXPECT_EQ(c.want, v) << c.key << " / " << c.def;
  }
  int32_t two = 2;
  EXPECT_EQ(ZQCNF_BAD_INDEX, zqwxConfig::WriteOne(raw, "Stored", reinterpret_cast<unsigned char *>(&two), "t:no:yes", 4));
  EXPECT_EQ("YES", raw.Read("Stored", ""));   // unchanged
  int16_t parity[2] = {3, 1};
  EXPECT_EQ(0, zqwxConfig::WriteOne(raw, "Parity", reinterpret_cast<unsigned char *>(parity), "t:None:Odd:Even:Both[2]", 2));
  EXPECT_EQ("Both", raw.Read("Parity.1", ""));
  EXPECT_EQ("Odd", raw.Read("Parity.2", ""));
  zqwxConfig_ValueList names("no::yes");
  ASSERT_EQ(3u, names.size());
  EXPECT_EQ("", names[1]);
  EXPECT_EQ(1u, zqwxConfig_ValueList("").size());
}

TEST_F(ConfigTest, TablesReadAndWriteAndReportTheFailingRow) {
  int32_t lines = 25, flag = 1, bad = 2;
  wchar_t name[16] = L"Alice";
  const ZQCNF_ENTRY table[] = {
      {L"Page", L"Lines", &lines, 0, L"n", L"20", 4},
      {nullptr, L"Name", name, 0, L"u", L"", sizeof name},
      {L"Page", L"Interpoint", &flag, 0, L"t:no:yes", L"no", 4},
      {L"Page", L"Bad", &bad, 0, L"t:no:yes", L"no", 4},
      {nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0},
  };
  zqwxConfig store(L"pkg");
  size_t row = 99;
  unsigned long err = 1234;
  EXPECT_EQ(ZQCNF_BAD_INDEX, store.WriteAllW(table, &row, &err));
  EXPECT_EQ(3u, row);
  EXPECT_EQ(ZQCNF_BAD_INDEX, store.WriteAllW(table + 1, &row, nullptr));
  EXPECT_EQ(2u, row);
  bad = 0;
  row = 99;
  EXPECT_EQ(0, store.WriteAllW(table, &row, &err));
  EXPECT_EQ(99u, row);   // untouched on success

  lines = 0; flag = 0; name[0] = 0;
  EXPECT_EQ(0, store.ReadAllW(table));
  EXPECT_EQ(25, lines);
  EXPECT_EQ(1, flag);
  EXPECT_STREQ(L"Alice", name);
  int b = -1, i = -1;
  store.ReadBoolA("Page", "Interpoint", &b, 0, 0);
  store.ReadIntA("Page", "Lines", &i, 0, 7);
  EXPECT_EQ(1, b);
  EXPECT_EQ(25, i);
  int size = -1;
  store.QuerySizeW(L"Page", L"Anything", 0, &size);
  EXPECT_EQ(0, size);
}

TEST_F(ConfigTest, WithoutAStoreNothingHappens) {
  zqwxConfig store(L"");
  int32_t v = 9;
  EXPECT_EQ(nullptr, store.Locate(L"g", L"k", 0, false));
  EXPECT_EQ(0, store.ReadOneW(nullptr, L"k", &v, 0, L"n", L"3", 4));
  EXPECT_EQ(9, v);
  EXPECT_EQ(0, store.WriteOneW(nullptr, L"k", &v, 0, L"t:a", 4));   // index 9 would be -4 with a store
  s_zq_slistr_sl_def *list = nullptr;
  EXPECT_EQ(0, store.ReadListW(L"g", 0, &list));
  EXPECT_EQ(nullptr, list);
  EXPECT_FALSE(wxFileName::DirExists(wxString::FromUTF8(dir_.path() + "zindle")));
}

TEST_F(ConfigTest, ListsReplaceAppendAndMerge) {
  s_zq_slistr_sl_def in;
  zq_xvtr_swlist_init(&in, 0);
  for (const wchar_t *t : {L"Beta", L"Alpha", L"Beta"}) zq_xvtr_swlist_add_at_elt(&in, nullptr, t, 0);
  zqwxConfig store(L"pkg");
  EXPECT_EQ(0, store.WriteListW(L"Recent", 0, 0, &in));
  s_zq_slistr_sl_def *out = nullptr;
  ASSERT_EQ(0, store.ReadListW(L"Recent", 0, &out));
  EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta"}), Names(out));   // two equal elements, one entry
  zq_xvtr_swlist_destroy(out);

  zq_xvtr_swlist_destroy(&in);
  zq_xvtr_swlist_add_at_elt(&in, nullptr, L"Gamma", 0);
  EXPECT_EQ(0, store.WriteListW(L"Recent", 0, 1, &in));
  ASSERT_EQ(0, store.ReadListW(L"Recent", 0, &out));
  EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}), Names(out));
  zq_xvtr_swlist_destroy(out);

  EXPECT_EQ(0, store.WriteListW(L"Recent", 0, 0, &in));
  ASSERT_EQ(0, store.ReadListW(L"Recent", 0, &out));
  EXPECT_EQ((std::vector<std::wstring>{L"Gamma"}), Names(out));
  zq_xvtr_swlist_destroy(out);
  zq_xvtr_swlist_destroy(&in);

  EXPECT_EQ(0, store.DeleteW(L"Recent", 0));
  ASSERT_EQ(0, store.ReadListW(L"Recent", 0, &out));
  EXPECT_EQ(0, zq_xvtr_slist_count(out));
  zq_xvtr_swlist_destroy(out);
}

// Recent-file lists hold paths: a '/' in an element must not turn into a
// subgroup of the store and vanish on the next read.
TEST_F(ConfigTest, ListElementsKeepSlashesAndPercents) {
  s_zq_slistr_sl_def in;
  zq_xvtr_swlist_init(&in, 0);
  for (const wchar_t *t : {L"/home/u/book.zqb", L"100%2F done", L"a/b%c"}) zq_xvtr_swlist_add_at_elt(&in, nullptr, t, 0);
  zqwxConfig store(L"pkg");
  EXPECT_EQ(0, store.WriteListW(L"Recent", 0, 0, &in));
  zq_xvtr_swlist_destroy(&in);
  s_zq_slistr_sl_def *out = nullptr;
  ASSERT_EQ(0, store.ReadListW(L"Recent", 0, &out));
  auto names = Names(out);
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::wstring>{L"/home/u/book.zqb", L"100%2F done", L"a/b%c"}), names);
  zq_xvtr_swlist_destroy(out);
}

TEST_F(ConfigTest, SharedLocalStoreCutsThePathBase) {
  zqwxConfig_SetLocalStore(wxString::FromUTF8(dir_.path()).wc_str(), L"\\Base");
  {
    zqwxConfig store(L"Base\\pkg");
    int32_t v = 3;
    store.WriteOneW(L"Display", L"Cells", &v, 0, L"n", 4);
    zqwxConfig other(L"Elsewhere");
    other.WriteOneW(nullptr, L"Root", &v, 0, L"n", 4);
  }
  zqwxConfig_ReleaseConfigs();
  std::string text = zqtest::ReadFile(dir_.file("UserSettings"));
  EXPECT_NE(std::string::npos, text.find("[pkg/Display]\nCells=3")) << text;
  EXPECT_NE(std::string::npos, text.find("[Elsewhere]\nRoot=3")) << text;

  zqwxConfig_SetLocalStore(wxString::FromUTF8(dir_.path()).wc_str(), L"/Other");
  {
    zqwxConfig store(L"Base/pkg");
    int32_t v = 4;
    store.WriteOneW(L"Display", L"Cells", &v, 0, L"n", 4);
  }
  zqwxConfig_SetLocalStore(nullptr, nullptr);   // closes and writes
  text = zqtest::ReadFile(dir_.file("UserSettings"));
  EXPECT_NE(std::string::npos, text.find("[Base/pkg/Display]\nCells=4")) << text;

  wxString p = "a\\b";
  EXPECT_EQ("/a/b", zqwxConfig_RegularizePathFromRoot(p));
  wxString empty;
  EXPECT_EQ("", zqwxConfig_RegularizePathFromRoot(empty));
}

// A store whose values were all written again as they stood leaves its file
// alone, whatever line ends or blanks the file has; one changed value writes
// the file once, through a new file that takes the old one's place and
// permissions.
TEST_F(ConfigTest, TheFileIsWrittenOnlyWhenAValueChanged) {
  zqpf_make_dirs(zqpf_user_config_dir());
  const std::string path = FileOf("pkg");
  const std::string stored = "[Display]\r\nLines = 5\r\nName=Ann\r\n";
  ASSERT_TRUE(zqtest::WriteFile(path, stored));
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
  struct stat before = StatOf(path);
  {
    zqwxConfig store(L"pkg");
    int lines = 0;
    wchar_t name[16] = {};
    store.ReadOneW(L"Display", L"Lines", &lines, 0, L"n", L"0", 4);
    store.ReadOneW(L"Display", L"Name", name, 0, L"u", L"", sizeof name);
    EXPECT_EQ(0, store.WriteOneW(L"Display", L"Lines", &lines, 0, L"n", 4));
    EXPECT_EQ(0, store.WriteOneW(L"Display", L"Name", name, 0, L"u", sizeof name));
    EXPECT_TRUE(store.Commit());
  }
  struct stat after = StatOf(path);
  EXPECT_EQ(stored, zqtest::ReadFile(path));
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

  {
    zqwxConfig store(L"pkg");
    int lines = 6;
    EXPECT_EQ(0, store.WriteOneW(L"Display", L"Lines", &lines, 0, L"n", 4));
    EXPECT_TRUE(store.Commit());
    struct stat written = StatOf(path);
    EXPECT_NE(before.st_ino, written.st_ino);   // replaced, not written over
    EXPECT_EQ(0600u, written.st_mode & 07777);
    // Nothing changed since: going away writes nothing more.
    before = written;
  }
  struct stat closed = StatOf(path);
  EXPECT_EQ(before.st_ino, closed.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, closed.st_mtim.tv_nsec);
  std::string text = zqtest::ReadFile(path);
  EXPECT_NE(std::string::npos, text.find("Lines=6")) << text;
  EXPECT_NE(std::string::npos, text.find("Name=Ann")) << text;
  EXPECT_EQ(std::vector<std::string>{"pkg.conf"}, Entries(zqpf_user_config_dir().utf8_string()));
}

// A write that fails half-way (here the file size limit, as a full disk
// would) reports the failure and leaves the old file whole and alone.
TEST_F(ConfigTest, AFailedWriteLeavesTheOldFileWhole) {
  zqpf_make_dirs(zqpf_user_config_dir());
  const std::string path = FileOf("pkg");
  const std::string stored = "[Display]\nLines=5\n";
  ASSERT_TRUE(zqtest::WriteFile(path, stored));
  zqwxConfig store(L"pkg");
  wchar_t big[4000];
  std::fill(big, big + 3999, L'x');
  big[3999] = L'\0';
  EXPECT_EQ(0, store.WriteOneW(L"Display", L"Text", big, 0, L"u", sizeof big));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  errno = 0;
  bool written = store.Commit();
  int error = errno;
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(EFBIG, error);
  EXPECT_EQ(stored, zqtest::ReadFile(path));
  EXPECT_EQ(std::vector<std::string>{"pkg.conf"}, Entries(zqpf_user_config_dir().utf8_string()));
  // With room again the same values are written.
  EXPECT_TRUE(store.Commit());
  EXPECT_NE(std::string::npos, zqtest::ReadFile(path).find("Text=xxx"));
}
