// Deferred text: text written in one place of a document and formatted in
// another, such as notes set at a later point or at the next print page
// indicator. A start and an end code enclose a segment and name its
// collection; a place code of that name sets, where it stands, the segments
// of the collection written since its previous placement. Segments are
// skipped where they stand; placing moves the formatter's reading position
// into each segment in turn and back again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "engines/zqbin.h"

struct pgigh;
struct pgich;
struct pgih;
class pgiDeferredTextArray;

// One record: a stored segment, or the place where a collection was placed.
class pgiDeferredTextSegment {
 public:
  enum pgiDTType {
    pgiDTStored = 0,      // a segment from a start code without parameters
    pgiDTStoredAny = 1,   // from a start code with parameters: set at every placement
    pgiDTPlaced = 2,      // a placement by a place code
    pgiDTAutoPlaced = 3,  // a placement at a print page indicator
  };

  pgiDeferredTextArray *array;  // the owner
  pgiDTType dt_type;
  wxString dt_name;             // collection name, lower case
  int64_t dt_offset;            // segment: its body's start (after the start code); placement: the code
  int64_t dt_position;          // the same position in an expansion string; -1 none
  zqc_style dt_style;           // the style current when the record was made
  bool dt_scanned = false;      // the segment's end is known
  int64_t dt_end_offset = -1;   // just after the segment's end code
  int64_t dt_end_position = -1;

  // True for a stored segment of name (any name when empty) that lies
  // between from and to, or for a set-everywhere segment when any is true.
  bool MatchesCollectionNameAndLocation(const wxString &name, int64_t from, int64_t to, bool any);
  // The next record after this one that matches its own name, or null.
  pgiDeferredTextSegment *GetNextInCollection(int64_t from, int64_t to, bool any);
  pgiDeferredTextSegment *GetFirstOfNextCollection() { return nullptr; }
  // Finds the segment's end by reading ahead to its end code.
  void InitScannedData();
  // The collection name a code carries: its text in Unicode, lower case.
  static wxString GetNameFromCode(const pgich *cells, int count);
};

// The records of one formatter handle, in the order they were made, which is
// document order since pages are formatted in order.
class pgiDeferredTextArray {
 public:
  explicit pgiDeferredTextArray(pgigh *handle) : handle(handle) {}

  // The record already made at (offset, position), else a new one with the
  // current style.
  pgiDeferredTextSegment *CreateSegment(const wxString &name, pgiDeferredTextSegment::pgiDTType type,
                                        int64_t offset, int64_t position);
  int CountSegments(const wxString &name, int64_t from, int64_t to, bool any);
  pgiDeferredTextSegment *FindFirst(const wxString &name, int64_t from, int64_t to, bool any);
  // The offset of the last placement of name before offset; 0 when none.
  int64_t FindPreviousPlacement(int64_t offset, const wxString &name) const;
  // Drops every record from the first that an edit at offset touches.
  void Invalidate(int64_t offset);
  // True when record is one of the array's records now.
  bool Holds(const pgiDeferredTextSegment *record) const;
  size_t size() const { return records.size(); }
  pgiDeferredTextSegment *at(size_t i) const { return records[i].get(); }

  pgigh *handle;
  std::vector<std::unique_ptr<pgiDeferredTextSegment>> records;
};

// Make and free the handle's array. init returns 0 when memory runs out.
int pgi_keep_deferred_text_init(pgigh *handle);
void pgi_keep_deferred_text_finish(pgigh *handle);

// The deferred-text codes; the current item is the code, (offset, position)
// its own place, and *next_offset, *next_position where reading goes on,
// which they may replace. Each returns 0.
int pgi_keep_deferred_text_start(int64_t offset, int64_t position, int64_t *next_offset,
                                 int64_t *next_position);  // type 179
int pgi_keep_deferred_text_end(int64_t offset, int64_t position, int64_t *next_offset,
                               int64_t *next_position);    // type 180
int pgi_keep_deferred_text_place(int64_t offset, int64_t position, int64_t *next_offset,
                                 int64_t *next_position);  // type 181
// Called by a print page indicator (type 99) before it sets up its line
// start; when a placement starts here (the format state's dt_current is set
// afterwards) the indicator's line start is set up when it ends.
int pgi_keep_deferred_text_autoplace_at_lea(int64_t offset, int64_t position,
                                            int64_t *next_offset, int64_t *next_position);
// Drops the records an edit at offset makes stale.
void pgi_keep_deferred_text_invalidate(pgigh *handle, int64_t offset);
