// Streams: life cycle, generic operations, the file, memory and null kinds,
// and the integer readers.
#include "core/zqios.h"

#include "core/zqerr.h"
#include "core/zqios_int.h"
#include "core/zqmem.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Stream : zqtest::ReportedStream {
  size_t capacity() const { return static_cast<zqios__s_buffer *>(s.handle)->size; }
};

std::string Capture(zqios__s_stream *s) {
  char *block = nullptr;
  size_t n = 0;
  EXPECT_EQ(0, zqios_stream_capture_buf(s, &block, 0, &n));
  std::string out(block, n);
  free(block);
  return out;
}

TEST(ZqiosLife, CreateActivateDeactivate) {
  Stream st;
  EXPECT_EQ(0, st.s.active);
  EXPECT_EQ(-1, st.s.unget1);
  uint64_t written = 99;
  EXPECT_EQ(-3, zqios_stream_deactivate(&st.s, &written));  // inactive
  EXPECT_EQ(-3, st.report.code);
  EXPECT_STREQ("zqios", st.report.program);
  zqios_stream_destroy(&st.s);  // does nothing on an inactive stream
  EXPECT_EQ(0, st.s.active);

  zqerr_report_create(&st.report);
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&st.s, 3, 4, 4));
  EXPECT_EQ(3u, zqios_stream_write("abc", 1, 3, &st.s));
  EXPECT_EQ(0, zqios_stream_deactivate(&st.s, &written));
  EXPECT_EQ(3u, written);
  EXPECT_EQ(0, st.report.active);
  // A deactivated stream can be bound again.
  EXPECT_EQ(0, zqios_stream_activate_nul(&st.s, 2));
}

TEST(ZqiosLife, ActivatingAnActiveStreamUnbindsIt) {
  Stream st;
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&st.s, 3, 8, 8));
  EXPECT_EQ(-1, zqios_stream_activate(&st.s, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr));
  EXPECT_EQ(0, st.s.active);
  EXPECT_EQ(nullptr, st.s.handle);  // the buffer was closed (ASan checks the free)
  EXPECT_EQ(-1, st.report.code);
}

TEST(ZqiosBuf, FixedBlockNeverOverflows) {
  Stream st;
  char block[10];
  ASSERT_EQ(0, zqios_stream_activate_buf(&st.s, 3, block, sizeof block));
  EXPECT_EQ(10u, zqios_stream_write("0123456789abcde", 1, 15, &st.s));
  EXPECT_EQ(0, memcmp(block, "0123456789", 10));
  EXPECT_EQ(-1, zqios_stream_putc('x', &st.s));
  EXPECT_EQ(10u, st.s.written);
}

TEST(ZqiosBuf, ActiveStreamRefusedBeforeAnything) {
  Stream st;
  char block[4];
  ASSERT_EQ(0, zqios_stream_activate_buf(&st.s, 0, block, sizeof block));
  void *handle = st.s.handle;
  EXPECT_EQ(-1, zqios_stream_activate_buf(&st.s, 0, block, sizeof block));
  EXPECT_EQ(1, st.s.active);
  EXPECT_EQ(handle, st.s.handle);  // the existing binding stays
}

TEST(ZqiosBuf, GrowingBufferFollowsItsStep) {
  Stream st;
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&st.s, 3, 16, 16));
  std::string hundred(100, 'h');
  EXPECT_EQ(100u, zqios_stream_write(hundred.data(), 1, 100, &st.s));
  EXPECT_EQ(100u, st.capacity());
  EXPECT_EQ('!', zqios_stream_putc('!', &st.s));
  EXPECT_EQ(116u, st.capacity());
  EXPECT_EQ(hundred + "!", Capture(&st.s));

  Stream exact;  // a write that exactly fills the capacity also grows it
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&exact.s, 3, 16, 16));
  EXPECT_EQ(16u, zqios_stream_write(hundred.data(), 1, 16, &exact.s));
  EXPECT_EQ(32u, exact.capacity());
}

TEST(ZqiosBuf, GrowingBufferTakesManySingleBytes) {
  Stream st;
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&st.s, 2, 0, 1));
  std::string want;
  for (int i = 0; i < 100000; ++i) {
    ASSERT_EQ('a' + i % 26, zqios_stream_putc('a' + i % 26, &st.s));
    want += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(want, Capture(&st.s));
}

