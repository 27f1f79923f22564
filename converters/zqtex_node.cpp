// Parse-tree nodes, uID texts, the dump file and ByteArray.
#include "converters/zqtex_node.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

// Builds and frees parse-tree nodes, converts their dotted ids, prints trees to one shared dump
// file and implements a growable byte buffer. A node owns its text, attributes and two child
// lists, so disposing it takes the whole subtree along, and two counters tally nodes made and
// freed. ByteArray keeps its bytes behind a small header in one block, with a separate count of
// those in use. Its writers grow the block through ReSize, which refuses while a lock is held, so
// that pointers given out by Lock stay valid. GetNextString and the paragraph calls yield nothing
// without a lock.
uint16_t tnodes_created = 0;
// Both tallies are 16 bits wide and wrap together, so their difference, taken in 16 bits, still
// gives the number of live nodes below 65536.
uint16_t tnodes_disposed = 0;

static FILE *gDumpFile = nullptr;

// ---- Nodes ----

static void *ZeroedOrThrow(size_t n) {
  // A request for 0 bytes becomes 1, because calloc may return null for size 0 and that would be
  // taken for a lack of memory.
  void *p = calloc(1, n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

static char *CopyBytes(const char *bytes, size_t n) {
  // The extra zeroed byte ends the copy, so the source needs no terminator of its own.
  char *copy = static_cast<char *>(ZeroedOrThrow(n + 1));
  if (bytes && n) memcpy(copy, bytes, n);
  return copy;
}

// The zeroed allocation leaves the links, lists and text null, which DisposeTNode relies on for a
// node that was never filled in. An id too long for zuID is cut.
tagTNODE *MakeTNode(uint64_t start, uint64_t end, uint64_t lineNum, const char *uid) {
  tagTNODE *node = static_cast<tagTNODE *>(ZeroedOrThrow(sizeof(tagTNODE)));
  node->start = start;
  node->end = end;
  node->lineNum = lineNum;
  if (uid) {
    strncpy(node->zuID, uid, sizeof node->zuID - 1);
    node->zuID[sizeof node->zuID - 1] = '\0';
  }
  tnodes_created++;
  return node;
}

tagATTRIB *MakeATTRIBNode(const char *name, uint16_t nameLen, const char *value,
                          uint16_t valueLen) {
  tagATTRIB *a = static_cast<tagATTRIB *>(ZeroedOrThrow(sizeof(tagATTRIB)));
  if (name) a->name = CopyBytes(name, nameLen);
  if (value) a->value = CopyBytes(value, valueLen);
  return a;
}

// Leaves node->next alone: siblings survive, and a caller removing a node from a list must relink
// it first. Recursion goes as deep as the tree, while DisposeTList handles siblings in a loop.
void DisposeTNode(tagTNODE *node) {
  if (!node) return;
  free(node->text);
  for (tagATTRIB *a = node->attribs; a;) {
    tagATTRIB *next = a->next;
    free(a->name);
    free(a->value);
    free(a);
    a = next;
  }
  DisposeTList(node->parts);
  DisposeTList(node->contents);
  free(node);
  tnodes_disposed++;
}

void DisposeTList(tagTNODE *first) {
  while (first) {
    tagTNODE *next = first->next;
    DisposeTNode(first);
    first = next;
  }
}

void UidsTozuID(uint16_t uClass, uint16_t uGroup, uint16_t uItem, char *out) {
  assert(out);
  // The longest result, "65535.65535.65535", has 17 characters, so out must have room for 18
  // bytes.
  snprintf(out, 18, "%u.%u.%u", unsigned(uClass), unsigned(uGroup), unsigned(uItem));
}

// Moves the caller's pointer past the digits and keeps the low 16 bits, so "65537" reads as 1.
// Without a digit it returns 0 and does not move.
static uint16_t ReadNumber(const char *&p) {
  unsigned v = 0;
  while (*p >= '0' && *p <= '9') {
    v = (v * 10 + unsigned(*p - '0')) & 0xFFFF;
    p++;
  }
  return static_cast<uint16_t>(v);
}

void GetUids(const char *zuID, uint16_t *uClass, uint16_t *uGroup, uint16_t *uItem) {
  uint16_t c = 0, g = 0, i = 0;
  const char *p = zuID ? zuID : "";
  c = ReadNumber(p);
  int points = 0;
  // A comma or ">" ends the id. "5.329.2,TEXT" gives 5, 329 and 2; a part left out stays 0, so
  // "5..2" gives 5, 0 and 2.
  while (*p && *p != ',' && *p != '>') {
    if (*p == '.') {
      points++;
      p++;
      if (*p >= '0' && *p <= '9') {
        if (points == 1) {
          g = ReadNumber(p);
        } else {
          i = ReadNumber(p);
          break;
        }
      }
      if (points >= 2) break;
      continue;
    }
    p++;
  }
  if (uClass) *uClass = c;
  if (uGroup) *uGroup = g;
  if (uItem) *uItem = i;
}

// Searches this one sibling list, not the children, and compares the whole id. Name "5.329.2" with
// index 3 looks for "5.329.2:3", which a search for the bare name does not find.
tagTNODE *FindObject(tagTNODE *first, const char *name, uint16_t index) {
  char key[72];
  if (index == ZQTEX_NO_INDEX)
    snprintf(key, sizeof key, "%s", name ? name : "");
  else
    snprintf(key, sizeof key, "%s:%u", name ? name : "", unsigned(index));
  for (tagTNODE *n = first; n; n = n->next)
    if (strcmp(n->zuID, key) == 0) return n;
  return nullptr;
}

// The buffer behind text must be 256 bytes, as the length check assumes. A result of 0 means
// either no match or no room, with text unchanged in both cases.
int StrReplace(char *text, const char *pattern, const char *replacement) {
  assert(text && pattern && replacement);
  if (!*pattern) return 0;
  char *hit = strstr(text, pattern);
  if (!hit) return 0;
  size_t len = strlen(text), pl = strlen(pattern), rl = strlen(replacement);
  if (len - pl + rl > 255) return 0;  // the buffer holds 255 bytes and a zero
  // The tail moves first, with its terminating zero, as the replacement could otherwise overwrite
  // it; the ranges overlap, hence memmove.
  memmove(hit + rl, hit + pl, len - size_t(hit - text) - pl + 1);
  memcpy(hit, replacement, rl);
  return 1;
}

void CheckTNODETallies() {}

// ---- The dump file ----

void FUSetDumpFile(FILE *file) { gDumpFile = file; }

// Clearing the pointer makes later dumps do nothing and lets this be called twice.
void FUCloseDumpFile() {
  if (gDumpFile) fclose(gDumpFile);
  gDumpFile = nullptr;
}

FILE *FUGetDumpFile() { return gDumpFile; }

void DumpLine(const char *text) {
  if (!gDumpFile || !text) return;
  fputs(text, gDumpFile);
  fflush(gDumpFile);
}

void DumpNode(const tagTNODE *node, const char *src, uint64_t base, uint64_t limit,
              int indent) {
  if (!node || !gDumpFile) return;
  char spaces[61];
  int n = std::max(0, std::min(indent, 60));
  memset(spaces, ' ', size_t(n));
  spaces[n] = '\0';
  char sample[80] = "";
  if (src) {
    // A node that spans no source shows its own text instead of a sample of the input.
    if (node->start == node->end) {
      if (node->text) snprintf(sample, sizeof sample, "%s", node->text);
    } else if (node->start >= base && node->start < limit && node->end > node->start) {
      // src holds the input from offset base on, and limit is the offset where it ends. For a node
      // from 1010 to 1200 with limit 1100, the lengths 190, 79 and 90 give a sample of 79
      // characters.
      uint64_t len = std::min<uint64_t>({node->end - node->start, 79, limit - node->start});
      memcpy(sample, src + (node->start - base), size_t(len));
      sample[len] = '\0';
    }
  }
  char line[256];
  snprintf(line, sizeof line, "%8lu, %8lu to %8lu%s  <%s>%s\n",
           static_cast<unsigned long>(node->lineNum), static_cast<unsigned long>(node->start),
           static_cast<unsigned long>(node->end), spaces, node->zuID, sample);
  DumpLine(line);
}

void DumpList(const tagTNODE *first, const char *src, uint64_t base, uint64_t limit,
              int indent) {
  for (const tagTNODE *n = first; n; n = n->next) {
    DumpNode(n, src, base, limit, indent);
    DumpList(n->parts, src, base, limit, indent + 2);
    DumpList(n->contents, src, base, limit, indent + 2);
  }
}

// ---- ByteArray ----

struct ByteArray::Block {
  // Header and bytes share one allocation, so a single free releases both, and Data is simply the
  // address after the header.
  uint64_t size;    // bytes after this header
  uint16_t locks;   // holders of a pointer into the bytes
  char *Data() { return reinterpret_cast<char *>(this + 1); }
};

namespace {
struct BlockAlloc {
  template <class B>
  static B *Make(uint64_t n) {
    B *b = static_cast<B *>(ZeroedOrThrow(sizeof(B) + size_t(n)));
    b->size = n;
    return b;
  }
};
}  // namespace

ByteArray::ByteArray() : block_(nullptr), count_(0) {}

ByteArray::ByteArray(uint64_t size) : block_(BlockAlloc::Make<Block>(size)), count_(0) {}

// With to at 0 the copy runs to the count: from 10 with a count of 50 copies 40 bytes into a block
// of 73. With both at 0 the whole block is copied, including bytes beyond the count. An empty
// range leaves the new array without a block.
ByteArray::ByteArray(ByteArray &other, uint64_t from, uint64_t to)
    : block_(nullptr), count_(0) {
  if (!other.block_) return;
  other.Lock();
  const uint64_t osize = other.block_->size;
  if (to != 0 || (from != 0 && other.count_ != 0)) {
    uint64_t stop = to != 0 ? to : other.count_;
    stop = std::min(stop, osize);
    uint64_t len = stop > from ? stop - from : 0;
    if (len) {
      block_ = BlockAlloc::Make<Block>(len + 33);
      memcpy(block_->Data(), other.block_->Data() + from, size_t(len));
      count_ = len;
    }
  } else if (osize) {
    block_ = BlockAlloc::Make<Block>(osize);
    memcpy(block_->Data(), other.block_->Data(), size_t(osize));
    count_ = other.count_;
  }
  other.Unlock();
}

ByteArray::~ByteArray() { free(block_); }

uint64_t ByteArray::Size() const { return block_ ? block_->size : 0; }

char *ByteArray::Lock() {
  if (!block_) return nullptr;
  block_->locks++;
  return block_->Data();
}

// A surplus call is ignored, so the lock count cannot wrap below zero.
void ByteArray::Unlock() {
  if (block_ && block_->locks) block_->locks--;
}

uint16_t ByteArray::LockCount() const { return block_ ? block_->locks : 0; }

// Takes no lock, so the pointer holds only until the array is next resized or assigned.
const char *ByteArray::Bytes() const { return block_ ? block_->Data() : nullptr; }

// Returns 0 only when a lock forbids the move. The new block is made before the old one is freed,
// so the array is intact if memory runs out. Shrinking cuts the count; growing leaves it.
int ByteArray::ReSize(uint64_t n) {
  if (!block_) {
    block_ = BlockAlloc::Make<Block>(n);
    return 1;
  }
  if (block_->locks) return 0;
  // A fresh zeroed block rather than realloc: the grown tail must read as
  // zeros, so that the bytes after count always end a string.
  Block *b = BlockAlloc::Make<Block>(n);
  memcpy(b->Data(), block_->Data(), size_t(std::min(n, block_->size)));
  free(block_);
  block_ = b;
  if (count_ > n) count_ = n;
  return 1;
}

ByteArray &ByteArray::operator=(const ByteArray &other) {
  if (&other == this || LockCount()) return *this;
  free(block_);
  // Cleared at once so that a throw while making the new block cannot lead the destructor to free
  // the old one twice.
  block_ = nullptr;
  count_ = other.count_;
  if (other.block_) {
    block_ = BlockAlloc::Make<Block>(other.block_->size);
    memcpy(block_->Data(), other.block_->Data(), size_t(other.block_->size));
  }
  return *this;
}

ByteArray &ByteArray::operator=(const RURString &text) {
  uint64_t len = text.text ? text.length : 0;
  // Growth leaves spare room so that short additions do not each reallocate: 5 bytes need a size
  // above 6, otherwise the block becomes 38. A lock blocks only the resize, so text that fits is
  // still written in place.
  if (len + 1 >= Size() && !ReSize(len + 33)) return *this;
  if (len) memmove(block_->Data(), text.text, size_t(len));
  block_->Data()[len] = '\0';
  count_ = len;
  return *this;
}

ByteArray &ByteArray::operator=(const char *text) {
  return *this = RURString(text, text ? strlen(text) : 0);
}

ByteArray &ByteArray::operator=(char byte) {
  if (Size() < 2 && !ReSize(34)) return *this;
  block_->Data()[0] = byte;
  block_->Data()[1] = '\0';
  count_ = 1;
  return *this;
}

ByteArray &ByteArray::operator+=(const RURString &text) {
  // Unlike the assignment above, this refuses under a lock even when the text would fit.
  if (!text.text || text.length == 0 || LockCount()) return *this;
  uint64_t n = count_ + text.length;
  if (n + 1 >= Size() && !ReSize(n + 33)) return *this;
  memcpy(block_->Data() + count_, text.text, size_t(text.length));
  block_->Data()[n] = '\0';
  count_ = n;
  return *this;
}

ByteArray &ByteArray::operator+=(const char *text) {
  return *this += RURString(text, text ? strlen(text) : 0);
}

ByteArray &ByteArray::operator+=(char byte) {
  if (count_ + 2 >= Size() && !ReSize(count_ + 35)) return *this;
  block_->Data()[count_] = byte;
  block_->Data()[count_ + 1] = '\0';
  count_++;
  return *this;
}

ByteArray &ByteArray::operator+=(const ByteArray &other) {
  if (!other.block_ || other.count_ == 0) return *this;
  const uint64_t add = std::min(other.count_, other.block_->size);
  if (&other == this) {
    // Appending the array to itself needs a separate copy, since ReSize frees the block the bytes
    // come from.
    char *copy = CopyBytes(other.block_->Data(), size_t(add));
    uint64_t sum = count_ + add;
    if (sum < Size() || ReSize(sum + 32)) {
      memcpy(block_->Data() + count_, copy, size_t(add));
      count_ = sum;
    }
    free(copy);
    return *this;
  }
  uint64_t sum = count_ + add;
  if (sum >= Size() && !ReSize(sum + 32)) return *this;
  memcpy(block_->Data() + count_, other.block_->Data(), size_t(add));
  count_ = sum;
  return *this;
}

// from and limit are positions in the block, and limit is held to its size, not to the count. With
// size 100, from 90, limit 200 and n 50, 10 bytes are copied. No zero is added, and the result is
// 1 even if nothing was copied.
int ByteArray::CopyToBuffer(char *destination, uint64_t n, uint64_t from, uint64_t limit) {
  limit = std::min(limit, Size());
  if (destination && from < limit) {
    uint64_t k = std::min(n, limit - from);
    memcpy(destination, block_->Data() + from, size_t(k));
  }
  return 1;
}

void ByteArray::AddString(const RURString &text) {
  uint64_t len = text.text ? text.length : 0;
  if (count_ + len + 2 >= Size() && !ReSize(count_ + len + 1 + 33)) return;
  if (len) memcpy(block_->Data() + count_, text.text, size_t(len));
  block_->Data()[count_ + len] = '\0';
  // The terminating zero is counted here, unlike in AddBytes and +=, so strings lie one after
  // another: "ab" then "cde" gives a count of 3, then 7.
  count_ += len + 1;
}

void ByteArray::AddString(const char *text) {
  if (!text) return;
  AddString(RURString(text, strlen(text)));
}

// The zero written after the bytes is not counted, so the next addition overwrites it and the
// pieces run together.
void ByteArray::AddBytes(const char *bytes, uint64_t n) {
  if (!bytes || n == 0) return;
  uint64_t m = count_ + n;
  if (m + 1 >= Size() && !ReSize(m + 33)) return;
  memmove(block_->Data() + count_, bytes, size_t(n));
  block_->Data()[m] = '\0';
  count_ = m;
}

int ByteArray::FindString(const char *text) {
  if (!block_ || !text) return 0;
  const size_t tl = strlen(text);
  const uint64_t stop = std::min(count_, block_->size);
  const char *d = block_->Data();
  uint64_t pos = 0;
  while (pos < stop && d[pos]) {
    const void *z = memchr(d + pos, '\0', size_t(stop - pos));
    uint64_t len = z ? uint64_t(static_cast<const char *>(z) - (d + pos)) : stop - pos;
    // Compares only the length of text, so "sec" is found in a stored "section". The walk ends at
    // the first empty string.
    if (len >= tl && memcmp(d + pos, text, tl) == 0) return 1;
    pos += len + 1;
  }
  return 0;
}

// Start with position 0 and repeat until null; each call moves position past the string's zero, or
// to the count when there is none. The lock is required because the result points into the block.
char *ByteArray::GetNextString(uint64_t &position) {
  if (!LockCount() || position >= count_ || position >= block_->size) return nullptr;
  char *d = block_->Data();
  uint64_t stop = std::min(count_, block_->size);
  char *s = d + position;
  const void *z = memchr(s, '\0', size_t(stop - position));
  position = z ? uint64_t(static_cast<const char *>(z) - d) + 1 : count_;
  return s;
}

static const char kParaSep[3] = {'\n', '\t', '\n'};

static uint64_t FindSeparator(const char *d, uint64_t from, uint64_t stop) {
  for (uint64_t i = from; i + 3 <= stop; i++)
    if (memcmp(d + i, kParaSep, 3) == 0) return i;
  return UINT64_MAX;
}

// Gives the position after the first separator, so text before it is skipped: "ab\n\t\ncd" gives
// 5. Without a separator the result is past the count, where GetNextParagraph finds nothing.
uint64_t ByteArray::GetFirstParagraphPos() {
  if (!LockCount()) return 0;
  uint64_t sep = FindSeparator(block_->Data(), 0, std::min(count_, block_->size));
  return sep == UINT64_MAX ? count_ + 1 : sep + 3;
}

int ByteArray::GetNextParagraph(uint64_t &position, ByteArray &out, int includeSeparator) {
  out.SetByteCount(0);
  if (!LockCount() || position >= count_) return 0;
  const uint64_t stop = std::min(count_, block_->size);
  if (position >= stop) return 0;
  const char *d = block_->Data();
  uint64_t sep = FindSeparator(d, position, stop);
  uint64_t end = sep == UINT64_MAX ? stop : sep;
  uint64_t from = position;
  position = sep == UINT64_MAX ? count_ : sep + 3;
  // An empty paragraph also returns 0, but position has already moved beyond its separator, which
  // tells it apart from the end of the text.
  if (end == from) return 0;
  // The first paragraph has no separator before it to include.
  if (includeSeparator && from >= 3) from -= 3;
  out.AddBytes(d + from, end - from);
  return 1;
}
