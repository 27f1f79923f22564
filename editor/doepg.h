// The formatted view's page array: pages formatted lazily and strictly in
// order, each from the state the one before it left, dropped from the first
// page an edit touches, with an estimate of the document's length while its
// end has not been reached.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/doe.h"

class doePageArray;

class doePage {
 public:
  doePage(doePageArray *owner, pgih *page) : owner(owner), page(page) {}
  virtual ~doePage();
  void Format(doeh *model);

  doePageArray *owner;
  pgih *page;          // owned
  int64_t end_offset;  // where the next page starts; DOE_OPEN_END while open or last
};

class doePageArray {
 public:
  explicit doePageArray(doeh *model);
  ~doePageArray();
  pgih *GetPageByNumber(int64_t number, bool format);
  pgih *GetPageAtOffset(int64_t offset, bool format);
  pgih *GetPageAtEnd();
  void InvalidateAtOffset(int64_t offset, uint64_t page_limit);
  pgixfs *GetInitialStatus();
  int64_t GetDocumentPages(int *estimated);
  void SetPageNumbering(int bnum_odd, int bnum_even, int pnum_odd, int pnum_even);
  void DeleteAll();
  bool RequirePageCount(uint64_t count);
  // Formats page formattedCount; false when it cannot be (suspended, no
  // formatter, no memory).
  bool FormatItem();
  void InitializeFirstPageStatus(pgih *page);
  void ReportApplicationError(const char *message);

  uint64_t count() const { return items_.size(); }
  uint64_t formattedCount() const { return formattedCount_; }
  int64_t pageCount() const { return pageCount_; }
  doePage *item(uint64_t i) { return items_[i]; }

 private:
  std::vector<doePage *> items_;  // owned
  doeh *model_;
  uint64_t formattedCount_;       // leading pages whose formatting is valid
  int64_t pageCount_;             // pages of the document once known, else -1
  int numbering_[4];              // bnum_pos odd, even, pnum_pos odd, even for the first page
};
