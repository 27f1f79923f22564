// The compound-document reader and its stream kind, on files written by an
// office suite and on small files built here and then damaged on purpose.
#include "core/zqocd.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_ole.h"
#include "core/zqmem.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_cfb.h"

namespace {

const uint32_t kNone = 0xFFFFFFFF;
const uint32_t kEnd = 0xFFFFFFFE;

void Put32(std::string *s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*s)[at + i] = static_cast<char>(v >> (8 * i));
}

using zqtest::CfbBuilder;

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return s;
}

// A storage over a file written into a scratch folder, closed on every path.
class Storage {
 public:
  explicit Storage(const std::string &bytes) : path_(dir_.file("test.cfb")) {
    zqtest::WriteFile(path_, bytes);
    zqerr_report_create(&report);
    zqocd_storage_create(&st, &report);
  }
  ~Storage() { zqocd_storage_destroy(&st); }
  int Open() { return zqocd_storage_activate(&st, path_.c_str(), ZQOCD_READ); }

  zqerr__s_report report;
  ZQOCD__s_storage st;

 private:
  zqtest::TempDir dir_;
  std::string path_;
};

std::string ReadStream(ZQOCD__s_storage *st, const char *name, int *rc_out = nullptr) {
  ZQOCD__s_stream s;
  zqocd_stream_create(&s, st->report);
  int rc = zqocd_stream_activate(&s, st, name, ZQOCD_READ);
  if (rc_out) *rc_out = rc;
  if (rc != 0) return "";
  std::string out(s.size, '\0');
  uint32_t got = 0;
  rc = zqocd_stream_read(&s, out.data(), s.size, &got);
  if (rc_out) *rc_out = rc;
  out.resize(got);
  zqocd_stream_deactivate(&s);
  return out;
}

std::vector<std::string> Names(ZQOCD__s_storage *st, int which) {
  std::vector<std::string> names;
  char buf[40];
  for (int i = 0;; i++) {
    int rc = which == 0   ? zqocd_storage_get_indexed_item_name(st, i, buf, sizeof buf, nullptr)
             : which == 1 ? zqocd_storage_get_indexed_storage_name(st, i, buf, sizeof buf)
                          : zqocd_storage_get_indexed_stream_name(st, i, buf, sizeof buf);
    if (rc == ZQOCD_E_NO_ENTRY) return names;
    EXPECT_EQ(rc, 0);
    names.push_back(buf);
  }
}

using V = std::vector<std::string>;

// ---- Files written by an office suite (see tests/data/core/zqocd/README) ----

TEST(CompoundDocument, WordFileListsAndReadsItsStreams) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage st;
  zqocd_storage_create(&st, &report);
  ASSERT_EQ(zqocd_storage_activate(&st, zqtest::DataPath("core/zqocd/word97.doc").c_str(),
                                   ZQOCD_READ),
            0);
  EXPECT_EQ(Names(&st, 2), (V{"\001Ole", "1Table", "\001CompObj", "WordDocument",
                              "\005SummaryInformation", "\005DocumentSummaryInformation"}));
  int storages = -1, streams = -1;
  EXPECT_EQ(zqocd_storage_count(&st, &storages, &streams), 0);
  EXPECT_EQ(storages, 0);
  EXPECT_EQ(streams, 6);

  int rc = -1;
  std::string word = ReadStream(&st, "WordDocument", &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_GE(word.size(), 2u);
  EXPECT_EQ(word.substr(0, 2), "\xEC\xA5");  // the Word 97 file magic
  zqerr_report_create(&report);  // the listing ended with 420, recorded
  ReadStream(&st, "worddocument", &rc);
  EXPECT_EQ(rc, ZQOCD_E_NOT_FOUND);
  EXPECT_EQ(zqocd_storage_activate(&st, "x", ZQOCD_READ), ZQOCD_E_ACTIVE);
  EXPECT_EQ(report.active, 1);  // the first failure is the one recorded
  EXPECT_STREQ(report.program, "zqocd");
  EXPECT_EQ(report.code, ZQOCD_E_NOT_FOUND);

  EXPECT_EQ(zqocd_storage_deactivate(&st), 0);
  EXPECT_EQ(zqocd_storage_deactivate(&st), ZQOCD_E_INACTIVE);
}