TEST(ZqiosBuf, GrowingBufferRefusesReadingAndLowMemory) {
  Stream st;
  EXPECT_EQ(-6, zqios_stream_activate_autobuf(&st.s, 1, 16, 16));
  EXPECT_EQ(-6, st.report.code);

  Stream low;
  zqc_alloc_fail_at(1);
  EXPECT_EQ(-2, zqios_stream_activate_autobuf(&low.s, 3, 16, 16));
  EXPECT_EQ(0, low.s.active);

  Stream grow;  // a failed growth accepts nothing and keeps what was there
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&grow.s, 3, 4, 4));
  EXPECT_EQ(3u, zqios_stream_write("abc", 1, 3, &grow.s));
  zqc_alloc_fail_at(1);
  EXPECT_EQ(0u, zqios_stream_write("defgh", 1, 5, &grow.s));
  zqc_alloc_fail_at(0);
  EXPECT_EQ(-2, grow.report.code);
  EXPECT_EQ("abc", Capture(&grow.s));
}

TEST(ZqiosBuf, CaptureResults) {
  Stream st;
  char *block = reinterpret_cast<char *>(1);
  size_t n = 0;
  EXPECT_EQ(-14, zqios_stream_capture_buf(&st.s, nullptr, 1, &n));
  EXPECT_EQ(-3, zqios_stream_capture_buf(&st.s, &block, 1, &n));
  EXPECT_EQ(nullptr, block);

  ASSERT_EQ(0, zqios_stream_activate_autobuf(&st.s, 3, 2, 2));
  zqios_stream_puts("hello", &st.s);
  ASSERT_EQ(0, zqios_stream_capture_buf(&st.s, &block, 1, &n));
  EXPECT_EQ(5u, n);
  EXPECT_EQ(0, memcmp(block, "hello", 6));  // 6 bytes: the NUL is there
  free(block);
  EXPECT_EQ(1, st.s.active);

  Stream nul;
  zqios_stream_activate_nul(&nul.s, 3);
  EXPECT_EQ(-13, zqios_stream_capture_buf(&nul.s, &block, 1, &n));
  Stream reading;
  char text[] = "abc";
  zqios_stream_activate_buf(&reading.s, 0, text, 3);
  EXPECT_EQ(-6, zqios_stream_capture_buf(&reading.s, &block, 1, &n));
}

TEST(ZqiosBuf, ReadSeekTellRewind) {
  Stream st;
  char text[] = "abcdef";
  ASSERT_EQ(0, zqios_stream_activate_buf(&st.s, 1, text, 6));
  char got[8] = {};
  EXPECT_EQ(2u, zqios_stream_read(got, 1, 2, &st.s));
  EXPECT_EQ(0, zqios_stream_seek_set(&st.s, 4));
  int64_t at = -1;
  EXPECT_EQ(0, zqios_stream_tell(&st.s, &at));
  EXPECT_EQ(4, at);
  EXPECT_EQ('e', zqios_stream_getc(&st.s));
  EXPECT_EQ(-10, zqios_stream_seek_set(&st.s, 7));
  EXPECT_EQ(0, zqios_stream_seek_set(&st.s, 6));
  EXPECT_EQ(-1, zqios_stream_getc(&st.s));
  // Rewinding a buffer that was only read keeps all of it readable.
  EXPECT_EQ(0, zqios_stream_seek_set(&st.s, 3));
  EXPECT_EQ(0, zqios_stream_rewind(&st.s, 1));
  EXPECT_EQ(6u, zqios_stream_read(got, 1, 8, &st.s));
  EXPECT_EQ(std::string("abcdef"), std::string(got, 6));
  // Items are whole: 6 bytes make one item of 4.
  zqios_stream_rewind(&st.s, 1);
  EXPECT_EQ(1u, zqios_stream_read(got, 4, 2, &st.s));
}

TEST(ZqiosGeneric, PushedBackBytesComeFirst) {
  Stream st;
  char text[] = "wxyz";
  ASSERT_EQ(0, zqios_stream_activate_buf(&st.s, 1, text, 4));
  EXPECT_EQ('Q', zqios_stream_ungetc('Q', &st.s));
  char got[4];
  EXPECT_EQ(4u, zqios_stream_read(got, 1, 4, &st.s));
  EXPECT_EQ(std::string("Qwxy"), std::string(got, 4));
  st.s.unget2 = 'R';  // the line-end mapping uses the second slot
  zqios_stream_ungetc('P', &st.s);
  EXPECT_EQ('P', zqios_stream_getc(&st.s));
  EXPECT_EQ('R', zqios_stream_getc(&st.s));
  EXPECT_EQ(0, zqios_stream_eof(&st.s));
  EXPECT_EQ('z', zqios_stream_getc(&st.s));  // the byte eof looked at
  EXPECT_EQ(1, zqios_stream_eof(&st.s));
  EXPECT_EQ(-1, zqios_stream_ungetc('x', nullptr));
}

