// The WordPerfect token reader and its packets, over generated documents.
#include "converters/zqwpf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "tests/support/zqtest_wpgen.h"

namespace {

using zqtest::WpPacket;

// A document in memory, its header read and the stream at its text.
class Doc {
 public:
  // The stream reads straight from `bytes_`, so the document is copied into the object and lives
  // as long as the stream. The reader version is set by the test after `wpinit`, and the stream is
  // moved to the text only when the header was accepted.
  explicit Doc(const std::string &bytes, int reader) : bytes_(bytes) {
    zqios_stream_create(&stream_, nullptr);
    zqios_stream_activate_buf(&stream_, ZQIOS_READ_BINARY, &bytes_[0], bytes_.size());
    ok_ = wpinit(&ctx, &stream_) == 1;
    ctx.reader_version = reader;
    if (ok_) zqios_stream_seek_set(&stream_, ctx.document_offset);
  }
  ~Doc() {
    // The packet tables are released before the stream is destroyed. This also runs when a test
    // never called `wppkin`, which is why `ctx` starts zeroed.
    wppkfn(&ctx);
    zqios_stream_destroy(&stream_);
  }
  bool ok() const { return ok_; }
  int Next(int size = WPF_BUFFER) {
    switch (ctx.reader_version) {
      case 1: return wprdd5(&ctx, buf, size, &count);
      case 2: return wprdd6(&ctx, buf, size, &count);
      default: return wprdd3(&ctx, buf, size, &count);
    }
  }
  std::vector<int> All() {
    std::vector<int> tokens;
    // WPT_END stops the loop and is not put in the list, while tokens for damage are kept and
    // reading goes on. The limit of 1000 keeps a reader that never reaches the end from hanging
    // the test.
    for (int t = Next(); t != WPT_END && tokens.size() < 1000; t = Next()) tokens.push_back(t);
    return tokens;
  }

  wpf_context ctx{};
  unsigned char buf[WPF_BUFFER];
  int count = 0;

 private:
  std::string bytes_;
  zqios__s_stream stream_;
  bool ok_ = false;
};

std::string V5(const std::string &text) { return zqtest::Wp5Document(1, {}, text); }
std::string V6(const std::string &text) { return zqtest::Wp6Document({}, text); }
std::string V3(const std::string &text) { return zqtest::Wp3Document(text); }

// `reader` is 1 for 5.x, 2 for 6.x and 3 for 3.x. `tokens` lists what is expected before WPT_END.
struct TokenCase {
  const char *name;
  int reader;
  std::string text;
  std::vector<int> tokens;
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, OfEachVersion) {
  const TokenCase &c = GetParam();
  const std::string file = c.reader == 1 ? V5(c.text) : c.reader == 2 ? V6(c.text) : V3(c.text);
  Doc doc(file, c.reader);
  // Without an accepted header the stream is not at the text, and the tokens would mean nothing.
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc.All(), c.tokens);
}

// Google Test finds this overload through the type's namespace and shows the case name instead of
// the raw bytes of the struct.
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }

