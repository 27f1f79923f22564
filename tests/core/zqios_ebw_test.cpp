// Streams over edit buffers (whole, scoped, monitored) and paged files.
#include "core/zqios_ebw.h"

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "core/zqpid.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_streams.h"
#include "tests/support/zqtest_paged.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Doc {
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::vector<unsigned char> buffer;
  ebwh *h;
  explicit Doc(const std::string &text, int size = 2048) : buffer(static_cast<size_t>(size)) {
    edcwr(pf, 0, text.data(), text.size());
    int64_t n = static_cast<int64_t>(text.size());
    h = ebwini(pf, n, 0, n, buffer.data(), size, 0, nullptr, 0, 0, size / 4);
  }
  ~Doc() {
    ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
  }
  std::string Text() {
    std::string s(static_cast<size_t>(ebwgel(h)), '\0');
    ebwget(h, 0, s.data(), s.size());
    return s;
  }
};

struct Stream : zqtest::ReportedStream {
  std::string ReadAll() {
    std::string out;
    char piece[100];
    for (size_t n; (n = zqios_stream_read(piece, 1, sizeof piece, &s)) > 0;) out.append(piece, n);
    return out;
  }
};

std::string Digits(size_t n) {
  std::string s(n, '0');
  for (size_t i = 0; i < n; i++) s[i] = static_cast<char>('0' + i % 10);
  return s;
}

TEST(EditBufferStream, WritingMoreThanTheBufferInsertsAllOfIt) {
  Doc d("head|tail");
  ebwmca(d.h, 5);
  Stream st;
  ASSERT_EQ(zqios_stream_activate_ebw(&st.s, ZQIOS_WRITE_BINARY, d.h), 0);
  std::string in = Digits(5000);
  EXPECT_EQ(zqios_stream_write(in.data(), 1, in.size(), &st.s), in.size());
  EXPECT_EQ(ebwgl(d.h), 5 + 5000);
  for (int i = 0; i < 100; i++) ASSERT_EQ(zqios_stream_puts("ab", &st.s), 0);  // small writes
  EXPECT_EQ(ebwgl(d.h), 5 + 5000 + 200);
  int64_t told = -1;
  EXPECT_EQ(zqios_stream_tell(&st.s, &told), 0);
  EXPECT_EQ(told, 5 + 5200);
  EXPECT_EQ(zqios_stream_rewind(&st.s, ZQIOS_WRITE_BINARY), ZQIOS_E_MODE);
  std::string want = "head|" + in;
  for (int i = 0; i < 100; i++) want += "ab";
  want += "tail";
  FILE *f = std::tmpfile();
  ASSERT_EQ(ebwexe(d.h, f), 1);
  std::string out(static_cast<size_t>(ftell(f)), '\0');
  rewind(f);
  ASSERT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
  std::fclose(f);
  EXPECT_EQ(out, want);
}

TEST(EditBufferStream, ReadingSeesUnsavedEditsAndNeverMovesTheCursor) {
  Doc d(Digits(3000), 64);
  ebwmca(d.h, 1500);
  ebwis(d.h, "<new>");
  std::string want = d.Text();
  Stream st;
  ASSERT_EQ(zqios_stream_activate_ebw(&st.s, ZQIOS_READ_BINARY, d.h), 0);
  EXPECT_EQ(st.ReadAll(), want);
  EXPECT_EQ(ebwgl(d.h), 1500);
  EXPECT_EQ(zqios_stream_seek_set(&st.s, 1500), 0);
  EXPECT_EQ(zqios_stream_getc(&st.s), '<');
  EXPECT_EQ(zqios_stream_seek_set(&st.s, 3006), ZQIOS_E_RANGE);
  EXPECT_EQ(zqios_stream_rewind(&st.s, ZQIOS_READ_BINARY), 0);
  EXPECT_EQ(zqios_stream_getc(&st.s), '0');
  Stream bad;
  EXPECT_EQ(zqios_stream_activate_ebw(&bad.s, ZQIOS_READ_TEXT, d.h), ZQIOS_E_MODE);
  EXPECT_EQ(bad.report.code, ZQIOS_E_MODE);
}

TEST(EditBufferStream, ScopedReadStopsAtItsEnd) {
  Doc d("0123456789");
  Stream st;
  ASSERT_EQ(zqios_stream_activate_ebw_scoped(&st.s, 1, d.h, 3, 7), 0);
  EXPECT_EQ(st.ReadAll(), "3456");
  EXPECT_EQ(zqios_stream_seek_set(&st.s, 1), 0);
  EXPECT_EQ(zqios_stream_getc(&st.s), '4');
  EXPECT_EQ(zqios_stream_seek_set(&st.s, 5), ZQIOS_E_RANGE);
  Stream to_end;
  ASSERT_EQ(zqios_stream_activate_ebw_scoped(&to_end.s, 1, d.h, 8, ZQIOS_TO_END), 0);
  EXPECT_EQ(to_end.ReadAll(), "89");
  struct Bad { int64_t from, to; };
  for (Bad b : {Bad{-1, 4}, Bad{5, 4}, Bad{11, 20}}) {
    Stream s;
    EXPECT_EQ(zqios_stream_activate_ebw_scoped(&s.s, 1, d.h, b.from, b.to), ZQIOS_E_SCOPE)
        << b.from << " " << b.to;
  }
}

