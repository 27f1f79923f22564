// The paged file: filler, logical end, flushing only what changed, the
// caller's file, sequential blocks, and failures that reach the caller.
#include "core/zqedc.h"

#include "core/zqpid.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_paged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Notes {
  int read_failed = 0, write_failed = 0, first_write = 0, oom_reading = 0, oom_writing = 0;
  bool fail_alloc = false;
};
Notes *g_notes = nullptr;

void *Alloc(void *block, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  if (g_notes && g_notes->fail_alloc) return nullptr;
  return std::realloc(block, size);
}

zqedc_callbacks Callbacks(Notes *n) {
  g_notes = n;
  zqedc_callbacks c{};
  c.allocate = Alloc;
  c.context = n;
  c.read_failed = [](edch *, void *x) { static_cast<Notes *>(x)->read_failed++; };
  c.write_failed = [](edch *, void *x) { static_cast<Notes *>(x)->write_failed++; };
  c.first_write = [](edch *, void *x) { static_cast<Notes *>(x)->first_write++; };
  c.out_of_memory = [](edch *, void *x, int reading) {
    (reading ? static_cast<Notes *>(x)->oom_reading : static_cast<Notes *>(x)->oom_writing)++;
  };
  return c;
}

std::string Read(edch *h, int64_t at, size_t n) {
  std::string s(n, '\0');
  EXPECT_EQ(edcrd(h, at, s.data(), n), 0);
  return s;
}

long FileSize(FILE *f) {
  struct stat st;
  fstat(fileno(f), &st);
  return static_cast<long>(st.st_size);
}

std::string FileBytes(FILE *f) {
  std::string s(static_cast<size_t>(FileSize(f)), '\0');
  fseek(f, 0, SEEK_SET);
  size_t n = std::fread(s.data(), 1, s.size(), f);
  s.resize(n);
  return s;
}

const std::string kFill(1, static_cast<char>(EDC_FILLER));

using PagedFile = zqtest::PagedTempFiles;