// Single 5.x bytes from 0x80 up show a fixed offset: 0x80 gives 128 + 168 = 296 and 0xBF gives 191
// + 168 = 359. The 6.x rows use other offsets, so 0x80 there is 128 + 349 = 477. Strings with
// zeros inside pass their length, since a plain literal would end at the first zero. In the
// skipped region, 0xF1 with 0 opens and with 1 closes, so of "a", "bc" and "d" just the first and
// last give a token. The case names become test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Tokens,
    ::testing::Values(
        TokenCase{"V5FunctionD1Sub1", 1, zqtest::Wp5Function(0xD1, 1, "ab"), {381}},
        TokenCase{"V5FunctionD1Sub4Unassigned", 1, zqtest::Wp5Function(0xD1, 4, "ab"), {956}},
        TokenCase{"V5UnknownLeadDE", 1, zqtest::Wp5Function(0xDE, 0, "") + "A", {956, 64}},
        TokenCase{"V6ByteCC", 2, "\xCC", {525}},
        TokenCase{"V6Text", 2, "a\x01\x80", {66, 66, 477}},
        TokenCase{"V6FixedF0", 2, std::string("\xF0\x01\x02\x03", 4), {937}},
        TokenCase{"V6E0AnySub", 2, zqtest::Wp6Function(0xE0, 9, "x"), {923}},
        TokenCase{"V5ByteOA", 1, "\x0A", {10}},
        TokenCase{"V5TextAndHigh", 1, "z\x80\xBF", {64, 296, 359}},
        TokenCase{"V5FixedC7", 1, std::string("\xC7\x01\x02\x03\x04\x05\x06", 7) + "q", {367, 64}},
        TokenCase{"V3Byte0D", 3, "\x0D", {45}},
        TokenCase{"V3FixedCD", 3, std::string("\xCD\x05\x00\x00\x00\x00\x00\x00\x00", 9), {138}},
        TokenCase{"V3Text", 3, " ~\x80", {65, 65, 67}},
        TokenCase{"ByteSeventyF", 1, "\x7F", {952}},
        // An unassigned lead byte takes 255 bytes with it.
        TokenCase{"V5UnassignedC8", 1, "\xC8" + std::string(255, 'x') + "A", {952, 64}},
        // Shorter than its own header and trailer: damaged, and the reader goes on.
        TokenCase{"V5TooShortFunction", 1, std::string("\xD1\x01\x02\x00", 4), {952}},
        TokenCase{"V6TooShortFunction", 2, std::string("\xD0\x01\x06\x00", 4) + "a", {952, 66}},
        TokenCase{"TruncatedFixed", 1, std::string("\xC1\x01", 2), {952}},
        // A skipped region drops every character.
        TokenCase{"V6SkippedRegion", 2, "a" + std::string("\xF1\x00\x00\x00\x00", 5) + "bc" +
                                          std::string("\xF1\x01\x00\x00\x00", 5) + "d",
                  {66, 66}},
        TokenCase{"V6CloseWithoutOpen", 2, std::string("\xF1\x01\x00\x00\x00", 5) + "d", {66}}),
    [](const auto &i) { return std::string(i.param.name); });

TEST(WpTokens, VariableFunctionsFillTheBufferByVersion) {
  {
    Doc doc(V5(zqtest::Wp5Function(0xD1, 1, "abc") + "Z"), 1);
    ASSERT_EQ(doc.Next(), 381);
    // N is 7 here: three bytes of data and a trailer of four. The count covers the data alone.
    EXPECT_EQ(doc.count, 3);  // N - 4
    EXPECT_EQ(doc.buf[0], 0xD1);
    EXPECT_EQ(doc.buf[1], 1);
    EXPECT_EQ(doc.buf[2] | doc.buf[3] << 8, 7);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(doc.buf + 4), 3), "abc");
    // A zero follows the data, so it can be read as a string.
    EXPECT_EQ(doc.buf[7], 0);
    EXPECT_EQ(doc.Next(), 64);  // the trailer was dropped
  }
  {
    Doc doc(V6(zqtest::Wp6Function(0xD4, 2, "wxyz") + "Z"), 2);
    ASSERT_EQ(doc.Next(), 615);
    // In 6.x N counts the whole function: 4 of header, 4 of data and 3 of trailer make 11. The
    // count keeps the header, so it is 11 - 3 = 8 and the zero lands at index 8.
    EXPECT_EQ(doc.count, 8);  // N - 3
    EXPECT_EQ(doc.buf[2] | doc.buf[3] << 8, 11);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(doc.buf + 4), 4), "wxyz");
    EXPECT_EQ(doc.buf[8], 0);
    EXPECT_EQ(doc.Next(), 66);
  }
  {
    Doc doc(V3(zqtest::Wp3Function(0xD2, 3, "pq") + "Z"), 3);
    ASSERT_EQ(doc.Next(), 162);
    EXPECT_EQ(doc.count, 6);  // N itself
    // The 3.x length is stored high byte first, unlike the other two versions.
    EXPECT_EQ(doc.buf[2] << 8 | doc.buf[3], 6);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(doc.buf + 4), 2), "pq");
    EXPECT_EQ(doc.buf[6], 0);
    EXPECT_EQ(doc.Next(), 65);
  }
  {
    // A 3.x length below 4: the zero at N + 2, two trailing bytes.
    std::string f("\xD0\x00\x00\x03\x41\x00\x03", 7);
    Doc doc(V3(f + "Z"), 3);
    ASSERT_EQ(doc.Next(), 140);
    EXPECT_EQ(doc.count, 3);
    EXPECT_EQ(doc.buf[4], 0x41);
    EXPECT_EQ(doc.buf[5], 0);
    EXPECT_EQ(doc.Next(), 65);
  }
}