// A long document keeps its text stream in the FAT rather than the mini stream.
TEST(CompoundDocument, LongWordTextComesThroughTheFat) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage st;
  zqocd_storage_create(&st, &report);
  ASSERT_EQ(zqocd_storage_activate_w(
                &st, wxString(zqtest::DataPath("core/zqocd/word97-long.doc")).wc_str(), 1),
            0);
  int rc = -1;
  std::string word = ReadStream(&st, "WordDocument", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_GT(word.size(), 4096u);
  std::string last = "Line 120: braille cells are read by touch";
  std::string wide;
  for (char c : last) wide += std::string(1, c) + '\0';
  EXPECT_TRUE(word.find(last) != std::string::npos || word.find(wide) != std::string::npos);
  EXPECT_EQ(report.active, 0);
  zqocd_storage_destroy(&st);
}

TEST(CompoundDocument, ExcelWorkbookStream) {
  ZQOCD__s_storage st;
  zqocd_storage_create(&st, nullptr);
  ASSERT_EQ(zqocd_storage_activate(&st, zqtest::DataPath("core/zqocd/excel97.xls").c_str(), 1),
            0);
  std::string book = ReadStream(&st, "Workbook");
  ASSERT_GE(book.size(), 4u);
  EXPECT_EQ(book.substr(0, 2), "\x09\x08");  // BIFF8 begins with its BOF record
  EXPECT_NE(book.find("alpha"), std::string::npos);
  zqocd_storage_destroy(&st);
}

// ---- Built files ----

TEST(CompoundDocument, BadSignatureLeavesRecordReusable) {
  CfbBuilder b;
  b.Add("S", 2, "data");
  std::string good = b.Build();
  std::string bad = good;
  bad[7] = 0;
  Storage s(bad);
  EXPECT_EQ(s.Open(), ZQOCD_E_OPEN);
  EXPECT_EQ(s.st.active, 0);
  EXPECT_EQ(s.report.code, ZQOCD_E_OPEN);
  Storage t(good);
  EXPECT_EQ(t.Open(), 0);
  EXPECT_EQ(zqocd_storage_activate(&s.st, zqtest::DataPath("core/zqocd/excel97.xls").c_str(), 1),
            0);
  EXPECT_EQ(zqocd_storage_activate(&s.st, "/nonexistent", 2), ZQOCD_E_MODE);
  EXPECT_EQ(t.report.active, 0);  // success records nothing
}

TEST(CompoundDocument, MiniStreamShortReadAndClampedSeek) {
  CfbBuilder b;
  b.Add("Small", 2, Pattern(100));
  Storage s(b.Build());
  ASSERT_EQ(s.Open(), 0);
  ZQOCD__s_stream st;
  zqocd_stream_create(&st, &s.report);
  ASSERT_EQ(zqocd_stream_activate(&st, &s.st, "Small", 1), 0);
  EXPECT_EQ(st.table, &s.st.minifat);
  std::string buf(200, '\0');
  uint32_t got = 0;
  EXPECT_EQ(zqocd_stream_read(&st, buf.data(), 200, &got), ZQOCD_E_SHORT_READ);
  EXPECT_EQ(got, 100u);
  EXPECT_EQ(buf.substr(0, 100), Pattern(100));
  EXPECT_EQ(zqocd_stream_seek_set(&st, 150), 0);
  uint32_t pos = 0;
  EXPECT_EQ(zqocd_stream_tell(&st, &pos), 0);
  EXPECT_EQ(pos, 100u);
  EXPECT_EQ(zqocd_stream_seek_set(&st, 70), 0);  // into the second mini sector
  EXPECT_EQ(zqocd_stream_read(&st, buf.data(), 30, &got), 0);
  EXPECT_EQ(buf.substr(0, 30), Pattern(100).substr(70));
  EXPECT_EQ(zqocd_stream_activate(&st, &s.st, "Small", 1), ZQOCD_E_STREAM_ACTIVE);
  uint32_t put = 9;
  EXPECT_EQ(zqocd_stream_write(&st, "x", 1, &put), ZQOCD_E_WRITE);
  EXPECT_EQ(put, 0u);
  EXPECT_EQ(zqocd_stream_deactivate(&st), 0);
  EXPECT_EQ(zqocd_stream_deactivate(&st), ZQOCD_E_STREAM_INACTIVE);
}