TEST_F(PagedFile, NewTemporaryFileIsAllFiller) {
  edch *h = edcopn(nullptr, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(edceof(h), 0);
  EXPECT_EQ(Read(h, 0, 3000), std::string(3000, kFill[0]));
  EXPECT_EQ(h->pages_read, 0u);  // nothing beyond the end costs a page
  char name[PID_NAME_MAX];
  pidgfn(&namer, name, sizeof name, h->temp_number);
  EXPECT_EQ(access(name, F_OK), 0);
  EXPECT_EQ(edccla(h), 0);
  EXPECT_NE(access(name, F_OK), 0);  // deleted with its handle
}

TEST_F(PagedFile, OneByteAt1000FlushesAFillerPageThenTheRest) {
  FILE *f = std::tmpfile();
  edch *h = edcopn(f, 0, nullptr);
  ASSERT_EQ(edcwr(h, 1000, "Z", 1), 0);
  EXPECT_EQ(edceof(h), 1001);
  EXPECT_EQ(Read(h, 0, 1000), std::string(1000, kFill[0]));
  ASSERT_EQ(edcepy(h), 0);
  EXPECT_EQ(h->pages_written, 2u);  // 512 filler bytes, then 489 of page 1
  EXPECT_EQ(FileBytes(f), std::string(1000, kFill[0]) + "Z");
  EXPECT_EQ(edcepy(h), 0);
  EXPECT_EQ(h->pages_written, 2u);  // nothing dirty any more
  edccla(h);
  std::fclose(f);
}

TEST_F(PagedFile, RewritingTheSameBytesWritesNothing) {
  FILE *f = std::tmpfile();
  std::string text(1500, 'q');
  std::fwrite(text.data(), 1, text.size(), f);
  Notes notes;
  zqedc_callbacks cb = Callbacks(&notes);
  edch *h = edcopn(f, 1500, &cb);
  ASSERT_EQ(edcwr(h, 100, text.data(), 1200), 0);
  ASSERT_EQ(edcepy(h), 0);
  EXPECT_EQ(h->pages_written, 0u);
  EXPECT_EQ(notes.first_write, 0);
  ASSERT_EQ(edcwr(h, 600, "r", 1), 0);  // one real change: one page
  ASSERT_EQ(edcepy(h), 0);
  EXPECT_EQ(h->pages_written, 1u);
  EXPECT_EQ(notes.first_write, 1);
  edccla(h);
  std::fclose(f);
}

TEST_F(PagedFile, CallersLengthHidesWhatTheFileHoldsBeyondIt) {
  FILE *f = std::tmpfile();
  std::string text(1000, 'a');
  std::fwrite(text.data(), 1, text.size(), f);
  edch *h = edcopn(f, 700, nullptr);
  EXPECT_EQ(Read(h, 0, 700), std::string(700, 'a'));
  EXPECT_EQ(Read(h, 700, 1), kFill);
  EXPECT_EQ(h->pages_read, 2u);
  // Writing past a gap: the gap reads as filler, also on disk.
  ASSERT_EQ(edcwr(h, 1200, "b", 1), 0);
  EXPECT_EQ(Read(h, 690, 20), std::string(10, 'a') + std::string(10, kFill[0]));
  ASSERT_EQ(edcclc(h, 0), 0);
  std::string disk = FileBytes(f);
  ASSERT_EQ(disk.size(), 1201u);
  EXPECT_EQ(disk.substr(695, 10), std::string(5, 'a') + std::string(5, kFill[0]));
  std::fclose(f);
}

TEST_F(PagedFile, CloseWithWriteBackTruncatesAndEmptyingForgetsTheOldContent) {
  FILE *f = std::tmpfile();
  edch *h = edcopn(f, 0, nullptr);
  std::string text(3000, 'x');
  ASSERT_EQ(edcwr(h, 0, text.data(), text.size()), 0);
  ASSERT_EQ(edcepy(h), 0);
  edcpov(h);  // rewound for writing
  EXPECT_EQ(edceof(h), 0);
  EXPECT_EQ(Read(h, 0, 10), std::string(10, kFill[0]));
  ASSERT_EQ(edcwr(h, 1600, "y", 1), 0);
  EXPECT_EQ(Read(h, 0, 1601), std::string(1600, kFill[0]) + "y");
  ASSERT_EQ(edcclc(h, 1601), 0);
  EXPECT_EQ(FileBytes(f), std::string(1600, kFill[0]) + "y");
  std::fclose(f);
}

TEST_F(PagedFile, SequentialReadingGoesIn128ByteBlocks) {
  edch *h = edcopn(nullptr, 0, nullptr);
  edcio io;
  edciio(&io, h, 1, 0, 0);
  for (int i = 0; i < 300; i++) ASSERT_EQ(edcput('a' + i % 26, &io), 'a' + i % 26);
  EXPECT_EQ(edcfio(&io, 1), 300);
  edciio(&io, h, 0, 0, 300);
  std::vector<int> blocks;
  std::string got;
  for (int c; (c = edcget(&io)) != -1;) {
    if (io.cursor == 1) blocks.push_back(io.left + 1);
    got += static_cast<char>(c);
  }
  EXPECT_EQ(blocks, (std::vector<int>{128, 128, 44}));
  EXPECT_EQ(got.size(), 300u);
  EXPECT_EQ(got[299], 'a' + 299 % 26);
  EXPECT_EQ(edcget(&io), -1);
  EXPECT_EQ(edcfio(&io, 0), 300);
  edccla(h);
}

TEST_F(PagedFile, AllocationFailureFailsTheWriteAndChangesNothing) {
  Notes notes;
  zqedc_callbacks cb = Callbacks(&notes);
  FILE *f = std::tmpfile();
  edch *h = edcopn(f, 0, &cb);
  ASSERT_EQ(edcwr(h, 0, "keep", 4), 0);
  notes.fail_alloc = true;
  EXPECT_EQ(edcwr(h, 5000, "lost?", 5), EDC_E_NOMEM);  // a new page is needed
  EXPECT_EQ(notes.oom_writing, 1);
  EXPECT_EQ(edceof(h), 4);
  char c;
  EXPECT_EQ(edcrd(h, 0, &c, 1), 0);  // cached pages still serve
  EXPECT_EQ(edcwr(h, 1, "E", 1), 0);
  notes.fail_alloc = false;
  EXPECT_EQ(edcerr(h), EDC_E_NOMEM);  // the first failure stays for a final check
  ASSERT_EQ(edcepy(h), 0);
  EXPECT_EQ(FileBytes(f), "kEep");
  edccla(h);
  std::fclose(f);
  g_notes = nullptr;
}

TEST_F(PagedFile, FullDiskIsReportedAndThePagesStayDirty) {
  FILE *f = std::fopen("/dev/full", "r+b");
  if (!f) GTEST_SKIP() << "no /dev/full";
  setvbuf(f, nullptr, _IONBF, 0);
  Notes notes;
  zqedc_callbacks cb = Callbacks(&notes);
  edch *h = edcopn(f, 0, &cb);
  ASSERT_EQ(edcwr(h, 0, "text", 4), 0);
  EXPECT_EQ(edcepy(h), EDC_E_WRITE);
  EXPECT_EQ(notes.write_failed, 1);
  EXPECT_EQ(edcepy(h), EDC_E_WRITE);  // still dirty: tried again, not dropped
  EXPECT_EQ(Read(h, 0, 4), "text");
  EXPECT_EQ(edcclc(h, 0), EDC_E_WRITE);
  std::fclose(f);
  g_notes = nullptr;
}

// Moving text inside the file, as the edit buffer does to open or close a gap.
struct MoveCase { const char *name; int64_t from, to, count; };
class PagedFileMove : public PagedFile, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PagedFileMove, MatchesAMoveInMemory) {
  const MoveCase &c = GetParam();
  std::string text;
  for (int i = 0; i < 3000; i++) text += static_cast<char>('a' + i * 7 % 26);
  edch *h = edcopn(nullptr, 0, nullptr);
  ASSERT_EQ(edcwr(h, 0, text.data(), text.size()), 0);
  std::string want = text;
  size_t end = static_cast<size_t>(std::max(c.from, c.to) + c.count);
  if (want.size() < end) want.resize(end, kFill[0]);
  std::string moved = want.substr(static_cast<size_t>(c.from), static_cast<size_t>(c.count));
  want.replace(static_cast<size_t>(c.to), static_cast<size_t>(c.count), moved);
  ASSERT_EQ(edcmov(h, c.from, c.to, c.count), 0);
  EXPECT_EQ(edceof(h), static_cast<int64_t>(want.size()));
  EXPECT_EQ(Read(h, 0, want.size()), want);
  edccla(h);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagedFileMove,
                         ::testing::Values(MoveCase{"UpByOne", 10, 11, 2900},
                                           MoveCase{"DownByOne", 11, 10, 2900},
                                           MoveCase{"UpAcrossPages", 100, 1300, 1500},
                                           MoveCase{"DownAcrossPages", 1300, 100, 1500},
                                           MoveCase{"BeyondTheEnd", 2000, 2700, 1000},
                                           MoveCase{"WholePages", 512, 1024, 1024}),
                         [](const auto &i) { return std::string(i.param.name); });