// A reader may scan a buffer's unread bytes in place: the span is what getc
// would give next, and it is offered only while nothing is pushed back and
// only for a buffer being read.
TEST(ZqiosGeneric, SpanIsWhatGetcGivesNext) {
  Stream st;
  char text[] = "abcd";
  ASSERT_EQ(0, zqios_stream_activate_buf(&st.s, 1, text, 4));
  const unsigned char *bytes = nullptr;
  ASSERT_EQ(4u, zqios_stream_span(&st.s, &bytes));
  EXPECT_EQ(0, memcmp(bytes, "abcd", 4));
  zqios_stream_skip(&st.s, 2);
  EXPECT_EQ('c', zqios_stream_getc(&st.s));
  zqios_stream_ungetc('c', &st.s);
  EXPECT_EQ(0u, zqios_stream_span(&st.s, &bytes));  // the pushed-back byte comes first
  EXPECT_EQ('c', zqios_stream_getc(&st.s));
  ASSERT_EQ(1u, zqios_stream_span(&st.s, &bytes));
  EXPECT_EQ('d', bytes[0]);
  zqios_stream_skip(&st.s, 1);
  EXPECT_EQ(0u, zqios_stream_span(&st.s, &bytes));  // at the end
  EXPECT_EQ(-1, zqios_stream_getc(&st.s));

  Stream w, n;
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&w.s, 3, 8, 8));
  ASSERT_EQ(3u, zqios_stream_write("xyz", 1, 3, &w.s));
  EXPECT_EQ(0u, zqios_stream_span(&w.s, &bytes));  // written, not read
  ASSERT_EQ(0, zqios_stream_activate_nul(&n.s, 2));
  EXPECT_EQ(0u, zqios_stream_span(&n.s, &bytes));
  EXPECT_EQ(0u, zqios_stream_span(nullptr, &bytes));
}

TEST(ZqiosGeneric, SeekNeedsAReadableSeekableStream) {
  Stream w;
  zqios_stream_activate_autobuf(&w.s, 3, 8, 8);
  EXPECT_EQ(-11, zqios_stream_seek_set(&w.s, 0));
  Stream n;
  zqios_stream_activate_nul(&n.s, 0);
  EXPECT_EQ(-8, zqios_stream_seek_set(&n.s, 0));
  int64_t at;
  EXPECT_EQ(-8, zqios_stream_tell(&n.s, &at));
  EXPECT_EQ(-1, zqios_stream_getc(&n.s));
  EXPECT_EQ(1, zqios_stream_eof(&n.s));
  Stream inactive;
  EXPECT_EQ(-3, zqios_stream_rewind(&inactive.s, 0));
}

TEST(ZqiosGeneric, NullSinkTakesEverything) {
  Stream st;
  zqios_stream_activate_nul(&st.s, 3);
  EXPECT_EQ(5u, zqios_stream_write("abcde", 1, 5, &st.s));
  EXPECT_EQ(0, zqios_stream_puts("more", &st.s));
  EXPECT_EQ(9u, st.s.written);
}

