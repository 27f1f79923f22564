// The edit buffer: moves, edits and marks against a plain string, searches
// across the buffered stretch's edge, write-back and documents past 32 MiB.
#include "core/zqebw.h"

#include "core/zqedc.h"
#include "core/zqpid.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string WholeText(ebwh *h);

// A paged file over an anonymous temporary file holding text, and an edit
// buffer of size bytes over the whole of it.
struct Doc {
  FILE *file;
  edch *pf;
  std::vector<unsigned char> buffer;
  std::vector<int64_t> marks;
  ebwh *h;
  Doc(const std::string &text, int size, int min_slide = 8, int mark_count = 8)
      : buffer(static_cast<size_t>(size)), marks(static_cast<size_t>(mark_count)) {
    file = std::tmpfile();
    pf = edcopn(file, 0, nullptr);
    edcwr(pf, 0, text.data(), text.size());
    int64_t n = static_cast<int64_t>(text.size());
    h = ebwini(pf, n, 0, n, buffer.data(), size, 0, marks.data(), mark_count, 0, min_slide);
  }
  ~Doc() {
    if (h) ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
  }
  std::string Text() {
    std::string s(static_cast<size_t>(ebwgel(h)), '\0');
    EXPECT_EQ(ebwget(h, 0, s.data(), s.size()), 0);
    return s;
  }
  std::string Exported() {
    FILE *f = std::tmpfile();
    EXPECT_EQ(ebwexe(h, f), 1);
    std::string s(static_cast<size_t>(ftell(f)), '\0');
    rewind(f);
    EXPECT_EQ(std::fread(s.data(), 1, s.size(), f), s.size());
    std::fclose(f);
    return s;
  }
  std::string PagedFileText(size_t n) {
    std::string s(n, '\0');
    edcrd(pf, 0, s.data(), n);
    return s;
  }
};

std::string Letters(size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::string s(n, ' ');
  for (auto &c : s) c = static_cast<char>('a' + rng() % 26);
  return s;
}

TEST(EditBuffer, EmptyWindowHasOnlyItsBoundary) {
  Doc d("", 64);
  ASSERT_NE(d.h, nullptr);
  EXPECT_EQ(ebwmcr(d.h), 0);
  EXPECT_EQ(ebwmcl(d.h), 0);
  EXPECT_EQ(ebwgl(d.h), 0);
  ebwdc(d.h);
  EXPECT_EQ(ebwgel(d.h), 0);
  EXPECT_EQ(ebwpcl(d.h), 0);
}

TEST(EditBuffer, MarksFollowInsertsAndDeletes) {
  Doc d(Letters(40), 64);
  int at9, at10, at11;
  ebwmca(d.h, 9);
  at9 = ebwdm(d.h);
  ebwmca(d.h, 10);
  at10 = ebwdm(d.h);
  ebwmca(d.h, 11);
  at11 = ebwdm(d.h);
  ebwmca(d.h, 10);
  ebwis(d.h, "XYZ");
  EXPECT_EQ(ebwgl(d.h), 10);
  EXPECT_EQ(ebwmcn(d.h), 'X');
  EXPECT_EQ(ebwgml(d.h, at9), 9);
  EXPECT_EQ(ebwgml(d.h, at10), 10);
  EXPECT_EQ(ebwgml(d.h, at11), 14);
  int inside = ebwmma(d.h, ebwdm(d.h), 11);
  ebwds(d.h, 3);
  EXPECT_EQ(ebwgml(d.h, at11), 11);
  EXPECT_EQ(ebwgml(d.h, inside), 10);
  EXPECT_EQ(ebwgml(d.h, at10), 10);
  EXPECT_EQ(ebwgml(d.h, at9), 9);
  EXPECT_EQ(d.Text(), Letters(40));
  // Bad indexes and free slots.
  ebwfm(d.h, at9);
  EXPECT_EQ(ebwgml(d.h, at9), -1);
  EXPECT_EQ(ebwmm(d.h, at9), -1);
  EXPECT_EQ(ebwgml(d.h, 99), 0);
  EXPECT_EQ(ebwmm(d.h, -1), -1);
}

