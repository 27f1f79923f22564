// Parse-tree nodes, uID texts, the node dump and ByteArray.
#include "converters/zqtex_node.h"

#include "tests/converters/zqtex_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A uID text and the three numbers GetUids must read from it.
struct UidCase {
  const char *text;
  uint16_t c, g, i;
};

TEST(TexNodeTest, GetUidsReadsThreeNumbers) {
  // Reading stops at a colon or ">", and a number that is absent counts as 0. "7..4" has an empty
  // middle number and gives 7, 0, 4, while "abc" has no digits and gives three zeros.
  const UidCase cases[] = {
      {"9.1.10", 9, 1, 10}, {"6.1", 6, 1, 0},       {"999.0.0:12", 999, 0, 0},
      {"abc", 0, 0, 0},     {"5.202.0:3", 5, 202, 0}, {"5.202", 5, 202, 0},
      {"3.1.2>x", 3, 1, 2}, {"7..4", 7, 0, 4},       {"", 0, 0, 0},
  };
  for (const UidCase &c : cases) {
    // Starting from 1 makes an output that GetUids left unwritten show up where 0 is expected.
    uint16_t a = 1, b = 1, d = 1;
    GetUids(c.text, &a, &b, &d);
    EXPECT_EQ(c.c, a) << c.text;
    EXPECT_EQ(c.g, b) << c.text;
    EXPECT_EQ(c.i, d) << c.text;
  }
  char out[24];
  UidsTozuID(1, 3, 0, out);
  EXPECT_STREQ("1.3.0", out);
  // The longest text three 16-bit numbers can give: 15 digits and 2 dots, 17 characters, with the
  // zero 18 of the 24 bytes.
  UidsTozuID(65535, 65535, 65535, out);
  EXPECT_STREQ("65535.65535.65535", out);
}

TEST(TexNodeTest, FindObjectByNameAndIndex) {
  tagTNODE *a = MakeTNode(0, 1, 1, "5.99.1");
  tagTNODE *b = MakeTNode(1, 2, 1, "5.99.1:2");
  tagTNODE *c = MakeTNode(2, 3, 1, "5.99.10:2");
  a->next = b;
  b->prev = a;
  b->next = c;
  c->prev = b;
  // Both the numbers and the index after the colon must match in full. "5.99.1" with index 2 skips
  // a, which has no index, and must not stop at "5.99.10:2", which merely starts with the same
  // characters.
  EXPECT_EQ(b, FindObject(a, "5.99.1", 2));
  EXPECT_EQ(a, FindObject(a, "5.99.1", ZQTEX_NO_INDEX));
  EXPECT_EQ(c, FindObject(a, "5.99.10", 2));
  EXPECT_EQ(nullptr, FindObject(a, "5.99.1", 3));
  EXPECT_EQ(nullptr, FindObject(nullptr, "5.99.1", 2));
  // A uID longer than a node holds is cut, never written past the field.
  tagTNODE *longer = MakeTNode(0, 0, 0, "123456789.123456789.123456789");
  // The text has 29 characters; 23 are kept and the last byte of the field is left for the zero.
  EXPECT_EQ(23u, strlen(longer->zuID));
  DisposeTNode(longer);
  DisposeTList(a);
}

TEST(TexNodeTest, DisposingANodeFreesItsTreesAndLeavesItsSiblings) {
  // The counters are 16 bits wide and shared by all tests in the process, so the test compares
  // differences, cast back to uint16_t to stay right when a counter wraps.
  uint16_t made = tnodes_created, gone = tnodes_disposed;
  tagTNODE *first = MakeTNode(0, 1, 0, "1.0.0");
  tagTNODE *second = MakeTNode(1, 2, 0, "2.0.0");
  first->next = second;
  second->prev = first;
  tagTNODE *part = MakeTNode(0, 0, 0, "3.0.0");
  part->contents = MakeTNode(0, 0, 0, "4.0.0");
  // The text is freed together with its node, so it has to be a heap copy and not a literal.
  part->contents->text = strdup("word");
  first->parts = part;
  part->parent = first;
  first->contents = MakeTNode(0, 0, 0, "5.0.0");
  // The lengths decide how much is copied: 3 characters of "value" give "val".
  first->attribs = MakeATTRIBNode("name", 4, "value", 3);
  EXPECT_STREQ("val", first->attribs->value);
  EXPECT_EQ(uint16_t(made + 5), tnodes_created);

  DisposeTNode(first);   // ASan reports a leak or a use after free here
  // Four nodes go: first, its part, the contents of that part, and the contents of first. The walk
  // goes down but not along next, so second is still there to be read.
  EXPECT_EQ(uint16_t(gone + 4), tnodes_disposed);
  EXPECT_STREQ("2.0.0", second->zuID);
  // Unlike DisposeTNode, this follows the siblings. It accepts null as an empty list.
  DisposeTList(second);
  EXPECT_EQ(uint16_t(gone + 5), tnodes_disposed);
  DisposeTList(nullptr);
}