// With a cache of a few pages, writes, moves and reads all over the file
// still see what a plain string holds; our own temporary file lets dirty
// pages go out early, a caller's file keeps them until the flush.
class PagedFileSmallCache : public PagedFile, public ::testing::WithParamInterface<bool> {};

TEST_P(PagedFileSmallCache, AgreesWithAString) {
  const bool own = GetParam();
  uint64_t old_limit = zqedc_cache_pages;
  zqedc_cache_pages = 8;
  FILE *f = own ? nullptr : std::tmpfile();
  edch *h = edcopn(f, 0, nullptr);
  zqedc_cache_pages = old_limit;
  ASSERT_NE(h, nullptr);
  std::string model;
  std::mt19937 rng(own ? 1 : 2);
  for (int step = 0; step < 2000; step++) {
    int64_t at = static_cast<int64_t>(rng() % 100000);
    size_t n = rng() % 700 + 1;
    switch (rng() % 3) {
      case 0: {
        std::string data(n, static_cast<char>('a' + rng() % 26));
        ASSERT_EQ(edcwr(h, at, data.data(), n), 0);
        if (model.size() < at + n) model.resize(at + n, kFill[0]);
        model.replace(static_cast<size_t>(at), n, data);
        break;
      }
      case 1: {
        int64_t to = at + static_cast<int64_t>(rng() % 4000) - 2000;
        if (to < 0) to = 0;
        ASSERT_EQ(edcmov(h, at, to, static_cast<int64_t>(n)), 0);
        std::string moved = model.size() < at + n ? (model + std::string(at + n, kFill[0])).substr(at, n)
                                                  : model.substr(static_cast<size_t>(at), n);
        if (model.size() < to + n) model.resize(to + n, kFill[0]);
        model.replace(static_cast<size_t>(to), n, moved);
        break;
      }
      default: {
        std::string want = (model + std::string(at + n, kFill[0])).substr(static_cast<size_t>(at), n);
        ASSERT_EQ(Read(h, at, n), want) << "step " << step;
      }
    }
  }
  EXPECT_GT(h->pages_dropped, own ? 100u : 0u);
  EXPECT_EQ(edceof(h), static_cast<int64_t>(model.size()));
  EXPECT_EQ(Read(h, 0, model.size()), model);
  // A move's own pages may take the cache over its limit for a while; a read
  // through everything brings it back.
  if (own) {
    EXPECT_LE(h->cached, 8u);
  }
  ASSERT_EQ(edcepy(h), 0);
  if (!own) {
    EXPECT_EQ(FileBytes(f), model);
    edccla(h);
    std::fclose(f);
  } else {
    EXPECT_EQ(FileBytes(h->file), model);
    edccla(h);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PagedFileSmallCache, ::testing::Bool(),
                         [](const auto &i) { return i.param ? "OwnTemporary" : "CallersFile"; });

TEST_F(PagedFile, HandedOutPagesStayPut) {
  uint64_t old_limit = zqedc_cache_pages;
  zqedc_cache_pages = 4;
  edch *h = edcopn(nullptr, 0, nullptr);
  zqedc_cache_pages = old_limit;
  std::string text(EDC_PAGE * 20, 'p');
  ASSERT_EQ(edcwr(h, 0, text.data(), text.size()), 0);
  int64_t start, end;
  unsigned char *page = edcpdt(h, 3 * EDC_PAGE + 1, &start, &end);
  ASSERT_NE(page, nullptr);
  for (int64_t at = 0; at < static_cast<int64_t>(text.size()); at += EDC_PAGE) Read(h, at, 1);
  EXPECT_EQ(edcpdt(h, 3 * EDC_PAGE, &start, &end), page);
  EXPECT_EQ(page[0], 'p');
  edccla(h);
}

TEST_F(PagedFile, LargeOffsetsWork) {
  edch *h = edcopn(nullptr, 0, nullptr);
  const int64_t far = (int64_t{5} << 30) + 7;  // beyond 32 bits
  EXPECT_EQ(edcwr(h, 40 << 20, "m", 1), 0);
  EXPECT_EQ(Read(h, 40 << 20, 1), "m");
  int64_t start = 0, end = 0;
  ASSERT_NE(edcpdt(h, (40 << 20) + 3, &start, &end), nullptr);
  EXPECT_EQ(start, 40 << 20);
  EXPECT_EQ(end, (40 << 20) + EDC_PAGE);
  EXPECT_EQ(Read(h, far, 1), kFill);
  EXPECT_EQ(edcwr(h, -1, "x", 1), EDC_E_RANGE);
  edccla(h);
}

}  // namespace