// Random edits and moves, with small buffers so that every slide, third and
// full write-back is taken many times, compared with a plain string.
struct ModelCase {
  int size, min_slide;
  size_t initial;
};
class EditBufferModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EditBufferModel, AgreesWithAString) {
  const ModelCase &c = GetParam();
  std::string model = Letters(c.initial, 7);
  Doc d(model, c.size, c.min_slide);
  ASSERT_NE(d.h, nullptr);
  std::vector<int64_t> marks;  // model marks, -1 = free
  for (int i = 0; i < 4; i++) {
    ebwmca(d.h, static_cast<int64_t>(model.size() * i / 4));
    marks.push_back(ebwgl(d.h));
    ASSERT_EQ(ebwdm(d.h), i);
  }
  std::mt19937 rng(42 + c.size);
  int64_t pos = ebwgl(d.h);
  for (int step = 0; step < 3000; step++) {
    int64_t len = static_cast<int64_t>(model.size());
    int op = rng() % 9;
    switch (op) {
      case 0: {  // jump
        pos = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
        int want = pos < len ? static_cast<unsigned char>(model[pos]) : 0;
        ASSERT_EQ(ebwmca(d.h, pos), want);
        break;
      }
      case 1:
        if (pos < len) pos++;
        ASSERT_EQ(ebwmcr(d.h), pos < len ? static_cast<unsigned char>(model[pos]) : 0);
        break;
      case 2: {
        int want = pos > 0 ? static_cast<unsigned char>(model[pos - 1]) : 0;
        if (pos > 0) pos--;
        ASSERT_EQ(ebwmcl(d.h), want);
        break;
      }
      case 3:
      case 4: {  // insert, sometimes longer than the buffer
        std::string ins = Letters(rng() % 3 == 0 ? rng() % (3 * c.size) + 1 : rng() % 5 + 1, rng());
        for (auto &m : marks)
          if (m > pos) m += static_cast<int64_t>(ins.size());
        model.insert(static_cast<size_t>(pos), ins);
        if (ins.size() == 1) {
          ebwic(d.h, ins[0]);
        } else {
          ebwis(d.h, ins.c_str());
        }
        break;
      }
      case 5:
      case 6: {  // delete, sometimes more than is buffered
        int64_t n = rng() % 4 == 0 ? rng() % (2 * c.size) : rng() % 4;
        if (n > len - pos) n = len - pos;
        for (auto &m : marks) {
          if (m >= pos + n) m -= n;
          else if (m > pos) m = pos;
        }
        model.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
        if (n == 1 && rng() % 2) {
          ebwdc(d.h);
        } else {
          ebwds(d.h, n);
        }
        break;
      }
      case 7: {  // replace
        int64_t n = rng() % 6;
        if (n > len - pos) n = len - pos;
        std::string t = Letters(rng() % 6, rng());
        int64_t grow = static_cast<int64_t>(t.size()) - n;
        model.replace(static_cast<size_t>(pos), static_cast<size_t>(n), t);
        ebwdis(d.h, n, t.c_str());
        // Marks inside the replaced bytes land where the chosen way puts them.
        for (size_t i = 0; i < marks.size(); i++) {
          if (marks[i] > pos && marks[i] >= pos + n) marks[i] += grow;
          else if (marks[i] > pos) marks[i] = ebwgml(d.h, static_cast<int>(i));
        }
        break;
      }
      case 8: {  // a full write-back now and then
        if (rng() % 8 == 0) {
          ASSERT_EQ(ebwelm(d.h), 0);
        }
        break;
      }
    }
    ASSERT_EQ(ebwgl(d.h), pos) << "step " << step;
    ASSERT_EQ(ebwgel(d.h), static_cast<int64_t>(model.size())) << "step " << step;
    for (size_t i = 0; i < marks.size(); i++)
      ASSERT_EQ(ebwgml(d.h, static_cast<int>(i)), marks[i]) << "step " << step << " op " << op;
    if (step % 50 == 0) {
      ASSERT_EQ(d.Text(), model) << "step " << step;
    }
  }
  EXPECT_EQ(d.Exported(), model);
  EXPECT_EQ(ebwerr(d.h), 0);
  EXPECT_EQ(ebwfin(d.h, 1), static_cast<int64_t>(model.size()));
  d.h = nullptr;
  EXPECT_EQ(d.PagedFileText(model.size()), model);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditBufferModel,
                         ::testing::Values(ModelCase{8, 1, 100}, ModelCase{16, 4, 300},
                                           ModelCase{64, 8, 2000}, ModelCase{2048, 512, 20000}),
                         [](const auto &i) { return "Size" + std::to_string(i.param.size); });

