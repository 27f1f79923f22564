// The Word reader: header, tables, plexes, pages, the piece table and the
// text cursor, on files built here and on files written by an office suite.
#include "converters/zqwrd.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zqerr.h"
#include "tests/converters/zqwrd_builder.h"
#include "tests/support/zqtest.h"

namespace {

using namespace zqwrdtest;

// A document of one 8-bit piece with one character run over its text.
DocBuilder Simple(const std::string &text) {
  DocBuilder b;
  b.text = text;
  // One byte per character, so FC is kFcMin plus CP and the end is exclusive: "Hello\r" covers
  // 1536 to 1542. A test that moves a run or paragraph edge must replace the pages built from this
  // end too.
  uint32_t end = kFcMin + static_cast<uint32_t>(text.size());
  b.char_pages = {CharPage({kFcMin, end}, {""})};
  b.char_page_ranges = {{kFcMin, end}};
  b.para_pages = {ParaPage({kFcMin, end}, {{0, ""}})};
  b.para_page_ranges = {{kFcMin, end}};
  return b;
}

// ---- Header ----

TEST(WordHeader, VersionsMagicAndShortStreams) {
  struct Case {
    const char *name;
    uint16_t ident, nfib;
    std::string first_bytes;  // replaces the start of the main stream when set
    size_t main_size;         // cuts the main stream when nonzero
    int code;
    // True when the failure must also land in the report. Otherwise the report must still give -3,
    // its value when nothing was recorded, so a version that is merely too old is refused quietly.
    bool recorded;
  } cases[] = {
      {"Word 97 at its first version", 0xA5EC, 193, "", 0, 0, false},
      {"Word 97 one version too old", 0xA5EC, 192, "", 0, ZQWRD_E_VERSION, false},
      {"Word 6 at its first version", 0xA5DC, 101, "", 0, 0, false},
      {"Word 6 one version too old", 0xA5DC, 100, "", 0, ZQWRD_E_VERSION, false},
      {"wrong first bytes", 0xA5EC, 193, "\xEC\xA4", 0, ZQWRD_E_VERSION, true},
      {"not Word at all", 0xA5EC, 193, "PK", 0, ZQWRD_E_VERSION, true},
      {"a main stream of 20 bytes", 0xA5EC, 193, "", 20, ZQWRD_E_HEADER, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder b = Simple("Hello\r");
    b.ident = c.ident;
    b.nfib = c.nfib;
    std::string table;
    std::string main = b.Main(&table);
    // The replacement is as long as what it covers, so later FIB offsets do not move. "\xEC\xA4"
    // keeps the low byte of 0xA5EC and spoils only the high one, which proves that both bytes are
    // compared.
    if (!c.first_bytes.empty()) main.replace(0, c.first_bytes.size(), c.first_bytes);
    if (c.main_size) main.resize(c.main_size);
    // The storage is put together by hand because b.Build() would pack a main stream without the
    // changes made above.
    zqtest::CfbBuilder cfb;
    cfb.Add("WordDocument", 2, main);
    cfb.Add("0Table", 2, table);
    Doc d(cfb.Build());
    EXPECT_EQ(d.OpenHeader(), c.code);
    EXPECT_EQ(zqerr_report_get_errno(&d.report), c.recorded ? c.code : -3);
    if (c.recorded) {
      EXPECT_STREQ(d.report.program, "zqwrd");
    }
  }
}

TEST(WordHeader, KeepsTheFibFields) {
  DocBuilder b = Simple("Some text\r");
  b.product = 0x1234;
  b.ccp_text = 10;
  Doc d(b.Build());
  ASSERT_EQ(d.OpenHeader(), 0);
  EXPECT_EQ(d.doc.w_ident, 0xA5EC);
  EXPECT_EQ(d.doc.n_fib, 193);
  EXPECT_EQ(d.doc.product, 0x1234);
  EXPECT_EQ(d.doc.lid, 0x409);
  EXPECT_EQ(d.doc.fc_min, kFcMin);
  // Ten 8-bit characters end ten bytes after kFcMin. The text starts right behind the FIB, which
  // is why fib_size below equals kFcMin as well.
  EXPECT_EQ(d.doc.fc_mac, kFcMin + 10);
  EXPECT_EQ(d.doc.fib_size, kFcMin);
  EXPECT_EQ(d.doc.ccp_text, 10);
  EXPECT_EQ(d.doc.header_start, 10);
}

// An encrypted file is refused quietly and still passes the file-type test.
TEST(WordHeader, EncryptedFileIsStillAWordDocument) {
  DocBuilder b = Simple("Secret\r");
  b.flags = 0x100;
  Doc d(b.Build());
  ASSERT_EQ(d.Open(), 0);
  // Called directly after Open() to get the reader's own return code, which is what tells an
  // encrypted Word file from a file that is not Word.
  int rc = zqwrd_read_header(&d.doc);
  EXPECT_EQ(rc, ZQWRD_E_ENCRYPTED);
  EXPECT_EQ(zqerr_report_get_errno(&d.report), -3);
  // The file-type test's order: a failed header is a Word file exactly when 190.
  bool is_word = rc == ZQWRD_E_ENCRYPTED;
  EXPECT_TRUE(is_word);
  EXPECT_EQ(zqwrd_stream_deactivate(&d.doc.main, &d.doc), 0);
  // A refused header leaves the storage open. The caller still has to close the stream and then
  // the document, and the 0 shows it was open, since a closed one gives ZQWRD_E_CLOSED.
  EXPECT_EQ(zqwrd_document_deactivate(&d.doc), 0);
}

TEST(WordHeader, LifeCycleCodes) {
  Doc d(Simple("x\r").Build());
  ASSERT_EQ(d.Open(), 0);
  // The failed call must not disturb the storage that is already open: the two closes below still
  // return 0.
  EXPECT_EQ(zqwrd_document_activate(&d.doc, "/nonexistent"), ZQWRD_E_OPEN);
  EXPECT_EQ(zqerr_report_get_errno(&d.report), ZQWRD_E_OPEN);
  EXPECT_EQ(zqwrd_stream_deactivate(&d.doc.main, &d.doc), 0);
  EXPECT_EQ(zqwrd_document_deactivate(&d.doc), 0);
  // Unlike the first close, a second one is an error, so callers cannot close twice and expect 0.
  EXPECT_EQ(zqwrd_document_deactivate(&d.doc), ZQWRD_E_CLOSED);

  // A fresh report, because d.report already holds the errors provoked above and could not show
  // that this document recorded its own.
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document *doc = zqwrd_document_malloc();
  ASSERT_NE(doc, nullptr);
  zqwrd_document_create(doc, &report);
  EXPECT_EQ(zqwrd_document_deactivate(doc), ZQWRD_E_CLOSED);
  EXPECT_EQ(zqerr_report_get_errno(&report), ZQWRD_E_CLOSED);
  EXPECT_EQ(zqwrd_get_first_mathtype_failure(doc), 0);
  zqwrd_document_destroy(doc);
  // zqwrd_document_destroy ends the use of the contents only; the block from zqwrd_document_malloc
  // belongs to the caller and is freed after it.
  free(doc);
}

// A FIB whose fcMin claims more than the stream holds fails without a large
// allocation; a closed storage makes stream activation a no-op.
TEST(WordHeader, FibLargerThanTheStream) {
  DocBuilder b = Simple("x\r");
  std::string table;
  std::string main = b.Main(&table);
  // Offset 24 holds fcMin, which is also the number of FIB bytes to load. The value stays just
  // below 2^31, so it is still positive when taken as a signed 32-bit number and cannot be refused
  // merely for its sign.
  Put32(&main, 24, 0x7FFFFFF0);
  zqtest::CfbBuilder cfb;
  cfb.Add("WordDocument", 2, main);
  cfb.Add("0Table", 2, table);
  Doc d(cfb.Build());
  EXPECT_EQ(d.OpenHeader(), ZQWRD_E_SHORT);
  EXPECT_EQ(d.doc.fib, nullptr);

  zqwrd__s_document closed;
  zqwrd_document_create(&closed, nullptr);
  EXPECT_EQ(zqwrd_stream_activate(&closed.main, &closed, zqwrdOLEStreamName), 0);
  // The return code 0 does not say that the stream is open; a caller has to look at io.active.
  EXPECT_FALSE(closed.main.io.active);
  zqwrd_document_destroy(&closed);
}

// ---- Tables ----

TEST(WordTables, TableStreamChosenByTheFibBit) {
  for (bool one : {false, true}) {
    SCOPED_TRACE(one ? "1Table" : "0Table");
    DocBuilder b = Simple("Which table\r");
    if (one) b.flags = 0x200;
    // The other stream holds garbage: reading it would break the piece table.
    b.extra_streams.push_back({one ? "0Table" : "1Table", std::string(600, '\x07')});
    Doc d(b.Build());
    ASSERT_EQ(d.OpenAll(), 0);
    EXPECT_EQ(zqwrd_fib_fetch_bit(&d.doc, ZQWRD_BIT_WHICH_TABLE), one ? 1 : 0);
    EXPECT_EQ(d.Walk(0, 1000), "Which table\n");
  }
}

TEST(WordTables, MissingDataStreamIsNoError) {
  for (bool with_data : {false, true}) {
    DocBuilder b = Simple("x\r");
    b.data_stream = with_data;
    Doc d(b.Build());
    ASSERT_EQ(d.OpenHeader(), 0);
    ASSERT_EQ(zqwrd_table_stream_activate(&d.doc), 0);
    EXPECT_EQ(zqwrd_data_stream_activate(&d.doc), 0);
    // Activation returns 0 with or without a data stream, so this flag is the only way to tell the
    // two cases apart.
    EXPECT_EQ(zqwrd_data_stream(&d.doc)->active, with_data ? 1 : 0);
    EXPECT_EQ(zqerr_report_get_errno(&d.report), -3);
    // Closing a data stream that was never opened also returns 0, in contrast to
    // zqwrd_document_deactivate.
    EXPECT_EQ(zqwrd_data_stream_deactivate(&d.doc), 0);
  }
}

TEST(WordTables, KeysOutsideTheArrayAreAbsent) {
  DocBuilder b = Simple("x\r");
  // Keys 0 to 33 exist with this count. Key 33 is the CLX, so 34 is the smallest count that keeps
  // the piece table reachable, and key 34 is the first absent one.
  b.cb_rg_fc_lcb = 34;
  b.raw_keys[31] = {100, 600};
  b.raw_keys[33] = {0, 0};  // overwritten below by the CLX itself
  b.raw_keys.erase(33);
  Doc d(b.Build());
  ASSERT_EQ(d.OpenHeader(), 0);
  uint32_t fc, lcb;
  zqwrd_fib_fetch_array_fclcb(&d.doc, 31, &fc, &lcb);
  EXPECT_EQ(fc, 100u);
  EXPECT_EQ(lcb, 600u);
  zqwrd_fib_fetch_array_fclcb(&d.doc, 34, &fc, &lcb);  // at cbRgFcLcb
  // fc and lcb still held 100 and 600 from the call before, so the zeros show that an absent key
  // overwrites both outputs instead of leaving them alone.
  EXPECT_EQ(fc, 0u);
  EXPECT_EQ(lcb, 0u);
  zqwrd_fib_fetch_array_fclcb(&d.doc, 90, &fc, &lcb);
  EXPECT_EQ(lcb, 0u);
  EXPECT_EQ(zqwrd_fib_fetch_array_long(&d.doc, 22), 0);  // at cslw

  // Word 6/95: keys with an offset are read there; the others are absent.
  DocBuilder w6 = Simple("x\r");
  w6.ident = 0xA5DC;
  w6.nfib = 101;
  w6.raw_keys[1] = {11, 22};
  // The Word 6 layout has no place for key 31, so the pair given here must not come back from the
  // lookup below.
  w6.raw_keys[31] = {33, 44};
  Doc d6(w6.Build());
  ASSERT_EQ(d6.OpenHeader(), 0);
  zqwrd_fib_fetch_array_fclcb(&d6.doc, 1, &fc, &lcb);
  EXPECT_EQ(fc, 11u);
  EXPECT_EQ(lcb, 22u);
  zqwrd_fib_fetch_array_fclcb(&d6.doc, 31, &fc, &lcb);
  EXPECT_EQ(fc, 0u);
  EXPECT_EQ(lcb, 0u);
  EXPECT_EQ(d6.doc.ccp_text, 2);
}

TEST(WordTables, FibBitsAndArrays) {
  DocBuilder b = Simple("x\r");
  // 0x100 is the encryption bit and 0x200 the table bit. The flags word lies at offset 10, so both
  // end up in byte 11, which holds 0x03.
  b.flags = 0x300;
  Doc d(b.Build());
  ASSERT_EQ(d.Open(), 0);
  // The header refuses an encrypted file, but the FIB copy is loaded first.
  ASSERT_EQ(zqwrd_read_header(&d.doc), ZQWRD_E_ENCRYPTED);
  EXPECT_EQ(zqwrd_fib_fetch_bit(&d.doc, ZQWRD_BIT_ENCRYPTED), 1);
  EXPECT_EQ(zqwrd_fib_fetch_bit(&d.doc, ZQWRD_BIT_WHICH_TABLE), 1);
  // A bit number packs byte * 128 + shift * 16 + mask. 1408 is byte 11; shift 2 and mask 1 give
  // (0x03 >> 2) & 1 = 0.
  EXPECT_EQ(zqwrd_fib_fetch_bit(&d.doc, 1408 + 2 * 16 + 1), 0);
  EXPECT_EQ(zqwrd_fib_fetch_bit(&d.doc, 1408 + 8 + 3), 3);  // byte 11, shift 0, mask 0xB
  // The fetch returns a signed value, -23060 here. Without the cast the comparison would be
  // against 42476 and fail.
  EXPECT_EQ(zqwrd_fib_fetch_short(&d.doc, 0), static_cast<int16_t>(0xA5EC));
  // Four bytes from kFcMin - 2 would run two bytes over the end of the copy, so the result is 0
  // and not a partly read number.
  EXPECT_EQ(zqwrd_fib_fetch_long(&d.doc, kFcMin - 2), 0u);  // past the copy
  // The three arrays start at 34, 64 and 154 with entries of 2, 4 and 8 bytes. Key 33 of the last
  // lies at 154 + 264 = 418, which is why a FIB cut to 200 bytes gives location 0 below.
  EXPECT_EQ(zqwrd_fib_fetch_array_location(d.doc.fib, d.doc.fib_size, 0, 13), 34u + 26);
  EXPECT_EQ(zqwrd_fib_fetch_array_location(d.doc.fib, d.doc.fib_size, 1, 3), 64u + 12);
  EXPECT_EQ(zqwrd_fib_fetch_array_location(d.doc.fib, d.doc.fib_size, 2, 33), 154u + 8 * 33);
  EXPECT_EQ(zqwrd_fib_fetch_array_location(d.doc.fib, 200, 2, 33), 0u);
}

TEST(WordPlex, ReadSizesAndLookups) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  // Three elements need four positions, the last one closing the final range: 4 * 4 + 3 * 2 = 22
  // bytes.
  std::string bytes = Plex({10, 20, 30, 40}, {"aa", "bb", "cc"});
  zqios__s_stream io;
  zqios_stream_create(&io, &report);
  ASSERT_EQ(zqios_stream_activate_buf(&io, ZQIOS_READ_BINARY, bytes.data(), bytes.size()), 0);

  zqwrd__s_plex plex;
  zqwrd_plex_create(&plex, &report);
  // A size that does not fit the element size fails before reading anything.
  EXPECT_EQ(zqwrd_plex_activate_read(&plex, &io, 0, static_cast<uint32_t>(bytes.size()) - 1, 2), -1);
  // The count is (size - 4) / (4 + element size). 22 bytes with elements of 2 give 18 / 6 = 3;
  // here 18 / 7 leaves a remainder, as 17 / 6 did above. A size of 2 cannot even hold one
  // position.
  EXPECT_EQ(zqwrd_plex_activate_read(&plex, &io, 0, static_cast<uint32_t>(bytes.size()), 3), -1);
  EXPECT_EQ(zqwrd_plex_activate_read(&plex, &io, 0, 2, 0), -1);
  EXPECT_FALSE(plex.active);
  // Beyond the stream: a short read, nothing kept.
  EXPECT_EQ(zqwrd_plex_activate_read(&plex, &io, 4, static_cast<uint32_t>(bytes.size()), 2), 3);
  EXPECT_FALSE(plex.active);
  ASSERT_EQ(zqwrd_plex_activate_read(&plex, &io, 0, static_cast<uint32_t>(bytes.size()), 2), 0);
  // An active plex is refused with 1, so its block is not replaced and lost. The codes stay
  // distinct: -1 for a bad size, 3 for a short read.
  EXPECT_EQ(zqwrd_plex_activate_read(&plex, &io, 0, static_cast<uint32_t>(bytes.size()), 2), 1);
  EXPECT_EQ(plex.count, 3u);

  struct Case {
    uint32_t position;
    int found;
    const char *data;
    int exact;
    // The first position at or after the one asked for; 0 stands for none. Ranges are half-open,
    // so 40 lies in no element and is no exact match, but it still counts as a position here. 41
    // lies beyond it.
    uint32_t after;
  } cases[] = {
      {5, 0, "", 0, 10}, {10, 1, "aa", 1, 10}, {15, 1, "aa", 0, 20},
      {39, 1, "cc", 0, 40}, {40, 0, "", 0, 40}, {41, 0, "", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.position);
    const uint8_t *data = nullptr;
    EXPECT_EQ(zqwrd_plex_find(&plex, c.position, &data), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(reinterpret_cast<const char *>(data), 2), c.data);
    }
    EXPECT_EQ(zqwrd_plex_find_exact(&plex, c.position, nullptr), c.exact);
    uint32_t after = 0;
    EXPECT_EQ(zqwrd_plex_find_fc_equal_or_after(&plex, c.position, &after), c.after ? 1 : 0);
    if (c.after) {
      EXPECT_EQ(after, c.after);
    }
  }
  EXPECT_EQ(zqwrd_plex_deactivate(&plex), 0);
  EXPECT_EQ(zqwrd_plex_deactivate(&plex), 1);

