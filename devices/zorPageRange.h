
#include "base/zorres_ids.h"
// Page ranges of print and emboss jobs: the user's range text, turned into a
// raw range of page positions checked against the document's internal page
// map, and the two questions the output loops ask of a raw range.
//
// A raw range is pieces separated by ",": "from-to" (1-based positions in
// output order, so from may be above to) or "b" (one blank page).
// Main thread only.
#pragma once

#include <cstdint>

struct PGI_INT_PAGE_MAP;

enum {
  ZOR_PAGE_RANGE_SIZE = 301,      // a user's range text: 300 bytes and the terminator
  // A raw range always holds the whole of a user's text: every piece of it
  // takes at least two bytes of the text ("1,") and at most 24 of the raw
  // range ("2147483646-2147483646,"), so 150 pieces need 3600 bytes. A
  // piece is never cut: a range that would not fit is refused.
  ZOR_PAGE_RANGE_RAW_SIZE = 4096,
  ZOR_PAGE_OPEN = 2147483647,     // an open end of a piece ("2-", "-4")
  ZOR_PAGE_BEYOND = 2147483646,   // a number too large for 32 bits: beyond every page
};

typedef char zorPageRange[ZOR_PAGE_RANGE_SIZE];
typedef char zorPageRangeRaw[ZOR_PAGE_RANGE_RAW_SIZE];

// Kinds of zorPageRangeSet.
enum { ZOR_PAGE_RANGE_PRINTED = 3, ZOR_PAGE_RANGE_POSITIONS = 4 };

// String numbers of errors (results) and warnings (the warning out).
using zorres::ERRSTR_PAGE_RANGE_ADJUSTED;
using zorres::ERRSTR_PAGE_RANGE_BLANK;
using zorres::ERRSTR_PAGE_RANGE_DUPLICATES;
using zorres::ERRSTR_PAGE_RANGE_INTERNAL_ERROR;
using zorres::ERRSTR_PAGE_RANGE_RANGE_NOT_FOUND;
using zorres::ERRSTR_PAGE_RANGE_SYNTAX;

// Results of zorPageRangeGetPiece.
enum { ZOR_PIECE_READ = 0, ZOR_PIECE_END = 1, ZOR_PIECE_SYNTAX = 2 };

// One page number of a piece.
struct zorPageRangePage {
  int32_t number;   // the number; ZOR_PAGE_OPEN for an open end
  int32_t roman;    // 1 when written in Roman numerals
  char prefix;      // the letter before the digits ("p3"); 0 for none
};

// The parse state of one piece. Zero it before the first piece of a text;
// each call reads on from cursor.
struct zorPageRangePiece {
  int start;              // offset of the piece's first character
  int cursor;             // offset after the piece
  int blank;              // 1 for a blank page ("b")
  zorPageRangePage from;  // first page
  zorPageRangePage to;    // last page
  int step;               // raw ranges: +1 or -1; a user's text: 0
};

// Turns text into raw: 0, or an error string number (the raw range holds
// what was built before it). *warning gets 0 or a warning string number.
// Kind 3 reads the numbers as printed page numbers found in the map, kind 4
// as page positions.
int zorPageRangeSet(zorPageRangeRaw raw, const char *text, const PGI_INT_PAGE_MAP *map,
                    int pageCount, int kind, int *warning);
// One piece from-to, clamped to the document: always 0.
int zorPageRangeSetFromTo(zorPageRangeRaw raw, int from, int to, int pageCount, int *warning);
// The number of pages a raw range lists (a blank page counts).
int zorPageRangeGetDocPageCount(const char *raw);
// The document position of the n-th listed page (n from 1): 0 for a blank
// page, -1 when the range lists fewer than n pages.
int zorPageRangeGetDocPageIndex(const char *raw, int n);
// Reads the next piece of text (raw set: a raw range, digits only).
int zorPageRangeGetPiece(zorPageRangePiece *piece, const char *text, int raw);
// Reads a page number at *cursor and moves past it; 0 when none stands there.
int is_number(const char **cursor, int prefixAllowed, int romanAllowed, zorPageRangePage *page);
// Whether two entries of the map have the same number, prefix and style.
bool zorDocHasDuplicateInternalPages(const PGI_INT_PAGE_MAP *map, int pageCount);