// The same edits over a temporary paged file that may cache only a few
// pages: pages leave the cache (written out first when changed) between
// edits, never inside one.
TEST(EditBuffer, ASmallPageCacheLosesNothing) {
  zqtest::TempDir dir;
  std::string old_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  pidh namer{};
  ASSERT_EQ(pidini(&namer, "zor"), PID_OK);
  edcpid(&namer);
  uint64_t old_limit = zqedc_cache_pages;
  zqedc_cache_pages = 6;
  edch *pf = edcopn(nullptr, 0, nullptr);
  zqedc_cache_pages = old_limit;
  ASSERT_NE(pf, nullptr);
  std::string model = Letters(30000, 31);
  edcwr(pf, 0, model.data(), model.size());
  std::vector<unsigned char> buffer(256);
  int64_t n = static_cast<int64_t>(model.size());
  ebwh *h = ebwini(pf, n, 0, n, buffer.data(), 256, 0, nullptr, 0, 0, 32);
  std::mt19937 rng(77);
  for (int step = 0; step < 1500; step++) {
    int64_t pos = static_cast<int64_t>(rng() % (model.size() + 1));
    ebwmca(h, pos);
    if (rng() % 2) {
      std::string ins = Letters(rng() % 3 ? rng() % 8 + 1 : 400, rng());
      model.insert(static_cast<size_t>(pos), ins);
      ebwis(h, ins.c_str());
    } else {
      size_t k = std::min<size_t>(rng() % 600, model.size() - static_cast<size_t>(pos));
      model.erase(static_cast<size_t>(pos), k);
      ebwds(h, static_cast<int64_t>(k));
    }
  }
  EXPECT_GT(pf->pages_dropped, 500u);
  EXPECT_EQ(WholeText(h), model);
  EXPECT_EQ(ebwfin(h, 1), static_cast<int64_t>(model.size()));
  std::string disk(model.size(), '\0');
  edcrd(pf, 0, disk.data(), disk.size());
  EXPECT_EQ(disk, model);
  edccla(pf);
  edcpid(nullptr);
  if (old_tmp.empty()) unsetenv("TMPDIR");
  else
    setenv("TMPDIR", old_tmp.c_str(), 1);
}

TEST(EditBuffer, ManyInsertsBeyondTheBufferComeBackExactly) {
  Doc d("", 2048, 512);
  std::string model;
  for (int i = 0; i < 3000; i++) {
    std::string piece = std::to_string(i) + ",";
    ebwis(d.h, piece.c_str());
    ebwmca(d.h, ebwgel(d.h));
    model += piece;
  }
  // and some in the middle
  ebwmca(d.h, 5000);
  ebwis(d.h, "<here>");
  model.insert(5000, "<here>");
  EXPECT_EQ(d.Exported(), model);
  EXPECT_EQ(ebwfin(d.h, 1), static_cast<int64_t>(model.size()));
  d.h = nullptr;
  EXPECT_EQ(d.PagedFileText(model.size()), model);
}