  // Over a new block, and a page whose run count does not fit.
  ASSERT_EQ(zqwrd_plex_activate(&plex, 4, 6, nullptr), 0);
  EXPECT_EQ(zqwrd_plex_position(&plex, 4), 0u);
  // Destroyed while still active, then activated again below without another create.
  zqwrd_plex_destroy(&plex);
  zqwrd__s_fkp page;
  zqwrd_fkp_create(&page, &report);
  memset(page.bytes, 0, sizeof page.bytes);
  page.bytes[511] = 102;  // 103 FCs and 102 bytes: 514 bytes
  EXPECT_EQ(zqwrd_plex_activate_fkp(&plex, &page, 1), -1);
  // 102 FCs and 101 bytes take 408 + 101 = 509 bytes, which fits in the 511 bytes before the
  // count. This is the largest count that does with elements of one byte.
  page.bytes[511] = 101;
  EXPECT_EQ(zqwrd_plex_activate_fkp(&plex, &page, 1), 0);
  zqwrd_plex_destroy(&plex);
  zqios_stream_destroy(&io);
}

TEST(WordBlocks, GenericReadCodes) {
  std::string bytes(100, 'z');
  zqios__s_stream io;
  zqios_stream_create(&io, nullptr);
  ASSERT_EQ(zqios_stream_activate_buf(&io, ZQIOS_READ_BINARY, bytes.data(), bytes.size()), 0);
  uint8_t *block = nullptr;
  // 90 + 20 ends ten bytes past the stream. The read of 90 bytes from offset 10 further down ends
  // exactly at its last byte and is accepted.
  EXPECT_EQ(zqwrd_generic_activate_fc_lcb_stream(&block, 90, 20, &io), 3);
  EXPECT_EQ(block, nullptr);
  // A huge size from a damaged file: a short read, not an allocation of 4 GB.
  EXPECT_EQ(zqwrd_generic_activate_fc_lcb_stream(&block, 0, 0xFFFFFFF0u, &io), 3);
  ASSERT_EQ(zqwrd_generic_activate_fc_lcb_stream(&block, 10, 90, &io), 0);
  EXPECT_EQ(block[89], 'z');
  // A block pointer that is not null is refused with 1, so the block it owns is not overwritten.
  // Deactivation takes the pointer's address and resets it, which is how the second one can return
  // 1.
  EXPECT_EQ(zqwrd_generic_activate_fc_lcb_stream(&block, 10, 90, &io), 1);
  EXPECT_EQ(zqwrd_generic_deactivate(&block), 0);
  EXPECT_EQ(zqwrd_generic_deactivate(&block), 1);
  zqios_stream_destroy(&io);
}