TEST(TexNodeTest, StrReplaceStaysWithin255Bytes) {
  char text[256] = "a %X b %X";
  // One call replaces the first match and leaves later ones alone, so replacing them all takes
  // repeated calls.
  EXPECT_EQ(1, StrReplace(text, "%X", "12"));
  EXPECT_STREQ("a 12 b %X", text);
  EXPECT_EQ(0, StrReplace(text, "%Y", "1"));
  std::string fill(250, 'x');
  // 250 letters and the two-character pattern make 252. Nine characters in its place would give
  // 259, so the text is left as it was and the result is 0; five give 255, which with the zero
  // fills the 256 bytes.
  snprintf(text, sizeof text, "%s%%X", fill.c_str());
  EXPECT_EQ(0, StrReplace(text, "%X", "123456789"));   // 259 bytes would not fit
  EXPECT_EQ(fill + "%X", text);
  EXPECT_EQ(1, StrReplace(text, "%X", "12345"));        // exactly 255
  EXPECT_EQ(255u, strlen(text));
}

TEST(TexNodeTest, DumpNodeWritesOneLinePerNode) {
  zqtex_test::CapturedDump dump;
  const char *src = "abc\\frac{1}{2} tail";
  tagTNODE *node = MakeTNode(103, 114, 4, "5.1.0");
  tagTNODE *word = MakeTNode(5, 5, 4, "888.0.0");
  word->text = strdup("word");
  node->parts = word;
  tagTNODE *outside = MakeTNode(500, 510, 4, "0.0.0");
  node->next = outside;
  // src stands for the part of the source that starts at offset 100. The node from 103 to 114
  // therefore shows the 11 characters from src[3], "\frac{1}{2}".
  DumpList(node, src, 100, 100 + strlen(src), 0);
  // A node with its own text prints that text, and parts are indented below their owner. The range
  // 500 to 510 lies outside the source given, so that line ends after the uID.
  EXPECT_EQ("       4,      103 to      114  <5.1.0>\\frac{1}{2}\n"
            "       4,        5 to        5    <888.0.0>word\n"
            "       4,      500 to      510  <0.0.0>\n",
            dump.text());
  DisposeTList(node);
}

TEST(TexByteArrayTest, AppendsKeepAZeroAfterTheBytes) {
  ByteArray a(4096);
  EXPECT_EQ(0u, a.GetByteCount());
  // Size is the room in the block, GetByteCount the bytes in use. The zero after the bytes takes
  // room but is not counted.
  EXPECT_EQ(4096u, a.Size());
  a += "abc";
  EXPECT_EQ(3u, a.GetByteCount());
  EXPECT_EQ('\0', a.Bytes()[3]);
  a += 'd';
  EXPECT_EQ(4u, a.GetByteCount());
  EXPECT_STREQ("abcd", a.Bytes());
  a += "";
  a += static_cast<const char *>(nullptr);
  EXPECT_EQ(4u, a.GetByteCount());

  ByteArray b;
  EXPECT_EQ(0u, b.Size());
  // An array that was given nothing has no block, so Lock has no address to return.
  EXPECT_EQ(nullptr, b.Lock());
  b = "xy";
  EXPECT_EQ(2u, b.GetByteCount());
  EXPECT_EQ(35u, b.Size());   // length + 33
  b += a;
  EXPECT_EQ(6u, b.GetByteCount());
  EXPECT_EQ(0, memcmp(b.Bytes(), "xyabcd", 6));
  // Growing may move the block the bytes are being read from, hence the copy. The six bytes come
  // out twice, in order.
  b += b;   // appending itself reads a copy
  EXPECT_EQ(0, memcmp(b.Bytes(), "xyabcdxyabcd", 12));
  b = 'q';
  EXPECT_EQ(1u, b.GetByteCount());
  EXPECT_STREQ("q", b.Bytes());
  // The length held in the RURString decides, not the zero of the literal: 4 of the 5 letters are
  // taken.
  b = RURString("hello", 4);
  EXPECT_STREQ("hell", b.Bytes());
}

