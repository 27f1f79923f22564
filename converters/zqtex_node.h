// Parse-tree nodes of TeX mathematics, their uID names, the debug dump, and
// ByteArray, the growable lockable byte buffer the parser gathers text in.
//
// A node's uID text names its kind as class.group.item ("6.1.0"), possibly
// followed by ":" and a list index; the grammar file assigns them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One attribute of a node; both texts owned, either may be null.
struct tagATTRIB {
  tagATTRIB *next;
  tagATTRIB *prev;
  char *name;
  char *value;
};

// One node of a parse tree. Made zeroed by MakeTNode, freed only by
// DisposeTNode. Owns text, attribs and, recursively, parts and contents.
struct tagTNODE {
  tagTNODE *next;       // next sibling, or null
  tagTNODE *prev;       // previous sibling; null for the first of a list
  uint64_t start;       // absolute source offset of the first byte
  uint64_t end;         // absolute source offset just after the last byte
  uint64_t lineNum;     // source line of the start; 0 when the line map has none
  char zuID[24];        // uID text, possibly ":" and a list index
  char atom[32];        // the token's text, at most 31 characters
  tagTNODE *parts;      // elements made by the node's template, or list items
  tagTNODE *contents;   // nodes of a parameter, bucket or run of this node
  tagTNODE *parent;     // only on the first node of a parts or contents list
  char *text;           // own text (word, plain token, variable), or null
  uint16_t textLen;     // length of text
  int16_t textKind;     // 0, 'n' (named variable) or 'a' (atom variable: a uID)
  tagATTRIB *attribs;   // first attribute, or null
};

// uID texts that the parser itself gives meaning to.
#define ZQTEX_UID_OPEN_BRACE "6.1.0"
#define ZQTEX_UID_CLOSE_BRACE "6.1.1"
#define ZQTEX_UID_OPEN_BRACKET "3.17.94"
#define ZQTEX_UID_SPACE "9.1.1"
#define ZQTEX_UID_EMPTY_GROUP "9.1.10"
#define ZQTEX_UID_PAR "9.2.0"
#define ZQTEX_UID_WORD "888.0.0"
#define ZQTEX_UID_UNDEFINED "999.0.0"

// Made and disposed so far (wrapping); compared by CheckTNODETallies.
extern uint16_t tnodes_created;
extern uint16_t tnodes_disposed;

// A new zeroed node; uid is copied (at most 23 characters, null as empty).
tagTNODE *MakeTNode(uint64_t start, uint64_t end, uint64_t lineNum, const char *uid);
// A new unlinked attribute with owned, zero-terminated copies of the bytes.
tagATTRIB *MakeATTRIBNode(const char *name, uint16_t nameLen, const char *value,
                          uint16_t valueLen);
// Frees the node with its text, attributes, parts and contents; leaves its
// siblings alone. Null is allowed.
void DisposeTNode(tagTNODE *node);
// Disposes every node of the chain from first on.
void DisposeTList(tagTNODE *first);
// Writes "class.group.item" into out, which holds at least 18 bytes.
void UidsTozuID(uint16_t uClass, uint16_t uGroup, uint16_t uItem, char *out);
// Reads the three numbers of a uID text; what is missing reads as 0.
void GetUids(const char *zuID, uint16_t *uClass, uint16_t *uGroup, uint16_t *uItem);
// The first node of the chain whose zuID is name ":" index, or name alone
// for the index 30000; null when none.
tagTNODE *FindObject(tagTNODE *first, const char *name, uint16_t index);
enum { ZQTEX_NO_INDEX = 30000 };
// Replaces the first occurrence of pattern in text[256]; 1 when replaced, 0
// when absent or when the result would pass 255 bytes (text unchanged).
int StrReplace(char *text, const char *pattern, const char *replacement);
// A hook for comparing the tallies; does nothing.
void CheckTNODETallies();

// The dump file of the parser (not owned until FUCloseDumpFile).
void FUSetDumpFile(FILE *file);
void FUCloseDumpFile();
FILE *FUGetDumpFile();
// Writes text to the dump file and flushes; nothing without one.
void DumpLine(const char *text);
// One line for the node. src is the source buffer (or null) holding the
// absolute offsets base .. limit; bytes outside it are never read.
void DumpNode(const tagTNODE *node, const char *src, uint64_t base, uint64_t limit,
              int indent);
// DumpNode for each node of the chain, its parts and contents indented by 2.
void DumpList(const tagTNODE *first, const char *src, uint64_t base, uint64_t limit,
              int indent);

// A text and its length; the text is not owned.
struct RURString {
  const char *text;
  size_t length;
  RURString() : text(nullptr), length(0) {}
  RURString(const char *t, size_t n) : text(t), length(n) {}
};

// A growable byte buffer. The block is locked while a caller holds a pointer
// into it: a locked block never moves, so operations that would have to
// grow it change nothing.
class ByteArray {
 public:
  ByteArray();
  explicit ByteArray(uint64_t size);
  // A slice of other: from..to when to is not 0; else from..other's count
  // when from is not 0; else the whole of other.
  ByteArray(ByteArray &other, uint64_t from, uint64_t to);
  ~ByteArray();
  ByteArray(const ByteArray &) = delete;

  uint64_t Size() const;
  char *Lock();          // null without a block
  void Unlock();         // never below 0
  uint16_t LockCount() const;
  // 1 when the block has n bytes afterwards, 0 when refused (locked).
  int ReSize(uint64_t n);

  ByteArray &operator=(const ByteArray &other);
  ByteArray &operator=(const char *text);
  ByteArray &operator=(char byte);
  ByteArray &operator=(const RURString &text);
  ByteArray &operator+=(const char *text);
  ByteArray &operator+=(char byte);
  ByteArray &operator+=(const ByteArray &other);
  ByteArray &operator+=(const RURString &text);

  void SetByteCount(uint64_t n) { count_ = n; }
  uint64_t GetByteCount() const { return count_; }
  // Copies min(n, limit - from) bytes at from (never past the block); 1.
  int CopyToBuffer(char *destination, uint64_t n, uint64_t from, uint64_t limit);

  // The string-list form: every string's zero is counted.
  void AddString(const char *text);
  void AddString(const RURString &text);
  void AddBytes(const char *bytes, uint64_t n);
  int FindString(const char *text);
  uint64_t GetFirstStringPos() { return 0; }
  char *GetNextString(uint64_t &position);
  // Paragraphs separated by LF TAB LF; only while locked.
  uint64_t GetFirstParagraphPos();
  int GetNextParagraph(uint64_t &position, ByteArray &out, int includeSeparator);

  // The bytes in use (read-only view), null without a block.
  const char *Bytes() const;

 private:
  struct Block;
  int Append(const char *bytes, uint64_t n, uint64_t neededSize, uint64_t newSize,
             bool zero, bool countZero);
  Block *block_;
  uint64_t count_;
};