// ---- Piece table and cursor ----

// Fast-saved text: an 8-bit piece, an empty one and a 16-bit one, stored out
// of CP order in the stream.
DocBuilder FastSaved() {
  DocBuilder b;
  // 1536: "World\r" as 16-bit units; 1548: "Hello " as 8-bit.
  std::string wide;
  for (char c : std::string("World\r")) wide += std::string(1, c) + '\0';
  b.text = wide + "Hello ";
  // hello is 1548, after six 16-bit units of two bytes each, and end is 1554, after six more 8-bit
  // characters.
  uint32_t hello = kFcMin + 12, end = kFcMin + 18;
  // Each pair is a length in characters and a raw FC. Bit 30 marks 8-bit text, whose offset is
  // stored doubled: 1548 becomes 3096 plus the bit. Without the bit the offset is used as it is
  // and the text is 16-bit. CPs 0 to 5 are thus "Hello " and 6 to 11 "World\r".
  b.pieces = {{6, (hello * 2) | 0x40000000u}, {0, (kFcMin * 2) | 0x40000000u}, {6, kFcMin}};
  b.clx_prefix = std::string("\x01\x03\x00", 3) + "abc";  // a type-1 entry, skipped
  b.char_pages = {CharPage({kFcMin, kFcMin + 6, end}, {"", ""})};
  b.char_page_ranges = {{kFcMin, end}};
  b.para_pages = {ParaPage({kFcMin, end}, {{0, ""}})};
  b.para_page_ranges = {{kFcMin, end}};
  return b;
}