TEST(WpTokens, AFunctionLongerThanTheBufferIsSkippedWhole) {
  // The length still tells the reader how far to skip, so the "Z" after the function is read as
  // ordinary text.
  Doc doc(V5(zqtest::Wp5Function(0xD4, 0, std::string(9000, 'x')) + "Z"), 1);
  EXPECT_EQ(doc.Next(), WPT_TOO_LONG);
  EXPECT_EQ(doc.Next(), 64);
  EXPECT_EQ(doc.Next(), WPT_END);
  // Here the bytes run out before the stated length is reached, and that counts as damage rather
  // than as a function too long.
  Doc cut(V5(zqtest::Wp5Function(0xD4, 0, std::string(9000, 'x')).substr(0, 5000)), 1);
  EXPECT_EQ(cut.Next(), WPT_DAMAGED);
}

TEST(WpTokens, NestedSourcesLookAheadAndTheirLimit) {
  Doc doc(V5("AB"), 1);
  ASSERT_EQ(doc.Next(), 64);
  const unsigned char text[3] = {'x', 'y', 'z'};
  // The pushed text is read before the rest of the document: x, y, z, then WPT_NEST_END, then "B"
  // from where the stream was left.
  ASSERT_EQ(wptitk(&doc.ctx, text, 3), 0);
  int scratch = 0;
  // Looking ahead fills the buffer but does not consume, so the next call returns the same x.
  EXPECT_EQ(wppdd(&doc.ctx, doc.buf, WPF_BUFFER, &scratch), 64);
  EXPECT_EQ(doc.buf[0], 'x');
  EXPECT_EQ(doc.Next(), 64);
  EXPECT_EQ(doc.buf[0], 'x');
  EXPECT_EQ(doc.Next(), 64);
  EXPECT_EQ(doc.Next(), 64);
  EXPECT_EQ(wppdd(&doc.ctx, doc.buf, WPF_BUFFER, &scratch), WPT_NEST_END);
  EXPECT_EQ(doc.Next(), WPT_NEST_END);
  EXPECT_EQ(doc.Next(), 64);
  EXPECT_EQ(doc.buf[0], 'B');
  EXPECT_EQ(doc.Next(), WPT_END);

  // The earlier nested source was dropped when its WPT_NEST_END was read, so all the levels are
  // free again and the loop can fill them.
  for (int i = 0; i < WPF_MAX_NEST; ++i) ASSERT_EQ(wptitk(&doc.ctx, text, 3), 0);
  EXPECT_EQ(wptitk(&doc.ctx, text, 3), 1);  // a ninth
  // Version 0 belongs to none of the three readers, so there is nothing to look ahead with.
  doc.ctx.reader_version = 0;
  EXPECT_EQ(wppdd(&doc.ctx, doc.buf, WPF_BUFFER, &scratch), -1);
}

TEST(WpTokens, APacketsTextIsReadInPlaceAndTheReaderReturns) {
  std::string file = zqtest::Wp6Document({zqtest::Wp6Text("hi")}, "Z");
  Doc doc(file, 2);
  // Packet numbers start at 1. The packet lies in the same file as the text, so the reader has to
  // return to its old position afterwards, which the "Z" below confirms.
  ASSERT_EQ(wptipk(&doc.ctx, 1), 0);
  EXPECT_EQ(doc.Next(), 66);
  EXPECT_EQ(doc.buf[0], 'h');
  EXPECT_EQ(doc.Next(), 66);
  EXPECT_EQ(doc.Next(), WPT_NEST_END);
  EXPECT_EQ(doc.Next(), 66);
  EXPECT_EQ(doc.buf[0], 'Z');
  EXPECT_EQ(wptipk(&doc.ctx, 9), 1);  // no such packet
}

TEST(WpTokens, ASkippedRegionEndsWithItsDocument) {
  // The first document ends inside a region; the second starts fresh.
  Doc first(V6("a" + std::string("\xF1\x00\x00\x00\x00", 5) + "b"), 2);
  EXPECT_EQ(first.Next(), 66);
  // The "b" is dropped inside the open region, and the end of the file there is reported as damage
  // instead of WPT_END.
  EXPECT_EQ(first.Next(), WPT_DAMAGED);
  std::string second_file = V6("cd");
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &second_file[0], second_file.size());
  // `wpinit` has to clear this level. If it stayed at 3, both "c" and "d" would be dropped as part
  // of a region.
  first.ctx.skip_level6 = 3;  // as a region left open would
  ASSERT_EQ(wpinit(&first.ctx, &s), 1);
  zqios_stream_seek_set(&s, first.ctx.document_offset);
  EXPECT_EQ(wprdd6(&first.ctx, first.buf, WPF_BUFFER, &first.count), 66);
  EXPECT_EQ(wprdd6(&first.ctx, first.buf, WPF_BUFFER, &first.count), 66);
  zqios_stream_destroy(&s);
}