TEST(CompoundDocument, LargeStreamSeeksBySector) {
  CfbBuilder b;
  b.Add("Big", 2, Pattern(5000));
  b.Add("Empty", 2, "");
  Storage s(b.Build());
  ASSERT_EQ(s.Open(), 0);
  EXPECT_EQ(ReadStream(&s.st, "Big"), Pattern(5000));
  EXPECT_EQ(ReadStream(&s.st, "Empty"), "");

  ZQOCD__s_stream st;
  zqocd_stream_create(&st, &s.report);
  ASSERT_EQ(zqocd_stream_activate(&st, &s.st, "Big", 1), 0);
  EXPECT_EQ(st.table, &s.st.fat);
  EXPECT_EQ(zqocd_stream_seek_set(&st, 4096), 0);
  EXPECT_EQ(st.sector_index, 8u);  // offset 0 of the ninth sector
  EXPECT_EQ(st.current % 512, 0u);
  std::string buf(1000, '\0');
  uint32_t got = 0;
  EXPECT_EQ(zqocd_stream_read(&st, buf.data(), 1000, &got), ZQOCD_E_SHORT_READ);
  EXPECT_EQ(got, 904u);
  EXPECT_EQ(buf.substr(0, 904), Pattern(5000).substr(4096));
  EXPECT_EQ(zqocd_stream_seek_set(&st, 511), 0);  // backwards, across a sector end
  EXPECT_EQ(zqocd_stream_read(&st, buf.data(), 2, &got), 0);
  EXPECT_EQ(buf.substr(0, 2), Pattern(5000).substr(511, 2));
  EXPECT_EQ(zqocd_stream_seek_end(&st), 0);
  EXPECT_EQ(zqocd_stream_read(&st, buf.data(), 1, &got), ZQOCD_E_SHORT_READ);
  EXPECT_EQ(got, 0u);
  zqocd_stream_destroy(&st);
}

TEST(CompoundDocument, ListingFollowsTreeOrder) {
  CfbBuilder b;
  int a = b.Add("Alpha", 2, "a");
  int store = b.Add("Store", 1);
  int c = b.Add("Charlie", 2, "c");
  b.entry(store).left = a;  // Store is the root's child, with one stream on each side
  b.entry(store).right = c;
  b.LinkTree(store);
  Storage s(b.Build());
  ASSERT_EQ(s.Open(), 0);
  EXPECT_EQ(Names(&s.st, 0), (V{"Alpha", "Store", "Charlie"}));
  EXPECT_EQ(Names(&s.st, 1), (V{"Store"}));
  EXPECT_EQ(Names(&s.st, 2), (V{"Alpha", "Charlie"}));
  char buf[4];
  int type = 0;
  EXPECT_EQ(zqocd_storage_get_indexed_item_name(&s.st, 1, buf, sizeof buf, &type), 0);
  EXPECT_STREQ(buf, "Sto");  // cut to the buffer
  EXPECT_EQ(type, ZQOCD_TYPE_STORAGE);
  EXPECT_EQ(zqocd_storage_get_indexed_item_name(&s.st, 3, buf, sizeof buf, &type),
            ZQOCD_E_NO_ENTRY);
  // Lookups out of order and of mixed types find what a fresh listing finds.
  char name[16];
  const struct {
    int n, want;
    const char *name;
  } asked[] = {{2, 0, "Charlie"}, {0, 0, "Alpha"}, {1, 2, "Charlie"}, {0, 1, "Store"},
               {1, 0, "Store"},   {0, 2, "Alpha"}, {1, 2, "Charlie"}};
  for (const auto &q : asked) {
    int got = q.want == 0 ? zqocd_storage_get_indexed_item_name(&s.st, q.n, name, sizeof name, &type)
              : q.want == 1 ? zqocd_storage_get_indexed_storage_name(&s.st, q.n, name, sizeof name)
                            : zqocd_storage_get_indexed_stream_name(&s.st, q.n, name, sizeof name);
    EXPECT_EQ(got, 0) << q.n << " of type " << q.want;
    EXPECT_STREQ(name, q.name) << q.n << " of type " << q.want;
  }
  int rc = 0;
  ReadStream(&s.st, "Store", &rc);  // a storage is no stream
  EXPECT_EQ(rc, ZQOCD_E_NOT_FOUND);
  ZQOCD__s_storage none;
  zqocd_storage_create(&none, &s.report);
  EXPECT_EQ(zqocd_storage_activate_substorage(&s.st, &none, "Alpha", ZQOCD_READ), ZQOCD_E_NOT_FOUND);
  EXPECT_EQ(zqocd_storage_activate_substorage(&s.st, &none, "Store", 0), ZQOCD_E_MODE);
  zqocd_storage_destroy(&none);
}