TEST(WordPieces, FastSavedPiecesReadInCpOrder) {
  Doc d(FastSaved().Build());
  ASSERT_EQ(d.OpenAll(), 0);
  EXPECT_EQ(d.doc.piece_count, 3u);
  std::vector<int> results;
  // The run boundary at 1542 lies inside the 16-bit piece ("Wor" | "ld").
  EXPECT_EQ(d.Walk(0, 1000, &results), "Hello |Wor|ld\n");
  // The empty piece gives no step of its own: 12 characters, 2 run starts
  // (the first at the start of the 16-bit piece), one end.
  EXPECT_EQ(results.size(), 12u + 3u);
  EXPECT_EQ(results.back(), ZQWRD_READ_END);

  struct Case {
    int32_t cp;
    // A step of one CP is one byte in the first piece and two in the last: CP 5 is 1548 + 5, CP 8
    // is 1536 + 2 * (8 - 6). CP 12 is the closing position and has no FC.
    uint32_t fc;
  } cases[] = {{0, kFcMin + 12}, {5, kFcMin + 17}, {6, kFcMin}, {8, kFcMin + 4}, {11, kFcMin + 10},
               {12, ZQWRD_NO_FC}, {-1, ZQWRD_NO_FC}};
  for (const Case &c : cases) EXPECT_EQ(zqwrd_cp_to_fc(&d.doc, c.cp), c.fc) << c.cp;
}

