// Code pairs and code classes. Some codes open and close a stretch of text
// (a style, a font attribute, a keep-together block, a table); editing asks
// here whether the code at an offset is one of them and where its partner
// is, so that deleting and copying never leave half a pair behind. Also the
// break class of a code name, which tells which codes end a line when coded
// text is reduced to plain lines, and the two readers of a code's text.
#pragma once

#include <cstddef>
#include <cstdint>

class zorWindSpecs;

// The delimiters of a code in coded text: 28, the code's text, 31.
enum { ZOR_CODE_START = 28, ZOR_CODE_END = 31 };

// Bytes of a code's text kept in a status (99 and the terminator): longer
// codes still match and are measured whole, only their text is cut.
enum { ZOR_CODE_TEXT_SIZE = 100 };

// What one code is, filled by zorGetCodeMatchStatus (caller-owned).
struct zorCodeMatchStatus {
  char m_Code[ZOR_CODE_TEXT_SIZE];  // the code's text, without 28 and 31, terminated
  bool m_IsPair;                    // the code is one of the sixteen pair codes
  bool m_Found;                     // its partner was found within the limits
  int64_t m_PartnerOffset;          // the partner's byte 28
  int64_t m_PartnerLength;          // the partner's bytes, 28 and 31 included
};

// Fills status for the code whose 28 is at offset: an opening code looks for
// its partner forwards up to high, a closing code backwards down to low. Not
// a code, or not a pair code: both flags clear. The edit buffer's position is
// the same afterwards. A null status does nothing.
void zorGetCodeMatchStatus(zorWindSpecs *doc, int64_t offset, int64_t low, int64_t high,
                           zorCodeMatchStatus *status);
// Deletes the code at the caret and its partner (with undo records): true.
// Without a partner nothing changes: false. The caret stays where the code
// at the caret began.
bool zorRemoveMatchingCodes(zorWindSpecs *doc);
// Break class of a code name (case ignored), 0 for names not listed.
int zorCodeBreakPos(const char *name);
// The name of a code's text, for the pair table and the break list, into
// out[size]: up to the first digit, "~", end, or ":" after the first byte.
void zorCodeName(const char *code, char *out, size_t size);

// Reads the code at the edit buffer's position (on its 28) up to its 31 and
// leaves the position after the 31; out receives the code's text with every
// "~" written as 0, at most size - 1 bytes and the terminator. The bytes read.
int64_t zorFetchCodeToBuffer(zorWindSpecs *doc, char *out, size_t size);
// The same over text in memory from *cursor (on the 28, or just after it),
// up to 31 or the end; *cursor ends past the byte that stopped the read.
int64_t zorFetchCodeToBufferFromBuf(const char **cursor, char *out, size_t size);