// A storage under the root lists and reads its own children, small ones
// through the mini stream and large ones through the FAT; closing it
// leaves the parent whole.
TEST(CompoundDocument, SubStoragesOpenTheirStreams) {
  CfbBuilder b;
  int top = b.Add("Top", 2, "top");
  int body = b.Add("BodyText", 1);
  int s0 = b.Add("Section0", 2, "first section");
  int s1 = b.Add("Section1", 2, Pattern(5000));
  b.entry(top).right = body;
  b.entry(body).child = s0;
  b.entry(s0).right = s1;
  b.LinkTree(top);
  Storage s(b.Build());
  ASSERT_EQ(s.Open(), 0);
  ZQOCD__s_storage sub;
  zqocd_storage_create(&sub, &s.report);
  ASSERT_EQ(zqocd_storage_activate_substorage(&s.st, &sub, "BodyText", ZQOCD_READ), 0);
  EXPECT_EQ(Names(&sub, 0), (std::vector<std::string>{"Section0", "Section1"}));
  EXPECT_EQ(ReadStream(&sub, "Section0"), "first section");
  EXPECT_EQ(ReadStream(&sub, "Section1"), Pattern(5000));
  int rc = 0;
  ReadStream(&sub, "Top", &rc);  // the parent's stream is not the child's
  EXPECT_EQ(rc, ZQOCD_E_NOT_FOUND);
  EXPECT_EQ(zqocd_storage_activate_substorage(&s.st, &sub, "BodyText", ZQOCD_READ), ZQOCD_E_ACTIVE);
  EXPECT_EQ(zqocd_storage_deactivate(&sub), 0);
  EXPECT_EQ(ReadStream(&s.st, "Top"), "top");
  zqocd_storage_destroy(&sub);

  // A child tree that loops back is refused, never walked.
  CfbBuilder loop;
  int store = loop.Add("Store", 1);
  int x = loop.Add("X", 2, "x");
  loop.entry(store).child = x;
  loop.entry(x).left = x;
  loop.LinkTree(store);
  Storage damaged(loop.Build());
  ASSERT_EQ(damaged.Open(), 0);
  zqocd_storage_create(&sub, &damaged.report);
  EXPECT_EQ(zqocd_storage_activate_substorage(&damaged.st, &sub, "Store", ZQOCD_READ), ZQOCD_E_DIRECTORY);
  EXPECT_EQ(sub.active, 0);
  zqocd_storage_destroy(&sub);
}