TEST(WordPieces, SeekLimits) {
  Doc d(FastSaved().Build());
  ASSERT_EQ(d.OpenAll(), 0);
  zqwrd__s_reader cursor;
  EXPECT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 12, 100), 1);  // the last piece CP
  // After a failed seek the cursor is marked as not having read anything.
  EXPECT_EQ(cursor.result, ZQWRD_READ_START);
  EXPECT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, -1, 100), 1);
  EXPECT_EQ(d.Walk(8, 100), "r|ld\n");  // no run start at the position itself
  EXPECT_EQ(d.Walk(2, 4), "ll");  // the limit ends the walk
  ASSERT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 8, 100), 0);
  // cp names the character read last, so after a seek to 8 it is 7, while fc already points at the
  // character to be read next.
  EXPECT_EQ(cursor.cp, 7);
  EXPECT_EQ(cursor.fc, kFcMin + 4);
  EXPECT_EQ(cursor.byte_text, 0);
  // Index 2 and not 1, since the empty piece keeps its place in the table but contains no CP.
  EXPECT_EQ(cursor.piece, 2);
  EXPECT_EQ(cursor.piece_end, kFcMin + 12);
  // The FC at which the next run step is due, 1542. One more 16-bit character from 1540 reaches
  // it, hence "r|ld" above.
  EXPECT_EQ(cursor.run_limit, kFcMin + 6);
}

