// Finding files on the search path: strategies, found paths, the wide forms,
// the stream-level openers and the cached-stream hook.
#include "core/zqios.h"

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SearchTest : public testing::Test {
 protected:
  void SetUp() override {
    mkdir(a.file("tables").c_str(), 0700);
    mkdir(b.file("tables").c_str(), 0700);
    ASSERT_TRUE(zqtest::WriteFile(b.file("tables/x.btb"), "from b"));
    ASSERT_EQ(0, zqcsp((a.path() + ";" + b.path()).c_str()));
  }
  void TearDown() override { zqcsp(nullptr); }
  zqtest::TempDir a, b;
};

std::string ReadAll(FILE *f) {
  std::string s;
  for (int c; (c = getc(f)) != EOF;) s += static_cast<char>(c);
  fclose(f);
  return s;
}

TEST_F(SearchTest, PrefixesInOrderWithSmallLetters) {
  char found[256] = "untouched";
  FILE *f = zqios_search_fopen("Tables/X.BTB", found, sizeof found, "rb", ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(b.file("tables/x.btb"), found);
  EXPECT_EQ("from b", ReadAll(f));
  // The first prefix wins when both have the file.
  ASSERT_TRUE(zqtest::WriteFile(a.file("tables/x.btb"), "from a"));
  f = zqios_search_fopen("Tables/X.BTB", found, sizeof found, "rb", ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(a.file("tables/x.btb"), found);
  fclose(f);
}

TEST_F(SearchTest, OnlyAsciiCapitalsChange) {
  ASSERT_TRUE(zqtest::WriteFile(b.file("\xc3\x84pfel.txt"), "apples"));  // "Äpfel.txt"
  FILE *f = zqios_search_fopen("\xc3\x84PFEL.TXT", nullptr, 0, "r", ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, f);
  fclose(f);
  EXPECT_EQ(nullptr, zqios_search_fopen("\xc3\xa4PFEL.TXT", nullptr, 0, "r", ZQIOS_BY_PREFIX));
}

TEST_F(SearchTest, FoundPathOnFailureAndByName) {
  char found[256] = "untouched";
  EXPECT_EQ(nullptr, zqios_search_fopen("missing.txt", found, sizeof found, "r", ZQIOS_BY_NAME));
  EXPECT_STREQ("untouched", found);  // the name alone leaves it
  EXPECT_EQ(nullptr, zqios_search_fopen("missing.txt", found, sizeof found, "r", ZQIOS_BY_PREFIX));
  EXPECT_STREQ("", found);  // the prefixes empty it
  std::string abs = b.file("tables/x.btb");
  FILE *f = zqios_search_fopen(abs.c_str(), found, sizeof found, "r", ZQIOS_NAME_THEN_PREFIX);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(abs, found);
  fclose(f);
  // A found buffer that is too small gets the path cut, never overrun.
  char tiny[5];
  f = zqios_search_fopen(abs.c_str(), tiny, sizeof tiny, "r", ZQIOS_BY_NAME);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(abs.substr(0, 4), tiny);
  fclose(f);
}

TEST_F(SearchTest, FoldersAndOverlongPathsAreSkipped) {
  EXPECT_EQ(nullptr, zqios_search_fopen("tables", nullptr, 0, "r", ZQIOS_BY_PREFIX));
  std::string longName(260 - b.path().size(), 'n');
  EXPECT_EQ(nullptr, zqios_search_fopen(longName.c_str(), nullptr, 0, "w", ZQIOS_BY_PREFIX));
  struct stat st;
  EXPECT_NE(0, stat(a.file(longName).c_str(), &st));  // nothing was created, not even cut
}

TEST_F(SearchTest, StrategyOrder) {
  // 0x210: the prefixes before the name unchanged; 0x120 the other way.
  ASSERT_TRUE(zqtest::WriteFile(a.file("same.txt"), "prefix"));
  std::string cwd = a.file("same.txt");
  ASSERT_EQ(0, zqcsp(b.path().c_str()));
  ASSERT_TRUE(zqtest::WriteFile(b.file("same.txt"), "prefix b"));
  FILE *f = zqios_search_fopen(cwd.c_str(), nullptr, 0, "r", ZQIOS_NAME_THEN_PREFIX);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("prefix", ReadAll(f));
  // An absolute name after a prefix is no file, so 0x210 falls back to the name.
  f = zqios_search_fopen(cwd.c_str(), nullptr, 0, "r", ZQIOS_PREFIX_THEN_NAME);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("prefix", ReadAll(f));
  EXPECT_EQ(nullptr, zqios_search_fopen("same.txt", nullptr, 0, "r", 0x300));  // unknown method
}

TEST_F(SearchTest, FopesFamily) {
  char found[255] = "x";
  EXPECT_EQ(stdout, fopes("", "w", found));
  EXPECT_STREQ("", found);
  EXPECT_EQ(stdout, fopes("", "wb", nullptr));
  EXPECT_EQ(stdin, fopes("", "a", nullptr));
  EXPECT_EQ(stdin, fopes("", "r", nullptr));
  FILE *f = fopes("TABLES/x.btb", "r", found);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(b.file("tables/x.btb"), found);
  fclose(f);
  f = fopes_skip_unprefixed("tables/X.btb", "r", found);
  ASSERT_NE(nullptr, f);
  fclose(f);
}

TEST_F(SearchTest, WideForms) {
  ASSERT_TRUE(zqtest::WriteFile(b.file("\xc3\xa9t\xc3\xa9.txt"), "summer"));  // "été.txt"
  wchar_t found[256] = L"";
  FILE *f = fopes_w(L"\u00e9T\u00e9.TXT", L"r", found);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("summer", ReadAll(f));
  std::wstring want = std::wstring(b.path().begin(), b.path().end()) + L"\u00e9t\u00e9.txt";
  EXPECT_EQ(want, found);
  f = fopes_skip_unprefixed_w(L"tables/x.btb", L"rb", nullptr);
  ASSERT_NE(nullptr, f);
  fclose(f);

  zqios__s_stream *s = zqios_search_open_w(L"\u00e9t\u00e9.txt", nullptr, 0, 0, ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ('s', zqios_stream_getc(s));
  EXPECT_EQ(0, zqios_close(s));
  EXPECT_EQ(nullptr, zqios_search_open_w(L"absent", nullptr, 0, 0, ZQIOS_BY_PREFIX));
}

TEST_F(SearchTest, StreamOpeners) {
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqios__s_stream s;
  zqios_stream_create(&s, &rep);
  char found[256];
  EXPECT_EQ(-4, zqios_stream_activate_filename_search(&s, "nope.btb", found, sizeof found, 1,
                                                      ZQIOS_BY_PREFIX));
  EXPECT_EQ(0, rep.active);  // a missing file is the caller's to report
  ASSERT_EQ(0, zqios_stream_activate_filename_search(&s, "Tables/X.BTB", nullptr, 0, 1,
                                                     ZQIOS_BY_PREFIX));
  char got[6];
  EXPECT_EQ(6u, zqios_stream_read(got, 1, 6, &s));
  EXPECT_EQ(0, zqios_stream_deactivate(&s, nullptr));  // closes the file

  // Written through the name unchanged.
  std::string out = a.file("out.txt");
  ASSERT_EQ(0, zqios_stream_activate_filename_search(&s, out.c_str(), nullptr, 0, 2,
                                                     ZQIOS_BY_NAME));
  zqios_stream_puts("written", &s);
  zqios_stream_destroy(&s);
  EXPECT_EQ("written", zqtest::ReadFile(out));

  // A missing file leaves nothing allocated (the leak checker would say).
  EXPECT_EQ(nullptr, zqios_search_open("nope.btb", found, sizeof found, 1, ZQIOS_BY_PREFIX));
  zqios__s_stream *open = zqios_search_open("tables/x.btb", found, sizeof found, 1, ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, open);
  EXPECT_EQ(0, zqios_close(open));
  EXPECT_EQ(-1, zqios_close(nullptr));
  open = zqios_search_open("tables/x.btb", nullptr, 0, 1, ZQIOS_BY_PREFIX);
  ASSERT_NE(nullptr, open);
  zqios_stream_deactivate(open, nullptr);
  EXPECT_EQ(-1, zqios_close(open));  // inactive: -1, and still freed
}

// The hook sees each method twice and may bind the stream itself.
struct HookLog {
  std::vector<std::string> calls;
  int bindAtPhase = -1;  // bind a memory stream at this phase of the first method
  char text[4] = "mem";
};

int Hook(void *parameter, int phase, zqios__s_stream *stream, int mode, FILE *file, int charSize,
         const void *, int method, void *, size_t) {
  auto *log = static_cast<HookLog *>(parameter);
  log->calls.push_back(std::to_string(phase) + "/" + std::to_string(method) + "/" +
                       (file ? "file" : "none") + "/" + std::to_string(charSize));
  if (phase == log->bindAtPhase) {
    zqios_stream_activate_buf(stream, mode, log->text, 3);
    return 0;
  }
  return 1;
}

TEST_F(SearchTest, CachedStreamHook) {
  HookLog log;
  zqios__cache_fn oldHook = Hook;
  void *oldParam = &log;
  ASSERT_EQ(0, zqios_search_add_cache(Hook, &log, &oldHook, &oldParam));
  EXPECT_EQ(nullptr, oldHook);
  EXPECT_EQ(nullptr, oldParam);

  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  ASSERT_EQ(0, zqios_stream_activate_filename_search(&s, "tables/x.btb", nullptr, 0, 1,
                                                     ZQIOS_NAME_THEN_PREFIX));
  EXPECT_EQ((std::vector<std::string>{"0/1/none/1", "1/1/none/1", "0/2/none/1", "1/2/file/1"}),
            log.calls);
  zqios_stream_destroy(&s);

  // Bit 13 skips the phase-0 call only.
  log.calls.clear();
  ASSERT_EQ(0, zqios_stream_activate_filename_search(&s, "tables/x.btb", nullptr, 0, 1,
                                                     ZQIOS_BY_PREFIX | ZQIOS_NO_CACHE));
  EXPECT_EQ((std::vector<std::string>{"1/2/file/1"}), log.calls);
  zqios_stream_destroy(&s);

  // A hook that binds the stream at phase 0 takes charge: no file is opened.
  log.calls.clear();
  log.bindAtPhase = 0;
  ASSERT_EQ(0, zqios_stream_activate_filename_search_w(&s, L"tables/x.btb", nullptr, 0, 1,
                                                       ZQIOS_BY_PREFIX));
  EXPECT_EQ((std::vector<std::string>{"0/2/none/4"}), log.calls);
  EXPECT_EQ('m', zqios_stream_getc(&s));
  zqios_stream_destroy(&s);

  // Binding at phase 1 closes the file the method opened (ASan sees a leak otherwise).
  log.calls.clear();
  log.bindAtPhase = 1;
  ASSERT_EQ(0, zqios_stream_activate_filename_search(&s, "tables/x.btb", nullptr, 0, 1,
                                                     ZQIOS_BY_PREFIX));
  EXPECT_EQ('m', zqios_stream_getc(&s));
  zqios_stream_destroy(&s);

  EXPECT_EQ(0, zqios_search_add_cache(nullptr, nullptr, &oldHook, &oldParam));
  EXPECT_EQ(Hook, oldHook);
  EXPECT_EQ(&log, oldParam);
}

}  // namespace