TEST(EditBuffer, AWindowInsideTheTextKeepsWhatSurroundsIt) {
  std::string before = Letters(700, 21), inside = Letters(900, 22), after = Letters(800, 23);
  std::string all = before + inside + after;
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  edcwr(pf, 0, all.data(), all.size());
  std::vector<unsigned char> buffer(32);
  int64_t start = 700, end = 1600, total = static_cast<int64_t>(all.size());
  ebwh *h = ebwini(pf, total, start, end, buffer.data(), 32, 0, nullptr, 0, 0, 4);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ebwgl(h), start);
  EXPECT_EQ(ebwmca(h, 0), 0);  // the window's start is an edge
  EXPECT_EQ(ebwgl(h), start);
  ebwmca(h, 1000);
  ebwis(h, std::string(100, 'I').c_str());
  inside.insert(300, 100, 'I');
  ebwmca(h, 1500);
  ebwds(h, 250);
  inside.erase(800, 250);
  ebwgfe(h);
  ebwis(h, "END");
  inside += "END";
  EXPECT_EQ(ebwgel(h), start + static_cast<int64_t>(inside.size()));
  FILE *out = std::tmpfile();
  ASSERT_EQ(ebwwef(h, out, 1), 1);
  std::string whole(static_cast<size_t>(ftell(out)), '\0');
  rewind(out);
  ASSERT_EQ(std::fread(whole.data(), 1, whole.size(), out), whole.size());
  std::fclose(out);
  EXPECT_EQ(whole, before + inside + after);
  EXPECT_EQ(ebwfin(h, 1), static_cast<int64_t>(whole.size()));
  std::string disk(whole.size(), '\0');
  edcrd(pf, 0, disk.data(), disk.size());
  EXPECT_EQ(disk, whole);
  edccla(pf);
  std::fclose(file);
}

TEST(EditBuffer, MovingBeyondTheEndStopsOnIt) {
  Doc d("abc", 64);
  EXPECT_EQ(ebwmca(d.h, 50), 0);
  EXPECT_EQ(ebwgl(d.h), ebwgel(d.h));
  EXPECT_EQ(ebwmca(d.h, -5), 0);
  EXPECT_EQ(ebwgl(d.h), 0);
  EXPECT_EQ(ebwmca(d.h, 3), 0);  // the end itself holds the boundary
  EXPECT_EQ(ebwpcl(d.h), 'c');
}

TEST(EditBuffer, CaseBlindSearchFindsAMatchAcrossTheBufferedEdge) {
  std::string text = Letters(200, 3);
  // ebwini buffers (64 - 1) / 2 = 31 bytes: put the match across byte 31.
  text.replace(28, 6, "NEEDLE");
  Doc d(text, 64, 8);
  EXPECT_EQ(ebwfsr(d.h, "needle", 0, 0, 199), 1);
  EXPECT_EQ(ebwgl(d.h), 28);
  EXPECT_EQ(ebwfsr(d.h, "needle", 1, 0, 199), 0);  // case matters now
  EXPECT_EQ(ebwfsr(d.h, "needle", 0, 29, 199), 0);
  EXPECT_EQ(ebwfsr(d.h, "needle", 0, 0, 27), 0);  // would start past the limit
  // From far on the right, leftwards, across a slide.
  ebwmca(d.h, 190);
  EXPECT_EQ(ebwfsl(d.h, "NeEdLe", 0, 190, 0), 1);
  EXPECT_EQ(ebwgl(d.h), 28);
  EXPECT_EQ(ebwfsl(d.h, "needle", 0, 33, 0), 0);  // must end before from
  EXPECT_EQ(ebwfsl(d.h, "needle", 0, 34, 0), 1);
  EXPECT_EQ(d.Text(), text);
}

TEST(EditBuffer, LeftSearchTakesTheOccurrenceThatEndsLast) {
  Doc d("abb", 64);
  EXPECT_EQ(ebwfsl(d.h, "ab", 1, 3, 0), 1);
  EXPECT_EQ(ebwgl(d.h), 0);
  EXPECT_EQ(ebwfsl(d.h, "ab", 1, 0, 0), 0);
  Doc e("xabyabz", 64);
  EXPECT_EQ(ebwfsl(e.h, "ab", 1, 7, 0), 1);
  EXPECT_EQ(ebwgl(e.h), 4);
  EXPECT_EQ(ebwfsl(e.h, "ab", 1, 7, 2), 1);
  EXPECT_EQ(ebwfsl(e.h, "ab", 1, 5, 2), 0);  // the first one starts before the limit
}