TEST(WordPieces, RunBoundaryGivesOneRunStartThenTheCharacter) {
  DocBuilder b = Simple("abcdef\r");
  // The second run starts at 'd'. Its bytes are the little-endian code 0x0835 and the operand 1,
  // which turn bold on.
  b.char_pages = {CharPage({kFcMin, kFcMin + 3, kFcMin + 7}, {"", "\x35\x08\x01"})};
  b.char_page_ranges = {{kFcMin, kFcMin + 7}};
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  zqwrd__s_reader cursor;
  ASSERT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 2, 100), 0);
  EXPECT_EQ(zqwrd_read(&d.doc, &cursor), ZQWRD_READ_CHAR);
  EXPECT_EQ(cursor.character & 0xFF, 'c');
  EXPECT_EQ(zqwrd_read(&d.doc, &cursor), ZQWRD_READ_RUN);
  EXPECT_EQ(cursor.fc, kFcMin + 3);
  // A run step consumes no character: cp still names 'c', while fc is at the 'd' that the next
  // call returns.
  EXPECT_EQ(cursor.cp, 2);
  EXPECT_EQ(zqwrd_read(&d.doc, &cursor), ZQWRD_READ_CHAR);
  EXPECT_EQ(cursor.character & 0xFF, 'd');
  EXPECT_EQ(zqwrd_read(&d.doc, &cursor), ZQWRD_READ_CHAR);

  zqwrd__s_chp chp;
  zqwrd_chp_initialize(&chp, 1);
  uint8_t direct = 0;
  EXPECT_EQ(zqwrd_chpx_sprms_find_chp(&d.doc, nullptr, kFcMin + 3, &chp, &direct), 0);
  EXPECT_TRUE(chp.flags & ZQWRD_CHP_BOLD);
  // The lookup wants the exact start of a run. An FC inside the bold run returns 1 just like one
  // far outside the text.
  EXPECT_EQ(zqwrd_chpx_sprms_find_chp(&d.doc, nullptr, kFcMin + 4, &chp, &direct), 1);
  EXPECT_EQ(zqwrd_chpx_sprms_find_chp(&d.doc, nullptr, kFcMin + 700, &chp, &direct), 1);
}

TEST(WordPieces, Word6WithoutPieceTable) {
  DocBuilder b = Simple("Old text\rmore");
  b.ident = 0xA5DC;
  b.nfib = 104;
  b.clx = false;
  // "Old text\r" is nine bytes. With no CLX, the single piece is made from the limits in the
  // header, so this value decides where the text stops.
  b.fc_mac = kFcMin + 9;  // the text ends before "more"
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  EXPECT_EQ(d.doc.piece_count, 1u);
  EXPECT_EQ(d.Walk(0, 1000), "Old text\n");
  int byte_text = 0;
  EXPECT_EQ(zqwrd_cp_to_fc_local(&d.doc, 0, &byte_text), kFcMin);
  EXPECT_EQ(byte_text, 1);
}

TEST(WordPieces, CpZeroSpecialCase) {
  struct Case {
    // 0x40001000 without bit 30 is 0x1000, halved 0x800. Yet CP 0 then maps to 0x600, equal to
    // kFcMin, unless the product word is negative. The last row shows that the rule holds for that
    // one raw value: 0x40001002 gives the ordinary 0x801.
    uint32_t raw;
    uint16_t product;
    uint32_t fc;
  } cases[] = {
      {0x40001000u, 0x0000, 0x600},
      {0x40001000u, 0x7FFF, 0x600},
      {0x40001000u, 0x8000, 0x800},  // negative product word: the piece's own start
      {0x40001002u, 0x0000, 0x801},
  };
  for (const Case &c : cases) {
    // Long enough for the piece at 0x800 to lie inside the stream, which ends at 0x600 + 0x900 =
    // 0xF00. A piece outside it would make the table fail to load.
    DocBuilder b = Simple(std::string(0x900, 'x'));
    b.pieces = {{4, c.raw}};
    b.product = c.product;
    Doc d(b.Build());
    ASSERT_EQ(d.OpenAll(), 0);
    EXPECT_EQ(zqwrd_cp_to_fc(&d.doc, 0), c.fc) << std::hex << c.raw << " " << c.product;
  }
}