struct Translator {
  std::atomic<bool> stop{false};
  int calls = 0;
};

int MonitoredRead(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *handle) {
  auto *rec = static_cast<zqios__s_ebwrec *>(handle);
  auto *t = static_cast<Translator *>(rec->context);
  t->calls++;
  if (t->stop) {
    *got = 0;
    return 0;
  }
  return zqios_ebwread(buffer, report, count, got, handle);
}

TEST(EditBufferStream, MonitoredReadDeliversNothingOnceToldToStop) {
  Doc d(Digits(500));
  Translator t;
  Stream st;
  ASSERT_EQ(zqios_stream_activate_ebw_monitored(&st.s, 1, d.h, 0, ZQIOS_TO_END, MonitoredRead, &t), 0);
  char piece[100];
  EXPECT_EQ(zqios_stream_read(piece, 1, sizeof piece, &st.s), 100u);
  t.stop = true;
  EXPECT_EQ(zqios_stream_read(piece, 1, sizeof piece, &st.s), 0u);
  EXPECT_EQ(zqios_stream_getc(&st.s), -1);
  EXPECT_EQ(t.calls, 3);
}

using PagedFileStream = zqtest::PagedTempFiles;

TEST_F(PagedFileStream, ToTheEndFollowsTheLogicalEndAtEachRead) {
  edch *pf = edcopn(nullptr, 0, nullptr);
  Stream w, r;
  ASSERT_EQ(zqios_stream_activate_edc(&w.s, pf, ZQIOS_WRITE_BINARY, 0, ZQIOS_TO_END), 0);
  ASSERT_EQ(zqios_stream_activate_edc(&r.s, pf, ZQIOS_READ_BINARY, 0, ZQIOS_TO_END), 0);
  zqios_stream_puts("abc", &w.s);
  EXPECT_EQ(r.ReadAll(), "abc");
  zqios_stream_puts("def", &w.s);
  EXPECT_EQ(r.ReadAll(), "def");
  Stream part;
  ASSERT_EQ(zqios_stream_activate_edc(&part.s, pf, ZQIOS_READ_BINARY, 1, 4), 0);
  EXPECT_EQ(part.ReadAll(), "bcd");
  // Rewinding for writing empties the paged file.
  EXPECT_EQ(zqios_stream_rewind(&w.s, ZQIOS_WRITE_BINARY), 0);
  EXPECT_EQ(edceof(pf), 0);
  zqios_stream_destroy(&w.s);
  zqios_stream_destroy(&r.s);
  zqios_stream_destroy(&part.s);
  edccla(pf);
}

TEST_F(PagedFileStream, AnOwnedTemporaryPagedFileGoesWithTheStream) {
  Stream st;
  ASSERT_EQ(zqios_stream_activate_edc(&st.s, nullptr, ZQIOS_WRITE_BINARY, 0, ZQIOS_TO_END), 0);
  auto *rec = static_cast<zqios__s_edcrec *>(st.s.handle);
  ASSERT_EQ(rec->owned, 1);
  char name[PID_NAME_MAX];
  pidgfn(&namer, name, sizeof name, rec->paged_file->temp_number);
  EXPECT_EQ(access(name, F_OK), 0);
  EXPECT_EQ(zqios_stream_deactivate(&st.s, nullptr), 0);
  EXPECT_NE(access(name, F_OK), 0);
  edcpid(nullptr);
  Stream none;
  EXPECT_EQ(zqios_stream_activate_edc(&none.s, nullptr, ZQIOS_WRITE_BINARY, 0, ZQIOS_TO_END),
            ZQIOS_E_EDCTEMP);
}

TEST_F(PagedFileStream, AFailedWriteIsReportedAndAcceptsNothing) {
  FILE *f = std::tmpfile();
  edch *pf = edcopn(f, 0, nullptr);
  Stream st;
  ASSERT_EQ(zqios_stream_activate_edc(&st.s, pf, ZQIOS_WRITE_BINARY, -5, ZQIOS_TO_END), 0);
  EXPECT_EQ(zqios_stream_write("x", 1, 1, &st.s), 0u);
  EXPECT_EQ(st.report.code, EDC_E_RANGE);
  EXPECT_STREQ(st.report.program, "zqios");
  zqios_stream_destroy(&st.s);
  edccla(pf);
  std::fclose(f);
}

}  // namespace