TEST(EditBuffer, ByteSearchesReturnTheCursorWhenNothingIsFound) {
  std::string text = Letters(500, 5);
  text[400] = '#';
  Doc d(text, 32, 4);
  ebwmca(d.h, 10);
  EXPECT_EQ(ebwfcr(d.h, '#'), 0);
  EXPECT_EQ(ebwgl(d.h), 400);
  EXPECT_EQ(ebwfcr(d.h, '!'), 1);
  EXPECT_EQ(ebwgl(d.h), 400);
  EXPECT_EQ(ebwfcl(d.h, '#'), 1);  // the cursor's own byte does not count
  ebwgfe(d.h);
  EXPECT_EQ(ebwfcl(d.h, '#'), 0);
  EXPECT_EQ(ebwgl(d.h), 400);
}

TEST(EditBuffer, ReadsALineUpToItsEnd) {
  Doc d("ab\x1f" "cd\nef", 64);
  char buf[8];
  EXPECT_EQ(ebwrcr(d.h, buf, sizeof buf, 0x1F), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(ebwgl(d.h), 3);
  char tiny[2];
  EXPECT_EQ(ebwrcr(d.h, tiny, sizeof tiny, 0x1F), 2);
  EXPECT_STREQ(tiny, "c");
  EXPECT_EQ(ebwrcr(d.h, buf, sizeof buf, 0x1F), 2);
  EXPECT_EQ(ebwgl(d.h), 8);
}

struct Journal {
  ebwh *h;
  std::vector<int> codes;
  std::string snapshot;
  int mismatches = 0;
};

std::string WholeText(ebwh *h) {
  std::string s(static_cast<size_t>(ebwgel(h)), '\0');
  ebwget(h, 0, s.data(), s.size());
  return s;
}

TEST(EditBuffer, WriteBackCallbackBracketsEachFullWriteBack) {
  Doc d(Letters(100), 16, 4);
  Journal j;
  j.h = d.h;
  ebwscb(d.h, nullptr, nullptr, [](ebwh *h, void *data, int code) {
    Journal *j = static_cast<Journal *>(data);
    j->codes.push_back(code);
    if (code == EBW_WRITE_BACK_START) j->snapshot = WholeText(h);
    else if (WholeText(h) != j->snapshot) j->mismatches++;
  }, &j);
  for (int i = 0; i < 40; i++) ebwic(d.h, 'A' + i % 26);
  ASSERT_FALSE(j.codes.empty());
  ASSERT_EQ(j.codes.size() % 2, 0u);
  for (size_t i = 0; i < j.codes.size(); i++)
    EXPECT_EQ(j.codes[i], i % 2 ? EBW_WRITE_BACK_DONE : EBW_WRITE_BACK_START);
  EXPECT_EQ(j.mismatches, 0);
}

// Memory runs out at the nth allocation of the paged file and stays out. The
// edit that meets the failure either happens whole or not at all, the
// failure is kept, and no byte of the text is lost or changed.
long g_allocations_left = -1;  // -1: never fail

void *FailingAlloc(void *block, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  if (g_allocations_left == 0) return nullptr;
  if (g_allocations_left > 0) g_allocations_left--;
  return std::realloc(block, size);
}

TEST(EditBuffer, RunningOutOfMemoryLosesNoText) {
  const std::string original = Letters(6000, 11);
  int failures = 0;
  for (long n = 0; n < 16; n++) {
    FILE *file = std::tmpfile();
    std::fwrite(original.data(), 1, original.size(), file);
    zqedc_callbacks cb{};
    cb.allocate = FailingAlloc;
    edch *pf = edcopn(file, static_cast<int64_t>(original.size()), &cb);
    std::vector<unsigned char> buffer(64);
    int64_t size = static_cast<int64_t>(original.size());
    g_allocations_left = -1;
    ebwh *h = ebwini(pf, size, 0, size, buffer.data(), 64, 0, nullptr, 0, 0, 8);
    ASSERT_NE(h, nullptr);
    g_allocations_left = n;
    std::string model = original;
    std::mt19937 rng(static_cast<unsigned>(n));
    for (int step = 0; step < 200 && ebwerr(h) == 0; step++) {
      std::string before = model;
      int64_t pos = static_cast<int64_t>(rng() % (model.size() + 1));
      ebwmca(h, pos);
      if (ebwerr(h)) break;  // a move changes no text
      switch (rng() % 3) {
        case 0: {
          std::string ins = Letters(rng() % 2 ? 1 : 100 + rng() % 100, rng());
          model.insert(static_cast<size_t>(pos), ins);
          ebwis(h, ins.c_str());
          break;
        }
        case 1: {
          size_t k = std::min<size_t>(rng() % 50, model.size() - static_cast<size_t>(pos));
          model.erase(static_cast<size_t>(pos), k);
          ebwds(h, static_cast<int64_t>(k));
          break;
        }
        default:
          ebwelm(h);
      }
      if (ebwerr(h)) {
        g_allocations_left = -1;
        std::string now = WholeText(h);
        ASSERT_TRUE(now == model || now == before) << "allocation " << n << " step " << step;
        model = now;
      }
    }
    failures += ebwerr(h) != 0;
    g_allocations_left = -1;
    ASSERT_EQ(WholeText(h), model) << "allocation " << n;
    ebwfin(h, 1);
    std::string disk(model.size(), '\0');
    edcrd(pf, 0, disk.data(), disk.size());
    EXPECT_EQ(disk, model) << "allocation " << n;
    edccla(pf);
    std::fclose(file);
  }
  EXPECT_EQ(failures, 16);  // the failure was met each time, not run around
}

TEST(EditBuffer, AWriteBackThatCannotReachTheDiskIsReported) {
  FILE *full = std::fopen("/dev/full", "r+b");
  if (!full) GTEST_SKIP() << "no /dev/full";
  setvbuf(full, nullptr, _IONBF, 0);
  edch *pf = edcopn(full, 0, nullptr);
  std::vector<unsigned char> buffer(64);
  ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), 64, 0, nullptr, 0, 0, 8);
  ebwis(h, "a document");
  EXPECT_EQ(ebwfin(h, 1), EDC_E_WRITE);
  edccla(pf);
  std::fclose(full);
}