TEST(WordPieces, DamagedPieceTables) {
  struct Case {
    const char *name;
    std::string clx;
    // 1 means that no piece table entry was reached, 3 that one was found but its size or contents
    // cannot be used.
    int code;
  } cases[] = {
      {"no type 2 after type 1", std::string("\x01\x01\x00z\x03", 5), 1},
      {"only type 1", std::string("\x01\x01\x00z", 4), 1},
      {"type 1 longer than the table", std::string("\x01\xFF\x00z", 4), 1},
      {"piece table longer than the CLX", std::string("\x02\xFF\xFF\x00\x00", 5) + U32(0), 3},
      {"piece table size below 4", std::string("\x02\x02\x00\x00\x00", 5) + U32(0), 3},
      {"piece outside the stream",
       std::string("\x02\x10\x00\x00\x00", 5) + U32(0) + U32(0x100000) + U16(0) + U32(kFcMin) + U16(0), 3},
      {"CPs descending",
       std::string("\x02\x10\x00\x00\x00", 5) + U32(5) + U32(2) + U16(0) + U32(kFcMin) + U16(0), 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder b = Simple("x\r");
    // Keeps the builder from supplying a good CLX, so that the bytes put under key 33 are the ones
    // read.
    b.clx = false;
    b.tables[33] = c.clx;
    Doc d(b.Build());
    ASSERT_EQ(d.OpenHeader(), 0);
    ASSERT_EQ(zqwrd_table_stream_activate(&d.doc), 0);
    EXPECT_EQ(zqwrd_read_clx_info(&d.doc), c.code);
    // A failed load must leave neither a count nor a block behind, even when the damage shows only
    // while the pieces are being checked.
    EXPECT_EQ(d.doc.piece_count, 0u);
    EXPECT_EQ(d.doc.clx, nullptr);
  }
}

// Peeking and restoring leave the cursor and the current properties as they were.
TEST(WordCursor, PeekAndRestoreChangeNothing) {
  // The space after \x0c also ends the escape; a 'c' directly behind it would be taken as another
  // hex digit.
  DocBuilder b = Simple("ab  \x0c cd\rnext\r");
  b.char_pages = {CharPage({kFcMin, kFcMin + 6, kFcMin + 15}, {"", "\x36\x08\x01"})};
  b.char_page_ranges = {{kFcMin, kFcMin + 15}};
  Doc d(b.Build());
  ASSERT_EQ(d.OpenAll(), 0);
  // Values unlike the defaults, so that a peek which resets or replaces the current properties is
  // caught by the memcmp below.
  d.doc.chp.font = 77;
  d.doc.chp.flags |= ZQWRD_CHP_CAPS;
  const zqwrd__s_chp chp_before = d.doc.chp;

  struct Case {
    int32_t start;     // characters read before the peek
    // 6 skips spaces and page breaks before the result is taken. -1 has all bits set but skips
    // nothing, as its result ' ' shows.
    int flags;
    int result;
    int character;
  } cases[] = {
      {2, 6, ZQWRD_READ_RUN, 0},           // spaces and the page break skipped; run at 'c'
      {2, -1, ZQWRD_READ_CHAR, ' '},
      {1, 6, ZQWRD_READ_CHAR, 'b'},
      {7, 6, ZQWRD_READ_CHAR, 'd'},
      {8, 6, ZQWRD_READ_PARAGRAPH, 13},
      {8, 0, ZQWRD_READ_PARAGRAPH, 13},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    zqwrd__s_reader cursor;
    ASSERT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 0, 100), 0);
    for (int i = 0; i < c.start;) {
      int r = zqwrd_read(&d.doc, &cursor);
      ASSERT_GE(r, 0);
      // Run steps are not characters. Counting them would stop one character early once the start
      // lies beyond the run edge at 'c'.
      if (r != ZQWRD_READ_RUN) i++;
    }
    const zqwrd__s_reader saved = cursor;
    zqwrd__s_reader work;
    zqwrd__s_chp peeked;
    int r = zqwrd_read_peek_next(&d.doc, nullptr, &cursor, &work, &peeked, c.flags);
    EXPECT_EQ(r, c.result);
    if (c.character) {
      EXPECT_EQ(work.character & 0xFFFFFFFF, c.character);
    }
    if (r == ZQWRD_READ_RUN) {
      EXPECT_TRUE(peeked.flags & ZQWRD_CHP_ITALIC);
    }
    EXPECT_EQ(memcmp(&saved, &cursor, sizeof cursor), 0);
    EXPECT_EQ(memcmp(&chp_before, &d.doc.chp, sizeof chp_before), 0);
    // The stream stands where the cursor left it: the next step is as it
    // would have been without the peek.
    zqwrd__s_reader twin = saved;
    ASSERT_EQ(zqwrd_read_seek_restore(&d.doc, &saved), 0);
    EXPECT_EQ(memcmp(&saved, &cursor, sizeof cursor), 0);
    int next = zqwrd_read(&d.doc, &cursor);
    // The read just above moved the shared stream. Without this second restore the twin would read
    // from the wrong place, although its own fields are right.
    zqwrd_read_seek_restore(&d.doc, &twin);
    EXPECT_EQ(zqwrd_read(&d.doc, &twin), next);
    EXPECT_EQ(twin.character, cursor.character);
  }
}

TEST(WordCursor, PageMapMarks) {
  Doc d(Simple("abc\r").Build());
  ASSERT_EQ(d.OpenAll(), 0);
  // The document is given the address and not a copy, so the array has to outlive the walk.
  const int32_t marks[] = {0, 2};
  d.doc.page_map = marks;
  d.doc.page_map_count = 2;
  std::vector<int> results;
  d.Walk(0, 100, &results);
  // 4 is a page mark and comes before the character at its CP: mark, 'a', 'b', mark, 'c', then 0
  // for the paragraph end and -1 for the end of the text.
  std::vector<int> expected = {4, 2, 2, 4, 2, 0, -1};
  EXPECT_EQ(results, expected);
}

// ---- Helpers and the equation failure record ----

TEST(WordHelpers, LittleEndianAndBits) {
  const uint8_t b[] = {0x01, 0x02, 0x03, 0x84};
  EXPECT_EQ(zqwrd_uvar(b, 0), 0u);
  EXPECT_EQ(zqwrd_uvar(b, -2), 0u);
  EXPECT_EQ(zqwrd_uvar(b, 3), 0x030201u);
  // The bytes after the first two are 0x03 and 0x84, so this result shows that they are not read
  // and count as zero.
  EXPECT_EQ(zqwrd_uvar_zero_padded(b, 4, 2), 0x0201u);
  EXPECT_EQ(zqwrd_ushort(b + 2), 0x8403);
  EXPECT_EQ(zqwrd_short(b + 2), static_cast<int16_t>(0x8403));
  EXPECT_EQ(zqwrd_long(b), static_cast<int32_t>(0x84030201u));
  uint8_t w[4] = {};
  zqwrd_write_ulong(w, 0xA1B2C3D4u);
  EXPECT_EQ(zqwrd_ulong(w), 0xA1B2C3D4u);
  zqwrd_write_ushort(w, 0x1234);
  EXPECT_EQ(zqwrd_ushort(w), 0x1234);
  // width + 1 bits are set.
  EXPECT_EQ(zqwrd_write_bit_value(0x0000, 4, 1, 3), 0x0030);
  // Start 4 and width 1 cover bits 4 and 5, mask 0x0030; only these are cleared.
  EXPECT_EQ(zqwrd_write_bit_value(0xFFFF, 4, 1, 0), 0xFFCF);
  // Width 0 still means one bit, and the surplus bits of the value are cut off so that they cannot
  // spill into neighbours.
  EXPECT_EQ(zqwrd_write_bit_value(0x0000, 0, 0, 0xFF), 0x0001);
}