TEST(WpHeader, RefusesWrongSignaturesAndShortHeaders) {
  std::string good = V5("A");
  // The three bad files are one with a changed fourth signature byte, one cut after ten bytes, and
  // an empty one.
  for (std::string bad : {std::string("\xFF\x57\x50\x44", 4) + good.substr(4), good.substr(0, 10),
                          std::string()}) {
    zqios__s_stream s;
    zqios_stream_create(&s, nullptr);
    // The added byte gives the empty case something to point at. The length passed leaves it out,
    // so that case is still 0 bytes long.
    bad.push_back('\0');
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &bad[0], bad.size() - 1);
    wpf_context c{};
    EXPECT_EQ(wpinit(&c, &s), 0);
    zqios_stream_destroy(&s);
  }
  Doc doc(zqtest::Wp6Document({zqtest::Wp6Font("Arial")}, "A"), 2);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc.ctx.major_version, 2);
  // One packet gives a count of 2, because entry 0 is counted as well.
  EXPECT_EQ(doc.ctx.index_count, 2u);
  EXPECT_EQ(doc.ctx.file_type, 10);
}

TEST(WpPackets, FontClassesOf6xFaces) {
  // Cleared first, so the message checked below can only come from this call.
  zqcmpa[0] = '\0';
  Doc doc(zqtest::Wp6Document({zqtest::Wp6Font("Braille Courier"), zqtest::Wp6Font("Courier New"),
                               zqtest::Wp6Font("Times"), zqtest::Wp6Font("Braille29", 103),
                               zqtest::Wp6Font("SimBraille")},
                              "A"),
          2);
  ASSERT_EQ(wppkin(&doc.ctx, nullptr, 0, nullptr, 0), 0);
  // Five fonts and the unused slot 0 make six; a value's index is its packet's number. "Braille"
  // decides the class even when "Courier" is also in the name, and it need not stand at the start,
  // as "SimBraille" shows.
  ASSERT_EQ(doc.ctx.packet_value_count, 6);
  EXPECT_EQ(doc.ctx.packet_values[1], 1u);
  EXPECT_EQ(doc.ctx.packet_values[2], 2u);
  EXPECT_EQ(doc.ctx.packet_values[3], 4u);
  EXPECT_EQ(doc.ctx.packet_values[4], 0u);  // over 102 bytes
  EXPECT_STREQ(zqcmpa, "4 (size = 103, max_size = 102)");
  EXPECT_EQ(doc.ctx.packet_values[5], 1u);
}