// Every kind of damage gives its code and leaves the record closed; none of
// them may hang the reader or read outside its tables (the sanitizer run
// would show that).
TEST(CompoundDocument, DamagedFilesGiveCodes) {
  CfbBuilder b;
  int small = b.Add("Small", 2, Pattern(600));  // too long to pass for one FAT sector
  int big = b.Add("Big", 2, Pattern(5000));
  std::string good = b.Build();
  uint32_t big_start = b.entry(big).start;
  uint32_t small_start = b.entry(small).start;

  struct Case {
    const char *name;
    size_t at;
    uint32_t value;
    int open_rc;
    const char *stream = nullptr;  // opened after a good open
    int stream_rc = 0;
  };
  const Case cases[] = {
      {"big stream chain loops", CfbBuilder::FatEntry(big_start + 3), big_start, 0, "Big",
       ZQOCD_E_CHAIN},
      {"big stream chain leaves the FAT", CfbBuilder::FatEntry(big_start + 3), 100000, 0, "Big",
       ZQOCD_E_CHAIN},
      {"big stream too long for its size", b.DirEntry(big) + 120, 3000, 0, "Big", ZQOCD_E_CHAIN},
      {"mini chain loops", b.MiniFatEntry(small_start + 2), small_start + 1, 0, "Small",
       ZQOCD_E_CHAIN},
      {"directory chain loops", CfbBuilder::FatEntry(b.dir_first), b.dir_first, ZQOCD_E_CHAIN},
      {"directory sector past the end", 0x30, 100, ZQOCD_E_SHORT_TABLE},
      {"FAT sector past the end", 0x4C, 7777, ZQOCD_E_SHORT_TABLE},
      {"root entry has the wrong type", b.DirEntry(0) + 64, 0x00010016, ZQOCD_E_NO_ROOT},
      {"root data chain broken", CfbBuilder::FatEntry(b.root_first), b.root_first,
       ZQOCD_E_CHAIN},
      {"sibling points at itself", b.DirEntry(small) + 72, static_cast<uint32_t>(small),
       ZQOCD_E_DIRECTORY},
      {"sibling points back at the root", b.DirEntry(big) + 68, 0, ZQOCD_E_DIRECTORY},
      {"sibling out of range", b.DirEntry(big) + 72, 999, ZQOCD_E_DIRECTORY},
      {"child out of range", b.DirEntry(0) + 76, 0x7FFFFFFF, ZQOCD_E_DIRECTORY},
      {"more FAT sectors than the file holds", 0x44, 0, ZQOCD_E_CHAIN},
  };
  for (const Case &c : cases) {
    std::string bytes = good;
    Put32(&bytes, c.at, c.value);
    if (c.at == 0x44) {  // fill the header's DIFAT so the DIFAT sector is used
      for (int i = 1; i < 109; i++) Put32(&bytes, 0x4C + 4 * i, 0);
    }
    Storage s(bytes);
    EXPECT_EQ(s.Open(), c.open_rc) << c.name;
    if (c.open_rc != 0) {
      EXPECT_EQ(s.st.active, 0) << c.name;
      EXPECT_EQ(s.report.code, c.open_rc) << c.name;
      continue;
    }
    int rc = 0;
    ReadStream(&s.st, c.stream, &rc);
    EXPECT_EQ(rc, c.stream_rc) << c.name;
  }
}

TEST(CompoundDocument, TruncatedFileReadsShort) {
  CfbBuilder b;
  b.Add("Big", 2, Pattern(5000));
  std::string bytes = b.Build();
  Storage s(bytes.substr(0, bytes.size() - 1000));
  ASSERT_EQ(s.Open(), 0);
  int rc = 0;
  std::string got = ReadStream(&s.st, "Big", &rc);
  EXPECT_EQ(rc, ZQOCD_E_SHORT_READ);
  EXPECT_EQ(got, Pattern(5000).substr(0, got.size()));
  EXPECT_LT(got.size(), 5000u);

  for (size_t cut : {size_t{0}, size_t{7}, size_t{8}, size_t{300}}) {
    Storage t(bytes.substr(0, cut));
    EXPECT_EQ(t.Open(), cut >= 8 ? ZQOCD_E_SHORT_TABLE : ZQOCD_E_OPEN) << cut;
  }
}