TEST(WordHelpers, ProcessorExceptions) {
  zqwrd__s_mathtype_failure f = {};
  zqwrd_record_processor_exception(&f, 1, nullptr, 5);
  zqwrd_record_processor_exception(&f, 4, "first.tex", 12);
  zqwrd_record_processor_exception(&f, 8, "second.tex", 30);
  // The codes are bits that add up: 1 | 4 | 8 = 13.
  EXPECT_EQ(zqwrd_get_processor_exception_set(&f), 13u);
  EXPECT_STREQ(f.source, "first.tex");
  EXPECT_EQ(f.line, 12);
  EXPECT_EQ(zqwrd_get_processor_exception_set(nullptr), 0u);
  std::string long_name(400, 'n');
  zqwrd__s_mathtype_failure g = {};
  zqwrd_record_processor_exception(&g, 0, long_name.c_str(), 1);
  // 400 characters are cut to 255, and the terminator is still written.
  EXPECT_EQ(strlen(g.source), 255u);
}

// ---- Files written by an office suite ----

TEST(WordOffice, ReadsTheTextOfLibreOfficeFiles) {
  struct Case {
    const char *doc, *txt;
  } cases[] = {{"core/zqocd/word97.doc", "core/zqocd/word97.txt"},
               {"core/zqocd/word97-long.doc", "core/zqocd/word97-long.txt"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.doc);
    std::string path = zqtest::DataPath(c.doc);
    Doc d(path.c_str(), 0);
    ASSERT_EQ(d.OpenAll(), 0);
    EXPECT_GT(d.doc.n_fib, 192);
    ASSERT_GT(d.doc.ccp_text, 0);
    std::string text = d.Walk(0, d.doc.ccp_text);
    std::string plain;
    // Walk marks run starts with '|', which the plain text lacks. The sample texts therefore must
    // not contain that character themselves.
    for (char ch : text)
      if (ch != '|') plain += ch;
    std::string expected = zqtest::ReadFile(zqtest::DataPath(c.txt));
    EXPECT_EQ(plain, expected);

    // Every paragraph of the text has its properties in the pages.
    zqwrd__s_reader cursor;
    ASSERT_EQ(zqwrd_read_seek_set(&d.doc, &cursor, 0, d.doc.ccp_text), 0);
    // The paragraph lookup goes by the FC of a paragraph's first character, so it has to be
    // remembered before the paragraph is read.
    uint32_t start = zqwrd_cp_to_fc(&d.doc, 0);
    int paragraphs = 0;
    for (int r; (r = zqwrd_read(&d.doc, &cursor)) >= 0;) {
      if (r != ZQWRD_READ_PARAGRAPH) continue;
      zqwrd__s_pap pap;
      zqwrd_pap_initialize(&pap, 1);
      // A value no lookup here should return, so a call that leaves the output unset fails the
      // check below.
      uint16_t istd = 0xFFFF;
      EXPECT_EQ(zqwrd_papx_find(&d.doc, start, &pap, nullptr, nullptr, &istd), 0) << start;
      EXPECT_EQ(istd, 20);
      if (paragraphs == 0) {
        ASSERT_EQ(zqwrd_stsh_activate(&d.doc), 0);
        int size = 0;
        const uint8_t *std = zqwrd_stsh_find_std(&d.doc, istd, &size);
        char name[64];
        ASSERT_GT(zqwrd_stsh_std_name(&d.doc, std, size, name, sizeof name), 0);
        EXPECT_STREQ(name, "Preformatted Text");
        EXPECT_EQ(zqwrd_ushort(std) & 0xFFF, 0xFFE);  // a user style
        EXPECT_EQ(zqwrd_ushort(std + 2) & 0xF, 1);    // of paragraphs
        std = zqwrd_stsh_find_std(&d.doc, 0, &size);
        ASSERT_NE(std, nullptr);
        EXPECT_EQ(zqwrd_ushort(std) & 0xFFF, 0);       // sti 0: Normal
        // cstd is a count, so the last valid index is cstd - 1 and this one finds nothing.
        EXPECT_EQ(zqwrd_stsh_find_std(&d.doc, d.doc.cstd, &size), nullptr);
      }
      EXPECT_EQ(pap.row_end, 0);
      // Just after the paragraph mark the stream stands at the next paragraph's first byte. This
      // holds as long as the text is stored in CP order; across pieces stored out of order the
      // position would have to come from zqwrd_cp_to_fc.
      start = static_cast<uint32_t>(zqwrd_fc_tell(&d.doc));
      paragraphs++;
    }
    // Guards against a loop that ended at once, in which case none of the checks inside would have
    // run.
    EXPECT_GT(paragraphs, 1);
  }
}

}  // namespace