TEST(WpPackets, A6xFaceNameStaysInsideItsPacket) {
  WpPacket font = zqtest::Wp6Font("Courier");
  font.data[21] = static_cast<char>(250);  // a length byte far past the packet
  // The next packet is named "Braille" on purpose: a read that ran past the first one would find
  // that word and give 1 instead of 2.
  Doc doc(zqtest::Wp6Document({font, zqtest::Wp6Font("Braille")}, "A"), 2);
  ASSERT_EQ(wppkin(&doc.ctx, nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(doc.ctx.packet_values[1], 2u);  // "Courier", then the next packet's bytes are not read
}

TEST(WpPackets, StylePacketsTakeTheLastMatchingMap) {
  const char pool[] = "Heading\0heading\0Body";
  // The first number of a map is the offset of its name in the pool: "Heading" at 0, "heading" at
  // 8, "Body" at 16. "HEADING" matches the first two without regard to case, and the later one
  // wins, giving 2 when counted from 1. "Quote" matches none and gives 0.
  const wp_stylemap maps[3] = {{0, 1, 2, 3}, {8, 4, 5, 6}, {16, 7, 8, 9}};
  Doc doc(zqtest::Wp6Document({zqtest::Wp6Style("HEADING"), zqtest::Wp6Style("Quote")}, "A"), 2);
  ASSERT_EQ(wppkin(&doc.ctx, maps, 3, pool, sizeof pool), 0);
  EXPECT_EQ(doc.ctx.packet_values[1], 2u);
  EXPECT_EQ(doc.ctx.packet_values[2], 0u);
}

TEST(WpPackets, FontNamesOf51And50StayInTheirPool) {
  std::vector<WpPacket> packets = zqtest::Wp51Fonts({"Courier 10cpi", "Helvetica"});
  {
    Doc doc(zqtest::Wp5Document(1, packets, "A"), 1);
    ASSERT_EQ(wppkin(&doc.ctx, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(wpfnlu(&doc.ctx, 0), "Courier 10cpi");
    EXPECT_STREQ(wpfnlu(&doc.ctx, 1), "Helvetica");
    EXPECT_EQ(wpfnlu(&doc.ctx, 2), nullptr);
  }
  {
    std::vector<WpPacket> bad = packets;
    // The second font's entry starts at byte 86, and the offset of its name lies 18 bytes into it.
    // One bad font must not take the good one before it along.
    bad[1].data[86 + 18] = 100;  // past the pool
    bad[0].data.pop_back();      // the last name no longer ends inside it
    Doc doc(zqtest::Wp5Document(1, bad, "A"), 1);
    ASSERT_EQ(wppkin(&doc.ctx, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(wpfnlu(&doc.ctx, 0), "Courier 10cpi");
    EXPECT_EQ(wpfnlu(&doc.ctx, 1), nullptr);
  }
  {
    std::vector<WpPacket> pool_only = {packets[0]};
    pool_only[0].data.pop_back();
    // A 5.0 document with just the pool: fonts are numbered by the order of their names there.
    Doc doc(zqtest::Wp5Document(0, pool_only, "A"), 1);
    ASSERT_EQ(wppkin(&doc.ctx, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(wpfnlu(&doc.ctx, 0), "Courier 10cpi");
    EXPECT_EQ(wpfnlu(&doc.ctx, 1), nullptr);  // not ended inside the pool
    EXPECT_EQ(wpfnlu(&doc.ctx, 5), nullptr);
  }
  Doc none(zqtest::Wp5Document(1, {}, "A"), 1);
  EXPECT_EQ(wppkin(&none.ctx, nullptr, 0, nullptr, 0), 1);  // no font pool
}

TEST(WpPackets, PrefixChainsAcrossBlocksAndALoopEnds) {
  std::vector<WpPacket> packets;
  for (int i = 0; i < 6; ++i) packets.push_back({20 + i, std::string(4, static_cast<char>('a' + i))});
  // With two packets to a block, the six packets fill three blocks. Type 25 is the last one, and
  // its number, 6, counts on across blocks.
  std::string file = zqtest::Wp5Document(1, packets, "A", 2);
  {
    Doc doc(file, 1);
    wpf_packet p;
    EXPECT_EQ(wpfdp(&doc.ctx, 0, 25, &p), 6);
    EXPECT_EQ(p.size, 4u);
    EXPECT_EQ(wpfdp(&doc.ctx, 0, 99, &p), 0);
  }
  // The third block points back at the first: the search ends.
  zqtest::WpSet32(file, 16 + 2 * 30 + 6, 16);
  Doc loop(file, 1);
  wpf_packet p;
  EXPECT_EQ(wpfdp(&loop.ctx, 0, 99, &p), 0);
}

TEST(WpPackets, TheSummaryGivesTheDocumentType) {
  Doc doc(zqtest::Wp5Document(1, {zqtest::Wp51Summary("Letter")}, "A"), 1);
  wp_summary s;
  // The result tells three cases apart: 0 for a summary read, 1 for a document without one, and 3
  // for one whose text is damaged.
  ASSERT_EQ(wpds(&doc.ctx, &s), 0);
  EXPECT_STREQ(s.bytes + WP_SUMMARY_TYPE, "Letter");
  EXPECT_STREQ(s.bytes + 26, "A summary");
  Doc none(zqtest::Wp5Document(1, {}, "A"), 1);
  EXPECT_EQ(wpds(&none.ctx, &s), 1);
  WpPacket cut = zqtest::Wp51Summary("Memo");
  cut.data.resize(120);
  cut.data.back() = 'x';  // a text that does not end inside the packet
  Doc damaged(zqtest::Wp5Document(1, {cut}, "A"), 1);
  EXPECT_EQ(wpds(&damaged.ctx, &s), 3);
}

TEST(WpPackets, The6xIndexByNumber) {
  Doc doc(zqtest::Wp6Document({zqtest::Wp6Font("A"), zqtest::Wp6Style("B")}, "A"), 2);
  wpf_packet p;
  // 1 is a packet found, -1 a number past the index, and 0 a document with no 6.x index.
  EXPECT_EQ(wpldp(&doc.ctx, 2, &p), 1);
  EXPECT_EQ(p.type, 48);
  EXPECT_EQ(wpldp(&doc.ctx, 3, &p), -1);
  // The search starts after the number given: from 0 it finds packet 2, and from 2 nothing is
  // left.
  EXPECT_EQ(wpfdp(&doc.ctx, 0, 48, &p), 2);
  EXPECT_EQ(wpfdp(&doc.ctx, 2, 48, &p), 0);
  Doc v5(V5("A"), 1);
  EXPECT_EQ(wpldp(&v5.ctx, 1, &p), 0);
}

}  // namespace
