// The generated WordPerfect documents are real ones: another reader of the
// format (wpd2text) reads the same text out of them, and a document kept in a
// compound file reads as the plain one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "converters/zqwpf.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_ole.h"
#include "core/zqocd.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wpgen.h"

namespace {

// The text characters the reader finds (5.x: token 64; 6.x: token 66).
std::string Characters(const std::string &bytes, int reader) {
  // The stream takes a pointer to writable bytes, so it gets a copy of the constant input.
  std::string copy = bytes;
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &copy[0], copy.size());
  wpf_context c{};
  std::string text;
  // A refused header leaves the text empty, and the cleanup below still runs.
  if (wpinit(&c, &s) == 1 && zqios_stream_seek_set(&s, c.document_offset) == 0) {
    unsigned char buf[WPF_BUFFER];
    int count, t;
    // Reading stops at the end or at the first token from WPT_DAMAGED up, so a damaged document
    // gives a shorter text instead of a wrong one.
    while ((t = reader == 1 ? wprdd5(&c, buf, sizeof buf, &count) : wprdd6(&c, buf, sizeof buf, &count)) != WPT_END &&
           t < WPT_DAMAGED) {
      if (t == 64 || t == 66) text += static_cast<char>(buf[0]);
      // 10 and 12 are 5.x line ends. The 6.x hard return is 204 + 321 = 525, and the 6.x space
      // below is 128 + 349 = 477.
      if (t == 10 || t == 12 || t == 0xCC + 321) text += '\n';
      if (t == 0x80 + 349) text += ' ';  // the 6.x space
    }
  }
  wppkfn(&c);
  zqios_stream_destroy(&s);
  return text;
}

TEST(WpGenerator, AnotherReaderReadsTheSameText) {
  if (!zqtest::HaveWpd2Text()) GTEST_SKIP() << "wpd2text is not installed";
  zqtest::TempDir dir;
  const std::string v5 = zqtest::Wp5Document(1, zqtest::Wp51Fonts({"Courier 10cpi"}), "Hello world\nSecond line\n");
  // 6.x spaces are function 0x80 and hard returns 0xCC.
  const std::string v6 = zqtest::Wp6Document({}, "Hello\x80world\xCCSecond\x80line\xCC");
  // The number in each pair is the reader version, which also picks the file name.
  for (const auto &file : {std::make_pair(v5, 1), std::make_pair(v6, 2)}) {
    const std::string path = dir.file(file.second == 1 ? "five.wpd" : "six.wpd");
    ASSERT_TRUE(zqtest::WriteFile(path, file.first));
    std::string theirs = zqtest::Wpd2Text(path);
    std::string ours = Characters(file.first, file.second);
    // Checked against the known text first, so that two readers which both found nothing could not
    // pass as agreeing.
    EXPECT_EQ(ours, "Hello world\nSecond line\n");
    EXPECT_EQ(theirs, ours) << path;
  }
}

TEST(WpGenerator, ADocumentInACompoundFileReadsAsThePlainOne) {
  const std::string plain = zqtest::Wp6Document({}, "Hi");
  zqtest::TempDir dir;
  const std::string path = dir.file("wrapped.wpd");
  ASSERT_TRUE(zqtest::WriteFile(path, zqtest::WpInCompound(plain)));
  // Each layer reads through the one before it: the storage opens the file, `ole` opens a stream
  // inside it, and `s` reads from `ole`. All of them report to `report`, so it is created first.
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage storage;
  ZQOCD__s_stream ole;
  zqocd_storage_create(&storage, &report);
  zqocd_stream_create(&ole, &report);
  ASSERT_EQ(zqocd_storage_activate(&storage, path.c_str(), 1), 0);
  // The document must be stored under this stream name inside the compound file.
  ASSERT_EQ(zqocd_stream_activate(&ole, &storage, "PerfectOffice_MAIN", 1), 0);
  zqios__s_stream s;
  zqios_stream_create(&s, &report);
  ASSERT_EQ(zqios_stream_activate_ole_stream(&s, &ole, 1), 0);
  wpf_context c{};
  ASSERT_EQ(wpinit(&c, &s), 1);
  ASSERT_EQ(zqios_stream_seek_set(&s, c.document_offset), 0);
  unsigned char buf[WPF_BUFFER];
  int count;
  EXPECT_EQ(wprdd6(&c, buf, sizeof buf, &count), 66);
  EXPECT_EQ(buf[0], 'H');
  EXPECT_EQ(wprdd6(&c, buf, sizeof buf, &count), 66);
  EXPECT_EQ(wprdd6(&c, buf, sizeof buf, &count), WPT_END);
  // Destroyed in the reverse order of creation, so no layer goes while another still reads through
  // it.
  zqios_stream_destroy(&s);
  zqocd_stream_destroy(&ole);
  zqocd_storage_destroy(&storage);
}

}  // namespace