TEST(TexByteArrayTest, GrowsBeyondTheNeed) {
  ByteArray a(4);
  a += "abcdefgh";   // 8 + 1 reaches 4: resized to 8 + 33
  EXPECT_EQ(41u, a.Size());
  ByteArray c;
  c += 'x';          // 0 + 2 reaches 0: 0 + 35
  EXPECT_EQ(35u, c.Size());
  // Appends one character at a time through many enlargements. Both the count and the closing zero
  // must survive each move of the block.
  for (int i = 0; i < 5000; i++) c += 'y';
  EXPECT_EQ(5001u, c.GetByteCount());
  EXPECT_EQ('\0', c.Bytes()[5001]);
}

TEST(TexByteArrayTest, ALockedArrayNeverMoves) {
  ByteArray a(8);
  a += "ab";
  // The caller now holds a raw address, and anything that could move the block must be refused
  // until the lock is released.
  char *p = a.Lock();
  EXPECT_EQ(1, a.LockCount());
  // Appending a string is refused even though 2 + 2 bytes would fit in 8. A single character, as
  // below, is written as long as it needs no growth.
  a += "cd";                        // refused while locked
  EXPECT_EQ(2u, a.GetByteCount());
  EXPECT_STREQ("ab", p);
  EXPECT_EQ(0, a.ReSize(100));
  EXPECT_EQ(8u, a.Size());
  a += 'c';                         // fits: written in place
  EXPECT_STREQ("abc", p);
  for (int i = 0; i < 20; i++) a += 'z';   // would have to grow: unchanged
  EXPECT_EQ(8u, a.Size());
  // Locks are counted, so this second one must be matched by its own Unlock. The third Unlock
  // finds the count at 0 and leaves it there.
  EXPECT_EQ(p, a.Lock());
  a.Unlock();
  a.Unlock();
  a.Unlock();                        // never below 0
  EXPECT_EQ(0, a.LockCount());
  // With the lock count back at 0 the block may be resized, and the bytes already in it are kept.
  EXPECT_EQ(1, a.ReSize(100));
  EXPECT_EQ(100u, a.Size());
  EXPECT_EQ(0, memcmp(a.Bytes(), "abc", 3));
}

TEST(TexByteArrayTest, StringListForm) {
  ByteArray a;
  a.AddString("alpha");
  a.AddString(RURString("beta", 4));
  // Each string is stored with its own zero, and these zeros count as bytes: 5 + 1 + 4 + 1 = 11.
  EXPECT_EQ(5u + 4u + 2u, a.GetByteCount());
  // The start of a stored string is enough for a match, so "alp" finds "alpha". The reverse does
  // not hold: "betamax" is longer than "beta" and is not found.
  EXPECT_EQ(1, a.FindString("alp"));
  EXPECT_EQ(1, a.FindString("beta"));
  EXPECT_EQ(0, a.FindString("betamax"));
  EXPECT_EQ(0, a.FindString("gamma"));

  uint64_t pos = a.GetFirstStringPos();
  EXPECT_EQ(nullptr, a.GetNextString(pos));   // only while locked
  // The strings are returned as pointers into the block, so it has to stay locked while they are
  // in use. Each call moves pos to the next string, and null marks the end.
  a.Lock();
  EXPECT_STREQ("alpha", a.GetNextString(pos));
  EXPECT_STREQ("beta", a.GetNextString(pos));
  EXPECT_EQ(nullptr, a.GetNextString(pos));
  a.Unlock();

  ByteArray b;
  b.AddString(RURString("", 0));   // an empty string is a lone zero
  EXPECT_EQ(1u, b.GetByteCount());
  b.AddString(static_cast<const char *>(nullptr));
  EXPECT_EQ(1u, b.GetByteCount());
}