TEST(ZqiosModes, MappedByName) {
  struct Case { int mode; const char *name; int want; };
  const Case cases[] = {
      {4, "a.TXT", 0}, {4, ".txt", 1}, {4, "a.btb", 1}, {4, nullptr, 1},
      {5, "notes.txt", 2}, {5, "x.dxb", 3}, {2, "a.txt", 2}, {0, "a.bin", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.want, zqios_mapped_mode(c.mode, c.name)) << c.mode << " " << (c.name ? c.name : "null");
  EXPECT_EQ(0, zqios_mapped_mode_w(4, L"a.TxT"));
  EXPECT_EQ(1, zqios_mapped_mode_w(4, L".txt"));
  EXPECT_STREQ("rb", zqios_fopen_mode(1));
  EXPECT_STREQ(L"wb", zqios_fopen_mode_w(3));
  EXPECT_EQ(nullptr, zqios_fopen_mode(4));
  EXPECT_EQ(1, zqios_mode_is_for_reading(1));
  EXPECT_EQ(0, zqios_mode_is_for_reading(4));
}

TEST(ZqiosFile, ReadWriteSeekAndClose) {
  zqtest::TempDir dir;
  std::string path = dir.file("f.bin");
  {
    Stream st;
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(0, zqios_stream_activate_fp(&st.s, f, 3, 1));
    EXPECT_EQ(0, zqios_stream_puts("hello world", &st.s));
    EXPECT_EQ(-11, zqios_stream_seek_set(&st.s, 0));  // written streams do not seek
    uint64_t written = 0;
    EXPECT_EQ(0, zqios_stream_deactivate(&st.s, &written));  // closes the file
    EXPECT_EQ(11u, written);
  }
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  {
    Stream st;
    ASSERT_EQ(0, zqios_stream_activate_fp(&st.s, f, 1, 0));
    EXPECT_EQ(0, zqios_stream_seek_set(&st.s, 6));
    char got[5];
    EXPECT_EQ(5u, zqios_stream_read(got, 1, 5, &st.s));
    EXPECT_EQ("world", std::string(got, 5));
    int64_t at = 0;
    EXPECT_EQ(0, zqios_stream_tell(&st.s, &at));
    EXPECT_EQ(11, at);
    EXPECT_EQ(0, zqios_stream_rewind(&st.s, 1));
    EXPECT_EQ('h', zqios_stream_getc(&st.s));
  }
  // Without the close flag the file is still ours.
  EXPECT_EQ(0, fclose(f));
}

TEST(ZqiosFile, WriteErrorsAreRecorded) {
  FILE *full = fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  setvbuf(full, nullptr, _IONBF, 0);  // so that the write itself fails
  Stream st;
  ASSERT_EQ(0, zqios_stream_activate_fp(&st.s, full, 3, 1));
  EXPECT_EQ(0u, zqios_stream_write("abc", 1, 3, &st.s));
  EXPECT_EQ(1, st.report.active);
  EXPECT_EQ(nullptr, st.report.program);  // stdio errors carry no program name
  EXPECT_NE(0, st.report.code);
  EXPECT_EQ(-1, zqios_stream_putc('x', &st.s));
}

TEST(ZqiosInt, BigEndianHelpers) {
  const unsigned char b[] = {0xFF, 0xFE, 0x01, 0x02};
  EXPECT_EQ(-2, fpis(b, 2));
  EXPECT_EQ(0xFFFEu, fpiu(b, 2));
  EXPECT_EQ(0x0102, fpis(b + 2, 2));
  EXPECT_EQ(0, fpis(b, 0));
  const unsigned char all[8] = {0x80, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(static_cast<int64_t>(0x8000000000000001ull), fpis(all, 8));
}

TEST(ZqiosInt, LittleEndianReadersAndTheEnd) {
  unsigned char data[] = {0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 1, 0, 0, 0, 0, 0, 0, 0x80};
  Stream st;
  zqios_stream_activate_buf(&st.s, 1, data, sizeof data);
  EXPECT_EQ(-2, zqios_stream_mdri(&st.s));
  EXPECT_EQ(0x12345678, zqios_stream_mdrl(&st.s));
  EXPECT_EQ(static_cast<int64_t>(0x8000000000000001ull), zqios_stream_mdrv(&st.s));
  // At the end every missing byte counts as 0xFF.
  EXPECT_EQ(-1, zqios_stream_mdri(&st.s));
  EXPECT_EQ(-1, zqios_stream_mdrl(&st.s));
  EXPECT_EQ(-1, zqios_stream_mdrv(&st.s));

  // The exact form tells a loader that its file is short.
  Stream shortSt;
  unsigned char three[] = {0x01, 0x02, 0x03};
  zqios_stream_activate_buf(&shortSt.s, 1, three, 3);
  int64_t v = 0;
  EXPECT_EQ(2, zqios_stream_mdr_exact(&shortSt.s, 2, &v));
  EXPECT_EQ(0x0201, v);
  EXPECT_EQ(1, zqios_stream_mdr_exact(&shortSt.s, 4, &v));
}

TEST(ZqiosInt, FileReadersAndPositionedRead) {
  zqtest::TempDir dir;
  std::string path = dir.file("n.bin");
  ASSERT_TRUE(zqtest::WriteFile(path, std::string("\x34\x12\xff\xff\xff\x7f" "abcdef", 12)));
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0x1234, mdri(f));
  EXPECT_EQ(0x7fffffff, mdrl(f));
  char got[3];
  EXPECT_EQ(1u, fgpbw(got, 3, 1, f, 8));
  EXPECT_EQ("cde", std::string(got, 3));
  EXPECT_EQ(6, ftell(f));  // the position was restored
  int64_t v;
  fseek(f, 10, SEEK_SET);
  EXPECT_EQ(2, mdr_exact(f, 4, &v));
  EXPECT_EQ(-1, mdri(f));
  fclose(f);
}

}  // namespace