TEST(CompoundDocument, NoMemoryGivesItsCode) {
  std::string path = zqtest::DataPath("core/zqocd/word97-long.doc");
  for (long n = 1;; n++) {
    ZQOCD__s_storage st;
    zqocd_storage_create(&st, nullptr);
    zqc_alloc_fail_at(n);
    int rc = zqocd_storage_activate(&st, path.c_str(), ZQOCD_READ);
    zqc_alloc_fail_at(0);
    if (rc == 0) {
      EXPECT_GT(n, 1);
      zqocd_storage_destroy(&st);
      break;
    }
    EXPECT_EQ(rc, ZQOCD_E_NOMEM) << n;
    EXPECT_EQ(st.active, 0);
  }
}

// ---- The stream kind ----

TEST(OleStreamKind, ReadsToTheEndWithoutRecordingAFailure) {
  CfbBuilder b;
  b.Add("Big", 2, Pattern(5000));
  Storage s(b.Build());
  ASSERT_EQ(s.Open(), 0);
  ZQOCD__s_stream ole;
  zqocd_stream_create(&ole, &s.report);
  ASSERT_EQ(zqocd_stream_activate(&ole, &s.st, "Big", 1), 0);

  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream io;
  zqios_stream_create(&io, &report);
  EXPECT_EQ(zqios_stream_activate_ole_stream(&io, &ole, ZQIOS_WRITE_BINARY), ZQIOS_E_READONLY);
  EXPECT_EQ(io.active, 0);
  EXPECT_EQ(report.active, 0);
  ASSERT_EQ(zqios_stream_activate_ole_stream(&io, &ole, ZQIOS_READ_BINARY), 0);

  std::string all(6000, '\0');
  EXPECT_EQ(zqios_stream_read(all.data(), 1, all.size(), &io), 5000u);
  EXPECT_EQ(all.substr(0, 5000), Pattern(5000));
  EXPECT_EQ(zqios_stream_getc(&io), -1);
  EXPECT_EQ(zqios_stream_eof(&io), 1);
  EXPECT_EQ(zqios_stream_seek_set(&io, 4999), 0);
  int64_t pos = 0;
  EXPECT_EQ(zqios_stream_tell(&io, &pos), 0);
  EXPECT_EQ(pos, 4999);
  EXPECT_EQ(zqios_stream_getc(&io), static_cast<unsigned char>(Pattern(5000)[4999]));
  EXPECT_EQ(zqios_stream_rewind(&io, ZQIOS_READ_BINARY), 0);
  EXPECT_EQ(zqios_stream_getc(&io), static_cast<unsigned char>(Pattern(5000)[0]));
  EXPECT_EQ(report.active, 0);
  EXPECT_EQ(s.report.active, 0);
  EXPECT_EQ(zqios_stream_deactivate(&io, nullptr), 0);
  EXPECT_EQ(ole.active, 1);  // the reader's stream stays the caller's
  zqios_stream_destroy(&io);
  zqocd_stream_deactivate(&ole);
}

TEST(OleStreamKind, DamagedDataIsRecordedUnderItsName) {
  CfbBuilder b;
  b.Add("Big", 2, Pattern(5000));
  std::string bytes = b.Build();
  Storage s(bytes.substr(0, bytes.size() - 1000));
  ASSERT_EQ(s.Open(), 0);
  ZQOCD__s_stream ole;
  zqocd_stream_create(&ole, nullptr);
  ASSERT_EQ(zqocd_stream_activate(&ole, &s.st, "Big", 1), 0);
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream io;
  zqios_stream_create(&io, &report);
  ASSERT_EQ(zqios_stream_activate_ole_stream(&io, &ole, ZQIOS_READ_TEXT), 0);
  std::string all(5000, '\0');
  EXPECT_LT(zqios_stream_read(all.data(), 1, all.size(), &io), 5000u);
  EXPECT_EQ(report.active, 1);
  EXPECT_STREQ(report.program, "iosole");
  EXPECT_EQ(report.code, ZQOCD_E_SHORT_READ);
  zqios_stream_destroy(&io);
}

}  // namespace