TEST(TexByteArrayTest, SlicesAndCopies) {
  ByteArray a;
  a += "0123456789";
  // The range takes the start and leaves out the end: bytes 2, 3 and 4.
  ByteArray slice(a, 2, 5);
  EXPECT_EQ(3u, slice.GetByteCount());
  EXPECT_EQ(0, memcmp(slice.Bytes(), "234", 3));
  // An end of 0 means up to the last byte, so 7 and 0 give "789". With a start of 0 too, the block
  // size is copied as well.
  ByteArray tail(a, 7, 0);
  EXPECT_EQ(3u, tail.GetByteCount());
  EXPECT_EQ(0, memcmp(tail.Bytes(), "789", 3));
  ByteArray whole(a, 0, 0);
  EXPECT_EQ(10u, whole.GetByteCount());
  EXPECT_EQ(a.Size(), whole.Size());
  // A start beyond the end gives an empty array, not an error.
  ByteArray none(a, 6, 4);
  EXPECT_EQ(0u, none.GetByteCount());
  EXPECT_EQ(0, a.LockCount());

  char buf[8] = "-------";
  EXPECT_EQ(1, a.CopyToBuffer(buf, 3, 4, 10));
  EXPECT_EQ(0, memcmp(buf, "456", 3));
  memcpy(buf, "-------", 8);
  // The room asked for and the bytes left before the limit both bound the copy: min(5, 2) = 2. No
  // zero is added, which is why the dashes after "89" are still there.
  EXPECT_EQ(1, a.CopyToBuffer(buf, 5, 8, 10));   // min(5, 10 - 8)
  EXPECT_STREQ("89-----", buf);
  memcpy(buf, "-------", 8);
  EXPECT_EQ(1, a.CopyToBuffer(buf, 5, 12, 10));  // from beyond limit: nothing
  EXPECT_EQ(1, a.CopyToBuffer(buf, 5, 2, 9999)); // limit beyond the block is cut to it
  EXPECT_EQ(0, memcmp(buf, "23456", 5));

  ByteArray copy;
  copy = a;
  EXPECT_EQ(a.GetByteCount(), copy.GetByteCount());
  EXPECT_EQ(a.Size(), copy.Size());
  // Assignment copies the bytes into a block of its own, so changing one array can't affect the
  // other.
  EXPECT_NE(a.Bytes(), copy.Bytes());

  ByteArray bytes;
  bytes.AddBytes("xyz", 2);
  EXPECT_EQ(2u, bytes.GetByteCount());
  EXPECT_EQ('\0', bytes.Bytes()[2]);
  bytes.AddBytes(nullptr, 4);
  bytes.AddBytes("q", 0);
  EXPECT_EQ(2u, bytes.GetByteCount());
}

TEST(TexByteArrayTest, ParagraphsSeparatedByLineFeedTabLineFeed) {
  ByteArray a;
  a += "one\n\ttwo";
  a += "\n\t\nthree\n\t\n\n\t\nfour";
  ByteArray out;
  uint64_t pos = 0;
  EXPECT_EQ(0u, a.GetFirstParagraphPos());   // not locked
  EXPECT_EQ(0, a.GetNextParagraph(pos, out, 0));
  a.Lock();
  // "one\n\ttwo" has 8 bytes and the separator 3, so the next paragraph starts at 11. The line
  // feed and tab inside the first paragraph lack a second line feed and do not split it.
  EXPECT_EQ(11u, a.GetFirstParagraphPos());
  struct Want {
    int result;
    const char *text;
  };
  // Two separators in a row enclose an empty paragraph, which gives 0 although "four" still
  // follows. A result of 0 alone therefore doesn't mean that the end is reached.
  const Want wants[] = {{1, "one\n\ttwo"}, {1, "three"}, {0, ""}, {1, "four"}, {0, ""}};
  for (const Want &w : wants) {
    EXPECT_EQ(w.result, a.GetNextParagraph(pos, out, 0));
    EXPECT_EQ(std::string(w.text), std::string(out.Bytes() ? out.Bytes() : "", out.GetByteCount()));
  }
  pos = 11;
  // With the last argument 1 the separator before the paragraph is returned with it; pos still
  // names the first byte of the paragraph itself, 11 here.
  EXPECT_EQ(1, a.GetNextParagraph(pos, out, 1));
  EXPECT_EQ("\n\t\nthree", std::string(out.Bytes(), out.GetByteCount()));
  pos = 0;
  EXPECT_EQ(1, a.GetNextParagraph(pos, out, 1));   // nothing precedes the first
  EXPECT_EQ("one\n\ttwo", std::string(out.Bytes(), out.GetByteCount()));
  a.Unlock();

  ByteArray single;
  single += "abc";
  single.Lock();
  EXPECT_EQ(4u, single.GetFirstParagraphPos());   // none: count + 1
  single.Unlock();
}

}  // namespace