namespace {

// getc and putc move bytes of the memory and null kinds themselves; they
// must agree byte for byte, and in the position, with the kinds' callbacks.
TEST(ZqiosBuf, ByteOperationsAgreeWithTheCallbacks) {
  const std::string text("ab\x1clnb\x1f" "cd\r\n\xff\x00z", 13);
  std::string a = text, b = text;
  Stream bytes, blocks, file;
  ASSERT_EQ(0, zqios_stream_activate_buf(&bytes.s, 1, &a[0], a.size()));
  ASSERT_EQ(0, zqios_stream_activate_buf(&blocks.s, 1, &b[0], b.size()));
  FILE *f = tmpfile();
  ASSERT_NE(nullptr, f);
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  ASSERT_EQ(0, zqios_stream_activate_fp(&file.s, f, 1, 1));
  for (size_t i = 0; i <= text.size(); ++i) {
    int c = zqios_stream_getc(&bytes.s);
    unsigned char one = 0;
    size_t n = zqios_stream_read(&one, 1, 1, &blocks.s);
    EXPECT_EQ(n == 1 ? one : -1, c) << i;
    EXPECT_EQ(zqios_stream_getc(&file.s), c) << i;
    int64_t at = -1, want = -2;
    EXPECT_EQ(0, zqios_stream_tell(&bytes.s, &at));
    EXPECT_EQ(0, zqios_stream_tell(&file.s, &want));
    EXPECT_EQ(want, at) << i;
  }
  // A byte pushed back comes first and leaves the position where it was.
  ASSERT_EQ(0, zqios_stream_seek_set(&bytes.s, 3));
  zqios_stream_ungetc('Q', &bytes.s);
  EXPECT_EQ('Q', zqios_stream_getc(&bytes.s));
  EXPECT_EQ('l', zqios_stream_getc(&bytes.s));
  int64_t at = 0;
  EXPECT_EQ(0, zqios_stream_tell(&bytes.s, &at));
  EXPECT_EQ(4, at);

  // Writing: into a fixed block, a growing buffer and the null stream.
  for (int kind = 0; kind < 3; ++kind) {
    Stream put, write;
    char pb[5] = {0}, wb[5] = {0};
    if (kind == 0) {
      ASSERT_EQ(0, zqios_stream_activate_buf(&put.s, 3, pb, sizeof pb));
      ASSERT_EQ(0, zqios_stream_activate_buf(&write.s, 3, wb, sizeof wb));
    } else if (kind == 1) {
      ASSERT_EQ(0, zqios_stream_activate_autobuf(&put.s, 3, 3, 2));
      ASSERT_EQ(0, zqios_stream_activate_autobuf(&write.s, 3, 3, 2));
    } else {
      ASSERT_EQ(0, zqios_stream_activate_nul(&put.s, 3));
      ASSERT_EQ(0, zqios_stream_activate_nul(&write.s, 3));
    }
    for (int i = 0; i < 8; ++i) {
      unsigned char c = static_cast<unsigned char>("vwxyz\xff\x00!"[i]);
      size_t n = zqios_stream_write(&c, 1, 1, &write.s);
      EXPECT_EQ(n == 1 ? c : -1, zqios_stream_putc(c, &put.s)) << kind << " " << i;
      EXPECT_EQ(write.s.written, put.s.written) << kind << " " << i;
    }
    if (kind == 0) {
      EXPECT_EQ(0, memcmp(pb, wb, sizeof pb));
    }
    if (kind == 1) {
      EXPECT_EQ(Capture(&write.s), Capture(&put.s));
    }
  }
}

}  // namespace