TEST(EditBuffer, DocumentsPast32MiBKeepWorking) {
  const int64_t size = (40 << 20) + 123;
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::string block = Letters(1 << 16, 9);
  for (int64_t at = 0; at < size; at += static_cast<int64_t>(block.size()))
    edcwr(pf, at, block.data(), static_cast<size_t>(std::min<int64_t>(block.size(), size - at)));
  std::vector<unsigned char> buffer(2048);
  std::vector<int64_t> marks(2);
  ebwh *h = ebwini(pf, size, 0, size, buffer.data(), 2048, 0, marks.data(), 2, 0, 512);
  ASSERT_NE(h, nullptr);
  const int64_t far = (35 << 20) + 11;
  ASSERT_EQ(ebwmca(h, far), static_cast<unsigned char>(block[far % block.size()]));
  ebwdm(h);
  ebwmca(h, 100);
  ebwis(h, "early");
  EXPECT_EQ(ebwgml(h, 0), far + 5);
  ebwgm(h, 0);
  ebwis(h, "FAR");
  ebwgfe(h);
  EXPECT_EQ(ebwgl(h), size + 8);
  EXPECT_EQ(ebwfsl(h, "FAR", 1, size + 8, 0), 1);
  EXPECT_EQ(ebwgl(h), far + 5);
  EXPECT_EQ(ebwfin(h, 1), size + 8);
  char got[8];
  edcrd(pf, far + 5, got, 3);
  EXPECT_EQ(std::string(got, 3), "FAR");
  edcrd(pf, 100, got, 5);
  EXPECT_EQ(std::string(got, 5), "early");
  edcrd(pf, size + 7, got, 1);
  EXPECT_EQ(got[0], block[(size - 1) % block.size()]);
  edccla(pf);
  std::fclose(file);
}

}  // namespace
